// Costs of the primitives that a full repaint of the game window is made of.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/gdi.h"
#include "platform/surface.h"

namespace {

// Owns a light-grey surface of the given size and a device context that draws onto it. The surface
// is resized before the context is created over it, and the destructor deletes only the context.
struct Screen {
  Surface surface;
  HDC dc;
  Screen(int w, int h) {
    surface.Resize(w, h, 0xC0C0C0);
    dc = CreateSurfaceDC(&surface, POINT{0, 0}, RECT{0, 0, w, h});
  }
  ~Screen() { DeleteDC(dc); }
};

void BM_FillRectWholeWindow(benchmark::State& state) {
  Screen s(480, 240);
  RECT r{0, 0, 480, 240};
  HBRUSH brush = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
  for (auto _ : state) {
    FillRect(s.dc, &r, brush);
    benchmark::ClobberMemory();
  }
  // Items are pixels, so items per second is the fill rate: 480 × 240 = 115200 pixels each
  // iteration.
  state.SetItemsProcessed(state.iterations() * 480 * 240);
}
BENCHMARK(BM_FillRectWholeWindow);

void BM_BitBltBoardSquare(benchmark::State& state) {
  Screen s(480, 240);
  HDC memory = CreateCompatibleDC(s.dc);
  HBITMAP bitmap = CreateCompatibleBitmap(s.dc, 213, 213);
  HGDIOBJ old = SelectObject(memory, bitmap);
  for (auto _ : state) {
    // Copies a 213-pixel square from the memory context onto the screen at (133, 26).
    BitBlt(s.dc, 133, 26, 213, 213, memory, 0, 0, SRCCOPY);
    benchmark::ClobberMemory();
  }
  // The first bitmap goes back into the context before the bitmap is deleted, because GDI does not
  // delete an object while it is selected.
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
}
BENCHMARK(BM_BitBltBoardSquare);

void BM_MaskBltSprite(benchmark::State& state) {
  Screen s(480, 240);
  HDC memory = CreateCompatibleDC(s.dc);
  HBITMAP sprite = CreateCompatibleBitmap(s.dc, 19, 19);
  HBITMAP mask = CreateBitmap(19, 19, 1, 1, nullptr);
  HGDIOBJ old = SelectObject(memory, sprite);
  for (auto _ : state) {
    // The first code in MAKEROP4 applies where the mask bit is 1 and keeps the destination; the
    // second applies where it is 0 and copies the sprite's pixel.
    MaskBlt(s.dc, 200, 100, 19, 19, memory, 0, 0, mask, 0, 0, MAKEROP4(DSTCOPY, SRCCOPY));
    benchmark::ClobberMemory();
  }
  SelectObject(memory, old);
  DeleteObject(sprite);
  DeleteObject(mask);
  DeleteDC(memory);
}
BENCHMARK(BM_MaskBltSprite);

void BM_EllipsePiece(benchmark::State& state) {
  Screen s(480, 240);
  for (auto _ : state) {
    Ellipse(s.dc, 100, 100, 117, 117);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_EllipsePiece);

void BM_DrawTextClock(benchmark::State& state) {
  Screen s(480, 240);
  SetBkColor(s.dc, RGB(192, 192, 192));
  RECT box{36, 67, 95, 93};
  DrawText(s.dc, u"12:34", 5, &box, DT_CENTER | DT_VCENTER);  // glyphs cached
  for (auto _ : state) {
    DrawText(s.dc, u"12:34", 5, &box, DT_CENTER | DT_VCENTER);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawTextClock);

void BM_DrawTextShortLine(benchmark::State& state) {
  Screen s(480, 240);
  // Transparent mode draws only the glyphs, leaving the grey surface behind them.
  SetBkMode(s.dc, TRANSPARENT);
  RECT box{0, 0, 480, 20};
  const char16_t* text = u"Sie sind einer der besten Tessel Spieler.";
  // A length of −1 makes DrawText find the end at the terminator on every call.
  DrawText(s.dc, text, -1, &box, DT_LEFT | DT_SINGLELINE);
  for (auto _ : state) {
    DrawText(s.dc, text, -1, &box, DT_LEFT | DT_SINGLELINE);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawTextShortLine);

}  // namespace
