// Block transfers: clipping, overlap, raster operations, conversions between monochrome
// and colour, masked copies as the lifted piece uses them, stretching and icons.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/gdi/canvas.h"

namespace {

// A memory DC holding its own bitmap; the bitmap goes with it.
struct Memory {
  HDC dc;
  HBITMAP bitmap;
  // Whatever bitmap the new DC held before b; it is put back before the DC is deleted.
  HGDIOBJ old;
  // Members initialise in declaration order, dc before old, so the SelectObject in old's
  // initialiser already has a DC.
  Memory(HBITMAP b) : dc(CreateCompatibleDC(nullptr)), bitmap(b), old(SelectObject(dc, b)) {}
  // Puts the original bitmap back first, so the owned bitmap is no longer selected when
  // DeleteObject runs.
  ~Memory() {
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
  // A copy would delete the same DC and bitmap twice.
  Memory(const Memory&) = delete;
  Memory& operator=(const Memory&) = delete;
};

// A colour bitmap from a row-major list of colours.
HBITMAP ColourBitmap(int w, int h, std::initializer_list<COLORREF> colours) {
  std::vector<uint32_t> pixels;
  for (COLORREF c : colours) pixels.push_back(ColorToPixel(c));
  // Missing colours are padded with black and surplus ones dropped, so ColourBitmap(n, n, {})
  // gives an all-black n × n bitmap.
  pixels.resize(static_cast<size_t>(w * h), ColorToPixel(BLACK));
  return CreateBitmapFromPixels(w, h, pixels.data());
}

// Reads one row of any DC through GetPixel, such as a monochrome memory DC that no Canvas wraps,
// with the same legend as Canvas::Art.
std::string Row(HDC dc, int y, int width, const std::map<COLORREF, char>& legend) {
  std::string s;
  for (int x = 0; x < width; ++x) {
    auto it = legend.find(GetPixel(dc, x, y));
    s.push_back(it != legend.end() ? it->second : '?');
  }
  return s;
}

// GREY is the Canvas default fill, so '.' marks pixels a blit left untouched.
const std::map<COLORREF, char> legend = {{GREY, '.'},  {RED, 'r'},   {BLUE, 'b'},
                                         {GREEN, 'g'}, {WHITE, 'w'}, {BLACK, 'k'}};

// The red 3 × 2 block at (−1, −1) keeps only (0,0) and (1,0) on the 4 × 3 canvas, and at (3,2)
// only the corner (3,2); both blits still return TRUE.
TEST(BitBlt, CopiesAndClipsAtEveryEdgeOfTheDestination) {
  Canvas c(4, 3);
  Memory red(ColourBitmap(3, 2, {RED, RED, RED, RED, RED, RED}));
  EXPECT_TRUE(BitBlt(c.dc, -1, -1, 3, 2, red.dc, 0, 0, SRCCOPY));
  EXPECT_TRUE(BitBlt(c.dc, 3, 2, 3, 2, red.dc, 0, 0, SRCCOPY));
  EXPECT_EQ(c.Art(legend), (std::vector<std::string>{"rr..", "....", "...r"}));
}

// Source x starts at −1 in a 2-pixel source: destination x 0 reads off the bitmap and stays grey,
// x 1 and 2 get red and blue, and x 3 and 4 lie past the source and stay grey too.
TEST(BitBlt, LeavesTheDestinationWhereTheSourceEnds) {
  Canvas c(5, 1);
  Memory src(ColourBitmap(2, 1, {RED, BLUE}));
  BitBlt(c.dc, 0, 0, 5, 1, src.dc, -1, 0, SRCCOPY);
  EXPECT_EQ(c.Art(legend)[0], ".rb..");
}

// Every pixel of a 6 × 5 canvas in its own colour.
void Number(Canvas& c) {
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) c.surface.Row(y)[x] = static_cast<uint32_t>(y * 16 + x + 1);
}

struct OverlapCase {
  int dx, dy;  // where the block at (1, 1), 3 × 2 moves to
};

// gtest calls this to print the parameter in failure messages.
void PrintTo(const OverlapCase& c, std::ostream* os) {
  *os << "by " << c.dx << " and " << c.dy;
}

// Test names may hold only letters, digits and underscores, so a negative offset is spelt with
// Minus.
std::string Signed(int v) {
  return v < 0 ? "Minus" + std::to_string(-v) : std::to_string(v);
}

class Overlap : public testing::TestWithParam<OverlapCase> {};

// The 3 × 2 block at (1,1) is copied by (dx, dy) within one surface; with dx = 1, pixel (2,1) is
// both a target and the source for (3,1), so every value must be read before it is overwritten,
// and pixels outside the target must equal the snapshot.
TEST_P(Overlap, WithinOneSurfaceReadsTheSourceBeforeWriting) {
  Canvas c(6, 5);
  Number(c);
  Surface before = c.surface;
  OverlapCase o = GetParam();
  BitBlt(c.dc, 1 + o.dx, 1 + o.dy, 3, 2, c.dc, 1, 1, SRCCOPY);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) {
      // A moved pixel takes the snapshot value at (x − dx, y − dy); with offset (2, 1), pixel
      // (3,2) takes what (1,1) held.
      int sx = x - o.dx, sy = y - o.dy;
      bool moved = x >= 1 + o.dx && x < 4 + o.dx && y >= 1 + o.dy && y < 3 + o.dy;
      uint32_t expected = moved ? before.Row(sy)[sx] : before.Row(y)[x];
      EXPECT_EQ(c.surface.Row(y)[x], expected) << x << "," << y;
    }
}

