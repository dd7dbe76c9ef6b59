// The soak's random input. Stylus gestures aim mostly where something happens (the
// board's points, the boxes, the command bands), the rest anywhere on the screen; a dialog
// or message box that is open is answered as a hurried user would: random controls, some
// text, then OK or Cancel.
#include "tools/soak/input.h"

#include <iterator>
#include <vector>

#include "app/app.h"
#include "game/board.h"
#include "platform/dialog.h"
#include "platform/headless.h"
#include "platform/window.h"
#include "render/layout.h"
#include "shell/cmdband.h"
#include "shell/commands.h"

namespace {

constexpr ScreenSize SCREEN_SIZES[] = {{240, 320}, {480, 240}, {640, 480}, {800, 480}};

// The commands a user gives from the menu and the toolbar; Exit only ends a game's soak.
constexpr WORD COMMANDS[] = {CMD_NEW,       CMD_STOP,  CMD_UNDO,       CMD_NEXT_PLAYER,
                             CMD_SETTINGS,  CMD_SOUND, CMD_ABOUT,      CMD_HELP,
                             CMD_BEST_LIST, CMD_UNDO,  CMD_NEXT_PLAYER};

// Keys without a letter or digit that a user presses.
constexpr UINT SPECIAL_KEYS[] = {VK_RETURN, VK_ESCAPE, VK_TAB, VK_F1};

constexpr DWORD MAX_TIME_STEP = 2000;     // ms a time event lets pass at most
constexpr DWORD MAX_GESTURE_PAUSE = 700;  // ms a hand may rest within a drag
constexpr int MAX_TEXT = 40;              // characters typed at once, beyond a name's limit
constexpr char TEXT_CHARS[] = "abcdefghijklmnopqrstuvwxyzABCXYZ0123456789 .-";

std::string Describe(const char* what, POINT p) {
  return std::string(what) + " " + std::to_string(p.x) + "," + std::to_string(p.y);
}

POINT RandomPointIn(SoakRandom& random, const RECT& r) {
  const int width = r.right > r.left ? r.right - r.left : 1;
  const int height = r.bottom > r.top ? r.bottom - r.top : 1;
  return POINT{r.left + random.Below(width), r.top + random.Below(height)};
}

POINT RandomScreenPoint(SoakRandom& random) {
  RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  return RandomPointIn(random, screen);
}

// A client rectangle of the main window as screen coordinates.
RECT ClientRectOnScreen(const RECT& r) {
  POINT topLeft{r.left, r.top};
  POINT bottomRight{r.right, r.bottom};
  ClientToScreen(mainWindow, &topLeft);
  ClientToScreen(mainWindow, &bottomRight);
  return RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

// Where a stylus goes down or up: a point of the board (a few pixels off at times), a
// side's box, the command bands, or anywhere.
POINT RandomTarget(SoakRandom& random) {
  const int choice = random.Below(100);
  if (choice < 45) {
    GridPoint g{};
    do g = GridPoint{random.Below(BOARD_SIZE), random.Below(BOARD_SIZE)};
    while (!IsPoint(g.a, g.b));
    POINT p{GridToX(g.a), GridToY(g.b)};
    ClientToScreen(mainWindow, &p);
    if (random.Chance(20)) {
      p.x += random.Below(9) - 4;
      p.y += random.Below(9) - 4;
    }
    return p;
  }
  if (choice < 60)
    return RandomPointIn(random,
                         ClientRectOnScreen(random.Chance(50) ? Layout.whiteBox : Layout.blackBox));
  if (choice < 75) {
    HWND bands = random.Chance(85) ? toolbarHandle : commandBands;
    RECT r;
    if (bands != nullptr && IsWindow(bands) && GetWindowRect(bands, &r))
      return RandomPointIn(random, r);
  }
  return RandomScreenPoint(random);
}

void Gesture(SoakRandom& random, std::string* what) {
  const POINT from = RandomTarget(random);
  const int kind = random.Below(100);
  if (kind < 35) {
    headless::Tap(from.x, from.y);
    *what = Describe("tap", from);
  } else if (kind < 55) {
    headless::DoubleTap(from.x, from.y);
    *what = Describe("double tap", from);
  } else {
    // A drag, with the hand resting on the way now and then.
    const POINT to = RandomTarget(random);
    headless::Press(from.x, from.y);
    if (random.Chance(30)) headless::Advance(random.Below(MAX_GESTURE_PAUSE));
    const int steps = random.Below(4);
    for (int i = 1; i <= steps; ++i)
      headless::Move(from.x + (to.x - from.x) * i / (steps + 1),
                     from.y + (to.y - from.y) * i / (steps + 1));
    headless::Move(to.x, to.y);
    if (random.Chance(20)) headless::Advance(random.Below(MAX_GESTURE_PAUSE));
    headless::Release(to.x, to.y);
    *what = Describe("drag", from) + Describe(" to", to);
  }
}

void PassTime(SoakRandom& random, std::string* what) {
  const DWORD ms = random.Chance(50) ? random.Below(301) : random.Below(MAX_TIME_STEP + 1);
  headless::Advance(ms);
  *what = "wait " + std::to_string(ms) + " ms";
}

void GiveKey(SoakRandom& random, std::string* what) {
  const int choice = random.Below(100);
  UINT vk;
  if (choice < 35)
    vk = 'N';
  else if (choice < 60)
    vk = SPECIAL_KEYS[random.Below(static_cast<int>(std::size(SPECIAL_KEYS)))];
  else if (choice < 90)
    vk = 'A' + random.Below(26);
  else
    vk = '0' + random.Below(10);
  headless::Key(vk);
  *what = "key " + std::to_string(vk);
}

void TypeText(SoakRandom& random, std::string* what) {
  const int length = 1 + random.Below(MAX_TEXT);
  std::u16string text;
  for (int i = 0; i < length; ++i)
    text += static_cast<char16_t>(TEXT_CHARS[random.Below(sizeof(TEXT_CHARS) - 1)]);
  headless::Type(text);
  *what = "type " + std::to_string(length) + " characters";
}

void Resize(SoakRandom& random, std::string* what) {
  const ScreenSize size = RandomScreenSize(random);
  headless::SetScreenSize(size.width, size.height);
  *what = "resize " + std::to_string(size.width) + "x" + std::to_string(size.height);
}

void GiveCommand(SoakRandom& random, std::string* what) {
  const WORD id = COMMANDS[random.Below(static_cast<int>(std::size(COMMANDS)))];
  PostMessage(mainWindow, WM_COMMAND, id, 0);
  *what = "command " + std::to_string(id);
}

constexpr size_t MAX_BOX_TEXT = 60;  // characters of a box's text a report shows

// The innermost message box still open, or null.
const headless::MessageBoxRecord* OpenBox() {
  const std::vector<headless::MessageBoxRecord>& boxes = headless::MessageBoxes();
  for (auto it = boxes.rbegin(); it != boxes.rend(); ++it)
    if (it->answer == 0) return &*it;
  return nullptr;
}

// The innermost open box's button set, or -1 for none.
int OpenBoxType() {
  const headless::MessageBoxRecord* box = OpenBox();
  return box != nullptr ? static_cast<int>(box->type & MB_TYPEMASK) : -1;
}

// The start of a box's text on one line, other than ASCII as '?'.
std::string BoxText(const headless::MessageBoxRecord& box) {
  std::string text;
  for (char16_t c : box.text.substr(0, MAX_BOX_TEXT))
    text += c >= ' ' && c < 127 ? static_cast<char>(c) : '?';
  return text;
}

// A button the box of that type has, at random.
int RandomAnswer(SoakRandom& random, int type) {
  switch (type) {
    case MB_OK:
      return IDOK;
    case MB_OKCANCEL:
      return random.Chance(50) ? IDOK : IDCANCEL;
    case MB_YESNO:
      return random.Chance(50) ? IDYES : IDNO;
    case MB_YESNOCANCEL: {
      constexpr int ANSWERS[] = {IDYES, IDNO, IDCANCEL};
      return ANSWERS[random.Below(3)];
    }
    default:
      return random.Chance(50) ? IDOK : IDCANCEL;
  }
}

// The dialog or other window open over the main window, or null. With the focus gone
// from the host there is no active window; a window the main window owns is then found by
// the main window being disabled under it.
HWND OpenWindow() {
  HWND active = GetActiveWindow();
  if (active != nullptr) return active != mainWindow && IsWindow(active) ? active : nullptr;
  if (mainWindow == nullptr || IsWindowEnabled(mainWindow)) return nullptr;
  for (HWND h = GetWindow(mainWindow, GW_HWNDFIRST); h != nullptr; h = GetWindow(h, GW_HWNDNEXT))
    if (GetWindow(h, GW_OWNER) == mainWindow && IsWindowVisible(h)) return h;
  return nullptr;
}

// A window's title in ASCII, other characters as '?'.
std::string WindowTitle(HWND window) {
  WCHAR title[MAX_BOX_TEXT] = {};
  GetWindowText(window, title, static_cast<int>(MAX_BOX_TEXT));
  std::string text;
  for (const WCHAR* c = title; *c != 0; ++c)
    text += *c >= ' ' && *c < 127 ? static_cast<char>(*c) : '?';
  return text;
}

std::vector<HWND> Controls(HWND dialog) {
  std::vector<HWND> controls;
  for (HWND c = GetWindow(dialog, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT))
    controls.push_back(c);
  return controls;
}

// OK or Cancel of a dialog: its button when it has one, else the caption's.
void EndDialogAs(HWND dialog, int id) {
  if (HWND button = GetDlgItem(dialog, id))
    SendMessage(button, BM_CLICK, 0, 0);
  else
    PostMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id), 0);
}

