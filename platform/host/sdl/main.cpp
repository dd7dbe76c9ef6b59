// The program's start on the desktop: read the settings, open the display, run the
// program's entry point, close everything.
#include <cstdio>
#include <string>

#include "platform/gdi/font.h"
#include "platform/host.h"
#include "platform/host/sdl/sdl_host.h"
#include "platform/resource.h"
#include "platform/utf.h"
#include "platform/window.h"

int main(int argc, char** argv) {
  SdlSettings settings;
  std::string error;
  if (!ReadSdlSettings(&settings, &error)) {
    std::fprintf(stderr, "tessel: %s\n", error.c_str());
    return 1;
  }
  // fontconfig reads its configuration and font list while SDL opens the display.
  gdi::StartLoadingFonts();
  switch (StartSdlHost(settings, &error)) {
    case SdlStart::Started:
      break;
    case SdlStart::NoDisplay:
      std::fprintf(stderr, "tessel: %s\n", error.c_str());
      return 1;
    case SdlStart::NoWindow:
      std::fprintf(stderr, "tessel: %s; try a smaller TESSEL_SCREEN or TESSEL_SCALE\n",
                   error.c_str());
      return 1;
  }
  std::string joined;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) joined += ' ';
    joined += argv[i];
  }
  std::u16string commandLine = Utf8ToUtf16(joined);
  int code = WinMain(GetModuleHandle(nullptr), nullptr, commandLine.data(), SW_SHOW);
  ShutdownWindowManager();
  StopSdlHost();
  return code;
}
