// UTF-8 and UTF-16: the one place where they meet. The platform speaks UTF-16, as the
// handheld did; files, the environment and the desktop speak UTF-8. The game, the tools and
// the hosts convert with these. A library of its own (tessel_convert), so that the resource
// compiler links it without the platform.
#pragma once

#include <string>
#include <string_view>

// UTF-8 to UTF-16; each byte of a malformed, overlong or out-of-range sequence becomes
// U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);
// UTF-8 to UTF-16; false, with out unspecified, on any malformed sequence.
bool Utf8ToUtf16Strict(std::string_view text, std::u16string* out);

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
// UTF-16 to UTF-8; false, with out unspecified, on a lone surrogate.
bool Utf16ToUtf8Strict(std::u16string_view text, std::string* out);

// The steps the conversions are made of, for readers that walk a text themselves.

// Decodes the UTF-8 sequence at text[*pos] and moves *pos past it; false, with both
// untouched, for a malformed, overlong, surrogate or out-of-range sequence.
bool ReadUtf8(std::string_view text, size_t* pos, char32_t* cp);
// The code point at text[*pos], moving *pos past its one or two units; a lone surrogate
// reads as U+FFFD. Assumes *pos < text.size().
char32_t ReadUtf16(std::u16string_view text, size_t* pos);
// Appends a Unicode scalar value as one UTF-16 unit, or as a surrogate pair beyond the BMP.
void AppendUtf16(char32_t cp, std::u16string* out);

// Whether a unit is the first (high) or the second (low) half of a surrogate pair.
constexpr bool IsHighSurrogate(char16_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}
constexpr bool IsLowSurrogate(char16_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

// How many of text's units to keep when at most `most` fit: `most` (or the whole text when
// shorter), one less when the cut would part a surrogate pair. A text cut there never ends
// in half a character.
size_t WholeUnits(std::u16string_view text, size_t most);
