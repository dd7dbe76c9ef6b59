// Reading dialog templates: every field of the plain and the extended layout, and every
// way a template can be cut short or malformed.
#include "platform/ui/template.h"

#include <gtest/gtest.h>

#include "tests/ui/template_builder.h"

namespace {

constexpr DWORD DIALOG_STYLE = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_CENTER | DS_SETFONT;

TemplateBuilder Sample() {
  TemplateBuilder b(DIALOG_STYLE, WS_EX_CAPTIONOKBTN, 148, 61, u"Neues Spiel");
  b.Item(DLGCLASS_BUTTON, BS_AUTORADIOBUTTON | WS_GROUP, 16, 21, 41, 10, 1003, u"Mensch");
  b.NamedItem(u"Edit", WS_BORDER | ES_AUTOHSCROLL, 101, 31, 100, 12, 1019);
  b.ImageItem(SS_ICON, 7, 7, 21, 20, 0xFFFF, 101);
  return b;
}

TEST(DialogTemplate, ReadsHeaderFontAndItems) {
  TemplateBuilder b = Sample();
  ui::DialogTemplate t;
  ASSERT_TRUE(ui::ParseDialogTemplate(b.Bytes().data(), b.Bytes().size(), &t));
  EXPECT_EQ(t.style, DIALOG_STYLE);
  EXPECT_EQ(t.exStyle, WS_EX_CAPTIONOKBTN);
  EXPECT_EQ(t.cx, 148);
  EXPECT_EQ(t.cy, 61);
  EXPECT_EQ(t.title, u"Neues Spiel");
  EXPECT_EQ(t.pointSize, 8);
  EXPECT_EQ(t.face, u"MS Sans Serif");
  ASSERT_EQ(t.items.size(), 3u);
  EXPECT_TRUE(t.items[0].className.isOrdinal);
  EXPECT_EQ(t.items[0].className.ordinal, DLGCLASS_BUTTON);
  EXPECT_EQ(t.items[0].id, 1003u);
  EXPECT_EQ(t.items[0].title.text, u"Mensch");
  EXPECT_EQ(t.items[0].x, 16);
  EXPECT_EQ(t.items[0].cy, 10);
  EXPECT_EQ(t.items[1].className.text, u"Edit");
  EXPECT_TRUE(t.items[2].title.isOrdinal);
  EXPECT_EQ(t.items[2].title.ordinal, 101);
  EXPECT_EQ(t.items[2].id, 0xFFFFu);
}

TEST(DialogTemplate, EveryCutShortTemplateFails) {
  TemplateBuilder b = Sample();
  const std::vector<uint8_t>& bytes = b.Bytes();
  for (size_t n = 0; n < bytes.size(); ++n) {
    // Each prefix is copied to its own buffer so that a read past it is caught.
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(n));
    ui::DialogTemplate t;
    EXPECT_FALSE(ui::ParseDialogTemplate(cut.data(), cut.size(), &t)) << "length " << n;
  }
}

TEST(DialogTemplate, RejectsMalformedFields) {
  struct Case {
    const char* what;
    void (*spoil)(std::vector<uint8_t>&);
  };
  const Case cases[] = {
      {"more items than bytes", [](std::vector<uint8_t>& v) { v[8] = 9; }},
      {"the largest count with one item",
       [](std::vector<uint8_t>& v) {
         v[8] = 0xFF;
         v[9] = 0xFF;
       }},
      {"title given as an ordinal",
       [](std::vector<uint8_t>& v) {
         // menu and class are at 18 and 20; the title starts at 22.
         v[22] = 0xFF;
         v[23] = 0xFF;
       }},
      {"unterminated face", [](std::vector<uint8_t>& v) { v.resize(44); }},
  };
  for (const Case& c : cases) {
    TemplateBuilder b(DIALOG_STYLE, 0, 50, 20, u"Title");
    b.Item(DLGCLASS_STATIC, SS_LEFT, 1, 1, 10, 10, 1, u"x");
    std::vector<uint8_t> bytes = b.Bytes();
    c.spoil(bytes);
    ui::DialogTemplate t;
    EXPECT_FALSE(ui::ParseDialogTemplate(bytes.data(), bytes.size(), &t)) << c.what;
  }
  ui::DialogTemplate t;
  EXPECT_FALSE(ui::ParseDialogTemplate(nullptr, 100, &t));
}

TEST(DialogTemplate, ItemWithoutClassFails) {
  TemplateBuilder b(DIALOG_STYLE, 0, 50, 20, u"Title");
  b.NamedItem(u"", SS_LEFT, 1, 1, 10, 10, 1, u"x");
  ui::DialogTemplate t;
  EXPECT_FALSE(ui::ParseDialogTemplate(b.Bytes().data(), b.Bytes().size(), &t));
}

TEST(DialogTemplate, ReadsTheExtendedLayout) {
  const uint16_t words[] = {
      1,      0xFFFF,                       // version, signature
      0,      0,                            // help id
      0,      0,                            // extended style
      0x0040, 0x80C0,                       // style: DS_SETFONT | WS_POPUP | WS_CAPTION
      1,                                    // one item
      0,      0,      100,    50,           // x, y, cx, cy
      0,      0,      'T',    0,            // no menu, dialog class, title "T"
      9,      700,    0x0100,               // 9 points, bold, not italic, charset 1
      'A',    'r',    'i',    'a', 'l', 0,  // face, which ends 4-aligned
      0,      0,                            // item help id
      0,      0,                            // item extended style
      0x0002, 0x5000,                       // SS_RIGHT | WS_CHILD | WS_VISIBLE
      3,      4,      30,     8,            // x, y, cx, cy
      1021,   0,                            // id as a DWORD
      0xFFFF, 0x0082,                       // Static
      'Z',    0,                            // title
      0,                                    // no extra bytes
  };
  ui::DialogTemplate t;
  ASSERT_TRUE(ui::ParseDialogTemplate(words, sizeof words, &t));
  EXPECT_EQ(t.style, 0x80C00040u);
  EXPECT_EQ(t.title, u"T");
  EXPECT_EQ(t.pointSize, 9);
  EXPECT_EQ(t.weight, 700);
  EXPECT_EQ(t.face, u"Arial");
  ASSERT_EQ(t.items.size(), 1u);
  EXPECT_EQ(t.items[0].style, 0x50000002u);
  EXPECT_EQ(t.items[0].id, 1021u);
  EXPECT_EQ(t.items[0].title.text, u"Z");
  EXPECT_EQ(t.items[0].cx, 30);
}

}  // namespace
