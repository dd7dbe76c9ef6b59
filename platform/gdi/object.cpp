// Pens, brushes, bitmaps and icons: creation, the stock objects and system colours,
// selection into device contexts and deletion. Every handle handed out is registered, so
// that a stale or foreign handle is refused instead of being followed.
#include <array>
#include <cstring>
#include <unordered_set>

#include "platform/gdi/internal.h"

namespace gdi {
namespace {

// Every object that NewObject hands out is registered here, stock objects included. DestroyObject
// removes the entry before freeing, so LiveObject, DeleteObject, GetObject and SelectObject test
// membership before they read a handle and refuse a stale one.
std::unordered_set<const void*> liveObjects;
// RegisterDC and UnregisterDC fill this set. LiveDC returns nullptr for any handle not in it, so
// callers never follow a DC pointer that was never registered or has been unregistered.
std::unordered_set<const void*> liveDCs;

// The slots are indexed by the stock constants passed to GetStockObject. Slot 16 can only be
// reached through DefaultBitmap, because GetStockObject refuses that index.
constexpr int STOCK_COUNT = 18;
constexpr int DEFAULT_BITMAP_SLOT = 16;  // not a stock index of the API
// CreateStockObjects fills these slots on first use. Any slot it does not fill stays nullptr, and
// GetStockObject then returns nullptr for that index.
std::array<GdiObject*, STOCK_COUNT> stockObjects{};
// GetSysColorBrush fills each entry the first time its index is asked for, so every index is
// backed by one brush for the rest of the run.
std::array<GdiObject*, COLOR_INFOBK + 1> sysColorBrushes{};

// Bitmaps larger than this are refused rather than allocated.
constexpr int64_t MAX_BITMAP_PIXELS = int64_t{1} << 26;
// Both caps apply together with the pixel limit. For example, 32768 × 2048 is exactly 2^26 pixels
// and passes, while 32768 × 2049 is refused.
constexpr int MAX_BITMAP_SIDE = 32768;

// The classic grey desktop of the late 1990s.
constexpr std::array<COLORREF, COLOR_INFOBK + 1> sysColors = {
    RGB(192, 192, 192),  // COLOR_SCROLLBAR
    RGB(0, 128, 128),    // COLOR_BACKGROUND: the teal desktop
    RGB(0, 0, 128),      // COLOR_ACTIVECAPTION
    RGB(128, 128, 128),  // COLOR_INACTIVECAPTION
    RGB(192, 192, 192),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(192, 192, 192),  // COLOR_ACTIVEBORDER
    RGB(192, 192, 192),  // COLOR_INACTIVEBORDER
    RGB(128, 128, 128),  // COLOR_APPWORKSPACE
    RGB(0, 0, 128),      // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(192, 192, 192),  // COLOR_BTNFACE
    RGB(128, 128, 128),  // COLOR_BTNSHADOW
    RGB(128, 128, 128),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(192, 192, 192),  // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    RGB(0, 0, 0),        // COLOR_3DDKSHADOW
    RGB(223, 223, 223),  // COLOR_3DLIGHT
    RGB(0, 0, 0),        // COLOR_INFOTEXT
    RGB(255, 255, 225),  // COLOR_INFOBK
};

// The object is registered like any other. The stock flag makes DeleteObject report success
// without freeing it, and makes SelectObject leave its selectedIn unset, so one stock object can
// be selected into many DCs.
GdiObject* MakeStock(Kind kind, int style, COLORREF color) {
  GdiObject* o = NewObject(kind);
  o->stock = true;
  o->style = style;
  o->color = color;
  return o;
}

// The WHITE_BRUSH slot acts as the "already built" marker, so repeated calls do nothing. The fonts
// go through NewFontObject and are flagged stock afterwards.
void CreateStockObjects() {
  if (stockObjects[WHITE_BRUSH] != nullptr) return;
  stockObjects[WHITE_BRUSH] = MakeStock(Kind::Brush, BRUSH_SOLID, RGB(255, 255, 255));
  stockObjects[LTGRAY_BRUSH] = MakeStock(Kind::Brush, BRUSH_SOLID, RGB(192, 192, 192));
  stockObjects[GRAY_BRUSH] = MakeStock(Kind::Brush, BRUSH_SOLID, RGB(128, 128, 128));
  stockObjects[DKGRAY_BRUSH] = MakeStock(Kind::Brush, BRUSH_SOLID, RGB(64, 64, 64));
  stockObjects[BLACK_BRUSH] = MakeStock(Kind::Brush, BRUSH_SOLID, RGB(0, 0, 0));
  stockObjects[NULL_BRUSH] = MakeStock(Kind::Brush, BRUSH_HOLLOW, 0);
  stockObjects[WHITE_PEN] = MakeStock(Kind::Pen, PS_SOLID, RGB(255, 255, 255));
  stockObjects[BLACK_PEN] = MakeStock(Kind::Pen, PS_SOLID, RGB(0, 0, 0));
  stockObjects[NULL_PEN] = MakeStock(Kind::Pen, PS_NULL, 0);
  GdiObject* bitmap = MakeStock(Kind::Bitmap, 0, 0);
  bitmap->mono = true;
  // A 1×1 monochrome bitmap. Its mono flag is what CreateCompatibleBitmap reads when a memory DC
  // still holds it.
  bitmap->surface.Resize(1, 1, MONO_BLACK);
  stockObjects[DEFAULT_BITMAP_SLOT] = bitmap;
  for (int index : {SYSTEM_FONT, DEFAULT_GUI_FONT}) {
    LOGFONT lf{};
    lf.lfHeight = index == SYSTEM_FONT ? -12 : -11;
    lf.lfWeight = FW_NORMAL;
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    GdiObject* font = NewFontObject(lf);
    font->stock = true;
    stockObjects[index] = font;
  }
}

// The registry entry goes before the memory, so any later lookup of this pointer fails instead of
// reaching freed storage. It is only reached when no selection still uses the object.
void DestroyObject(GdiObject* obj) {
  liveObjects.erase(obj);
  delete obj;
}

// Zero sides pass here, and each caller decides what to do with them. The product is taken in 64
// bits, so 32768 × 32768 cannot overflow int.
bool ValidSize(int width, int height) {
  return width >= 0 && height >= 0 && width <= MAX_BITMAP_SIDE && height <= MAX_BITMAP_SIDE &&
         int64_t{width} * height <= MAX_BITMAP_PIXELS;
}

// Every pixel starts as MONO_BLACK, whether or not the bitmap is mono.
GdiObject* NewBitmap(int width, int height, bool mono) {
  GdiObject* o = NewObject(Kind::Bitmap);
  o->mono = mono;
  o->surface.Resize(width, height, MONO_BLACK);
  return o;
}

}  // namespace

GdiObject* NewObject(Kind kind) {
  GdiObject* o = new GdiObject{};
  o->kind = kind;
  liveObjects.insert(o);
  return o;
}

HDC LiveDC(HDC hdc) {
  return liveDCs.count(hdc) != 0 ? hdc : nullptr;
}

void RegisterDC(HDC hdc) {
  liveDCs.insert(hdc);
}
void UnregisterDC(HDC hdc) {
  liveDCs.erase(hdc);
}

// Membership is checked before kind is read, so a stale handle is never dereferenced. A live
// object of the wrong kind also yields nullptr.
GdiObject* LiveObject(HGDIOBJ obj, Kind kind) {
  if (obj == nullptr || liveObjects.count(obj) == 0) return nullptr;
  return obj->kind == kind ? obj : nullptr;
}

// Handle values 1 to COLOR_INFOBK + 1 stand for a system colour index plus one. For example, value
// 6 resolves to GetSysColorBrush(5), which is the COLOR_WINDOW entry of the table.
GdiObject* ResolveBrush(HBRUSH brush) {
  auto value = reinterpret_cast<uintptr_t>(brush);
  if (value >= 1 && value <= COLOR_INFOBK + 1) return GetSysColorBrush(static_cast<int>(value - 1));
  return LiveObject(brush, Kind::Brush);
}

GdiObject* DefaultBitmap() {
  CreateStockObjects();
  return stockObjects[DEFAULT_BITMAP_SLOT];
}

GdiObject* DefaultFont() {
  CreateStockObjects();
  return stockObjects[SYSTEM_FONT];
}

void AddUse(GdiObject* obj) {
  if (obj != nullptr) ++obj->uses;
}

// An object is destroyed here only if DeleteObject deferred it. A stock object never gets
// deletePending set, so this never frees one.
void ReleaseUse(GdiObject* obj) {
  if (obj == nullptr) return;
  --obj->uses;
  if (obj->uses <= 0 && obj->deletePending) DestroyObject(obj);
}

// Drops one use for each of the four slots. Empty slots are skipped inside ReleaseUse.
void ReleaseState(const DcState& state) {
  ReleaseUse(state.pen);
  ReleaseUse(state.brush);
  ReleaseUse(state.font);
  ReleaseUse(state.bitmap);
}

}  // namespace gdi

