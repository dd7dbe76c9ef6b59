// The about box over the whole program: its text and where it goes, the credits bitmap,
// the credits entering from the bottom on a tap and leaving at the top, their wrap-around,
// taps that stop and restart them, every way of closing, a second opening, missing texts,
// and the game clock running on beneath the box.
#include "dialogs/about.h"

#include <functional>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/clocks.h"
#include "game/board.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/headless.h"
#include "platform/resource.h"
#include "platform/window.h"
#include "shell/timers.h"
#include "tests/shell/program.h"

namespace {

constexpr DWORD TICK = 100;  // ms per row of the credits
constexpr UINT FIRST_CREDIT = 31;
constexpr char16_t ABOUT_TEXT[] =
    u"\nThe Tessel für Windows CE\nVersion 1.2\n\n© 2026 Varo, Deutschland\nAlle Rechte "
    u"vorbehalten.\n\nwww.varo.example";

// The rows of the text area, each a row of colours, as the screen shows them.
using Image = std::vector<std::vector<COLORREF>>;

COLORREF ScreenColor(int x, int y) {
  uint32_t p = headless::Pixel(x, y);
  return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

int AreaWidth() {
  return aboutTextArea.right - aboutTextArea.left;
}

int AreaHeight() {
  return aboutTextArea.bottom - aboutTextArea.top;
}

Image AreaOnScreen() {
  POINT origin = {aboutTextArea.left, aboutTextArea.top};
  ClientToScreen(aboutWindow, &origin);
  Image image(AreaHeight(), std::vector<COLORREF>(AreaWidth()));
  for (int y = 0; y < AreaHeight(); ++y)
    for (int x = 0; x < AreaWidth(); ++x) image[y][x] = ScreenColor(origin.x + x, origin.y + y);
  return image;
}

// The dialog's face, on which the text and the credits stand.
COLORREF Face() {
  return GetSysColor(COLOR_BTNFACE);
}

// The bitmap row at area row y after `ticks` of scrolling, or −1 for the background: the
// credits enter from the bottom one row per tick, then leave at the top until their last
// row has gone, and start over.
int ShownRow(int ticks, int y) {
  int rows = AreaHeight();
  int k = ticks % (creditsHeight + rows);
  if (k <= rows) return y >= rows - k ? y - (rows - k) : -1;
  int top = k - rows;
  return top + y < creditsHeight ? top + y : -1;
}

// The area as it should look after `ticks` of scrolling.
Image CreditsAfter(int ticks) {
  COLORREF background = Face();
  Image image(AreaHeight(), std::vector<COLORREF>(AreaWidth(), background));
  for (int y = 0; y < AreaHeight(); ++y) {
    int row = ShownRow(ticks, y);
    if (row < 0) continue;
    for (int x = 0; x < AreaWidth(); ++x) image[y][x] = GetPixel(creditsDC, x, row);
  }
  return image;
}

// The first row where two images differ, or −1.
int FirstDifferentRow(const Image& a, const Image& b) {
  if (a.size() != b.size()) return 0;
  for (size_t y = 0; y < a.size(); ++y)
    if (a[y] != b[y]) return static_cast<int>(y);
  return -1;
}

// Whether rows top to bottom of an image hold any colour but `background`.
bool HasInk(const Image& image, int top, int bottom, COLORREF background) {
  for (int y = top; y < bottom; ++y)
    for (COLORREF c : image[y])
      if (c != background) return true;
  return false;
}

// The centre of the text area on the screen.
POINT AreaCentre() {
  POINT p = {(aboutTextArea.left + aboutTextArea.right) / 2,
             (aboutTextArea.top + aboutTextArea.bottom) / 2};
  ClientToScreen(aboutWindow, &p);
  return p;
}

// A tap in the text area, long after any earlier one, so it is no double tap.
void TapArea() {
  headless::Advance(1000);
  POINT p = AreaCentre();
  headless::Tap(p.x, p.y);
  headless::RunUntilIdle();
}

// Lets the scroll timer fire `ticks` times.
void Ticks(int ticks) {
  headless::Advance(ticks * TICK);
}

// The text height of the dialog's font, which the credits use.
int DialogLineHeight() {
  HDC dc = GetDC(aboutWindow);
  HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessage(aboutWindow, WM_GETFONT, 0, 0));
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRIC tm = {};
  GetTextMetrics(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(aboutWindow, dc);
  return tm.tmHeight;
}

std::u16string LangString(UINT id) {
  WCHAR buffer[200] = {};
  LoadString(langModule, id, buffer, 200);
  return buffer;
}

// The loader's report of a missing string.
std::u16string MissingReport(UINT id) {
  std::string digits = std::to_string(id);
  return u"Can't load resource string with ID=" + std::u16string(digits.begin(), digits.end());
}

// Rows top to bottom of the credits bitmap.
Image CreditsRows(int top, int bottom) {
  Image image(bottom - top, std::vector<COLORREF>(AreaWidth()));
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < AreaWidth(); ++x) image[y - top][x] = GetPixel(creditsDC, x, y);
  return image;
}

// `text` as the box should draw it in `format`: in the dialog's font on its face, `width` by
// `height` pixels.
Image Reference(const std::u16string& text, int width, int height, UINT format) {
  HDC screen = GetDC(aboutWindow);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  ReleaseDC(aboutWindow, screen);
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  HGDIOBJ oldFont =
      SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(aboutWindow, WM_GETFONT, 0, 0)));
  HBRUSH face = CreateSolidBrush(Face());
  RECT r = {0, 0, width, height};
  FillRect(dc, &r, face);
  SetBkMode(dc, TRANSPARENT);
  DrawText(dc, text.c_str(), -1, &r, format);
  Image image(height, std::vector<COLORREF>(width));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image[y][x] = GetPixel(dc, x, y);
  SelectObject(dc, oldFont);
  SelectObject(dc, oldBitmap);
  DeleteObject(face);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return image;
}

