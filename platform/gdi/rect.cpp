// Rectangle helpers. Right and bottom are exclusive: a rectangle is empty when it has no
// width or no height.
#include <algorithm>

#include "platform/gdi.h"

// The coordinates are stored as given, with no reordering. If left exceeds right, the rectangle is
// simply empty.
BOOL SetRect(RECT* rect, int left, int top, int right, int bottom) {
  if (rect == nullptr) return FALSE;
  *rect = RECT{left, top, right, bottom};
  return TRUE;
}

BOOL SetRectEmpty(RECT* rect) {
  return SetRect(rect, 0, 0, 0, 0);
}

// A null pointer counts as empty. For example, {5, 0, 5, 10} is empty because its width is 0.
BOOL IsRectEmpty(const RECT* rect) {
  return rect == nullptr || rect->right <= rect->left || rect->bottom <= rect->top;
}

BOOL IntersectRect(RECT* out, const RECT* a, const RECT* b) {
  if (out == nullptr || a == nullptr || b == nullptr) return FALSE;
  RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
         std::min(a->bottom, b->bottom)};
  // Edges that only touch do not intersect. {0,0,10,10} with {10,0,20,10} gives left 10 and right
  // 10, so out is zeroed and the call returns FALSE.
  if (IsRectEmpty(&r)) {
    SetRectEmpty(out);
    return FALSE;
  }
  *out = r;
  return TRUE;
}

BOOL UnionRect(RECT* out, const RECT* a, const RECT* b) {
  if (out == nullptr || a == nullptr || b == nullptr) return FALSE;
  // An empty rectangle adds nothing to the union.
  bool emptyA = IsRectEmpty(a), emptyB = IsRectEmpty(b);
  // When both inputs are empty, out is zeroed and the call reports FALSE.
  if (emptyA && emptyB) {
    SetRectEmpty(out);
    return FALSE;
  }
  if (emptyA) {
    *out = *b;
    return TRUE;
  }
  if (emptyB) {
    *out = *a;
    return TRUE;
  }
  *out = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
              std::max(a->bottom, b->bottom)};
  return TRUE;
}

BOOL OffsetRect(RECT* rect, int dx, int dy) {
  if (rect == nullptr) return FALSE;
  rect->left += dx;
  rect->right += dx;
  rect->top += dy;
  rect->bottom += dy;
  return TRUE;
}

// A negative dx or dy shrinks the rectangle. Nothing clamps the result, so it can become empty.
BOOL InflateRect(RECT* rect, int dx, int dy) {
  if (rect == nullptr) return FALSE;
  rect->left -= dx;
  rect->right += dx;
  rect->top -= dy;
  rect->bottom += dy;
  return TRUE;
}

// Right and bottom are outside the rectangle. For example, (10, 5) is not in {0, 0, 10, 10}.
BOOL PtInRect(const RECT* rect, POINT pt) {
  return rect != nullptr && pt.x >= rect->left && pt.x < rect->right && pt.y >= rect->top &&
         pt.y < rect->bottom;
}

BOOL CopyRect(RECT* out, const RECT* in) {
  if (out == nullptr || in == nullptr) return FALSE;
  *out = *in;
  return TRUE;
}

// If either pointer is null the result is FALSE, even when both are null.
BOOL EqualRect(const RECT* a, const RECT* b) {
  return a != nullptr && b != nullptr && a->left == b->left && a->top == b->top &&
         a->right == b->right && a->bottom == b->bottom;
}
