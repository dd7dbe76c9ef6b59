// The user's language from the environment, the folders of its files, and the path of the
// language component in that language.
#include "platform/language.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/res/language.h"

namespace {

// The languages with files of their own in lang/<code>/.
constexpr const char* TRANSLATIONS[] = {LANGUAGE_ENGLISH};

bool IsLowerLetter(char c) {
  return c >= 'a' && c <= 'z';
}

// The language of a locale name such as "de_DE.UTF-8"; empty for "C", "POSIX" or others.
std::string LocaleLanguage(const char* locale) {
  // The two letters are tested one after the other, so a one-letter locale never reads past its
  // terminator. "de_DE.UTF-8" gives "de", while "C", "POSIX" and "eng" give empty.
  if (!IsLowerLetter(locale[0]) || !IsLowerLetter(locale[1])) return {};
  char next = locale[2];
  if (next != 0 && next != '_' && next != '.' && next != '@' && next != '-') return {};
  return std::string(locale, 2);
}

char16_t FoldAscii(char16_t c) {
  // Only ASCII letters are folded, to upper case, so the name comparison ignores ASCII case alone.
  return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 0x20) : c;
}

bool IsLanguageComponent(std::u16string_view name) {
  std::u16string_view component = res::LANGUAGE_COMPONENT;
  if (name.size() != component.size()) return false;
  for (size_t i = 0; i < name.size(); ++i)
    if (FoldAscii(name[i]) != FoldAscii(component[i])) return false;
  return true;
}

}  // namespace

std::string LanguageFromEnvironment(const LanguageEnvironment& env) {
  // TESSEL_LANG decides only when it equals one of the two known codes exactly. Any other value
  // falls through to the locale variables.
  if (env.tesselLang != nullptr) {
    for (const char* code : {LANGUAGE_GERMAN, LANGUAGE_ENGLISH})
      if (std::strcmp(env.tesselLang, code) == 0) return code;
  }
  // The first non-empty variable decides even when it yields no language. With LC_ALL="C" and
  // LANG="de_DE" the result is empty.
  for (const char* locale : {env.lcAll, env.lcMessages, env.lang})
    if (locale != nullptr && locale[0] != 0) return LocaleLanguage(locale);
  return {};
}

std::string UserLanguage() {
  LanguageEnvironment env;
  env.tesselLang = std::getenv("TESSEL_LANG");
  env.lcAll = std::getenv("LC_ALL");
  env.lcMessages = std::getenv("LC_MESSAGES");
  env.lang = std::getenv("LANG");
  return LanguageFromEnvironment(env);
}

bool IsTranslation(const std::string& code) {
  for (const char* known : TRANSLATIONS)
    if (code == known) return true;
  return false;
}

// For a translation, each non-empty folder's lang/<code> comes first, then every given folder in
// order, empty ones included. For folders {"/a", ""} the list is {"/a/lang/<code>", "/a", ""}.
std::vector<std::string> LanguageFolders(const std::string& code,
                                         const std::vector<std::string>& folders) {
  std::vector<std::string> result;
  if (IsTranslation(code)) {
    for (const std::string& folder : folders)
      if (!folder.empty()) result.push_back(folder + "/lang/" + code);
  }
  result.insert(result.end(), folders.begin(), folders.end());
  return result;
}

namespace res {

// Only the language component gets the language folders. searched is cleared and then records each
// non-empty folder tried, up to the one where the file exists. The first existing file wins.
bool LibraryPath(std::u16string_view fileName, const std::string& utf8Name,
                 const std::string& language, const std::vector<std::string>& folders,
                 std::string* path, std::vector<std::string>* searched) {
  std::vector<std::string> candidates =
      IsLanguageComponent(fileName) ? LanguageFolders(language, folders) : folders;
  if (searched != nullptr) searched->clear();
  for (const std::string& folder : candidates) {
    if (folder.empty()) continue;
    if (searched != nullptr) searched->push_back(folder);
    std::string candidate = folder + "/" + utf8Name;
    if (access(candidate.c_str(), F_OK) != 0) continue;
    *path = candidate;
    return true;
  }
  return false;
}

}  // namespace res
