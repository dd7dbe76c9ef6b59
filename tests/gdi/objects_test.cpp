// Device contexts and objects: defaults, selection, safe deletion, saved states, the
// compatible-bitmap rule, device capabilities, system colours and the rectangle helpers.
#include <gtest/gtest.h>

#include "tests/gdi/canvas.h"

namespace {

TEST(DeviceContext, StartsWithTheStockToolsAndAOneByOneMonochromeBitmap) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP b = CreateBitmapFromPixels(1, 1, nullptr);
  // A memory DC's first bitmap can only be seen by selecting another one: the handle SelectObject
  // hands back is the default, and GetObject must report it as 1 × 1 at 1 bit per pixel. Each
  // later SelectObject likewise returns the stock pen, brush or font it displaced.
  HGDIOBJ defaultBitmap = SelectObject(dc, b);
  BITMAP bm{};
  ASSERT_EQ(GetObject(defaultBitmap, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmWidth, 1);
  EXPECT_EQ(bm.bmHeight, 1);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  EXPECT_EQ(SelectObject(dc, GetStockObject(NULL_PEN)), GetStockObject(BLACK_PEN));
  EXPECT_EQ(SelectObject(dc, GetStockObject(NULL_BRUSH)), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT)), GetStockObject(SYSTEM_FONT));
  EXPECT_EQ(GetTextColor(dc), BLACK);
  EXPECT_EQ(GetBkColor(dc), WHITE);
  // Selecting the default back must return b, so b is no longer selected when it is deleted below.
  EXPECT_EQ(SelectObject(dc, defaultBitmap), b);
  DeleteObject(b);
  DeleteDC(dc);
}

TEST(SelectObject, ReturnsThePreviousObjectOfEachKind) {
  HDC dc = CreateCompatibleDC(nullptr);
  LOGFONT lf{};
  lf.lfHeight = -11;
  HGDIOBJ made[] = {CreatePen(PS_SOLID, 1, RED), CreateSolidBrush(RED), CreateFontIndirect(&lf),
                    CreateBitmapFromPixels(2, 2, nullptr)};
  for (HGDIOBJ first : made) {
    // original is the DC's default of first's kind. Selecting it back must return first, and
    // selecting it once more returns itself, so each kind keeps its own slot in the DC.
    HGDIOBJ original = SelectObject(dc, first);
    ASSERT_NE(original, nullptr);
    EXPECT_EQ(SelectObject(dc, original), first);
    EXPECT_EQ(SelectObject(dc, original), original);
  }
  DeleteDC(dc);
  // Every made object was swapped back out in the loop, so each deletion is expected to succeed
  // outright.
  for (HGDIOBJ o : made) EXPECT_TRUE(DeleteObject(o));
}

TEST(SelectObject, ABitmapLivesInOneMemoryDcAtATime) {
  HDC a = CreateCompatibleDC(nullptr), b = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmapFromPixels(2, 2, nullptr);
  HGDIOBJ oldA = SelectObject(a, bitmap);
  // While a holds the bitmap, a second memory DC gets nullptr for it, and so does a window DC.
  EXPECT_EQ(SelectObject(b, bitmap), nullptr);
  Canvas window(2, 2);
  EXPECT_EQ(SelectObject(window.dc, bitmap), nullptr);
  // Only after a returns to its default bitmap may b take it.
  SelectObject(a, oldA);
  HGDIOBJ oldB = SelectObject(b, bitmap);
  EXPECT_NE(oldB, nullptr);
  SelectObject(b, oldB);
  DeleteObject(bitmap);
  DeleteDC(a);
  DeleteDC(b);
}

TEST(DeleteObject, ASelectedObjectGoesOnlyWhenItIsDeselected) {
  Canvas c(3, 1);
  HPEN pen = CreatePen(PS_SOLID, 1, RED);
  HGDIOBJ old = SelectObject(c.dc, pen);
  // DeleteObject reports success at once, yet the pen keeps drawing until it is deselected.
  EXPECT_TRUE(DeleteObject(pen));
  MoveToEx(c.dc, 0, 0, nullptr);
  LineTo(c.dc, 3, 0);  // the pen still draws while selected
  EXPECT_EQ(c.At(2, 0), RED);
  // Deselecting hands back the same handle and completes the pending deletion.
  EXPECT_EQ(SelectObject(c.dc, old), pen);
  // Now it is gone: its handle is refused everywhere.
  EXPECT_EQ(SelectObject(c.dc, pen), nullptr);
  EXPECT_FALSE(DeleteObject(pen));
}

