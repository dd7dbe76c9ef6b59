// The program's own resources: the sample scripts compiled at build time and linked into
// this test program are found under their numbers with their exact content.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/res/dib.h"
#include "platform/res/format.h"
#include "platform/res/module.h"
#include "platform/resource.h"
#include "platform/window.h"
#include "tests/res/scripts/sample_ids.h"
#include "tests/res/support.h"
#include "tests/res/testdata.h"

namespace {

// GetModuleHandle(nullptr) gives the running program's own module, so every lookup below searches
// the resources linked into this test executable.
HMODULE Program() {
  return GetModuleHandle(nullptr);
}

// The buffer holds size + 1 units pre-filled with '#', so a unit that LoadString did not write is
// never 0. Example: size 11 on IDS_LONG gives n = 10, and buffer[10] must then be the terminator.
// The default 300 exceeds the longest sample of 220 units.
std::u16string String(HMODULE module, UINT id, int size = 300) {
  std::vector<WCHAR> buffer(static_cast<size_t>(size) + 1, u'#');
  int n = LoadString(module, id, buffer.data(), size);
  // Without a terminator written after the text, buffer[n] would still hold '#' and this check
  // fails.
  EXPECT_EQ(buffer[static_cast<size_t>(n)], 0) << "terminated after the copied text";
  return std::u16string(buffer.data(), static_cast<size_t>(n));
}

// A missing resource gives an empty vector, which callers compare against. Found bytes are copied
// out, so the result does not point into the module.
std::vector<uint8_t> Data(HMODULE module, LPCWSTR name, LPCWSTR type) {
  HRSRC r = FindResource(module, name, type);
  if (r == nullptr) return {};
  const uint8_t* p = static_cast<const uint8_t*>(LockResource(LoadResource(module, r)));
  return std::vector<uint8_t>(p, p + SizeofResource(module, r));
}

// Covers non-ASCII text, embedded newlines and escapes, the highest 16-bit number, and number 200,
// which lies in another block of 16 (200 / 16 + 1 = block 13).
TEST(ProgramStrings, LoadWithExactContent) {
  EXPECT_EQ(String(Program(), IDS_NAME), u"The Tessel");
  EXPECT_EQ(String(Program(), IDS_SPLASH), u"für\nMicrosoft\nWindows CE");
  EXPECT_EQ(String(Program(), IDS_BLANK), u" ");
  EXPECT_EQ(String(Program(), IDS_UMLAUTS), u"Glückwünsch: äöüÄÖÜß €");
  EXPECT_EQ(String(Program(), IDS_ESCAPES),
            u"tab\there, quote \"x\" and \"y\", back\\slash, A\u00e4");
  EXPECT_EQ(String(Program(), IDS_LAST_OF_BLOCK), u"last of its block");
  EXPECT_EQ(String(Program(), IDS_HIGH), u"the highest number");
  EXPECT_EQ(String(Program(), 200), u"from the second block") << "a second block in the section";
}

// 12 lies in the first block but is undefined, 48 opens the block after the last one filled,
// IDS_EMPTY is present but empty, 999 is unused, and 65536 is above the highest 16-bit number;
// each must return 0.
TEST(ProgramStrings, MissingAndEmptyStringsGiveZeroAndAnEmptyBuffer) {
  for (UINT id :
       {UINT{0}, UINT{12}, UINT{IDS_LAST_OF_BLOCK + 1}, UINT{IDS_EMPTY}, UINT{999}, UINT{65536}}) {
    // The buffer starts as "xy", so a 0 in buffer[0] proves LoadString wrote the terminator even
    // though it copied nothing.
    WCHAR buffer[8] = {u'x', u'y', 0};
    EXPECT_EQ(LoadString(Program(), id, buffer, 8), 0) << id;
    EXPECT_EQ(buffer[0], 0) << id;
  }
}

// LoadString copies at most size − 1 units and the terminator, and returns the count.
struct Cut {
  // The size passed to LoadString, counted in UTF-16 units and including room for the terminator.
  int size;
  // How many units of the 220-unit string are expected to survive.
  int length;
};

// Googletest calls this overload to print a parameter in failure messages.
void PrintTo(const Cut& c, std::ostream* os) {
  *os << "size " << c.size << " keeps " << c.length;
}

class LoadStringCut : public ::testing::TestWithParam<Cut> {};

// Cut{1, 0} leaves room only for the terminator, Cut{220, 219} falls one short, and Cut{221, 220}
// is the first size that keeps all 220 units.
TEST_P(LoadStringCut, CopiesAtMostSizeMinusOne) {
  const std::u16string full = String(Program(), IDS_LONG);
  // The boundary cases in the table assume exactly 220 units, so a changed script stops the run
  // here instead of failing every case obscurely.
  ASSERT_EQ(full.size(), 220u);
  std::u16string got = String(Program(), IDS_LONG, GetParam().size);
  EXPECT_EQ(got, full.substr(0, static_cast<size_t>(GetParam().length)));
}

// The name generator labels each case by its size, for example "Size221".
INSTANTIATE_TEST_SUITE_P(Sizes, LoadStringCut,
                         ::testing::Values(Cut{1, 0}, Cut{2, 1}, Cut{11, 10}, Cut{198, 197},
                                           Cut{220, 219}, Cut{221, 220}, Cut{500, 220}),
                         [](const auto& info) { return "Size" + std::to_string(info.param.size); });

// With size 0 the call returns 0 and leaves the buffer untouched. A null buffer also returns 0.
TEST(ProgramStrings, NoBufferOrNoRoomCopiesNothing) {
  WCHAR buffer[4] = {u'a', u'b', u'c', 0};
  EXPECT_EQ(LoadString(Program(), IDS_NAME, buffer, 0), 0);
  EXPECT_EQ(buffer[0], u'a') << "size 0 leaves the buffer alone";
  EXPECT_EQ(LoadString(Program(), IDS_NAME, nullptr, 10), 0);
}

// LoadString without a language takes the German text, the first in the script. The lambda asks
// for block 50 / 16 + 1 = 4 in a chosen language and reports the language of the entry found. An
// exact match wins, then the same primary language, then the first entry.
TEST(ProgramStrings, LanguagesArePreferredExactlyThenAny) {
  EXPECT_EQ(String(Program(), IDS_BILINGUAL), u"Deutsch") << "the first in the script";
  auto text = [](WORD language) {
    HRSRC r = FindResourceEx(GetModuleHandle(nullptr), MAKEINTRESOURCE(RT_STRING),
                             MAKEINTRESOURCE(IDS_BILINGUAL / 16 + 1), language);
    EXPECT_NE(r, nullptr);
    // Returning 0 on failure makes the comparison fail instead of dereferencing a null handle.
    return r == nullptr ? 0 : r->language;
  };
  EXPECT_EQ(text(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)), 0x0409);
  EXPECT_EQ(text(MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN)), 0x0407);
  EXPECT_EQ(text(MAKELANGID(LANG_ENGLISH, 2)), 0x0409) << "same primary language";
  EXPECT_EQ(text(MAKELANGID(0x0C, 1)), 0x0407) << "else the first";
}

