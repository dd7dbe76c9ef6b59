// The headless host: a screen of the test's size, a virtual clock that only the test
// moves, input that the test injects, a record of every message box with answers the
// test queues, and script steps that run whenever a loop the test
// does not control would wait. With no step left such a loop gets WM_QUIT, so no run can
// hang.
#include "platform/headless.h"

#include <algorithm>
#include <cstdio>
#include <deque>

#include "platform/dialog.h"
#include "platform/host.h"
#include "platform/surface.h"
#include "platform/window.h"

namespace {

// RunUntilIdle gives up after this many messages: a program that posts itself messages
// for ever would otherwise never let the test go on.
constexpr long MAX_MESSAGES_PER_RUN = 1000000;

struct Headless {
  int width = 480;
  int height = 240;
  DWORD now = 0;
  std::deque<HostEvent> events;
  std::deque<std::function<void()>> steps;
  int raises = 0;
  std::u16string title;
  std::vector<headless::SoundRecord> sounds;
  int soundStops = 0;
  std::vector<headless::ProcessStart> processStarts;
  std::vector<UINT_PTR> refusedTimers;  // timer ids SetTimer fails for
  std::vector<headless::TextInputCall> textInputs;
};

// The message boxes: every one asked for, the answers queued for the next ones, and the
// records of the boxes open now (innermost last), whose answers are still to come.
struct Boxes {
  std::vector<headless::MessageBoxRecord> records;
  std::deque<int> answers;
  std::vector<size_t> open;
};

Headless hs;
Boxes boxes;

void ScreenSize(int* width, int* height) {
  *width = hs.width;
  *height = hs.height;
}

DWORD Now() {
  return hs.now;
}

bool Poll(HostEvent* event) {
  if (hs.events.empty()) return false;
  *event = hs.events.front();
  hs.events.pop_front();
  return true;
}

HostWait Wait(HostEvent* event, DWORD) {
  if (Poll(event)) return HostWait::Event;
  if (hs.steps.empty()) return HostWait::Quit;
  std::function<void()> step = std::move(hs.steps.front());
  hs.steps.pop_front();
  step();
  return HostWait::Woken;
}

void Present(const Surface&) {}
void Raise() {
  hs.raises++;
}
void SetTitle(LPCWSTR title) {
  hs.title = title ? title : u"";
}
bool PlaySound(const HostSound* sound) {
  if (sound == nullptr) {
    hs.soundStops++;
    return true;
  }
  hs.sounds.push_back(
      {sound->data, sound->bytes, sound->rate, sound->channels, sound->bitsPerSample, hs.now});
  return true;
}

bool StartProcess(LPCWSTR application, LPCWSTR commandLine) {
  hs.processStarts.push_back({application, commandLine, hs.now});
  return true;
}

int MessageBoxAsked(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  boxes.records.push_back({owner, text, caption, type, 0});
  boxes.open.push_back(boxes.records.size() - 1);
  if (boxes.answers.empty()) return 0;
  int answer = boxes.answers.front();
  boxes.answers.pop_front();
  return answer;
}

void MessageBoxAnswered(int answer) {
  if (boxes.open.empty()) return;  // the records were cleared while the box was open
  size_t index = boxes.open.back();
  boxes.open.pop_back();
  boxes.records[index].answer = answer;
}

bool TimerRefused(HWND, UINT_PTR id) {
  return std::find(hs.refusedTimers.begin(), hs.refusedTimers.end(), id) != hs.refusedTimers.end();
}

// The game in progress as the program hands it over: kept only when a test asks for it.
struct KeptGames {
  bool keeps = false;
  std::string record;
  int kept = 0;
  int drops = 0;
};

KeptGames games;

void KeepGame(const void* data, size_t bytes) {
  if (data == nullptr || bytes == 0) {
    games.record.clear();
    games.drops++;
    return;
  }
  games.record.assign(static_cast<const char*>(data), bytes);
  games.kept++;
}

size_t KeptGame(void* data, size_t capacity) {
  if (data != nullptr && games.record.size() <= capacity)
    games.record.copy(static_cast<char*>(data), games.record.size());
  return games.record.size();
}

void TextInput(const RECT* place) {
  hs.textInputs.push_back({place != nullptr, place != nullptr ? *place : RECT{}});
}

// Queued answers and open boxes belong to one run of the window manager.
void ForgetBoxes() {
  boxes.answers.clear();
  boxes.open.clear();
}

const Host headlessHost = {
    .name = "headless",
    .screenSize = ScreenSize,
    .now = Now,
    .pollEvent = Poll,
    .waitEvent = Wait,
    .present = Present,
    .raise = Raise,
    .setTitle = SetTitle,
    .watchDescriptor = nullptr,
    .playSound = PlaySound,
    .sharesWindows = false,
    .startProcess = StartProcess,
    .setIcon = nullptr,
    .messageBoxAsked = MessageBoxAsked,
    .messageBoxAnswered = MessageBoxAnswered,
    .timerRefused = TimerRefused,
    .registryWritten = nullptr,
    .textInput = TextInput,
};

// The same host keeping games.
Host KeepingHost() {
  Host host = headlessHost;
  host.keepGame = KeepGame;
  host.keptGame = KeptGame;
  return host;
}

const Host keepingHost = KeepingHost();

void Push(HostEventKind kind, int x = 0, int y = 0, UINT key = 0, char16_t ch = 0) {
  HostEvent e{kind};
  e.x = x;
  e.y = y;
  e.key = key;
  e.ch = ch;
  e.time = hs.now;
  hs.events.push_back(e);
}

bool Later(DWORD a, DWORD b) {
  return static_cast<int32_t>(a - b) > 0;
}

// Dispatches until the queue is empty; false when it stopped at the quit message or gave up.
bool Pump() {
  MSG msg;
  for (long n = 0; PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++n) {
    if (msg.message == WM_QUIT) {
      // The program's own loop is the one to end on it.
      PostQuitMessage(static_cast<int>(msg.wParam));
      return false;
    }
    if (n == MAX_MESSAGES_PER_RUN) {
      std::fprintf(stderr, "headless: the queue never went idle; giving up\n");
      return false;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return true;
}

}  // namespace

namespace headless {

void Start(int width, int height) {
  hs = Headless{};
  hs.width = width;
  hs.height = height;
  static bool hooked = false;
  if (!hooked) AddPlatformResetHook(ForgetBoxes);
  hooked = true;
  games = KeptGames{};
  InstallHost(&headlessHost);
  ClearMessageBoxes();
}

void KeepGames(const std::string& record) {
  games = KeptGames{};
  games.keeps = true;
  games.record = record;
  InstallHost(&keepingHost);
  ClearMessageBoxes();
}

bool KeepsGames() {
  return games.keeps;
}

const std::string& KeptRecord() {
  return games.record;
}

int GamesKept() {
  return games.kept;
}

int KeptGameDrops() {
  return games.drops;
}

void Stop() {
  hs.steps.clear();
  hs.events.clear();
  ShutdownWindowManager();
}

void SetScreenSize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  hs.width = width;
  hs.height = height;
  HostScreenChanged(width, height);
}

DWORD Now() {
  return hs.now;
}

void Press(int x, int y) {
  Push(HostEventKind::Press, x, y);
}
void Move(int x, int y) {
  Push(HostEventKind::Move, x, y);
}
void Release(int x, int y) {
  Push(HostEventKind::Release, x, y);
}

void Tap(int x, int y) {
  Press(x, y);
  Release(x, y);
}

void DoubleTap(int x, int y) {
  Tap(x, y);
  Tap(x, y);
}

void Wheel(int turn) {
  Push(HostEventKind::Wheel);
  hs.events.back().wheel = turn;
}

void KeyDown(UINT vk) {
  Push(HostEventKind::KeyDown, 0, 0, vk, DefaultKeyChar(vk));
}
void KeyUp(UINT vk) {
  Push(HostEventKind::KeyUp, 0, 0, vk);
}

void Key(UINT vk) {
  KeyDown(vk);
  KeyUp(vk);
}

void Char(char16_t c) {
  Push(HostEventKind::Char, 0, 0, 0, c);
}

void Type(const std::u16string& text) {
  for (char16_t c : text) Char(c);
}

void FocusOut() {
  Push(HostEventKind::FocusOut);
}
void FocusIn() {
  Push(HostEventKind::FocusIn);
}
void CloseRequest() {
  Push(HostEventKind::Close);
}
void SessionEnd(int code) {
  Push(HostEventKind::SessionEnd, code);
}
void Suspend() {
  Push(HostEventKind::Suspend);
}

void RunUntilIdle() {
  Pump();
}

void Advance(DWORD ms) {
  DWORD target = hs.now + ms;
  bool idle = Pump();
  DWORD due;
  while (idle && NextTimerDue(&due) && !Later(due, target)) {
    if (Later(due, hs.now)) hs.now = due;
    idle = Pump();
  }
  if (Later(target, hs.now)) hs.now = target;
  RunUntilIdle();
}

void Then(std::function<void()> step) {
  hs.steps.push_back(std::move(step));
}
void ClearSteps() {
  hs.steps.clear();
}

uint32_t Pixel(int x, int y) {
  const Surface& screen = ComposeScreen();
  if (x < 0 || y < 0 || x >= screen.width || y >= screen.height) return 0;
  return screen.Row(y)[x];
}

bool SaveScreenshot(const char* path) {
  return SaveSurfacePng(ComposeScreen(), path);
}

const std::vector<SoundRecord>& Sounds() {
  return hs.sounds;
}

int SoundStops() {
  return hs.soundStops;
}

void ClearSounds() {
  hs.sounds.clear();
  hs.soundStops = 0;
}

int Raises() {
  return hs.raises;
}

std::u16string HostTitle() {
  return hs.title;
}

const std::vector<MessageBoxRecord>& MessageBoxes() {
  return boxes.records;
}

void ClearMessageBoxes() {
  boxes.records.clear();
  boxes.open.clear();
}

void QueueAnswer(int answer) {
  boxes.answers.push_back(answer);
}

bool AnswerOpenMessageBox(int answer) {
  HWND box = OpenMessageBox();
  return box != nullptr && EndDialog(box, answer) != FALSE;
}

void RefuseTimer(UINT_PTR id, bool refused) {
  std::vector<UINT_PTR>& ids = hs.refusedTimers;
  ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
  if (refused) ids.push_back(id);
}

const std::vector<ProcessStart>& ProcessStarts() {
  return hs.processStarts;
}

void ClearProcessStarts() {
  hs.processStarts.clear();
}

const std::vector<TextInputCall>& TextInputCalls() {
  return hs.textInputs;
}

void ClearTextInputCalls() {
  hs.textInputs.clear();
}

bool TextInputPlace(RECT* place) {
  if (hs.textInputs.empty() || !hs.textInputs.back().shown) return false;
  if (place != nullptr) *place = hs.textInputs.back().place;
  return true;
}

}  // namespace headless
