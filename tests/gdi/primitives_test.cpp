// Pixel rules of lines, filled rectangles, frames, rectangles, ellipses, rounded
// rectangles and polygons, checked pixel by pixel in small surfaces.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <set>
#include <utility>

#include "tests/gdi/canvas.h"

namespace {

using Pixels = std::set<std::pair<int, int>>;

// The pixels a red line from a to b sets in a 17 × 17 canvas.
Pixels LinePixels(POINT a, POINT b) {
  Canvas c(17, 17);
  HPEN pen = CreatePen(PS_SOLID, 1, RED);
  HGDIOBJ old = SelectObject(c.dc, pen);
  MoveToEx(c.dc, a.x, a.y, nullptr);
  // LineTo leaves its end point unpainted, which the octant tests count on.
  LineTo(c.dc, b.x, b.y);
  SelectObject(c.dc, old);
  DeleteObject(pen);
  Pixels set;
  // Only exact RED pixels are collected. Every end used in the cases lies between 2 and 14, so it
  // fits the 17 × 17 canvas around the centre 8,8.
  for (int y = 0; y < 17; ++y)
    for (int x = 0; x < 17; ++x)
      if (c.At(x, y) == RED) set.insert({x, y});
  return set;
}

struct LineCase {
  const char* name;
  POINT to;  // from (8, 8)
};

// gtest calls this overload to print a parameter in failure messages.
void PrintTo(const LineCase& c, std::ostream* os) {
  *os << c.name << " to " << c.to.x << " and " << c.to.y;
}

// Lines into every octant, on the axes and on the diagonals.
const LineCase lineCases[] = {
    {"east", {14, 8}},       {"west", {2, 8}},      {"south", {8, 14}},     {"north", {8, 2}},
    {"southeast", {13, 13}}, {"northwest", {3, 3}}, {"northeast", {13, 3}}, {"southwest", {3, 13}},
    {"octant0", {14, 10}},   {"octant1", {10, 14}}, {"octant2", {6, 14}},   {"octant3", {2, 10}},
    {"octant4", {2, 6}},     {"octant5", {6, 2}},   {"octant6", {10, 2}},   {"octant7", {14, 6}},
};

class LineOctants : public testing::TestWithParam<LineCase> {};

TEST_P(LineOctants, CoversFirstPointAndStopsShortOfLast) {
  POINT from{8, 8}, to = GetParam().to;
  Pixels p = LinePixels(from, to);
  // Worked: east to 14,8 takes 6 steps, so 6 pixels, 8,8 to 13,8. octant0 to 14,10 takes max(6,2)
  // = 6 steps.
  int steps = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y));
  EXPECT_EQ(p.size(), static_cast<size_t>(steps));
  EXPECT_TRUE(p.count({from.x, from.y}));
  EXPECT_FALSE(p.count({to.x, to.y}));
  // One pixel per step along the major axis, each touching the one before.
  bool xMajor = std::abs(to.x - from.x) >= std::abs(to.y - from.y);
  std::set<int> majors;
  // If the number of distinct major coordinates equals the pixel count, no column (or row) holds
  // two pixels.
  for (auto [x, y] : p) majors.insert(xMajor ? x : y);
  EXPECT_EQ(majors.size(), p.size());
  // Every pixel lies within half a pixel (minor axis) of the true line.
  for (auto [x, y] : p) {
    // t runs from 0 at the start to 1 at the end along the major axis, and ideal is the exact
    // minor coordinate there. The major delta is never zero, because every case has at least one
    // step.
    double t = xMajor ? double(x - from.x) / (to.x - from.x) : double(y - from.y) / (to.y - from.y);
    double ideal = xMajor ? from.y + t * (to.y - from.y) : from.x + t * (to.x - from.x);
    EXPECT_LE(std::abs((xMajor ? y : x) - ideal), 0.5) << x << "," << y;
  }
}

