// The two language components side by side (see component.h).
#include "tests/english/component.h"

#include <cwctype>

#include "platform/utf.h"
#include "tests/content/reader.h"

HMODULE GermanComponent() {
  // A function-local static, so the library is loaded once on first call; a failed load stays null
  // for every later call.
  static HMODULE german = LoadLibrary(GERMAN_FILE);
  return german;
}

HMODULE EnglishComponent() {
  static HMODULE english = LoadLibrary(ENGLISH_FILE);
  return english;
}

std::string ComponentPath(const char16_t* file) {
  return ProgramFolder() + "/" + Narrow(file);
}

std::u16string ComponentString(HMODULE module, UINT id) {
  char16_t buffer[1024] = {};
  int n = LoadString(module, id, buffer, 1024);
  // A count of zero or below gives an empty string instead of reading the buffer.
  return std::u16string(buffer, n > 0 ? static_cast<size_t>(n) : 0);
}

char16_t Mnemonic(const std::u16string& label) {
  // Stopping one short of the end means a trailing '&' marks nothing; for "Save && &Quit" the "&&"
  // is skipped whole and 'q' is returned.
  for (size_t i = 0; i + 1 < label.size(); ++i) {
    if (label[i] != u'&') continue;
    if (label[i + 1] != u'&') return static_cast<char16_t>(std::towlower(label[i + 1]));
    ++i;
  }
  return 0;
}

bool HasGermanLetter(const std::u16string& text) {
  return text.find_first_of(u"äöüÄÖÜß") != std::u16string::npos;
}

std::string Narrow(const std::u16string& text) {
  return Utf16ToUtf8(text);
}
