// The game's help file: it reads without trouble, every link leads to a section, the
// contents link every section, it names the commands as the language component does, the
// build puts it beside the programs, and the viewer follows each entry of its contents.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/process/internal.h"
#include "platform/utf.h"
#include "platform/window.h"
#include "tests/help/support.h"
#include "tools/helpviewer/viewer.h"

namespace {

// Reads the German help file from the source tree, not the built copy.
std::string SourceHelp() {
  return ReadText(std::string(TESSEL_SOURCE_FOLDER) + "/resources/help/" + HELP_FILE);
}

TEST(HelpFile, ReadsWithATitleAndEveryLinkLeadsToAnId) {
  HelpDocument doc = Parse(SourceHelp());
  EXPECT_EQ(doc.title, u"The Tessel – Hilfe");
  std::set<std::u16string> ids, targets;
  for (const HelpBlock& b : doc.blocks) {
    // set::insert returns false in second for an id already present, so an id used twice fails
    // here.
    for (const std::u16string& id : b.ids) EXPECT_TRUE(ids.insert(id).second) << "twice";
    for (const HelpRun& run : b.runs)
      if (!run.link.empty()) targets.insert(run.link);
  }
  // At least one link must exist, so the check below does not pass on an empty set.
  EXPECT_FALSE(targets.empty());
  for (const std::u16string& target : targets)
    EXPECT_TRUE(ids.count(target)) << "no section " << Utf16ToUtf8(target);
}

TEST(HelpFile, TheContentsLinkEverySection) {
  HelpDocument doc = Parse(SourceHelp());
  std::set<std::u16string> contents;
  size_t i = 0;
  while (i < doc.blocks.size() && doc.blocks[i].kind != BlockKind::Bullet) ++i;
  for (; i < doc.blocks.size() && doc.blocks[i].kind == BlockKind::Bullet; ++i)
    for (const HelpRun& run : doc.blocks[i].runs)
      if (!run.link.empty()) contents.insert(run.link);
  for (const HelpBlock& b : doc.blocks) {
    if (b.kind != BlockKind::Heading2 && b.kind != BlockKind::Heading3) continue;
    // Every level-2 and level-3 heading except the contents' own heading must have an id, and its
    // first id must be linked from the contents. at(0) throws rather than reading past a heading
    // with no runs.
    if (b.runs.at(0).text == u"Inhalt") continue;
    ASSERT_FALSE(b.ids.empty()) << Utf16ToUtf8(b.runs.at(0).text);
    EXPECT_TRUE(contents.count(b.ids[0])) << Utf16ToUtf8(b.runs.at(0).text);
  }
}

TEST(HelpFile, NamesTheCommandsAsTheLanguageComponentDoes) {
  std::string rc = ReadText(std::string(TESSEL_SOURCE_FOLDER) + "/langcomp/TesselLangComp.rc");
  // Removes the & access-key marks from the resource script, so "&Neu..." compares as "Neu...".
  std::erase(rc, '&');
  std::string shown = ShownText(Parse(SourceHelp()));
  for (const char* name : {"\"Spiel\"",
                           "\"Optionen\"",
                           "\"Hilfe\"",
                           "\"Neu...\"",
                           "\"Anhalten\"",
                           "\"Nächster Spieler\"",
                           "\"Rückgängig\"",
                           "\"Bestenliste...\"",
                           "\"Beenden\"",
                           "\"Einstellungen...\"",
                           "\"Hilfethemen\"",
                           "\"Info über...\"",
                           "\"Ton\"",
                           "\"Autom. Spielerwechsel\"",
                           "\"Animation\"",
                           "\"schnell (blinken)\"",
                           "\"normal\"",
                           "\"langsam\"",
                           "\"Neues Spiel\"",
                           "\"Spieler weiß\"",
                           "\"Spieler schwarz\"",
                           "\"Mensch\"",
                           "\"Computer\"",
                           "\"Geben Sie Ihren Namen ein:\"",
                           "\"Der weiße Spieler hat gewonnen.\"",
                           "\"Der schwarze Spieler hat gewonnen.\"",
                           "\"Spielende.\""}) {
    std::string quoted = name;
    EXPECT_NE(rc.find(quoted), std::string::npos) << "the game no longer says " << quoted;
    // substr drops the surrounding quotes, so the help only has to contain the bare name.
    EXPECT_NE(shown.find(quoted.substr(1, quoted.size() - 2)), std::string::npos)
        << "the help does not say " << quoted;
  }
}

// The help in each language, with the words of the game that it must use and the wrong
// words for the same things that it must not.
struct HelpWords {
  const char* file;                     // below resources/help/
  std::vector<const char*> handingOn;   // what the first section says about the next turn
  std::vector<const char*> wrongWords;  // the game removes, and a refused piece returns
};

// One entry for each language: the German file under HELP_FILE and the English one under en/.
const HelpWords HELP_WORDS[] = {
    {HELP_FILE,
     {"grünen Pfeil", " n ", "Eingabetaste", "Autom. Spielerwechsel", "Zug des Computers"},
     {"schlag", "Schlag", "springt er", "Reihe aus drei", "geschlossenen Reihe"}},
    {"en/Tessel Help.htc",
     {"green arrow", " n ", "Enter", "Auto next player", "after the computer's moves too"},
     {"captur", "springs back", "jumps back", "row of three", "closed row"}},
};

std::string HelpIn(const HelpWords& w) {
  return ReadText(std::string(TESSEL_SOURCE_FOLDER) + "/resources/help/" + w.file);
}

// The blocks from the first section's heading (the one after the contents) to the next.
HelpDocument FirstSection(const HelpDocument& doc) {
  HelpDocument section;
  bool contentsSeen = false;
  // Trace: the first Heading2 (the contents) only sets contentsSeen; following blocks are skipped
  // while section is empty; the next Heading2 is pushed along with every non-Heading2 block after
  // it (Heading3 included); the third Heading2 breaks. The returned document has no title.
  for (const HelpBlock& b : doc.blocks) {
    bool heading = b.kind == BlockKind::Heading2;
    if (heading && !section.blocks.empty()) break;
    if (heading && contentsSeen) section.blocks.push_back(b);
    if (heading) contentsSeen = true;
    if (!heading && !section.blocks.empty()) section.blocks.push_back(b);
  }
  return section;
}

TEST(HelpFile, TheFirstSectionSaysHowATurnIsHandedOn) {
  for (const HelpWords& w : HELP_WORDS) {
    HelpDocument first = FirstSection(Parse(HelpIn(w)));
    std::string shown = ShownText(first);
    ASSERT_FALSE(shown.empty()) << w.file;
    for (const char* words : w.handingOn)
      EXPECT_NE(shown.find(words), std::string::npos) << w.file << ": " << words;
    bool linksOn = false;
    for (const HelpBlock& b : first.blocks)
      for (const HelpRun& run : b.runs) linksOn |= run.link == u"wechsel";
    EXPECT_TRUE(linksOn) << w.file << ": no link to the section on the next player";
  }
}

TEST(HelpFile, UsesTheGamesOwnWords) {
  for (const HelpWords& w : HELP_WORDS) {
    std::string shown = ShownText(Parse(HelpIn(w)));
    for (const char* wrong : w.wrongWords)
      EXPECT_EQ(shown.find(wrong), std::string::npos) << w.file << " says " << wrong;
  }
}

TEST(HelpFile, LiesBesideThePrograms) {
  std::string path;
  ASSERT_TRUE(proc::FindInFolders(HELP_FILE, proc::ProgramFolders(), &path));
  // It must be found in the first program folder and be identical to the source file.
  EXPECT_EQ(path, proc::ProgramFolders().front() + "/" + HELP_FILE);
  EXPECT_EQ(ReadText(path), SourceHelp());
}

TEST(HelpFile, FitsNarrowAndWideScreens) {
  HelpDocument doc = Parse(SourceHelp());
  TextMeasure measure = FixedMeasure();
  for (int width : {160, 240, 480, 640}) {
    HelpLayout layout;
    LayOutHelp(doc, width, measure, &layout);
    for (const LaidText& t : layout.texts) {
      // At each width every laid text must start at or right of 0 and end within the width less
      // HELP_MARGIN.
      EXPECT_GE(t.x, 0) << width;
      EXPECT_LE(t.x + t.width, width - HELP_MARGIN) << Utf16ToUtf8(t.text) << " at " << width;
    }
    for (const HelpBlock& b : doc.blocks)
      for (const std::u16string& id : b.ids) {
        // Only FindAnchor's result matters; top is not checked.
        int top;
        EXPECT_TRUE(FindAnchor(layout, id, &top)) << Utf16ToUtf8(id);
      }
  }
}

TEST(HelpFile, TheViewerFollowsEveryEntryOfTheContents) {
  headless::Start(480, 640);
  HWND window = OpenHelpWindow(nullptr, u"Tessel Help.htc", proc::ProgramFolders());
  ASSERT_NE(window, nullptr);
  headless::RunUntilIdle();
  EXPECT_EQ(headless::HostTitle(), u"The Tessel – Hilfe");
  RECT client;
  GetClientRect(window, &client);
  const HelpLayout& layout = ShownHelpLayout();
  // The furthest the view can scroll. For a layout 3000 high in a client 640 high it is 2360, so
  // an anchor below that cannot reach the top.
  int maxScroll = layout.height - client.bottom;
  int followed = 0;
  for (const LinkArea& link : layout.links) {
    // Only links inside the first screen are tapped, since Home scrolls back to the top before
    // each tap; links back to the contents are skipped.
    if (link.rect.bottom > client.bottom || link.target == u"inhalt") continue;
    headless::Key(VK_HOME);
    headless::RunUntilIdle();
    POINT p{(link.rect.left + link.rect.right) / 2, (link.rect.top + link.rect.bottom) / 2};
    ClientToScreen(window, &p);
    headless::Tap(p.x, p.y);
    headless::RunUntilIdle();
    int top = 0;
    ASSERT_TRUE(FindAnchor(layout, link.target, &top));
    // The viewer scrolls the anchor to HELP_MARGIN below the top, clamped to maxScroll.
    EXPECT_EQ(HelpScrollTop(), std::min(top - HELP_MARGIN, maxScroll)) << Utf16ToUtf8(link.target);
    ++followed;
  }
  // At least 9 contents entries must have been followed.
  EXPECT_GE(followed, 9);
  headless::Stop();
}

}  // namespace