class AboutTest : public ProgramTest {
 protected:
  // Runs the program; once the splash is gone the about box opens, `work` runs inside
  // its loop and closes it, and `after` runs once the box has returned `result`.
  void RunWithAbout(
      std::function<void()> work, std::function<void()> after = [] {}) {
    Screen(480, 240);
    Step([this, after] {
      PassSplash();
      result = ShowAboutBox(langModule, mainWindow);
      after();
    });
    Step([work] {
      ASSERT_NE(aboutWindow, nullptr);
      work();
    });
    EXPECT_EQ(RunProgram(), 0);
  }

  void Close() { SendMessage(aboutWindow, WM_COMMAND, IDCANCEL, 0); }

  INT_PTR result = -2;
};

TEST_F(AboutTest, ComposesTheTextFromTheNameAndTheLanguageComponent) {
  RunWithAbout([&] {
    EXPECT_EQ(std::u16string(aboutText), ABOUT_TEXT);
    EXPECT_EQ(headless::MessageBoxes().size(), 0u);
    Close();
  });
  EXPECT_EQ(result, 0);
}

TEST_F(AboutTest, TheTextAreaIsTheClientAreaRightOfTheIcon) {
  RunWithAbout([&] {
    RECT client;
    GetClientRect(aboutWindow, &client);
    EXPECT_EQ(aboutTextArea.left, client.left + 50);
    EXPECT_EQ(aboutTextArea.top, 0);
    EXPECT_EQ(aboutTextArea.right, client.right);
    EXPECT_EQ(aboutTextArea.bottom, client.bottom);
    HWND icon = GetWindow(aboutWindow, GW_CHILD);
    ASSERT_NE(icon, nullptr);
    RECT iconRect;
    GetWindowRect(icon, &iconRect);
    POINT areaLeft = {aboutTextArea.left, 0};
    ClientToScreen(aboutWindow, &areaLeft);
    EXPECT_LE(iconRect.right, areaLeft.x);
    Close();
  });
}

// The text is drawn in the dialog's font on its face; it begins with a line break, so the
// first line is empty.
TEST_F(AboutTest, ShowsTheTextInTheDialogsFontOnItsFace) {
  RunWithAbout([&] {
    EXPECT_EQ(creditsScrolling, 0);
    Image text = AreaOnScreen();
    EXPECT_EQ(FirstDifferentRow(
                  text, Reference(ABOUT_TEXT, AreaWidth(), AreaHeight(), DT_LEFT | DT_WORDBREAK)),
              -1);
    EXPECT_FALSE(HasInk(text, 0, DialogLineHeight(), Face()));
    Close();
  });
}

TEST_F(AboutTest, TheCreditsBitmapHoldsFortyCentredLinesInTheDialogsFont) {
  RunWithAbout([&] {
    ASSERT_EQ(creditsBuilt, 1);
    ASSERT_NE(creditsDC, nullptr);
    int h = DialogLineHeight();
    EXPECT_EQ(creditsHeight, 40 * h + 40);
    BITMAP bm = {};
    ASSERT_NE(GetObject(creditsBitmap, sizeof bm, &bm), 0);
    EXPECT_EQ(bm.bmWidth, AreaWidth());
    EXPECT_EQ(bm.bmHeight, creditsHeight);
    Image gap(1, std::vector<COLORREF>(AreaWidth(), Face()));
    for (int i = 0; i < CREDITS_LINES; ++i) {
      int top = i * (h + 1);
      EXPECT_EQ(FirstDifferentRow(CreditsRows(top, top + h), Reference(LangString(FIRST_CREDIT + i),
                                                                       AreaWidth(), h, DT_CENTER)),
                -1)
          << "line " << i;
      EXPECT_EQ(FirstDifferentRow(CreditsRows(top + h, top + h + 1), gap), -1) << "line " << i;
    }
    Close();
  });
}

