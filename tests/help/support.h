// Shared by the help tests: reading files, the words and a compact text picture of a parsed
// document, and a measure of fixed widths for the layout.
#pragma once

#include <string>

#include "tests/language/support.h"
#include "tools/helpviewer/html.h"
#include "tools/helpviewer/layout.h"

// Temporary folders with files are the language tests' (langtest::TempTree).
using langtest::TempTree;

// The document as one line of UTF-8: blocks joined by " | ", each "KIND#id:text" where
// KIND is H1, H2, H3, P, UL<depth> or OL<depth>.<number>, a paragraph inside a list adds
// its depth (P1); bold runs are *text*, italic _text_, links [text](target) and a line
// break is '/'. Blanks at the edges of a run stand outside its marks.
std::string Describe(const HelpDocument& doc);

// Every character FIXED_WIDTH pixels wide; lines of FIXED_LINE pixels, headings taller.
constexpr int FIXED_WIDTH = 6;
constexpr int FIXED_LINE = 10;
TextMeasure FixedMeasure();

// The help file's name, beside the viewer and in resources/help/ (German) and
// resources/help/en/ (English).
constexpr char HELP_FILE[] = "Tessel Help.htc";

// The whole file as bytes; a file that cannot be read fails the test.
std::string ReadText(const std::string& path);

// Every word the document shows, in order, as UTF-8.
std::string ShownText(const HelpDocument& doc);

// Parses text that must be accepted.
HelpDocument Parse(const std::string& text);
