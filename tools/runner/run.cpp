// Running a script: every step becomes a headless host step, which runs whenever the
// program's loop, or a modal loop inside it, has nothing left to do. So a step that opens
// a message box is followed by the next step while the box is open.
#include "tools/runner/run.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/app.h"
#include "app/clocks.h"
#include "game/board.h"
#include "platform/dialog.h"
#include "platform/headless.h"
#include "platform/host.h"
#include "platform/resource.h"
#include "platform/surface.h"
#include "platform/window.h"
#include "render/layout.h"
#include "shell/turn.h"
#include "tools/engine/trace.h"

namespace {

struct RunState {
  const RunOptions* options = nullptr;
  size_t boxesPrinted = 0;
  size_t stepsRun = 0;
  bool failed = false;
  bool recording = false;           // a game record is kept
  std::vector<std::string> record;  // its lines, written when the run ends
  int ply = 0;                      // turns completed in the game being recorded
  uint64_t games = 0;               // games recorded to their end
  bool reloading = false;           // a reload step ended the program: it starts again
};

RunState run;

// A text on one line: line breaks and tabs written as \n, \r and \t.
std::string OneLine(const std::u16string& text) {
  std::string out;
  for (char c : Utf16ToUtf8(text)) {
    if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else if (c == '\t')
      out += "\\t";
    else
      out += c;
  }
  return out;
}

void PrintNewBoxes() {
  const std::vector<headless::MessageBoxRecord>& boxes = headless::MessageBoxes();
  for (; run.boxesPrinted < boxes.size(); ++run.boxesPrinted) {
    const headless::MessageBoxRecord& box = boxes[run.boxesPrinted];
    std::printf("message box \"%s\": %s\n", OneLine(box.caption).c_str(),
                OneLine(box.text).c_str());
  }
  std::fflush(stdout);
}

void Fail(const Step& step, const std::string& reason) {
  std::fprintf(stderr, "%s:%d: %s\n", run.options->scriptName.c_str(), step.line, reason.c_str());
  run.failed = true;
}

// The screen pixel of a stylus step; a grid point goes through the layout of this moment.
POINT ScreenPoint(const StepPoint& p) {
  if (!p.grid) return {p.x, p.y};
  POINT pt{GridToX(p.x), GridToY(p.y)};
  if (mainWindow != nullptr) ClientToScreen(mainWindow, &pt);
  return pt;
}

void Repaint() {
  if (mainWindow == nullptr) return;
  InvalidateRect(mainWindow, nullptr, TRUE);
  UpdateWindow(mainWindow);
}

void Screenshot(const Step& step) {
  std::filesystem::path path = std::filesystem::path(run.options->outFolder) / step.path;
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  if (error || !headless::SaveScreenshot(path.c_str()))
    Fail(step, "cannot write the screenshot " + path.string());
}

// A run keeps its settings in a registry of its own, empty at its start, unless
// TESSEL_REGISTRY names one: the user's real settings are never read or changed. The
// folder that holds it; empty when TESSEL_REGISTRY was given.
std::string PrivateRegistry() {
  const char* given = std::getenv("TESSEL_REGISTRY");
  if (given != nullptr && *given != '\0') return {};
  std::string folder = (std::filesystem::temp_directory_path() / "tessel-run-XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) return {};
  setenv("TESSEL_REGISTRY", (folder + "/registry").c_str(), 1);
  return folder;
}

void RemovePrivateRegistry(const std::string& folder) {
  if (folder.empty()) return;
  unsetenv("TESSEL_REGISTRY");
  std::error_code error;
  std::filesystem::remove_all(folder, error);
}

// The dialog open over the main window: the active window when it is not the main window.
HWND OpenDialog() {
  HWND active = GetActiveWindow();
  return active != nullptr && active != mainWindow ? active : nullptr;
}

// Clicks a control of the open dialog as the stylus would; OK and cancel without such a
// control are the caption's buttons.
void Click(const Step& step) {
  HWND dialog = OpenDialog();
  if (dialog == nullptr) {
    Fail(step, "no dialog is open to click in");
    return;
  }
  const int id = static_cast<int>(step.value);
  if (HWND control = GetDlgItem(dialog, id)) {
    SendMessage(control, BM_CLICK, 0, 0);
  } else if (id == IDOK || id == IDCANCEL) {
    PostMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id), 0);
  } else {
    Fail(step, "the open dialog has no control " + std::to_string(id));
  }
}

