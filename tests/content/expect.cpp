// Shared expectations of the resource tests (see expect.h).
#include "tests/content/expect.h"

#include <gtest/gtest.h>

#include "platform/gdi.h"
#include "platform/res/format.h"

// Checks each field against the table and prints styles in hex when they differ. The table's
// controls are compared position by position.
void ExpectDialog(const Dialog& d, const DialogCase& want) {
  EXPECT_EQ(d.caption, want.caption);
  EXPECT_EQ(d.style, want.style) << std::hex << "style " << d.style;
  EXPECT_EQ(d.exStyle, want.exStyle) << std::hex << "extended style " << d.exStyle;
  EXPECT_EQ(d.cx, want.cx);
  EXPECT_EQ(d.cy, want.cy);
  // An empty menu or class is one that is neither an ordinal nor a non-empty text.
  EXPECT_FALSE(d.menu.isOrdinal || !d.menu.text.empty()) << "no menu";
  EXPECT_FALSE(d.className.isOrdinal || !d.className.text.empty()) << "the standard class";
  EXPECT_EQ(d.pointSize, 8);
  EXPECT_EQ(d.face, u"MS Sans Serif");
  // This is an ASSERT, so a count mismatch ends the check before the loop indexes d.items beyond
  // its size.
  ASSERT_EQ(d.items.size(), want.items.size());
  for (size_t i = 0; i < want.items.size(); ++i) {
    const DialogItem& got = d.items[i];
    const ItemCase& w = want.items[i];
    SCOPED_TRACE("control " + std::to_string(i) + ", id " + std::to_string(w.id));
    EXPECT_EQ(got.id, w.id);
    EXPECT_TRUE(got.className.isOrdinal);
    EXPECT_EQ(got.className.ordinal, w.atom);
    // A null text in the table skips the title check. This is for controls whose title is an
    // ordinal, such as an icon.
    if (w.text) {
      EXPECT_FALSE(got.title.isOrdinal);
      EXPECT_EQ(got.title.text, w.text);
    }
    EXPECT_EQ(got.x, w.x);
    EXPECT_EQ(got.y, w.y);
    EXPECT_EQ(got.cx, w.cx);
    EXPECT_EQ(got.cy, w.cy);
    EXPECT_EQ(got.style, w.style) << std::hex << "style " << got.style;
    EXPECT_EQ(got.exStyle, 0u);
    EXPECT_EQ(got.extraBytes, 0);
  }
}

// Collects the string values of the version block. A missing StringFileInfo or table yields an
// empty map, and a later key overwrites an earlier one.
std::map<std::u16string, std::u16string> VersionStrings(const VersionNode& root) {
  std::map<std::u16string, std::u16string> values;
  const VersionNode* info = Child(root, u"StringFileInfo");
  const VersionNode* table = info ? Child(*info, u"040704B0") : nullptr;
  // The key is looked up first in upper case, then in lower case, so either spelling of the hex
  // digits is accepted.
  if (!table && info) table = Child(*info, u"040704b0");
  if (table)
    for (const VersionNode& v : table->children) values[v.key] = v.text;
  return values;
}

void ExpectVersionBlock(const VersionNode& root, DWORD fileType) {
  EXPECT_EQ(root.key, u"VS_VERSION_INFO");
  // The fixed part must be 52 bytes, that is, thirteen 32-bit words.
  ASSERT_EQ(root.value.size(), 52u);
  // Reads the i-th 32-bit word of the fixed part. For example, field(2) reads bytes 8 to 11.
  auto field = [&](int i) { return res::ReadU32(&root.value[4 * i]); };
  EXPECT_EQ(field(0), 0xFEEF04BDu);
  EXPECT_EQ(field(2), 0x00010001u) << "file version 1.1";
  EXPECT_EQ(field(3), 0x00000000u) << "file version .0.0";
  EXPECT_EQ(field(4), 0x00010001u) << "product version 1.1";
  EXPECT_EQ(field(5), 0x00000000u);
  EXPECT_EQ(field(9), fileType);
  const VersionNode* var = Child(root, u"VarFileInfo");
  const VersionNode* translation = var ? Child(*var, u"Translation") : nullptr;
  ASSERT_NE(translation, nullptr);
  ASSERT_EQ(translation->value.size(), 4u);
  EXPECT_EQ(res::ReadU16(&translation->value[0]), 0x0407);
  // The translation value is two 16-bit words: the language 0x0407, then code page 1200.
  EXPECT_EQ(res::ReadU16(&translation->value[2]), 1200);
}