// One step each way along both axes, two diagonals and a two-by-one move; every target stays
// inside the 6 × 5 canvas.
INSTANTIATE_TEST_SUITE_P(Gdi, Overlap,
                         testing::Values(OverlapCase{1, 0}, OverlapCase{-1, 0}, OverlapCase{0, 1},
                                         OverlapCase{0, -1}, OverlapCase{1, 1}, OverlapCase{-1, -1},
                                         OverlapCase{2, 1}),
                         [](const auto& info) {
                           return "Dx" + Signed(info.param.dx) + "Dy" + Signed(info.param.dy);
                         });

// expected gives the result from the pattern, source and destination pixel values.
struct RopCase {
  const char* name;
  DWORD rop;
  uint32_t (*expected)(uint32_t p, uint32_t s, uint32_t d);
};

void PrintTo(const RopCase& c, std::ostream* os) {
  *os << c.name;
}

// The expected results work on 24-bit pixel values, so every complement is masked with 0xFFFFFF to
// keep the top byte clear.
const RopCase ropCases[] = {
    {"SRCCOPY", SRCCOPY, [](uint32_t, uint32_t s, uint32_t) { return s; }},
    {"SRCAND", SRCAND, [](uint32_t, uint32_t s, uint32_t d) { return s & d; }},
    {"SRCPAINT", SRCPAINT, [](uint32_t, uint32_t s, uint32_t d) { return s | d; }},
    {"SRCINVERT", SRCINVERT, [](uint32_t, uint32_t s, uint32_t d) { return s ^ d; }},
    {"PATCOPY", PATCOPY, [](uint32_t p, uint32_t, uint32_t) { return p; }},
    {"PATINVERT", PATINVERT, [](uint32_t p, uint32_t, uint32_t d) { return p ^ d; }},
    {"BLACKNESS", BLACKNESS, [](uint32_t, uint32_t, uint32_t) { return 0u; }},
    {"WHITENESS", WHITENESS, [](uint32_t, uint32_t, uint32_t) { return 0xFFFFFFu; }},
    {"DSTCOPY", DSTCOPY, [](uint32_t, uint32_t, uint32_t d) { return d; }},
    {"NOTSRCCOPY", NOTSRCCOPY, [](uint32_t, uint32_t s, uint32_t) { return ~s & 0xFFFFFF; }},
    {"DSTINVERT", DSTINVERT, [](uint32_t, uint32_t, uint32_t d) { return ~d & 0xFFFFFF; }},
    {"MERGECOPY", 0x00C000CA, [](uint32_t p, uint32_t s, uint32_t) { return p & s; }},
    {"MERGEPAINT", 0x00BB0226,
     [](uint32_t, uint32_t s, uint32_t d) { return (~s | d) & 0xFFFFFF; }},
};

class Rops : public testing::TestWithParam<RopCase> {};

