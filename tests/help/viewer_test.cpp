// The viewer's window on the headless host: its title and size, links that scroll their
// section to the top, dragging and keys, the line shown for a missing or refused file, and
// the drawing of links.
#include "tools/helpviewer/viewer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi.h"
#include "platform/headless.h"
#include "platform/utf.h"
#include "platform/window.h"
#include "tests/help/support.h"

namespace {

// The host screen is started at this size in SetUp and again by every Open, and the first test
// expects the window to cover it exactly.
constexpr int SCREEN_WIDTH = 480;
constexpr int SCREEN_HEIGHT = 240;
// Number of sections in LongDocument, so link targets run from "s1" to "s5"; tests use SECTIONS
// for the last one and SECTIONS - 1 for those that can still reach the top of the window.
constexpr int SECTIONS = 5;
// The value headless::Pixel is expected to return for every pixel of a link's underline row.
constexpr uint32_t LINK_PIXEL = 0x0000C0;

// IsRectEmpty returns a BOOL; comparing it with FALSE gives a bool for the gtest assertions.
bool Empty(const RECT& r) {
  return IsRectEmpty(&r) != FALSE;
}

// A title, a table of contents and five long sections, each with a link back to the top.
std::string LongDocument() {
  // The h1 with id top is the target of every section's back link; link targets are later matched
  // without the '#', as "s1" or "top".
  std::string html = "<title>Probe</title><h1 id=top>Inhalt</h1><ul>";
  for (int i = 1; i <= SECTIONS; ++i)
    html +=
        "<li><a href=\"#s" + std::to_string(i) + "\">Abschnitt " + std::to_string(i) + "</a></li>";
  html += "</ul>";
  for (int i = 1; i <= SECTIONS; ++i) {
    html += "<h2 id=s" + std::to_string(i) + ">Abschnitt " + std::to_string(i) + "</h2>";
    // Six wrapping paragraphs per section make the layout more than five window heights tall,
    // which the first test checks as MaxScroll greater than four client heights.
    for (int p = 0; p < 6; ++p)
      html +=
          "<p>Ein Absatz mit so viel Text, dass er auf dem Bildschirm umbricht und "
          "mehrere Zeilen belegt, damit der Abschnitt lang wird.</p>";
    // This back link is the last link in document order, so the last section's copy is
    // ShownHelpLayout().links.back().
    html += "<p><a href=\"#top\">Zur&uuml;ck zum Inhalt</a></p>";
  }
  return html;
}

class HelpViewerTest : public testing::Test {
 protected:
  void SetUp() override {
    // The file is written before the host starts and stays in the folder for the whole test, since
    // the TempTree is a member.
    folder.Write("probe.htc", LongDocument());
    headless::Start(SCREEN_WIDTH, SCREEN_HEIGHT);
  }
  void TearDown() override { headless::Stop(); }

  // Opens the viewer afresh for a command line, files from the test's folder only.
  HWND Open(const char16_t* commandLine) {
    // Stopping and starting the host again gives each Open a fresh screen, so loops over cases do
    // not carry the previous case's scroll position or screen size into the next.
    headless::Stop();
    headless::Start(SCREEN_WIDTH, SCREEN_HEIGHT);
    // Only the test's folder is searched, so names resolve against the files written there.
    window = OpenHelpWindow(nullptr, commandLine, {folder.path});
    // Tests read the title, layout and pixels right after this, so pending work is run first.
    headless::RunUntilIdle();
    return window;
  }

  // The client rectangle starts at 0, so its bottom is the visible height.
  int ClientHeight() {
    RECT client;
    GetClientRect(window, &client);
    return client.bottom;
  }
  // The largest scroll top: with a layout 1500 high and a client 240 high, the text can move 1260
  // up before its end reaches the bottom of the window.
  int MaxScroll() { return ShownHelpLayout().height - ClientHeight(); }
  // Height of the first body text item, the step for one line used by keys, wheel and arrows; 0
  // when no body text is laid out, which KeysScroll asserts against.
  int BodyLine() {
    for (const LaidText& t : ShownHelpLayout().texts)
      if (t.font == FONT_BODY) return t.height;
    return 0;
  }

