// Program start: the main window, the splash over it, the layout below the command bands,
// and the orientation after a change of the screen.
#include <string>

#include "app/app.h"
#include "app/text.h"
#include "dialogs/splash.h"
#include "game/board.h"
#include "platform/commctrl.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/headless.h"
#include "platform/window.h"
#include "render/layout.h"
#include "shell/cmdband.h"
#include "tests/shell/program.h"

namespace {

using StartTest = ProgramTest;

std::u16string TextOf(HWND window, int id) {
  char16_t text[TEXT_BUFFER_SIZE];
  GetDlgItemText(window, id, text, TEXT_BUFFER_SIZE);
  // The u16string stops at the first null that GetDlgItemText writes.
  return text;
}

TEST_F(StartTest, ShowsTheMainWindowUnderTheSplashUntilItsTimeRunsOut) {
  Screen(480, 240);
  Step([&] {
    ASSERT_TRUE(WindowAlive());
    EXPECT_EQ(headless::HostTitle(), u"The Tessel");
    EXPECT_EQ(std::u16string(GetAppName()), u"The Tessel");
    EXPECT_EQ(FindWindow(u"The Tessel", u"The Tessel"), mainWindow);
    EXPECT_EQ(GetGameFlags(), 0u);
    HWND splash = FindSplash();
    ASSERT_NE(splash, nullptr);
    EXPECT_FALSE(IsWindowEnabled(mainWindow));
    // The splash and the disabled main window last until the full SPLASH_DURATION has passed. One
    // millisecond earlier, nothing has changed.
    headless::Advance(SPLASH_DURATION - 1);
    EXPECT_EQ(FindSplash(), splash);
    EXPECT_FALSE(IsWindowEnabled(mainWindow));
    headless::Advance(1);
    EXPECT_EQ(FindSplash(), nullptr);
    EXPECT_FALSE(IsWindow(splash));
    EXPECT_TRUE(IsWindowEnabled(mainWindow));
  });
  EXPECT_EQ(RunProgram(), 0);
}

// Where on the splash a tap lands, in hundredths of its height from the top.
class SplashTapTest : public ProgramTest, public testing::WithParamInterface<int> {};

TEST_P(SplashTapTest, ATapOnTheSplashClosesItAtOnceAndATapBesideItDoesNot) {
  Screen(480, 240);
  Step([&] {
    HWND splash = FindSplash();
    ASSERT_NE(splash, nullptr);
    RECT r;
    GetWindowRect(splash, &r);
    // Half the splash's left coordinate lies between the screen edge and the splash, on the main
    // window; for example, a left edge of 100 gives x = 50.
    headless::Tap(r.left / 2, r.top + 5);  // the disabled main window beside the splash
    headless::RunUntilIdle();
    EXPECT_EQ(FindSplash(), splash);
    EXPECT_FALSE(IsWindowEnabled(mainWindow));
    // Horizontally centred, at the chosen hundredths of the splash height; for example, top 20,
    // bottom 220 and 55 give y = 20 + 200 × 55 / 100 = 130.
    headless::Tap((r.left + r.right) / 2, r.top + (r.bottom - r.top) * GetParam() / 100);
    headless::RunUntilIdle();
    EXPECT_EQ(FindSplash(), nullptr);
    EXPECT_TRUE(IsWindowEnabled(mainWindow));
    // Its timer went with it: nothing happens when its time would have run out.
    headless::Advance(SPLASH_DURATION);
    EXPECT_TRUE(IsWindowEnabled(mainWindow));
    EXPECT_EQ(BoxCount(), 0);
  });
  EXPECT_EQ(RunProgram(), 0);
}

// The picture, the upper text, the lower text, and the margin below them.
INSTANTIATE_TEST_SUITE_P(Places, SplashTapTest, testing::Values(25, 55, 80, 97));

TEST_F(StartTest, WithoutItsTemplateThereIsNoSplashAndTheWindowStaysEnabled) {
  Screen(480, 240);
  Step([&] {
    // With the splash gone, the first CloseSplash shows that closing when nothing is open returns
    // 0 and does nothing.
    PassSplash();
    EXPECT_EQ(CloseSplash(), 0);
    // The language component holds no splash template.
    EXPECT_EQ(ShowSplash(langModule, mainWindow, SPLASH_DURATION), 1);
    EXPECT_EQ(FindSplash(), nullptr);
    EXPECT_TRUE(IsWindowEnabled(mainWindow));
    EXPECT_EQ(CloseSplash(), 0);
    EXPECT_EQ(BoxCount(), 0);
  });
  EXPECT_EQ(RunProgram(), 0);
}

TEST_F(StartTest, TheSplashShowsItsTwoTextsTheUpperInABoldNinePointFont) {
  Screen(480, 240);
  HFONT font = nullptr;
  Step([&] {
    HWND splash = FindSplash();
    ASSERT_NE(splash, nullptr);
    // Control 1019 holds the upper text and 1020 the lower.
    EXPECT_EQ(TextOf(splash, 1019), u"für\nMicrosoft\nWindows CE");
    EXPECT_EQ(TextOf(splash, 1020), u"© 2026\nVaro, Deutschland\nAlle Rechte vorbehalten.");
    font = reinterpret_cast<HFONT>(SendDlgItemMessage(splash, 1019, WM_GETFONT, 0, 0));
    LOGFONT lf{};
    ASSERT_EQ(GetObject(font, sizeof lf, &lf), static_cast<int>(sizeof lf));
    HDC dc = GetDC(mainWindow);
    // A negative height asks for character height. Nine points converts to pixels at 72 points per
    // inch; for example, at 96 dpi, 9 × 96 / 72 = 12, so the height is -12.
    EXPECT_EQ(lf.lfHeight, -(9 * GetDeviceCaps(dc, LOGPIXELSY) / 72));
    ReleaseDC(mainWindow, dc);
    // 700 is the bold weight.
    EXPECT_EQ(lf.lfWeight, 700);
    EXPECT_EQ(lf.lfPitchAndFamily, 0x20);
    EXPECT_EQ(std::u16string(lf.lfFaceName), u"MS Sans Serif");
    // The lower text must not share the bold font.
    EXPECT_NE(SendDlgItemMessage(splash, 1020, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font));
    PassSplash();
    LOGFONT gone{};
    // GetObject returns 0 once the handle is gone, so closing the splash must also delete its
    // font.
    EXPECT_EQ(GetObject(font, sizeof gone, &gone), 0);  // deleted with the splash
  });
  EXPECT_EQ(RunProgram(), 0);
  EXPECT_EQ(headless::MessageBoxes().size(), 0u);
}

TEST_F(StartTest, TheExitCodeIsTheOneTheQuitMessageCarries) {
  Screen(480, 240);
  Step([&] { PostQuitMessage(7); });
  EXPECT_EQ(RunProgram(), 7);
}

TEST_F(StartTest, ASplashDestroyedWithTheProgramTakesItsFontAlong) {
  Screen(480, 240);
  HFONT font = nullptr;
  Step([&] {
    // The font is taken while the splash still exists, and only the main window is destroyed. The
    // splash's font must still go with it.
    font = reinterpret_cast<HFONT>(SendDlgItemMessage(FindSplash(), 1019, WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    DestroyWindow(mainWindow);
  });
  EXPECT_EQ(RunProgram(), 0);
  LOGFONT gone{};
  // Checked after RunProgram returns, when the splash can only have been destroyed as part of the
  // program's end.
  EXPECT_EQ(GetObject(font, sizeof gone, &gone), 0);
}

struct ScreenCase {
  int width, height;
  int portrait;  // the expected portraitLayout
};

void PrintTo(const ScreenCase& c, std::ostream* os) {
  *os << c.width << "x" << c.height;
}

class OrientationTest : public ProgramTest, public testing::WithParamInterface<ScreenCase> {};

// The board area is the client area below the command bands, right and bottom edges on
// the last pixel.
void ExpectBoardArea(int width, int height) {
  // The band height comes from the command bands control, so the test follows whatever the bands
  // need.
  LONG bands = static_cast<LONG>(SendMessage(commandBands, RB_GETBARHEIGHT, 0, 0));
  EXPECT_GT(bands, 0);
  EXPECT_EQ(Layout.client.left, 0);
  EXPECT_EQ(Layout.client.top, bands);
  // Right and bottom are inclusive: a width of 480 gives a right edge of 479.
  EXPECT_EQ(Layout.client.right, width - 1);
  EXPECT_EQ(Layout.client.bottom, height - 1);
}

TEST_P(OrientationTest, TheBoardAreaLiesBelowTheBandsInTheScreensOrientation) {
  ScreenCase c = GetParam();
  Screen(c.width, c.height);
  Step([&] {
    EXPECT_EQ(portraitLayout, c.portrait);
    ExpectBoardArea(c.width, c.height);
  });
  EXPECT_EQ(RunProgram(), 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, OrientationTest,
                         testing::Values(ScreenCase{480, 240, 0}, ScreenCase{240, 320, 1},
                                         ScreenCase{800, 480, 0}, ScreenCase{320, 320, 0},
                                         ScreenCase{320, 321, 1}, ScreenCase{640, 240, 0}));

TEST_F(StartTest, AChangeOfTheScreenLaysTheBoardOutAgainInTheNewOrientation) {
  Screen(480, 240);
  Step([&] {
    PassSplash();
    headless::SetScreenSize(240, 320);
    headless::RunUntilIdle();
    EXPECT_EQ(portraitLayout, 1);
    ExpectBoardArea(240, 320);
    // Portrait lays out a strip, and landscape a left panel; each must have a positive extent
    // after the change.
    EXPECT_TRUE(Layout.strip.bottom > Layout.strip.top);
    headless::SetScreenSize(800, 480);
    headless::RunUntilIdle();
    EXPECT_EQ(portraitLayout, 0);
    ExpectBoardArea(800, 480);
    EXPECT_TRUE(Layout.leftPanel.right > Layout.leftPanel.left);
    // The board is painted where the new layout puts it.
    EXPECT_EQ(headless::Pixel(GridToX(0), GridToY(0)) & 0xFFFFFF,
              headless::Pixel(GridToX(6), GridToY(6)) & 0xFFFFFF);
  });
  EXPECT_EQ(RunProgram(), 0);
}

}  // namespace