// ReadMenu flattens the template. Depth 0 holds the bar's popups and depth 1 their items. The
// separator has id 0 and empty text. MENU_END marks the last entry of each level: "&Beenden"
// closes the first popup, "&Hilfe" the bar, and "&Info über..." the second popup.
TEST(ProgramResources, MenuHasTheClassicLayout) {
  std::vector<uint8_t> data = Data(Program(), MAKEINTRESOURCE(IDM_MAIN), MAKEINTRESOURCE(RT_MENU));
  std::vector<restest::MenuItem> items;
  ASSERT_TRUE(restest::ReadMenu(data.data(), data.size(), &items));
  using M = restest::MenuItem;
  const std::vector<M> expected = {
      {res::MENU_POPUP, 0, u"&Spiel", 0},
      {0, CMD_NEW, u"&Neu...", 1},
      {0, 0, u"", 1},
      {res::MENU_GRAYED | res::MENU_CHECKED | res::MENU_END, CMD_QUIT, u"&Beenden", 1},
      {res::MENU_POPUP | res::MENU_HELP | res::MENU_END, 0, u"&Hilfe", 0},
      {res::MENU_END, CMD_ABOUT, u"&Info über...", 1},
  };
  // The sizes are asserted first so that the loop never indexes past the end of either vector.
  ASSERT_EQ(items.size(), expected.size());
  for (size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i].flags, expected[i].flags) << i;
    EXPECT_EQ(items[i].id, expected[i].id) << i;
    EXPECT_EQ(items[i].text, expected[i].text) << i;
    EXPECT_EQ(items[i].depth, expected[i].depth) << i;
  }
}

