// The help in the user's language: the viewer reads lang/<code>/ of each folder first for
// a translation and says in that language when a file is missing; the English help file
// reads without trouble, names the commands as the English component does, and the build
// puts it in lang/en beside the programs.
#include "platform/language.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "platform/headless.h"
#include "platform/process/internal.h"
#include "platform/utf.h"
#include "tests/help/support.h"
#include "tests/language/support.h"
#include "tools/helpviewer/viewer.h"

namespace {

// Reads the English help file from the source tree's en folder.
std::string EnglishHelp() {
  return ReadText(std::string(TESSEL_SOURCE_FOLDER) + "/resources/help/en/" + HELP_FILE);
}

// What the viewer shows for the command line, files from the folders only.
struct Shown {
  std::u16string title;
  std::string document;  // as Describe() gives it
};

// Starts a fresh headless session for each call, so cases do not share a window. A null window
// only fails an EXPECT, so Stop still runs.
Shown Open(const char16_t* commandLine, const std::vector<std::string>& folders) {
  headless::Start(480, 240);
  EXPECT_NE(OpenHelpWindow(nullptr, commandLine, folders), nullptr);
  headless::RunUntilIdle();
  Shown shown{headless::HostTitle(), Describe(ShownHelpDocument())};
  headless::Stop();
  return shown;
}

TEST(HelpLanguage, TheViewerReadsTheFileOfTheUsersLanguageFirst) {
  // first has the German files at the top and translations under lang/; second has only an English
  // file.
  TempTree first, second;
  first.Write("probe.htc", "<title>Deutsch</title><p>x</p>");
  first.Write("lang/en/probe.htc", "<title>English</title><p>x</p>");
  first.Write("lang/fr/probe.htc", "<title>Français</title><p>x</p>");
  first.Write("lang/de/probe.htc", "<title>lang/de</title><p>x</p>");
  first.Write("nur.htc", "<title>Nur deutsch</title><p>x</p>");
  second.Write("lang/en/zweiter.htc", "<title>Second, English</title><p>x</p>");
  first.Write("zweiter.htc", "<title>Erster, deutsch</title><p>x</p>");
  // In the expected titles, an "en" tessel setting or an en_GB locale gives the English file, and
  // "de" wins over en_GB. lang/fr and lang/de files exist but are never shown; "fr", "C", "../x"
  // and no setting all give the top-level file.
  const struct {
    LanguageEnvironment env;
    const char16_t* commandLine;
    const char16_t* title;
  } cases[] = {
      {{"en", nullptr, nullptr, nullptr}, u"probe.htc", u"English"},
      {{nullptr, nullptr, nullptr, "en_GB.UTF-8"}, u"probe.htc", u"English"},
      {{"de", nullptr, nullptr, "en_GB.UTF-8"}, u"probe.htc", u"Deutsch"},
      {{nullptr, nullptr, nullptr, nullptr}, u"probe.htc", u"Deutsch"},
      {{"fr", nullptr, nullptr, nullptr}, u"probe.htc", u"Deutsch"},
      {{nullptr, nullptr, nullptr, "fr_FR.UTF-8"}, u"probe.htc", u"Deutsch"},
      {{"../x", nullptr, nullptr, nullptr}, u"probe.htc", u"Deutsch"},
      {{nullptr, nullptr, nullptr, "C"}, u"probe.htc", u"Deutsch"},
      // Without an English file the German one is shown.
      {{"en", nullptr, nullptr, nullptr}, u"nur.htc", u"Nur deutsch"},
      // The English file of any folder comes before the German one of the first.
      {{"en", nullptr, nullptr, nullptr}, u"zweiter.htc", u"Second, English"},
      {{"de", nullptr, nullptr, nullptr}, u"zweiter.htc", u"Erster, deutsch"},
  };
  for (const auto& c : cases) {
    // Sets the language environment for this case only.
    langtest::ScopedLanguage language(c.env);
    EXPECT_EQ(Open(c.commandLine, {first.path, second.path}).title, c.title)
        << Utf16ToUtf8(c.commandLine) << " in " << (c.env.tesselLang ? c.env.tesselLang : "-")
        << "/" << (c.env.lang ? c.env.lang : "-");
  }
}

TEST(HelpLanguage, AMissingFileIsReportedInTheUsersLanguage) {
  TempTree folder;
  // "<p>" plus MAX_HELP_BYTES is 3 bytes over the limit, so this file is found but cannot be read.
  folder.Write("huge.htc", "<p>" + std::string(MAX_HELP_BYTES, 'x'));
  const struct {
    const char* code;
    const char16_t* commandLine;
    const char* line;
    const char16_t* title;
  } cases[] = {
      {"en", u"fehlt.htc", "The help file “fehlt.htc” was not found.", u"Help"},
      {"en", u"../probe.htc", "The help file “../probe.htc” was not found.", u"Help"},
      {"en", u"huge.htc", "The help file “huge.htc” cannot be read.", u"Help"},
      {"de", u"fehlt.htc", "Die Hilfedatei „fehlt.htc“ wurde nicht gefunden.", u"Hilfe"},
      {"de", u"huge.htc", "Die Hilfedatei „huge.htc“ kann nicht gelesen werden.", u"Hilfe"},
      {"fr", u"fehlt.htc", "Die Hilfedatei „fehlt.htc“ wurde nicht gefunden.", u"Hilfe"},
  };
  for (const auto& c : cases) {
    langtest::ScopedLanguage language(langtest::OnlyTesselLang(c.code));
    Shown shown = Open(c.commandLine, {folder.path});
    EXPECT_EQ(shown.title, c.title) << c.line;
    // The message is shown as the document's single paragraph.
    EXPECT_EQ(shown.document, std::string("P:") + c.line);
  }
}

TEST(HelpLanguage, TheEnglishFileLiesInLangEnBesideThePrograms) {
  langtest::ScopedLanguage english(langtest::OnlyTesselLang("en"));
  std::string path;
  // LanguageFolders("en", …) yields the folders to search; the file must turn up in lang/en of the
  // first program folder and match the source.
  ASSERT_TRUE(proc::FindInFolders(HELP_FILE, LanguageFolders("en", proc::ProgramFolders()), &path));
  EXPECT_EQ(path, proc::ProgramFolders().front() + "/lang/en/" + HELP_FILE);
  EXPECT_EQ(ReadText(path), EnglishHelp());
  EXPECT_EQ(Open(u"Tessel Help.htc", proc::ProgramFolders()).title, u"The Tessel – Help");
}

TEST(HelpLanguage, TheEnglishFileHasTheGermanOnesSectionsAndLinks) {
  HelpDocument english = Parse(EnglishHelp());
  HelpDocument german =
      Parse(ReadText(std::string(TESSEL_SOURCE_FOLDER) + "/resources/help/" + HELP_FILE));
  EXPECT_EQ(english.title, u"The Tessel – Help");
  // Flattens ids as "#id" and links as "->target" in document order, so the wording may differ but
  // the two files must have the same structure.
  auto outline = [](const HelpDocument& doc) {
    std::vector<std::string> parts;
    for (const HelpBlock& b : doc.blocks) {
      for (const std::u16string& id : b.ids) parts.push_back("#" + Utf16ToUtf8(id));
      for (const HelpRun& run : b.runs)
        if (!run.link.empty()) parts.push_back("->" + Utf16ToUtf8(run.link));
    }
    return parts;
  };
  EXPECT_EQ(outline(english), outline(german));
  std::set<std::u16string> ids;
  // Collects every id of the English file; each link must then lead to one of them.
  for (const HelpBlock& b : english.blocks) ids.insert(b.ids.begin(), b.ids.end());
  for (const HelpBlock& b : english.blocks) {
    for (const HelpRun& run : b.runs) {
      if (!run.link.empty()) {
        EXPECT_TRUE(ids.count(run.link)) << Utf16ToUtf8(run.link);
      }
    }
  }
}

TEST(HelpLanguage, TheEnglishFileNamesTheCommandsAsTheEnglishComponentDoes) {
  std::string rc = ReadText(std::string(TESSEL_SOURCE_FOLDER) + "/langcomp/en/TesselLangComp.rc");
  // As for the German file: & marks removed, each quoted name must appear in the script and,
  // without quotes, in the help.
  std::erase(rc, '&');
  std::string shown = ShownText(Parse(EnglishHelp()));
  for (const char* name : {"\"Game\"",
                           "\"Options\"",
                           "\"Help\"",
                           "\"New...\"",
                           "\"New Game...\"",
                           "\"End Game\"",
                           "\"Next Player\"",
                           "\"Undo\"",
                           "\"Best Times...\"",
                           "\"Exit\"",
                           "\"Settings...\"",
                           "\"Help Topics\"",
                           "\"About...\"",
                           "\"Sound\"",
                           "\"Auto next player\"",
                           "\"Animation\"",
                           "\"Fast (blinking)\"",
                           "\"Normal\"",
                           "\"Slow\"",
                           "\"New Game\"",
                           "\"White player\"",
                           "\"Black player\"",
                           "\"Human\"",
                           "\"Computer\"",
                           "\"Settings\"",
                           "\"Enter your name:\"",
                           "\"White has won.\"",
                           "\"Black has won.\"",
                           "\"Game over.\""}) {
    std::string quoted = name;
    EXPECT_NE(rc.find(quoted), std::string::npos) << "the game no longer says " << quoted;
    EXPECT_NE(shown.find(quoted.substr(1, quoted.size() - 2)), std::string::npos)
        << "the help does not say " << quoted;
  }
}

TEST(HelpLanguage, TheEnglishFileFitsNarrowAndWideScreens) {
  HelpDocument doc = Parse(EnglishHelp());
  TextMeasure measure = FixedMeasure();
  // At each width every laid text must end within the width less HELP_MARGIN.
  for (int width : {160, 240, 480, 640}) {
    HelpLayout layout;
    LayOutHelp(doc, width, measure, &layout);
    for (const LaidText& t : layout.texts)
      EXPECT_LE(t.x + t.width, width - HELP_MARGIN) << Utf16ToUtf8(t.text) << " at " << width;
  }
}

}  // namespace
