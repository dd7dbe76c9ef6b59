// The browser host's text input: while an edit control has the keyboard focus, page.js lays
// a text field of the page over its place, so that a phone shows its keyboard; what is typed
// there comes back as Char and KeyDown events (events.cpp).
#include <emscripten.h>

#include <algorithm>

#include "platform/host/web/state.h"

// The field over (x, y) width × height device pixels of the page; width 0: no field.
EM_JS(void, tessel_web_text_input, (int x, int y, int width, int height),
      { Module.tesselPage.textInput(x, y, width, height); });

namespace web {
namespace {

// A screen pixel's coordinate as the page's: the picture starts at `at` and shows `screen`
// pixels in `size`.
int ToPage(LONG v, int at, int size, int screen) {
  return at + static_cast<int>(v * size / screen);
}

}  // namespace

void TextInput(const RECT* place) {
  if (place == nullptr) {
    tessel_web_text_input(0, 0, 0, 0);
    return;
  }
  // Only what the screen shows of it: a dialog wider than a narrow screen runs off its edge.
  const Picture& p = wh.picture;
  RECT shown{std::max(place->left, 0), std::max(place->top, 0),
             std::min(place->right, static_cast<LONG>(p.screenWidth)),
             std::min(place->bottom, static_cast<LONG>(p.screenHeight))};
  int left = ToPage(shown.left, p.x, p.width, p.screenWidth);
  int top = ToPage(shown.top, p.y, p.height, p.screenHeight);
  int right = ToPage(shown.right, p.x, p.width, p.screenWidth);
  int bottom = ToPage(shown.bottom, p.y, p.height, p.screenHeight);
  tessel_web_text_input(left, top, right > left ? right - left : 1,
                        bottom > top ? bottom - top : 1);
}

}  // namespace web
