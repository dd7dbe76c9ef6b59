// The browser host's picture: the composed screen drawn on the canvas, whose pixels are the
// screen's; the page scales the canvas to the picture's place with crisp pixels, each
// screen pixel a square of whole device pixels at the factor the screen was chosen at
// (platform/screen.h), never smaller than a CSS pixel where a screen fits. The page's
// title follows the program's.
#include <emscripten.h>

#include "platform/host/web/state.h"
#include "platform/utf.h"

// The frame, width × height RGBA bytes, onto the canvas.
EM_JS(void, tessel_web_put, (const uint8_t* rgba, int width, int height),
      { Module.tesselPage.put(rgba, width, height); });
// The canvas at (x, y) in the page, width × height, all in device pixels.
EM_JS(void, tessel_web_place, (int x, int y, int width, int height),
      { Module.tesselPage.place(x, y, width, height); });
EM_JS(void, tessel_web_title, (const char* title), { document.title = UTF8ToString(title); });
EM_JS(void, tessel_web_raise, (), { window.focus(); });

namespace web {

void Present(const Surface& screen) {
  size_t count = static_cast<size_t>(screen.width) * static_cast<size_t>(screen.height);
  wh.rgba.resize(count * 4);
  for (size_t i = 0; i < count; ++i) {
    uint32_t p = screen.pixels[i];
    uint8_t* out = wh.rgba.data() + i * 4;
    out[0] = static_cast<uint8_t>(p >> 16);
    out[1] = static_cast<uint8_t>(p >> 8);
    out[2] = static_cast<uint8_t>(p);
    out[3] = 0xFF;
  }
  tessel_web_put(wh.rgba.data(), screen.width, screen.height);
}

bool FitPage() {
  ScreenFit fit = FitScreen(wh.pageWidth, wh.pageHeight, wh.pixelRatio);
  bool changed = fit.width != wh.width || fit.height != wh.height;
  wh.width = fit.width;
  wh.height = fit.height;
  wh.picture = PlaceOnPage(wh.pageWidth, wh.pageHeight, fit);
  PlaceCanvas();
  return changed;
}

void PlaceCanvas() {
  const Picture& p = wh.picture;
  tessel_web_place(p.x, p.y, p.width, p.height);
}

void Raise() {
  tessel_web_raise();
}

void SetTitle(LPCWSTR title) {
  std::string text = title != nullptr ? Utf16ToUtf8(std::u16string_view(title)) : std::string();
  tessel_web_title(text.c_str());
}

}  // namespace web
