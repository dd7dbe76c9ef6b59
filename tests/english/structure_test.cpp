// The English language component against the German one, read from both compiled files:
// the same strings, menus, dialogs, icon and version block under the same numbers, with
// only the texts and the language changed (and a control widened into empty room where its
// English text is longer), every text filled and translated, and the mnemonics of each
// menu level and each dialog distinct.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/dialog.h"
#include "platform/resource.h"
#include "tests/content/reader.h"
#include "tests/english/component.h"

namespace {

constexpr size_t STRING_BUFFER = 198;  // the program loads every text into 198 characters
constexpr size_t TOOLTIP_BUFFER = 44;  // a tooltip, terminator included; longer ones are cut
constexpr UINT FIRST_TOOLTIP = 5, LAST_TOOLTIP = 11;

// Texts that read the same in both languages; any other English text differs from the
// German one it replaces.
const std::set<std::u16string> SAME_IN_BOTH = {
    u"www.varo.example",
    u"© 2026",
    u"Version 1.2",
    u"Design:",
    u"Setup:",
    u"Have more fun...",
    u"Computer",
    u"&Animation",
    u"--------------------------------------------------------------------------------",
};

// Every text of one menu level or dialog and its German counterpart, in order.
using TextPairs = std::vector<std::pair<std::u16string, std::u16string>>;

// Each text is filled where the German one is, translated, marks a mnemonic where the
// German one does, and no two of them mark the same one.
void ExpectTranslatedLabels(const TextPairs& texts, const std::string& where) {
  std::map<char16_t, std::u16string> englishMarks, germanMarks;
  for (const auto& [english, german] : texts) {
    std::string at = where + ": \"" + Narrow(english) + "\" for \"" + Narrow(german) + "\"";
    EXPECT_EQ(english.empty(), german.empty()) << at;
    EXPECT_FALSE(HasGermanLetter(english)) << at;
    EXPECT_TRUE(german.empty() || SAME_IN_BOTH.contains(german) || english != german)
        << at << ": untranslated";
    EXPECT_EQ(Mnemonic(english) != 0, Mnemonic(german) != 0) << at << ": mnemonic as in German";
    for (auto [marks, text] : {std::pair{&englishMarks, english}, {&germanMarks, german}}) {
      char16_t mark = Mnemonic(text);
      if (mark == 0) continue;
      auto [it, added] = marks->emplace(mark, text);
      EXPECT_TRUE(added) << where << ": \"" << Narrow(text) << "\" and \"" << Narrow(it->second)
                         << "\" share a mnemonic";
    }
  }
}

// ---------------------------------------------------------------------------------------
// Strings

std::set<UINT> StringIds(HMODULE module) {
  std::set<UINT> ids;
  for (UINT id = 0; id < 4096; ++id)
    if (!ComponentString(module, id).empty()) ids.insert(id);
  return ids;
}

size_t Lines(const std::u16string& s) {
  return 1 + static_cast<size_t>(std::count(s.begin(), s.end(), u'\n'));
}

bool Blank(const std::u16string& s) {
  return s.find_first_not_of(u' ') == std::u16string::npos;
}

class Components : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(GermanComponent(), nullptr) << Narrow(GERMAN_FILE) << " did not load";
    ASSERT_NE(EnglishComponent(), nullptr) << Narrow(ENGLISH_FILE) << " did not load";
  }
};

TEST_F(Components, EnglishHasExactlyTheGermanStringNumbers) {
  std::set<UINT> german = StringIds(GermanComponent());
  EXPECT_FALSE(german.empty());
  EXPECT_EQ(StringIds(EnglishComponent()), german);
}

