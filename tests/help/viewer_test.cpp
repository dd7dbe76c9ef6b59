// The viewer's window on the headless host: its title and size, links that scroll their
// section to the top, dragging and keys, the line shown for a missing or refused file, and
// the drawing of links.
#include "tools/helpviewer/viewer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/convert.h"
#include "platform/headless.h"
#include "platform/window.h"
#include "tests/help/support.h"

namespace {

constexpr int SCREEN_WIDTH = 480;
constexpr int SCREEN_HEIGHT = 240;
constexpr int SECTIONS = 5;
constexpr uint32_t LINK_PIXEL = 0x0000C0;

// A title, a table of contents and five long sections, each with a link back to the top.
std::string LongDocument() {
  std::string html = "<title>Probe</title><h1 id=top>Inhalt</h1><ul>";
  for (int i = 1; i <= SECTIONS; ++i)
    html +=
        "<li><a href=\"#s" + std::to_string(i) + "\">Abschnitt " + std::to_string(i) + "</a></li>";
  html += "</ul>";
  for (int i = 1; i <= SECTIONS; ++i) {
    html += "<h2 id=s" + std::to_string(i) + ">Abschnitt " + std::to_string(i) + "</h2>";
    for (int p = 0; p < 6; ++p)
      html +=
          "<p>Ein Absatz mit so viel Text, dass er auf dem Bildschirm umbricht und "
          "mehrere Zeilen belegt, damit der Abschnitt lang wird.</p>";
    html += "<p><a href=\"#top\">Zur&uuml;ck zum Inhalt</a></p>";
  }
  return html;
}

class HelpViewerTest : public testing::Test {
 protected:
  void SetUp() override {
    folder.Write("probe.htc", LongDocument());
    headless::Start(SCREEN_WIDTH, SCREEN_HEIGHT);
  }
  void TearDown() override { headless::Stop(); }

  // Opens the viewer afresh for a command line, files from the test's folder only.
  HWND Open(const char16_t* commandLine) {
    headless::Stop();
    headless::Start(SCREEN_WIDTH, SCREEN_HEIGHT);
    window = OpenHelpWindow(nullptr, commandLine, {folder.path});
    headless::RunUntilIdle();
    return window;
  }

  int ClientHeight() {
    RECT client;
    GetClientRect(window, &client);
    return client.bottom;
  }
  int MaxScroll() { return ShownHelpLayout().height - ClientHeight(); }
  int BodyLine() {
    for (const LaidText& t : ShownHelpLayout().texts)
      if (t.font == FONT_BODY) return t.height;
    return 0;
  }

  // A point of the document on the screen, as the window shows it now.
  POINT OnScreen(int x, int y) {
    POINT p{x, y - HelpScrollTop()};
    ClientToScreen(window, &p);
    return p;
  }
  const LinkArea* FindLink(const std::u16string& target) {
    for (const LinkArea& link : ShownHelpLayout().links)
      if (link.target == target) return &link;
    return nullptr;
  }
  POINT LinkCentre(const LinkArea& link) {
    return OnScreen((link.rect.left + link.rect.right) / 2, (link.rect.top + link.rect.bottom) / 2);
  }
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
  EXPECT_EQ(headless::HostTitle(), u"Probe");
  RECT r;
  GetWindowRect(window, &r);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right, SCREEN_WIDTH);
  EXPECT_EQ(r.bottom, SCREEN_HEIGHT);
  RECT client;
  GetClientRect(window, &client);
  EXPECT_EQ(ShownHelpLayout().width, client.right);
  EXPECT_GT(MaxScroll(), 4 * ClientHeight());
}

TEST_F(HelpViewerTest, TappingALinkScrollsItsSectionToTheTop) {
  ASSERT_NE(Open(u"probe.htc"), nullptr);
  for (int i = 1; i <= SECTIONS - 1; ++i) {
    std::u16string id = u"s" + Utf8ToUtf16(std::to_string(i));
    headless::Key(VK_HOME);
    headless::RunUntilIdle();
    ASSERT_EQ(HelpScrollTop(), 0);
    const LinkArea* link = FindLink(id);
    ASSERT_NE(link, nullptr);
    POINT p = LinkCentre(*link);
    headless::Tap(p.x, p.y);
    headless::RunUntilIdle();
    EXPECT_EQ(HelpScrollTop(), Anchor(id) - HELP_MARGIN) << "s" << i;
    // The section's heading is the first line of the window.
    EXPECT_EQ(OnScreen(0, Anchor(id)).y - OnScreen(0, HelpScrollTop()).y, HELP_MARGIN);
  }
}

