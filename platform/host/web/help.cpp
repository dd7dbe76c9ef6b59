// The help in the browser. The desktop's help viewer looks for the help file in the
// language's folder first (LanguageFolders) and shows the one it finds; the page carries the
// same two files, where the program's file system has them, and the site has each as a page
// (help/<code>/index.html, made by cmake/TesselWebApp.cmake). So the host looks the file up
// by the viewer's own rule and opens the page of the language whose file it found.
#include "platform/host/web/help.h"

#include <emscripten.h>

#include <string>

#include "platform/language.h"
#include "platform/process.h"

// Opens the page at `url` (relative to the site) in the panel over the game; `language`
// names the language of the panel's own texts.
EM_JS(void, tessel_web_open_help, (const char* url, const char* language),
      { Module.tesselHelp.open(UTF8ToString(url), UTF8ToString(language)); });

namespace web {

namespace {

constexpr char16_t HELP_VIEWER[] = u"peghelp.exe";  // compared without case
constexpr char16_t HELP_FILE[] = u"Tessel Help.htc";
constexpr char HELP_FILE_UTF8[] = "Tessel Help.htc";

char16_t Lower(char16_t c) {
  return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 0x20) : c;
}

bool IsHelpViewer(LPCWSTR application) {
  if (application == nullptr) return false;
  size_t i = 0;
  for (; HELP_VIEWER[i] != 0; ++i)
    if (application[i] == 0 || Lower(application[i]) != HELP_VIEWER[i]) return false;
  return application[i] == 0;
}

// The language whose help file the viewer would show: the user's when its folder holds the
// file, else German, the program's own, whose file lies in the folders themselves. Empty
// when no folder holds the file.
std::string HelpLanguage() {
  std::string language = UserLanguage();
  std::vector<std::string> folders = proc::ProgramFolders();
  std::string path;
  if (!proc::FindInFolders(HELP_FILE_UTF8, LanguageFolders(language, folders), &path)) return {};
  if (IsTranslation(language)) {
    for (const std::string& folder : folders)
      if (path == folder + "/lang/" + language + "/" + HELP_FILE_UTF8) return language;
  }
  return LANGUAGE_GERMAN;
}

}  // namespace

bool StartHelp(LPCWSTR application, LPCWSTR commandLine) {
  if (!IsHelpViewer(application) || proc::CommandLineFile(commandLine) != HELP_FILE) return false;
  std::string language = HelpLanguage();
  if (language.empty()) return false;
  std::string url = "help/" + language + "/index.html";
  tessel_web_open_help(url.c_str(), language.c_str());
  return true;
}

}  // namespace web