// A blank string separates blocks of credits and stays blank; every other string is filled,
// translated, has the German one's lines and fits the program's buffers.
TEST_F(Components, EveryEnglishStringIsATranslationOfTheSameShape) {
  for (UINT id : StringIds(GermanComponent())) {
    std::u16string german = ComponentString(GermanComponent(), id);
    std::u16string english = ComponentString(EnglishComponent(), id);
    SCOPED_TRACE("string " + std::to_string(id) + ": \"" + Narrow(english) + "\"");
    EXPECT_EQ(Blank(english), Blank(german));
    if (Blank(german)) {
      EXPECT_EQ(english, german);
      continue;
    }
    EXPECT_FALSE(HasGermanLetter(english));
    EXPECT_TRUE(SAME_IN_BOTH.contains(german) || english != german) << "untranslated";
    EXPECT_EQ(Lines(english), Lines(german));
    EXPECT_LT(english.size(), STRING_BUFFER);
    EXPECT_TRUE(id < FIRST_TOOLTIP || id > LAST_TOOLTIP || english.size() < TOOLTIP_BUFFER)
        << "a tooltip is cut to " << TOOLTIP_BUFFER - 1 << " characters";
    EXPECT_EQ(english.front() == u' ', german.front() == u' ') << "no stray leading blank";
  }
}

struct StringCase {
  UINT id;
  const char16_t* text;
};

// The wording agreed for the questions and announcements of a game.
const StringCase AGREED_STRINGS[] = {
    {4, u"Do you really want to end the current game?"},
    {5, u"New Game..."},
    {6, u"Next Player"},
    {7, u"End Game"},
    {9, u"Best Times..."},
    {10, u"Sound"},
    {17, u"Game over."},
    {18, u"Congratulations!"},
    {19, u"White has won."},
    {20, u"Black has won."},
};

TEST_F(Components, AgreedEnglishTexts) {
  for (const StringCase& c : AGREED_STRINGS)
    EXPECT_EQ(ComponentString(EnglishComponent(), c.id), c.text) << "string " << c.id;
}

// ---------------------------------------------------------------------------------------
// Menus

std::vector<MenuItem> MenuOf(HMODULE module, WORD id) {
  std::vector<MenuItem> items;
  std::string error;
  EXPECT_TRUE(ParseMenu(ResourceBytes(module, RT_MENU, id), items, error)) << error;
  return items;
}

// Same items with the same flags, numbers and popups; then the labels of the level.
void ExpectSameMenu(const std::vector<MenuItem>& english, const std::vector<MenuItem>& german,
                    const std::string& where) {
  ASSERT_EQ(english.size(), german.size()) << where;
  TextPairs labels;
  for (size_t i = 0; i < german.size(); ++i) {
    std::string at = where + " item " + std::to_string(i);
    EXPECT_EQ(english[i].flags, german[i].flags) << at;
    EXPECT_EQ(english[i].id, german[i].id) << at;
    labels.push_back({english[i].text, german[i].text});
    ExpectSameMenu(english[i].items, german[i].items, at);
  }
  ExpectTranslatedLabels(labels, where);
}

class MenuTemplate : public Components, public ::testing::WithParamInterface<WORD> {};

