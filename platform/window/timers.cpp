// Timers. A timer is due at a time on the host's clock; a due timer yields one WM_TIMER
// when the queue has nothing else, and its next period counts from that moment.
#include <algorithm>

#include "platform/window/internal.h"

namespace {

using namespace wm;

// The shortest period; shorter requests are raised to it, as in the classic API.
constexpr UINT MIN_PERIOD_MS = 10;

bool Later(DWORD a, DWORD b) {
  // Compares times by their signed difference, so it stays correct across clock wraparound.
  // Example: a = 5 and b = 0xFFFFFFFB differ by 10, so a is later.
  return static_cast<int32_t>(a - b) > 0;
}

// Timers with no window are found only by an unfiltered search.
bool Within(const Timer& t, HWND filter) {
  return filter == nullptr || t.hwnd == filter ||
         (t.hwnd != nullptr && IsAncestorOrSelf(filter, t.hwnd));
}

Timer* FindTimer(HWND hwnd, UINT_PTR id) {
  for (Timer& t : state->timers)
    if (t.hwnd == hwnd && t.id == id) return &t;
  return nullptr;
}

}  // namespace

namespace wm {

// Among the due timers, the earliest due wins, and ties go to the smaller serial, that is the one
// created first. lParam carries the timer's procedure for DispatchMessage.
bool NextTimer(MSG* msg, HWND filter, bool remove) {
  DWORD now = CurrentHost().now();
  Timer* next = nullptr;
  for (Timer& t : state->timers) {
    if (!Within(t, filter) || Later(t.due, now)) continue;
    if (next == nullptr || Later(next->due, t.due) ||
        (next->due == t.due && t.serial < next->serial))
      next = &t;
  }
  if (next == nullptr) return false;
  *msg = {next->hwnd, WM_TIMER, next->id, reinterpret_cast<LPARAM>(next->proc), now, state->cursor};
  // The next period counts from now, not from the old due time, so a late loop gets one WM_TIMER
  // instead of a backlog.
  if (remove) next->due = now + next->period;
  return true;
}

void KillTimersOf(HWND hwnd) {
  auto& timers = state->timers;
  timers.erase(
      std::remove_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.hwnd == hwnd; }),
      timers.end());
}

// Unlike NextTimer, this also counts timers that are not yet due, since it sets the wait's
// timeout.
bool EarliestDue(DWORD* due, HWND filter) {
  bool found = false;
  for (const Timer& t : state->timers) {
    if (!Within(t, filter)) continue;
    if (!found || Later(*due, t.due)) *due = t.due;
    found = true;
  }
  return found;
}

}  // namespace wm

bool NextTimerDue(DWORD* due) {
  return due != nullptr && EarliestDue(due, nullptr);
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
  if (hwnd != nullptr && Find(hwnd) == nullptr) return 0;
  const Host& host = CurrentHost();
  if (host.timerRefused != nullptr && host.timerRefused(hwnd, id)) return 0;
  // Example: a request for 0 ms or 5 ms becomes 10 ms.
  UINT period = std::max(elapseMs, MIN_PERIOD_MS);
  DWORD due = CurrentHost().now() + period;
  // A timer with no window gets a fresh id unless the given id names an existing one, which is
  // then updated in place.
  if (hwnd == nullptr && FindTimer(nullptr, id) == nullptr) id = ++state->nextThreadTimerId;
  // Setting an existing timer again replaces its period and procedure and restarts its countdown.
  if (Timer* existing = FindTimer(hwnd, id)) {
    existing->period = period;
    existing->proc = proc;
    existing->due = due;
  } else {
    state->timers.push_back({hwnd, id, period, proc, due, state->nextTimerSerial++});
  }
  return id != 0 ? id : 1;
}

// Removes the first timer with that window and id.
BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  auto& timers = state->timers;
  auto it = std::find_if(timers.begin(), timers.end(),
                         [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  if (it == timers.end()) return FALSE;
  timers.erase(it);
  return TRUE;
}
