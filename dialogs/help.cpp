// Help through the platform's help viewer, which shows the game's help file by its name.
#include "dialogs/help.h"

#include <algorithm>
#include <iterator>

#include "platform/process.h"

namespace {

constexpr char16_t HELP_VIEWER[] = u"PegHelp.exe";
constexpr char16_t HELP_FILE[] = u"Tessel Help.htc";

}  // namespace

void ShowHelp() {
  // The command line is handed over writable, as the process start may change it.
  WCHAR commandLine[std::size(HELP_FILE)];
  std::copy(std::begin(HELP_FILE), std::end(HELP_FILE), commandLine);
  PROCESS_INFORMATION info{};
  CreateProcess(HELP_VIEWER, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr,
                &info);
}