TEST_P(MenuTemplate, EnglishHasTheGermanItemsTranslated) {
  std::vector<MenuItem> german = MenuOf(GermanComponent(), GetParam());
  ASSERT_FALSE(german.empty());
  ExpectSameMenu(MenuOf(EnglishComponent(), GetParam()), german,
                 "menu " + std::to_string(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Menus, MenuTemplate, ::testing::Values(102, 105),
                         [](const auto& info) { return "Menu" + std::to_string(info.param); });

// ---------------------------------------------------------------------------------------
// Dialogs

Dialog DialogOf(HMODULE module, WORD id) {
  Dialog d;
  std::string error;
  EXPECT_TRUE(ParseDialog(ResourceBytes(module, RT_DIALOG, id), d, error)) << error;
  return d;
}

bool SameName(const NameOrOrdinal& a, const NameOrOrdinal& b) {
  return a.isOrdinal == b.isOrdinal && (a.isOrdinal ? a.ordinal == b.ordinal : a.text == b.text);
}

bool Overlap(const DialogItem& a, const DialogItem& b) {
  return a.x < b.x + b.cx && b.x < a.x + a.cx && a.y < b.y + b.cy && b.y < a.y + a.cy;
}

// Where control i of the English template differs in size from the German one, why that is
// wrong; empty when it is not. A longer English text may widen its control to the right into
// room that is empty: still inside the dialog and over no control it was not over before.
std::string WideningFault(const Dialog& english, const Dialog& german, size_t i) {
  const DialogItem& e = english.items[i];
  const DialogItem& g = german.items[i];
  if (e.cx == g.cx) return "";
  if (e.cx < g.cx) return "narrower than the German control";
  if (e.x + e.cx > english.cx) return "widened beyond the dialog's right edge";
  for (size_t j = 0; j < english.items.size(); ++j)
    if (j != i && Overlap(e, english.items[j]) && !Overlap(g, german.items[j]))
      return "widened over control " + std::to_string(j);
  return "";
}

DialogItem Item(int x, int y, int cx, int cy) {
  DialogItem item;
  std::tie(item.x, item.y, item.cx, item.cy) = std::tie(x, y, cx, cy);
  return item;
}

// A check box at 7,7 and one right of it at 50,7 in a group box round both, 99 units wide;
// the English first check box is given another width.
struct WideningCase {
  int cx;
  bool allowed;
};

const WideningCase WIDENINGS[] = {
    {29, true},   // as in German
    {36, true},   // into the empty room before its neighbour
    {43, true},   // up to its neighbour
    {44, false},  // over its neighbour
    {20, false},  // narrower: a German text of that length would not fit
};

TEST(DialogWidening, OnlyIntoEmptyRoomInsideTheDialog) {
  Dialog german;
  german.cx = 99;
  german.items = {Item(7, 7, 29, 10), Item(50, 7, 40, 10), Item(3, 2, 93, 20)};
  for (const WideningCase& c : WIDENINGS) {
    Dialog english = german;
    english.items[0].cx = c.cx;
    EXPECT_EQ(WideningFault(english, german, 0).empty(), c.allowed) << "width " << c.cx;
  }
  Dialog alone = german;
  alone.items.resize(1);
  for (auto [cx, allowed] : {std::pair{92, true}, {93, false}}) {
    Dialog english = alone;
    english.items[0].cx = cx;
    EXPECT_EQ(WideningFault(english, alone, 0).empty(), allowed) << "width " << cx << " alone";
  }
}

class DialogTemplate : public Components, public ::testing::WithParamInterface<WORD> {};

// Everything but the caption, the controls' texts and a widening into empty room is the
// German template's.
TEST_P(DialogTemplate, EnglishHasTheGermanLayoutTranslated) {
  Dialog german = DialogOf(GermanComponent(), GetParam());
  Dialog english = DialogOf(EnglishComponent(), GetParam());
  EXPECT_EQ(std::tie(english.style, english.exStyle, english.x, english.y, english.cx, english.cy),
            std::tie(german.style, german.exStyle, german.x, german.y, german.cx, german.cy));
  EXPECT_TRUE(SameName(english.menu, german.menu));
  EXPECT_TRUE(SameName(english.className, german.className));
  EXPECT_EQ(english.pointSize, german.pointSize);
  EXPECT_EQ(english.face, german.face);
  ASSERT_EQ(english.items.size(), german.items.size());
  TextPairs labels = {{english.caption, german.caption}};
  for (size_t i = 0; i < german.items.size(); ++i) {
    const DialogItem& e = english.items[i];
    const DialogItem& g = german.items[i];
    SCOPED_TRACE("control " + std::to_string(i) + ", id " + std::to_string(g.id));
    EXPECT_EQ(std::tie(e.id, e.style, e.exStyle, e.x, e.y, e.cy, e.extraBytes),
              std::tie(g.id, g.style, g.exStyle, g.x, g.y, g.cy, g.extraBytes));
    EXPECT_EQ(WideningFault(english, german, i), "") << "width " << e.cx << ", not " << g.cx;
    EXPECT_TRUE(SameName(e.className, g.className));
    EXPECT_EQ(e.title.isOrdinal, g.title.isOrdinal);
    if (g.title.isOrdinal)
      EXPECT_EQ(e.title.ordinal, g.title.ordinal);
    else
      labels.push_back({e.title.text, g.title.text});
  }
  ExpectTranslatedLabels(labels, "dialog " + std::to_string(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogTemplate, ::testing::Values(103, 104, 108, 125, 126),
                         [](const auto& info) { return "Dialog" + std::to_string(info.param); });

// ---------------------------------------------------------------------------------------
// The files: resources, languages, icon, version block, exports

std::vector<SectionEntry> Entries(const char16_t* file) {
  std::vector<SectionEntry> entries;
  std::string error;
  EXPECT_TRUE(ReadResourceSection(ComponentPath(file), entries, error)) << error;
  return entries;
}

TEST(ComponentFiles, EnglishHoldsTheGermanResourcesInEnglish) {
  using Key = std::tuple<uint32_t, std::u16string, uint32_t>;
  auto keys = [](const std::vector<SectionEntry>& entries, WORD language) {
    std::set<Key> set;
    for (const SectionEntry& e : entries) {
      EXPECT_EQ(e.language, language) << "type " << e.type << ", id " << e.id;
      set.insert({e.type, e.typeName, e.id});
    }
    return set;
  };
  std::set<Key> german = keys(Entries(GERMAN_FILE), LANGUAGE_GERMAN);
  EXPECT_FALSE(german.empty());
  EXPECT_EQ(keys(Entries(ENGLISH_FILE), LANGUAGE_ENGLISH), german);
}

TEST(ComponentFiles, EnglishExportsNothing) {
  std::vector<std::string> names;
  std::string error;
  ASSERT_TRUE(DefinedDynamicSymbols(ComponentPath(ENGLISH_FILE), names, error)) << error;
  EXPECT_TRUE(names.empty()) << "first export: " << (names.empty() ? "" : names[0]);
}

// Both components draw their icon from the same art.
TEST_F(Components, EnglishShowsTheGermanIcon) {
  Bytes group = ResourceBytes(GermanComponent(), RT_GROUP_ICON, 101);
  EXPECT_EQ(ResourceBytes(EnglishComponent(), RT_GROUP_ICON, 101), group);
  std::vector<IconGroupEntry> entries;
  std::string error;
  ASSERT_TRUE(ParseIconGroup(group, entries, error)) << error;
  ASSERT_FALSE(entries.empty());
  for (const IconGroupEntry& e : entries) {
    Bytes image = ResourceBytes(GermanComponent(), RT_ICON, e.iconId);
    EXPECT_FALSE(image.empty());
    EXPECT_EQ(ResourceBytes(EnglishComponent(), RT_ICON, e.iconId), image) << "icon " << e.iconId;
  }
}

VersionNode Version(HMODULE module) {
  VersionNode root;
  std::string error;
  EXPECT_TRUE(ParseVersion(ResourceBytes(module, RT_VERSION, 1), root, error)) << error;
  return root;
}

std::map<std::u16string, std::u16string> VersionTable(const VersionNode& root,
                                                      const std::u16string& block) {
  std::map<std::u16string, std::u16string> values;
  const VersionNode* info = Child(root, u"StringFileInfo");
  const VersionNode* table = info ? Child(*info, block) : nullptr;
  EXPECT_NE(table, nullptr) << "no string table " << Narrow(block);
  if (table)
    for (const VersionNode& v : table->children) values[v.key] = v.text;
  return values;
}

// The fixed part and every value but the copyright notice are the German block's; the
// string table and the translation are English.
TEST_F(Components, EnglishVersionBlockIsTheGermanOneInEnglish) {
  VersionNode german = Version(GermanComponent());
  VersionNode english = Version(EnglishComponent());
  EXPECT_EQ(english.key, german.key);
  EXPECT_EQ(english.value, german.value);
  auto germanValues = VersionTable(german, u"040704B0");
  auto englishValues = VersionTable(english, u"040904B0");
  ASSERT_FALSE(germanValues.empty());
  for (auto& [key, value] : germanValues) {
    SCOPED_TRACE(Narrow(key));
    ASSERT_TRUE(englishValues.contains(key));
    if (key == u"LegalCopyright") {
      EXPECT_NE(englishValues[key], value);
      EXPECT_FALSE(englishValues[key].empty());
      EXPECT_FALSE(HasGermanLetter(englishValues[key]));
    } else {
      EXPECT_EQ(englishValues[key], value);
    }
  }
  EXPECT_EQ(englishValues.size(), germanValues.size());
  const VersionNode* var = Child(english, u"VarFileInfo");
  const VersionNode* translation = var ? Child(*var, u"Translation") : nullptr;
  ASSERT_NE(translation, nullptr);
  EXPECT_EQ(translation->value, (Bytes{0x09, 0x04, 0xB0, 0x04})) << "0x0409, Unicode";
}

}  // namespace
