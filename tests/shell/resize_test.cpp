// Resizing the desktop window: every size the desktop can hand the window comes to a
// handheld screen at which the layout holds, and a screen turned between portrait and
// landscape gets the command band of a start at its width.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "platform/commctrl.h"
#include "platform/headless.h"
#include "platform/screen.h"
#include "platform/window.h"
#include "render/layout.h"
#include "shell/cmdband.h"
#include "shell/commands.h"
#include "tests/shell/program.h"

namespace {

constexpr int BOX_BARS_WIDTH = 59;  // a box that holds the bars of nine pieces

bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom && inner.left < inner.right && inner.top < inner.bottom;
}

bool Overlap(const RECT& a, const RECT& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

std::string Text(const RECT& r) {
  std::ostringstream out;
  out << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
  return out.str();
}

#define EXPECT_INSIDE(inner, outer) \
  EXPECT_TRUE(Inside(inner, outer)) << #inner " " << Text(inner) << " in " #outer " " << Text(outer)

// Whether the menu of the menu bar holds the command.
bool InMenu(HMENU menu, UINT command) {
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    if (GetMenuItemID(menu, i) == command) return true;
    HMENU sub = GetSubMenu(menu, i);
    if (sub != nullptr && InMenu(sub, command)) return true;
  }
  return false;
}

