// Text: metrics that follow the font, DrawText's alignment, wrapping, prefixes and
// measuring, opaque backgrounds, ExtTextOut and UTF-16 input.
#include <gtest/gtest.h>

#include <string>

#include "tests/gdi/canvas.h"

namespace {

// A zeroed LOGFONT gets the height (negative for the em, positive for the cell, as the TextMetrics
// tests check), the weight and the face name. The returned HFONT belongs to the caller; TextCanvas
// deletes the one it is given.
HFONT MakeFont(LONG height, LONG weight = FW_NORMAL, const char16_t* face = u"MS Sans Serif") {
  LOGFONT lf{};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfPitchAndFamily = FF_SWISS;
  // Copies at most LF_FACESIZE - 1 units, so the last element, zeroed by lf{}, stays the
  // terminator even for a too-long face name.
  for (int i = 0; face[i] != 0 && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = face[i];
  return CreateFontIndirect(&lf);
}

// A canvas with a font selected for the test's lifetime, drawing black on grey.
struct TextCanvas : Canvas {
  // Owned by the canvas and deleted in the destructor.
  HFONT font;
  // The object that was selected before, put back before the font is deleted so the font is never
  // deleted while still selected.
  HGDIOBJ old;
  TextCanvas(int w, int h, HFONT f) : Canvas(w, h), font(f), old(SelectObject(dc, f)) {
    // Text then leaves the grey background alone; the opaque tests switch this back on themselves.
    SetBkMode(dc, TRANSPARENT);
  }
  ~TextCanvas() {
    // Restoring first matters: deleting the font while it is still selected in dc would leave the
    // DC holding a deleted object.
    SelectObject(dc, old);
    DeleteObject(font);
  }
  TEXTMETRIC Metrics() {
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    return tm;
  }
  // A count of -1 measures up to the terminator; the tests below rely on this giving 0 for an
  // empty string and the sum of the advances otherwise.
  int Width(const char16_t* text) {
    SIZE s{};
    GetTextExtentPoint32(dc, text, -1, &s);
    return s.cx;
  }
};

// For each face, em sizes 8 to 16 are requested as negative heights. The cell height must never
// shrink, must split exactly into ascent plus descent, and minus internal leading must give back
// the em. For example, em 12 with an internal leading of 3 must give tmHeight 15.
TEST(TextMetrics, HeightGrowsWithTheFontAndNegativeHeightIsTheEm) {
  for (const char16_t* face : {u"MS Sans Serif", u"Arial"}) {
    // Reset for each face, so the two faces' heights are never compared with each other; 0 lets
    // the first size pass.
    LONG previous = 0;
    for (LONG em = 8; em <= 16; ++em) {
      TextCanvas c(1, 1, MakeFont(-em, FW_NORMAL, face));
      TEXTMETRIC tm = c.Metrics();
      EXPECT_GE(tm.tmHeight, previous) << em;
      EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
      EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, em);
      EXPECT_GT(tm.tmAveCharWidth, 0);
      EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);
      previous = tm.tmHeight;
    }
  }
}

// A positive height asks for the whole cell, so tmHeight may differ from it by at most one pixel.
TEST(TextMetrics, PositiveHeightIsTheCellHeight) {
  for (LONG cell : {12, 14, 16, 20}) {
    TextCanvas c(1, 1, MakeFont(cell));
    EXPECT_NEAR(c.Metrics().tmHeight, cell, 1) << cell;
  }
}

TEST(TextMetrics, BoldIsHeavierAndWider) {
  TextCanvas normal(1, 1, MakeFont(-12)), bold(1, 1, MakeFont(-12, FW_BOLD));
  EXPECT_EQ(normal.Metrics().tmWeight, FW_NORMAL);
  EXPECT_EQ(bold.Metrics().tmWeight, FW_BOLD);
  // Both canvases measure the same word, so only the weight differs between them.
  EXPECT_GT(bold.Width(u"Bestenliste"), normal.Width(u"Bestenliste"));
}

// No font is selected here, so this checks the DC's default font.
TEST(TextMetrics, TheDefaultFontIsAReadableSans) {
  Canvas c(1, 1);
  TEXTMETRIC tm{};
  ASSERT_TRUE(GetTextMetrics(c.dc, &tm));
  EXPECT_GE(tm.tmHeight, 13);
  EXPECT_LE(tm.tmHeight, 17);
  EXPECT_EQ(tm.tmPitchAndFamily & 0x01, 0x01);  // variable pitch
}

