// Internal state of the window manager, shared by its modules: classes, windows, the
// queue, timers, focus and capture. Handles are serial numbers, never reused, so a stale
// handle never reaches a newer window.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/host.h"
#include "platform/surface.h"
#include "platform/window.h"

namespace wm {

// Non-client metrics in pixels.
constexpr int CAPTION_HEIGHT = 18;  // the caption bar
constexpr int DLGFRAME_WIDTH = 3;   // the raised frame of WS_DLGFRAME and modal frames
constexpr int BORDER_WIDTH = 1;     // WS_BORDER
constexpr int EDGE_WIDTH = 2;       // WS_EX_CLIENTEDGE

struct WindowClass {
  std::u16string name;  // "#n" for an atom
  UINT style = 0;
  WNDPROC proc = nullptr;
  int wndExtra = 0;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HBRUSH background = nullptr;
  UINT atom = 0;
  int windows = 0;  // live windows of this class
};

struct Wnd {
  HWND handle = nullptr;
  std::shared_ptr<WindowClass> cls;
  std::u16string title;
  DWORD style = 0;
  DWORD exStyle = 0;
  RECT rect{};  // in the parent's client coordinates; top-level: screen coordinates
  HWND parent = nullptr;
  HWND owner = nullptr;
  std::vector<HWND> children;  // z-order, topmost first (creation order)
  WNDPROC proc = nullptr;
  int id = 0;
  HMENU menu = nullptr;
  HINSTANCE instance = nullptr;
  LONG_PTR userData = 0;
  std::vector<unsigned char> extra;
  HICON smallIcon = nullptr;
  HICON bigIcon = nullptr;
  bool fillsScreen = false;  // made with CW_USEDEFAULT: follows the screen size
  bool destroying = false;
  // Painting.
  bool invalid = false;
  RECT update{};  // client coordinates
  bool erase = false;
  bool frameDirty = true;
  int beginPaints = 0;
  // Caption button held down: 0 none, else its hit code.
  int pressedButton = 0;
  std::unique_ptr<Surface> surface;  // top-level windows only
};

struct Timer {
  HWND hwnd;
  UINT_PTR id;
  UINT period;
  TIMERPROC proc;
  DWORD due;
  unsigned long serial;  // creation order, to fire timers due at once in a stable order
};

// An input message routed to its window, with the character its key types (key-downs only).
struct InputMessage {
  MSG msg;
  char16_t ch;
};

struct State {
  std::unordered_map<std::u16string, std::shared_ptr<WindowClass>> classes;
  UINT nextAtom = 0xC000;
  std::unordered_map<HWND, std::unique_ptr<Wnd>> windows;
  std::vector<std::unique_ptr<Wnd>> graveyard;  // destroyed, freed at the outermost loop
  uintptr_t nextHandle = 0;
  std::vector<HWND> topLevels;  // z-order, bottom first
  std::deque<MSG> posted;
  std::deque<InputMessage> input;  // already routed to their windows
  unsigned long posts = 0;         // counts every post, so that retrieval notices new ones
  bool quitPending = false;
  int quitCode = 0;
  bool sessionEnded = false;  // a session end was accepted: every quit carries sessionCode
  int sessionCode = 0;
  std::vector<Timer> timers;
  unsigned long nextTimerSerial = 0;
  UINT_PTR nextThreadTimerId = 0x7000;
  int screenWidth = 480;
  int screenHeight = 240;
  Surface screen;
  bool screenDirty = true;    // the composed screen is out of date
  bool presentNeeded = true;  // the host has not seen the latest screen
  HWND focus = nullptr;
  HWND active = nullptr;
  HWND capture = nullptr;
  bool hostFocused = true;
  int callDepth = 0;
  POINT cursor{};
  DWORD cursorTime = 0;
  bool buttonDown = false;
  // The last press, for double taps.
  HWND lastPressWindow = nullptr;
  POINT lastPressPoint{};
  DWORD lastPressTime = 0;
  bool lastPressValid = false;
  // A press on a caption button being tracked until its release.
  HWND nonClientWindow = nullptr;
  // The character that the host gave for the last removed key-down message.
  UINT lastKeyVk = 0;
  char16_t lastKeyChar = 0;
  bool lastKeyFromHost = false;
  bool altDown = false;  // Alt is held: keys come as WM_SYSKEYDOWN and type no text
  std::u16string shownTitle;
};

extern State* state;  // the current state; a fresh one on every start

// Windows.
Wnd* Find(HWND hwnd);                   // null for a stale or foreign handle
Wnd* TopLevelOf(Wnd* w);                // the top-level ancestor (itself for a top-level)
bool IsChildWindow(const Wnd* w);       // WS_CHILD with a parent
HWND NewHandle();                       // a handle never used before in this process
std::vector<HWND> OwnedBy(HWND owner);  // top-level windows it owns, topmost first
HWND OldestTopLevel();                  // the first top-level window still alive
bool IsAncestorOrSelf(HWND ancestor, HWND hwnd);
bool IsVisible(const Wnd* w);                                  // it and every ancestor visible
bool IsEnabledChain(const Wnd* w);                             // it and every ancestor enabled
LRESULT Call(Wnd* w, UINT msg, WPARAM wParam, LPARAM lParam);  // through its procedure
void UpdateHostTitle();
void FreeGraveyard();

// Geometry, in the coordinates of the top-level window's surface.
RECT ClientRectInParent(const Wnd* w);  // client area in the parent's client coordinates
POINT ClientOriginOnScreen(const Wnd* w);
POINT ClientOriginOnSurface(const Wnd* w);
POINT WindowOriginOnSurface(const Wnd* w);
RECT ClientClipOnSurface(const Wnd* w);  // client area cut by every ancestor's client area
void ResizeSurface(Wnd* w);

// Z-order and activation.
void InsertTopLevel(Wnd* w);  // at the top of its band (topmost or not)
void BringToTop(Wnd* top);    // with the windows it owns above it
void Activate(Wnd* top);
void ActivateAnother(HWND leaving);
void FocusLost(HWND leaving);  // the focus window is going: the focus becomes null
void SetHostFocus(bool focused);

// The non-client area.
RECT FrameInsets(const Wnd* w);  // left, top, right, bottom widths
void PaintFrame(Wnd* w);
int NonClientHit(const Wnd* w, POINT screen);
void PressNonClient(Wnd* w, int hit);
void ReleaseNonClient(POINT screen);
void ResetFrameResources();

// Painting.
void InvalidateWindow(Wnd* w, const RECT* rect, bool erase, bool children);
void InvalidateAll();
bool NextPaint(MSG* msg, HWND filter);
void SendPaint(Wnd* w);  // WM_PAINT now; validates a window whose procedure did not paint
void MarkScreenDirty();
void PresentIfDirty();

// Timers.
bool NextTimer(MSG* msg, HWND filter, bool remove);
void KillTimersOf(HWND hwnd);
bool EarliestDue(DWORD* due,
                 HWND filter);  // the earliest timer of windows within filter (null: all)

// Input.
void HandleHostEvent(const HostEvent& event);
void ForgetInputOf(HWND hwnd);

// Other instances: this process's top-level windows as other processes of the user find
// them, and theirs as proxies here (platform/window/instances.cpp).
void InstancesPublish();  // the process's top-level windows changed
void InstancesServe();    // answers pending requests of other processes
void InstancesReset();    // withdraws the files and forgets everything
HWND InstancesFind(LPCWSTR className, LPCWSTR title);  // a proxy of another process's window
bool InstancesRaise(HWND proxy);  // asks the proxy's process to bring its window to the front
bool InstancesIsProxy(HWND hwnd);
int InstancesWindowText(HWND proxy, LPWSTR buffer, int size);

// Text helpers.
std::u16string ClassKey(LPCWSTR name);  // case-folded name or "#n" for an atom
size_t Length(LPCWSTR s);
bool SameClassName(const std::u16string& a, const std::u16string& b);

}  // namespace wm
