// The choice of the user's language from the environment, the folders of a language's
// files, and the path of the language component in temporary folder trees.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/language.h"
#include "platform/res/language.h"
#include "tests/language/support.h"

namespace {

// Each column is one environment variable, nullptr for unset, and code is the language expected;
// the rows check precedence, which TESSEL_LANG values count, and how a locale string is parsed.
TEST(LanguageChoice, TesselLangThenTheFirstLocaleVariableThatIsSet) {
  const struct {
    const char* tesselLang;
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* code;
  } cases[] = {
      {nullptr, nullptr, nullptr, nullptr, ""},
      // TESSEL_LANG wins when it is exactly a code the platform knows.
      {"de", nullptr, nullptr, nullptr, "de"},
      {"en", nullptr, nullptr, nullptr, "en"},
      {"en", "de_DE.UTF-8", "de_DE.UTF-8", "de_DE.UTF-8", "en"},
      {"de", "en_US.UTF-8", nullptr, "en_GB", "de"},
      // Anything else is ignored as if it were unset, and the locale decides.
      {"fr", nullptr, nullptr, nullptr, ""},
      {"fr", nullptr, nullptr, "en_GB", "en"},
      {"../x", nullptr, nullptr, nullptr, ""},
      {"../x", nullptr, nullptr, "de_DE", "de"},
      {"EN", nullptr, nullptr, nullptr, ""},
      {"EN", nullptr, nullptr, "de_AT", "de"},
      {"", nullptr, nullptr, nullptr, ""},
      {"", nullptr, nullptr, "en_US.UTF-8", "en"},
      {"en_US", nullptr, nullptr, nullptr, ""},
      {" en", nullptr, nullptr, nullptr, ""},
      {"en/", nullptr, nullptr, nullptr, ""},
      {"lang/en", nullptr, nullptr, nullptr, ""},
      // LC_ALL over LC_MESSAGES over LANG; an empty one counts as unset.
      {nullptr, "en_US.UTF-8", "de_DE.UTF-8", "de_DE.UTF-8", "en"},
      {nullptr, "de_DE.UTF-8", "en_US.UTF-8", "en_US.UTF-8", "de"},
      {nullptr, nullptr, "en_US.UTF-8", "de_DE.UTF-8", "en"},
      {nullptr, nullptr, "de_DE.UTF-8", "en_US.UTF-8", "de"},
      {nullptr, "", "en_GB", "de_DE", "en"},
      {nullptr, "", "", "en_GB", "en"},
      {nullptr, "", "", "", ""},
      // The first that is set decides, even when it names no language.
      {nullptr, "C", "en_US.UTF-8", "en_US.UTF-8", ""},
      {nullptr, nullptr, "POSIX", "en_US.UTF-8", ""},
      {nullptr, nullptr, nullptr, "C", ""},
      {nullptr, nullptr, nullptr, "POSIX", ""},
      {nullptr, nullptr, nullptr, "C.UTF-8", ""},
      // Two letters a-z, then the end, '_', '.', '@' or '-'.
      {nullptr, nullptr, nullptr, "en_US.UTF-8", "en"},
      {nullptr, nullptr, nullptr, "de_AT", "de"},
      {nullptr, nullptr, nullptr, "en", "en"},
      {nullptr, nullptr, nullptr, "de.UTF-8", "de"},
      {nullptr, nullptr, nullptr, "de@euro", "de"},
      {nullptr, nullptr, nullptr, "en-GB", "en"},
      {nullptr, nullptr, nullptr, "fr_FR.UTF-8", "fr"},
      {nullptr, nullptr, nullptr, "english", ""},
      {nullptr, nullptr, nullptr, "e", ""},
      {nullptr, nullptr, nullptr, "EN_US", ""},
      {nullptr, nullptr, nullptr, "En_US", ""},
      {nullptr, nullptr, nullptr, "en/../x", ""},
      {nullptr, nullptr, nullptr, "../en", ""},
      {nullptr, nullptr, nullptr, "en ", ""},
      {nullptr, nullptr, nullptr, "e1_US", ""},
      {nullptr, nullptr, nullptr, "\xC3\xA9n_US", ""},
      {nullptr, nullptr, nullptr, "#!?&%", ""},
  };
  // Fields are set one by one, so each case is checked without reading the process environment.
  for (const auto& c : cases) {
    LanguageEnvironment env;
    env.tesselLang = c.tesselLang;
    env.lcAll = c.lcAll;
    env.lcMessages = c.lcMessages;
    env.lang = c.lang;
    // Prints a set value in quotes and an unset one as "-", so empty and unset differ in a failure
    // message.
    auto shown = [](const char* v) { return v != nullptr ? "\"" + std::string(v) + "\"" : "-"; };
    // TESSEL_LANG is taken only when it is exactly "de" or "en"; otherwise LC_ALL, LC_MESSAGES and
    // LANG are tried in that order, skipping empty ones, and the first set one decides. Its code
    // is its first two letters a-z when followed by the end, '_', '.', '@' or '-': "de@euro" gives
    // "de", "english" gives "". This path does not check the code is known, so "fr_FR.UTF-8" gives
    // "fr".
    EXPECT_EQ(LanguageFromEnvironment(env), c.code)
        << "TESSEL_LANG " << shown(c.tesselLang) << ", LC_ALL " << shown(c.lcAll)
        << ", LC_MESSAGES " << shown(c.lcMessages) << ", LANG " << shown(c.lang);
  }
}

// The same choice made from the process environment, with the variables set through a
// ScopedLanguage for each case.
TEST(LanguageChoice, TheProcessEnvironmentIsRead) {
  const struct {
    LanguageEnvironment env;
    const char* code;
  } cases[] = {
      {{"en", nullptr, nullptr, "de_DE"}, "en"},    {{nullptr, nullptr, nullptr, "de_DE"}, "de"},
      {{nullptr, "en_GB", nullptr, "de_DE"}, "en"}, {{"../x", nullptr, nullptr, "C"}, ""},
      {{nullptr, nullptr, nullptr, nullptr}, ""},
  };
  for (const auto& c : cases) {
    langtest::ScopedLanguage language(c.env);
    EXPECT_EQ(UserLanguage(), c.code);
  }
}

// For a translation's code each folder's lang/<code> is searched first, in folder order, then the
// folders themselves; any other code searches the folders alone. Among these codes only "en" is a
// translation, so "de", "fr", "EN", "" and ".." never add a lang path.
TEST(LanguageFolders, ATranslationsFoldersComeFirst) {
  const std::vector<std::string> folders = {"/a", "/b"};
  const struct {
    const char* code;
    bool translation;
    std::vector<std::string> searched;
  } cases[] = {
      {"en", true, {"/a/lang/en", "/b/lang/en", "/a", "/b"}},
      {"de", false, {"/a", "/b"}},
      {"fr", false, {"/a", "/b"}},
      {"EN", false, {"/a", "/b"}},
      {"", false, {"/a", "/b"}},
      {"..", false, {"/a", "/b"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsTranslation(c.code), c.translation) << c.code;
    EXPECT_EQ(LanguageFolders(c.code, folders), c.searched) << c.code;
  }
  // A folder that is unknown stays unknown and gets no lang/ of its own.
  EXPECT_EQ(LanguageFolders("en", {"", "/b"}), (std::vector<std::string>{"/b/lang/en", "", "/b"}));
}

// The cases show the order a/lang/en, b/lang/en, a, b: English installed in b/ wins over the
// German file in a/, and a missing English file falls back to the plain one. Other.dll in
// a/lang/en is passed over, a lang/fr copy is not used for "fr", and an upper-case name finds
// files named in upper case.
TEST(LibraryPath, TheLanguageComponentInTheUsersLanguageElseThePlainOne) {
  constexpr char COMPONENT[] = "TesselLangComp.dll";
  const struct {
    const char* what;
    std::vector<std::string> files;  // below the tree: in a/ (the program's) or b/ (installed)
    const char16_t* name;
    const char* utf8;
    const char* language;
    const char* found;  // below the tree; empty when none
  } cases[] = {
      {"English beside the program",
       {"a/TesselLangComp.dll", "a/lang/en/TesselLangComp.dll", "b/lang/en/TesselLangComp.dll"},
       u"TesselLangComp.dll",
       COMPONENT,
       "en",
       "a/lang/en/TesselLangComp.dll"},
      {"English installed before the German beside the program",
       {"a/TesselLangComp.dll", "b/lang/en/TesselLangComp.dll"},
       u"TesselLangComp.dll",
       COMPONENT,
       "en",
       "b/lang/en/TesselLangComp.dll"},
      {"English missing",
       {"a/TesselLangComp.dll", "b/TesselLangComp.dll"},
       u"TesselLangComp.dll",
       COMPONENT,
       "en",
       "a/TesselLangComp.dll"},
      {"English missing, German installed",
       {"b/TesselLangComp.dll"},
       u"TesselLangComp.dll",
       COMPONENT,
       "en",
       "b/TesselLangComp.dll"},
      {"German",
       {"a/TesselLangComp.dll", "a/lang/en/TesselLangComp.dll"},
       u"TesselLangComp.dll",
       COMPONENT,
       "de",
       "a/TesselLangComp.dll"},
      {"no language",
       {"a/TesselLangComp.dll", "a/lang/en/TesselLangComp.dll"},
       u"TesselLangComp.dll",
       COMPONENT,
       "",
       "a/TesselLangComp.dll"},
      {"unknown code",
       {"a/TesselLangComp.dll", "a/lang/fr/TesselLangComp.dll", "a/lang/en/TesselLangComp.dll"},
       u"TesselLangComp.dll",
       COMPONENT,
       "fr",
       "a/TesselLangComp.dll"},
      {"name in other case",
       {"a/TESSELLANGCOMP.DLL", "a/lang/en/TESSELLANGCOMP.DLL"},
       u"TESSELLANGCOMP.DLL",
       "TESSELLANGCOMP.DLL",
       "en",
       "a/lang/en/TESSELLANGCOMP.DLL"},
      {"another library",
       {"a/lang/en/Other.dll", "b/Other.dll"},
       u"Other.dll",
       "Other.dll",
       "en",
       "b/Other.dll"},
      {"another library only in lang/en",
       {"a/lang/en/Other.dll"},
       u"Other.dll",
       "Other.dll",
       "en",
       ""},
      {"none at all", {"a/lang/en/Other.dll"}, u"TesselLangComp.dll", COMPONENT, "en", ""},
  };
  for (const auto& c : cases) {
    langtest::TempTree tree;
    // The .keep files create a/ and b/ even in cases whose files lie elsewhere.
    tree.Write("a/.keep", "");
    tree.Write("b/.keep", "");
    for (const std::string& file : c.files) tree.Write(file, "x");
    std::string path;
    // The name goes in both as UTF-16 and as UTF-8, and the folders in the order program, then
    // installed.
    bool found =
        res::LibraryPath(c.name, c.utf8, c.language, {tree.path + "/a", tree.path + "/b"}, &path);
    // An empty found means the call must return false; otherwise the path must be the full path
    // under the tree.
    EXPECT_EQ(found, c.found[0] != 0) << c.what;
    if (found) {
      EXPECT_EQ(path, tree.path + "/" + c.found) << c.what;
    }
  }
}

}  // namespace