void UseOpenWindow(SoakRandom& random, HWND dialog, std::string* what) {
  const std::vector<HWND> controls = Controls(dialog);
  const int choice = random.Below(100);
  if (choice < 45 && !controls.empty()) {
    HWND control = controls[random.Below(static_cast<int>(controls.size()))];
    RECT r;
    GetWindowRect(control, &r);
    const POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    headless::Tap(p.x, p.y);
    *what = Describe(("dialog: tap control " + std::to_string(GetDlgCtrlID(control))).c_str(), p);
  } else if (choice < 55) {
    RECT r;
    GetWindowRect(dialog, &r);
    const POINT p = RandomPointIn(random, r);
    headless::Tap(p.x, p.y);
    *what = Describe("dialog: tap", p);
  } else if (choice < 67) {
    TypeText(random, what);
    *what = "dialog: " + *what;
  } else if (choice < 72) {
    GiveKey(random, what);
    *what = "dialog: " + *what;
  } else {
    const int id = random.Chance(60) ? IDOK : IDCANCEL;
    EndDialogAs(dialog, id);
    *what = id == IDOK ? "dialog: OK" : "dialog: Cancel";
  }
}

// An event the main window may get while something modal is open over it: no commands.
void GiveModalTimeEvent(SoakRandom& random, std::string* what) {
  const int choice = random.Below(100);
  if (choice < 40)
    PassTime(random, what);
  else if (choice < 80)
    Gesture(random, what);
  else if (choice < 90)
    GiveKey(random, what);
  else
    Resize(random, what);
}

}  // namespace