TEST_P(LineOctants, ReverseLineCoversTheSamePixelsBetweenTheEnds) {
  POINT from{8, 8}, to = GetParam().to;
  Pixels forward = LinePixels(from, to), backward = LinePixels(to, from);
  // Each direction draws its own start and omits its own end. Removing from from forward and to
  // from backward leaves only the shared interior to compare.
  forward.erase({from.x, from.y});
  backward.erase({to.x, to.y});
  EXPECT_EQ(forward, backward);
}

// Each instance is named after its case, so failures read as the octant they hit.
INSTANTIATE_TEST_SUITE_P(Gdi, LineOctants, testing::ValuesIn(lineCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Lines, TiesGoToTheSmallerCoordinate) {
  // Worked: from 0,0 to 4,2 the exact line has y 0.5 at x = 1, and the tie goes to 0. At x = 3 it
  // has y 1.5, and the tie goes to 1. The second call is the same with the axes swapped.
  EXPECT_EQ(LinePixels({0, 0}, {4, 2}), (Pixels{{0, 0}, {1, 0}, {2, 1}, {3, 1}}));
  EXPECT_EQ(LinePixels({0, 0}, {2, 4}), (Pixels{{0, 0}, {0, 1}, {1, 2}, {1, 3}}));
}

TEST(Lines, ZeroLengthDrawsNothing) {
  // Start and end coincide, and the end is never painted, so nothing is drawn at all.
  EXPECT_TRUE(LinePixels({5, 5}, {5, 5}).empty());
}

TEST(Lines, MoveToReturnsPreviousPositionAndLineToMovesIt) {
  Canvas c(8, 8);
  POINT previous{-1, -1};
  MoveToEx(c.dc, 2, 3, &previous);
  // A fresh DC's current position is 0,0.
  EXPECT_EQ(previous.x, 0);
  EXPECT_EQ(previous.y, 0);
  LineTo(c.dc, 6, 3);
  // LineTo left the position at its end point 6,3.
  MoveToEx(c.dc, 0, 0, &previous);
  EXPECT_EQ(previous.x, 6);
  EXPECT_EQ(previous.y, 3);
}

TEST(Lines, FarOutsideEndsAreClippedWithoutHarm) {
  Canvas c(8, 4);
  MoveToEx(c.dc, -2000000000, 1, nullptr);
  LineTo(c.dc, 2000000000, 1);
  MoveToEx(c.dc, -2000000000, -2000000000, nullptr);
  LineTo(c.dc, 2000000000, 2000000000);
  // The two ends are 4,000,000,000 apart, beyond the int range. Row 1 must still be inked across
  // all 8 columns by the default black pen.
  EXPECT_EQ(c.Art({{GREY, '.'}, {BLACK, '#'}})[1], "########");
}

TEST(Lines, PolylineClosesASquare) {
  Canvas c(6, 5);
  const POINT square[] = {{1, 1}, {4, 1}, {4, 3}, {1, 3}, {1, 1}};
  // Each segment omits its end, but the next segment starts there. Repeating the first point
  // therefore closes the square with all four corners drawn.
  Polyline(c.dc, square, 5);
  EXPECT_EQ(c.Art({{GREY, '.'}, {BLACK, '#'}}), (std::vector<std::string>{
                                                    "......",
                                                    ".####.",
                                                    ".#..#.",
                                                    ".####.",
                                                    "......",
                                                }));
}

TEST(Lines, NullPenDrawsNothing) {
  Canvas c(6, 3);
  SelectObject(c.dc, GetStockObject(NULL_PEN));
  MoveToEx(c.dc, 0, 1, nullptr);
  LineTo(c.dc, 6, 1);
  // With a null pen, the non-grey ink box must have no extent.
  EXPECT_EQ(c.Ink(GREY).right, 0);
}

TEST(FillRect, ExcludesRightAndBottomEdges) {
  Canvas c(7, 6);
  RECT r{2, 1, 5, 4};
  HBRUSH brush = CreateSolidBrush(RED);
  FillRect(c.dc, &r, brush);
  DeleteObject(brush);
  // Worked: 2,1,5,4 fills columns 2 to 4 and rows 1 to 3, leaving column 5 and row 4 untouched.
  EXPECT_EQ(c.Art({{GREY, '.'}, {RED, 'o'}}), (std::vector<std::string>{
                                                  ".......",
                                                  "..ooo..",
                                                  "..ooo..",
                                                  "..ooo..",
                                                  ".......",
                                                  ".......",
                                              }));
}

TEST(FillRect, InvertedOrEmptyRectanglesFillNothing) {
  Canvas c(6, 6);
  // Left beyond right, top beyond bottom and zero width each fill nothing.
  for (RECT r : {RECT{4, 1, 2, 3}, RECT{1, 4, 3, 2}, RECT{2, 2, 2, 5}})
    FillRect(c.dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(c.Ink(GREY).right, 0);
}

TEST(FillRect, AcceptsSystemColourIndexPlusOne) {
  Canvas c(2, 2, WHITE);
  RECT r{0, 0, 2, 2};
  // A brush value of a system colour index plus one is read as that colour, here the 128 grey of
  // COLOR_BTNSHADOW.
  EXPECT_NE(
      FillRect(c.dc, &r, reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNSHADOW + 1))), 0);
  EXPECT_EQ(c.At(1, 1), RGB(128, 128, 128));
}