  // A point of the document on the screen, as the window shows it now.
  POINT OnScreen(int x, int y) {
    // Subtracting the scroll top turns a document y into a client y: a point at 600 with the text
    // scrolled to 590 lies 10 below the client top; ClientToScreen then gives the screen point the
    // host takes input and pixels at.
    POINT p{x, y - HelpScrollTop()};
    ClientToScreen(window, &p);
    return p;
  }
  // Returns the first link whose target equals the id, or nullptr when none has it.
  const LinkArea* FindLink(const std::u16string& target) {
    for (const LinkArea& link : ShownHelpLayout().links)
      if (link.target == target) return &link;
    return nullptr;
  }
  POINT LinkCentre(const LinkArea& link) {
    // Integer centre of the link rectangle, in document coordinates until OnScreen maps it.
    return OnScreen((link.rect.left + link.rect.right) / 2, (link.rect.top + link.rect.bottom) / 2);
  }
  // Yields -1 when the id is not found, after recording a failure that names the id.
  int Anchor(const std::u16string& id) {
    int top = -1;
    EXPECT_TRUE(FindAnchor(ShownHelpLayout(), id, &top)) << Utf16ToUtf8(id);
    return top;
  }

  TempTree folder;
  HWND window = nullptr;
};

TEST_F(HelpViewerTest, OneWindowOverTheScreenWithTheTitle) {
  ASSERT_NE(Open(u"probe.htc"), nullptr);
  // The host title comes from the document's title element.
  EXPECT_EQ(headless::HostTitle(), u"Probe");
  RECT r;
  GetWindowRect(window, &r);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right, SCREEN_WIDTH);
  EXPECT_EQ(r.bottom, SCREEN_HEIGHT);
  RECT client;
  GetClientRect(window, &client);
  // The text is set beside the scroll bar.
  EXPECT_EQ(ShownHelpLayout().width, client.right - HELP_SCROLLBAR_WIDTH);
  EXPECT_GT(MaxScroll(), 4 * ClientHeight());
}

TEST_F(HelpViewerTest, TappingALinkScrollsItsSectionToTheTop) {
  ASSERT_NE(Open(u"probe.htc"), nullptr);
  // Only the first four sections: the last is too near the end to reach the top, which the next
  // test covers.
  for (int i = 1; i <= SECTIONS - 1; ++i) {
    std::u16string id = u"s" + Utf8ToUtf16(std::to_string(i));
    // Going home each round puts the table of contents back at its laid-out place, so the link's
    // rectangle matches what is on screen.
    headless::Key(VK_HOME);
    headless::RunUntilIdle();
    ASSERT_EQ(HelpScrollTop(), 0);
    const LinkArea* link = FindLink(id);
    ASSERT_NE(link, nullptr);
    POINT p = LinkCentre(*link);
    headless::Tap(p.x, p.y);
    headless::RunUntilIdle();
    // An anchor at y 700 gives a scroll top of 700 - HELP_MARGIN, leaving the margin above the
    // heading.
    EXPECT_EQ(HelpScrollTop(), Anchor(id) - HELP_MARGIN) << "s" << i;
    // The section's heading is the first line of the window.
    EXPECT_EQ(OnScreen(0, Anchor(id)).y - OnScreen(0, HelpScrollTop()).y, HELP_MARGIN);
  }
}

TEST_F(HelpViewerTest, ALinkNearTheEndScrollsAsFarAsThereIsText) {
  ASSERT_NE(Open(u"probe.htc"), nullptr);
  // At the end the last section's back link is on screen, so tapping it follows a link from the
  // bottom.
  headless::Key(VK_END);
  headless::RunUntilIdle();
  ASSERT_EQ(HelpScrollTop(), MaxScroll());
  // The last link leads back to the top.
  const LinkArea& back = ShownHelpLayout().links.back();
  ASSERT_EQ(back.target, u"top");
  POINT p = LinkCentre(back);
  headless::Tap(p.x, p.y);
  headless::RunUntilIdle();
  // The top anchor brings the text all the way back to 0.
  EXPECT_EQ(HelpScrollTop(), 0);
  const LinkArea* last = FindLink(u"s" + Utf8ToUtf16(std::to_string(SECTIONS)));
  ASSERT_NE(last, nullptr);
  p = LinkCentre(*last);
  headless::Tap(p.x, p.y);
  headless::RunUntilIdle();
  // The last heading has less than a window of text after it, so its anchor minus the margin can
  // exceed MaxScroll and the scroll stops there instead: an anchor at 1400 with a MaxScroll of
  // 1300 gives 1300.
  EXPECT_EQ(HelpScrollTop(), std::min(Anchor(u"s5") - HELP_MARGIN, MaxScroll()));
}

