// LoadLibrary from a program with no component beside it, run in a folder that holds both
// components: the current folder is never searched, in any language.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/process.h"
#include "platform/resource.h"
#include "tests/language/support.h"

namespace {

TEST(LanguageLoaderInAnotherFolder, TheCurrentFolderIsNeverSearched) {
  // The program searches the test's own install folder, which holds no component.
  ASSERT_EQ(proc::ProgramFolders().back(), INSTALL_FOLDER);
  ASSERT_NE(access(INSTALL_FOLDER "/TesselLangComp.dll", F_OK), 0);
  langtest::TempTree cwd;
  ASSERT_TRUE(cwd.Copy(BUILT_FOLDER "/TesselLangComp.dll", "TesselLangComp.dll"));
  ASSERT_TRUE(cwd.Copy(BUILT_FOLDER "/lang/en/TesselLangComp.dll", "lang/en/TesselLangComp.dll"));
  ASSERT_TRUE(cwd.Copy(BUILT_FOLDER "/TesselLangComp.dll", "Other.dll"));
  char before[4096];
  ASSERT_NE(getcwd(before, sizeof before), nullptr);
  ASSERT_EQ(chdir(cwd.path.c_str()), 0);
  const struct {
    LanguageEnvironment env;
    const char16_t* name;
  } cases[] = {
      {{"en", nullptr, nullptr, nullptr}, u"TesselLangComp.dll"},
      {{"de", nullptr, nullptr, nullptr}, u"TesselLangComp.dll"},
      {{nullptr, nullptr, nullptr, nullptr}, u"TesselLangComp.dll"},
      {{nullptr, nullptr, nullptr, "en_US.UTF-8"}, u"TesselLangComp.dll"},
      {{"en", nullptr, nullptr, nullptr}, u"Other.dll"},
  };
  for (const auto& c : cases) {
    langtest::ScopedLanguage language(c.env);
    EXPECT_EQ(LoadLibrary(c.name), nullptr) << (c.env.tesselLang ? c.env.tesselLang : "-");
  }
  EXPECT_EQ(chdir(before), 0);
}

}  // namespace
