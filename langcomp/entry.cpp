// The language component's only code: its library entry. The component holds resources
// and no logic, so every notification (process and thread attach and detach) succeeds.
#include "platform/types.h"

extern "C" BOOL DllMain(HMODULE, DWORD, void*) {
  return TRUE;
}
