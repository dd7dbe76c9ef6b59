// LoadLibrary with the built components beside the test program: the German one and the
// English one in lang/en/. The game asks for "TesselLangComp.dll" and gets the one of the
// user's language; string 17 says which ("Spielende." or "Game over.").
#include <gtest/gtest.h>

#include <string>

#include "platform/resource.h"
#include "tests/language/support.h"

namespace {

constexpr char GERMAN[] = "Spielende.";
constexpr char ENGLISH[] = "Game over.";
constexpr UINT GAME_OVER = 17;

TEST(LanguageLoader, TheComponentOfTheUsersLanguage) {
  const struct {
    LanguageEnvironment env;
    const char16_t* name;
    const char* gameOver;
  } cases[] = {
      {{"en", nullptr, nullptr, nullptr}, u"TesselLangComp.dll", ENGLISH},
      {{"de", nullptr, nullptr, nullptr}, u"TesselLangComp.dll", GERMAN},
      {{nullptr, nullptr, nullptr, nullptr}, u"TesselLangComp.dll", GERMAN},
      {{"fr", nullptr, nullptr, nullptr}, u"TesselLangComp.dll", GERMAN},
      {{"../x", nullptr, nullptr, nullptr}, u"TesselLangComp.dll", GERMAN},
      {{"EN", nullptr, nullptr, nullptr}, u"TesselLangComp.dll", GERMAN},
      {{nullptr, nullptr, nullptr, "en_US.UTF-8"}, u"TesselLangComp.dll", ENGLISH},
      {{nullptr, nullptr, nullptr, "de_DE.UTF-8"}, u"TesselLangComp.dll", GERMAN},
      {{nullptr, nullptr, nullptr, "fr_FR.UTF-8"}, u"TesselLangComp.dll", GERMAN},
      {{nullptr, nullptr, nullptr, "C.UTF-8"}, u"TesselLangComp.dll", GERMAN},
      {{nullptr, "de_AT", "en_GB", "en_GB"}, u"TesselLangComp.dll", GERMAN},
      {{nullptr, nullptr, "en_GB", "de_DE"}, u"TesselLangComp.dll", ENGLISH},
      {{"de", "en_US.UTF-8", nullptr, nullptr}, u"TesselLangComp.dll", GERMAN},
      {{"fr", nullptr, nullptr, "en_GB"}, u"TesselLangComp.dll", ENGLISH},
      // The name may lack its extension, as before.
      {{"en", nullptr, nullptr, nullptr}, u"TesselLangComp", ENGLISH},
  };
  for (const auto& c : cases) {
    langtest::ScopedLanguage language(c.env);
    HMODULE component = LoadLibrary(c.name);
    ASSERT_NE(component, nullptr) << c.gameOver;
    EXPECT_EQ(langtest::LibraryString(component, GAME_OVER), c.gameOver)
        << "TESSEL_LANG " << (c.env.tesselLang ? c.env.tesselLang : "-") << ", LANG "
        << (c.env.lang ? c.env.lang : "-");
    EXPECT_EQ(GetModuleHandle(u"TesselLangComp.dll"), component);
    // Freed, it is forgotten, and the next case reads its own language's file.
    EXPECT_TRUE(FreeLibrary(component));
  }
}

TEST(LanguageLoader, ALoadedComponentIsSharedUntilFreed) {
  langtest::ScopedLanguage english(langtest::OnlyTesselLang("en"));
  HMODULE first = LoadLibrary(u"TesselLangComp.dll");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(LoadLibrary(u"TesselLangComp.dll"), first);
  EXPECT_TRUE(FreeLibrary(first));
  EXPECT_TRUE(FreeLibrary(first));
}

}  // namespace
