// The resource compiler: broken scripts are refused with the file, the line and the
// reason; good scripts give the classic layouts, styles and languages.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>

#include "platform/dialog.h"
#include "platform/res/format.h"
#include "platform/res/module.h"
#include "platform/resource.h"
#include "platform/window.h"
#include "tests/res/support.h"

namespace {

using restest::RunCompiler;

// Each test works in a fresh temporary folder holding case.rc and case.res, which is removed with
// its contents afterwards, so no output carries over from one test to another.
class CompilerTest : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = restest::MakeTempFolder(); }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Compiles the script text; returns the exit code and leaves stderr in errors_.
  int Compile(const std::string& script, std::vector<std::string> extra = {}) {
    // Every call writes the same case.rc and aims at the same case.res. A second Compile in one
    // test therefore replaces the script but reuses the output path, which
    // AFailedRunLeavesAnEarlierOutputAsItWas relies on.
    restest::WriteFile(Script(), script);
    // -I points at the shared test data folder, so scripts can name beep.wav, text.bmp or pal4.bmp
    // without a path. Extra flags come after it, and the script name always comes last.
    std::vector<std::string> args = {"-I", TESSEL_RES_TESTDATA_DIR};
    args.insert(args.end(), extra.begin(), extra.end());
    args.insert(args.end(), {"-o", Output(), Script()});
    return RunCompiler(args, &errors_);
  }
  // The entries of the compiled block; the block stays alive in the fixture.
  std::vector<ResourceEntry> Entries() {
    // A later call reassigns block_, so entries from an earlier call should not be used once
    // Entries runs again.
    std::vector<uint8_t> bytes = restest::ReadFile(Output());
    // The bytes go into 64-bit words so the parsed block starts on an 8-byte boundary.
    // bytes.size() / 8 + 1 words always hold at least bytes.size() bytes: 20 bytes take 3 words
    // (24 bytes), and an empty file still gets one word.
    block_.assign(bytes.size() / 8 + 1, 0);
    memcpy(block_.data(), bytes.data(), bytes.size());
    std::vector<ResourceEntry> entries;
    EXPECT_TRUE(
        res::ParseSection(reinterpret_cast<const uint8_t*>(block_.data()), bytes.size(), &entries));
    return entries;
  }
  // Matches numeric types and ids only, skipping named entries. The first match in parse order
  // wins, so with one id in two languages only the earlier entry is returned.
  const ResourceEntry* Find(const std::vector<ResourceEntry>& entries, WORD type, WORD id) {
    for (const ResourceEntry& e : entries)
      if (!e.type.isName && e.type.number == type && !e.id.isName && e.id.number == id) return &e;
    return nullptr;
  }
  std::string Script() const { return folder_ + "/case.rc"; }
  std::string Output() const { return folder_ + "/case.res"; }

  std::string folder_;
  std::string errors_;
  std::vector<uint64_t> block_;
};

// One refused script with the exact line and reason the compiler must report. When header is set,
// it is written beside the script as defs.h, and the error must name that file instead.
struct BrokenScript {
  const char* name;
  std::string script;
  int line;
  std::string reason;
  const char* header = nullptr;  // defs.h beside the script
};

// Lets gtest print a case by its name rather than dumping the struct, whose script can run to
// twenty thousand characters.
void PrintTo(const BrokenScript& c, std::ostream* os) {
  *os << c.name;
}

// A quoted run of n 'x' characters; the script text is n + 2 characters long.
std::string LongString(size_t n) {
  return "\"" + std::string(n, 'x') + "\"";
}