TEST_F(HelpViewerTest, TheStylusDragsTheText) {
  const struct {
    const char* what;
    std::vector<int> moves;  // vertical offsets from the press, in order
    int release;             // offset of the release
    bool followsLink;
    int scroll;  // expected when the link is not followed
  } cases[] = {
      {"a drag up scrolls down", {-10, -30, -50}, -50, false, 50},
      {"a drag back and forth ends where it is", {-60, -20}, -20, false, 20},
      {"a drag down at the top stays", {40}, 40, false, 0},
      {"a wobble within the slop is a tap", {2, -2}, 1, true, 0},
  };
  // The text follows the stylus one for one and only the release counts: up 50 scrolls down 50, up
  // 60 then back to 20 ends at 20, down at the top stays at 0, and moves of at most 2 with a
  // release 1 away are a tap that follows the link.
  for (const auto& c : cases) {
    // Each case reopens the window, so it starts at scroll 0 with the s2 link at its place in the
    // table of contents.
    ASSERT_NE(Open(u"probe.htc"), nullptr);
    const LinkArea* link = FindLink(u"s2");
    ASSERT_NE(link, nullptr);
    POINT p = LinkCentre(*link);
    // The press starts on the link, so the first three cases show that a drag beginning on a link
    // does not follow it.
    headless::Press(p.x, p.y);
    for (int dy : c.moves) headless::Move(p.x, p.y + dy);
    headless::Release(p.x, p.y + c.release);
    headless::RunUntilIdle();
    // Followed, the link puts the s2 heading at the top, as in the tapping test.
    int expected = c.followsLink ? Anchor(u"s2") - HELP_MARGIN : c.scroll;
    EXPECT_EQ(HelpScrollTop(), expected) << c.what;
  }
}

TEST_F(HelpViewerTest, APressThatLeavesTheLinkDoesNotFollowIt) {
  ASSERT_NE(Open(u"probe.htc"), nullptr);
  const LinkArea* link = FindLink(u"s2");
  ASSERT_NE(link, nullptr);
  POINT p = LinkCentre(*link);
  headless::Press(p.x, p.y);
  // Released 20 pixels right of the link's end on the pressed row with no move in between; the
  // scroll must stay at 0, so the link is not followed.
  headless::Release(OnScreen(link->rect.right + 20, link->rect.top).x, p.y);
  headless::RunUntilIdle();
  EXPECT_EQ(HelpScrollTop(), 0);
}

TEST_F(HelpViewerTest, KeysScroll) {
  ASSERT_NE(Open(u"probe.htc"), nullptr);
  int line = BodyLine();
  ASSERT_GT(line, 0);
  int page = ClientHeight() - line;
  // Key sequences and where they leave the text: up at the top and down or page down at the end
  // stay clamped, page up from the end goes back one page, and left, right and space do not
  // scroll.
  const struct {
    std::vector<UINT> keys;
    int scroll;
  } cases[] = {
      {{VK_DOWN}, line},
      {{VK_DOWN, VK_DOWN, VK_UP}, line},
      {{VK_UP}, 0},
      {{VK_NEXT}, page},
      {{VK_NEXT, VK_NEXT, VK_PRIOR}, page},
      {{VK_END}, MaxScroll()},
      {{VK_END, VK_DOWN, VK_NEXT}, MaxScroll()},
      {{VK_END, VK_PRIOR}, MaxScroll() - page},
      {{VK_END, VK_HOME}, 0},
      {{VK_LEFT, VK_RIGHT, VK_SPACE}, 0},
  };
  for (const auto& c : cases) {
    // The cases share one window and each starts with VK_HOME, so they rely on Home returning to 0
    // from wherever the previous case ended.
    headless::Key(VK_HOME);
    for (UINT key : c.keys) headless::Key(key);
    headless::RunUntilIdle();
    // The first key is printed as its number so a failing case can be told apart.
    EXPECT_EQ(HelpScrollTop(), c.scroll) << "first key " << c.keys.front();
  }
}

