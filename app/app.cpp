// The program's shared values.
#include "app/app.h"

// The shared handles, name and layout flag stay null or zero until start-up sets them.
HINSTANCE programModule = nullptr;
HINSTANCE langModule = nullptr;
HWND mainWindow = nullptr;
WCHAR appName[50] = {};
int portraitLayout = 0;

LPCWSTR GetAppName() {
  return appName;
}
