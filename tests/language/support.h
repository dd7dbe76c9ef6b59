// Shared by the language tests: the language variables set for one case and restored
// after it, a temporary folder tree, and the text of a string of a loaded library.
#pragma once

#include <string>

#include "platform/language.h"
#include "platform/types.h"

namespace langtest {

// Sets TESSEL_LANG, LC_ALL, LC_MESSAGES and LANG to the values (null unsets) and puts the
// earlier values back when it goes.
class ScopedLanguage {
 public:
  explicit ScopedLanguage(const LanguageEnvironment& env);
  ~ScopedLanguage();
  ScopedLanguage(const ScopedLanguage&) = delete;
  ScopedLanguage& operator=(const ScopedLanguage&) = delete;

 private:
  struct Saved {
    bool set = false;
    std::string value;
  };
  Saved saved_[4];
};

// A fresh folder under the system's temporary folder, removed with everything in it.
struct TempTree {
  std::string path;
  TempTree();
  ~TempTree();
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;
  // Writes a file (name relative to the folder; its folders are made); returns its path.
  std::string Write(const std::string& name, const std::string& content) const;
  // Copies a file into the tree under the name; false when it could not.
  bool Copy(const std::string& from, const std::string& name) const;
};

// The string of that number in a library as UTF-8; empty when it has none.
std::string LibraryString(HMODULE library, UINT id);

// An environment of TESSEL_LANG alone.
LanguageEnvironment OnlyTesselLang(const char* code);

}  // namespace langtest