using gdi::Kind;

HGDIOBJ GetStockObject(int index) {
  gdi::CreateStockObjects();
  // Builds the stock objects first, so the very first call already has something to return.
  if (index < 0 || index >= gdi::STOCK_COUNT || index == gdi::DEFAULT_BITMAP_SLOT) return nullptr;
  return gdi::stockObjects[index];
}

COLORREF GetSysColor(int index) {
  // An index outside the table yields 0, which is black.
  if (index < 0 || index > COLOR_INFOBK) return 0;
  return gdi::sysColors[index];
}

HBRUSH GetSysColorBrush(int index) {
  if (index < 0 || index > COLOR_INFOBK) return nullptr;
  GdiObject*& brush = gdi::sysColorBrushes[index];
  if (brush == nullptr)
    brush = gdi::MakeStock(Kind::Brush, gdi::BRUSH_SOLID, gdi::sysColors[index]);
  return brush;
}

// Any style other than PS_NULL or PS_DASH becomes PS_SOLID. The colour keeps only its low 24 bits.
HPEN CreatePen(int style, int width, COLORREF color) {
  (void)width;  // every pen draws one pixel wide
  GdiObject* o = gdi::NewObject(Kind::Pen);
  o->style = (style == PS_NULL || style == PS_DASH) ? style : PS_SOLID;
  o->color = color & 0xFFFFFF;
  return o;
}