// The template is parsed by the independent reader in support.cpp. Sizes are in dialog units. Font
// fields are present only because DS_SETFONT is set. Item 2, with id 0xFFFF, is a static label,
// and item 3 names its icon by ordinal rather than by string.
TEST(ProgramResources, DialogHasTheClassicTemplate) {
  std::vector<uint8_t> data =
      Data(Program(), MAKEINTRESOURCE(IDD_NEWGAME), MAKEINTRESOURCE(RT_DIALOG));
  restest::Dialog d;
  ASSERT_TRUE(restest::ReadDialog(data.data(), data.size(), &d));
  EXPECT_EQ(d.style, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT);
  EXPECT_EQ(d.exStyle, WS_EX_CAPTIONOKBTN);
  EXPECT_EQ(d.cx, 148);
  EXPECT_EQ(d.cy, 61);
  EXPECT_EQ(d.title, u"Neues Spiel");
  EXPECT_EQ(d.pointSize, 8);
  EXPECT_EQ(d.face, u"MS Sans Serif");
  ASSERT_EQ(d.items.size(), 4u);
  EXPECT_EQ(d.items[0].style, WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | WS_GROUP);
  EXPECT_EQ(d.items[0].id, 1003);
  EXPECT_EQ(d.items[0].classAtom, DLGCLASS_BUTTON);
  EXPECT_EQ(d.items[0].title, u"Mensch");
  EXPECT_EQ(d.items[0].x, 16);
  EXPECT_EQ(d.items[0].cy, 10);
  EXPECT_EQ(d.items[1].style, WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | WS_TABSTOP);
  EXPECT_EQ(d.items[2].id, 0xFFFF);
  EXPECT_EQ(d.items[2].title, u"Spieler weiß");
  EXPECT_TRUE(d.items[3].titleIsOrdinal) << "an icon control names its icon by number";
  EXPECT_EQ(d.items[3].titleOrdinal, IDI_APP);
  EXPECT_EQ(d.items[3].classAtom, DLGCLASS_STATIC);
  EXPECT_EQ(d.items[3].style, WS_CHILD | WS_VISIBLE | SS_ICON);
}

// ReadDialog reads only the plain layout, which starts with the style, so these exact style bits
// show that the extended script was emitted in that layout.
TEST(ProgramResources, ExtendedDialogIsWrittenAsAPlainTemplate) {
  std::vector<uint8_t> data =
      Data(Program(), MAKEINTRESOURCE(IDD_NAME), MAKEINTRESOURCE(RT_DIALOG));
  restest::Dialog d;
  ASSERT_TRUE(restest::ReadDialog(data.data(), data.size(), &d));
  EXPECT_EQ(d.style, DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU |
                         DS_SETFONT);
  EXPECT_EQ(d.title, u"Herzlichen Glückwünsch !!!");
  ASSERT_EQ(d.items.size(), 2u);
  EXPECT_EQ(d.items[1].classAtom, DLGCLASS_EDIT);
  EXPECT_EQ(d.items[1].style,
            WS_CHILD | WS_VISIBLE | ES_LEFT | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL);
}

// The HRSRC found without a language still records 0x0409, the language the script gave this
// dialog. Its first control is a bitmap control naming IDB_PALETTE by ordinal.
TEST(ProgramResources, SplashDialogIsEnglishWithABitmapControl) {
  HRSRC r = FindResource(Program(), MAKEINTRESOURCE(IDD_SPLASH), MAKEINTRESOURCE(RT_DIALOG));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->language, 0x0409);
  std::vector<uint8_t> data =
      Data(Program(), MAKEINTRESOURCE(IDD_SPLASH), MAKEINTRESOURCE(RT_DIALOG));
  restest::Dialog d;
  ASSERT_TRUE(restest::ReadDialog(data.data(), data.size(), &d));
  EXPECT_EQ(d.style, WS_POPUP | WS_VISIBLE | WS_BORDER | DS_CENTER | DS_SETFOREGROUND | DS_SETFONT);
  ASSERT_EQ(d.items.size(), 2u);
  EXPECT_TRUE(d.items[0].titleIsOrdinal);
  EXPECT_EQ(d.items[0].titleOrdinal, IDB_PALETTE);
  EXPECT_EQ(d.items[0].style, WS_CHILD | WS_VISIBLE | SS_BITMAP);
  EXPECT_EQ(d.items[1].style, WS_CHILD | WS_VISIBLE | SS_CENTER | WS_GROUP);
}

