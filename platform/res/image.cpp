// Bitmaps and icons from a module's resources, as drawing objects.
#include "platform/gdi.h"
#include "platform/res/dib.h"
#include "platform/res/module.h"
#include "platform/resource.h"

namespace {

// Looks the bitmap up with language 0, so Find ranks a language-neutral entry first and otherwise
// takes the first matching entry. The packed DIB is decoded into pixels and scaled to width ×
// height before the drawing object is made; a missing entry or a DIB that fails to decode gives
// null.
HBITMAP Bitmap(HINSTANCE instance, LPCWSTR name, int width, int height) {
  const ResourceEntry* e = res::Find(instance, MAKEINTRESOURCE(RT_BITMAP), name, 0);
  res::Pixels p;
  if (e == nullptr || !res::DecodeDib(e->data, e->size, &p)) return nullptr;
  res::ScalePixels(&p, width, height);
  return CreateBitmapFromPixels(p.width, p.height, p.rgb.data());
}

// Picks the group's image for the requested size and reads its RT_ICON id. The image is then
// looked up in the group's language, so a group and its images stay in the same language when
// several are present.
HICON Icon(HINSTANCE instance, LPCWSTR name, int width, int height) {
  const ResourceEntry* group = res::Find(instance, MAKEINTRESOURCE(RT_GROUP_ICON), name, 0);
  uint16_t id = 0;
  if (group == nullptr || !res::ChooseIconImage(group->data, group->size, width, height, &id))
    return nullptr;
  // The images belong to the group's module and language.
  const ResourceEntry* image =
      res::Find(instance, MAKEINTRESOURCE(RT_ICON), MAKEINTRESOURCE(id), group->language);
  res::Pixels p;
  if (image == nullptr || !res::DecodeIconImage(image->data, image->size, &p)) return nullptr;
  // With width or height 0 the icon keeps the size of the image the group chose.
  if (width > 0 && height > 0) res::ScalePixels(&p, width, height);
  return CreateIconFromPixels(p.width, p.height, p.rgb.data(), p.mask.data());
}

}  // namespace

HBITMAP LoadBitmap(HINSTANCE instance, LPCWSTR name) {
  return Bitmap(instance, name, 0, 0);
}

HICON LoadIcon(HINSTANCE instance, LPCWSTR name) {
  return Icon(instance, name, 0, 0);
}

// Loading from a file and negative sizes give null. With LR_DEFAULTSIZE an icon side given as 0
// becomes 32, so width 0 and height 48 asks for 32 × 48. A bitmap side stays 0. Any type other
// than bitmap or icon gives null.
HGDIOBJ LoadImage(HINSTANCE instance, LPCWSTR name, UINT type, int width, int height, UINT flags) {
  if (flags & LR_LOADFROMFILE) return nullptr;
  if (width < 0 || height < 0) return nullptr;
  if (flags & LR_DEFAULTSIZE) {
    if (width == 0) width = type == IMAGE_ICON ? 32 : 0;
    if (height == 0) height = type == IMAGE_ICON ? 32 : 0;
  }
  if (type == IMAGE_BITMAP) return Bitmap(instance, name, width, height);
  if (type == IMAGE_ICON) return Icon(instance, name, width, height);
  return nullptr;
}
