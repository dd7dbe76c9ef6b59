// Painting: invalid areas and WM_PAINT, erasing with the class brush, children repainted
// with their parent, device contexts clipped to the client area, and the screen composed
// from the top-level windows with owned windows above their owner.
#include <cstdio>
#include <fstream>
#include <vector>

#include "platform/gdi.h"
#include "platform/headless.h"
#include "platform/surface.h"
#include "tests/window/recorder.h"

namespace {

// Painting tests on the PaintTest fixture. Its hook answers every WM_PAINT with BeginPaint and
// EndPaint, records the window and its paint rectangle, and lets a test draw through the paint
// callback. The headless::Pixel calls read colours from the composed screen.
constexpr uint32_t LIGHT_GREY = 0xC0C0C0;
constexpr uint32_t BLACK = 0x000000;
constexpr uint32_t WHITE = 0xFFFFFF;

class PaintTest : public WindowTest {
 protected:
  // The hook runs for every window and returns 0 for WM_PAINT. Erasing therefore comes only from
  // BeginPaint, which is why WM_ERASEBKGND is recorded after WM_PAINT.
  void SetUp() override {
    WindowTest::SetUp();
    hook = [this](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (msg != WM_PAINT) return std::nullopt;
      PAINTSTRUCT ps;
      BeginPaint(hwnd, &ps);
      painted.push_back({hwnd, ps.rcPaint});
      if (paint) paint(hwnd, ps.hdc);
      EndPaint(hwnd, &ps);
      return 0;
    };
  }

