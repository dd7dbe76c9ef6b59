// The screen geometry of the main window and the mapping between grid and pixels.
#include "render/layout.h"

#include "app/app.h"
#include "game/board.h"
#include "render/tools.h"

namespace {

// Landscape geometry.
constexpr int PANEL_GAP = 2;        // between a panel and the window edge
constexpr int PANEL_BOARD_GAP = 3;  // between a panel and the board
constexpr int BOX_WIDTH = 59;       // a landscape box of bars; its height follows the board
// Portrait geometry.
constexpr int STRIP_HEIGHT = 30;  // the strip's bottom minus its top
constexpr int BOARD_STRIP_GAP = 2;

// A fraction of an integer distance, truncated toward zero.
int32_t Trunc(double v) {
  return static_cast<int32_t>(v);
}

// Half an integer difference, truncated toward zero (-5 halves to -2).
int32_t Half(int32_t v) {
  return v / 2;
}

RECT MakeRect(int32_t l, int32_t t, int32_t r, int32_t b) {
  return RECT{l, t, r, b};
}

// The middle row of a box, where travelling pieces run.
int32_t Mid(const RECT& r) {
  return Trunc(0.5 * (r.bottom - r.top) + r.top);
}

// Grid to pixel along one axis: the seven points sit at 1/8 … 7/8 of [lo, hi].
int32_t GridToPixel(int32_t lo, int32_t hi, int32_t i) {
  return Trunc(lo + (0.125 * (hi - lo)) * (i + 1));
}

// Pixel to grid along one axis; HAND outside [lo, hi].
int32_t PixelToGridAxis(int32_t lo, int32_t hi, int32_t p) {
  if (p < lo || p > hi) return HAND;
  int32_t w = hi - lo;
  if (w <= 0) return 0;  // a board without extent: its one line of pixels is the first band
  int32_t i = Trunc(((p - lo) - 0.0652 * w) / (0.125 * w));
  if (i < 0) return 0;
  if (i > BOARD_SIZE - 1) return BOARD_SIZE - 1;
  return i;
}

// Board on top, one status strip below with white's box, the clock and black's box.
void LayOutPortrait(const RECT& c) {
  ScreenLayout& l = Layout;
  l.strip = MakeRect(c.left, c.bottom - STRIP_HEIGHT, c.right, c.bottom);
  l.board = MakeRect(c.left, c.top, c.right, c.bottom - STRIP_HEIGHT - BOARD_STRIP_GAP);
  l.clockBox = MakeRect(1, c.bottom - 27, Trunc(0.2 * (c.right - c.left)), c.bottom - 3);
  CenterRect(&l.strip, &l.clockBox, CENTER_HORZ);
  int32_t g = Trunc(0.1 * (l.strip.right - l.strip.left));
  l.whiteBox = MakeRect(l.strip.left + 3, l.clockBox.top, l.clockBox.left - g, l.clockBox.bottom);
  l.blackBox = MakeRect(l.clockBox.right + g, l.clockBox.top, l.strip.right - 3, l.clockBox.bottom);
  l.whiteTurn = MakeRect(l.whiteBox.right + 3, l.whiteBox.top + 3, l.clockBox.left - 2,
                         l.clockBox.bottom - 2);
  l.blackTurn = MakeRect(l.clockBox.right + 3, l.clockBox.top + 3, l.blackBox.left - 2,
                         l.blackBox.bottom - 2);
}

// A square board in the middle, white's panel left and black's panel right of it.
void LayOutLandscape(const RECT& c) {
  ScreenLayout& l = Layout;
  int32_t side = c.bottom - c.top;
  l.board.left = c.left + Half((c.right - c.left) - side);
  l.board.top = c.top;
  l.board.right = l.board.left + side;
  l.board.bottom = c.bottom;
  l.leftPanel = MakeRect(c.left + PANEL_GAP, c.top, l.board.left - PANEL_BOARD_GAP, c.bottom);
  l.rightPanel = MakeRect(l.board.right + PANEL_BOARD_GAP, c.top, c.right - PANEL_GAP, c.bottom);
  int32_t hb = Trunc(0.12 * (l.board.bottom - l.board.top) + 2.0);
  l.whiteBox = MakeRect(1, 1, 1 + BOX_WIDTH, hb);
  CenterRect(&l.leftPanel, &l.whiteBox, CENTER_VERT | CENTER_HORZ);
  l.blackBox = MakeRect(1, 1, 1 + BOX_WIDTH, hb);
  CenterRect(&l.rightPanel, &l.blackBox, CENTER_VERT | CENTER_HORZ);
  // The clocks lie one box height above the boxes, with a gap of one box height.
  int32_t h = l.whiteBox.bottom - l.whiteBox.top;
  l.whiteClockBox =
      MakeRect(l.whiteBox.left, l.whiteBox.top - 2 * h, l.whiteBox.right, l.whiteBox.top - h);
  l.blackClockBox =
      MakeRect(l.blackBox.left, l.whiteBox.top - 2 * h, l.blackBox.right, l.whiteBox.top - h);
  // Each arrow sits beside its clock, towards the board.
  l.whiteTurn = MakeRect(l.whiteBox.right + 3, l.whiteClockBox.top + 3, l.whiteBox.right + h - 2,
                         l.whiteClockBox.bottom - 2);
  l.blackTurn = MakeRect(l.blackBox.left - h + 3, l.whiteClockBox.top + 3, l.blackBox.left - 2,
                         l.whiteClockBox.bottom - 2);
}

}  // namespace