TEST_F(HelpViewerTest, TheWheelScrollsThreeLinesANotchWithinTheEnds) {
  // Negative turns move the text down; each WHEEL_DELTA scrolls three body lines and smaller turns
  // add up to whole lines, so a third of a notch is one line and two halves make three, while a
  // sixth is not yet a line.
  const struct {
    const char* what;
    UINT firstKey;           // where the text stands first: VK_HOME or VK_END
    std::vector<int> turns;  // of the wheel, in order
    int lines;               // scrolled from there, down
  } cases[] = {
      {"a notch towards the user", VK_HOME, {-WHEEL_DELTA}, 3},
      {"two notches", VK_HOME, {-WHEEL_DELTA, -WHEEL_DELTA}, 6},
      {"a third of a notch is a line", VK_HOME, {-WHEEL_DELTA / 3}, 1},
      {"two halves make a notch", VK_HOME, {-WHEEL_DELTA / 2, -WHEEL_DELTA / 2}, 3},
      {"a sixth scrolls nothing yet", VK_HOME, {-WHEEL_DELTA / 6}, 0},
      {"down and back up", VK_HOME, {-2 * WHEEL_DELTA, WHEEL_DELTA}, 3},
      {"a part turned back is forgotten",
       VK_HOME,
       {-WHEEL_DELTA / 6, WHEEL_DELTA / 6, -WHEEL_DELTA / 6},
       0},
      {"up at the top stays", VK_HOME, {WHEEL_DELTA}, 0},
      {"down at the end stays", VK_END, {-WHEEL_DELTA}, 0},
      {"up from the end", VK_END, {WHEEL_DELTA}, -3},
  };
  // Each case reopens the window and starts from the top or the end as firstKey says.
  for (const auto& c : cases) {
    ASSERT_NE(Open(u"probe.htc"), nullptr);
    headless::Key(c.firstKey);
    headless::RunUntilIdle();
    int start = HelpScrollTop();
    for (int turn : c.turns) headless::Wheel(turn);
    headless::RunUntilIdle();
    EXPECT_EQ(HelpScrollTop(), start + c.lines * BodyLine()) << c.what;
  }
  // Many notches end at the end, and as many back at the top.
  for (int i = 0; i < 200; ++i) headless::Wheel(-WHEEL_DELTA);
  headless::RunUntilIdle();
  EXPECT_EQ(HelpScrollTop(), MaxScroll());
  for (int i = 0; i < 200; ++i) headless::Wheel(WHEEL_DELTA);
  headless::RunUntilIdle();
  EXPECT_EQ(HelpScrollTop(), 0);
}