// 44 is the wave header written by testdata.cpp: RIFF and size (8), "WAVEfmt " (8), chunk size and
// 16 format bytes (20), "data" and its size (8). Type names match regardless of case, "#103" is
// read as the number 103, "WAV" is not a prefix match, and 999 is unused.
TEST(ProgramResources, NamedTypeHoldsTheFileAsItIs) {
  std::vector<uint8_t> file = restest::ReadFile(TESSEL_RES_TESTDATA_DIR "/beep.wav");
  ASSERT_EQ(file.size(), 44u + testdata::WAVE_SAMPLES);
  EXPECT_EQ(Data(Program(), MAKEINTRESOURCE(IDW_BEEP), u"WAVE"), file);
  EXPECT_EQ(Data(Program(), MAKEINTRESOURCE(IDW_BEEP), u"wave"), file) << "names ignore case";
  EXPECT_EQ(Data(Program(), u"#103", u"Wave"), file) << "\"#103\" is number 103";
  EXPECT_EQ(Data(Program(), u"sound", u"WAVE"), file) << "a named id of the second block";
  EXPECT_TRUE(Data(Program(), MAKEINTRESOURCE(IDW_BEEP), u"WAV").empty());
  EXPECT_TRUE(Data(Program(), MAKEINTRESOURCE(999), u"WAVE").empty());
}

// ResourceBytesFrom counts the bytes from a pointer to the end of the resource containing it. Ten
// bytes in leaves size − 10, and a stack address outside every resource gives 0.
TEST(ProgramResources, ResourceBytesFromBoundsAPointerInsideAResource) {
  HRSRC r = FindResource(Program(), MAKEINTRESOURCE(IDD_NEWGAME), MAKEINTRESOURCE(RT_DIALOG));
  ASSERT_NE(r, nullptr);
  const uint8_t* p = static_cast<const uint8_t*>(LoadResource(Program(), r));
  DWORD size = SizeofResource(Program(), r);
  EXPECT_EQ(ResourceBytesFrom(p), size);
  EXPECT_EQ(ResourceBytesFrom(p + 10), size - 10);
  int local = 0;
  EXPECT_EQ(ResourceBytesFrom(&local), 0u);
}

// The copy holds the same contents as a real entry but lies elsewhere. Both calls must refuse it,
// so a handle is accepted only as the entry the module itself returned. A null module means the
// program, so the lookup yields the very same entry r.
TEST(ProgramResources, ForeignHandlesAreRefused) {
  HRSRC r = FindResource(Program(), MAKEINTRESOURCE(IDW_BEEP), u"WAVE");
  ASSERT_NE(r, nullptr);
  ResourceEntry fake = *r;
  EXPECT_EQ(LoadResource(Program(), &fake), nullptr);
  EXPECT_EQ(SizeofResource(Program(), &fake), 0u);
  EXPECT_EQ(LoadResource(Program(), nullptr), nullptr);
  Module* stranger = reinterpret_cast<Module*>(&fake);
  EXPECT_EQ(FindResource(stranger, MAKEINTRESOURCE(IDW_BEEP), u"WAVE"), nullptr);
  EXPECT_EQ(FindResource(nullptr, MAKEINTRESOURCE(IDW_BEEP), u"WAVE"), r) << "null: the program";
}

// The first word is the block's total length and must equal the resource size. The second is the
// fixed part's length, 52. The key starts at byte 6, after length, value length and type.
TEST(ProgramResources, VersionBlockHasTheFixedPartAndTheTranslation) {
  std::vector<uint8_t> v = Data(Program(), MAKEINTRESOURCE(1), MAKEINTRESOURCE(RT_VERSION));
  ASSERT_GE(v.size(), 40u + 52u);
  EXPECT_EQ(res::ReadU16(v.data()), v.size());
  EXPECT_EQ(res::ReadU16(v.data() + 2), 52);  // the fixed part's size
  std::u16string key;
  for (size_t i = 6; res::ReadU16(v.data() + i) != 0; i += 2)
    key.push_back(res::ReadU16(v.data() + i));
  EXPECT_EQ(key, u"VS_VERSION_INFO");
  // The key is 15 characters plus a terminator, 32 bytes. 6 + 32 = 38, rounded up to the next
  // multiple of 4, gives 40.
  const uint8_t* fixed = v.data() + 40;  // 6 + 32 bytes of key and terminator, padded to 40
  EXPECT_EQ(res::ReadU32(fixed), 0xFEEF04BDu);
  EXPECT_EQ(res::ReadU32(fixed + 8), 0x00010001u);   // file version 1.1
  EXPECT_EQ(res::ReadU32(fixed + 12), 0x00000000u);  // .0.0
  EXPECT_EQ(res::ReadU32(fixed + 24), 0x3Fu);        // flags mask
  EXPECT_EQ(res::ReadU32(fixed + 32), 0x00050000u);  // VOS_WINCE
  EXPECT_EQ(res::ReadU32(fixed + 36), 1u);           // VFT_APP
  const uint8_t translation[] = {0x07, 0x04, 0xB0, 0x04};
  // The translation value sits in the block's final four bytes.
  EXPECT_EQ(memcmp(v.data() + v.size() - 4, translation, 4), 0);
}

