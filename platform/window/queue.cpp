// The one message queue: posted messages, the quit flag, input from the host, paint and
// timer messages generated when nothing else is waiting, and the loop's wait.
#include "platform/window/internal.h"

namespace {

using namespace wm;

bool InRange(UINT msg, UINT filterMin, UINT filterMax) {
  // A range of 0 to 0 means no filter. Example: 0,0 accepts every message, while WM_PAINT,WM_PAINT
  // accepts only paints.
  if (filterMin == 0 && filterMax == 0) return true;
  return msg >= filterMin && msg <= filterMax;
}

bool ForWindow(HWND target, HWND filter) {
  // A window filter accepts that window and its descendants. A message with a null window matches
  // only a null filter, because IsAncestorOrSelf finds no window for null.
  return filter == nullptr || target == filter || IsAncestorOrSelf(filter, target);
}

bool Matches(const MSG& m, HWND filter, UINT filterMin, UINT filterMax) {
  return ForWindow(m.hwnd, filter) && InRange(m.message, filterMin, filterMax);
}

MSG Make(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Every generated message is stamped with the host's current time and the current cursor
  // position.
  return {hwnd, message, wParam, lParam, CurrentHost().now(), state->cursor};
}

// Scans queued input for the first match. When nothing matches, it pulls one event from the host,
// handles it, and scans again. It returns false only when the host has no more events.
bool TakeInput(MSG* msg, HWND filter, UINT filterMin, UINT filterMax, bool remove) {
  for (;;) {
    for (auto it = state->input.begin(); it != state->input.end(); ++it) {
      if (!Matches(it->msg, filter, filterMin, filterMax)) continue;
      *msg = it->msg;
      if (remove) {
        // Recorded only when the message is removed, for TranslateMessage to pair the key with its
        // typed character; lastKeyFromHost is true only for key-down messages.
        state->lastKeyFromHost = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
        state->lastKeyVk = static_cast<UINT>(msg->wParam);
        state->lastKeyChar = it->ch;
        state->input.erase(it);
      }
      return true;
    }
    HostEvent event;
    if (!CurrentHost().pollEvent(&event)) return false;
    HandleHostEvent(event);
  }
}

// Looks for the next message in priority order: posted, quit, input, paint, timer.
bool Retrieve(MSG* msg, HWND filter, UINT filterMin, UINT filterMax, bool remove) {
  for (;;) {
    for (auto it = state->posted.begin(); it != state->posted.end(); ++it) {
      if (!Matches(*it, filter, filterMin, filterMax)) continue;
      *msg = *it;
      if (remove) state->posted.erase(it);
      return true;
    }
    if (state->quitPending) {
      *msg = Make(nullptr, WM_QUIT, static_cast<WPARAM>(state->quitCode), 0);
      if (remove) state->quitPending = false;
      return true;
    }
    // Snapshot of the post counter, so a PostMessage or PostQuitMessage made while serving
    // instances or handling input sends the search back to the posted queue.
    unsigned long posts = state->posts;
    InstancesServe();
    if (TakeInput(msg, filter, filterMin, filterMax, remove)) return true;
    // Handling input may have posted something (a close request, a caption button).
    if (state->posts != posts) continue;
    // Paint and timer messages are made only when nothing else is waiting, and only when the
    // filter range includes them.
    if (InRange(WM_PAINT, filterMin, filterMax) && NextPaint(msg, filter)) return true;
    if (InRange(WM_TIMER, filterMin, filterMax) && NextTimer(msg, filter, remove)) return true;
    return false;
  }
}

// The timeout runs until the earliest timer in the filter is due. The subtraction is signed, so it
// survives clock wraparound. Example: due 100 with now 4294967290 gives 106 ms, and an overdue
// timer gives 0.
DWORD WaitTimeout(HWND filter) {
  DWORD due;
  if (!EarliestDue(&due, filter)) return HOST_WAIT_FOREVER;
  int32_t left = static_cast<int32_t>(due - CurrentHost().now());
  return left > 0 ? static_cast<DWORD>(left) : 0;
}

}  // namespace

namespace wm {

// Drops posted messages and queued input for the window; its timers are removed separately by
// KillTimersOf.
void ForgetInputOf(HWND hwnd) {
  auto& posted = state->posted;
  for (auto it = posted.begin(); it != posted.end();)
    it = (it->hwnd == hwnd) ? posted.erase(it) : it + 1;
  auto& input = state->input;
  for (auto it = input.begin(); it != input.end();)
    it = (it->msg.hwnd == hwnd) ? input.erase(it) : it + 1;
}

}  // namespace wm

// Only these four keys produce a character straight from the key code.
char16_t KeyPressChar(UINT vk) {
  switch (vk) {
    case VK_RETURN:
    case VK_BACK:
    case VK_TAB:
    case VK_ESCAPE:
      return DefaultKeyChar(vk);
    default:
      return 0;
  }
}

