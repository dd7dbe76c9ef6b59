// The font of the best list's headings and of the splash's upper text: its size in points
// on the main window's screen, its weight and its face.
#include "dialogs/uifont.h"

#include <string>

#include "app/app.h"
#include "platform/gdi.h"
#include "platform/headless.h"
#include "platform/window.h"
#include "tests/shell/program.h"

namespace {

// One case: the size, weight and face asked for, and the LOGFONT height, weight and face name the
// font must carry.
struct FontCase {
  int points;
  bool bold;
  bool msSansSerif;
  LONG height;  // at the screen's 96 dots per inch, truncated toward zero
  LONG weight;
  const char16_t* face;
};

void PrintTo(const FontCase& c, std::ostream* os) {
  *os << c.points << (c.bold ? " bold" : "") << (c.msSansSerif ? " MS Sans Serif" : " Arial");
}

class UiFontTest : public testing::TestWithParam<FontCase> {
 protected:
  void SetUp() override {
    // The headless host is started first, since the window below and its screen's device context
    // come from it.
    headless::Start(480, 240);
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = u"UiFontTest";
    RegisterClass(&wc);
    mainWindow = CreateWindow(u"UiFontTest", u"", WS_VISIBLE, 0, 0, 480, 240, nullptr, nullptr,
                              nullptr, nullptr);
  }
  void TearDown() override {
    // The handle is cleared before the host stops, so that it does not outlive the host it was
    // made on.
    mainWindow = nullptr;
    headless::Stop();
  }
};

TEST_P(UiFontTest, IsASansSerifFontOfThatManyPointsWeightAndFace) {
  const FontCase c = GetParam();
  HDC dc = GetDC(mainWindow);
  // The expected heights hold only at 96 dots per inch; checking that first turns a different
  // screen into a plain failure here rather than wrong heights below.
  ASSERT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
  ReleaseDC(mainWindow, dc);
  HFONT font = CreateUiFont(c.points, c.bold, c.msSansSerif);
  ASSERT_NE(font, nullptr);
  LOGFONT lf{};
  // GetObject returns the bytes it wrote, so a full LOGFONT's size shows that the handle is a font
  // and every field was filled.
  ASSERT_EQ(GetObject(font, sizeof lf, &lf), static_cast<int>(sizeof lf));
  EXPECT_EQ(lf.lfHeight, c.height);
  EXPECT_EQ(lf.lfWidth, 0);
  EXPECT_EQ(lf.lfWeight, c.weight);
  EXPECT_EQ(lf.lfItalic, 0);
  // 0x20 is the GDI Swiss, that is sans serif, family with the default pitch.
  EXPECT_EQ(lf.lfPitchAndFamily, 0x20);
  EXPECT_EQ(std::u16string(lf.lfFaceName), c.face);
  EXPECT_TRUE(DeleteObject(font));
}

// Heights are minus points times 96 over 72, truncated: 9 gives -12, 10 gives -13.33 and so -13, 1
// gives -1.33 and so -1; bold gives weight 700, else 400.
INSTANTIATE_TEST_SUITE_P(Fonts, UiFontTest,
                         testing::Values(FontCase{9, true, true, -12, 700, u"MS Sans Serif"},
                                         FontCase{10, true, false, -13, 700, u"Arial"},
                                         FontCase{10, false, false, -13, 400, u"Arial"},
                                         FontCase{1, false, true, -1, 400, u"MS Sans Serif"}));

}  // namespace
