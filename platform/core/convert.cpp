// UTF-8 and UTF-16, both ways, lenient or strict.
#include <cassert>

#include "platform/utf.h"

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

bool IsSurrogate(char32_t c) {
  return c >= 0xD800 && c <= 0xDFFF;
}

// The code point at text[*pos] and whether it was whole: a lone surrogate reads as
// U+FFFD and false.
bool NextUtf16(std::u16string_view text, size_t* pos, char32_t* cp) {
  // A high unit followed by a low unit combines: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
  // 0x1F600. Any other surrogate is lone and advances one unit.
  char32_t c = text[(*pos)++];
  if (c >= 0xD800 && c <= 0xDBFF && *pos < text.size() && text[*pos] >= 0xDC00 &&
      text[*pos] <= 0xDFFF) {
    *cp = 0x10000 + ((c - 0xD800) << 10) + (text[(*pos)++] - 0xDC00);
    return true;
  }
  *cp = IsSurrogate(c) ? REPLACEMENT : c;
  return !IsSurrogate(c);
}

// Example: 0xE9 becomes C3 A9. Every caller passes a value from NextUtf16, so cp is at most
// 0x10FFFF.
void AppendUtf8(char32_t cp, std::string* out) {
  if (cp < 0x80) {
    *out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    *out += static_cast<char>(0xC0 | (cp >> 6));
    *out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    *out += static_cast<char>(0xE0 | (cp >> 12));
    *out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    *out += static_cast<char>(0xF0 | (cp >> 18));
    *out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    *out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

bool ReadUtf8(std::string_view text, size_t* pos, char32_t* cp) {
  size_t i = *pos;
  unsigned char c = static_cast<unsigned char>(text[i]);
  // Counts the continuation bytes from the lead byte's high bits; a lone continuation byte or a
  // lead from F8 up gives -1. The caller must ensure *pos < text.size().
  int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
  // A sequence cut off by the end of text fails. On every failure *pos is left unchanged, so the
  // caller chooses how far to skip.
  if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) return false;
  // The lead keeps 0x1F, 0x0F or 0x07 of its bits for 1, 2 or 3 extra bytes.
  char32_t value = extra == 0 ? c : (c & (0x3F >> extra));
  for (int k = 1; k <= extra; ++k) {
    unsigned char cc = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
    if ((cc >> 6) != 0x2) return false;
    value = (value << 6) | (cc & 0x3F);
  }
  constexpr char32_t SHORTEST[] = {0, 0x80, 0x800, 0x10000};  // longer forms are refused
  // Example: C0 80 decodes to 0, below 0x80, and is refused as overlong.
  if (value < SHORTEST[extra] || value > 0x10FFFF || IsSurrogate(value)) return false;
  *cp = value;
  *pos = i + static_cast<size_t>(extra) + 1;
  return true;
}

char32_t ReadUtf16(std::u16string_view text, size_t* pos) {
  char32_t cp = 0;
  NextUtf16(text, pos, &cp);
  return cp;
}

void AppendUtf16(char32_t cp, std::u16string* out) {
  assert(cp <= 0x10FFFF && !IsSurrogate(cp));
  // Example: 0x1F600 becomes D83D DE00.
  if (cp >= 0x10000) {
    cp -= 0x10000;
    *out += static_cast<char16_t>(0xD800 + (cp >> 10));
    *out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
  } else {
    *out += static_cast<char16_t>(cp);
  }
}

namespace {

// Both directions, lenient or strict: a strict one gives up at the first broken sequence,
// a lenient one writes U+FFFD for it and goes on.
bool ToUtf16(std::string_view text, bool strict, std::u16string* out) {
  // The lenient path skips one byte per failure, so a cut-off E2 82 at the end becomes two U+FFFD.
  for (size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    if (!ReadUtf8(text, &i, &cp)) {
      if (strict) return false;
      cp = REPLACEMENT;
      ++i;
    }
    AppendUtf16(cp, out);
  }
  return true;
}

bool ToUtf8(std::u16string_view text, bool strict, std::string* out) {
  for (size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    // In the lenient path NextUtf16 has already set cp to U+FFFD.
    if (!NextUtf16(text, &i, &cp) && strict) return false;
    AppendUtf8(cp, out);
  }
  return true;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  ToUtf16(text, false, &out);
  return out;
}

bool Utf8ToUtf16Strict(std::string_view text, std::u16string* out) {
  // On failure out keeps whatever was converted before the broken sequence.
  out->clear();
  return ToUtf16(text, true, out);
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  ToUtf8(text, false, &out);
  return out;
}

bool Utf16ToUtf8Strict(std::u16string_view text, std::string* out) {
  out->clear();
  return ToUtf8(text, true, out);
}

// Gives the longest prefix of at most `most` units that does not split a pair. For [a, D83D, DE00]
// with most 2 it gives 1.
size_t WholeUnits(std::u16string_view text, size_t most) {
  if (most >= text.size()) return text.size();
  if (most > 0 && IsHighSurrogate(text[most - 1]) && IsLowSurrogate(text[most])) return most - 1;
  return most;
}
