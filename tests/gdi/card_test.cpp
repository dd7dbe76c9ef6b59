// A test card of the figures and the text sizes the game uses, saved as a PNG for people
// to look at; the test itself checks that the file is a PNG and that saving reports
// failure honestly.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/gdi/canvas.h"

namespace {

std::string TempPath(const char* name) {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir != nullptr && *dir != 0 ? dir : "/tmp") + "/" + name;
}

HFONT UiFont(int pixels, bool bold, const char16_t* face) {
  LOGFONT lf{};
  lf.lfHeight = -pixels;
  lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  lf.lfPitchAndFamily = FF_SWISS;
  for (int i = 0; face[i] != 0 && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = face[i];
  return CreateFontIndirect(&lf);
}

void Line(HDC dc, int x1, int y1, int x2, int y2) {
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
}

// Top and left edges in one pen, bottom and right in the other, corners included.
void ThinFrame(HDC dc, RECT r, HPEN topLeft, HPEN bottomRight) {
  SelectObject(dc, topLeft);
  Line(dc, r.left, r.top, r.left, r.bottom);
  Line(dc, r.left, r.top, r.right, r.top);
  SelectObject(dc, bottomRight);
  Line(dc, r.right, r.bottom, r.right, r.top);
  Line(dc, r.right, r.bottom, r.left, r.bottom);
}

// The board's look: a raised frame, an engraved square, pieces, bars and an arrow.
void DrawFigures(HDC dc) {
  HPEN white = CreatePen(PS_SOLID, 1, WHITE), black = CreatePen(PS_SOLID, 1, BLACK);
  HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
  HGDIOBJ oldPen = SelectObject(dc, white);
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
  // Raised frame.
  RECT f{8, 8, 150, 150};
  Line(dc, f.left, f.top, f.left, f.bottom);
  Line(dc, f.left, f.top, f.right, f.top);
  SelectObject(dc, black);
  Line(dc, f.right, f.bottom, f.right, f.top - 1);
  Line(dc, f.right, f.bottom, f.left - 1, f.bottom);
  // Engraved square: a thin sunken frame just outside, a thin raised one just inside.
  RECT s{30, 30, 128, 128};
  ThinFrame(dc, RECT{s.left - 1, s.top - 1, s.right + 1, s.bottom + 1}, shadow, white);
  ThinFrame(dc, RECT{s.left + 1, s.top + 1, s.right - 1, s.bottom - 1}, white, shadow);
  // Pieces: a disc with a one-pixel shadow, white and black, board size and lifted size.
  for (int k = 0; k < 4; ++k) {
    int n = k % 2 == 0 ? 17 : 19, x = 20 + k * 30, y = 60;
    bool isWhite = k < 2;
    SelectObject(dc, isWhite ? shadow : black);
    SelectObject(dc, GetStockObject(isWhite ? DKGRAY_BRUSH : BLACK_BRUSH));
    Ellipse(dc, x + 1, y + 1, x + n, y + n);
    SelectObject(dc, isWhite ? white : shadow);
    SelectObject(dc, GetStockObject(isWhite ? WHITE_BRUSH : DKGRAY_BRUSH));
    Ellipse(dc, x, y, x + n - 1, y + n - 1);
  }
  // Bars: nine white in hand, three black captured.
  for (int k = 0; k < 9; ++k) {
    SelectObject(dc, white);
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    RoundRect(dc, 20 + 5 * k + 4, 100, 20 + 5 * k + 8, 122, 2, 2);
  }
  for (int k = 0; k < 3; ++k) {
    SelectObject(dc, shadow);
    SelectObject(dc, GetStockObject(DKGRAY_BRUSH));
    RoundRect(dc, 140 - 5 * k - 7, 100, 140 - 5 * k - 3, 122, 2, 2);
  }
  // Turn arrows pointing left and right.
  SelectObject(dc, black);
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  const POINT left[] = {{118, 130}, {118, 146}, {98, 138}, {118, 130}};
  Polygon(dc, left, 4);
  SelectObject(dc, white);
  SelectObject(dc, GetStockObject(BLACK_BRUSH));
  const POINT right[] = {{40, 130}, {60, 138}, {40, 146}, {40, 130}};
  Polygon(dc, right, 4);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(white);
  DeleteObject(black);
  DeleteObject(shadow);
}

void DrawTexts(HDC dc) {
  struct Sample {
    const char16_t* face;
    int pixels;
    bool bold;
  } samples[] = {
      {u"MS Sans Serif", 8, false},  {u"MS Sans Serif", 9, false}, {u"MS Sans Serif", 10, false},
      {u"MS Sans Serif", 11, false}, {u"MS Sans Serif", 11, true}, {u"MS Sans Serif", 12, true},
      {u"Arial", 11, false},         {u"Arial", 12, false},        {u"Arial", 13, true},
      {u"Tahoma", 11, false},        {u"System", 13, false},
  };
  int y = 8;
  SetBkMode(dc, TRANSPARENT);
  for (const Sample& s : samples) {
    HFONT font = UiFont(s.pixels, s.bold, s.face);
    HGDIOBJ old = SelectObject(dc, font);
    RECT r{160, y, 620, y + 40};
    std::u16string text = std::u16string(s.face) + u" " + std::u16string(1, u'0' + s.pixels / 10) +
                          std::u16string(1, u'0' + s.pixels % 10) +
                          u": Herzlichen Glückwünsch !!! Bestenliste &Neues Spiel 01:23";
    int h = DrawText(dc, text.c_str(), -1, &r, DT_LEFT | DT_TOP | DT_SINGLELINE);
    y += h + 2;
    SelectObject(dc, old);
    DeleteObject(font);
  }
  RECT r{160, y, 620, y + 40};
  DrawText(dc, u"SYSTEM_FONT: Sie sind einer der besten Tessel Spieler.", -1, &r, DT_SINGLELINE);
  y += 16;
  HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  RECT wrap{160, y, 400, y + 60};
  DrawText(dc,
           u"DEFAULT_GUI_FONT: Geben Sie Ihren Namen ein. Ein langer Text bricht an den "
           u"Wortgrenzen um.\nZweite Zeile nach einem harten Umbruch.",
           -1, &wrap, DT_WORDBREAK);
  SelectObject(dc, old);
  // Clocks as the panels draw them: opaque grey background, centred.
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, RGB(192, 192, 192));
  RECT clocks[] = {{430, 250, 489, 276}, {500, 250, 559, 276}};
  const char16_t* times[] = {u"00:00", u"12:34"};
  for (int i = 0; i < 2; ++i) DrawText(dc, times[i], 5, &clocks[i], DT_CENTER | DT_VCENTER);
}