TEST(DeleteObject, ABitmapDeletedWhileSelectedGoesWithItsDc) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmapFromPixels(4, 4, nullptr);
  SelectObject(dc, bitmap);
  EXPECT_TRUE(DeleteObject(bitmap));
  // SetPixel returns the colour it set. RED back at 3,3, the last pixel of the 4 × 4 bitmap, shows
  // the DC still draws into the bitmap it was told to delete.
  EXPECT_EQ(SetPixel(dc, 3, 3, RED), RED);
  // Deleting the DC releases the pending bitmap, so afterwards both handles are dead and a second
  // delete of either fails.
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_FALSE(DeleteObject(bitmap));
  EXPECT_FALSE(DeleteDC(dc));
}

TEST(DeleteObject, StockObjectsSurvive) {
  for (int index : {WHITE_BRUSH, BLACK_BRUSH, NULL_BRUSH, BLACK_PEN, NULL_PEN, SYSTEM_FONT}) {
    HGDIOBJ o = GetStockObject(index);
    // The result of DeleteObject is ignored here; only whether the same handle comes back
    // afterwards matters.
    DeleteObject(o);
    EXPECT_EQ(GetStockObject(index), o);
  }
  // The system colour brush behaves like a stock object: deleting it leaves the handle unchanged
  // and still usable for filling.
  HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
  DeleteObject(face);
  EXPECT_EQ(GetSysColorBrush(COLOR_BTNFACE), face);
  Canvas c(1, 1, WHITE);
  RECT r{0, 0, 1, 1};
  // Painting black first means the grey at the end can only come from the face brush.
  FillRect(c.dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(c.At(0, 0), BLACK);
  FillRect(c.dc, &r, face);
  EXPECT_EQ(c.At(0, 0), GREY);
}

TEST(DeleteObject, AnObjectHeldBySavedStateWaitsForIt) {
  Canvas c(2, 1);
  HPEN pen = CreatePen(PS_SOLID, 1, RED);
  HGDIOBJ old = SelectObject(c.dc, pen);
  // The saved level records the pen as selected, so it still holds the pen after it is deselected
  // on the next line.
  int level = SaveDC(c.dc);
  SelectObject(c.dc, old);
  // The deletion is accepted but held back while a saved level refers to the pen.
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_TRUE(RestoreDC(c.dc, level));  // brings the pen back
  MoveToEx(c.dc, 0, 0, nullptr);
  LineTo(c.dc, 2, 0);
  EXPECT_EQ(c.At(1, 0), RED);
  // Deselecting after the restore drops the last hold, so the pen is really gone and a second
  // DeleteObject fails.
  SelectObject(c.dc, old);
  EXPECT_FALSE(DeleteObject(pen));
}

TEST(SaveDC, RestoresToolsColoursModeAndPosition) {
  Canvas c(1, 1);
  HBRUSH brush = CreateSolidBrush(RED);
  // first is taken before any change, so restoring it must bring back black text, opaque mode,
  // position 0,0 and the white brush.
  int first = SaveDC(c.dc);
  SelectObject(c.dc, brush);
  SetTextColor(c.dc, BLUE);
  SetBkMode(c.dc, TRANSPARENT);
  MoveToEx(c.dc, 5, 6, nullptr);
  int second = SaveDC(c.dc);
  // Levels count up by one per save.
  EXPECT_EQ(second, first + 1);
  SetTextColor(c.dc, GREEN);
  // -1 restores the most recent level and removes it from the stack.
  EXPECT_TRUE(RestoreDC(c.dc, -1));
  EXPECT_EQ(GetTextColor(c.dc), BLUE);
  EXPECT_TRUE(RestoreDC(c.dc, first));
  EXPECT_EQ(GetTextColor(c.dc), BLACK);
  // SetBkMode returns the mode it replaces, so OPAQUE back shows that TRANSPARENT was undone.
  EXPECT_EQ(SetBkMode(c.dc, OPAQUE), OPAQUE);
  POINT p;
  MoveToEx(c.dc, 0, 0, &p);
  EXPECT_EQ(p.x, 0);
  // Selecting the white brush returns the white brush only if it was already selected, which means
  // the restore put the red brush out.
  EXPECT_EQ(SelectObject(c.dc, GetStockObject(WHITE_BRUSH)), GetStockObject(WHITE_BRUSH));
  EXPECT_FALSE(RestoreDC(c.dc, second));  // dropped with the level below it
  // With first restored, no saved level is left for -1 to pop.
  EXPECT_FALSE(RestoreDC(c.dc, -1));
  EXPECT_TRUE(DeleteObject(brush));
}

TEST(CreateCompatibleBitmap, FollowsTheBitmapOfTheDc) {
  Canvas window(1, 1);
  // fresh keeps its 1-bit default bitmap, while colour is given a 32-bit bitmap made from the
  // window. The cases therefore show that the result follows the bitmap a DC currently holds, not
  // the DC it was created from.
  HDC fresh = CreateCompatibleDC(window.dc);
  HDC colour = CreateCompatibleDC(window.dc);
  HBITMAP held = CreateCompatibleBitmap(window.dc, 2, 2);
  HGDIOBJ old = SelectObject(colour, held);
  // A null DC gives 32 bits like the screen. A zero width yields a 1 × 1 monochrome bitmap, even
  // from the window DC.
  struct {
    HDC dc;
    int w, h;
    int bits, width, height;
  } cases[] = {
      {window.dc, 3, 2, 32, 3, 2}, {fresh, 3, 2, 1, 3, 2},     {colour, 3, 2, 32, 3, 2},
      {nullptr, 3, 2, 32, 3, 2},   {window.dc, 0, 5, 1, 1, 1},
  };
  for (const auto& k : cases) {
    HBITMAP b = CreateCompatibleBitmap(k.dc, k.w, k.h);
    ASSERT_NE(b, nullptr);
    BITMAP bm{};
    GetObject(b, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, k.bits);
    EXPECT_EQ(bm.bmWidth, k.width);
    EXPECT_EQ(bm.bmHeight, k.height);
    DeleteObject(b);
  }
  // A negative width fails, and so does a 2^20 × 2^20 request of 2^40 pixels; both give nullptr
  // rather than a bitmap.
  EXPECT_EQ(CreateCompatibleBitmap(window.dc, -1, 4), nullptr);
  EXPECT_EQ(CreateCompatibleBitmap(window.dc, 1 << 20, 1 << 20), nullptr);
  SelectObject(colour, old);
  DeleteObject(held);
  DeleteDC(fresh);
  DeleteDC(colour);
}

TEST(GetDeviceCaps, ReportsTheScreen) {
  Canvas window(480, 240);
  HDC memory = CreateCompatibleDC(window.dc);
  EXPECT_EQ(GetDeviceCaps(window.dc, LOGPIXELSY), 96);
  EXPECT_EQ(GetDeviceCaps(window.dc, LOGPIXELSX), 96);
  EXPECT_EQ(GetDeviceCaps(window.dc, BITSPIXEL), 32);
  EXPECT_EQ(GetDeviceCaps(window.dc, HORZRES), 480);
  EXPECT_EQ(GetDeviceCaps(window.dc, VERTRES), 240);
  // The memory DC reports 1 bit per pixel, matching its default bitmap, yet HORZRES still gives
  // the window's 480.
  EXPECT_EQ(GetDeviceCaps(memory, BITSPIXEL), 1);
  EXPECT_EQ(GetDeviceCaps(memory, HORZRES), 480);
  DeleteDC(memory);
}

TEST(SystemColours, AreTheClassicGreyDesktop) {
  struct {
    int index;
    COLORREF colour;
  } cases[] = {
      {COLOR_BTNFACE, RGB(192, 192, 192)},      {COLOR_BTNSHADOW, RGB(128, 128, 128)},
      {COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)}, {COLOR_3DDKSHADOW, RGB(0, 0, 0)},
      {COLOR_WINDOW, RGB(255, 255, 255)},       {COLOR_WINDOWTEXT, RGB(0, 0, 0)},
      {COLOR_ACTIVECAPTION, RGB(0, 0, 128)},    {COLOR_CAPTIONTEXT, RGB(255, 255, 255)},
      {COLOR_INFOBK, RGB(255, 255, 225)},       {COLOR_GRAYTEXT, RGB(128, 128, 128)},
  };
  for (const auto& k : cases) EXPECT_EQ(GetSysColor(k.index), k.colour) << k.index;
  // An index outside the colour table yields no brush.
  EXPECT_EQ(GetSysColorBrush(99), nullptr);
}

