// The user's language: chosen from the environment as the handheld's platform would from
// its settings, and the folders where files of that language are looked for. The loader
// picks the language component by it, and the help viewer its help file.
#pragma once

#include <string>
#include <vector>

// The codes of the languages the platform knows. German is the program's own: its files
// lie plainly in the folders; another language's lie in lang/<code>/ below them.
constexpr char LANGUAGE_GERMAN[] = "de";
constexpr char LANGUAGE_ENGLISH[] = "en";

// The values of the variables that name the user's language; null for one that is unset.
struct LanguageEnvironment {
  const char* tesselLang = nullptr;  // TESSEL_LANG: exactly "de" or "en", else ignored
  const char* lcAll = nullptr;       // LC_ALL
  const char* lcMessages = nullptr;  // LC_MESSAGES
  const char* lang = nullptr;        // LANG
};

// The two lower-case letters that name the language: TESSEL_LANG when it is "de" or "en",
// else the start of the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty,
// when two letters a-z begin it and the end, '_', '.', '@' or '-' follows them. Empty when
// none does (C, POSIX); the code may be one the platform does not know.
std::string LanguageFromEnvironment(const LanguageEnvironment& env);

// The user's language from the process's environment, as above.
std::string UserLanguage();

// True for a language other than German that the platform has files for.
bool IsTranslation(const std::string& code);

// The folders to search, in order, for a file of the language: for a translation,
// lang/<code> of each folder first; then the folders themselves.
std::vector<std::string> LanguageFolders(const std::string& code,
                                         const std::vector<std::string>& folders);