TEST(FrameRect, DrawsOnePixelInsideTheRectangle) {
  Canvas c(6, 5);
  RECT r{1, 1, 5, 4};
  // The one-pixel border lies inside 1,1,5,4, on columns 1 to 4 and rows 1 to 3.
  FrameRect(c.dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(c.Art({{GREY, '.'}, {BLACK, '#'}}), (std::vector<std::string>{
                                                    "......",
                                                    ".####.",
                                                    ".#..#.",
                                                    ".####.",
                                                    "......",
                                                }));
}

struct FigureCase {
  const char* name;
  int kind;  // 0 rectangle, 1 ellipse, 2 round rectangle
  RECT box;
  // Corner ellipse sizes, passed only in the RoundRect case.
  int ew, eh;
  bool nullPen, nullBrush;
  std::vector<std::string> art;  // '#' pen, 'o' brush, '.' untouched
};

void PrintTo(const FigureCase& c, std::ostream* os) {
  *os << c.name;
}

// Worked: with a pen, Rectangle 1,1,6,5 outlines columns 1 to 5 and rows 1 to 4. A null pen
// shrinks the fill one pixel on the right and bottom, to columns 1 to 4 and rows 1 to 3. Corner
// sizes larger than the box draw the same as a plain ellipse of the box.
const FigureCase figureCases[] = {
    {"Rectangle",
     0,
     {1, 1, 6, 5},
     0,
     0,
     false,
     false,
     {".......", ".#####.", ".#ooo#.", ".#ooo#.", ".#####.", "......."}},
    {"RectangleHollowBrush",
     0,
     {1, 1, 6, 5},
     0,
     0,
     false,
     true,
     {".......", ".#####.", ".#...#.", ".#...#.", ".#####.", "......."}},
    {"RectangleNullPenIsOneSmaller",
     0,
     {1, 1, 6, 5},
     0,
     0,
     true,
     false,
     {".......", ".oooo..", ".oooo..", ".oooo..", ".......", "......."}},
    {"RectangleCornersInEitherOrder",
     0,
     {6, 5, 1, 1},
     0,
     0,
     false,
     false,
     {".......", ".#####.", ".#ooo#.", ".#ooo#.", ".#####.", "......."}},
    {"Circle8",
     1,
     {0, 0, 8, 8},
     0,
     0,
     false,
     false,
     {"..####..", ".#oooo#.", "#oooooo#", "#oooooo#", "#oooooo#", "#oooooo#", ".#oooo#.",
      "..####..", "........"}},
    {"EllipseOddWidth", 1, {0, 0, 5, 3}, 0, 0, false, false, {".###.", "#ooo#", ".###.", "....."}},
    {"EllipseTwoByTwo", 1, {1, 1, 3, 3}, 0, 0, false, false, {"....", ".##.", ".##.", "...."}},
    {"EllipseNullPenIsOneSmaller",
     1,
     {0, 0, 9, 9},
     0,
     0,
     true,
     false,
     {"..oooo...", ".oooooo..", "oooooooo.", "oooooooo.", "oooooooo.", "oooooooo.", ".oooooo..",
      "..oooo...", "........."}},
    {"BarWithTwoByTwoCorners",
     2,
     {1, 1, 5, 8},
     2,
     2,
     false,
     false,
     {"......", ".####.", ".#oo#.", ".#oo#.", ".#oo#.", ".#oo#.", ".#oo#.", ".####.", "......"}},
    {"RoundRectFourByFour",
     2,
     {0, 0, 10, 6},
     4,
     4,
     false,
     false,
     {".########.", "#oooooooo#", "#oooooooo#", "#oooooooo#", "#oooooooo#", ".########.",
      ".........."}},
    {"RoundRectCornersLargerThanBox",
     2,
     {0, 0, 8, 8},
     20,
     20,
     false,
     false,
     {"..####..", ".#oooo#.", "#oooooo#", "#oooooo#", "#oooooo#", "#oooooo#", ".#oooo#.",
      "..####..", "........"}},
};

class Figures : public testing::TestWithParam<FigureCase> {};

TEST_P(Figures, OutlineInPenInsideInBrush) {
  const FigureCase& f = GetParam();
  // The expected art fixes the canvas size: the length of its first row and its number of rows.
  int width = static_cast<int>(f.art[0].size()), height = static_cast<int>(f.art.size());
  Canvas c(width, height);
  Tools tools(
      c.dc, f.nullPen ? static_cast<HPEN>(GetStockObject(NULL_PEN)) : CreatePen(PS_SOLID, 1, BLACK),
      f.nullBrush ? static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)) : CreateSolidBrush(RED));
  const RECT& b = f.box;
  // kind picks exactly one of the three calls.
  if (f.kind == 0) Rectangle(c.dc, b.left, b.top, b.right, b.bottom);
  if (f.kind == 1) Ellipse(c.dc, b.left, b.top, b.right, b.bottom);
  if (f.kind == 2) RoundRect(c.dc, b.left, b.top, b.right, b.bottom, f.ew, f.eh);
  EXPECT_EQ(c.Art({{GREY, '.'}, {BLACK, '#'}, {RED, 'o'}}), f.art);
}

