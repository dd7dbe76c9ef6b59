// The language component as shipped: every string, menu and dialog template against the
// tables of texts and layouts that the program and translators rely on, its icon, its
// version block, its languages, and that the library exports nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/resource.h"
#include "platform/window.h"
#include "tests/content/expect.h"
#include "tests/content/reader.h"

namespace {

// Every id checked in EveryStringFitsTheProgramsBuffer must stay shorter than this, leaving room
// for the terminator.
constexpr int STRING_BUFFER = 198;  // the program loads every text into 198 characters

class LangComp : public ::testing::Test {
 protected:
  // The library is loaded once for the whole suite and shared through the static module. Each
  // test's SetUp fails if the load did not succeed.
  static void SetUpTestSuite() { module = LoadLibrary(u"TesselLangComp.dll"); }
  static void TearDownTestSuite() {
    if (module) FreeLibrary(module);
    module = nullptr;
  }
  void SetUp() override { ASSERT_NE(module, nullptr) << "TesselLangComp.dll did not load"; }

  // The 1024-character buffer is larger than the program's own. Over-long strings are therefore
  // returned whole, not cut at 198, so the buffer test can see them. A result of 0 or less gives
  // an empty string.
  static std::u16string String(UINT id) {
    char16_t buffer[1024] = {};
    int n = LoadString(module, id, buffer, 1024);
    return std::u16string(buffer, n > 0 ? static_cast<size_t>(n) : 0);
  }

