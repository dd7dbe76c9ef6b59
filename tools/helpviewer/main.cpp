// tessel-help: the help viewer. The platform starts it for the handheld's help viewer with
// the help file's name as its command line.
#include "platform/window.h"
#include "tools/helpviewer/viewer.h"

int WinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int showCommand) {
  HWND window = OpenHelpWindow(instance, commandLine, HelpFolders());
  if (window == nullptr) return 1;
  ShowWindow(window, showCommand);
  UpdateWindow(window);
  MSG msg = {};
  BOOL fetched;
  while ((fetched = GetMessage(&msg, nullptr, 0, 0)) == 1) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return fetched == 0 ? static_cast<int>(msg.wParam) : 0;
}