const BrokenScript BROKEN[] = {
    {"unknown_control", "1 DIALOG 0, 0, 10, 10\nBEGIN\n  BUTTONX \"a\", 1, 0, 0, 1, 1\nEND\n", 3,
     "unknown keyword 'BUTTONX'"},
    {"unknown_type", "\n1 DIALGO 0, 0, 10, 10\n", 2, "unknown keyword 'DIALGO'"},
    {"unknown_menu_keyword", "1 MENU\nBEGIN\n  MENUITM \"a\", 1\nEND\n", 3,
     "unknown keyword 'MENUITM'"},
    {"bad_decimal", "STRINGTABLE\nBEGIN\n  12ab \"x\"\nEND\n", 3, "bad number '12ab'"},
    {"bad_hex", "STRINGTABLE\nBEGIN\n  0x \"x\"\nEND\n", 3, "bad number '0x'"},
    {"number_too_large", "STRINGTABLE\nBEGIN\n  0x100000000 \"x\"\nEND\n", 3,
     "bad number '0x100000000' (too large)"},
    {"missing_file", "// pictures\n1 BITMAP \"nothere.bmp\"\n", 2,
     "cannot find file 'nothere.bmp'"},
    {"not_a_bitmap", "1 BITMAP \"text.bmp\"\n", 1, "'text.bmp': not a bitmap file"},
    {"not_an_icon", "1 ICON \"beep.wav\"\n", 1, "'beep.wav': not an icon file"},
    {"unterminated_string", "STRINGTABLE\nBEGIN\n  1 \"abc\nEND\n", 3, "unterminated string"},
    {"unterminated_comment", "/* a\n comment\n", 1, "unterminated comment"},
    {"duplicate_string", "STRINGTABLE\nBEGIN\n  5 \"a\"\n  5 \"b\"\nEND\n", 4,
     "duplicate string id 5 in language 0x0409"},
    {"duplicate_string_in_two_tables",
     "STRINGTABLE\nBEGIN\n  5 \"a\"\nEND\nSTRINGTABLE\nBEGIN\n  5 \"b\"\nEND\n", 7,
     "duplicate string id 5 in language 0x0409"},
    {"duplicate_menu",
     "LANGUAGE 7, 1\n1 MENU\nBEGIN\n MENUITEM \"a\", 1\nEND\n1 MENU\nBEGIN\n MENUITEM \"b\", "
     "2\nEND\n",
     6, "duplicate resource MENU 1 in language 0x0407"},
    {"duplicate_named", "X WAVE \"beep.wav\"\nx wave \"beep.wav\"\n", 2,
     "duplicate resource 'WAVE' 'X' in language 0x0409"},
    {"string_too_long",
     "STRINGTABLE\nBEGIN\n  1 " + LongString(4000) + " " + LongString(98) + "\nEND\n", 3,
     "string too long (4098 characters, at most 4097)"},
    {"missing_end", "STRINGTABLE\nBEGIN\n  1 \"a\"\n", 4, "missing END"},
    // Refused, where the nesting used to overflow the compiler's stack.
    {"parentheses_nested_too_deeply",
     "STRINGTABLE\nBEGIN\n  " + std::string(20000, '(') + "1 \"a\"\nEND\n", 3,
     "expression nested too deeply"},
    {"signs_nested_too_deeply",
     "STRINGTABLE\nBEGIN\n  " + std::string(20000, '~') + "1 \"a\"\nEND\n", 3,
     "expression nested too deeply"},
    {"unknown_name", "1 DIALOG 0, 0, 10, 10\nSTYLE WS_POPUP | WS_FOO\nBEGIN\nEND\n", 2,
     "unknown name 'WS_FOO'"},
    {"unsupported_directive", "#if 1\n#endif\n", 1, "unsupported directive '#if'"},
    {"missing_endif", "#ifdef X\n", 1, "#ifdef without #endif"},
    {"endif_alone", "\n#endif\n", 2, "#endif without #ifdef"},
    {"empty_menu", "1 MENU\nBEGIN\nEND\n", 2, "a menu needs at least one item"},
    {"empty_popup", "1 MENU\nBEGIN\n POPUP \"a\"\n BEGIN\n END\nEND\n", 4,
     "a popup needs at least one item"},
    {"unknown_escape", "STRINGTABLE\nBEGIN\n  1 \"a\\qb\"\nEND\n", 3, "unknown escape '\\q'"},
    {"unknown_menu_option", "1 MENU\nBEGIN\n MENUITEM \"a\", 1, GREYED\nEND\n", 3,
     "unknown menu option 'GREYED'"},
    {"not_outside_style", "STRINGTABLE\nBEGIN\n  NOT 1 \"a\"\nEND\n", 3,
     "NOT is only allowed in a style"},
    {"coordinate_out_of_range",
     "1 DIALOG 0, 0, 10, 10\nBEGIN\n  LTEXT \"a\", 1, 40000, 0, 1, 1\nEND\n", 3,
     "x out of range (40000)"},
    {"id_out_of_range", "70000 MENU\nBEGIN\n MENUITEM \"a\", 1\nEND\n", 1,
     "resource id out of range (70000)"},
    {"endless_define", "#define A B\n#define B A\nSTRINGTABLE\nBEGIN\n  A \"x\"\nEND\n", 5,
     "'A' expands without end"},
    {"invalid_utf8", "STRINGTABLE\nBEGIN\n  1 \"\xC3\x28\"\nEND\n", 3, "invalid UTF-8 in string"},
    {"mixed_value", "1 VERSIONINFO\nBEGIN\n VALUE \"Translation\", 0x407, \"x\"\nEND\n", 3,
     "a VALUE holds either text or numbers"},
    {"unknown_language", "LANGUAGE LANG_KLINGON, 1\n", 1, "unknown name 'LANG_KLINGON'"},
    {"unsupported_type", "1 CURSOR \"x.cur\"\n", 1, "'CURSOR' resources are not supported"},
    {"missing_comma", "1 DIALOG 0, 0, 10 10\nBEGIN\nEND\n", 1, "expected ',' but found '10'"},
    {"division_by_zero", "STRINGTABLE\nBEGIN\n  4 / (2 - 2) \"x\"\nEND\n", 3, "division by zero"},
    {"font_face_too_long",
     "1 DIALOG 0, 0, 10, 10\nFONT 8, \"" + std::string(32, 'f') + "\"\nBEGIN\nEND\n", 2,
     "font face too long (at most 31 characters)"},
    {"code_in_header", "#include \"defs.h\"\n", 2,
     "an included file may hold only preprocessor lines", "#define A 1\nint x;\n"},
};

