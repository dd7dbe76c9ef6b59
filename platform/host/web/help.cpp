// The browser host's one other program, the help viewer: the help file, in the user's
// language where there is one, found where the viewer finds it, shown as a page of the
// browser in a window of its own. Every other program is refused.
#include <emscripten.h>

#include <cstring>
#include <string>

#include "platform/host/web/state.h"
#include "platform/language.h"
#include "platform/process/internal.h"
#include "platform/utf.h"

// The file at `path` of the program's file system as a page; false when the browser would
// not open a window.
EM_JS(bool, tessel_web_show_help, (const char* path),
      { return Module.tesselPage.showHelp(UTF8ToString(path)); });

namespace web {

bool StartProcess(LPCWSTR application, LPCWSTR commandLine) {
  const char* program = proc::MappedProgram(application);
  if (program == nullptr || std::strcmp(program, "tessel-help") != 0) return false;
  // The command line names the help file, perhaps in quotes, as it does for the viewer.
  std::u16string name = commandLine != nullptr ? commandLine : u"";
  size_t first = name.find_first_not_of(u' ');
  size_t last = name.find_last_not_of(u' ');
  name = first == std::u16string::npos ? std::u16string() : name.substr(first, last - first + 1);
  if (name.size() >= 2 && name.front() == u'"' && name.back() == u'"')
    name = name.substr(1, name.size() - 2);
  std::string path;
  if (!proc::FindInFolders(Utf16ToUtf8(name),
                           LanguageFolders(UserLanguage(), proc::ProgramFolders()), &path))
    return false;
  return tessel_web_show_help(path.c_str());
}

}  // namespace web