TEST_F(HelpViewerTest, TheScrollBarMarksWhereTheTextIs) {
  ASSERT_NE(Open(u"probe.htc"), nullptr);
  RECT client;
  GetClientRect(window, &client);
  ScrollBarGeometry bar = ShownScrollBar();
  // The bar sits flush with the right edge over the full client height, HELP_SCROLLBAR_WIDTH wide,
  // and no laid-out text reaches into it.
  EXPECT_EQ(bar.bar.right, client.right);
  EXPECT_EQ(bar.bar.right - bar.bar.left, HELP_SCROLLBAR_WIDTH);
  EXPECT_EQ(bar.bar.top, 0);
  EXPECT_EQ(bar.bar.bottom, client.bottom);
  for (const LaidText& t : ShownHelpLayout().texts) EXPECT_LE(t.x + t.width, bar.bar.left);
  // At the top the thumb stands at the top of the track, as long as the window is a part
  // of the text.
  ASSERT_FALSE(Empty(bar.thumb));
  EXPECT_EQ(bar.thumb.top, bar.track.top);
  int length = bar.track.bottom - bar.track.top;
  int total = ShownHelpLayout().height;
  // The thumb is as long a part of the track as the window is of the text, at least
  // MIN_THUMB_HEIGHT, within a pixel for rounding: a track of 200, a client of 240 and a layout of
  // 1500 give 32.
  EXPECT_NEAR(bar.thumb.bottom - bar.thumb.top,
              std::max(MIN_THUMB_HEIGHT, length * ClientHeight() / total), 1);
  // The thumb moves down with the text, and reaches the bottom at the end.
  int previous = bar.thumb.top;
  // Each of four pages must move the thumb strictly lower.
  for (int i = 0; i < 4; ++i) {
    headless::Key(VK_NEXT);
    headless::RunUntilIdle();
    int top = ShownScrollBar().thumb.top;
    EXPECT_GT(top, previous) << "page " << i + 1;
    previous = top;
  }
  headless::Key(VK_END);
  headless::RunUntilIdle();
  EXPECT_EQ(ShownScrollBar().thumb.bottom, ShownScrollBar().track.bottom);
}

// The bar on the screen: raised grey buttons with black arrows, a dotted track and a raised
// grey thumb.
TEST_F(HelpViewerTest, TheScrollBarIsDrawnInTheGreyLook) {
  ASSERT_NE(Open(u"probe.htc"), nullptr);
  headless::Key(VK_NEXT);
  headless::RunUntilIdle();
  ScrollBarGeometry bar = ShownScrollBar();
  auto pixel = [&](int x, int y) {
    POINT p{x, y};
    ClientToScreen(window, &p);
    return headless::Pixel(p.x, p.y);
  };
  // Colour words as headless::Pixel returns them.
  constexpr uint32_t WHITE = 0xFFFFFF, FACE = 0xC0C0C0, SHADOW = 0x808080, BLACK = 0x000000;
  const struct {
    const char* what;
    RECT part;
  } buttons[] = {{"up", bar.up}, {"down", bar.down}, {"thumb", bar.thumb}};
  // Each raised part has a white top-left corner, a black outer bottom-right corner, a shadow
  // pixel one inside that, and face colour three pixels in.
  for (const auto& b : buttons) {
    const RECT& r = b.part;
    EXPECT_EQ(pixel(r.left, r.top), WHITE) << b.what;
    EXPECT_EQ(pixel(r.right - 1, r.bottom - 1), BLACK) << b.what;
    EXPECT_EQ(pixel(r.right - 2, r.bottom - 2), SHADOW) << b.what;
    EXPECT_EQ(pixel(r.left + 3, r.top + 3), FACE) << b.what;
  }
  // The arrows: black at the centre of each button.
  int cx = (bar.up.left + bar.up.right) / 2;
  EXPECT_EQ(pixel(cx, (bar.up.top + bar.up.bottom) / 2), BLACK);
  EXPECT_EQ(pixel(cx, (bar.down.top + bar.down.bottom) / 2), BLACK);
  // The track above and below the thumb: white and grey dots in turn.
  for (int y : {bar.track.top + 1, bar.track.bottom - 2}) {
    ASSERT_TRUE(y < bar.thumb.top || y >= bar.thumb.bottom);
    // Two neighbouring pixels must differ and be white and face, in either order.
    uint32_t a = pixel(bar.track.left + 4, y), b = pixel(bar.track.left + 5, y);
    EXPECT_NE(a, b) << y;
    EXPECT_TRUE((a == WHITE && b == FACE) || (a == FACE && b == WHITE)) << y;
  }
}