uint64_t SoakRandom::Next() {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

int SoakRandom::Below(int n) {
  return static_cast<int>(Next() % static_cast<uint64_t>(n));
}

bool SoakRandom::Chance(int percent) {
  return Below(100) < percent;
}

ScreenSize RandomScreenSize(SoakRandom& random) {
  return SCREEN_SIZES[random.Below(static_cast<int>(std::size(SCREEN_SIZES)))];
}

void GiveRandomEvent(SoakRandom& random, std::string* what) {
  const int boxType = OpenBoxType();
  if (boxType >= 0 && random.Chance(80)) {
    const int answer = RandomAnswer(random, boxType);
    const std::string text = BoxText(*OpenBox());
    if (headless::AnswerOpenMessageBox(answer)) {
      *what = "message box \"" + text + "\": answer " + std::to_string(answer);
      return;
    }
  }
  if (boxType >= 0) {
    GiveModalTimeEvent(random, what);
    return;
  }
  if (HWND open = OpenWindow()) {
    if (random.Chance(75))
      UseOpenWindow(random, open, what);
    else
      GiveModalTimeEvent(random, what);
    return;
  }
  const int choice = random.Below(1000);
  if (choice < 420)
    Gesture(random, what);
  else if (choice < 640)
    PassTime(random, what);
  else if (choice < 760)
    GiveCommand(random, what);
  else if (choice < 870)
    GiveKey(random, what);
  else if (choice < 900)
    TypeText(random, what);
  else if (choice < 935)
    Resize(random, what);
  else if (choice < 975) {
    // Settings changed mid-game: the dialog opens now, the next events answer it.
    PostMessage(mainWindow, WM_COMMAND, CMD_SETTINGS, 0);
    *what = "settings";
  } else if (choice < 999) {
    if (random.Chance(50))
      headless::FocusOut();
    else
      headless::FocusIn();
    *what = "focus change";
  } else {
    headless::CloseRequest();
    *what = "close request";
  }
}

bool AnswerNewGameDialog(SoakRandom& random) {
  // The person and computer buttons of white, then of black.
  constexpr int PLAYER_BUTTONS[2][2] = {{1003, 1004}, {1005, 1006}};
  HWND dialog = OpenWindow();
  if (dialog == nullptr) return false;
  for (const auto& side : PLAYER_BUTTONS)
    if (HWND button = GetDlgItem(dialog, side[random.Below(2)]))
      SendMessage(button, BM_CLICK, 0, 0);
  EndDialogAs(dialog, IDOK);
  return true;
}

void CloseStep(SoakRandom& random, std::string* what) {
  const int boxType = OpenBoxType();
  if (boxType >= 0) {
    const int answer = boxType == MB_YESNO || boxType == MB_YESNOCANCEL ? IDYES : IDOK;
    const std::string text = BoxText(*OpenBox());
    if (headless::AnswerOpenMessageBox(answer)) {
      *what = "closing: message box \"" + text + "\": answer " + std::to_string(answer);
      return;
    }
  }
  if (GetActiveWindow() == nullptr) {
    headless::FocusIn();
    *what = "closing: focus in";
    return;
  }
  if (HWND open = OpenWindow()) {
    if (Controls(open).empty()) {
      // A window without controls (a popup menu, say) goes with Escape.
      headless::Key(VK_ESCAPE);
      *what = "closing: Escape on the open window \"" + WindowTitle(open) + "\"";
      return;
    }
    EndDialogAs(open, IDCANCEL);
    *what = "closing: Cancel the open window \"" + WindowTitle(open) + "\" with " +
            std::to_string(Controls(open).size()) + " controls";
    return;
  }
  if (random.Chance(10)) {
    PostMessage(mainWindow, WM_COMMAND, CMD_EXIT, 0);
    *what = "closing: command Exit";
  } else {
    headless::CloseRequest();
    *what = "closing: close request";
  }
}