INSTANTIATE_TEST_SUITE_P(Gdi, Figures, testing::ValuesIn(figureCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Ellipse, StaysInsideItsBoundingBoxAtEverySize) {
  for (int w = 1; w <= 24; ++w) {
    for (int h = 1; h <= 24; h += 5) {
      Canvas c(w + 4, h + 4);
      // No tools are selected, so the DC's defaults draw. w runs from 1 to 24 and h takes 1, 6,
      // 11, 16 and 21; in every case the ink must span exactly 2,2 up to 2+w,2+h, right and bottom
      // exclusive.
      Ellipse(c.dc, 2, 2, 2 + w, 2 + h);
      RECT ink = c.Ink(GREY);
      EXPECT_EQ(ink.left, 2) << w << "x" << h;
      EXPECT_EQ(ink.top, 2) << w << "x" << h;
      EXPECT_EQ(ink.right, 2 + w) << w << "x" << h;
      EXPECT_EQ(ink.bottom, 2 + h) << w << "x" << h;
    }
  }
}

TEST(Ellipse, PieceDiscIsSymmetric) {
  Canvas c(17, 17);
  Tools tools(c.dc, CreatePen(PS_SOLID, 1, BLACK), CreateSolidBrush(RED));
  // The box is 16 × 16, so x mirrors to 15-x. Each pixel is checked against its horizontal,
  // vertical and diagonal mirror.
  Ellipse(c.dc, 0, 0, 16, 16);
  auto art = c.Art({{GREY, '.'}, {BLACK, '#'}, {RED, 'o'}});
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      EXPECT_EQ(art[y][x], art[y][15 - x]) << x << "," << y;
      EXPECT_EQ(art[y][x], art[15 - y][x]) << x << "," << y;
      EXPECT_EQ(art[y][x], art[x][y]) << x << "," << y;
    }
}

