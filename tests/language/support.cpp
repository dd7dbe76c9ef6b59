// The language variables of one case, temporary folder trees and strings of libraries.
#include "tests/language/support.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/resource.h"
#include "platform/utf.h"
#include "tests/support/files.h"

namespace langtest {

namespace {

// The same order is used for the values array and the saved_ slots, so index i means one variable
// throughout.
constexpr const char* VARIABLES[4] = {"TESSEL_LANG", "LC_ALL", "LC_MESSAGES", "LANG"};

void SetOrUnset(const char* name, const char* value) {
  // A null value removes the variable rather than setting it to an empty string.
  if (value != nullptr)
    setenv(name, value, 1);
  else
    unsetenv(name);
}

}  // namespace

ScopedLanguage::ScopedLanguage(const LanguageEnvironment& env) {
  const char* values[4] = {env.tesselLang, env.lcAll, env.lcMessages, env.lang};
  for (int i = 0; i < 4; ++i) {
    const char* old = getenv(VARIABLES[i]);
    // The value is copied now, since the pointer from getenv need not stay valid after the setenv
    // or unsetenv that follows.
    saved_[i] = Saved{old != nullptr, old != nullptr ? old : ""};
    SetOrUnset(VARIABLES[i], values[i]);
  }
}

ScopedLanguage::~ScopedLanguage() {
  for (int i = 0; i < 4; ++i)
    SetOrUnset(VARIABLES[i], saved_[i].set ? saved_[i].value.c_str() : nullptr);
}

TempTree::TempTree() {
  path = MakeTempFolder("tessel-lang");
  // EXPECT rather than ASSERT records the failure but lets construction finish with an empty path.
  EXPECT_FALSE(path.empty());
}

TempTree::~TempTree() {
  RemoveFolder(path);
}

std::string TempTree::Write(const std::string& name, const std::string& content) const {
  std::filesystem::path file = std::filesystem::path(path) / name;
  std::error_code ignored;
  // The error is ignored. If the folders cannot be made, the stream fails to open and nothing is
  // written, but the path is still returned.
  std::filesystem::create_directories(file.parent_path(), ignored);
  std::ofstream out(file, std::ios::binary);
  out << content;
  return file.string();
}

bool TempTree::Copy(const std::string& from, const std::string& name) const {
  std::filesystem::path file = std::filesystem::path(path) / name;
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  // With default options copy_file fails when the target exists, and then returns false.
  return std::filesystem::copy_file(from, file, error) && !error;
}

std::string LibraryString(HMODULE library, UINT id) {
  WCHAR buffer[128] = {};
  // LoadString copies at most 127 characters plus a terminator and returns the count copied, so
  // longer strings are cut. A count of 0 gives an empty string.
  int n = LoadString(library, id, buffer, 128);
  return n > 0 ? Utf16ToUtf8(std::u16string(buffer, static_cast<size_t>(n))) : std::string();
}

LanguageEnvironment OnlyTesselLang(const char* code) {
  LanguageEnvironment env;
  env.tesselLang = code;
  return env;
}

}  // namespace langtest
