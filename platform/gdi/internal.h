// What the drawing modules share: the layout of pens, brushes, fonts, bitmaps and icons,
// of device contexts, and the resolved drawing target that every primitive works on.
// Only platform/gdi includes this header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gdi.h"
#include "platform/surface.h"

namespace gdi {

struct Font;  // a realised font face at one pixel size (font.h)

enum class Kind : uint8_t { Pen, Brush, Font, Bitmap, Icon };

// Colour pixels are 0x00RRGGBB; a monochrome bitmap keeps its bits as pixels too, 0 for
// black (bit 0) and 0xFFFFFF for white (bit 1), so that both kinds share every loop.
constexpr uint32_t MONO_BLACK = 0x000000;
constexpr uint32_t MONO_WHITE = 0xFFFFFF;

}  // namespace gdi

struct GdiObject {
  gdi::Kind kind;
  bool stock = false;          // never deleted
  bool deletePending = false;  // DeleteObject was called while it was selected
  int uses = 0;                // selections in device contexts and their saved states
  // Pens and brushes.
  int style = 0;  // pens: PS_…; brushes: 0 solid, 1 hollow
  COLORREF color = 0;
  // Bitmaps and icons.
  Surface surface;
  bool mono = false;
  HDC selectedIn = nullptr;   // bitmaps: the memory DC that currently holds it
  std::vector<uint8_t> mask;  // icons: one byte per pixel, non-zero = transparent
  // Fonts.
  LOGFONT logfont{};
  gdi::Font* font = nullptr;  // owned by the font cache
};

namespace gdi {

constexpr int BRUSH_SOLID = 0;
constexpr int BRUSH_HOLLOW = 1;

// The parts of a device context that SaveDC keeps.
struct DcState {
  HPEN pen = nullptr;
  HBRUSH brush = nullptr;
  HFONT font = nullptr;
  HBITMAP bitmap = nullptr;  // memory DCs only
  COLORREF textColor = 0;
  COLORREF bkColor = 0;
  int bkMode = 0;
  POINT position{0, 0};
  bool hasUserClip = false;
  RECT userClip{0, 0, 0, 0};  // surface coordinates
};

}  // namespace gdi

struct DeviceContext {
  bool memory = false;
  Surface* surface = nullptr;  // window DCs: the window's; memory DCs: the selected bitmap's
  POINT origin{0, 0};          // surface position of logical (0, 0)
  RECT baseClip{0, 0, 0, 0};   // window DCs: what the window manager allows
  SIZE screen{0, 0};           // HORZRES, VERTRES
  gdi::DcState state;
  std::vector<gdi::DcState> saved;
};

namespace gdi {

// A device context resolved for drawing: pixels, the logical origin and the clip in
// surface coordinates, already intersected with the surface. Empty when nothing can be
// drawn.
struct Target {
  uint32_t* pixels = nullptr;
  int stride = 0;
  int ox = 0, oy = 0;
  RECT clip{0, 0, 0, 0};
  bool mono = false;
  bool Empty() const { return clip.left >= clip.right || clip.top >= clip.bottom; }
  uint32_t* Row(int y) const { return pixels + static_cast<ptrdiff_t>(y) * stride; }
};

// Null when the handle is not a live device context.
HDC LiveDC(HDC hdc);
// Null when the handle is not a live object of that kind.
GdiObject* LiveObject(HGDIOBJ obj, Kind kind);
// A brush handle, or the classic (HBRUSH)(COLOR_… + 1), as a live brush; null otherwise.
GdiObject* ResolveBrush(HBRUSH brush);

// False (and an empty target) for a dead handle or a DC without pixels.
bool GetTarget(HDC hdc, Target* target);

// A colour as this target stores it: monochrome targets take the nearer of black and white.
inline uint32_t DevicePixel(const Target& t, COLORREF c) {
  if (!t.mono) return ColorToPixel(c & 0xFFFFFF);
  int sum = GetRValue(c) + GetGValue(c) + GetBValue(c);
  return sum >= 383 ? MONO_WHITE : MONO_BLACK;
}

// The current pen's pixel, or false for a hollow pen; likewise the brush.
bool PenPixel(HDC hdc, const Target& t, uint32_t* pixel, int* style);
bool BrushPixel(HDC hdc, const Target& t, uint32_t* pixel);

// Intersects r with the clip; false when nothing is left.
bool ClipRect(const RECT& clip, RECT* r);

// The logical rectangle moved to the surface and clipped; false when nothing is left.
bool SurfaceRect(const Target& t, int64_t left, int64_t top, int64_t right, int64_t bottom,
                 RECT* out);

// Fills the surface rectangle r (already clipped) with one pixel value.
void FillSurfaceRect(const Target& t, const RECT& r, uint32_t pixel);

// Draws a one-pixel line in surface coordinates, the last point excluded.
void DrawSurfaceLine(const Target& t, int64_t x0, int64_t y0, int64_t x1, int64_t y1,
                     uint32_t pixel, int style);

// The object is no longer selected in one place; a pending delete happens now.
void ReleaseUse(GdiObject* obj);
void AddUse(GdiObject* obj);

// Releases every selection of a state (a DC's current one or a saved one).
void ReleaseState(const DcState& state);

// The stock default bitmap of a new memory DC and the default font of every DC.
GdiObject* DefaultBitmap();
GdiObject* DefaultFont();

// A new object of that kind, registered for LiveObject.
GdiObject* NewObject(Kind kind);
// A font object for a logical font (text.cpp).
GdiObject* NewFontObject(const LOGFONT& lf);

// Registers and unregisters device contexts for LiveDC.
void RegisterDC(HDC hdc);
void UnregisterDC(HDC hdc);

}  // namespace gdi