// gtest uses this when printing a parameter, so a failing case names its dialog id.
void PrintTo(const DialogCase& c, std::ostream* os) {
  *os << "dialog " << c.id;
}

namespace {

// Draws the icon image of that size over a magenta square and counts the pixels that do not
// show the image's colour, or magenta where the mask is set.
int WrongPixelsWhenDrawn(HMODULE module, const Bytes& image, const DibHeader& dib) {
  // Magenta marks the canvas wherever the icon leaves it untouched. Expected pixels under the mask
  // are compared against this colour.
  constexpr uint32_t BACKGROUND = 0xFF00FF;
  int size = dib.width;
  std::vector<uint32_t> pixels(static_cast<size_t>(size * size), BACKGROUND);
  HBITMAP canvas = CreateBitmapFromPixels(size, size, pixels.data());
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, canvas);
  // Loads icon 101 at exactly the image's size, so the loader picks that image from the group.
  HICON icon = static_cast<HICON>(
      LoadImage(module, MAKEINTRESOURCE(101), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
  // The result stays -1 if the icon does not load or cannot be drawn. A caller expecting 0 then
  // fails rather than passing.
  int wrong = -1;
  if (icon && DrawIconEx(dc, 0, 0, icon, size, size)) {
    wrong = 0;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        bool masked;
        uint32_t rgb = IconPixel(image, dib, x, y, masked);
        if (masked) rgb = BACKGROUND;
        // rgb holds red, green and blue in its top, middle and low bytes. RGB() reassembles them
        // for comparison with GetPixel, and each mismatch adds 1.
        wrong += GetPixel(dc, x, y) != RGB(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF);
      }
  }
  if (icon) DestroyIcon(icon);
  SelectObject(dc, previous);
  DeleteDC(dc);
  DeleteObject(canvas);
  return wrong;
}

}  // namespace

// Checks each group entry against sizes and colours by position, then parses the image it names,
// checks its size and mask, and draws it.
void ExpectIconGroup(HMODULE module, const std::vector<int>& sizes,
                     const std::vector<int>& colours) {
  std::vector<IconGroupEntry> group;
  std::string error;
  ASSERT_TRUE(ParseIconGroup(ResourceBytes(module, RT_GROUP_ICON, 101), group, error)) << error;
  // This is an ASSERT, so the loop never reads past the end of the group.
  ASSERT_EQ(group.size(), sizes.size());
  for (size_t i = 0; i < sizes.size(); ++i) {
    SCOPED_TRACE("image " + std::to_string(i));
    int size = sizes[i];
    EXPECT_EQ(group[i].width, size);
    EXPECT_EQ(group[i].height, size);
    EXPECT_EQ(group[i].colourCount, colours[i]);
    EXPECT_EQ(group[i].bitCount, 4);
    Bytes image = ResourceBytes(module, RT_ICON, group[i].iconId);
    EXPECT_EQ(image.size(), group[i].size);
    DibHeader dib;
    ASSERT_TRUE(ParseDib(image, dib, error, true)) << error;
    EXPECT_EQ(dib.width, size);
    // An icon DIB stores double height: the colour rows followed by the mask rows.
    EXPECT_EQ(dib.height, 2 * size) << "the colour image and its mask";
    EXPECT_EQ(dib.bitCount, 4);
    EXPECT_EQ(dib.colourCount, static_cast<DWORD>(colours[i]));
    // Each row is padded to a multiple of 32 bits. For size 32 at 4 bits, the colour rows take 16
    // bytes each, 512 in all, and the 1-bit mask rows take 4 bytes each, 128 in all.
    size_t colourBytes = (size * 4 + 31) / 32 * 4 * size, maskBytes = (size + 31) / 32 * 4 * size;
    // The image is a 40-byte header, 4 bytes per colour table entry, then the two pixel blocks.
    // For 32 with 16 colours, that is 40 + 64 + 512 + 128 = 744. For 16 with 4 colours, it is 40 +
    // 16 + 128 + 64 = 248.
    EXPECT_EQ(image.size(), 40 + 4 * dib.colourCount + colourBytes + maskBytes);
    IconMaskStats stats = IconMask(image, dib);
    EXPECT_GT(stats.masked, 0) << "the corners are transparent";
    // Every masked pixel must have black colour bits, so a drawn icon shows only the background
    // there.
    EXPECT_EQ(stats.maskedNotBlack, 0);
    EXPECT_EQ(WrongPixelsWhenDrawn(module, image, dib), 0);
  }
}