HBRUSH CreateSolidBrush(COLORREF color) {
  GdiObject* o = gdi::NewObject(Kind::Brush);
  o->style = gdi::BRUSH_SOLID;
  o->color = color & 0xFFFFFF;
  return o;
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
  if (!gdi::ValidSize(width, height)) return nullptr;
  HDC dc = gdi::LiveDC(hdc);
  // A null hdc is accepted and gives a colour bitmap. A non-null handle that is not a live DC is
  // refused.
  if (hdc != nullptr && dc == nullptr) return nullptr;
  // A DC that still holds its default bitmap is monochrome, and so is what it makes.
  bool mono = dc != nullptr && dc->memory && dc->state.bitmap != nullptr && dc->state.bitmap->mono;
  // A zero side gives a 1×1 monochrome bitmap, whatever the DC holds.
  if (width == 0 || height == 0) return gdi::NewBitmap(1, 1, true);
  return gdi::NewBitmap(width, height, mono);
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  if (planes != 1 || !gdi::ValidSize(width, height)) return nullptr;
  if (width == 0 || height == 0) return gdi::NewBitmap(1, 1, true);
  if (bitsPerPixel == 1) {
    GdiObject* o = gdi::NewBitmap(width, height, true);
    if (bits == nullptr) return o;
    const auto* bytes = static_cast<const uint8_t*>(bits);
    // Each source row is padded to a whole number of 16-bit words. Width 10 gives (25/16)·2 = 2
    // bytes, and width 17 gives (32/16)·2 = 4 bytes.
    size_t rowBytes = ((static_cast<size_t>(width) + 15) / 16) * 2;
    for (int y = 0; y < height; ++y) {
      const uint8_t* src = bytes + rowBytes * static_cast<size_t>(y);
      uint32_t* dst = o->surface.Row(y);
      // The most significant bit of each byte is the leftmost pixel. A set bit gives MONO_WHITE.
      for (int x = 0; x < width; ++x)
        dst[x] = (src[x >> 3] & (0x80 >> (x & 7))) ? gdi::MONO_WHITE : gdi::MONO_BLACK;
    }
    return o;
  }
  // The source is read as width × height packed 32-bit pixels, and the top byte of each is
  // dropped.
  if (bitsPerPixel == 32) {
    GdiObject* o = gdi::NewBitmap(width, height, false);
    if (bits == nullptr) return o;
    const auto* src = static_cast<const uint32_t*>(bits);
    for (size_t i = 0; i < o->surface.pixels.size(); ++i) o->surface.pixels[i] = src[i] & 0xFFFFFF;
    return o;
  }
  // Any depth other than 1 or 32 is refused.
  return nullptr;
}

HBITMAP CreateBitmapFromPixels(int width, int height, const uint32_t* pixels) {
  // Unlike CreateBitmap, a zero side is refused here rather than turned into a 1×1 bitmap.
  if (width <= 0 || height <= 0 || !gdi::ValidSize(width, height)) return nullptr;
  GdiObject* o = gdi::NewBitmap(width, height, false);
  if (pixels != nullptr)
    for (size_t i = 0; i < o->surface.pixels.size(); ++i)
      o->surface.pixels[i] = pixels[i] & 0xFFFFFF;
  return o;
}

