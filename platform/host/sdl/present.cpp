// The SDL host's window: the composed screen shown as the largest picture that fits it
// (platform/screen.h), through SDL's window surface: no GL library is loaded, which keeps the start
// quick and the memory small. Also the window's title, its icon and its raise.
#include <SDL.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/gdi/internal.h"
#include "platform/host/sdl/state.h"
#include "platform/host/sdl/title.h"
#include "platform/host/sdl/x11.h"

namespace sdl {

namespace {

// Whether the surface keeps pixels as 32-bit 0x??RRGGBB words, as the screen does.
bool SameLayout(const SDL_Surface* out) {
  const SDL_PixelFormat* f = out->format;
  return f->BytesPerPixel == 4 && f->Rmask == 0xFF0000 && f->Gmask == 0xFF00 && f->Bmask == 0xFF;
}

// A window surface in another format: the picture is drawn aside and converted by SDL.
void DrawConverted(const Surface& screen, const Picture& picture, SDL_Surface* out) {
  std::vector<uint32_t> drawn(static_cast<size_t>(picture.width) * picture.height);
  DrawPicture(screen.pixels.data(), picture, drawn.data(), static_cast<size_t>(picture.width));
  SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(
      drawn.data(), picture.width, picture.height, 32, picture.width * 4, SDL_PIXELFORMAT_RGB888);
  if (from == nullptr) return;
  SDL_Rect to{picture.x, picture.y, picture.width, picture.height};
  SDL_BlitSurface(from, nullptr, out, &to);
  SDL_FreeSurface(from);
}

}  // namespace

void Present(const Surface& screen) {
  if (screen.width <= 0 || screen.height <= 0) return;
  if (!sh.shown) {
    // Shown with its first frame, so that a second start that only raises the first
    // never flashes a window.
    SDL_ShowWindow(sh.window);
    sh.shown = true;
  }
  SDL_Surface* out = SDL_GetWindowSurface(sh.window);
  if (out == nullptr) return;
  Picture picture = PlacePicture(out->w, out->h, screen.width, screen.height);
  sh.picture = picture;
  if (out->w > picture.width || out->h > picture.height) {
    Uint32 black = SDL_MapRGB(out->format, 0, 0, 0);
    int right = picture.x + picture.width, bottom = picture.y + picture.height;
    SDL_Rect bands[4] = {{0, 0, out->w, picture.y},
                         {0, bottom, out->w, out->h - bottom},
                         {0, picture.y, picture.x, picture.height},
                         {right, picture.y, out->w - right, picture.height}};
    for (const SDL_Rect& band : bands)
      if (band.w > 0 && band.h > 0) SDL_FillRect(out, &band, black);
  }
  bool locked = SDL_MUSTLOCK(out) && SDL_LockSurface(out) == 0;
  if (SameLayout(out) && (!SDL_MUSTLOCK(out) || locked)) {
    auto* first =
        reinterpret_cast<uint32_t*>(static_cast<Uint8*>(out->pixels) + picture.y * out->pitch) +
        picture.x;
    DrawPicture(screen.pixels.data(), picture, first, static_cast<size_t>(out->pitch) / 4);
    if (locked) SDL_UnlockSurface(out);
  } else {
    if (locked) SDL_UnlockSurface(out);
    DrawConverted(screen, picture, out);
  }
  SDL_UpdateWindowSurface(sh.window);
  ReportStartStep("first frame");
  sh.reportFirstFrame = false;
}

void Raise() {
  SDL_ShowWindow(sh.window);
  SDL_RestoreWindow(sh.window);
  SDL_RaiseWindow(sh.window);
}

// SDL sets the title on X through Xlib's conversions by the locale, which garble every
// character beyond ASCII in the "C" locale: on X the host sets the properties again itself.
void SetTitle(LPCWSTR title) {
  X11Title made = MakeX11Title(title != nullptr ? title : std::u16string_view());
  SDL_SetWindowTitle(sh.window, made.utf8.c_str());
  X11SetTitle(sh.window, made);
}

// The window's icon from the icon's pixels, its mask made transparent.
void SetIcon(HICON icon) {
  GdiObject* image = gdi::LiveObject(icon, gdi::Kind::Icon);
  if (image == nullptr || image->surface.width <= 0 || image->surface.height <= 0) return;
  const Surface& from = image->surface;
  SDL_Surface* picture =
      SDL_CreateRGBSurfaceWithFormat(0, from.width, from.height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (picture == nullptr) return;
  for (int y = 0; y < from.height; ++y) {
    auto* row =
        reinterpret_cast<Uint32*>(static_cast<Uint8*>(picture->pixels) + y * picture->pitch);
    for (int x = 0; x < from.width; ++x) {
      size_t i = static_cast<size_t>(y) * from.width + x;
      bool clear = i < image->mask.size() && image->mask[i] != 0;
      row[x] = (from.pixels[i] & 0xFFFFFF) | (clear ? 0u : 0xFF000000u);
    }
  }
  SDL_SetWindowIcon(sh.window, picture);
  SDL_FreeSurface(picture);
}

}  // namespace sdl