TEST(TestCard, SavesAPngOfFiguresAndText) {
  Canvas c(640, 300, GREY);
  DrawFigures(c.dc);
  DrawTexts(c.dc);
  std::string path = TempPath("tessel-gdi-card.png");
  ASSERT_TRUE(SaveSurfacePng(c.surface, path.c_str()));
  std::ifstream in(path, std::ios::binary);
  char signature[8] = {};
  in.read(signature, 8);
  EXPECT_EQ(std::string(signature + 1, 3), "PNG");
  // A three-times enlargement of the top left, to judge single pixels by eye.
  Canvas zoom(3 * 320, 3 * 160);
  StretchBlt(zoom.dc, 0, 0, 3 * 320, 3 * 160, c.dc, 0, 0, 320, 160, SRCCOPY);
  std::string zoomPath = TempPath("tessel-gdi-card-3x.png");
  EXPECT_TRUE(SaveSurfacePng(zoom.surface, zoomPath.c_str()));
}

TEST(SaveSurfacePng, ReportsFailureAndLeavesNothing) {
  Surface s;
  s.Resize(2, 2);
  EXPECT_FALSE(SaveSurfacePng(s, "/nonexistent-dir/x.png"));
  Surface empty;
  std::string path = TempPath("tessel-gdi-empty.png");
  EXPECT_FALSE(SaveSurfacePng(empty, path.c_str()));
  EXPECT_NE(access(path.c_str(), F_OK), 0);
}

}  // namespace