// Each BROKEN row runs as its own test with the compiler fixture's temporary folder.
class BrokenScriptTest : public CompilerTest, public ::testing::WithParamInterface<BrokenScript> {};

TEST_P(BrokenScriptTest, IsRefusedWithFileLineAndReason) {
  const BrokenScript& c = GetParam();
  std::string file = Script();
  // Here the fault lies in defs.h, which the script only includes, so the expected message names
  // defs.h in place of case.rc.
  if (c.header != nullptr) {
    restest::WriteFile(folder_ + "/defs.h", c.header);
    file = folder_ + "/defs.h";
  }
  // The whole of stderr must be a single line of the form file:line: reason.
  EXPECT_EQ(Compile(c.script), 1);
  EXPECT_EQ(errors_, file + ":" + std::to_string(c.line) + ": " + c.reason + "\n");
  EXPECT_FALSE(std::filesystem::exists(Output())) << "no output for a broken script";
}

// Test names come from the name fields, so they must be unique and use only characters gtest
// allows in a name.
INSTANTIATE_TEST_SUITE_P(Table, BrokenScriptTest, ::testing::ValuesIn(BROKEN),
                         [](const auto& info) { return std::string(info.param.name); });

// 4097 characters is the largest string accepted; string_too_long shows that 4098 is refused.
TEST_F(CompilerTest, AStringOfTheLongestLengthIsAccepted) {
  ASSERT_EQ(Compile("STRINGTABLE\nBEGIN\n  1 " + LongString(4097) + "\nEND\n"), 0) << errors_;
  std::vector<ResourceEntry> entries = Entries();
  // String ids are grouped into blocks numbered id / 16 + 1, so string 1 is found as RT_STRING
  // entry 1.
  const ResourceEntry* block = Find(entries, RT_STRING, 1);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(res::ReadU16(block->data + 2), 4097);  // string 1 follows the empty string 0
}