void CenterRect(const RECT* outer, RECT* inner, int flags) {
  if (flags & CENTER_VERT) {
    int32_t h = inner->bottom - inner->top;
    inner->top = outer->top + Half((outer->bottom - outer->top) - h);
    inner->bottom = inner->top + h;
  }
  if (flags & CENTER_HORZ) {
    int32_t w = inner->right - inner->left;
    inner->left = outer->left + Half((outer->right - outer->left) - w);
    inner->right = inner->left + w;
  }
}

void ComputeLayout(const RECT* client) {
  ScreenLayout& l = Layout;
  l.client = *client;
  CreateDrawingTools();
  if (portraitLayout) {
    LayOutPortrait(l.client);
  } else {
    LayOutLandscape(l.client);
  }
  l.centreX = l.board.left + Trunc(0.5 * (l.board.right - l.board.left));
  l.centreY = l.board.top + Trunc(0.5 * (l.board.bottom - l.board.top));
  l.outerSquare = MakeRect(GridToX(0), GridToY(0), GridToX(6), GridToY(6));
  l.middleSquare = MakeRect(GridToX(1), GridToY(1), GridToX(5), GridToY(5));
  l.innerSquare = MakeRect(GridToX(2), GridToY(2), GridToX(4), GridToY(4));
  CreatePieceImages();
}

int32_t GridToX(int32_t a) {
  return GridToPixel(Layout.board.left, Layout.board.right, a);
}

int32_t GridToY(int32_t b) {
  return GridToPixel(Layout.board.top, Layout.board.bottom, b);
}

int32_t XToGrid(int32_t x) {
  return PixelToGridAxis(Layout.board.left, Layout.board.right, x);
}

int32_t YToGrid(int32_t y) {
  return PixelToGridAxis(Layout.board.top, Layout.board.bottom, y);
}

GridPoint PixelToGrid(int32_t x, int32_t y) {
  int32_t a = XToGrid(x);
  int32_t b = YToGrid(y);
  if (a == HAND || b == HAND) return GridPoint{CENTRE, HAND};  // the reserve in hand
  return GridPoint{a, b};
}

bool PointInRect(const RECT* r, int32_t x, int32_t y) {
  return x >= r->left && x <= r->right && y >= r->top && y <= r->bottom;
}

bool IsInPlayArea(int32_t x, int32_t y) {
  if (PointInRect(&Layout.board, x, y)) return true;
  // A placing player takes pieces from his own box; a removing one drops them there.
  if ((GetGameFlags() & (GF_PLACING | GF_REMOVING)) == 0) return false;
  if (MoverIndex() == WHITE) return PointInRect(&Layout.whiteBox, x, y);
  return PointInRect(&Layout.blackBox, x, y);
}

POINT HandPickupPos() {
  if (MoverIndex() == WHITE) {
    const RECT& box = Layout.whiteBox;
    return POINT{box.left + BAR_PITCH * playerInfo[WHITE].inHand + 14, Mid(box)};
  }
  const RECT& box = Layout.blackBox;
  return POINT{box.right - BAR_PITCH * playerInfo[BLACK].inHand - 14, Mid(box)};
}

POINT CaptureDropPos() {
  if (MoverIndex() == WHITE) {
    const RECT& box = Layout.whiteBox;
    return POINT{box.right - BAR_PITCH * playerInfo[BLACK].lost - 7, Mid(box)};
  }
  const RECT& box = Layout.blackBox;
  return POINT{box.left + BAR_PITCH * playerInfo[WHITE].lost + 8, Mid(box)};
}
