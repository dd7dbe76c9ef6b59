// The window manager's life: the installed host, a fresh state on every start, the
// reaction to a new screen size, and the system metrics.
#include <algorithm>
#include <memory>

#include "platform/window/internal.h"

namespace {

using namespace wm;

// The host with nothing installed still reports a 480 by 240 screen, so the State built by Fresh
// always starts with a nonzero screen size and surface.
void NoScreenSize(int* width, int* height) {
  *width = 480;
  *height = 240;
}
DWORD NoClock() {
  return 0;
}
bool NoEvent(HostEvent*) {
  return false;
}
// Answering Quit makes GetMessage return FALSE at once under this host instead of waiting for
// events that can never arrive.
HostWait NoWait(HostEvent*, DWORD) {
  return HostWait::Quit;
}
void NoPresent(const Surface&) {}
void NoRaise() {}
void NoTitle(LPCWSTR) {}

// The host of nothing, in place until a real host is installed.
const Host nullHost = {"none",  NoScreenSize, NoClock, NoEvent, NoWait, NoPresent,
                       NoRaise, NoTitle,      nullptr, nullptr, false,  nullptr};

// host is never null: InstallHost turns a null argument into nullHost, and Fresh is the only place
// that assigns it.
const Host* host = &nullHost;
std::unique_ptr<State> current = std::make_unique<State>();

// A function-local static is built on first use, so AddPlatformResetHook works even when called
// from another file's static initializer, and Fresh never clears the list. Duplicates are kept and
// each copy runs.
std::vector<void (*)()>& ResetHooks() {
  static std::vector<void (*)()> hooks;
  return hooks;
}

// Starts afresh on the next host. Registrations are withdrawn while the host that watches
// their descriptors is still installed.
void Fresh(const Host* next) {
  InstancesReset();
  host = next;
  // Frame resources are reset after the host switch but before the new State exists.
  ResetFrameResources();
  // Replacing current frees the previous State and everything it owns; state is repointed on the
  // next line so nothing reads the freed one.
  current = std::make_unique<State>();
  state = current.get();
  // Hooks run only after state points at the fresh State, so anything they set up lands in the new
  // one.
  for (void (*hook)() : ResetHooks()) hook();
  // The screen size comes from the host just installed, and the screen surface is sized to match.
  host->screenSize(&state->screenWidth, &state->screenHeight);
  state->screen.Resize(state->screenWidth, state->screenHeight);
}

// Visits a window before its children, in the order of its child list; a handle that no longer
// resolves is skipped along with its subtree.
void PreOrder(HWND hwnd, std::vector<HWND>& out) {
  Wnd* w = Find(hwnd);
  if (w == nullptr) return;
  out.push_back(hwnd);
  for (HWND child : w->children) PreOrder(child, out);
}

}  // namespace

namespace wm {
// state is a raw alias of current. Within one file, globals are initialized in the order they are
// defined, so current already exists here.
State* state = current.get();
}  // namespace wm

void InstallHost(const Host* next) {
  Fresh(next ? next : &nullHost);
}

const Host& CurrentHost() {
  return *host;
}

void ShutdownWindowManager() {
  // Copied in reverse because DestroyWindow removes entries from topLevels; the end of that list
  // is the top of the z-order, so the topmost windows go first.
  std::vector<HWND> tops(state->topLevels.rbegin(), state->topLevels.rend());
  for (HWND h : tops) DestroyWindow(h);
  Fresh(&nullHost);
}

void AddPlatformResetHook(void (*hook)()) {
  if (hook != nullptr) ResetHooks().push_back(hook);
}

void HostScreenChanged(int width, int height) {
  // Zero or negative sizes are ignored and leave the previous screen in place.
  if (width <= 0 || height <= 0) return;
  state->screenWidth = width;
  state->screenHeight = height;
  state->screen.Resize(width, height);
  // Iterates over a copy because WM_SIZE handlers may create or destroy top-level windows.
  std::vector<HWND> tops = state->topLevels;
  for (HWND h : tops) {
    Wnd* w = Find(h);
    if (w == nullptr || !w->fillsScreen) continue;
    // A screen-filling window keeps its left and top and stretches to the new edges. Example: a
    // rect of {0,20,...} on a 640x480 screen becomes {0,20,640,480}; a left edge past the new
    // width gives width 0.
    w->rect.right = w->rect.left + std::max(0, width - static_cast<int>(w->rect.left));
    w->rect.bottom = w->rect.top + std::max(0, height - static_cast<int>(w->rect.top));
    ResizeSurface(w);
    RECT client;
    GetClientRect(h, &client);
    SendMessage(h, WM_SIZE, SIZE_RESTORED,
                MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
  }
  // The full list is gathered before any WM_DISPLAYCHANGE goes out, so windows created by a
  // handler do not receive it. Each window in the tree gets the message once, parents before
  // children, starting from the bottom of the z-order.
  std::vector<HWND> everyone;
  for (HWND h : state->topLevels) PreOrder(h, everyone);
  for (HWND h : everyone)
    SendMessage(h, WM_DISPLAYCHANGE, 32,
                MAKELPARAM(static_cast<WORD>(width), static_cast<WORD>(height)));
  InvalidateAll();
}

// Any index not listed here returns 0.
int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN:
      return state->screenWidth;
    case SM_CYSCREEN:
      return state->screenHeight;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
      return 4;
    case SM_CXVSCROLL:
      return 13;
    case SM_CYCAPTION:
      return CAPTION_HEIGHT;
    case SM_CXBORDER:
    case SM_CYBORDER:
      return BORDER_WIDTH;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
      return DLGFRAME_WIDTH;
    case SM_CXEDGE:
    case SM_CYEDGE:
      return EDGE_WIDTH;
    case SM_CXICON:
    case SM_CYICON:
      return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
      return 16;
    default:
      return 0;
  }
}
