// The program's start in the browser: the screen the page fits, the host's table, the
// program's entry point. The program's blocking loops wait in events.cpp, which gives the
// page back meanwhile (Asyncify), so they run here unchanged.
#include <emscripten.h>

#include "platform/host.h"
#include "platform/host/web/help.h"
#include "platform/host/web/state.h"
#include "platform/resource.h"
#include "platform/window.h"

EM_JS(void, tessel_web_listen, (), { Module.tesselPage.start(); });
EM_JS(void, tessel_web_ended, (), { Module.tesselPage.ended(); });

namespace web {

WebHost wh;

namespace {

// What a browser has not: other programs (but the help, shown as a page: help.cpp), an
// instance registry, ending signals (the page's end is storage.js's).
bool StartProcess(LPCWSTR application, LPCWSTR commandLine) {
  return StartHelp(application, commandLine);
}

const Host webHost = {"web",   ScreenSize, Now,     Poll,      Wait,           Present,
                      Raise,   SetTitle,   nullptr, PlaySound, false,          StartProcess,
                      nullptr, nullptr,    nullptr, nullptr,   RegistryWritten};

}  // namespace

}  // namespace web

using namespace web;

int main() {
  wh.start = emscripten_get_now();
  MeasurePage(&wh.pageWidth, &wh.pageHeight, &wh.pixelRatio);
  FitPage();
  tessel_web_listen();
  InstallHost(&webHost);
  char16_t commandLine[] = u"";
  int code = WinMain(GetModuleHandle(nullptr), nullptr, commandLine, SW_SHOW);
  ShutdownWindowManager();
  tessel_web_ended();
  return code;
}
