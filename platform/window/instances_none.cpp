// Other instances where there are no other processes (the browser): nothing is registered,
// no other process's window is ever found, and there is nothing to raise or withdraw.
#include "platform/window/internal.h"

namespace wm {

void InstancesPublish() {}

void InstancesServe() {}

void InstancesReset() {}

HWND InstancesFind(LPCWSTR, LPCWSTR) {
  return nullptr;
}

bool InstancesRaise(HWND) {
  return false;
}

bool InstancesIsProxy(HWND) {
  return false;
}

int InstancesWindowText(HWND, LPWSTR, int) {
  return 0;
}

}  // namespace wm

void WithdrawRegistrationNow() {}
