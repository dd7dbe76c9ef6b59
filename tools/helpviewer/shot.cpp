// tessel-help-shot: the help viewer on the headless host, saved as a picture, for the
// documentation. Usage: tessel-help-shot OUT.png [WIDTHxHEIGHT] [PAGES]
// shows "Tessel Help.htc" from beside the program on a screen of that size (default
// 480x240), PAGES pages down (default 0).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/headless.h"
#include "platform/screen.h"
#include "platform/window.h"
#include "tools/helpviewer/viewer.h"

namespace {

constexpr int MAX_PAGES = 100;

int Usage() {
  std::fprintf(stderr, "usage: tessel-help-shot OUT.png [WIDTHxHEIGHT] [PAGES]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 4) return Usage();
  int width = 480, height = 240, pages = 0;
  if (argc >= 3 && !ParseScreenSize(argv[2], &width, &height)) return Usage();
  if (argc == 4) {
    char* end = nullptr;
    long n = std::strtol(argv[3], &end, 10);
    if (end == argv[3] || *end != '\0' || n < 0 || n > MAX_PAGES) return Usage();
    pages = static_cast<int>(n);
  }
  headless::Start(width, height);
  WCHAR commandLine[] = u"Tessel Help.htc";
  HWND window = OpenHelpWindow(nullptr, commandLine, HelpFolders());
  if (window == nullptr) {
    std::fprintf(stderr, "tessel-help-shot: no viewer window\n");
    headless::Stop();
    return 1;
  }
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
  for (int i = 0; i < pages; ++i) headless::Key(VK_NEXT);
  headless::RunUntilIdle();
  const bool saved = headless::SaveScreenshot(argv[1]);
  headless::Stop();
  if (!saved) std::fprintf(stderr, "tessel-help-shot: cannot write %s\n", argv[1]);
  return saved ? 0 : 1;
}
