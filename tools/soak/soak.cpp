// One soak game. Every event is a headless step: the step gives the event, runs the
// program until idle and checks it. A step that opens a dialog has the next steps run in
// the dialog's own loop, so a check may follow several events; a fault names the last
// event given before it was seen.
#include "tools/soak/soak.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <system_error>

#include "app/app.h"
#include "app/clocks.h"
#include "dialogs/splash.h"
#include "game/board.h"
#include "platform/headless.h"
#include "platform/host.h"
#include "platform/random.h"
#include "platform/resource.h"
#include "platform/window.h"
#include "shell/commands.h"
#include "shell/timers.h"
#include "shell/turn.h"
#include "store/settings.h"
#include "tools/soak/input.h"

uint64_t soakSeed = 0;
int soakEvent = 0;

namespace {

constexpr int MAX_CLOSE_STEPS = 40;    // steps of closing before the program counts as stuck
constexpr size_t RECENT_EVENTS = 8;    // events a fault report lists
constexpr UINT_PTR LAST_TIMER_ID = 5;  // the main window's timers have ids 1 to 5
constexpr int MAX_LOST = PIECES_PER_SIDE - 2;
constexpr uint32_t KNOWN_FLAGS = GF_RUNNING | GF_ANIMATING | GF_WHITE_TO_MOVE | GF_PLACING |
                                 GF_JUMPING | GF_REMOVING | GF_TURN_DONE;

struct Game {
  SoakRandom random{0};
  int events = 0;        // events to give
  int given = 0;         // events given so far
  int closeSteps = 0;    // steps of the closing so far
  bool closing = false;  // all events are given; the program is being closed
  bool faulted = false;
  int faultEvent = 0;
  std::string fault;
  std::deque<std::string> recent;  // the last events given, oldest first
  int wins = 0;                    // games the program reported won
};

Game game;

bool ProgramRunning() {
  return mainWindow != nullptr && IsWindow(mainWindow);
}

void Fault(const std::string& what) {
  if (game.faulted) return;
  game.faulted = true;
  game.faultEvent = game.given;
  game.fault = what;
  // With no step left every loop gets WM_QUIT: the program ends where it stands.
  headless::ClearSteps();
}

void Remember(const std::string& what) {
  game.recent.push_back(std::to_string(game.given) + ": " + what);
  if (game.recent.size() > RECENT_EVENTS) game.recent.pop_front();
}

std::string Hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", value);
  return text;
}

// Each side's pieces on the board, lost and in hand, and GameFlags.
std::string StateText() {
  int onBoard[2] = {0, 0};
  for (int a = 0; a < BOARD_SIZE; ++a)
    for (int b = 0; b < BOARD_SIZE; ++b) {
      const int32_t cell = gameBoard.cell[a][b];
      if ((cell & CELL_POINT) && (cell & CELL_OCCUPIED)) ++onBoard[(cell & CELL_WHITE) ? 0 : 1];
    }
  std::string text;
  const char* names[2] = {"white", "black"};
  for (int side = WHITE; side <= BLACK; ++side)
    text += std::string(names[side]) + " " + std::to_string(onBoard[side]) + " on board + " +
            std::to_string(playerInfo[side].lost) + " lost + " +
            std::to_string(playerInfo[side].inHand) + " in hand; ";
  return text + "GameFlags " + Hex(GameFlags);
}

// The invariants of the live game, whenever the main window exists (its creation resets
// the game, so they hold from then on).
void CheckState() {
  if (game.faulted || !ProgramRunning()) return;
  if (!PieceCountsConsistent(gameBoard)) return Fault("the pieces do not add up: " + StateText());
  if ((GameFlags & ~KNOWN_FLAGS) != 0) return Fault("unknown GameFlags bits: " + StateText());
  if ((GameFlags & GF_PLACING) && (GameFlags & GF_JUMPING))
    return Fault("placing and jumping at once: " + StateText());
  for (const PlayerInfo& side : playerInfo)
    if (side.lost < 0 || side.lost > MAX_LOST || side.inHand < 0 || side.inHand > PIECES_PER_SIDE)
      return Fault("a counter is out of range: " + StateText());
}

// The queue must drain: the headless host gives up on one that never goes idle and leaves
// it full.
void CheckIdle() {
  if (game.faulted) return;
  MSG msg;
  if (!PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE) || msg.message == WM_QUIT) return;
  headless::RunUntilIdle();
  if (PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE) && msg.message != WM_QUIT)
    Fault("the message queue never goes idle (message " + Hex(msg.message) + ")");
}

void AfterEvent() {
  headless::RunUntilIdle();
  CheckIdle();
  CheckState();
}