// The resource is stored bottom-up with rows padded to 4 bytes. The decoder must still return rgb
// with the top row first at y * width + x, matching the indices testdata computes.
TEST(ProgramImages, PaletteBitmapDecodesBottomUpWithAnOddWidth) {
  std::vector<uint8_t> dib =
      Data(Program(), MAKEINTRESOURCE(IDB_PALETTE), MAKEINTRESOURCE(RT_BITMAP));
  res::Pixels p;
  ASSERT_TRUE(res::DecodeDib(dib.data(), dib.size(), &p));
  ASSERT_EQ(p.width, testdata::PAL4_W);
  ASSERT_EQ(p.height, testdata::PAL4_H);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      EXPECT_EQ(p.rgb[y * p.width + x], testdata::PAL4_PALETTE[testdata::Pal4Index(x, y)])
          << x << "," << y;
}

// The second decode reuses p. Monochrome pixels map through the black-then-white palette that
// testdata writes, so bit 1 must come out as 0xFFFFFF.
TEST(ProgramImages, TopDownAndMonochromeBitmapsDecode) {
  std::vector<uint8_t> dib =
      Data(Program(), MAKEINTRESOURCE(IDB_TOPDOWN), MAKEINTRESOURCE(RT_BITMAP));
  res::Pixels p;
  ASSERT_TRUE(res::DecodeDib(dib.data(), dib.size(), &p));
  ASSERT_EQ(p.width, testdata::TOP24_W);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      EXPECT_EQ(p.rgb[y * p.width + x], testdata::Top24Colour(x, y));
  dib = Data(Program(), MAKEINTRESOURCE(IDB_MONO), MAKEINTRESOURCE(RT_BITMAP));
  ASSERT_TRUE(res::DecodeDib(dib.data(), dib.size(), &p));
  ASSERT_EQ(p.width, testdata::MONO_W);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      EXPECT_EQ(p.rgb[y * p.width + x], testdata::MonoBit(x, y) ? 0xFFFFFFu : 0u) << x << "," << y;
}

// The bitmap keeps the picture's size and pixels. LoadImage with 10×6 yields a bitmap of that
// size, and an unused number gives null.
TEST(ProgramImages, LoadBitmapMakesABitmapOfThePicture) {
  HBITMAP b = LoadBitmap(Program(), MAKEINTRESOURCE(IDB_PALETTE));
  ASSERT_NE(b, nullptr);
  BITMAP info{};
  ASSERT_NE(GetObject(b, sizeof info, &info), 0);
  EXPECT_EQ(info.bmWidth, testdata::PAL4_W);
  EXPECT_EQ(info.bmHeight, testdata::PAL4_H);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, b);
  for (int y = 0; y < testdata::PAL4_H; ++y) {
    for (int x = 0; x < testdata::PAL4_W; ++x) {
      uint32_t rgb = testdata::PAL4_PALETTE[testdata::Pal4Index(x, y)];
      // The palette stores 0x00RRGGBB while GetPixel returns a COLORREF, so the three components
      // are split out and rebuilt with RGB.
      EXPECT_EQ(GetPixel(dc, x, y), RGB(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF));
    }
  }
  // The original object is selected back before the DC and the bitmap are deleted, so neither is
  // deleted while selected.
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(b);
  HGDIOBJ stretched = LoadImage(Program(), MAKEINTRESOURCE(IDB_PALETTE), IMAGE_BITMAP, 10, 6, 0);
  ASSERT_NE(stretched, nullptr);
  ASSERT_NE(GetObject(stretched, sizeof info, &info), 0);
  EXPECT_EQ(info.bmWidth, 10);
  EXPECT_EQ(info.bmHeight, 6);
  DeleteObject(stretched);
  EXPECT_EQ(LoadBitmap(Program(), MAKEINTRESOURCE(999)), nullptr);
}