TEST(StockObjects, BrushesHaveTheirGreys) {
  struct {
    int index;
    COLORREF colour;
  } cases[] = {{WHITE_BRUSH, RGB(255, 255, 255)}, {LTGRAY_BRUSH, RGB(192, 192, 192)},
               {GRAY_BRUSH, RGB(128, 128, 128)},  {DKGRAY_BRUSH, RGB(64, 64, 64)},
               {BLACK_BRUSH, RGB(0, 0, 0)},       {NULL_BRUSH, RED}};
  for (const auto& k : cases) {
    // Each case starts from a fresh red canvas, so the RED expected for NULL_BRUSH means it
    // painted nothing.
    Canvas c(1, 1, RED);
    RECT r{0, 0, 1, 1};
    FillRect(c.dc, &r, static_cast<HBRUSH>(GetStockObject(k.index)));
    EXPECT_EQ(c.At(0, 0), k.colour) << k.index;
  }
  // Indices outside the stock set return nullptr.
  EXPECT_EQ(GetStockObject(-1), nullptr);
  EXPECT_EQ(GetStockObject(99), nullptr);
}

TEST(Handles, ForeignOrDeadHandlesAreRefused) {
  HDC dc = CreateCompatibleDC(nullptr);
  // The DC is deleted first, so every later call meets a dead handle.
  DeleteDC(dc);
  RECT r{0, 0, 1, 1};
  EXPECT_EQ(FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 0);
  EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_PEN)), nullptr);
  EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
  int notAnObject = 0;
  // A local variable's address was never issued as a handle, so DeleteObject must report failure
  // for it.
  EXPECT_FALSE(DeleteObject(reinterpret_cast<HGDIOBJ>(&notAnObject)));
}

