// The help viewer's layout: a help document set into lines of a given width, with the
// places of its links and of its ids. Text is measured through a small table of functions,
// so that the layout runs without a window (the viewer measures with the GDI).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"
#include "tools/helpviewer/html.h"

// The fonts of the text: a run's font follows its block and its style.
constexpr int FONT_BODY = 0;
constexpr int FONT_BOLD = 1;
constexpr int FONT_ITALIC = 2;
constexpr int FONT_BOLD_ITALIC = 3;
constexpr int FONT_HEADING1 = 4;
constexpr int FONT_HEADING2 = 5;
constexpr int FONT_HEADING3 = 6;
constexpr int FONT_COUNT = 7;

// Space around the text, and the indent of each level of lists.
constexpr int HELP_MARGIN = 4;
constexpr int LIST_INDENT = 16;
constexpr int BULLET_SIZE = 5;  // the side of a bullet's square

// How text is measured.
struct TextMeasure {
  int (*width)(void* context, int font, std::u16string_view text);  // pixels
  int lineHeight[FONT_COUNT];                                       // pixels per line
  void* context;
};

// A piece of one line in one font, at (x, y) of the document (y: the top of its line).
struct LaidText {
  int x, y;
  int width, height;
  int font;
  std::u16string text;
  bool link;
};

// Where a link can be tapped, in document coordinates.
struct LinkArea {
  RECT rect;
  std::u16string target;  // the id it leads to
};

// Where a block with an id starts: the top of its first line.
struct Anchor {
  std::u16string id;
  int top;
};

struct HelpLayout {
  int width = 0;   // the width it was laid out for
  int height = 0;  // the whole document, margins included
  std::vector<LaidText> texts;
  std::vector<RECT> bullets;  // a filled square each
  std::vector<LinkArea> links;
  std::vector<Anchor> anchors;
};

// The font of a run of that style in a block of that kind.
int FontFor(BlockKind kind, int style);

// Sets the document into lines of at most `width` pixels (the margins included); a word
// wider than a line is broken between characters.
void LayOutHelp(const HelpDocument& doc, int width, const TextMeasure& measure, HelpLayout* layout);

// The top of the first block with that id; false when there is none.
bool FindAnchor(const HelpLayout& layout, std::u16string_view id, int* top);

// The link at a point of the document; null when there is none.
const LinkArea* LinkAt(const HelpLayout& layout, POINT p);