TEST_F(AboutTest, TapsStartStopAndRestartTheCreditsFromTheBottom) {
  RunWithAbout([&] {
    Image text = AreaOnScreen();
    TapArea();
    EXPECT_EQ(creditsScrolling, 1);
    int done = 0;
    for (int ticks : {1, 2, 5, 20, AreaHeight() / 2, AreaHeight() - 1, AreaHeight()}) {
      Ticks(ticks - done);
      done = ticks;
      EXPECT_EQ(FirstDifferentRow(AreaOnScreen(), CreditsAfter(ticks)), -1)
          << "after " << ticks << " ticks";
    }
    TapArea();
    EXPECT_EQ(creditsScrolling, 0);
    EXPECT_EQ(FirstDifferentRow(AreaOnScreen(), text), -1);
    Ticks(20);
    EXPECT_EQ(FirstDifferentRow(AreaOnScreen(), text), -1);
    TapArea();
    EXPECT_EQ(creditsScrolling, 1);
    Ticks(3);
    EXPECT_EQ(FirstDifferentRow(AreaOnScreen(), CreditsAfter(3)), -1);
    Close();
  });
}

// The second tap of a double tap comes as a double click and leaves the credits running.
TEST_F(AboutTest, ADoubleTapStartsTheCreditsOnce) {
  RunWithAbout([&] {
    EXPECT_NE(GetClassLong(aboutWindow, GCL_STYLE) & CS_DBLCLKS, 0u);
    POINT p = AreaCentre();
    headless::DoubleTap(p.x, p.y);
    headless::RunUntilIdle();
    EXPECT_EQ(creditsScrolling, 1);
    Ticks(4);
    EXPECT_EQ(FirstDifferentRow(AreaOnScreen(), CreditsAfter(4)), -1);
    Close();
  });
}

TEST_F(AboutTest, TheCreditsLeaveAtTheTopAndEnterAgainFromTheBottom) {
  RunWithAbout([&] {
    TapArea();
    const int rows = AreaHeight(), H = creditsHeight;
    ASSERT_GT(H, rows);
    int done = 0;
    for (int ticks : {rows + 1, rows + 2, rows + H / 2, rows + H - rows + 1, rows + H - rows / 2,
                      rows + H - 1, H + rows + 1, H + rows + 7, 2 * (H + rows) + 3}) {
      Ticks(ticks - done);
      done = ticks;
      EXPECT_EQ(FirstDifferentRow(AreaOnScreen(), CreditsAfter(ticks)), -1)
          << "after " << ticks << " ticks";
    }
    Close();
  });
}

enum class CloseBy { OK_COMMAND, CANCEL_COMMAND, CLOSE_BUTTON };

struct CloseCase {
  const char* name;
  CloseBy how;
  bool scrolling;
};

void PrintTo(const CloseCase& c, std::ostream* os) {
  *os << c.name;
}

class AboutCloseTest : public AboutTest, public testing::WithParamInterface<CloseCase> {};