TEST_F(HelpViewerTest, ALinkNearTheEndScrollsAsFarAsThereIsText) {
  ASSERT_NE(Open(u"probe.htc"), nullptr);
  headless::Key(VK_END);
  headless::RunUntilIdle();
  ASSERT_EQ(HelpScrollTop(), MaxScroll());
  // The last link leads back to the top.
  const LinkArea& back = ShownHelpLayout().links.back();
  ASSERT_EQ(back.target, u"top");
  POINT p = LinkCentre(back);
  headless::Tap(p.x, p.y);
  headless::RunUntilIdle();
  EXPECT_EQ(HelpScrollTop(), 0);
  const LinkArea* last = FindLink(u"s" + Utf8ToUtf16(std::to_string(SECTIONS)));
  ASSERT_NE(last, nullptr);
  p = LinkCentre(*last);
  headless::Tap(p.x, p.y);
  headless::RunUntilIdle();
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
  for (const auto& c : cases) {
    ASSERT_NE(Open(u"probe.htc"), nullptr);
    const LinkArea* link = FindLink(u"s2");
    ASSERT_NE(link, nullptr);
    POINT p = LinkCentre(*link);
    headless::Press(p.x, p.y);
    for (int dy : c.moves) headless::Move(p.x, p.y + dy);
    headless::Release(p.x, p.y + c.release);
    headless::RunUntilIdle();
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
  headless::Release(OnScreen(link->rect.right + 20, link->rect.top).x, p.y);
  headless::RunUntilIdle();
  EXPECT_EQ(HelpScrollTop(), 0);
}

TEST_F(HelpViewerTest, KeysScroll) {
  ASSERT_NE(Open(u"probe.htc"), nullptr);
  int line = BodyLine();
  ASSERT_GT(line, 0);
  int page = ClientHeight() - line;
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
    headless::Key(VK_HOME);
    for (UINT key : c.keys) headless::Key(key);
    headless::RunUntilIdle();
    EXPECT_EQ(HelpScrollTop(), c.scroll) << "first key " << c.keys.front();
  }
}

TEST_F(HelpViewerTest, AMissingOrRefusedFileShowsALine) {
  folder.Write("sub/probe.htc", LongDocument());
  folder.Write(".probe.htc", LongDocument());
  folder.Write("dir.htc/probe.htc", LongDocument());
  folder.Write("huge.htc", "<p>" + std::string(MAX_HELP_BYTES, 'x'));
  std::string deep;
  for (int i = 0; i <= MAX_HELP_DEPTH; ++i) deep += "<div>";
  folder.Write("deep.htc", deep);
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
    EXPECT_EQ(Describe(ShownHelpDocument()), std::string("P:") + c.line);
    EXPECT_EQ(headless::HostTitle(), u"Hilfe");
    // The line is drawn at the top of the client area.
    POINT origin = OnScreen(0, 0);
    int ink = 0;
    for (int y = origin.y; y < origin.y + 20; ++y)
      for (int x = 0; x < SCREEN_WIDTH; ++x) ink += headless::Pixel(x, y) != 0xFFFFFF;
    EXPECT_GT(ink, 20) << c.line;
  }
}

TEST_F(HelpViewerTest, TheNameMayBeQuotedAndHaveBlanks) {
  folder.Write("Tessel Probe.htc", "<title>Mit Leerzeichen</title><p>x</p>");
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
    headless::Stop();
    headless::Start(SCREEN_WIDTH, SCREEN_HEIGHT);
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
  for (int y = topLeft.y; y < topLeft.y + (link->rect.bottom - link->rect.top); ++y) {
    int n = 0;
    for (int x = topLeft.x; x < topLeft.x + width; ++x) n += headless::Pixel(x, y) == LINK_PIXEL;
    underlined += n == width;
  }
  EXPECT_EQ(underlined, 1);
  EXPECT_NE(headless::Pixel(topLeft.x + width, topLeft.y + 1), LINK_PIXEL);
}

TEST_F(HelpViewerTest, ANewWidthLaysTheTextOutAgain) {
  ASSERT_NE(Open(u"probe.htc"), nullptr);
  int wideHeight = ShownHelpLayout().height;
  headless::Key(VK_END);
  headless::SetScreenSize(240, 320);
  headless::RunUntilIdle();
  RECT client;
  GetClientRect(window, &client);
  EXPECT_EQ(ShownHelpLayout().width, client.right);
  EXPECT_GT(ShownHelpLayout().height, wideHeight);
  EXPECT_LE(HelpScrollTop(), MaxScroll());
  for (const LaidText& t : ShownHelpLayout().texts) EXPECT_LE(t.x + t.width, client.right);
}

TEST_F(HelpViewerTest, TheCloseButtonEndsTheViewer) {
  ASSERT_NE(Open(u"probe.htc"), nullptr);
  headless::CloseRequest();
  headless::RunUntilIdle();
  EXPECT_FALSE(IsWindow(window));
  MSG msg;
  EXPECT_TRUE(PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

}  // namespace