struct RectCase {
  RECT a, b;
  bool intersects;
  RECT intersection, unionRect;
};

TEST(Rectangles, IntersectionAndUnion) {
  const RectCase cases[] = {
      {{0, 0, 4, 4}, {2, 2, 6, 6}, true, {2, 2, 4, 4}, {0, 0, 6, 6}},
      {{0, 0, 2, 2}, {2, 0, 4, 2}, false, {0, 0, 0, 0}, {0, 0, 4, 2}},  // touching edges
      {{0, 0, 0, 0}, {1, 1, 3, 3}, false, {0, 0, 0, 0}, {1, 1, 3, 3}},  // empty adds nothing
  };
  for (const auto& k : cases) {
    RECT out;
    // The result is compared as a truth value. When the rectangles do not overlap, the output must
    // be all zeros, as the cases expect.
    EXPECT_EQ(IntersectRect(&out, &k.a, &k.b) != 0, k.intersects);
    EXPECT_TRUE(EqualRect(&out, &k.intersection));
    // out is overwritten by the union, and the same rectangle is reused for the next case.
    UnionRect(&out, &k.a, &k.b);
    EXPECT_TRUE(EqualRect(&out, &k.unionRect));
  }
}

TEST(Rectangles, Helpers) {
  RECT r;
  SetRect(&r, 1, 2, 5, 7);
  // Left and top edges count as inside, right and bottom as outside, so 5,3 and 2,7 fall outside
  // 1,2,5,7.
  EXPECT_TRUE(PtInRect(&r, POINT{1, 2}));
  EXPECT_FALSE(PtInRect(&r, POINT{5, 3}));
  EXPECT_FALSE(PtInRect(&r, POINT{2, 7}));
  // Worked: offsetting by -1,+1 gives 0,3,4,8, and inflating by 1,-1 then gives -1,4,5,7.
  OffsetRect(&r, -1, 1);
  InflateRect(&r, 1, -1);
  const RECT moved{-1, 4, 5, 7};
  EXPECT_TRUE(EqualRect(&r, &moved));
  RECT copy;
  CopyRect(&copy, &r);
  EXPECT_TRUE(EqualRect(&copy, &r));
  EXPECT_FALSE(IsRectEmpty(&r));
  SetRectEmpty(&r);
  EXPECT_TRUE(IsRectEmpty(&r));
  // Left beyond right makes the rectangle empty even though its height is positive.
  const RECT inverted{3, 0, 1, 5};
  EXPECT_TRUE(IsRectEmpty(&inverted));
}

}  // namespace
