// The help viewer's scroll bar as arithmetic: where the arrows, the track and the thumb lie
// for a document and a window, which part a point touches, and where a dragged thumb leads.
#include "tools/helpviewer/scrollbar.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Writes a rectangle as "left,top-right,bottom", the form the cases use.
std::string Text(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

// The bar is the rightmost 13 pixels, and the arrows are 13 high, halved in a client too low for
// both. In a client 126 pixels high the track runs from 13 to 113, which is 100 pixels. The thumb
// is 100 * 126 / 1000 = 12.6 pixels, cut to 12. Half way, 437 of the 874 rows of travel puts it 44
// of the 88 free pixels down, at 57. A document of 100000 rows still gets an 8 pixel thumb, but a
// 7 pixel track, as at height 33, gets none.
TEST(HelpScrollBar, PartsForDocumentsAndWindows) {
  const struct {
    const char* what;
    RECT client;
    int total, page, top;
    const char* up;
    const char* down;
    const char* thumb;  // "0,0-0,0": none
  } cases[] = {
      {"at the top",
       {0, 0, 100, 126},
       1000,
       126,
       0,
       "87,0-100,13",
       "87,113-100,126",
       "87,13-100,25"},
      {"half way",
       {0, 0, 100, 126},
       1000,
       126,
       437,
       "87,0-100,13",
       "87,113-100,126",
       "87,57-100,69"},
      {"at the end",
       {0, 0, 100, 126},
       1000,
       126,
       874,
       "87,0-100,13",
       "87,113-100,126",
       "87,101-100,113"},
      {"beyond the end: as at the end",
       {0, 0, 100, 126},
       1000,
       126,
       5000,
       "87,0-100,13",
       "87,113-100,126",
       "87,101-100,113"},
      {"half the document shows",
       {0, 0, 100, 126},
       252,
       126,
       0,
       "87,0-100,13",
       "87,113-100,126",
       "87,13-100,63"},
      {"a long document: the smallest thumb",
       {0, 0, 100, 126},
       100000,
       126,
       0,
       "87,0-100,13",
       "87,113-100,126",
       "87,13-100,21"},
      {"it fits: no thumb",
       {0, 0, 100, 126},
       126,
       126,
       0,
       "87,0-100,13",
       "87,113-100,126",
       "0,0-0,0"},
      {"a low window: halved arrows",
       {0, 0, 100, 20},
       1000,
       20,
       0,
       "87,0-100,10",
       "87,10-100,20",
       "0,0-0,0"},
      {"no room for a thumb",
       {0, 0, 100, 33},
       1000,
       33,
       0,
       "87,0-100,13",
       "87,20-100,33",
       "0,0-0,0"},
  };
  for (const auto& c : cases) {
    ScrollBarGeometry g = ScrollBarFor(c.client, c.total, c.page, c.top);
    EXPECT_EQ(Text(g.bar), Text(RECT{87, 0, 100, c.client.bottom})) << c.what;
    EXPECT_EQ(Text(g.up), c.up) << c.what;
    EXPECT_EQ(Text(g.down), c.down) << c.what;
    EXPECT_EQ(Text(g.track), Text(RECT{87, g.up.bottom, 100, g.down.top})) << c.what;
    EXPECT_EQ(Text(g.thumb), c.thumb) << c.what;
  }
}

TEST(HelpScrollBar, PartsAtPoints) {
  // Right and bottom edges are outside: x 100 and y 126 touch nothing, and the thumb's rows 57 to
  // 68 end where PageDown begins.
  ScrollBarGeometry g = ScrollBarFor(RECT{0, 0, 100, 126}, 1000, 126, 437);  // thumb 57..69
  const struct {
    POINT p;
    ScrollPart part;
  } cases[] = {
      {{86, 5}, ScrollPart::None},       {{87, 0}, ScrollPart::LineUp},
      {{99, 12}, ScrollPart::LineUp},    {{90, 13}, ScrollPart::PageUp},
      {{90, 56}, ScrollPart::PageUp},    {{90, 57}, ScrollPart::Thumb},
      {{90, 68}, ScrollPart::Thumb},     {{90, 69}, ScrollPart::PageDown},
      {{90, 112}, ScrollPart::PageDown}, {{90, 113}, ScrollPart::LineDown},
      {{90, 126}, ScrollPart::None},     {{100, 60}, ScrollPart::None},
  };
  for (const auto& c : cases) EXPECT_EQ(ScrollPartAt(g, c.p), c.part) << c.p.x << "," << c.p.y;
  // Without a thumb the track answers None, while the arrows still answer.
  ScrollBarGeometry fits = ScrollBarFor(RECT{0, 0, 100, 126}, 100, 126, 0);
  EXPECT_EQ(ScrollPartAt(fits, POINT{90, 60}), ScrollPart::None);
  EXPECT_EQ(ScrollPartAt(fits, POINT{90, 5}), ScrollPart::LineUp);
}

TEST(HelpScrollBar, ADraggedThumbLeadsToItsRowAndStaysInTheTrack) {
  const RECT client{0, 0, 100, 126};
  // TopForThumb scales the thumb's place in the free track back to rows. Row 57 is 44 of 88 pixels
  // down, giving 44 * 874 / 88 = 437, and rows above 13 or below 101 clamp to 0 and 874.
  ScrollBarGeometry g = ScrollBarFor(client, 1000, 126, 0);  // the free track: 13..101
  const struct {
    int thumbTop;
    int top;
  } cases[] = {{13, 0}, {0, 0}, {-50, 0}, {57, 437}, {101, 874}, {500, 874}};
  for (const auto& c : cases) EXPECT_EQ(TopForThumb(g, c.thumbTop, 1000, 126), c.top) << c.thumbTop;
  // Every row of the free track shows the thumb at that row.
  for (int row = 13; row <= 101; ++row) {
    int top = TopForThumb(g, row, 1000, 126);
    EXPECT_EQ(ScrollBarFor(client, 1000, 126, top).thumb.top, row);
  }
  // A document that fits gives a top of 0.
  EXPECT_EQ(TopForThumb(ScrollBarFor(client, 100, 126, 0), 50, 100, 126), 0);
}

}  // namespace