TEST(TextExtent, AddsTheAdvancesOfEveryCharacter) {
  TextCanvas c(1, 1, MakeFont(-12));
  // Widths add up with no kerning between pairs, so "00:00" is four zeros plus one colon.
  EXPECT_EQ(c.Width(u"ab"), c.Width(u"a") + c.Width(u"b"));
  EXPECT_EQ(c.Width(u""), 0);
  EXPECT_EQ(c.Width(u"00:00"), 4 * c.Width(u"0") + c.Width(u":"));
  SIZE s{};
  // A count of 2 measures only "ab". The height is the cell height whatever the text.
  GetTextExtentPoint32(c.dc, u"abc", 2, &s);
  EXPECT_EQ(s.cx, c.Width(u"ab"));
  EXPECT_EQ(s.cy, c.Metrics().tmHeight);
}

// The pair written as two code units must measure like the same character written as one code
// point. A lone high surrogate before 'a' must measure like U+FFFD before 'a', so it neither
// swallows the 'a' nor fails.
TEST(TextExtent, ASurrogatePairIsOneCharacterAndALoneSurrogateIsHarmless) {
  TextCanvas c(1, 1, MakeFont(-12));
  const char16_t pair[] = {0xD83D, 0xDE00, 0};
  const char16_t lone[] = {0xD83D, u'a', 0};
  const char16_t other[] = {0xFFFD, u'a', 0};
  EXPECT_EQ(c.Width(pair), c.Width(u"\U0001F600"));
  EXPECT_EQ(c.Width(lone), c.Width(other));
}