// The broken second script goes to the same output path, and the earlier output must stay byte for
// byte as it was.
TEST_F(CompilerTest, AFailedRunLeavesAnEarlierOutputAsItWas) {
  ASSERT_EQ(Compile("STRINGTABLE\nBEGIN\n 1 \"a\"\nEND\n"), 0);
  std::vector<uint8_t> before = restest::ReadFile(Output());
  ASSERT_EQ(Compile("STRINGTABLE\nBEGIN\n 1 \"a\n"), 1);
  EXPECT_EQ(restest::ReadFile(Output()), before);
}

TEST_F(CompilerTest, UsageErrorsExitWithOne) {
  EXPECT_EQ(RunCompiler({}, &errors_), 1);
  EXPECT_NE(errors_.find("usage"), std::string::npos);
  EXPECT_EQ(RunCompiler({"--bogus", "-o", Output(), Script()}, &errors_), 1);
  EXPECT_EQ(RunCompiler({"-o", Output(), folder_ + "/absent.rc"}, &errors_), 1);
  EXPECT_EQ(errors_, folder_ + "/absent.rc:0: cannot open file '" + folder_ + "/absent.rc'\n");
}

// Each control keyword adds WS_CHILD | WS_VISIBLE and its own classic styles.
struct DefaultStyle {
  const char* statement;
  // The class atom the single control must carry, compared with classAtom read back from the
  // dialog.
  WORD atom;
  // Expected style without WS_CHILD and WS_VISIBLE. The test adds WS_CHILD always and WS_VISIBLE
  // unless the statement contains NOT WS_VISIBLE.
  DWORD style;
};

// The statement's keyword, without the quotes and commas that do not belong in a test name.
std::string Keyword(const DefaultStyle& c) {
  // Everything up to the first space, that is the statement's first word, such as AUTOCHECKBOX.
  // When the statement has no space, strcspn returns its full length.
  return std::string(c.statement, std::strcspn(c.statement, " "));
}

// Prints the keyword and the expected style in hex, so a failing row can be told apart without the
// statement's quotes and commas.
void PrintTo(const DefaultStyle& c, std::ostream* os) {
  *os << Keyword(c) << " with style 0x" << std::hex << c.style << std::dec;
}

