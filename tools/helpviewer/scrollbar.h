// The help viewer's vertical scroll bar: where its parts lie for a document, a window
// height and a scroll position, which part a point touches, and its painting in the classic
// grey 3-D look (raised arrow buttons and thumb over a dotted track).
#pragma once

#include "platform/types.h"

// The bar's width, that of the platform's scroll bars (SM_CXVSCROLL).
constexpr int HELP_SCROLLBAR_WIDTH = 13;
// The thumb is never shorter than this; a track shorter than it has no thumb.
constexpr int MIN_THUMB_HEIGHT = 8;

// The parts of a bar; the thumb is empty when there is nothing to scroll or no room for it.
struct ScrollBarGeometry {
  RECT bar;    // the whole bar
  RECT up;     // the arrow button at the top
  RECT down;   // the arrow button at the bottom
  RECT track;  // between the two buttons
  RECT thumb;  // the position mark, inside the track
};

enum class ScrollPart { None, LineUp, LineDown, PageUp, PageDown, Thumb };

// The bar at the right edge of `client` for a document `total` rows high of which `page`
// rows show from row `top`.
ScrollBarGeometry ScrollBarFor(const RECT& client, int total, int page, int top);

// The part of the bar at a point; None outside it and on the track when it has no thumb.
ScrollPart ScrollPartAt(const ScrollBarGeometry& g, POINT p);

// The top row that shows when the thumb is dragged so that its top is at thumbTop (kept
// inside the track).
int TopForThumb(const ScrollBarGeometry& g, int thumbTop, int total, int page);

// Paints the bar; `pressed` is the arrow button held down (LineUp or LineDown), drawn
// pushed. Without a thumb the arrows are drawn disabled.
void PaintScrollBar(HDC dc, const ScrollBarGeometry& g, ScrollPart pressed);