TEST(DrawText, ACentredLineLandsInTheMiddle) {
  TextCanvas c(120, 40, MakeFont(-13));
  RECT r{0, 0, 120, 40};
  // With DT_VCENTER | DT_SINGLELINE, the return value is the bottom of the drawn line. For a cell
  // of 16 in a box 40 high, top is 12 and 28 is returned.
  int height = DrawText(c.dc, u"01:23", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  RECT ink = c.Ink(GREY);
  ASSERT_GT(ink.right, 0);
  // The left and right margins of the ink may differ by at most 2 pixels.
  EXPECT_LE(std::abs((ink.left - 0) - (120 - ink.right)), 2);
  TEXTMETRIC tm = c.Metrics();
  int top = (40 - tm.tmHeight) / 2;
  EXPECT_GE(ink.top, top);
  EXPECT_LE(ink.bottom, top + tm.tmAscent + 1);  // digits sit on the baseline
  EXPECT_EQ(height, top + tm.tmHeight);
}

// Here DT_VCENTER must centre even without DT_SINGLELINE. The vertical tolerance of 4 is looser
// than the horizontal one of 2.
TEST(DrawText, ClockBoxCentresWithoutTheSingleLineFlag) {
  TextCanvas c(59, 26, MakeFont(-12));
  RECT r{0, 0, 59, 26};
  DrawText(c.dc, u"12:34", 5, &r, DT_CENTER | DT_VCENTER);
  RECT ink = c.Ink(GREY);
  EXPECT_LE(std::abs(ink.left - (59 - ink.right)), 2);
  EXPECT_LE(std::abs(ink.top - (26 - ink.bottom)), 4);
}

TEST(DrawText, RightAndBottomAlignment) {
  TextCanvas c(100, 40, MakeFont(-12));
  RECT r{0, 0, 100, 40};
  DrawText(c.dc, u"H", -1, &r, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE);
  RECT ink = c.Ink(GREY);
  // The H's ink ends within 3 pixels of the right edge.
  EXPECT_GE(ink.right, 100 - 3);
  EXPECT_LE(ink.right, 100);
  // Bottom alignment puts the cell's bottom on 40, so the H, which has no descender, ends at 40 -
  // descent or one pixel above it.
  EXPECT_LE(ink.bottom, 40 - c.Metrics().tmDescent);
  EXPECT_GE(ink.bottom, 40 - c.Metrics().tmDescent - 1);
}

TEST(DrawText, WrapsLongTextAtWordBreaks) {
  TextCanvas c(200, 100, MakeFont(-12));
  // The box is exactly as wide as "aaa bbb", so "aaa bbb ccc" must break before "ccc" into two
  // lines. DT_CALCRECT returns the height and sets right to the widest line.
  int fits = c.Width(u"aaa bbb");
  RECT r{0, 0, fits, 100};
  int lh = c.Metrics().tmHeight;
  EXPECT_EQ(DrawText(c.dc, u"aaa bbb ccc", -1, &r, DT_WORDBREAK | DT_CALCRECT), 2 * lh);
  EXPECT_EQ(r.right, fits);
  EXPECT_EQ(r.bottom, 2 * lh);
  // A word too long for the line stays whole on a line of its own.
  RECT narrow{0, 0, c.Width(u"aa"), 100};
  // "a", "bbbbbb" and "c" each get a line, and right grows past the given width to fit the long
  // word.
  EXPECT_EQ(DrawText(c.dc, u"a bbbbbb c", -1, &narrow, DT_WORDBREAK | DT_CALCRECT), 3 * lh);
  EXPECT_EQ(narrow.right, c.Width(u"bbbbbb"));
  // The spaces at a break belong to neither line.
  RECT spaced{0, 0, fits, 100};
  // The five blanks at the break add no width, so the widest line is just "aaa".
  EXPECT_EQ(DrawText(c.dc, u"aaa     bbb", -1, &spaced, DT_WORDBREAK | DT_CALCRECT), 2 * lh);
  EXPECT_EQ(spaced.right, c.Width(u"aaa"));
}

TEST(DrawText, DrawsWrappedLinesOneBelowTheOther) {
  TextCanvas c(200, 60, MakeFont(-12));
  int fits = c.Width(u"aaa bbb");
  RECT r{0, 0, fits, 60};
  DrawText(c.dc, u"aaa bbb ccc", -1, &r, DT_WORDBREAK);
  int lh = c.Metrics().tmHeight;
  RECT ink = c.Ink(GREY);
  // Some ink lies below the first line but none below the second, and nothing goes right of the
  // box.
  EXPECT_GT(ink.bottom, lh);
  EXPECT_LE(ink.bottom, 2 * lh);
  EXPECT_LE(ink.right, fits);
}

TEST(DrawText, HardBreaksStartNewLines) {
  TextCanvas c(1, 1, MakeFont(-12));
  int lh = c.Metrics().tmHeight;
  // Each case gives a text, its flags and its expected number of lines. CRLF, LF and a lone CR
  // each break a line; a leading LF makes an empty first line; DT_SINGLELINE ignores breaks; and
  // empty text is still one line high.
  struct {
    const char16_t* text;
    UINT flags;
    int lines;
  } cases[] = {
      {u"a\r\nb\nc", 0, 3},
      {u"a\rb", 0, 2},
      {u"\nText", DT_WORDBREAK, 2},
      {u"a\r\nb\nc", DT_SINGLELINE, 1},
      {u"", 0, 1},
  };
  for (const auto& k : cases) {
    // Bottom 0 costs nothing, since DT_CALCRECT sets it from the text.
    RECT r{0, 0, 500, 0};
    EXPECT_EQ(DrawText(c.dc, k.text, -1, &r, k.flags | DT_CALCRECT), k.lines * lh);
  }
  RECT single{0, 0, 500, 0};
  // On a single line the CRLF adds no width, so "a\r\nb" measures as "ab".
  DrawText(c.dc, u"a\r\nb", -1, &single, DT_SINGLELINE | DT_CALCRECT);
  EXPECT_EQ(single.right, c.Width(u"ab"));
}

TEST(DrawText, CalcRectMeasuresWithoutDrawing) {
  TextCanvas c(100, 30, MakeFont(-12));
  // Right and bottom start smaller than the text needs. DT_CALCRECT replaces them from left and
  // top, which it keeps.
  RECT r{5, 6, 7, 8};
  EXPECT_EQ(DrawText(c.dc, u"Spieler", -1, &r, DT_SINGLELINE | DT_CALCRECT), c.Metrics().tmHeight);
  EXPECT_EQ(r.left, 5);
  EXPECT_EQ(r.top, 6);
  EXPECT_EQ(r.right, 5 + c.Width(u"Spieler"));
  EXPECT_EQ(r.bottom, 6 + c.Metrics().tmHeight);
  // Nothing is drawn, so the canvas shows no ink.
  EXPECT_EQ(c.Ink(GREY).right, 0);
}

TEST(DrawText, PrefixUnderlinesTheNextCharacterAndDoubledIsLiteral) {
  TextCanvas c(60, 20, MakeFont(-12));
  RECT r{0, 0, 60, 20};
  RECT calc = r;
  // The single & is dropped from the measure, a doubled && counts as one &, and with DT_NOPREFIX
  // the & counts as an ordinary character.
  DrawText(c.dc, u"&Neu", -1, &calc, DT_SINGLELINE | DT_CALCRECT);
  EXPECT_EQ(calc.right, c.Width(u"Neu"));
  calc = r;
  DrawText(c.dc, u"a&&b", -1, &calc, DT_SINGLELINE | DT_CALCRECT);
  EXPECT_EQ(calc.right, c.Width(u"a&b"));
  calc = r;
  DrawText(c.dc, u"&Neu", -1, &calc, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
  EXPECT_EQ(calc.right, c.Width(u"&Neu"));

  // The underline runs below the baseline under the first letter only.
  DrawText(c.dc, u"&Neu", -1, &r, DT_SINGLELINE);
  int base = c.Metrics().tmAscent;
  int n = c.Width(u"N");
  // Stays -1 when no black pixel is found, so the ASSERT below fails.
  int under = -1;
  // Walks down the middle column of the N from the baseline to the cell bottom and keeps the
  // lowest black row.
  for (int y = base; y < c.Metrics().tmHeight; ++y)
    if (c.At(n / 2, y) == BLACK) under = y;
  ASSERT_GE(under, base);
  int runEnd = 0;
  while (runEnd < 60 && c.At(runEnd, under) == BLACK) ++runEnd;
  EXPECT_EQ(runEnd, n);
}

TEST(DrawText, OpaqueModeFillsTheBackgroundOfTheTextOnly) {
  TextCanvas c(80, 20, MakeFont(-12));
  SetBkMode(c.dc, OPAQUE);
  SetBkColor(c.dc, WHITE);
  RECT r{0, 0, 80, 20};
  DrawText(c.dc, u"00:00", 5, &r, DT_SINGLELINE);
  int width = c.Width(u"00:00");
  // Opaque mode paints the background over the text's own extent: the last pixel of that cell is
  // white.
  EXPECT_EQ(c.At(width - 1, c.Metrics().tmHeight - 1), WHITE);
  // The pixel just right of the text and the one just below the cell stay grey, although the
  // rectangle r is larger.
  EXPECT_EQ(c.At(width, 0), GREY);
  EXPECT_EQ(c.At(0, c.Metrics().tmHeight), GREY);
}

TEST(DrawText, ClipsToItsRectangleUnlessTold) {
  TextCanvas c(80, 20, MakeFont(-12));
  RECT r{0, 0, 8, 20};
  // The rectangle is only 8 pixels wide, so the four W's are clipped to it.
  DrawText(c.dc, u"WWWW", -1, &r, DT_SINGLELINE);
  EXPECT_LE(c.Ink(GREY).right, 8);
  DrawText(c.dc, u"WWWW", -1, &r, DT_SINGLELINE | DT_NOCLIP);
  // The second draw, with DT_NOCLIP, adds ink past 8 on the same canvas.
  EXPECT_GT(c.Ink(GREY).right, 8);
}

TEST(DrawText, TextColourOnAMonochromeBitmap) {
  HDC dc = CreateCompatibleDC(nullptr);
  // The one-bit bitmap is filled white first, so every black pixel comes from the text.
  HBITMAP b = CreateBitmap(40, 16, 1, 1, nullptr);
  HGDIOBJ old = SelectObject(dc, b);
  RECT r{0, 0, 40, 16};
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SetBkMode(dc, TRANSPARENT);
  DrawText(dc, u"Ab", -1, &r, DT_SINGLELINE);
  int black = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 40; ++x) {
      COLORREF p = GetPixel(dc, x, y);
      // On a one-bit bitmap every pixel must be black or white, and the default text colour must
      // give more than 10 black pixels.
      EXPECT_TRUE(p == BLACK || p == WHITE);
      black += p == BLACK;
    }
  EXPECT_GT(black, 10);
  // The bitmap is deselected before it is deleted, then the DC is deleted.
  SelectObject(dc, old);
  DeleteObject(b);
  DeleteDC(dc);
}

TEST(ExtTextOut, OpaqueRectangleAndClipping) {
  TextCanvas c(60, 20, MakeFont(-12));
  SetBkColor(c.dc, WHITE);
  RECT r{10, 2, 30, 18};
  // ETO_OPAQUE fills r with the background colour and ETO_CLIPPED keeps the six W's inside it, so
  // the ink bounds equal r exactly. (10,17) is r's bottom-left pixel, since bottom 18 is
  // exclusive.
  ExtTextOut(c.dc, 10, 2, ETO_OPAQUE | ETO_CLIPPED, &r, u"WWWWWW", 6, nullptr);
  RECT ink = c.Ink(GREY);
  EXPECT_TRUE(EqualRect(&ink, &r));
  EXPECT_EQ(c.At(10, 17), WHITE);
}

TEST(ExtTextOut, DxPlacesEachCharacter) {
  TextCanvas c(60, 20, MakeFont(-12));
  // Each advance is 20, so the second l starts at x 20 and the ink spans at least 20 pixels.
  const int dx[] = {20, 20};
  ExtTextOut(c.dc, 0, 0, 0, nullptr, u"ll", 2, dx);
  RECT ink = c.Ink(GREY);
  EXPECT_GE(ink.right - ink.left, 20);
}

}  // namespace
