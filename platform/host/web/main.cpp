// The program's start in the browser: the screen the page fits, the host's table, the
// program's entry point. The program's blocking loops wait in events.cpp, which gives the
// page back meanwhile (Asyncify), so they run here unchanged.
#include <emscripten.h>

#include <string>

#include "platform/host.h"
#include "platform/host/web/help.h"
#include "platform/host/web/state.h"
#include "platform/random.h"
#include "platform/resource.h"
#include "platform/window.h"

// The page's listeners start, handed the numbers of the events they queue.
EM_JS(void, tessel_web_listen,
      (int press, int move, int release, int keyDown, int keyUp, int ch, int focusIn, int focusOut,
       int wheel, int suspend, int pageResized),
      {
        Module.tesselPage.start({
          Press : press,
          Move : move,
          Release : release,
          KeyDown : keyDown,
          KeyUp : keyUp,
          Char : ch,
          FocusIn : focusIn,
          FocusOut : focusOut,
          Wheel : wheel,
          Suspend : suspend,
          PageResized : pageResized
        });
      });
EM_JS(void, tessel_web_ended, (), { Module.tesselPage.ended(); });
// The program refuses to start, for the reason `text` (UTF-8): the page says so.
EM_JS(void, tessel_web_refused, (const char* text),
      { Module.tesselPage.refused(UTF8ToString(text)); });

namespace web {

WebHost wh;

namespace {

// What a browser has not: other programs (but the help, shown as a page: help.cpp), an
// instance registry, ending signals (the page's end is storage.js's).
bool StartProcess(LPCWSTR application, LPCWSTR commandLine) {
  return StartHelp(application, commandLine);
}

const Host webHost = {
    .name = "web",
    .screenSize = ScreenSize,
    .now = Now,
    .pollEvent = Poll,
    .waitEvent = Wait,
    .present = Present,
    .raise = Raise,
    .setTitle = SetTitle,
    .watchDescriptor = nullptr,
    .playSound = PlaySound,
    .sharesWindows = false,
    .startProcess = StartProcess,
    .registryWritten = RegistryWritten,
    .textInput = TextInput,
    .keepGame = KeepGame,
    .keptGame = KeptGame,
};

}  // namespace

}  // namespace web

using namespace web;

int main() {
  wh.start = emscripten_get_now();
  // The address's ?seed= is TESSEL_SEED, refused as the desktop refuses it at its start.
  std::string refusal;
  if (!CheckSeedSetting(&refusal)) {
    tessel_web_refused(refusal.c_str());
    return 2;
  }
  MeasurePage(&wh.pageWidth, &wh.pageHeight, &wh.pixelRatio);
  FitPage();
  auto number = [](HostEventKind kind) { return static_cast<int>(kind); };
  tessel_web_listen(number(HostEventKind::Press), number(HostEventKind::Move),
                    number(HostEventKind::Release), number(HostEventKind::KeyDown),
                    number(HostEventKind::KeyUp), number(HostEventKind::Char),
                    number(HostEventKind::FocusIn), number(HostEventKind::FocusOut),
                    number(HostEventKind::Wheel), number(HostEventKind::Suspend), PAGE_RESIZED);
  InstallHost(&webHost);
  PresetFirstVisit();
  char16_t commandLine[] = u"";
  int code = WinMain(GetModuleHandle(nullptr), nullptr, commandLine, SW_SHOW);
  ShutdownWindowManager();
  tessel_web_ended();
  return code;
}
