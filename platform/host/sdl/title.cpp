// The X properties of a window's title, made without Xlib's locale-bound conversions.
#include "platform/host/sdl/title.h"

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

// The title's characters, a lone surrogate as U+FFFD and a control character as '?'.
std::u32string Characters(std::u16string_view title) {
  std::u32string out;
  for (size_t i = 0; i < title.size(); ++i) {
    char32_t c = title[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < title.size() && title[i + 1] >= 0xDC00 &&
        title[i + 1] <= 0xDFFF) {
      // Joins a high and a low surrogate into one code point and skips the low half: D83D DE00
      // gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (title[++i] - 0xDC00);
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = REPLACEMENT;
    }
    // Runs after the surrogate step, so C0 controls, DEL and the C1 range 0x80–0x9F all become
    // '?'.
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) c = '?';
    out.push_back(c);
  }
  return out;
}

// Writes the code point in one to four bytes by its size; U+00E9 gives C3 A9.
void AppendUtf8(char32_t c, std::string* out) {
  if (c < 0x80) {
    out->push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (c >> 6)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (c >> 12)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (c >> 18)));
    out->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace

X11Title MakeX11Title(std::u16string_view title) {
  X11Title made;
  bool inUtf8 = false;  // inside an ESC % G segment of the compound text
  for (char32_t c : Characters(title)) {
    AppendUtf8(c, &made.utf8);
    bool latin1 = c <= 0xFF;
    if (!latin1) made.compound = true;
    // A switch is due when a Latin-1 character comes inside a UTF-8 segment or another character
    // comes outside one. A title of only Latin-1 never switches, so it gets no escapes.
    if (latin1 == inUtf8) {
      made.wmName += latin1 ? "\x1b%@" : "\x1b%G";
      inUtf8 = !latin1;
    }
    if (latin1)
      made.wmName.push_back(static_cast<char>(c));
    else
      AppendUtf8(c, &made.wmName);
  }
  // Closes a trailing UTF-8 segment, so WM_NAME always ends in Latin-1.
  if (inUtf8) made.wmName += "\x1b%@";
  return made;
}
