// A second process for the instance tests: it shows one window of the class and title
// given on the command line, says "ready", and says "raised" once another process has
// brought that window to the front. It gives up after a minute.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/headless.h"
#include "platform/window.h"

namespace {

std::u16string Wide(const char* text) {
  std::u16string out;
  for (const char* p = text; *p != '\0'; ++p)
    out += static_cast<char16_t>(static_cast<unsigned char>(*p));
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: window_probe CLASS TITLE\n");
    return 2;
  }
  std::u16string cls = Wide(argv[1]), title = Wide(argv[2]);
  headless::Start(100, 100);
  WNDCLASS wc{};
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = cls.c_str();
  RegisterClass(&wc);
  if (CreateWindow(cls.c_str(), title.c_str(), WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr,
                   nullptr, nullptr) == nullptr)
    return 3;
  std::printf("ready\n");
  std::fflush(stdout);
  for (int i = 0; i < 6000; ++i) {
    headless::RunUntilIdle();
    if (headless::Raises() > 0) {
      std::printf("raised\n");
      std::fflush(stdout);
      headless::Stop();
      return 0;
    }
    usleep(10000);
  }
  headless::Stop();
  return 1;
}