  struct Painted {
    HWND hwnd;
    RECT rect;
  };
  std::vector<Painted> painted;
  // Empty unless a test sets it. When set, it is called between BeginPaint and EndPaint with the
  // paint device context.
  std::function<void(HWND, HDC)> paint;
};

// Compares all four edges, since RECT has no equality operator.
bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(PaintTest, InvalidAreaIsPaintedOnceWithItsBoundingRectangle) {
  HWND main = Make("main", WS_VISIBLE, 0, 0, 200, 100);
  headless::RunUntilIdle();
  painted.clear();
  Take();
  // The two areas merge into their bounding box: left and top are 10 from a, right 60 and bottom
  // 40 from b. The box is painted in a single WM_PAINT.
  RECT a{10, 10, 20, 20}, b{50, 30, 60, 40};
  InvalidateRect(main, &a, TRUE);
  InvalidateRect(main, &b, FALSE);
  RECT update;
  EXPECT_TRUE(GetUpdateRect(main, &update, FALSE));
  EXPECT_TRUE(Same(update, RECT{10, 10, 60, 40}));
  headless::RunUntilIdle();
  ASSERT_EQ(painted.size(), 1u);
  EXPECT_TRUE(Same(painted[0].rect, RECT{10, 10, 60, 40}));
  // The erase request from the first InvalidateRect survives the second call's FALSE, so the
  // background is still erased.
  ExpectMessages({{main, WM_PAINT}, {main, WM_ERASEBKGND}});
  // After painting, no invalid area remains.
  EXPECT_FALSE(GetUpdateRect(main, &update, FALSE));
}

TEST_F(PaintTest, WithoutEraseNoBackgroundIsErased) {
  HWND main = Make("main", WS_VISIBLE, 0, 0, 200, 100);
  headless::RunUntilIdle();
  Take();
  InvalidateRect(main, nullptr, FALSE);
  headless::RunUntilIdle();
  ExpectMessages({{main, WM_PAINT}});
}

// The invalid corner 40,40 to 60,60 overlaps near (0,0 to 50,50) in 40,40 to 50,50, and near is
// painted after its parent. far at 150,50 lies outside the corner and is not painted.
TEST_F(PaintTest, InvalidatingAParentRepaintsOverlappingChildrenAfterIt) {
  HWND main = Make("main", WS_VISIBLE, 0, 0, 200, 100);
  HWND near = Make("near", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, main);
  HWND far = Make("far", WS_CHILD | WS_VISIBLE, 150, 50, 50, 50, main);
  headless::RunUntilIdle();
  painted.clear();
  RECT corner{40, 40, 60, 60};
  InvalidateRect(main, &corner, TRUE);
  headless::RunUntilIdle();
  ASSERT_EQ(painted.size(), 2u);
  EXPECT_EQ(painted[0].hwnd, main);
  EXPECT_EQ(painted[1].hwnd, near);
  EXPECT_TRUE(Same(painted[1].rect, RECT{40, 40, 50, 50}));
  (void)far;
}

TEST_F(PaintTest, UpdateWindowPaintsAtOnceAndValidateRectCancels) {
  HWND main = Make("main", WS_VISIBLE, 0, 0, 200, 100);
  headless::RunUntilIdle();
  painted.clear();
  InvalidateRect(main, nullptr, FALSE);
  // UpdateWindow paints at once, without the loop running.
  UpdateWindow(main);
  EXPECT_EQ(painted.size(), 1u);
  InvalidateRect(main, nullptr, FALSE);
  // ValidateRect clears the whole invalid area, so the following loop has nothing to paint.
  ValidateRect(main, nullptr);
  headless::RunUntilIdle();
  EXPECT_EQ(painted.size(), 1u);
}

// The invalid area of a hidden window is kept rather than painted, and it is painted once the
// window is shown.
TEST_F(PaintTest, HiddenWindowsAreNotPainted) {
  HWND main = Make("main", 0, 0, 0, 200, 100);
  InvalidateRect(main, nullptr, TRUE);
  headless::RunUntilIdle();
  EXPECT_TRUE(painted.empty());
  ShowWindow(main, SW_SHOW);
  headless::RunUntilIdle();
  EXPECT_EQ(painted.size(), 1u);
}

TEST_F(PaintTest, ClassBrushFillsAndChildrenDrawAtTheirPlace) {
  HWND main = Make("main", WS_VISIBLE, 0, 0, CW_USEDEFAULT, CW_USEDEFAULT);
  HWND child = Make("child", WS_CHILD | WS_VISIBLE, 10, 20, 30, 40, main);
  paint = [child](HWND hwnd, HDC hdc) {
    if (hwnd != child) return;
    // The fill is far larger than the child, but clipping keeps it to the child's area, which runs
    // from 10,20 to 39,59 inclusive. The checks at 40,59 and 39,60 are the first pixels just
    // outside that area.
    RECT all{-100, -100, 1000, 1000};
    FillRect(hdc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  };
  headless::RunUntilIdle();
  EXPECT_EQ(headless::Pixel(5, 5), LIGHT_GREY);
  EXPECT_EQ(headless::Pixel(10, 20), BLACK);
  EXPECT_EQ(headless::Pixel(39, 59), BLACK);
  EXPECT_EQ(headless::Pixel(40, 59), LIGHT_GREY);
  EXPECT_EQ(headless::Pixel(39, 60), LIGHT_GREY);
}

TEST_F(PaintTest, GetDCIsClippedToTheClientArea) {
  HWND main = Make("main", WS_VISIBLE, 0, 0, 200, 100);
  // WS_BORDER takes one pixel on each side, so the client area covers 51 to 68 on both axes.
  HWND child = Make("child", WS_CHILD | WS_VISIBLE | WS_BORDER, 50, 50, 20, 20, main);
  headless::RunUntilIdle();
  HDC hdc = GetDC(child);
  RECT all{-100, -100, 1000, 1000};
  // A device context from GetDC is clipped to the client area, so the fill leaves the border and
  // the parent untouched.
  FillRect(hdc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  ReleaseDC(child, hdc);
  EXPECT_EQ(headless::Pixel(50, 50), BLACK);  // the border
  EXPECT_EQ(headless::Pixel(51, 51), WHITE);
  EXPECT_EQ(headless::Pixel(68, 68), WHITE);
  EXPECT_EQ(headless::Pixel(69, 69), BLACK);
  EXPECT_EQ(headless::Pixel(49, 60), LIGHT_GREY);
}

TEST_F(PaintTest, OwnedPopupIsComposedAboveItsOwnerAndGoneWhenDestroyed) {
  HWND owner = Make("owner", WS_VISIBLE, 0, 0, 200, 100);
  WNDCLASS wc{};
  wc.lpfnWndProc = DefWindowProc;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = u"White";
  RegisterClass(&wc);
  HWND popup = CreateWindow(u"White", u"", WS_POPUP | WS_VISIBLE, 50, 50, 20, 20, owner, nullptr,
                            nullptr, nullptr);
  headless::RunUntilIdle();
  EXPECT_EQ(headless::Pixel(60, 60), WHITE);
  // Raising the owner keeps its owned popup above it, so the pixel stays white.
  SetForegroundWindow(owner);
  headless::RunUntilIdle();
  EXPECT_EQ(headless::Pixel(60, 60), WHITE);
  DestroyWindow(popup);
  headless::RunUntilIdle();
  // Once the popup is destroyed, the owner's background shows through again.
  EXPECT_EQ(headless::Pixel(60, 60), LIGHT_GREY);
}

TEST_F(PaintTest, CaptionIsDrawnInTheActiveCaptionColour) {
  HWND dialog = Make("dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 100, 50, 200, 100);
  headless::RunUntilIdle();
  ASSERT_EQ(GetActiveWindow(), dialog);
  uint32_t caption = ColorToPixel(GetSysColor(COLOR_ACTIVECAPTION));
  // The first point lies in the caption row of the active dialog, and the second lies further
  // down, inside the client area.
  EXPECT_EQ(headless::Pixel(100 + 3 + 100, 50 + 3 + 1), caption);
  EXPECT_EQ(headless::Pixel(100 + 3 + 100, 50 + 3 + 18), LIGHT_GREY);  // the client area
}

TEST_F(PaintTest, ScreenshotIsAPng) {
  Make("main", WS_VISIBLE, 0, 0, CW_USEDEFAULT, CW_USEDEFAULT);
  headless::RunUntilIdle();
  std::string path = ::testing::TempDir() + "window_screenshot.png";
  ASSERT_TRUE(headless::SaveScreenshot(path.c_str()));
  std::ifstream in(path, std::ios::binary);
  char signature[8] = {};
  in.read(signature, 8);
  // Bytes 1 through 3 of a PNG signature spell "PNG".
  EXPECT_EQ(std::string(signature + 1, 3), "PNG");
  std::remove(path.c_str());
}

class ResizeTest : public WindowTest {};

// SetScreenSize resizes only windows created with the default size, and every window, child or
// popup, gets WM_DISPLAYCHANGE. Its wParam is 32 bits per pixel and its lParam the new size. The
// fixed popup keeps its width of 100.
TEST_F(ResizeTest, HostResizeResizesDefaultWindowsAndTellsEveryWindow) {
  HWND main = Make("main", WS_VISIBLE, 0, 0, CW_USEDEFAULT, CW_USEDEFAULT);
  HWND child = Make("child", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, main);
  HWND fixed = Make("fixed", WS_POPUP | WS_VISIBLE, 10, 10, 100, 50);
  headless::RunUntilIdle();
  Take();
  headless::SetScreenSize(240, 320);
  ExpectMessages({{main, WM_SIZE, SIZE_RESTORED, MAKELPARAM(240, 320)},
                  {main, WM_DISPLAYCHANGE, 32, MAKELPARAM(240, 320)},
                  {child, WM_DISPLAYCHANGE},
                  {fixed, WM_DISPLAYCHANGE}});
  RECT client;
  GetClientRect(main, &client);
  EXPECT_EQ(client.right, 240);
  EXPECT_EQ(client.bottom, 320);
  GetClientRect(fixed, &client);
  EXPECT_EQ(client.right, 100);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 240);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 320);
  headless::RunUntilIdle();
  // Each of the three windows is repainted once after the resize, main first, and the enlarged
  // main fills the new screen with its brush.
  std::vector<Seen> paints = TakeOnly({WM_PAINT});
  ASSERT_EQ(paints.size(), 3u);
  EXPECT_EQ(paints[0].hwnd, main);
  EXPECT_EQ(headless::Pixel(200, 300), LIGHT_GREY);
}

}  // namespace