// A group is a 6-byte header, with the image count at offset 4, plus 14 bytes per image. Each
// entry has width at byte 0, colour count at byte 2, bit count at 6, byte size at 8 and image
// number at 12. The icon file leaves the bit count 0, so the 4 and 2 here must come from the
// images themselves.
TEST(ProgramImages, IconGroupSplitsIntoImagesNumberedFromOne) {
  std::vector<uint8_t> group =
      Data(Program(), MAKEINTRESOURCE(IDI_APP), MAKEINTRESOURCE(RT_GROUP_ICON));
  ASSERT_EQ(group.size(), 6u + 2 * 14);
  EXPECT_EQ(res::ReadU16(group.data() + 4), 2);
  const uint8_t* first = group.data() + 6;
  const uint8_t* second = first + 14;
  EXPECT_EQ(first[0], 32);
  EXPECT_EQ(first[2], 16);
  EXPECT_EQ(res::ReadU16(first + 6), 4) << "the bit count is taken from the image";
  EXPECT_EQ(res::ReadU16(first + 12), 1);
  EXPECT_EQ(second[0], 16);
  EXPECT_EQ(second[2], 4);
  EXPECT_EQ(res::ReadU16(second + 6), 2);
  EXPECT_EQ(res::ReadU16(second + 12), 2);
  std::vector<uint8_t> image = Data(Program(), MAKEINTRESOURCE(2), MAKEINTRESOURCE(RT_ICON));
  // The size recorded in the group equals the stored image 2.
  EXPECT_EQ(res::ReadU32(second + 8), image.size());
}

// Mask value 1 marks a transparent pixel. The 32-pixel image uses IconIndex and the 16-pixel one
// SmallIconIndex, both into the VGA colours.
TEST(ProgramImages, IconImagesDecodeWithTheirMasks) {
  for (auto [id, side] : {std::pair{1, 32}, std::pair{2, 16}}) {
    std::vector<uint8_t> data = Data(Program(), MAKEINTRESOURCE(id), MAKEINTRESOURCE(RT_ICON));
    res::Pixels p;
    ASSERT_TRUE(res::DecodeIconImage(data.data(), data.size(), &p));
    ASSERT_EQ(p.width, side);
    ASSERT_EQ(p.height, side);
    for (int y = 0; y < side; ++y) {
      for (int x = 0; x < side; ++x) {
        size_t i = static_cast<size_t>(y * side + x);
        EXPECT_EQ(p.mask[i], testdata::IconTransparent(x, y) ? 1 : 0) << x << "," << y;
        uint32_t index = side == 32 ? testdata::IconIndex(x, y) : testdata::SmallIconIndex(x, y);
        EXPECT_EQ(p.rgb[i], testdata::VGA[index]) << x << "," << y;
      }
    }
  }
}

// The image nearest in size wins; among equals the one with more colours.
TEST(ProgramImages, IconImageIsChosenBySizeThenDepth) {
  std::vector<uint8_t> group =
      Data(Program(), MAKEINTRESOURCE(IDI_APP), MAKEINTRESOURCE(RT_GROUP_ICON));
  struct Case {
    int w, h;
    uint16_t id;
  };
  // 20 is 4 from 16 and 12 from 32, so it picks image 2, while 28 picks image 1. 24 is 8 from
  // both, so the image with 16 colours beats the one with 4. 0×0 and 48 both pick image 1.
  for (Case c : {Case{32, 32, 1}, Case{16, 16, 2}, Case{0, 0, 1}, Case{20, 20, 2}, Case{28, 28, 1},
                 Case{48, 48, 1}, Case{24, 24, 1}}) {
    uint16_t id = 0;
    ASSERT_TRUE(res::ChooseIconImage(group.data(), group.size(), c.w, c.h, &id));
    EXPECT_EQ(id, c.id) << c.w;
  }
  // Both sizes load from the resource. LR_LOADFROMFILE with a resource number yields null, as does
  // an unused number.
  HICON small =
      static_cast<HICON>(LoadImage(Program(), MAKEINTRESOURCE(IDI_APP), IMAGE_ICON, 16, 16, 0));
  HICON big = LoadIcon(Program(), MAKEINTRESOURCE(IDI_APP));
  ASSERT_NE(small, nullptr);
  ASSERT_NE(big, nullptr);
  DestroyIcon(small);
  DestroyIcon(big);
  EXPECT_EQ(LoadIcon(Program(), MAKEINTRESOURCE(999)), nullptr);
  EXPECT_EQ(LoadImage(Program(), MAKEINTRESOURCE(IDI_APP), IMAGE_ICON, 16, 16, LR_LOADFROMFILE),
            nullptr);
}

