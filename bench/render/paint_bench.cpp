// Full repaints of the main window and one step of the lifted piece.
#include <benchmark/benchmark.h>

#include "app/app.h"
#include "game/board.h"
#include "platform/gdi.h"
#include "platform/headless.h"
#include "platform/window.h"
#include "render/draw.h"
#include "render/layout.h"
#include "render/sprite.h"
#include "render/tools.h"

namespace {

LRESULT BenchWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// A main window of the given screen size, laid out below a 26-pixel command band, with a
// game in its middle: pieces of both colours on the board, some in hand, some captured.
void OpenGame(int width, int height) {
  headless::Start(width, height);
  WNDCLASS wc = {};
  wc.lpfnWndProc = BenchWindowProc;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
  wc.lpszClassName = u"RenderBench";
  RegisterClass(&wc);
  mainWindow = CreateWindowEx(0, u"RenderBench", u"", WS_POPUP | WS_VISIBLE, 0, 0, width, height,
                              nullptr, nullptr, nullptr, nullptr);
  headless::RunUntilIdle();
  ResetGame();
  const GridPoint white[] = {{0, 0}, {3, 1}, {4, 4}, {6, 3}}, black[] = {{3, 0}, {1, 5}, {2, 3}};
  for (GridPoint p : white) gameBoard.cell[p.a][p.b] = WHITE_PIECE;
  for (GridPoint p : black) gameBoard.cell[p.a][p.b] = BLACK_PIECE;
  playerInfo[WHITE] = {0, 1, 4};
  playerInfo[BLACK] = {0, 2, 4};
  SetGameFlags(GF_RUNNING | GF_WHITE_TO_MOVE | GF_PLACING);
  portraitLayout = width < height ? 1 : 0;
  RECT client = {0, 26, width - 1, height - 1};
  ComputeLayout(&client);
}

void CloseGame() {
  FreeDrawingTools();
  DestroyWindow(mainWindow);
  mainWindow = nullptr;
  headless::Stop();
}

void BM_PaintWindow(benchmark::State& state) {
  int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  OpenGame(width, height);
  RECT all = {0, 0, width, height};
  HBRUSH background = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
  for (auto _ : state) {
    HDC dc = GetDC(mainWindow);
    FillRect(dc, &all, background);  // as the paint message's erase does
    PaintWindow(dc, &all);
    ReleaseDC(mainWindow, dc);
  }
  CloseGame();
}
BENCHMARK(BM_PaintWindow)->Args({480, 240})->Args({640, 480})->Args({240, 320});

void BM_SpriteStep(benchmark::State& state) {
  OpenGame(480, 240);
  HDC dc = GetDC(mainWindow);
  RECT all = {0, 0, 480, 240};
  PaintWindow(dc, &all);
  ReleaseDC(mainWindow, dc);
  SpriteBegin(GridToX(0), GridToY(1), false);
  int step = 0;
  for (auto _ : state) {
    // Back and forth along row 1 in slide steps of 11 pixels.
    int x = GridToX(1) + (step % 10 < 5 ? step % 5 : 5 - step % 5) * 11;
    SpriteStep(x, GridToY(1), false);
    ++step;
  }
  SpriteEnd();
  CloseGame();
}
BENCHMARK(BM_SpriteStep);

}  // namespace
