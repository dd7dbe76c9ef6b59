// LoadLibrary beside only the German component: English is asked for and the German one
// is read, as for any language without a component of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/process.h"
#include "platform/resource.h"
#include "tests/language/support.h"

namespace {

TEST(LanguageLoaderWithoutEnglish, FallsBackToTheGermanComponent) {
  // The program searches the test's own install folder, which holds no component.
  ASSERT_EQ(proc::ProgramFolders().back(), INSTALL_FOLDER);
  ASSERT_NE(access(INSTALL_FOLDER "/lang/en/TesselLangComp.dll", F_OK), 0);
  const LanguageEnvironment cases[] = {
      {"en", nullptr, nullptr, nullptr},
      {nullptr, nullptr, nullptr, "en_US.UTF-8"},
      {"de", nullptr, nullptr, nullptr},
      {nullptr, nullptr, nullptr, nullptr},
  };
  for (const LanguageEnvironment& env : cases) {
    langtest::ScopedLanguage language(env);
    HMODULE component = LoadLibrary(u"TesselLangComp.dll");
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(langtest::LibraryString(component, 17), "Spielende.");
    EXPECT_TRUE(FreeLibrary(component));
  }
}

}  // namespace