TEST_F(HelpViewerTest, TheScrollBarScrollsWithTheStylus) {
  ASSERT_NE(Open(u"probe.htc"), nullptr);
  int line = BodyLine();
  int page = ClientHeight() - line;
  auto centre = [](const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; };
  auto screen = [&](POINT p) {
    ClientToScreen(window, &p);
    return p;
  };
  const struct {
    const char* what;
    UINT firstKey;
    // A member pointer picks the part of the bar to press.
    RECT ScrollBarGeometry::*part;
    int dy;      // how far the stylus moves before it is released
    DWORD hold;  // ms it stays pressed
    // -1 stands for MaxScroll and values below -1 count back from it, so -1 - line means MaxScroll
    // - line.
    int scroll;  // where the text then stands (-1: at the end)
  } cases[] = {
      {"the down arrow scrolls a line", VK_HOME, &ScrollBarGeometry::down, 0, 0, line},
      {"the up arrow at the top does nothing", VK_HOME, &ScrollBarGeometry::up, 0, 0, 0},
      {"the up arrow from the end", VK_END, &ScrollBarGeometry::up, 0, 0, -1 - line},
      {"held, the down arrow repeats", VK_HOME, &ScrollBarGeometry::down, 0, 500, 4 * line},
      {"left, it stops", VK_HOME, &ScrollBarGeometry::down, -40, 500, line},
      {"the track below the thumb pages", VK_HOME, &ScrollBarGeometry::track, 30, 0, page},
      {"the thumb dragged to the bottom", VK_HOME, &ScrollBarGeometry::thumb, 1000, 0, -1},
      {"the thumb dragged above the top", VK_END, &ScrollBarGeometry::thumb, -1000, 0, 0},
  };
  // The cases share one window; firstKey sets where each one starts.
  for (const auto& c : cases) {
    headless::Key(c.firstKey);
    headless::RunUntilIdle();
    ScrollBarGeometry bar = ShownScrollBar();
    // The centre of the track may lie under the thumb, so the track case moves the press below the
    // thumb.
    POINT p = centre(bar.*c.part);
    if (c.part == &ScrollBarGeometry::track) p.y = bar.thumb.bottom + 2;  // just below the thumb
    p = screen(p);
    headless::Press(p.x, p.y);
    headless::RunUntilIdle();
    if (c.dy != 0) headless::Move(p.x, p.y + c.dy);
    headless::RunUntilIdle();
    // Host time passes with the stylus down, which the repeat case needs: 500 ms held gives four
    // lines, while moving 40 up off the arrow first stops the repeat after its first line.
    if (c.hold != 0) headless::Advance(c.hold);
    headless::Release(p.x, p.y + c.dy);
    headless::RunUntilIdle();
    // Time passing after the release must not scroll any further.
    headless::Advance(1000);  // nothing repeats after the release
    // With a MaxScroll of 1300 and a line of 16, a scroll of -17 gives 1284.
    int expected = c.scroll == -1  ? MaxScroll()
                   : c.scroll < -1 ? MaxScroll() + c.scroll + 1
                                   : c.scroll;
    EXPECT_EQ(HelpScrollTop(), expected) << c.what;
  }
}

TEST_F(HelpViewerTest, TheThumbFollowsTheStylus) {
  ASSERT_NE(Open(u"probe.htc"), nullptr);
  ScrollBarGeometry bar = ShownScrollBar();
  // Pressed 2 pixels inside the thumb's top edge.
  POINT p{(bar.thumb.left + bar.thumb.right) / 2, bar.thumb.top + 2};
  ClientToScreen(window, &p);
  // How far the thumb can travel: track length minus thumb length.
  int free = (bar.track.bottom - bar.track.top) - (bar.thumb.bottom - bar.thumb.top);
  headless::Press(p.x, p.y);
  int previous = 0;
  // The last step is a single pixel further, to show one pixel of thumb still moves the text.
  for (int dy : {free / 4, free / 2, free / 2 + 1}) {
    headless::Move(p.x, p.y + dy);
    headless::RunUntilIdle();
    EXPECT_GT(HelpScrollTop(), previous) << dy;
    // The thumb top follows the stylus pixel for pixel.
    EXPECT_EQ(ShownScrollBar().thumb.top, bar.thumb.top + dy) << dy;
    previous = HelpScrollTop();
  }
  // The release ends the drag; nothing is checked after it.
  headless::Release(p.x, p.y + free / 2 + 1);
  headless::RunUntilIdle();
}

