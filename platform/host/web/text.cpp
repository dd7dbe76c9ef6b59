// The browser host's text input: while an edit control has the keyboard focus, page.js lays
// a text field of the page over its place, so that a phone shows its keyboard; what is typed
// there comes back as Char and KeyDown events (events.cpp).
#include <emscripten.h>

#include "platform/host/web/state.h"

// The field over (x, y) width × height device pixels of the page; width 0: no field.
EM_JS(void, tessel_web_text_input, (int x, int y, int width, int height),
      { Module.tesselPage.textInput(x, y, width, height); });

namespace web {

void TextInput(const RECT* place) {
  if (place == nullptr) {
    tessel_web_text_input(0, 0, 0, 0);
    return;
  }
  // Screen pixels to the page's, through the picture's place and size.
  const Picture& p = wh.picture;
  auto across = [&p](LONG x) { return p.x + static_cast<int>(x * p.width / p.screenWidth); };
  auto down = [&p](LONG y) { return p.y + static_cast<int>(y * p.height / p.screenHeight); };
  int left = across(place->left), top = down(place->top);
  int right = across(place->right), bottom = down(place->bottom);
  tessel_web_text_input(left, top, right > left ? right - left : 1,
                        bottom > top ? bottom - top : 1);
}

}  // namespace web
