// A headless screen with a plain main window to lay out and draw into.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "platform/types.h"

inline bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline std::ostream& operator<<(std::ostream& os, const RECT& r) {
  return os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

class RenderTest : public ::testing::Test {
 protected:
  void TearDown() override;

  // Starts the headless host with a full-screen main window of that size.
  void OpenWindow(int width, int height);
  // Frees the drawing tools, destroys the window and stops the host.
  void CloseWindow();
  // Lays out the client rectangle in the given arrangement, freeing any earlier tools.
  void LayOut(RECT client, bool portrait);
  // OpenWindow and LayOut as the main window does with a 26-pixel command band.
  void OpenLandscape480x240();
  void OpenPortrait240x320();
  // OpenPortrait240x320 or OpenLandscape480x240.
  void OpenArrangement(bool portrait);

  // A pixel of the main window's client area, 0x00BBGGRR.
  COLORREF Pixel(int x, int y);
  // The whole client area, row by row.
  std::vector<COLORREF> Snapshot();
  // The pixels of r (right and bottom excluded), row by row.
  std::vector<COLORREF> Snapshot(const RECT& r);
  // Fills the client area with the window background.
  void ClearWindow();
  // Writes the client area as a PNG (for looking at, not for comparing).
  void SavePng(const char* path);

  bool open_ = false;
  int width_ = 0;
  int height_ = 0;
};

// The colours the board is drawn in.
constexpr COLORREF LIGHT_GREY = RGB(192, 192, 192);
constexpr COLORREF WHITE_COLOUR = RGB(255, 255, 255);
constexpr COLORREF BLACK_COLOUR = RGB(0, 0, 0);
constexpr COLORREF DARK_GREY = RGB(64, 64, 64);
COLORREF ShadowColour();
