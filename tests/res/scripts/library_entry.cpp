// The test library's entry: it holds resources only, so every notification succeeds.
#include "platform/types.h"

extern "C" BOOL ResTestLibraryEntry(HMODULE, DWORD, void*) {
  return TRUE;
}