TEST_P(Rops, CombinePatternSourceAndDestinationBitByBit) {
  // Each colour mixes set and clear bits in every channel.
  const COLORREF d = RGB(0x3C, 0xA5, 0x0F), s = RGB(0x55, 0x0F, 0xF0), p = RGB(0x99, 0x66, 0xC3);
  Canvas c(2, 1, d);
  Memory src(ColourBitmap(2, 1, {s, s}));
  HBRUSH brush = CreateSolidBrush(p);
  // The solid brush supplies the pattern p; it is deselected before it is deleted.
  HGDIOBJ old = SelectObject(c.dc, brush);
  EXPECT_TRUE(BitBlt(c.dc, 0, 0, 2, 1, src.dc, 0, 0, GetParam().rop));
  SelectObject(c.dc, old);
  DeleteObject(brush);
  // The expected function runs on the converted pixels and is compared raw with the surface, so
  // the operation is checked bit by bit on pixel values.
  uint32_t want = GetParam().expected(ColorToPixel(p), ColorToPixel(s), ColorToPixel(d));
  EXPECT_EQ(c.surface.Row(0)[0], want);
  EXPECT_EQ(c.surface.Row(0)[1], want);
}

INSTANTIATE_TEST_SUITE_P(Gdi, Rops, testing::ValuesIn(ropCases),
                         [](const auto& info) { return std::string(info.param.name); });

// SRCCOPY reads a source, so a null source DC fails; BLACKNESS reads none and fills black.
TEST(BitBlt, NeedsASourceOnlyWhenTheOperationReadsOne) {
  Canvas c(2, 1);
  EXPECT_FALSE(BitBlt(c.dc, 0, 0, 2, 1, nullptr, 0, 0, SRCCOPY));
  EXPECT_TRUE(BitBlt(c.dc, 0, 0, 2, 1, nullptr, 0, 0, BLACKNESS));
  EXPECT_EQ(c.At(1, 0), BLACK);
}

// 1 bpp rows are padded to 16 bits: a 3-pixel row takes two bytes.
const uint8_t maskBits[] = {0xA0, 0x00, 0x40, 0x00};  // 1 0 1 / 0 1 0