TEST_F(HelpViewerTest, AShortTextHasNoScrollBar) {
  folder.Write("short.htc", "<title>Kurz</title><p>Ein Satz.</p>");
  ASSERT_NE(Open(u"short.htc"), nullptr);
  RECT client;
  GetClientRect(window, &client);
  EXPECT_TRUE(Empty(ShownScrollBar().bar));
  // Without a bar the text takes the whole client width, and the right edge stays white where the
  // bar would be.
  EXPECT_EQ(ShownHelpLayout().width, client.right);
  POINT p{client.right - 2, client.bottom / 2};
  ClientToScreen(window, &p);
  EXPECT_EQ(headless::Pixel(p.x, p.y), 0xFFFFFFu);
  // The text fits, so the wheel has nowhere to scroll.
  headless::Wheel(-WHEEL_DELTA);
  headless::RunUntilIdle();
  EXPECT_EQ(HelpScrollTop(), 0);
  // Taller than a smaller window, the text gets the bar.
  headless::SetScreenSize(SCREEN_WIDTH, 40);
  headless::RunUntilIdle();
  EXPECT_FALSE(Empty(ShownScrollBar().bar));
}

TEST_F(HelpViewerTest, AMissingOrRefusedFileShowsALine) {
  folder.Write("sub/probe.htc", LongDocument());
  folder.Write(".probe.htc", LongDocument());
  folder.Write("dir.htc/probe.htc", LongDocument());
  // The three bytes of "<p>" put the file just over MAX_HELP_BYTES.
  folder.Write("huge.htc", "<p>" + std::string(MAX_HELP_BYTES, 'x'));
  std::string deep;
  // Runs MAX_HELP_DEPTH + 1 times, one level deeper than the limit.
  for (int i = 0; i <= MAX_HELP_DEPTH; ++i) deep += "<div>";
  folder.Write("deep.htc", deep);
  // A name with a folder separator of either kind, a parent reference, a leading dot or naming a
  // directory counts as not found even where such a path exists; the oversized and too deeply
  // nested files exist but cannot be read; an empty command line is not found under an empty name.
  const struct {
    const char16_t* commandLine;
    const char* line;
  } cases[] = {
      {u"fehlt.htc", "Die Hilfedatei „fehlt.htc“ wurde nicht gefunden."},
      {u"", "Die Hilfedatei „“ wurde nicht gefunden."},
      {u"sub/probe.htc", "Die Hilfedatei „sub/probe.htc“ wurde nicht gefunden."},
      {u"sub\\probe.htc", "Die Hilfedatei „sub\\probe.htc“ wurde nicht gefunden."},
      {u"../probe.htc", "Die Hilfedatei „../probe.htc“ wurde nicht gefunden."},
      {u".probe.htc", "Die Hilfedatei „.probe.htc“ wurde nicht gefunden."},
      {u"dir.htc", "Die Hilfedatei „dir.htc“ wurde nicht gefunden."},
      {u"huge.htc", "Die Hilfedatei „huge.htc“ kann nicht gelesen werden."},
      {u"deep.htc", "Die Hilfedatei „deep.htc“ kann nicht gelesen werden."},
  };
  for (const auto& c : cases) {
    ASSERT_NE(Open(c.commandLine), nullptr);
    // The shown document is a single P: entry holding the line.
    EXPECT_EQ(Describe(ShownHelpDocument()), std::string("P:") + c.line);
    // With no document title the host title is "Hilfe".
    EXPECT_EQ(headless::HostTitle(), u"Hilfe");
    // The line is drawn at the top of the client area.
    POINT origin = OnScreen(0, 0);
    int ink = 0;
    // Counts non-white pixels in 20 rows from the client top across the screen; more than 20 means
    // text was drawn there.
    for (int y = origin.y; y < origin.y + 20; ++y)
      for (int x = 0; x < SCREEN_WIDTH; ++x) ink += headless::Pixel(x, y) != 0xFFFFFF;
    EXPECT_GT(ink, 20) << c.line;
  }
}

