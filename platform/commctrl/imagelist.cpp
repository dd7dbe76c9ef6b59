// Image lists: strips of equally sized pictures copied out of bitmaps, drawn by index.
#include <algorithm>
#include <memory>
#include <unordered_map>

#include "platform/commctrl/internal.h"
#include "platform/gdi.h"

namespace {

// Both image sides in ImageList_Create and both bitmap sides in ReadBitmapPixels are checked
// against this, so every area computed here is at most 4096*4096 pixels.
constexpr int IMAGE_MAX_SIDE = 4096;  // larger pictures are refused rather than allocated

// The map owns every list, and a handle is the raw pointer to its list. ImageListFromHandle
// therefore answers an unknown or destroyed handle with null, and ImageList_Destroy frees a list
// by erasing its entry.
std::unordered_map<ImageList*, std::unique_ptr<ImageList>>& LiveLists() {
  static std::unordered_map<ImageList*, std::unique_ptr<ImageList>> live;
  return live;
}

// Appends the cx-wide pieces of a picture; `clearOf` says which pixels are transparent.
template <typename ClearOf>
int AddPieces(ImageList* list, int width, int height, const std::vector<uint32_t>& pixels,
              ClearOf clearOf) {
  // Only whole cx-wide pieces are added. A 48-wide bitmap with cx 16 gives 3 images, and a 40-wide
  // one gives 2, dropping its last 8 columns. A bitmap narrower than cx adds nothing and returns
  // -1.
  int pieces = width / list->cx;
  if (pieces <= 0) return -1;
  int first = list->count;
  size_t area = static_cast<size_t>(list->cx) * static_cast<size_t>(list->cy);
  list->pixels.resize(area * static_cast<size_t>(first + pieces), 0);
  // New slots start black and transparent, so when the bitmap is shorter than cy the rows below it
  // stay transparent.
  list->clear.resize(area * static_cast<size_t>(first + pieces), 1);
  for (int piece = 0; piece < pieces; ++piece) {
    size_t base = area * static_cast<size_t>(first + piece);
    // Rows of a taller bitmap below cy are not copied.
    for (int y = 0; y < std::min(height, list->cy); ++y) {
      for (int x = 0; x < list->cx; ++x) {
        // The source is row-major at the bitmap's own width: piece 2 of a 48-wide strip with cx 16
        // reads row 1, column 0 from index 1*48 + 32 = 80.
        size_t from = static_cast<size_t>(y) * static_cast<size_t>(width) +
                      static_cast<size_t>(piece * list->cx + x);
        size_t to = base + static_cast<size_t>(y * list->cx + x);
        list->pixels[to] = pixels[from];
        // clearOf gets the source index, so a mask or colour key is looked up at the same place in
        // the whole bitmap.
        list->clear[to] = clearOf(from) ? 1 : 0;
      }
    }
  }
  list->count += pieces;
  // The index of the first image added; the others follow it in order.
  return first;
}

}  // namespace

ImageList* ImageListFromHandle(HIMAGELIST list) {
  return LiveLists().count(list) != 0 ? list : nullptr;
}

bool ReadBitmapPixels(HBITMAP bitmap, int* width, int* height, std::vector<uint32_t>* pixels) {
  BITMAP info{};
  // GetObject returning zero means the handle gives no bitmap description.
  if (bitmap == nullptr || GetObject(bitmap, sizeof info, &info) == 0) return false;
  if (info.bmWidth <= 0 || info.bmHeight <= 0 || info.bmWidth > IMAGE_MAX_SIDE ||
      info.bmHeight > IMAGE_MAX_SIDE)
    return false;
  // The bitmap is copied with BitBlt onto a fresh surface, and its pixels are then taken from that
  // surface, row-major at the bitmap's width, as AddPieces indexes them.
  Surface copy;
  copy.Resize(info.bmWidth, info.bmHeight);
  HDC dest = CreateSurfaceDC(&copy, {0, 0}, {0, 0, info.bmWidth, info.bmHeight});
  HDC source = CreateCompatibleDC(dest);
  HGDIOBJ old = SelectObject(source, bitmap);
  BOOL copied =
      old != nullptr && BitBlt(dest, 0, 0, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
  // The bitmap is put back out of the memory DC before the DC is deleted. When the selection
  // failed there is nothing to restore, and copied is false.
  if (old != nullptr) SelectObject(source, old);
  DeleteDC(source);
  DeleteDC(dest);
  if (!copied) return false;
  *width = info.bmWidth;
  *height = info.bmHeight;
  *pixels = std::move(copy.pixels);
  return true;
}

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int /*grow*/) {
  if (cx <= 0 || cy <= 0 || cx > IMAGE_MAX_SIDE || cy > IMAGE_MAX_SIDE || initial < 0)
    return nullptr;
  auto list = std::make_unique<ImageList>();
  list->cx = cx;
  list->cy = cy;
  list->flags = flags;
  size_t area = static_cast<size_t>(cx) * static_cast<size_t>(cy);
  // The reservation is capped at 64 images: 16x16 images with initial 1000 reserve 256*64 pixels.
  // The vectors still grow past that as images are added.
  list->pixels.reserve(area * static_cast<size_t>(std::min(initial, 64)));
  ImageList* handle = list.get();
  // Ownership moves into LiveLists; the caller only ever holds the raw pointer.
  LiveLists()[handle] = std::move(list);
  return handle;
}