// Set bits read back as white and clear bits as black, and the 3-pixel row takes bmWidthBytes = 2.
TEST(Monochrome, CreateBitmapReadsPaddedRowsMostSignificantBitFirst) {
  Memory mono(CreateBitmap(3, 2, 1, 1, maskBits));
  EXPECT_EQ(Row(mono.dc, 0, 3, legend), "wkw");
  EXPECT_EQ(Row(mono.dc, 1, 3, legend), "kwk");
  BITMAP bm{};
  ASSERT_EQ(GetObject(mono.bitmap, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmBitsPixel, 1);
  EXPECT_EQ(bm.bmWidthBytes, 2);
}

// Copied into colour, each clear bit takes the destination's text colour (red) and each set bit
// its background colour (blue), so 1 0 1 gives "brb".
TEST(Monochrome, ZeroBitsTakeTheTextColourAndOneBitsTheBackground) {
  Canvas c(3, 2);
  Memory mono(CreateBitmap(3, 2, 1, 1, maskBits));
  SetTextColor(c.dc, RED);
  SetBkColor(c.dc, BLUE);
  BitBlt(c.dc, 0, 0, 3, 2, mono.dc, 0, 0, SRCCOPY);
  EXPECT_EQ(c.Art(legend), (std::vector<std::string>{"brb", "rbr"}));
}

// Colour to monochrome compares each pixel with the source DC's background colour: green matches
// and turns white, red and blue turn black.
TEST(Monochrome, SourceBackgroundColourBecomesWhiteAndTheRestBlack) {
  Memory colour(ColourBitmap(4, 1, {GREEN, RED, GREEN, BLUE}));
  Memory mono(CreateBitmap(4, 1, 1, 1, nullptr));
  SetBkColor(colour.dc, GREEN);
  BitBlt(mono.dc, 0, 0, 4, 1, colour.dc, 0, 0, SRCCOPY);
  EXPECT_EQ(Row(mono.dc, 0, 4, legend), "wkwk");
}

// SetPixel returns the colour actually stored: grey 200 becomes white, grey 64 black, and the
// stock light-grey brush also fills white.
TEST(Monochrome, DrawingColoursBecomeTheNearerOfBlackAndWhite) {
  Memory mono(CreateBitmap(4, 1, 1, 1, nullptr));
  EXPECT_EQ(SetPixel(mono.dc, 0, 0, RGB(200, 200, 200)), WHITE);
  EXPECT_EQ(SetPixel(mono.dc, 1, 0, RGB(64, 64, 64)), BLACK);
  RECT r{2, 0, 4, 1};
  FillRect(mono.dc, &r, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
  EXPECT_EQ(Row(mono.dc, 0, 4, legend), "wkww");
  EXPECT_EQ(GetDeviceCaps(mono.dc, BITSPIXEL), 1);
}

// MAKEROP4 applies its first operation where the mask bit is set and its second where it is clear:
// a white mask bit keeps the destination, a black one copies the sprite.
constexpr DWORD SPRITE_ROP = MAKEROP4(DSTCOPY, SRCCOPY);

// With mask rows 1 0 1 and 0 1 0, red lands only on the clear bits: ".r." over "r.r".
TEST(MaskBlt, CopiesWhereTheMaskIsBlackAndKeepsTheDestinationWhereWhite) {
  Canvas c(3, 2);
  Memory sprite(ColourBitmap(3, 2, {RED, RED, RED, RED, RED, RED}));
  HBITMAP mask = CreateBitmap(3, 2, 1, 1, maskBits);
  EXPECT_TRUE(MaskBlt(c.dc, 0, 0, 3, 2, sprite.dc, 0, 0, mask, 0, 0, SPRITE_ROP));
  EXPECT_EQ(c.Art(legend), (std::vector<std::string>{".r.", "r.r"}));
  DeleteObject(mask);
}

// A colour mask is refused outright; with no mask the foreground operation, here SRCCOPY, applies
// to every pixel.
TEST(MaskBlt, RefusesAColourMaskAndActsAsBitBltWithoutOne) {
  Canvas c(2, 1);
  Memory sprite(ColourBitmap(2, 1, {RED, BLUE}));
  HBITMAP colourMask = ColourBitmap(2, 1, {WHITE, WHITE});
  EXPECT_FALSE(MaskBlt(c.dc, 0, 0, 2, 1, sprite.dc, 0, 0, colourMask, 0, 0, SPRITE_ROP));
  EXPECT_TRUE(
      MaskBlt(c.dc, 0, 0, 2, 1, sprite.dc, 0, 0, nullptr, 0, 0, MAKEROP4(SRCCOPY, DSTCOPY)));
  EXPECT_EQ(c.Art(legend)[0], "rb");
  DeleteObject(colourMask);
}

// The lifted piece: a disc painted black on white into a monochrome bitmap masks the
// sprite, whose corners leave the board visible.
TEST(MaskBlt, DiscMaskPaintedIntoAMonochromeBitmap) {
  const int n = 9;
  Memory scratch(CreateBitmap(n, n, 1, 1, nullptr));
  // A memory DC made like this still holds its monochrome default bitmap, so what it
  // makes compatible is monochrome too.
  HDC fresh = CreateCompatibleDC(nullptr);
  HBITMAP compatible = CreateCompatibleBitmap(fresh, n, n);
  BITMAP bm{};
  GetObject(compatible, sizeof bm, &bm);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  DeleteObject(compatible);
  DeleteDC(fresh);

  // White everywhere keeps the board; the disc, drawn with black pen and brush so its outline is
  // black too, copies the sprite.
  RECT all{0, 0, n, n};
  FillRect(scratch.dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  HGDIOBJ oldPen = SelectObject(scratch.dc, GetStockObject(BLACK_PEN));
  HGDIOBJ oldBrush = SelectObject(scratch.dc, GetStockObject(BLACK_BRUSH));
  Ellipse(scratch.dc, 0, 0, n, n);
  SelectObject(scratch.dc, oldPen);
  SelectObject(scratch.dc, oldBrush);

  Canvas c(n, n);
  // The empty colour list gives an all-black sprite, which is then filled red.
  Memory sprite(ColourBitmap(n, n, {}));
  RECT r{0, 0, n, n};
  HBRUSH red = CreateSolidBrush(RED);
  FillRect(sprite.dc, &r, red);
  DeleteObject(red);
  MaskBlt(c.dc, 0, 0, n, n, sprite.dc, 0, 0, scratch.bitmap, 0, 0, SPRITE_ROP);
  // The corners lie outside the disc and keep the grey board; the centre and the middle of the
  // left edge, where the 9-pixel ellipse touches its box, show red.
  EXPECT_EQ(c.At(0, 0), GREY);
  EXPECT_EQ(c.At(n - 1, n - 1), GREY);
  EXPECT_EQ(c.At(n / 2, n / 2), RED);
  EXPECT_EQ(c.At(0, n / 2), RED);
}

TEST(MaskBlt, MaskMadeByBlittingAColourPictureIntoMonochrome) {
  Memory picture(ColourBitmap(3, 1, {GREEN, RED, GREEN}));
  Memory mask(CreateBitmap(3, 1, 1, 1, nullptr));
  SetBkColor(picture.dc, GREEN);  // the transparent colour becomes white
  BitBlt(mask.dc, 0, 0, 3, 1, picture.dc, 0, 0, SRCCOPY);
  Canvas c(3, 1);
  SelectObject(mask.dc, mask.old);  // a mask need not sit in a DC
  MaskBlt(c.dc, 0, 0, 3, 1, picture.dc, 0, 0, mask.bitmap, 0, 0, SPRITE_ROP);
  // Reselecting stores the DC's default bitmap in old again, so the destructor still puts it back
  // before deleting the mask.
  mask.old = SelectObject(mask.dc, mask.bitmap);
  // Green pixels became white mask bits and keep the grey board; the red one became black and is
  // copied.
  EXPECT_EQ(c.Art(legend)[0], ".r.");
}

// The mask is two pixels wide and read from x 1, so only destination x 0 has a mask pixel; the
// other three are clipped away.
TEST(MaskBlt, ClipsToTheMask) {
  Canvas c(4, 1);
  Memory sprite(ColourBitmap(4, 1, {RED, RED, RED, RED}));
  HBITMAP mask = CreateBitmap(2, 1, 1, 1, nullptr);  // all black: copy
  MaskBlt(c.dc, 0, 0, 4, 1, sprite.dc, 0, 0, mask, 1, 0, SPRITE_ROP);
  EXPECT_EQ(c.Art(legend)[0], "r...");
  DeleteObject(mask);
}

// Stretching 2 → 4 doubles each pixel; a width of −4 starting at x 4 mirrors the row over x 3 down
// to 0.
TEST(StretchBlt, DoublesEachPixelAndMirrorsOnNegativeWidth) {
  Canvas c(4, 2);
  Memory src(ColourBitmap(2, 1, {RED, BLUE}));
  StretchBlt(c.dc, 0, 0, 4, 1, src.dc, 0, 0, 2, 1, SRCCOPY);
  StretchBlt(c.dc, 4, 1, -4, 1, src.dc, 0, 0, 2, 1, SRCCOPY);
  EXPECT_EQ(c.Art(legend), (std::vector<std::string>{"rrbb", "bbrr"}));
}

// Destination and source are both flipped on both axes; the flips cancel, so the pixels land
// unmirrored.
TEST(StretchBlt, NegativeExtentsOnBothSidesCancel) {
  Canvas c(2, 1);
  Memory src(ColourBitmap(2, 1, {RED, BLUE}));
  EXPECT_TRUE(StretchBlt(c.dc, 2, 1, -2, -1, src.dc, 2, 1, -2, -1, SRCCOPY));
  EXPECT_EQ(c.Art(legend)[0], "rb");
}

// From x 3 with width −2 the fill covers x 1 and 2; PatBlt refuses an operation that reads a
// source.
TEST(PatBlt, FillsWithTheBrush) {
  Canvas c(3, 1);
  HGDIOBJ old = SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
  EXPECT_TRUE(PatBlt(c.dc, 3, 0, -2, 1, PATCOPY));
  EXPECT_FALSE(PatBlt(c.dc, 0, 0, 1, 1, SRCCOPY));
  SelectObject(c.dc, old);
  EXPECT_EQ(c.Art(legend)[0], ".kk");
}

// Mask value 1 marks a transparent pixel: blue and green are dropped, so the 2 × 2 icon leaves
// only its red diagonal.
TEST(Icons, TransparentPixelsLeaveTheDestination) {
  const uint32_t pixels[] = {ColorToPixel(RED), ColorToPixel(BLUE), ColorToPixel(GREEN),
                             ColorToPixel(RED)};
  const uint8_t mask[] = {0, 1, 1, 0};
  HICON icon = CreateIconFromPixels(2, 2, pixels, mask);
  ASSERT_NE(icon, nullptr);
  Canvas c(6, 4);
  EXPECT_TRUE(DrawIcon(c.dc, 0, 0, icon));
  // At 4 × 4 each icon pixel is doubled, so the red diagonal becomes two 2 × 2 blocks.
  EXPECT_TRUE(DrawIconEx(c.dc, 2, 0, icon, 4, 4));
  EXPECT_EQ(c.Art(legend), (std::vector<std::string>{"r.rr..", ".rrr..", "....rr", "....rr"}));
  EXPECT_TRUE(DestroyIcon(icon));
  // A destroyed icon handle no longer draws.
  EXPECT_FALSE(DrawIcon(c.dc, 0, 0, icon));
}

}  // namespace
