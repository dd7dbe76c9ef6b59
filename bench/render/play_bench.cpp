// The two moving pictures of a game in play: a piece dragged by the stylus, from the move
// event to the composed screen, and one tick of a computer move sliding across the board.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "app/app.h"
#include "game/board.h"
#include "platform/gdi.h"
#include "platform/headless.h"
#include "platform/host.h"
#include "platform/window.h"
#include "render/draw.h"
#include "render/layout.h"
#include "render/sprite.h"
#include "render/tools.h"
#include "shell/input.h"
#include "shell/main.h"
#include "shell/playback.h"
#include "store/settings.h"

namespace {

constexpr int SCREEN_WIDTH = 480;
constexpr int SCREEN_HEIGHT = 240;
constexpr int BAND_HEIGHT = 26;  // the command band above the board in the program

// The main window's painting and stylus handling as the program has them; the rest of
// the program (command bands, menus, the turn controller's commands) is left out.
LRESULT PlayWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      PaintWindow(dc, &ps.rcPaint);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN: {
      POINT p = GetStylusPoint(lParam);
      StylusDown(p.x, p.y);
      return 0;
    }
    case WM_MOUSEMOVE: {
      POINT p = GetStylusPoint(lParam);
      StylusMove(p.x, p.y);
      return 0;
    }
    case WM_LBUTTONUP: {
      POINT p = GetStylusPoint(lParam);
      StylusUp(p.x, p.y);
      return 0;
    }
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

// A focused 480 × 240 main window laid out below the command band, showing a game in
// the flags given: pieces of both colours on the board, white with four in hand.
void OpenGame(uint32_t flags) {
  headless::Start(SCREEN_WIDTH, SCREEN_HEIGHT);
  WNDCLASS wc = {};
  wc.lpfnWndProc = PlayWindowProc;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
  wc.lpszClassName = u"PlayBench";
  RegisterClass(&wc);
  mainWindow = CreateWindowEx(0, u"PlayBench", u"", WS_POPUP | WS_VISIBLE, 0, 0, SCREEN_WIDTH,
                              SCREEN_HEIGHT, nullptr, nullptr, nullptr, nullptr);
  ResetGame();
  const GridPoint white[] = {{6, 0}, {3, 1}, {4, 4}, {6, 3}}, black[] = {{3, 0}, {1, 5}, {2, 3}};
  for (GridPoint p : white) gameBoard.cell[p.a][p.b] = WHITE_PIECE;
  for (GridPoint p : black) gameBoard.cell[p.a][p.b] = BLACK_PIECE;
  playerInfo[WHITE] = {0, 1, 4};
  playerInfo[BLACK] = {0, 2, 4};
  SetGameFlags(flags);
  portraitLayout = 0;
  RECT client = {0, BAND_HEIGHT, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1};
  ComputeLayout(&client);
  SetFocus(mainWindow);
  headless::RunUntilIdle();  // the first paint
}

void CloseGame() {
  FreeDrawingTools();
  DestroyWindow(mainWindow);
  mainWindow = nullptr;
  headless::Stop();
}

POINT OnScreen(int32_t x, int32_t y) {
  POINT p = {x, y};
  ClientToScreen(mainWindow, &p);
  return p;
}

// One step of a piece lifted from white's hand: the stylus moves by four pixels over the
// board, the move message reaches StylusMove, the sprite moves, the screen is composed.
void BM_DragStep(benchmark::State& state) {
  OpenGame(GF_RUNNING | GF_WHITE_TO_MOVE | GF_PLACING);
  const RECT& box = Layout.whiteBox;
  const POINT hand = OnScreen((box.left + box.right) / 2, (box.top + box.bottom) / 2);
  headless::Press(hand.x, hand.y);
  headless::RunUntilIdle();
  if (dragging == 0) {
    state.SkipWithError("the press on white's box lifted no piece");
    CloseGame();
    return;
  }
  // Between the outer and the middle square, clear of every point.
  const int32_t x = (GridToX(0) + GridToX(1)) / 2, y = (GridToY(0) + GridToY(1)) / 2;
  const POINT at[2] = {OnScreen(x, y), OnScreen(x + 4, y)};
  int turn = 0;
  for (auto _ : state) {
    headless::Move(at[turn].x, at[turn].y);
    headless::RunUntilIdle();
    benchmark::DoNotOptimize(ComposeScreen().pixels.data());
    turn ^= 1;
  }
  const POINT last = at[turn ^ 1];
  if (dragging == 0 || OnScreen(spriteX, spriteY).x != last.x)
    state.SkipWithError("the lifted piece did not follow the stylus");
  // Let go beside the board and the box: the piece goes back to white's hand.
  const POINT aside = OnScreen(0, BAND_HEIGHT);
  headless::Release(aside.x, aside.y);
  headless::RunUntilIdle();
  CloseGame();
}
BENCHMARK(BM_DragStep);

// The computer's white piece slides from (0, 0) to (6, 0) in the normal style; the Board
// already holds it at (6, 0). The slide is turned round before it could arrive, so every
// measured tick is a step on the way and never the landing, the sound or the turn's end.
void BM_PlaybackSlideTick(benchmark::State& state) {
  OpenGame(GF_RUNNING | GF_WHITE_TO_MOVE);
  AnimationMode = ANIMATION_NORMAL;
  PlaybackMove = Move{{0, 0}, {6, 0}, 0, {0, 0}};
  PlaybackTick();  // the slide's start: the piece lifted at (0, 0)
  if (!HasGameFlags(GF_ANIMATING) || Playback.stepX == 0) {
    state.SkipWithError("the playback did not start a slide");
    CloseGame();
    return;
  }
  const POINT ends[2] = {{GridToX(0), GridToY(0)}, {GridToX(6), GridToY(0)}};
  int toward = 1;
  for (auto _ : state) {
    PlaybackTick();
    const int32_t left = std::abs(Playback.destX - spriteX) + std::abs(Playback.destY - spriteY);
    if (left <= 3 * SLIDE_STEP_NORMAL) {
      toward ^= 1;
      Playback.startX = spriteX;
      Playback.startY = spriteY;
      Playback.destX = ends[toward].x;
      Playback.destY = ends[toward].y;
      Playback.stepX = -Playback.stepX;
      Playback.stepY = -Playback.stepY;
      Playback.stepCount = 0;
    }
  }
  if (!HasGameFlags(GF_ANIMATING) || HasGameFlags(GF_TURN_DONE) || !headless::Sounds().empty())
    state.SkipWithError("the slide ended while it was measured");
  CloseGame();
}
BENCHMARK(BM_PlaybackSlideTick);

}  // namespace