// The icon file's directory: every image in order, lying inside the file and decoding as
// the compiled icon's images do; a damaged directory is refused with its reason.
TEST(IconFile, DirectoryListsEveryImageInsideTheFile) {
  // ReadIconFile returns null on success and a reason string otherwise.
  std::vector<uint8_t> file = restest::ReadFile(TESSEL_RES_TESTDATA_DIR "/icon.ico");
  std::vector<res::IconFileImage> images;
  ASSERT_EQ(res::ReadIconFile(file.data(), file.size(), &images), nullptr);
  ASSERT_EQ(images.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    const int side = i == 0 ? 32 : 16;
    // Directory entries are 16 bytes each and follow the 6-byte header. Each entry's offset (at
    // byte 12) and size (at byte 8) locate its image inside the file.
    EXPECT_EQ(images[i].entry, file.data() + 6 + 16 * i);
    EXPECT_EQ(images[i].entry[0], side);
    EXPECT_EQ(images[i].data, file.data() + res::ReadU32(images[i].entry + 12));
    EXPECT_EQ(images[i].size, res::ReadU32(images[i].entry + 8));
    res::Pixels p;
    ASSERT_TRUE(res::DecodeIconImage(images[i].data, images[i].size, &p));
    EXPECT_EQ(p.width, side);
  }
  std::vector<uint8_t> compiled = Data(Program(), MAKEINTRESOURCE(2), MAKEINTRESOURCE(RT_ICON));
  // The compiled RT_ICON 2 must hold the file's second image byte for byte.
  EXPECT_EQ(std::vector<uint8_t>(images[1].data, images[1].data + images[1].size), compiled);

  struct Case {
    const char* name;
    size_t at;  // a byte changed, or the length the file is cut to (kCut)
    int value;
    const char* reason;
  };
  // A negative value cannot be a byte, so it marks a case that truncates the file instead of
  // changing a byte.
  constexpr int kCut = -1;
  const char* notIcon = "not an icon file";
  const char* outside = "icon file with an image outside the file";
  // 22 is the offset of the second directory entry. Its size field is at 30 and the high byte of
  // its offset at 37.
  const size_t second = 6 + 16;
  // Cases in order: nothing at all; 5 bytes, short of the 6-byte header; 37 bytes, ending inside
  // the second entry; type 2 instead of 1; count byte zeroed; the last image losing its final
  // byte; an image size of 0; an offset pushed far past the end.
  for (const Case& c :
       {Case{"empty", 0, kCut, notIcon}, Case{"header cut", 5, kCut, notIcon},
        Case{"directory cut", second + 15, kCut, notIcon}, Case{"a cursor file", 2, 2, notIcon},
        Case{"no images", 4, 0, notIcon}, Case{"an image cut", file.size() - 1, kCut, outside},
        Case{"an image of no bytes", second + 8, 0, outside},
        Case{"an image beyond the end", second + 15, 0x7F, outside}}) {
    std::vector<uint8_t> damaged = file;
    if (c.value == kCut) {
      damaged.resize(c.at);
    } else if (c.at == second + 8) {
      WriteU32(damaged.data() + c.at, 0);
    } else {
      damaged[c.at] = static_cast<uint8_t>(c.value);
    }
    // The list starts with one element and must still have one afterwards, so a refused file adds
    // no entries.
    std::vector<res::IconFileImage> kept(1);
    const char* why = res::ReadIconFile(damaged.data(), damaged.size(), &kept);
    ASSERT_NE(why, nullptr) << c.name;
    EXPECT_STREQ(why, c.reason) << c.name;
    EXPECT_EQ(kept.size(), 1u) << c.name << ": nothing is listed";
  }
}

}  // namespace
