/*
 * Test support that starts a headless host, creates a visible popup main window of the requested
 * size, and then lays out, draws into and reads back that window. OpenWindow must run before
 * LayOut, Pixel, Snapshot, ClearWindow and SavePng, because they all use mainWindow and the stored
 * width_ and height_. CloseWindow frees the drawing tools before it destroys the window, resets
 * the arrangement and stops the host last. TearDown calls it only while open_ is set, so a test
 * that closed its own window is not closed twice.
 */
#include "tests/render/fixture.h"

#include "app/app.h"
#include "game/board.h"
#include "platform/gdi.h"
#include "platform/headless.h"
#include "platform/surface.h"
#include "platform/window.h"
#include "render/layout.h"
#include "render/tools.h"

namespace {

LRESULT TestWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

COLORREF ShadowColour() {
  return GetSysColor(COLOR_BTNSHADOW);
}

void RenderTest::TearDown() {
  if (open_) CloseWindow();
}

void RenderTest::CloseWindow() {
  open_ = false;
  FreeDrawingTools();
  if (mainWindow) DestroyWindow(mainWindow);
  mainWindow = nullptr;
  // Back to landscape, so a later OpenWindow and LayOut in the same test do not inherit portrait.
  portraitLayout = 0;
  headless::Stop();
}

void RenderTest::OpenWindow(int width, int height) {
  width_ = width;
  height_ = height;
  headless::Start(width, height);
  // Set before the asserts below, which return from this method on failure, so TearDown still
  // stops the host.
  open_ = true;
  WNDCLASS wc = {};
  wc.lpfnWndProc = TestWindowProc;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
  wc.lpszClassName = u"RenderTest";
  ASSERT_TRUE(RegisterClass(&wc));
  mainWindow = CreateWindowEx(0, u"RenderTest", u"", WS_POPUP | WS_VISIBLE, 0, 0, width, height,
                              nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(mainWindow, nullptr);
  headless::RunUntilIdle();
  ResetGame();
}

void RenderTest::LayOut(RECT client, bool portrait) {
  portraitLayout = portrait ? 1 : 0;
  FreeDrawingTools();
  ComputeLayout(&client);
  ClearWindow();
}

void RenderTest::OpenLandscape480x240() {
  OpenWindow(480, 240);
  // The client rectangle starts below the 26-pixel band and ends on the last column and row, 479
  // and 239, not on the window size.
  LayOut(RECT{0, 26, 479, 239}, false);
}

void RenderTest::OpenPortrait240x320() {
  OpenWindow(240, 320);
  LayOut(RECT{0, 26, 239, 319}, true);
}

void RenderTest::OpenArrangement(bool portrait) {
  if (portrait) {
    OpenPortrait240x320();
  } else {
    OpenLandscape480x240();
  }
}

COLORREF RenderTest::Pixel(int x, int y) {
  HDC dc = GetDC(mainWindow);
  COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(mainWindow, dc);
  return c;
}

std::vector<COLORREF> RenderTest::Snapshot() {
  return Snapshot(RECT{0, 0, width_, height_});
}

std::vector<COLORREF> RenderTest::Snapshot(const RECT& r) {
  std::vector<COLORREF> pixels;
  HDC dc = GetDC(mainWindow);
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) pixels.push_back(GetPixel(dc, x, y));
  ReleaseDC(mainWindow, dc);
  return pixels;
}

void RenderTest::ClearWindow() {
  HDC dc = GetDC(mainWindow);
  RECT all = {0, 0, width_, height_};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
  ReleaseDC(mainWindow, dc);
}

void RenderTest::SavePng(const char* path) {
  Surface s;
  s.Resize(width_, height_);
  std::vector<COLORREF> pixels = Snapshot();
  // Relies on Snapshot giving exactly width_ * height_ pixels in row order, the same count as the
  // resized surface, so index i fills pixel i.
  for (size_t i = 0; i < pixels.size(); ++i) s.pixels[i] = ColorToPixel(pixels[i]);
  SaveSurfacePng(s, path);
}