  static HMODULE module;
};

HMODULE LangComp::module = nullptr;

// ---------------------------------------------------------------------------------------
// Strings

struct StringCase {
  UINT id;
  const char16_t* text;
};

// The texts given word for word, odd spellings included.
const StringCase FIXED_STRINGS[] = {
    {2, u"für\nMicrosoft\nWindows CE"},
    {4, u"Möchten sie das aktuelle Spiel wirklich abbrechen?"},
    {5, u"Neu..."},
    {6, u"Nächster Spieler"},
    {7, u"Anhalten"},
    {8, u"Rückgängig"},
    {9, u"Bestenliste..."},
    {10, u"Ton"},
    {11, u"Info über..."},
    {15,
     u"Es kann keinTimer kreiert werden. \nBitte andere Anwendungen schließen und erneut "
     u"probieren."},
    {17, u"Spielende."},
    {18, u"Herzlichen Glückwunsch!"},
    {19, u"Der weiße Spieler hat gewonnen."},
    {20, u"Der schwarze Spieler hat gewonnen."},
    {25, u"für Windows CE"},
    {30, u"Version 1.2"},
    {32, u" "},
    {33, u"The Tessel für Windows CE"},
    {34, u" "},
    {35, u"Programmiert von:"},
    {37, u" "},
    {38, u"Design:"},
    {40, u" "},
    {41, u"Konzept:"},
    {44, u" "},
    {45, u"Online Hilfe:"},
    {48, u" "},
    {49, u"Setup:"},
    {52, u" "},
    {53, u"Übesetzung:"},
    {55, u" "},
    {56, u"Tester:"},
    {62, u" "},
    {63, u"Besonderes Dankeschön an:"},
    {66, u"u.v.a."},
    {67, u" "},
    {68, u"--------------------------------------------------------------------------------"},
    {69, u"Have more fun..."},
    {70, u" "},
};

// Texts whose wording is ours to choose: the maker's notices and the credited names.
const UINT FREE_STRINGS[] = {3,  24, 26, 29, 31, 36, 39, 42, 43, 46, 47,
                             50, 51, 54, 57, 58, 59, 60, 61, 64, 65};

// These ids lie just outside or between the table's ranges, and each must load nothing.
const UINT ABSENT_STRINGS[] = {0, 1, 12, 13, 14, 16, 21, 22, 23, 27, 28, 71};

TEST_F(LangComp, FixedStringsHaveTheirExactText) {
  for (const StringCase& c : FIXED_STRINGS) EXPECT_EQ(String(c.id), c.text) << "string " << c.id;
}

TEST_F(LangComp, FreeStringsAreFilledAndNotBlank) {
  for (UINT id : FREE_STRINGS) {
    std::u16string s = String(id);
    EXPECT_FALSE(s.empty()) << "string " << id;
    EXPECT_NE(s.find_first_not_of(u' '), std::u16string::npos) << "string " << id;
  }
}

TEST_F(LangComp, FreeStringsKeepTheirShape) {
  // Counts lines as one more than the number of newlines, so a string without any newline counts
  // as 1.
  auto lines = [](const std::u16string& s) { return 1 + std::count(s.begin(), s.end(), u'\n'); };
  EXPECT_EQ(lines(String(3)), 3) << "year, maker and country, reservation of rights";
  EXPECT_EQ(lines(String(29)), 2) << "maker and country, reservation of rights";
  EXPECT_EQ(lines(String(26)), 1);
  EXPECT_EQ(lines(String(24)), 1);
  std::u16string presents = String(31);
  // The suffix " präsentiert:" is 13 characters, so a shorter string would make substr start
  // before the beginning.
  ASSERT_GE(presents.size(), 13u);
  EXPECT_EQ(presents.substr(presents.size() - 13), u" präsentiert:");
  for (UINT id : {64u, 65u}) {
    std::u16string s = String(id);
    EXPECT_EQ(s.back(), u')') << "string " << id << " ends with the company in parentheses";
    EXPECT_NE(s.find(u" ("), std::u16string::npos) << "string " << id;
  }
  // The single-line credits are drawn one string per line.
  for (UINT id = 31; id <= 70; ++id)
    EXPECT_EQ(String(id).find(u'\n'), std::u16string::npos) << "credit line " << id;
}

TEST_F(LangComp, EveryStringFitsTheProgramsBuffer) {
  for (UINT id = 2; id <= 70; ++id)
    EXPECT_LT(String(id).size(), static_cast<size_t>(STRING_BUFFER)) << "string " << id;
}

TEST_F(LangComp, NumbersOutsideTheTableAreAbsent) {
  char16_t buffer[STRING_BUFFER];
  for (UINT id : ABSENT_STRINGS) EXPECT_EQ(LoadString(module, id, buffer, STRING_BUFFER), 0) << id;
}

TEST_F(LangComp, TheStringTableHoldsExactlyTwoToSeventyWithoutTheGaps) {
  std::set<UINT> expected;
  for (const StringCase& c : FIXED_STRINGS) expected.insert(c.id);
  for (UINT id : FREE_STRINGS) expected.insert(id);
  // There are 39 fixed and 21 free ids, 60 in all. A set smaller than 60 would mean an id listed
  // in both tables.
  EXPECT_EQ(expected.size(), 60u);
  std::set<UINT> present;
  // Every id from 0 to 4095 is scanned. An id whose text is empty counts as absent.
  for (UINT id = 0; id < 4096; ++id)
    if (!String(id).empty()) present.insert(id);
  EXPECT_EQ(present, expected);
}

// ---------------------------------------------------------------------------------------
// Menus

struct MenuCase {
  const char16_t* text;  // empty for a separator
  WORD id;               // 0 for a popup or a separator
  std::vector<MenuCase> items;
};

// Walks the parsed items and the table in parallel, recursing into submenus. The label grows with
// each level, for example "menu 102 item 0 item 3".
void ExpectMenu(const std::vector<MenuItem>& got, const std::vector<MenuCase>& want,
                const std::string& where) {
  ASSERT_EQ(got.size(), want.size()) << where;
  for (size_t i = 0; i < want.size(); ++i) {
    std::string at = where + " item " + std::to_string(i);
    bool popup = !want[i].items.empty();
    EXPECT_EQ(got[i].text, want[i].text) << at;
    EXPECT_EQ(got[i].id, want[i].id) << at;
    // An item counts as a popup exactly when the table gives it children.
    EXPECT_EQ((got[i].flags & 0x10) != 0, popup) << at << ": popup flag";
    EXPECT_EQ(got[i].flags & 0x0B, 0) << at << ": neither greyed, disabled nor checked";
    // Only the last item at each level carries the end flag, including inside each submenu.
    EXPECT_EQ((got[i].flags & 0x80) != 0, i + 1 == want.size()) << at << ": end flag";
    ExpectMenu(got[i].items, want[i].items, at);
  }
}

// Text, id and children are all empty, so ExpectMenu treats it as a plain item with id 0.
const MenuCase SEPARATOR = {u"", 0, {}};

TEST_F(LangComp, WideScreenMenu) {
  std::vector<MenuCase> want = {
      {u"&Spiel",
       0,
       {{u"&Neu...", 40001, {}},
        {u"&Anhalten", 40005, {}},
        {u"Nächster &Spieler", 40009, {}},
        {u"&Rückgängig", 40006, {}},
        SEPARATOR,
        {u"Besten&liste...", 40007, {}},
        SEPARATOR,
        {u"&Beenden", 40002, {}}}},
      {u"&Optionen", 0, {{u"&Einstellungen...", 40010, {}}}},
      {u"&Hilfe", 0, {{u"&Hilfethemen", 40003, {}}, {u"&Info über...", 40004, {}}}},
  };
  std::vector<MenuItem> got;
  std::string error;
  ASSERT_TRUE(ParseMenu(ResourceBytes(module, RT_MENU, 102), got, error)) << error;
  ExpectMenu(got, want, "menu 102");
}

TEST_F(LangComp, NarrowScreenMenu) {
  std::vector<MenuCase> want = {
      {u"Spiel",
       0,
       {{u"Neu", 40001, {}},
        {u"Anhalten", 40005, {}},
        {u"Nächster Spieler", 40009, {}},
        {u"Rückgängig", 40006, {}},
        SEPARATOR,
        {u"Bestenliste", 40007, {}},
        SEPARATOR,
        {u"Einstellungen...", 40010, {}}}},
      {u"Hilfe", 0, {{u"Hilfethemen", 40003, {}}, {u"Info über...", 40004, {}}}},
  };
  std::vector<MenuItem> got;
  std::string error;
  ASSERT_TRUE(ParseMenu(ResourceBytes(module, RT_MENU, 105), got, error)) << error;
  ExpectMenu(got, want, "menu 105");
}

// ---------------------------------------------------------------------------------------
// Dialogs

constexpr DWORD DIALOG =
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
// Every control in the templates carries these two styles on top of its own.
constexpr DWORD CHILD = WS_CHILD | WS_VISIBLE;
constexpr WORD BUTTON = DLGCLASS_BUTTON, EDIT = DLGCLASS_EDIT, STATIC = DLGCLASS_STATIC;

// The controls of each dialog are listed in template order, and ExpectDialog compares them by
// position.
const DialogCase DIALOGS[] = {
    {103,
     u"Neues Spiel",
     DIALOG,
     WS_EX_CAPTIONOKBTN,
     148,
     61,
     {
         {1003, BUTTON, u"Mensch", 16, 21, 41, 10, CHILD | BS_AUTORADIOBUTTON | WS_GROUP},
         {1004, BUTTON, u"Computer", 16, 36, 46, 10, CHILD | BS_AUTORADIOBUTTON},
         {1005, BUTTON, u"Mensch", 86, 21, 41, 10, CHILD | BS_AUTORADIOBUTTON | WS_GROUP},
         {1006, BUTTON, u"Computer", 86, 36, 46, 10, CHILD | BS_AUTORADIOBUTTON},
         {-1, BUTTON, u"Spieler schwarz", 80, 7, 59, 47, CHILD | BS_GROUPBOX},
         {-1, BUTTON, u"Spieler weiß", 7, 7, 59, 47, CHILD | BS_GROUPBOX},
     }},
    {104,
     u"Einstellungen",
     DIALOG,
     WS_EX_CAPTIONOKBTN,
     99,
     87,
     {
         {1014, BUTTON, u"&Ton", 7, 7, 29, 10, CHILD | BS_AUTOCHECKBOX | WS_TABSTOP},
         {1015, BUTTON, u"Autom. &Spielerwechsel", 7, 21, 87, 10,
          CHILD | BS_AUTOCHECKBOX | WS_TABSTOP},
         {1013, BUTTON, u"&Animation", 7, 35, 47, 10, CHILD | BS_AUTOCHECKBOX | WS_TABSTOP},
         {1008, BUTTON, u"schnell (&blinken)", 23, 46, 69, 10,
          CHILD | BS_AUTORADIOBUTTON | WS_GROUP},
         {1009, BUTTON, u"&normal", 23, 58, 37, 10, CHILD | BS_AUTORADIOBUTTON},
         {1010, BUTTON, u"&langsam", 23, 70, 42, 10, CHILD | BS_AUTORADIOBUTTON},
     }},
    {108,
     u"Info über...",
     DIALOG | WS_VISIBLE,
     0,
     204,
     105,
     {
         {-1, STATIC, nullptr, 7, 7, 21, 20, CHILD | SS_ICON},  // icon 101, checked below
     }},
    {125,
     u"Bestenliste",
     DIALOG | WS_VISIBLE,
     0,
     187,
     95,
     {
         {1021, STATIC, u"Zeit", 7, 13, 36, 11, CHILD | SS_RIGHT},
         {1022, STATIC, u"Spieler", 54, 13, 126, 11, CHILD | SS_LEFT},
         {1002, STATIC, u"", 7, 29, 36, 11, CHILD | SS_RIGHT},
         {1003, STATIC, u"", 54, 29, 126, 11, CHILD | SS_LEFT},
         {1005, STATIC, u"", 7, 40, 36, 10, CHILD | SS_RIGHT},
         {1006, STATIC, u"", 54, 40, 126, 10, CHILD | SS_LEFT},
         {1008, STATIC, u"", 7, 50, 36, 10, CHILD | SS_RIGHT},
         {1009, STATIC, u"", 54, 50, 126, 10, CHILD | SS_LEFT},
         {1011, STATIC, u"", 7, 60, 36, 10, CHILD | SS_RIGHT},
         {1012, STATIC, u"", 54, 60, 126, 10, CHILD | SS_LEFT},
         {1014, STATIC, u"", 7, 70, 36, 10, CHILD | SS_RIGHT},
         {1015, STATIC, u"", 54, 70, 126, 10, CHILD | SS_LEFT},
     }},
    {126,
     u"Herzlichen Glückwünsch !!!",
     DIALOG | WS_VISIBLE,
     WS_EX_CAPTIONOKBTN,
     222,
     50,
     {
         {-1, STATIC, u"Geben Sie Ihren Namen ein:", 7, 33, 93, 8, CHILD | SS_LEFT},
         {1019, EDIT, u"", 101, 31, 100, 12,
          CHILD | ES_LEFT | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
         {-1, STATIC, u"Sie sind einer der besten Tessel Spieler.", 7, 10, 196, 8, CHILD | SS_LEFT},
     }},
};

// Derives from LangComp so each parameterised case shares the loaded module.
class LangDialog : public LangComp, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(LangDialog, MatchesItsTable) {
  Dialog d;
  std::string error;
  ASSERT_TRUE(ParseDialog(ResourceBytes(module, RT_DIALOG, GetParam().id), d, error)) << error;
  ExpectDialog(d, GetParam());
}

// Names each case from its id, for example "Dialog103".
INSTANTIATE_TEST_SUITE_P(Templates, LangDialog, ::testing::ValuesIn(DIALOGS),
                         [](const auto& info) { return "Dialog" + std::to_string(info.param.id); });

TEST_F(LangComp, AboutBoxIconShowsIconGroup101) {
  Dialog d;
  std::string error;
  ASSERT_TRUE(ParseDialog(ResourceBytes(module, RT_DIALOG, 108), d, error)) << error;
  ASSERT_EQ(d.items.size(), 1u);
  EXPECT_TRUE(d.items[0].title.isOrdinal);
  // The icon control's title is the ordinal 101, matching the icon group checked by
  // ExpectIconGroup.
  EXPECT_EQ(d.items[0].title.ordinal, 101);
}

// The radio buttons of the new-game dialog lie inside the box of their colour.
TEST_F(LangComp, NewGameButtonsLieInTheirPlayersBox) {
  Dialog d;
  std::string error;
  ASSERT_TRUE(ParseDialog(ResourceBytes(module, RT_DIALOG, 103), d, error)) << error;
  ASSERT_EQ(d.items.size(), 6u);
  // Containment includes the edges, so a button touching its box's border still counts as inside.
  auto inside = [](const DialogItem& a, const DialogItem& box) {
    return a.x >= box.x && a.y >= box.y && a.x + a.cx <= box.x + box.cx &&
           a.y + a.cy <= box.y + box.cy;
  };
  const DialogItem& black = d.items[4];
  const DialogItem& white = d.items[5];
  // This checks that index 5 really is the white box, so a swapped order fails here rather than in
  // the containment checks.
  EXPECT_EQ(white.title.text, u"Spieler weiß");
  EXPECT_TRUE(inside(d.items[0], white) && inside(d.items[1], white));
  EXPECT_TRUE(inside(d.items[2], black) && inside(d.items[3], black));
}

// ---------------------------------------------------------------------------------------
// Icon, version block, languages, exports

// The 32×32 image in 16 colours, the 16×16 one in 4 (a colour table of four entries).
TEST_F(LangComp, IconGroupHoldsA16ColourAndA4ColourImage) {
  // Image 0 is 32 pixels with 16 colours and image 1 is 16 pixels with 4, in group order.
  ExpectIconGroup(module, {32, 16}, {16, 4});
}

TEST_F(LangComp, VersionBlock) {
  VersionNode root;
  std::string error;
  ASSERT_TRUE(ParseVersion(ResourceBytes(module, RT_VERSION, 1), root, error)) << error;
  ExpectVersionBlock(root, 2);  // a library
  // map's operator[] inserts an empty value for a missing key, so a missing entry fails as an
  // empty string.
  std::map<std::u16string, std::u16string> map = VersionStrings(root);
  EXPECT_EQ(map[u"FileDescription"], u"TesselLangComp");
  EXPECT_EQ(map[u"InternalName"], u"TesselLangComp");
  EXPECT_EQ(map[u"OriginalFilename"], u"TesselLangComp.dll");
  EXPECT_EQ(map[u"FileVersion"], u"1, 1, 0, 0");
  EXPECT_EQ(map[u"ProductVersion"], u"1, 1, 0, 0");
  EXPECT_EQ(map[u"ProductName"], u"The Tessel");
  EXPECT_FALSE(map[u"CompanyName"].empty());
  EXPECT_FALSE(map[u"LegalCopyright"].empty());
}

TEST(LangCompFile, EveryResourceIsGerman) {
  std::vector<SectionEntry> entries;
  std::string error;
  // The resource section is read from the file itself, so the language of every entry can be
  // checked.
  ASSERT_TRUE(ReadResourceSection(ProgramFolder() + "/TesselLangComp.dll", entries, error))
      << error;
  EXPECT_FALSE(entries.empty());
  for (const SectionEntry& e : entries)
    EXPECT_EQ(e.language, 0x0407) << "type " << e.type << ", id " << e.id;
}

TEST(LangCompFile, HoldsOnlyItsResourceKinds) {
  std::vector<SectionEntry> entries;
  std::string error;
  ASSERT_TRUE(ReadResourceSection(ProgramFolder() + "/TesselLangComp.dll", entries, error))
      << error;
  std::set<std::pair<uint32_t, uint32_t>> named;
  for (const SectionEntry& e : entries)
    if (e.type != RT_STRING && e.type != RT_ICON) named.insert({e.type, e.id});
  std::set<std::pair<uint32_t, uint32_t>> want = {
      {RT_MENU, 102},   {RT_MENU, 105},   {RT_DIALOG, 103},     {RT_DIALOG, 104}, {RT_DIALOG, 108},
      {RT_DIALOG, 125}, {RT_DIALOG, 126}, {RT_GROUP_ICON, 101}, {RT_VERSION, 1}};
  EXPECT_EQ(named, want);
}

TEST(LangCompFile, ExportsNothing) {
  std::vector<std::string> names;
  std::string error;
  ASSERT_TRUE(DefinedDynamicSymbols(ProgramFolder() + "/TesselLangComp.dll", names, error))
      << error;
  // On failure, the message names the first export found.
  EXPECT_TRUE(names.empty()) << "first export: " << (names.empty() ? "" : names[0]);
}

}  // namespace