// The CONTROL rows take the class either as a quoted string or as a bare name, and they get only
// the written style plus WS_CHILD | WS_VISIBLE. Traced for NOT: EDITTEXT's defaults ES_LEFT |
// WS_BORDER | WS_TABSTOP, plus ES_AUTOHSCROLL, minus WS_TABSTOP, leave ES_LEFT | WS_BORDER |
// ES_AUTOHSCROLL.
const DefaultStyle DEFAULT_STYLES[] = {
    {"LTEXT \"t\", 1, 0, 0, 1, 1", DLGCLASS_STATIC, SS_LEFT | WS_GROUP},
    {"RTEXT \"t\", 1, 0, 0, 1, 1", DLGCLASS_STATIC, SS_RIGHT | WS_GROUP},
    {"CTEXT \"t\", 1, 0, 0, 1, 1", DLGCLASS_STATIC, SS_CENTER | WS_GROUP},
    {"PUSHBUTTON \"t\", 1, 0, 0, 1, 1", DLGCLASS_BUTTON, BS_PUSHBUTTON | WS_TABSTOP},
    {"DEFPUSHBUTTON \"t\", 1, 0, 0, 1, 1", DLGCLASS_BUTTON, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {"CHECKBOX \"t\", 1, 0, 0, 1, 1", DLGCLASS_BUTTON, BS_CHECKBOX | WS_TABSTOP},
    {"AUTOCHECKBOX \"t\", 1, 0, 0, 1, 1", DLGCLASS_BUTTON, BS_AUTOCHECKBOX | WS_TABSTOP},
    {"RADIOBUTTON \"t\", 1, 0, 0, 1, 1", DLGCLASS_BUTTON, BS_RADIOBUTTON | WS_TABSTOP},
    {"AUTORADIOBUTTON \"t\", 1, 0, 0, 1, 1", DLGCLASS_BUTTON, BS_AUTORADIOBUTTON | WS_TABSTOP},
    {"GROUPBOX \"t\", 1, 0, 0, 1, 1", DLGCLASS_BUTTON, BS_GROUPBOX},
    {"EDITTEXT 1, 0, 0, 1, 1", DLGCLASS_EDIT, ES_LEFT | WS_BORDER | WS_TABSTOP},
    {"ICON 5, 1, 0, 0", DLGCLASS_STATIC, SS_ICON},
    {"CONTROL \"t\", 1, \"Button\", BS_AUTOCHECKBOX, 0, 0, 1, 1", DLGCLASS_BUTTON, BS_AUTOCHECKBOX},
    {"CONTROL \"t\", 1, EDIT, ES_AUTOHSCROLL, 0, 0, 1, 1", DLGCLASS_EDIT, ES_AUTOHSCROLL},
    // Given styles add to the defaults; NOT takes a default away.
    {"AUTOCHECKBOX \"t\", 1, 0, 0, 1, 1, WS_GROUP", DLGCLASS_BUTTON,
     BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP},
    {"EDITTEXT 1, 0, 0, 1, 1, ES_AUTOHSCROLL | NOT WS_TABSTOP", DLGCLASS_EDIT,
     ES_LEFT | WS_BORDER | ES_AUTOHSCROLL},
    {"LTEXT \"t\", 1, 0, 0, 1, 1, NOT WS_VISIBLE | NOT WS_GROUP", DLGCLASS_STATIC, SS_LEFT},
};

class DefaultStyleTest : public CompilerTest, public ::testing::WithParamInterface<DefaultStyle> {};

TEST_P(DefaultStyleTest, ControlGetsTheClassicStyle) {
  const DefaultStyle& c = GetParam();
  // Each statement is wrapped in a dialog of its own, so exactly one control must come back.
  ASSERT_EQ(Compile(std::string("1 DIALOG 0, 0, 10, 10\nBEGIN\n  ") + c.statement + "\nEND\n"), 0)
      << errors_;
  std::vector<ResourceEntry> entries = Entries();
  const ResourceEntry* e = Find(entries, RT_DIALOG, 1);
  ASSERT_NE(e, nullptr);
  restest::Dialog d;
  ASSERT_TRUE(restest::ReadDialog(e->data, e->size, &d));
  ASSERT_EQ(d.items.size(), 1u);
  DWORD expected = c.style;
  if (std::string(c.statement).find("NOT WS_VISIBLE") == std::string::npos) expected |= WS_VISIBLE;
  EXPECT_EQ(d.items[0].style, WS_CHILD | expected);
  EXPECT_EQ(d.items[0].classAtom, c.atom);
}

// Several rows share a keyword, so the row index keeps the names unique, for example
// AUTOCHECKBOX_6 and AUTOCHECKBOX_14.
INSTANTIATE_TEST_SUITE_P(Table, DefaultStyleTest, ::testing::ValuesIn(DEFAULT_STYLES),
                         [](const auto& info) {
                           return Keyword(info.param) + "_" + std::to_string(info.index);
                         });

// A plain DIALOG gets WS_POPUP | WS_BORDER | WS_SYSMENU. CAPTION adds WS_CAPTION and FONT adds
// DS_SETFONT. A written STYLE replaces the defaults, although CAPTION still adds WS_CAPTION.
// WS_POPUP | NOT WS_POPUP leaves 0.
TEST_F(CompilerTest, DialogStyleDefaultsAndAdditions) {
  ASSERT_EQ(Compile("1 DIALOG 1, 2, 30, 40\nBEGIN\nEND\n"
                    "2 DIALOG 0, 0, 1, 1\nCAPTION \"c\"\nFONT 9, \"Face\"\nBEGIN\nEND\n"
                    "3 DIALOG 0, 0, 1, 1\nSTYLE WS_POPUP\nCAPTION \"c\"\nBEGIN\nEND\n"
                    "4 DIALOGEX 0, 0, 1, 1, 77\nSTYLE WS_POPUP | NOT WS_POPUP\nBEGIN\nEND\n"),
            0)
      << errors_;
  std::vector<ResourceEntry> entries = Entries();
  restest::Dialog d[4];
  // The dialogs are looked up by ids 1 to 4 rather than by their position among the entries.
  for (int i = 0; i < 4; ++i) {
    const ResourceEntry* e = Find(entries, RT_DIALOG, static_cast<WORD>(i + 1));
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(restest::ReadDialog(e->data, e->size, &d[i]));
  }
  EXPECT_EQ(d[0].style, WS_POPUP | WS_BORDER | WS_SYSMENU);
  EXPECT_EQ(d[0].x, 1);
  EXPECT_EQ(d[0].cy, 40);
  EXPECT_EQ(d[1].style, WS_POPUP | WS_BORDER | WS_SYSMENU | WS_CAPTION | DS_SETFONT);
  EXPECT_EQ(d[1].pointSize, 9);
  EXPECT_EQ(d[1].face, u"Face");
  EXPECT_EQ(d[2].style, WS_POPUP | WS_CAPTION);
  EXPECT_EQ(d[3].style, 0u);
}

// A top-level LANGUAGE applies to every later resource, while one inside a resource's header
// applies to that resource alone, so menu 5 is back at 0x0409 after menu 4. The value is the
// sublanguage shifted left by 10, ORed with the primary language: 7 and 1 give 0x0407.
TEST_F(CompilerTest, LanguagesApplyToTheResourcesThatFollow) {
  ASSERT_EQ(
      Compile("1 MENU\nBEGIN\n MENUITEM \"a\", 1\nEND\n"
              "LANGUAGE 0x07, 0x01\n2 MENU\nBEGIN\n MENUITEM \"a\", 1\nEND\n"
              "LANGUAGE LANG_ENGLISH, SUBLANG_ENGLISH_US\n3 MENU\nBEGIN\n MENUITEM \"a\", 1\nEND\n"
              "4 MENU\nLANGUAGE LANG_GERMAN, SUBLANG_GERMAN\nBEGIN\n MENUITEM \"a\", 1\nEND\n"
              "5 MENU\nBEGIN\n MENUITEM \"a\", 1\nEND\n"
              // The same id in two languages is two resources.
              "LANGUAGE LANG_NEUTRAL, SUBLANG_NEUTRAL\n5 MENU\nBEGIN\n MENUITEM \"b\", 1\nEND\n"),
      0)
      << errors_;
  std::vector<WORD> languages;
  // The expected list follows the order of the six menus in the script.
  for (const ResourceEntry& e : Entries()) languages.push_back(e.language);
  EXPECT_EQ(languages, (std::vector<WORD>{0x0409, 0x0407, 0x0409, 0x0407, 0x0409, 0x0000}));
}

TEST_F(CompilerTest, DefinesIncludesAndConditionals) {
  restest::WriteFile(folder_ + "/ids.h",
                     "// numbers\n#pragma once\n#ifndef IDS_H\n#define IDS_H\n"
                     "#define FIRST 10\n#define SECOND (FIRST + 1) /* eleven */\n"
                     "#define LONG_ONE 1 + \\\n  2\n#endif\n");
  // -D FROM_COMMAND_LINE makes PICKED 100. The strings get ids 10, 11 (a comma after the id is
  // allowed), 100, 3 (1 + 2 across the continuation) and 0x20 | 1 = 33.
  ASSERT_EQ(
      Compile("#include \"ids.h\"\n#include \"ids.h\"\n"
              "#ifdef FROM_COMMAND_LINE\n#define PICKED 100\n#else\n#define PICKED 200\n#endif\n"
              "STRINGTABLE\nBEGIN\n FIRST \"a\"\n SECOND, \"b\"\n PICKED \"c\"\n"
              " LONG_ONE \"d\"\n 0x20 | 1 \"e\"\nEND\n",
              {"-D", "FROM_COMMAND_LINE"}),
      0)
      << errors_;
  std::vector<ResourceEntry> entries = Entries();
  // Strings 10 and 11 share block 1, 100 lies in block 7, 3 in block 1, 33 in block 3.
  EXPECT_NE(Find(entries, RT_STRING, 1), nullptr);
  EXPECT_NE(Find(entries, RT_STRING, 7), nullptr);
  EXPECT_NE(Find(entries, RT_STRING, 3), nullptr);
  // Block 13 would hold string 200 (200 / 16 + 1), so its absence shows the #else branch was
  // skipped.
  EXPECT_EQ(Find(entries, RT_STRING, 13), nullptr);
}

// Names are stored upper-cased: beep wave becomes type WAVE with id BEEP, and the quoted type My
// Type becomes MY TYPE with its space kept.
TEST_F(CompilerTest, NamedTypesAndIdsAreStoredInCapitals) {
  ASSERT_EQ(Compile("beep wave \"beep.wav\"\n7 \"My Type\" \"beep.wav\"\n"
                    "8 RCDATA\nBEGIN\n 1, 0x10000L, \"ab\", L\"c\"\nEND\n"),
            0)
      << errors_;
  std::vector<ResourceEntry> entries = Entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].type.name, u"WAVE");
  EXPECT_EQ(entries[0].id.name, u"BEEP");
  EXPECT_EQ(entries[1].type.name, u"MY TYPE");
  // A WAVE resource holds the file's bytes unchanged, so its size equals the file's size.
  EXPECT_EQ(entries[0].size, restest::ReadFile(TESSEL_RES_TESTDATA_DIR "/beep.wav").size());
  EXPECT_EQ(entries[2].type.number, RT_RCDATA);
  // In RCDATA a plain number takes two bytes, a number with L takes four (0x10000 is 0, 0, 1, 0
  // little-endian), a narrow string takes its bytes with no terminator, and L"c" takes one 16-bit
  // unit.
  const uint8_t raw[] = {1, 0, 0, 0, 1, 0, 'a', 'b', 'c', 0};
  ASSERT_EQ(entries[2].size, sizeof raw);
  EXPECT_EQ(memcmp(entries[2].data, raw, sizeof raw), 0);
}