// The turn arrow: a triangle pointing left, closed by repeating its first point.
TEST(Polygon, TriangleOutlinedInPenFilledWithBrush) {
  Canvas c(12, 12);
  Tools tools(c.dc, CreatePen(PS_SOLID, 1, BLACK), CreateSolidBrush(WHITE));
  // Worked: l = 1, t = 1, r = 9 and b = 9 give m = 5. The tip is at 1,5 and the back edge runs
  // from 9,1 to 9,9.
  int l = 1, t = 1, r = 9, b = 9, m = t + (b - t) / 2;
  const POINT points[] = {{r, t}, {r, b}, {l, m}, {r, t}};
  Polygon(c.dc, points, 4);
  auto art = c.Art({{GREY, '.'}, {BLACK, '#'}, {WHITE, 'o'}});
  // All three corners carry the outline, including those on the right and bottom.
  for (POINT p : {POINT{r, t}, POINT{r, b}, POINT{l, m}}) EXPECT_EQ(art[p.y][p.x], '#');
  EXPECT_EQ(art[m].find_first_not_of('.'), size_t(l));  // the middle row runs from the tip
  EXPECT_EQ(art[m].find_last_not_of('.'), size_t(r));   // to the back
  for (int y = t + 2; y < b - 1; ++y) EXPECT_EQ(art[y][r - 1], 'o') << y;  // inside the back edge
  EXPECT_EQ(c.Ink(GREY).left, l);
  // The ink box ends at r+1 and b+1, exclusive, so column 9 and row 9 are painted.
  EXPECT_EQ(c.Ink(GREY).right, r + 1);
  EXPECT_EQ(c.Ink(GREY).top, t);
  EXPECT_EQ(c.Ink(GREY).bottom, b + 1);
  // Each row is one run: outline at both ends, brush between.
  for (int y = t; y <= b; ++y) {
    size_t first = art[y].find_first_not_of('.'), last = art[y].find_last_not_of('.');
    EXPECT_EQ(art[y][first], '#');
    EXPECT_EQ(art[y][last], '#');
    EXPECT_EQ(art[y].substr(first, last - first + 1).find('.'), std::string::npos) << art[y];
  }
}

TEST(Polygon, NullPenFillsPixelCentresInsideOnly) {
  Canvas c(6, 5);
  Tools tools(c.dc, static_cast<HPEN>(GetStockObject(NULL_PEN)), CreateSolidBrush(RED));
  const POINT points[] = {{1, 1}, {5, 1}, {5, 4}, {1, 4}};
  // Without a pen, only pixels whose centres lie inside 1,1 to 5,4 are filled: columns 1 to 4 and
  // rows 1 to 3.
  Polygon(c.dc, points, 4);
  EXPECT_EQ(c.Art({{GREY, '.'}, {RED, 'o'}}), (std::vector<std::string>{
                                                  "......",
                                                  ".oooo.",
                                                  ".oooo.",
                                                  ".oooo.",
                                                  "......",
                                              }));
}

TEST(Polygon, WithPenTheOutlineClosesOnTheRightAndBottom) {
  Canvas c(7, 6);
  Tools tools(c.dc, CreatePen(PS_SOLID, 1, BLACK), CreateSolidBrush(RED));
  const POINT points[] = {{1, 1}, {5, 1}, {5, 4}, {1, 4}};
  // With a pen the same polygon also outlines column 5 and row 4, matching Rectangle 1,1,6,5 in
  // the figure cases.
  Polygon(c.dc, points, 4);
  EXPECT_EQ(c.Art({{GREY, '.'}, {RED, 'o'}, {BLACK, '#'}}), (std::vector<std::string>{
                                                                ".......",
                                                                ".#####.",
                                                                ".#ooo#.",
                                                                ".#ooo#.",
                                                                ".#####.",
                                                                ".......",
                                                            }));
}