// Keeps each completed turn in the record, and forgets one taken back. The first turn of a
// game is the only one after which white has placed one piece and black none, so a new
// game restarts the count.
void RecordTurn(TurnEvent event, uint32_t turnFlags, const Move& move) {
  if (event == TurnEvent::TAKEN_BACK) {
    if (run.ply > 0 && !run.record.empty()) {
      run.record.pop_back();
      --run.ply;
    }
    return;
  }
  const bool firstTurn = playerInfo[WHITE].inHand == PIECES_PER_SIDE - 1 &&
                         playerInfo[BLACK].inHand == PIECES_PER_SIDE &&
                         playerInfo[WHITE].lost == 0 && playerInfo[BLACK].lost == 0;
  if (firstTurn) run.ply = 0;
  run.record.push_back(TraceMoveLine(++run.ply, turnFlags, move));
  if (event == TurnEvent::WON) {
    const int winner = (turnFlags & GF_WHITE_TO_MOVE) ? WHITE : BLACK;
    run.record.push_back(GameResultLine(++run.games, winner, run.ply));
    run.ply = 0;
  }
}

// Writes the record; false when it cannot be written whole.
bool WriteRecord(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "w");
  if (file == nullptr) return false;
  for (const std::string& line : run.record) std::fprintf(file, "%s\n", line.c_str());
  return std::fclose(file) == 0;
}

void Answer(const Step& step) {
  if (!headless::AnswerOpenMessageBox(static_cast<int>(step.value)))
    headless::QueueAnswer(static_cast<int>(step.value));
}

void PostCommand(const Step& step) {
  if (mainWindow == nullptr || !IsWindow(mainWindow))
    Fail(step, "no main window to send the command to");
  else
    PostMessage(mainWindow, WM_COMMAND, step.value, 0);
}

// Demonstration only: a piece put straight into the live board, taken from its side's hand.
void DemoPiece(const Step& step) {
  bool white = step.value != 0;
  gameBoard.cell[step.point.x][step.point.y] = white ? WHITE_PIECE : BLACK_PIECE;
  PlayerInfo& side = playerInfo[white ? WHITE : BLACK];
  if (side.inHand > 0) --side.inHand;
  Repaint();
}

void Stylus(const Step& step) {
  POINT p = ScreenPoint(step.point);
  switch (step.kind) {
    case StepKind::Press:
      headless::Press(p.x, p.y);
      break;
    case StepKind::Move:
      headless::Move(p.x, p.y);
      break;
    case StepKind::Release:
      headless::Release(p.x, p.y);
      break;
    case StepKind::Tap:
      headless::Tap(p.x, p.y);
      break;
    default:
      headless::DoubleTap(p.x, p.y);
      break;
  }
}

