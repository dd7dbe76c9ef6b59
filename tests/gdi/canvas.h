// A small window surface to draw into and read back as rows of characters, so that a
// test states the expected pixels as a picture.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/gdi.h"
#include "platform/surface.h"

constexpr COLORREF GREY = RGB(192, 192, 192);
constexpr COLORREF RED = RGB(255, 0, 0);
constexpr COLORREF BLUE = RGB(0, 0, 255);
constexpr COLORREF GREEN = RGB(0, 255, 0);
constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF BLACK = RGB(0, 0, 0);

struct Canvas {
  Surface surface;
  HDC dc = nullptr;

  Canvas(int width, int height, COLORREF fill = GREY) {
    surface.Resize(width, height, ColorToPixel(fill));
    dc = CreateSurfaceDC(&surface, POINT{0, 0}, RECT{0, 0, width, height});
  }
  ~Canvas() { DeleteDC(dc); }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  COLORREF At(int x, int y) const { return PixelToColor(surface.Row(y)[x]); }

  // One string per row; each pixel as its colour's character in the legend, '?' if none.
  std::vector<std::string> Art(const std::map<COLORREF, char>& legend) const {
    std::vector<std::string> rows;
    for (int y = 0; y < surface.height; ++y) {
      std::string row;
      for (int x = 0; x < surface.width; ++x) {
        auto it = legend.find(At(x, y));
        row.push_back(it != legend.end() ? it->second : '?');
      }
      rows.push_back(row);
    }
    return rows;
  }

  // The smallest rectangle holding every pixel that is not `background`; empty if none.
  RECT Ink(COLORREF background) const {
    RECT r{surface.width, surface.height, 0, 0};
    for (int y = 0; y < surface.height; ++y)
      for (int x = 0; x < surface.width; ++x)
        if (At(x, y) != background) {
          r.left = std::min<LONG>(r.left, x);
          r.top = std::min<LONG>(r.top, y);
          r.right = std::max<LONG>(r.right, x + 1);
          r.bottom = std::max<LONG>(r.bottom, y + 1);
        }
    if (r.right == 0) r = RECT{0, 0, 0, 0};
    return r;
  }
};

// Selects a pen and brush for the lifetime of the scope and deletes them after.
struct Tools {
  HDC dc;
  HPEN pen;
  HBRUSH brush;
  HGDIOBJ oldPen, oldBrush;
  Tools(HDC hdc, HPEN p, HBRUSH b) : dc(hdc), pen(p), brush(b) {
    oldPen = SelectObject(dc, pen);
    oldBrush = SelectObject(dc, brush);
  }
  ~Tools() {
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
  }
};