void ClosingStep() {
  CheckState();
  if (game.faulted) return;
  if (++game.closeSteps > MAX_CLOSE_STEPS) return Fault("the program does not close");
  headless::Then(ClosingStep);
  std::string what;
  CloseStep(game.random, &what);
  Remember(what);
  AfterEvent();
}

void EventStep() {
  CheckState();
  if (game.faulted) return;
  if (game.given == game.events) {
    game.closing = true;
    ClosingStep();
    return;
  }
  soakEvent = ++game.given;
  // Queued first, so that a dialog's loop opened by this event finds the next one.
  headless::Then(EventStep);
  std::string what;
  GiveRandomEvent(game.random, &what);
  Remember(what);
  AfterEvent();
}

void NewGameStep() {
  headless::Then(EventStep);
  Remember("new game dialog");
  if (!AnswerNewGameDialog(game.random)) return Fault("the new-game dialog did not open");
  AfterEvent();
}

// Past the splash (by waiting or by a tap), then the New command; its dialog's loop runs
// the next step.
void StartStep() {
  headless::Then(NewGameStep);
  if (game.random.Chance(70)) {
    headless::Advance(SPLASH_DURATION);
  } else {
    RECT r;
    GetWindowRect(mainWindow, &r);
    headless::Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  Remember("start");
  PostMessage(mainWindow, WM_COMMAND, CMD_NEW, 0);
  AfterEvent();
}

void CountWins(TurnEvent event, uint32_t, const Move&) {
  if (event == TurnEvent::WON) ++game.wins;
}

// The program state a fresh process would have, so that a game replays alone from its seed.
void ResetProgramState(uint64_t seed) {
  unsetenv("TESSEL_RUNTIME_DIR");
  SeedRandom(seed);
  whiteClock = 0;
  blackClock = 0;
  SoundOn = 1;
  AutoPlay = 0;
  AnimationMode = 0;
  mainWindow = nullptr;
  portraitLayout = 0;
  for (PlayerInfo& side : playerInfo) side.isComputer = 0;
}

// After the program ended: nothing of it may be left.
void CheckEnded(int exitCode) {
  if (game.faulted) return;
  if (ProgramRunning()) return Fault("the main window is still there after the program ended");
  for (UINT_PTR id = 1; id <= LAST_TIMER_ID; ++id)
    if (KillTimer(mainWindow, id))
      return Fault("timer " + std::to_string(id) + " outlived the main window");
  if (HWND left = FindWindow(nullptr, nullptr)) {
    WCHAR title[64] = {};
    GetWindowText(left, title, 64);
    std::string ascii;
    for (const WCHAR* c = title; *c != 0; ++c) ascii += *c < 128 ? static_cast<char>(*c) : '?';
    return Fault("a window is left after the program ended: \"" + ascii + "\"");
  }
  DWORD due;
  if (NextTimerDue(&due)) return Fault("a timer still runs after the program ended");
  if (exitCode != 0) Fault("exit code " + std::to_string(exitCode));
}

std::string Outcome() {
  if (game.faulted) {
    std::string text = "FAULT after event " + std::to_string(game.faultEvent) + ": " + game.fault;
    text += "\n  last events:";
    for (const std::string& e : game.recent) text += "\n    " + e;
    return text;
  }
  // A tap on the command band's close button, or a close request, may end it early.
  std::string text =
      game.closing ? "closed" : "closed early by the user after " + game.recent.back();
  return text + ", " + std::to_string(game.wins) + " won";
}

}  // namespace

SoakResult PlaySoakGame(uint64_t seed, int events, const std::string& registryFolder) {
  game = Game{};
  game.random = SoakRandom{seed};
  game.events = events;
  soakSeed = seed;
  soakEvent = 0;
  const std::string registry = registryFolder + "/registry";
  setenv("TESSEL_REGISTRY", registry.c_str(), 1);
  ResetProgramState(seed);
  SetTurnObserver(CountWins);

  const ScreenSize size = RandomScreenSize(game.random);
  headless::Start(size.width, size.height);
  headless::Then(StartStep);
  const int exitCode = WinMain(GetModuleHandle(nullptr), nullptr, nullptr, SW_SHOW);
  CheckEnded(exitCode);
  headless::Stop();
  SetTurnObserver(nullptr);

  unsetenv("TESSEL_REGISTRY");
  std::error_code error;
  std::filesystem::remove_all(registry, error);

  SoakResult result;
  result.events = game.given;
  result.fault = game.faulted;
  result.faultEvent = game.faultEvent;
  result.outcome = Outcome();
  return result;
}