// Every way of closing returns 0 and leaves no drawing object, context or timer behind.
TEST_P(AboutCloseTest, ClosingFreesTheCreditsAndStopsTheTimer) {
  const CloseCase c = GetParam();
  HWND box = nullptr;
  HBRUSH brush = nullptr;
  HDC memory = nullptr;
  HBITMAP bitmap = nullptr;
  RunWithAbout(
      [&] {
        if (c.scrolling) {
          TapArea();
          Ticks(10);
        }
        box = aboutWindow;
        brush = creditsBrush;
        memory = creditsDC;
        bitmap = creditsBitmap;
        ASSERT_NE(brush, nullptr);
        ASSERT_NE(memory, nullptr);
        ASSERT_NE(bitmap, nullptr);
        if (c.how == CloseBy::OK_COMMAND) SendMessage(aboutWindow, WM_COMMAND, IDOK, 0);
        if (c.how == CloseBy::CANCEL_COMMAND) SendMessage(aboutWindow, WM_COMMAND, IDCANCEL, 0);
        if (c.how == CloseBy::CLOSE_BUTTON) PostMessage(aboutWindow, WM_CLOSE, 0, 0);
      },
      [&] {
        EXPECT_FALSE(IsWindow(box));
        EXPECT_EQ(GetObject(bitmap, sizeof(BITMAP), nullptr), 0);
        EXPECT_EQ(GetBkColor(memory), CLR_INVALID);
        HDC scratch = CreateCompatibleDC(nullptr);
        RECT r = {0, 0, 1, 1};
        EXPECT_EQ(FillRect(scratch, &r, brush), 0);
        DeleteDC(scratch);
        EXPECT_FALSE(KillTimer(box, 1));
        EXPECT_EQ(aboutWindow, nullptr);
        EXPECT_EQ(creditsDC, nullptr);
        EXPECT_EQ(creditsBitmap, nullptr);
        EXPECT_EQ(creditsBrush, nullptr);
        EXPECT_EQ(creditsScrolling, 0);
        headless::Advance(1000);
      });
  EXPECT_EQ(result, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, AboutCloseTest,
    testing::Values(CloseCase{"OkWhileScrolling", CloseBy::OK_COMMAND, true},
                    CloseCase{"CancelWhileScrolling", CloseBy::CANCEL_COMMAND, true},
                    CloseCase{"CloseButtonWhileScrolling", CloseBy::CLOSE_BUTTON, true},
                    CloseCase{"CloseButtonShowingTheText", CloseBy::CLOSE_BUTTON, false}),
    [](const testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

// Freeing twice is harmless: the dialog's end frees again what was freed while it was open.
TEST_F(AboutTest, FreeingTheCreditsStopsTheTimerAndCanBeRepeated) {
  RunWithAbout([&] {
    TapArea();
    Ticks(5);
    FreeCreditsBitmap();
    EXPECT_FALSE(KillTimer(aboutWindow, 1));
    EXPECT_EQ(creditsDC, nullptr);
    EXPECT_EQ(creditsBuilt, 0);
    FreeCreditsBitmap();
    Close();
  });
}

TEST_F(AboutTest, ASecondOpeningShowsTheTextAgain) {
  Image text;
  Screen(480, 240);
  Step([&] {
    PassSplash();
    EXPECT_EQ(ShowAboutBox(langModule, mainWindow), 0);
    EXPECT_EQ(ShowAboutBox(langModule, mainWindow), 0);
  });
  Step([&] {
    text = AreaOnScreen();
    TapArea();
    Ticks(50);
    Close();
  });
  Step([&] {
    ASSERT_NE(aboutWindow, nullptr);
    EXPECT_EQ(creditsScrolling, 0);
    EXPECT_EQ(creditsBuilt, 1);
    EXPECT_EQ(FirstDifferentRow(AreaOnScreen(), text), -1);
    Ticks(10);
    EXPECT_EQ(FirstDifferentRow(AreaOnScreen(), text), -1);
    Close();
  });
  EXPECT_EQ(RunProgram(), 0);
}

// Each missing text is reported by the loader and left out; the box still opens.
TEST_F(AboutTest, MissingTextsAreReportedInTheOrderTheyAreNeeded) {
  HINSTANCE lang = nullptr;
  Screen(480, 240);
  Step([&] {
    PassSplash();
    lang = langModule;
    langModule = programModule;  // has string 1 only
    for (int i = 0; i < 5 + CREDITS_LINES; ++i) headless::QueueAnswer(IDOK);
    EXPECT_EQ(ShowAboutBox(lang, mainWindow), 0);
  });
  Step([&] {
    langModule = lang;
    EXPECT_EQ(std::u16string(aboutText), u"\nThe Tessel \n\n\n \n\n");
    std::vector<UINT> expected = {25, 30, 26, 29, 24};
    for (int i = 0; i < CREDITS_LINES; ++i) expected.push_back(FIRST_CREDIT + i);
    const auto& boxes = headless::MessageBoxes();
    ASSERT_EQ(boxes.size(), expected.size());
    for (size_t i = 0; i < boxes.size(); ++i) EXPECT_EQ(boxes[i].text, MissingReport(expected[i]));
    TapArea();
    Ticks(5);
    EXPECT_EQ(FirstDifferentRow(AreaOnScreen(), CreditsAfter(5)), -1);
    Close();
  });
  EXPECT_EQ(RunProgram(), 0);
}

TEST_F(AboutTest, TheGameClockRunsOnWhileTheCreditsScroll) {
  RunWithAbout([&] {
    SetGameFlags(GF_RUNNING | GF_PLACING);
    whiteClock = 12;
    blackClock = 34;
    clockArmed = SetTimer(mainWindow, TIMER_CLOCK, CLOCK_INTERVAL, TmrProc);
    TapArea();
    headless::Advance(3 * CLOCK_INTERVAL);
    EXPECT_EQ(blackClock, 34 + 4);  // the second before the tap and three more
    EXPECT_EQ(whiteClock, 12);
    EXPECT_EQ(FirstDifferentRow(AreaOnScreen(), CreditsAfter(30)), -1);
    Close();
  });
}

}  // namespace