TEST_F(HelpViewerTest, TheNameMayBeQuotedAndHaveBlanks) {
  folder.Write("Tessel Probe.htc", "<title>Mit Leerzeichen</title><p>x</p>");
  // The bare name with its inner blank, the name in double quotes and the name with leading and
  // trailing blanks all open the same file.
  for (const char16_t* commandLine :
       {u"Tessel Probe.htc", u"\"Tessel Probe.htc\"", u"  Tessel Probe.htc  "}) {
    ASSERT_NE(Open(commandLine), nullptr);
    EXPECT_EQ(headless::HostTitle(), u"Mit Leerzeichen") << Utf16ToUtf8(commandLine);
  }
}

TEST_F(HelpViewerTest, TheFirstFolderThatHoldsTheFileWins) {
  TempTree second;
  second.Write("probe.htc", "<title>Zweiter</title><p>x</p>");
  second.Write("nur.htc", "<title>Nur hier</title><p>x</p>");
  const struct {
    const char16_t* name;
    const char16_t* title;
  } cases[] = {{u"probe.htc", u"Probe"}, {u"nur.htc", u"Nur hier"}};
  for (const auto& c : cases) {
    // OpenHelpWindow is called directly because Open passes only the test's folder.
    headless::Stop();
    headless::Start(SCREEN_WIDTH, SCREEN_HEIGHT);
    // Folders are tried in order: probe.htc is in both temp folders and the first one's copy is
    // shown, while nur.htc exists only in the second and is still found; the "relative" entry
    // comes first and neither case expects a file from it.
    ASSERT_NE(OpenHelpWindow(nullptr, c.name, {"relative", folder.path, second.path}), nullptr);
    EXPECT_EQ(headless::HostTitle(), c.title);
  }
}

TEST_F(HelpViewerTest, LinksAreUnderlinedInTheLinkColour) {
  ASSERT_NE(Open(u"probe.htc"), nullptr);
  const LinkArea* link = FindLink(u"s1");
  ASSERT_NE(link, nullptr);
  POINT topLeft = OnScreen(link->rect.left, link->rect.top);
  int width = link->rect.right - link->rect.left;
  int underlined = 0;
  // Only rows inside the link's rectangle are scanned.
  for (int y = topLeft.y; y < topLeft.y + (link->rect.bottom - link->rect.top); ++y) {
    int n = 0;
    for (int x = topLeft.x; x < topLeft.x + width; ++x) n += headless::Pixel(x, y) == LINK_PIXEL;
    // A row counts only when every pixel across the link's width has the link colour.
    underlined += n == width;
  }
  // Exactly one such row, the underline.
  EXPECT_EQ(underlined, 1);
  // The first pixel right of the rectangle, one row down, is not link colour, so the link's
  // drawing stays within its width.
  EXPECT_NE(headless::Pixel(topLeft.x + width, topLeft.y + 1), LINK_PIXEL);
}

TEST_F(HelpViewerTest, ANewWidthLaysTheTextOutAgain) {
  ASSERT_NE(Open(u"probe.htc"), nullptr);
  int wideHeight = ShownHelpLayout().height;
  // End is pressed without running the host, then the screen shrinks to 240 by 320, so the new
  // layout has to bring the old end position into its range.
  headless::Key(VK_END);
  headless::SetScreenSize(240, 320);
  headless::RunUntilIdle();
  RECT client;
  GetClientRect(window, &client);
  EXPECT_EQ(ShownHelpLayout().width, client.right - HELP_SCROLLBAR_WIDTH);
  // Narrower text wraps into more lines and grows taller.
  EXPECT_GT(ShownHelpLayout().height, wideHeight);
  EXPECT_LE(HelpScrollTop(), MaxScroll());
  for (const LaidText& t : ShownHelpLayout().texts)
    EXPECT_LE(t.x + t.width, client.right - HELP_SCROLLBAR_WIDTH);
  EXPECT_EQ(ShownScrollBar().bar.right, client.right);
}

TEST_F(HelpViewerTest, TheCloseButtonEndsTheViewer) {
  ASSERT_NE(Open(u"probe.htc"), nullptr);
  // The close request must destroy the window and post WM_QUIT, which PeekMessage then finds and
  // removes.
  headless::CloseRequest();
  headless::RunUntilIdle();
  EXPECT_FALSE(IsWindow(window));
  MSG msg;
  EXPECT_TRUE(PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

}  // namespace
