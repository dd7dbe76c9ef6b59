// Shared by the help tests: temporary folders with files, a compact text picture of a
// parsed document, and a measure of fixed widths for the layout.
#pragma once

#include <string>

#include "tools/helpviewer/html.h"
#include "tools/helpviewer/layout.h"

// A fresh folder under the system's temporary folder, removed with everything in it.
struct TempFolder {
  std::string path;
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  // Writes a file (name relative to the folder; its folders are made) and returns its path.
  std::string Write(const std::string& name, const std::string& content) const;
};

// The document as one line of UTF-8: blocks joined by " | ", each "KIND#id:text" where
// KIND is H1, H2, H3, P, UL<depth> or OL<depth>.<number>, a paragraph inside a list adds
// its depth (P1); bold runs are *text*, italic _text_, links [text](target) and a line
// break is '/'. Blanks at the edges of a run stand outside its marks.
std::string Describe(const HelpDocument& doc);

// Every character FIXED_WIDTH pixels wide; lines of FIXED_LINE pixels, headings taller.
constexpr int FIXED_WIDTH = 6;
constexpr int FIXED_LINE = 10;
TextMeasure FixedMeasure();

// Parses text that must be accepted.
HelpDocument Parse(const std::string& text);