TEST(Polygon, AlternateFillLeavesTheCentreOfAStarEmpty) {
  Canvas c(21, 21);
  Tools tools(c.dc, static_cast<HPEN>(GetStockObject(NULL_PEN)), CreateSolidBrush(RED));
  // The points are joined in star order, so the middle pentagon is enclosed twice and alternate
  // filling leaves it empty.
  const POINT star[] = {{10, 0}, {16, 20}, {0, 7}, {20, 7}, {4, 20}};
  Polygon(c.dc, star, 5);
  EXPECT_EQ(c.At(10, 11), GREY);  // the pentagon in the middle
  EXPECT_EQ(c.At(10, 3), RED);    // the top spike
  EXPECT_EQ(c.At(3, 8), RED);     // the left spike
}

TEST(Clipping, WindowDcDrawsOnlyInsideItsClipAndAtItsOrigin) {
  Surface s;
  s.Resize(10, 6, ColorToPixel(GREY));
  // The DC's origin is surface pixel 3,2 and its clip is 3,2 to 7,5, so a fill far larger than the
  // surface paints only the 4 × 3 = 12 pixels checked below.
  HDC dc = CreateSurfaceDC(&s, POINT{3, 2}, RECT{3, 2, 7, 5});
  RECT all{-100, -100, 100, 100};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(GetPixel(dc, 0, 0), BLACK);
  // DC point 4,0 lands on surface pixel 7,2, just outside the clip, so GetPixel refuses it.
  EXPECT_EQ(GetPixel(dc, 4, 0), CLR_INVALID);
  RECT box;
  // The clip box comes back in DC coordinates, which is the surface clip minus the origin.
  EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
  const RECT expected{0, 0, 4, 3};
  EXPECT_TRUE(EqualRect(&box, &expected));
  DeleteDC(dc);
  int inked = 0;
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 10; ++x) {
      bool inside = x >= 3 && x < 7 && y >= 2 && y < 5;
      EXPECT_EQ(PixelToColor(s.Row(y)[x]), inside ? BLACK : GREY) << x << "," << y;
      inked += inside;
    }
  EXPECT_EQ(inked, 12);
}

TEST(Clipping, IntersectClipRectNarrowsAndRestoreDcWidensAgain) {
  Canvas c(6, 3);
  int saved = SaveDC(c.dc);
  // The result is the kind of region left: a rectangle here, then NULLREGION once a second
  // rectangle misses columns 2 and 3.
  EXPECT_EQ(IntersectClipRect(c.dc, 2, 0, 4, 3), SIMPLEREGION);
  RECT all{0, 0, 6, 3};
  FillRect(c.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(c.Art({{GREY, '.'}, {BLACK, '#'}})[0], "..##..");
  EXPECT_EQ(IntersectClipRect(c.dc, 0, 0, 1, 1), NULLREGION);
  // The level was saved before any narrowing, so restoring it gives back the full clip.
  EXPECT_TRUE(RestoreDC(c.dc, saved));
  FillRect(c.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(c.Art({{GREY, '.'}, {BLACK, '#'}})[0], "######");
}

}  // namespace

namespace {

TEST(Extremes, CoordinatesAtTheEndsOfTheRangeAreSafe) {
  Canvas c(4, 4);
  // Every coordinate sits at the int32 limits. The fill must still cover all 16 pixels, which is
  // checked at the far corner.
  RECT all{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
  FillRect(c.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(c.At(3, 3), BLACK);
  EXPECT_TRUE(Ellipse(c.dc, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX));
  // Corner sizes at both extremes, one of them negative, must not make RoundRect fail.
  EXPECT_TRUE(RoundRect(c.dc, INT32_MIN, 0, INT32_MAX, 4, INT32_MAX, INT32_MIN));
  const POINT huge[] = {{INT32_MIN, INT32_MIN}, {INT32_MAX, 0}, {0, INT32_MAX}};
  EXPECT_TRUE(Polygon(c.dc, huge, 3));
  RECT wide{INT32_MIN, 0, INT32_MAX, 4};
  DrawText(c.dc, u"centre", -1, &wide, DT_CENTER | DT_WORDBREAK);
  // DT_CALCRECT measures without drawing and resets wide's bottom. Since its top is 0, the
  // returned height must equal that bottom.
  EXPECT_EQ(DrawText(c.dc, u"x", -1, &wide, DT_CALCRECT), wide.bottom);
}

}  // namespace