BOOL ImageList_Destroy(HIMAGELIST list) {
  // Erasing the entry destroys the list, so every later call with this handle fails or returns
  // nothing.
  return LiveLists().erase(list) != 0 ? TRUE : FALSE;
}

int ImageList_Add(HIMAGELIST handle, HBITMAP image, HBITMAP mask) {
  ImageList* list = ImageListFromHandle(handle);
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  if (list == nullptr || !ReadBitmapPixels(image, &width, &height, &pixels)) return -1;
  int maskWidth = 0, maskHeight = 0;
  std::vector<uint32_t> maskPixels;
  // The mask counts only with ILC_MASK set, a readable mask bitmap and exactly the image's size.
  // Otherwise every pixel of the image is opaque.
  bool masked = (list->flags & ILC_MASK) && mask != nullptr &&
                ReadBitmapPixels(mask, &maskWidth, &maskHeight, &maskPixels) &&
                maskWidth == width && maskHeight == height;
  return AddPieces(list, width, height, pixels,
                   [&](size_t i) { return masked && (maskPixels[i] & 0xFFFFFF) == 0xFFFFFF; });
}

int ImageList_AddMasked(HIMAGELIST handle, HBITMAP image, COLORREF mask) {
  ImageList* list = ImageListFromHandle(handle);
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  if (list == nullptr || !ReadBitmapPixels(image, &width, &height, &pixels)) return -1;
  // Pixels whose low 24 bits equal the key become transparent. The list's ILC_MASK flag is not
  // checked here.
  uint32_t key = ColorToPixel(mask);
  return AddPieces(list, width, height, pixels,
                   [&](size_t i) { return (pixels[i] & 0xFFFFFF) == key; });
}

BOOL ImageList_Draw(HIMAGELIST handle, int i, HDC hdc, int x, int y, UINT /*style*/) {
  ImageList* list = ImageListFromHandle(handle);
  // Valid indices run from 0 to count-1; a null DC also fails.
  if (list == nullptr || i < 0 || i >= list->count || hdc == nullptr) return FALSE;
  size_t base =
      static_cast<size_t>(list->cx) * static_cast<size_t>(list->cy) * static_cast<size_t>(i);
  for (int row = 0; row < list->cy; ++row) {
    for (int col = 0; col < list->cx; ++col) {
      size_t at = base + static_cast<size_t>(row * list->cx + col);
      // Transparent pixels are skipped, so what is already on the DC shows through.
      if (!list->clear[at]) SetPixel(hdc, x + col, y + row, PixelToColor(list->pixels[at]));
    }
  }
  return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST handle) {
  ImageList* list = ImageListFromHandle(handle);
  return list != nullptr ? list->count : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST handle, int* cx, int* cy) {
  ImageList* list = ImageListFromHandle(handle);
  if (list == nullptr || cx == nullptr || cy == nullptr) return FALSE;
  *cx = list->cx;
  *cy = list->cy;
  return TRUE;
}

void DrawListImage(Surface& canvas, HIMAGELIST handle, int index, int x, int y, ImageLook look) {
  ImageList* list = ImageListFromHandle(handle);
  if (list == nullptr || index < 0 || index >= list->count) return;
  // The light grey classic background that Keyed and Embossed leave out.
  constexpr uint32_t PICTURE_BACKGROUND = 0xC0C0C0;
  uint32_t light = SysPixel(COLOR_BTNHIGHLIGHT);
  uint32_t shadow = SysPixel(COLOR_BTNSHADOW);
  size_t base =
      static_cast<size_t>(list->cx) * static_cast<size_t>(list->cy) * static_cast<size_t>(index);
  // Every write is clipped to the canvas, so an image partly off it, or the shifted emboss pixel
  // at an edge, is cut instead of written out of bounds.
  auto put = [&](int px, int py, uint32_t pixel) {
    if (px >= 0 && py >= 0 && px < canvas.width && py < canvas.height) canvas.Row(py)[px] = pixel;
  };
  // A disabled picture keeps only its dark shapes: the light parts of a picture are its
  // background or highlights, which the classic grey look drops.
  auto dark = [](uint32_t p) {
    int sum = static_cast<int>(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF));
    // Dark means an average channel below 0xB0. For example, 0x808080 (sum 384) is dark, while the
    // background 0xC0C0C0 (sum 576) and white are not.
    return sum < 3 * 0xB0;
  };
  // Embossed takes two passes: the whole highlight first, then the shadow. A shadow pixel
  // therefore overwrites a highlight laid by its up-left neighbour, and the highlight shows only
  // along lower-right edges.
  for (int pass = 0; pass < (look == ImageLook::Embossed ? 2 : 1); ++pass) {
    for (int row = 0; row < list->cy; ++row) {
      for (int col = 0; col < list->cx; ++col) {
        size_t at = base + static_cast<size_t>(row * list->cx + col);
        uint32_t pixel = list->pixels[at] & 0xFFFFFF;
        // Transparent pixels are skipped in every look.
        if (list->clear[at]) continue;
        switch (look) {
          case ImageLook::Opaque:
            put(x + col, y + row, pixel);
            break;
          case ImageLook::Keyed:
            if (pixel != PICTURE_BACKGROUND) put(x + col, y + row, pixel);
            break;
          case ImageLook::Embossed:
            if (pixel != PICTURE_BACKGROUND && dark(pixel)) {
              if (pass == 0)
                put(x + col + 1, y + row + 1, light);
              else
                put(x + col, y + row, shadow);
            }
            break;
        }
      }
    }
  }
}