// A narrow string in named data is stored as UTF-8: a pair written as escapes becomes one
// four-byte sequence, and a lone surrogate becomes U+FFFD rather than a broken sequence.
TEST_F(CompilerTest, NarrowStringsInDataAreStoredAsUtf8) {
  // The first string is already UTF-8 in the script and is copied as it is. Each \x escape gives
  // one 16-bit unit, so \x20AC becomes three bytes. The two lone surrogates each give their own
  // replacement sequence, the '!' still follows the second one, and no separator is stored between
  // the strings.
  ASSERT_EQ(Compile("1 RCDATA\nBEGIN\n \"M\xC3\xBC\", \"\\x20AC\", \"\\xD83D\\xDE00\", "
                    "\"\\xD800\", \"\\xDC00!\"\nEND\n"),
            0)
      << errors_;
  std::vector<ResourceEntry> entries = Entries();
  ASSERT_EQ(entries.size(), 1u);
  const std::string want =
      "M\xC3\xBC"
      "\xE2\x82\xAC"
      "\xF0\x9F\x98\x80"
      "\xEF\xBF\xBD"
      "\xEF\xBF\xBD!";
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(entries[0].data), entries[0].size), want);
}

// --depfile writes a make rule: the output path and a colon, followed by every file read, namely
// the script, the included header and the bitmap found through -I.
TEST_F(CompilerTest, DependencyFileListsEveryFileRead) {
  restest::WriteFile(folder_ + "/ids.h", "#define A 1\n");
  ASSERT_EQ(
      Compile("#include \"ids.h\"\nA BITMAP \"pal4.bmp\"\n", {"--depfile", folder_ + "/case.d"}), 0)
      << errors_;
  std::vector<uint8_t> bytes = restest::ReadFile(folder_ + "/case.d");
  std::string deps(bytes.begin(), bytes.end());
  // rfind from position 0 checks only whether deps begins with the output path and a colon.
  EXPECT_EQ(deps.rfind(Output() + ":", 0), 0u) << deps;
  EXPECT_NE(deps.find(Script()), std::string::npos);
  EXPECT_NE(deps.find(folder_ + "/ids.h"), std::string::npos);
  // Only the file name is checked, because the bitmap is read from the -I test data folder rather
  // than from folder_.
  EXPECT_NE(deps.find("/pal4.bmp"), std::string::npos);
}

}  // namespace