char16_t DefaultKeyChar(UINT vk) {
  // Letters always map to lower case, whatever the shift state. Example: 'A' gives u'a', and '7'
  // gives u'7'.
  if (vk >= 'A' && vk <= 'Z') return static_cast<char16_t>(vk - 'A' + 'a');
  if (vk >= '0' && vk <= '9') return static_cast<char16_t>(vk);
  switch (vk) {
    case VK_SPACE:
      return u' ';
    case VK_RETURN:
      return 13;
    case VK_BACK:
      return 8;
    case VK_TAB:
      return 9;
    case VK_ESCAPE:
      return 27;
    default:
      return 0;
  }
}

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // A null window is allowed and makes a message that only an unfiltered retrieval can return.
  if (hwnd != nullptr && Find(hwnd) == nullptr) return FALSE;
  state->posted.push_back(Make(hwnd, msg, wParam, lParam));
  state->posts++;
  return TRUE;
}

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Wnd* w = Find(hwnd);
  return w ? Call(w, msg, wParam, lParam) : 0;
}

void PostQuitMessage(int exitCode) {
  state->quitPending = true;
  // A window destroyed on the way out posts its own quit; the program still leaves with the
  // code of the session's end.
  state->quitCode = state->sessionEnded ? state->sessionCode : exitCode;
  // Bumping posts makes Retrieve restart, so the quit is seen before input, paint or timers.
  state->posts++;
}

DWORD GetTickCount() {
  return CurrentHost().now();
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT remove) {
  if (msg == nullptr) return FALSE;
  // The graveyard is freed before retrieving, and only when no window procedure is running.
  FreeGraveyard();
  if (Retrieve(msg, hwnd, filterMin, filterMax, (remove & PM_REMOVE) != 0)) return TRUE;
  // The screen is presented only when the queue is empty.
  PresentIfDirty();
  return FALSE;
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  // -1 reports a null MSG pointer or an unknown filter window; FALSE reports WM_QUIT.
  if (msg == nullptr || (hwnd != nullptr && Find(hwnd) == nullptr)) return -1;
  FreeGraveyard();
  bool woken = false;
  for (;;) {
    if (Retrieve(msg, hwnd, filterMin, filterMax, true)) return msg->message != WM_QUIT;
    // Something ran while the loop waited (a headless step): let the loop look at its own
    // state before it waits again.
    if (woken) {
      *msg = Make(nullptr, WM_NULL, 0, 0);
      return TRUE;
    }
    PresentIfDirty();
    HostEvent event;
    // The host wait is bounded by the earliest timer due in the filter, so a timer wakes the loop
    // even with no events.
    switch (CurrentHost().waitEvent(&event, WaitTimeout(hwnd))) {
      case HostWait::Event:
        HandleHostEvent(event);
        break;
      case HostWait::Timeout:
        break;
      case HostWait::Woken:
        woken = true;
        break;
      case HostWait::Quit:
        *msg = Make(nullptr, WM_QUIT, 0, 0);
        return FALSE;
    }
  }
}

BOOL TranslateMessage(const MSG* msg) {
  if (msg == nullptr || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  bool system = msg->message == WM_SYSKEYDOWN;
  UINT vk = static_cast<UINT>(msg->wParam);
  // The host's character is used only for the key most recently removed from input, and only once:
  // the flag is cleared here, so a second translation falls back to DefaultKeyChar.
  char16_t ch =
      (state->lastKeyFromHost && state->lastKeyVk == vk) ? state->lastKeyChar : DefaultKeyChar(vk);
  state->lastKeyFromHost = false;
  // A host types letters as text, which Alt holds back; the key names its letter instead.
  if (system && ch == 0) ch = DefaultKeyChar(vk);
  if (ch == 0) return FALSE;
  // The character goes to the posted queue, which Retrieve reads before input, so it arrives right
  // after this key.
  PostMessage(msg->hwnd, system ? WM_SYSCHAR : WM_CHAR, ch, msg->lParam);
  return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
  if (msg == nullptr) return 0;
  // A timer with a procedure in lParam calls it directly, passing the current tick count.
  // callDepth is raised around the call so FreeGraveyard waits until it returns.
  if (msg->message == WM_TIMER && msg->lParam != 0) {
    if (msg->hwnd != nullptr && Find(msg->hwnd) == nullptr) return 0;
    state->callDepth++;
    reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
    state->callDepth--;
    return 0;
  }
  Wnd* w = Find(msg->hwnd);
  if (w == nullptr) return 0;
  if (msg->message == WM_PAINT) {
    // Goes through SendPaint so a window whose procedure ignores WM_PAINT stops being reported as
    // invalid.
    SendPaint(w);
    return 0;
  }
  return Call(w, msg->message, msg->wParam, msg->lParam);
}