HICON CreateIconFromPixels(int width, int height, const uint32_t* pixels, const uint8_t* mask) {
  if (width <= 0 || height <= 0 || !gdi::ValidSize(width, height) || pixels == nullptr)
    return nullptr;
  GdiObject* o = gdi::NewObject(Kind::Icon);
  o->surface.Resize(width, height);
  size_t count = o->surface.pixels.size();
  for (size_t i = 0; i < count; ++i) o->surface.pixels[i] = pixels[i] & 0xFFFFFF;
  // The mask always has one entry per pixel. Without a source mask every entry is 0, and otherwise
  // any nonzero source byte becomes 1.
  o->mask.assign(count, 0);
  if (mask != nullptr)
    for (size_t i = 0; i < count; ++i) o->mask[i] = mask[i] != 0 ? 1 : 0;
  return o;
}

BOOL DestroyIcon(HICON icon) {
  // Only a live icon is accepted. Other kinds of handle are refused before DeleteObject sees them.
  if (gdi::LiveObject(icon, Kind::Icon) == nullptr) return FALSE;
  return DeleteObject(icon);
}

BOOL DeleteObject(HGDIOBJ obj) {
  if (obj == nullptr || gdi::liveObjects.count(obj) == 0) return FALSE;
  // A stock object reports success but stays alive and registered.
  if (obj->stock) return TRUE;
  if (obj->uses > 0) {
    // Still selected somewhere: it goes when the last selection lets it go.
    obj->deletePending = true;
    return TRUE;
  }
  gdi::DestroyObject(obj);
  return TRUE;
}

// With out null, this returns the size of the structure. Otherwise it copies min(size, structure
// size) bytes. Kinds other than bitmap and font return 0.
int GetObject(HGDIOBJ obj, int size, void* out) {
  if (obj == nullptr || gdi::liveObjects.count(obj) == 0 || size < 0) return 0;
  if (obj->kind == Kind::Bitmap) {
    BITMAP bm{};
    bm.bmType = 0;
    bm.bmWidth = obj->surface.width;
    bm.bmHeight = obj->surface.height;
    // For example, width 10 gives 2 bytes per row when mono and 40 bytes when colour.
    bm.bmWidthBytes = obj->mono ? ((obj->surface.width + 15) / 16) * 2 : obj->surface.width * 4;
    bm.bmPlanes = 1;
    bm.bmBitsPixel = obj->mono ? 1 : 32;
    if (out == nullptr) return sizeof(BITMAP);
    int n = size < static_cast<int>(sizeof(BITMAP)) ? size : static_cast<int>(sizeof(BITMAP));
    std::memcpy(out, &bm, static_cast<size_t>(n));
    return n;
  }
  if (obj->kind == Kind::Font) {
    if (out == nullptr) return sizeof(LOGFONT);
    int n = size < static_cast<int>(sizeof(LOGFONT)) ? size : static_cast<int>(sizeof(LOGFONT));
    std::memcpy(out, &obj->logfont, static_cast<size_t>(n));
    return n;
  }
  return 0;
}

// Returns the object previously in the slot of the same kind. It returns nullptr on refusal, and
// also when that slot was empty.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj) {
  HDC dc = gdi::LiveDC(hdc);
  if (dc == nullptr || obj == nullptr || gdi::liveObjects.count(obj) == 0) return nullptr;
  gdi::DcState& s = dc->state;
  GdiObject** slot = nullptr;
  switch (obj->kind) {
    case Kind::Pen:
      slot = &s.pen;
      break;
    case Kind::Brush:
      slot = &s.brush;
      break;
    case Kind::Font:
      slot = &s.font;
      break;
    case Kind::Bitmap:
      // Only memory DCs hold bitmaps, and a bitmap lives in one DC at a time.
      if (!dc->memory) return nullptr;
      // A non-stock bitmap already selected into another DC is refused. A stock bitmap may sit in
      // many DCs at once.
      if (!obj->stock && obj->selectedIn != nullptr && obj->selectedIn != dc) return nullptr;
      slot = &s.bitmap;
      break;
    case Kind::Icon:
      return nullptr;
  }
  GdiObject* previous = *slot;
  *slot = obj;
  // The use is added before the previous object is released. When an object is reselected into its
  // own slot while delete-pending with one use, releasing first would destroy it while it is still
  // selected.
  gdi::AddUse(obj);
  if (obj->kind == Kind::Bitmap) {
    // Clears the previous bitmap's owner only when it points at this DC.
    if (previous != nullptr && previous != obj && previous->selectedIn == dc)
      previous->selectedIn = nullptr;
    if (!obj->stock) obj->selectedIn = dc;
    // From here on the DC draws straight into the selected bitmap's pixels.
    dc->surface = &obj->surface;
  }
  // If DeleteObject deferred the previous object and this was its last use, it is destroyed here.
  gdi::ReleaseUse(previous);
  return previous;
}