void RunStep(const Step& step) {
  PrintNewBoxes();
  ++run.stepsRun;
  switch (step.kind) {
    case StepKind::Press:
    case StepKind::Move:
    case StepKind::Release:
    case StepKind::Tap:
    case StepKind::DoubleTap:
      Stylus(step);
      break;
    case StepKind::Key:
      headless::Key(step.value);
      break;
    case StepKind::ShiftedChar:
      headless::KeyDown(VK_SHIFT);
      headless::Char(step.text[0]);
      headless::KeyUp(VK_SHIFT);
      break;
    case StepKind::Char:
    case StepKind::Type:
      headless::Type(step.text);
      break;
    case StepKind::Menu:
      PostCommand(step);
      break;
    case StepKind::Wait:
      headless::Advance(step.value);
      break;
    case StepKind::Answer:
      Answer(step);
      break;
    case StepKind::Screenshot:
      Screenshot(step);
      break;
    case StepKind::Resize:
      headless::SetScreenSize(step.width, step.height);
      break;
    case StepKind::Close:
      headless::CloseRequest();
      break;
    case StepKind::Click:
      Click(step);
      break;
    case StepKind::DemoPiece:
      DemoPiece(step);
      break;
    case StepKind::DemoFlags:
      SetGameFlags(step.value);
      Repaint();
      break;
    case StepKind::DemoCounters:
      playerInfo[step.value ? WHITE : BLACK].lost = step.width;
      playerInfo[step.value ? WHITE : BLACK].inHand = step.height;
      Repaint();
      break;
    case StepKind::DemoClocks:
      whiteClock = step.width;
      blackClock = step.height;
      Repaint();
      break;
    case StepKind::Suspend:
      headless::Suspend();
      break;
    case StepKind::Reload:
      // A reloaded page ends its program as the session's end does, then starts it again.
      run.reloading = true;
      headless::SessionEnd(0);
      break;
  }
}

bool HasReload(const std::vector<Step>& steps) {
  for (const Step& step : steps)
    if (step.kind == StepKind::Reload) return true;
  return false;
}

// The host of a run whose script reloads keeps the game in progress, as a browser's page
// does; `kept` is what the program before the reload kept. The steps not yet run are
// queued.
void StartHost(const std::vector<Step>& steps, int width, int height, bool keeping,
               const std::string& kept) {
  headless::Start(width, height);
  if (keeping) headless::KeepGames(kept);
  run.boxesPrinted = 0;
  for (size_t i = run.stepsRun; i < steps.size(); ++i)
    headless::Then([&steps, i] { RunStep(steps[i]); });
}

// What a new process starts with: the live game as the model's start leaves it.
void ForgetLiveGame() {
  ResetGame();
  whiteClock = 0;
  blackClock = 0;
  playerInfo[WHITE].isComputer = 0;
  playerInfo[BLACK].isComputer = 0;
  mainWindow = nullptr;
}

// Runs the program, and again after each reload with the game it kept; the last exit code.
int RunReloading(const std::vector<Step>& steps, const RunOptions& options) {
  const bool keeping = HasReload(steps);
  StartHost(steps, options.width, options.height, keeping, "");
  for (;;) {
    run.reloading = false;
    const int code = WinMain(GetModuleHandle(nullptr), nullptr, nullptr, SW_SHOW);
    if (!run.reloading) return code;
    PrintNewBoxes();
    const Surface& screen = ComposeScreen();
    const int width = screen.width, height = screen.height;
    const std::string kept = headless::KeptRecord();
    headless::Stop();
    ForgetLiveGame();
    StartHost(steps, width, height, keeping, kept);
  }
}

}  // namespace

int RunProgramScript(const std::vector<Step>& steps, const RunOptions& options) {
  run = RunState{};
  run.options = &options;
  if (!options.recordFile.empty()) {
    // Made at once, so that a record that cannot be written is refused before the run.
    if (!WriteRecord(options.recordFile)) {
      std::fprintf(stderr, "tessel-run: cannot write the record %s\n", options.recordFile.c_str());
      return 1;
    }
    run.recording = true;
    SetTurnObserver(RecordTurn);
  }
  const std::string registry = PrivateRegistry();
  int code = RunReloading(steps, options);
  bool stillRunning = mainWindow != nullptr && IsWindow(mainWindow);
  PrintNewBoxes();
  if (run.stepsRun < steps.size()) Fail(steps[run.stepsRun], "not run: the program had ended");
  if (stillRunning) std::printf("the script ended while the program was running\n");
  std::printf("exit code %d\n", code);
  std::fflush(stdout);
  headless::Stop();
  RemovePrivateRegistry(registry);
  if (run.recording) {
    SetTurnObserver(nullptr);
    if (!WriteRecord(options.recordFile)) {
      std::fprintf(stderr, "tessel-run: cannot write the record %s\n", options.recordFile.c_str());
      run.failed = true;
    }
  }
  return run.failed ? 1 : code;
}