RECT ItemOnScreen(HWND bar, int index) {
  RECT r{};
  SendMessage(bar, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
  POINT topLeft{r.left, r.top}, bottomRight{r.right - 1, r.bottom - 1};
  ClientToScreen(bar, &topLeft);
  ClientToScreen(bar, &bottomRight);
  return RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

RECT BarOnScreen(HWND bar) {
  RECT r{};
  GetWindowRect(bar, &r);
  return RECT{r.left, r.top, r.right - 1, r.bottom - 1};
}

// The layout of the main window on a width × height screen holds: the board and the
// panels in the window, each panel's boxes, clocks and arrows inside it, the boxes wide
// enough for their bars; every menu title in view, and every toolbar command in view,
// in the menu, or in view once the toolbar's band is moved to the start of its row.
void ExpectLayoutHolds(int width, int height) {
  const ScreenLayout& l = Layout;
  RECT screen{0, 0, width - 1, height - 1};
  EXPECT_INSIDE(l.client, screen);
  EXPECT_INSIDE(l.board, l.client);
  EXPECT_GE(l.board.right - l.board.left, 100);
  EXPECT_GE(l.board.bottom - l.board.top, 100);
  EXPECT_EQ(portraitLayout, height > width ? 1 : 0);
  if (portraitLayout) {
    EXPECT_INSIDE(l.strip, l.client);
    EXPECT_FALSE(Overlap(l.strip, l.board));
    for (const RECT* r : {&l.whiteBox, &l.blackBox, &l.clockBox, &l.whiteTurn, &l.blackTurn})
      EXPECT_INSIDE(*r, l.strip);
    EXPECT_FALSE(Overlap(l.whiteBox, l.clockBox));
    EXPECT_FALSE(Overlap(l.blackBox, l.clockBox));
  } else {
    EXPECT_INSIDE(l.leftPanel, l.client);
    EXPECT_INSIDE(l.rightPanel, l.client);
    EXPECT_FALSE(Overlap(l.leftPanel, l.board));
    EXPECT_FALSE(Overlap(l.rightPanel, l.board));
    for (const RECT* r : {&l.whiteBox, &l.whiteClockBox, &l.whiteTurn})
      EXPECT_INSIDE(*r, l.leftPanel);
    for (const RECT* r : {&l.blackBox, &l.blackClockBox, &l.blackTurn})
      EXPECT_INSIDE(*r, l.rightPanel);
  }
  EXPECT_GE(l.whiteBox.right - l.whiteBox.left, BOX_BARS_WIDTH);
  EXPECT_GE(l.blackBox.right - l.blackBox.left, BOX_BARS_WIDTH);

  HWND menuBar = CommandBands_GetCommandBar(commandBands, 0);
  ASSERT_NE(menuBar, nullptr);
  RECT menuView = BarOnScreen(menuBar);
  int titles = static_cast<int>(SendMessage(menuBar, TB_BUTTONCOUNT, 0, 0));
  EXPECT_EQ(titles, GetMenuItemCount(menuHandle));
  for (int i = 0; i < titles; ++i) {
    RECT title = ItemOnScreen(menuBar, i);
    EXPECT_INSIDE(title, menuView) << " menu title " << i;
    EXPECT_INSIDE(title, screen) << " menu title " << i;
  }
  RECT toolView = BarOnScreen(toolbarHandle);
  RECT toolBand{};
  SendMessage(commandBands, RB_GETRECT, 1, reinterpret_cast<LPARAM>(&toolBand));
  int handle = toolView.left - toolBand.left;  // the band's handle before the toolbar
  int buttons = static_cast<int>(SendMessage(toolbarHandle, TB_BUTTONCOUNT, 0, 0));
  ASSERT_GT(buttons, 0);
  for (int i = 0; i < buttons; ++i) {
    TBBUTTON button{};
    SendMessage(toolbarHandle, TB_GETBUTTON, static_cast<WPARAM>(i),
                reinterpret_cast<LPARAM>(&button));
    if (button.fsStyle & TBSTYLE_SEP) continue;
    RECT r = ItemOnScreen(toolbarHandle, i);
    bool inView = Inside(r, toolView) && Inside(r, screen);
    bool inMenu = InMenu(menuHandle, static_cast<UINT>(button.idCommand));
    bool inViewMoved = handle + (r.right - toolView.left) < width;
    EXPECT_TRUE(inView || inMenu || inViewMoved)
        << "toolbar command " << button.idCommand << " at " << Text(r) << " in " << Text(toolView);
  }
}

struct DesktopCase {
  int windowWidth, windowHeight;  // the window as the desktop resized it
};

void PrintTo(const DesktopCase& c, std::ostream* os) {
  *os << c.windowWidth << "x" << c.windowHeight;
}

class ResizeTest : public ProgramTest, public testing::WithParamInterface<DesktopCase> {};

// The program started on the screen a resize to that window size chooses.
TEST_P(ResizeTest, EveryWindowSizeComesToAScreenAtWhichTheLayoutHolds) {
  DesktopCase c = GetParam();
  ScreenFit fit = FitScreen(c.windowWidth, c.windowHeight, 1);
  ASSERT_GT(fit.width, 0);
  Screen(fit.width, fit.height);
  Step([&] {
    PassSplash();
    ExpectLayoutHolds(fit.width, fit.height);
  });
  EXPECT_EQ(RunProgram(), 0);
}

// And the same screen reached by resizing from the start's screen.
TEST_P(ResizeTest, AResizedScreenHoldsItsLayoutToo) {
  DesktopCase c = GetParam();
  ScreenFit fit = FitScreen(c.windowWidth, c.windowHeight, 1);
  Screen(480, 240);
  Step([&] {
    PassSplash();
    headless::SetScreenSize(fit.width, fit.height);
    headless::RunUntilIdle();
    ExpectLayoutHolds(fit.width, fit.height);
  });
  EXPECT_EQ(RunProgram(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Desktop, ResizeTest,
    testing::Values(DesktopCase{320, 240}, DesktopCase{240, 240}, DesktopCase{160, 160},
                    DesktopCase{4096, 160}, DesktopCase{160, 4096}, DesktopCase{480, 240},
                    DesktopCase{481, 479}, DesktopCase{500, 500}, DesktopCase{240, 320},
                    DesktopCase{300, 700}, DesktopCase{720, 960}, DesktopCase{1920, 1080},
                    DesktopCase{1080, 1920}, DesktopCase{1366, 768}, DesktopCase{800, 600},
                    DesktopCase{640, 480}, DesktopCase{3840, 2160}, DesktopCase{1000, 250}));

// Every supported screen, started and reached by a resize.
TEST_F(ProgramTest, EverySupportedScreenHoldsTheLayout) {
  for (int i = 0; i < SUPPORTED_SCREEN_COUNT; ++i) {
    ScreenSize s = SUPPORTED_SCREENS[i];
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
    Screen(s.width, s.height);
    Step([&] {
      PassSplash();
      ExpectLayoutHolds(s.width, s.height);
    });
    EXPECT_EQ(RunProgram(), 0);
    headless::Stop();
  }
}

// What a player sees of the command band: its bands, its height, the menu's titles, the
// toolbar's buttons and the pixels across its rows.
struct BandPicture {
  std::vector<RECT> bands;
  LRESULT height = 0;
  std::vector<std::u16string> titles;
  LRESULT buttons = 0;
  std::vector<uint32_t> pixels;
};

BandPicture TakeBandPicture(int width) {
  BandPicture p;
  LRESULT count = SendMessage(commandBands, RB_GETBANDCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    RECT r{};
    SendMessage(commandBands, RB_GETRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
    p.bands.push_back(r);
  }
  p.height = SendMessage(commandBands, RB_GETBARHEIGHT, 0, 0);
  for (int i = 0; i < GetMenuItemCount(menuHandle); ++i) {
    WCHAR text[64] = {};
    int length = GetMenuString(menuHandle, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
    std::u16string title;
    for (int k = 0; k < length && k < 64; ++k) title.push_back(text[k]);
    p.titles.push_back(title);
  }
  p.buttons = SendMessage(toolbarHandle, TB_BUTTONCOUNT, 0, 0);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < width; ++x) p.pixels.push_back(headless::Pixel(x, y) & 0xFFFFFF);
  return p;
}

void ExpectSameBand(const BandPicture& got, const BandPicture& start) {
  ASSERT_EQ(got.bands.size(), start.bands.size());
  for (size_t i = 0; i < got.bands.size(); ++i)
    EXPECT_EQ(Text(got.bands[i]), Text(start.bands[i])) << "band " << i;
  EXPECT_EQ(got.height, start.height);
  EXPECT_EQ(got.titles, start.titles);
  EXPECT_EQ(got.buttons, start.buttons);
  EXPECT_TRUE(got.pixels == start.pixels) << "the band's pixels differ";
}

struct TurnCase {
  int fromWidth, fromHeight, toWidth, toHeight;
};

void PrintTo(const TurnCase& c, std::ostream* os) {
  *os << c.fromWidth << "x" << c.fromHeight << "_to_" << c.toWidth << "x" << c.toHeight;
}

class TurnTest : public ProgramTest, public testing::WithParamInterface<TurnCase> {};

TEST_P(TurnTest, TheBandAfterATurnIsTheBandOfAStartAtTheNewWidth) {
  TurnCase c = GetParam();
  BandPicture start, turned;
  Screen(c.toWidth, c.toHeight);
  Step([&] {
    PassSplash();
    start = TakeBandPicture(c.toWidth);
  });
  EXPECT_EQ(RunProgram(), 0);
  headless::Stop();

  Screen(c.fromWidth, c.fromHeight);
  Step([&] {
    PassSplash();
    headless::SetScreenSize(c.toWidth, c.toHeight);
    headless::RunUntilIdle();
    turned = TakeBandPicture(c.toWidth);
    ExpectLayoutHolds(c.toWidth, c.toHeight);
  });
  EXPECT_EQ(RunProgram(), 0);
  ExpectSameBand(turned, start);
}

INSTANTIATE_TEST_SUITE_P(Turns, TurnTest,
                         testing::Values(TurnCase{480, 240, 240, 320}, TurnCase{240, 320, 480, 240},
                                         TurnCase{800, 480, 240, 320},
                                         TurnCase{240, 320, 480, 640}));

}  // namespace
