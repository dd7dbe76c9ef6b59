// Platform-internal: the text conversions that the hosts and the tools share.
#pragma once

#include <string>
#include <string_view>

// The screen sizes a host and the runner accept, per side: smaller screens cannot hold the
// board and its panels.
constexpr int MIN_SCREEN_SIDE = 160;
constexpr int MAX_SCREEN_SIDE = 4096;

// Reads "WxH" (or "WXH") in pixels, each side a plain whole number within the accepted
// sizes; false, with width and height untouched, for anything else.
bool ParseScreenSize(std::string_view text, int* width, int* height);

// UTF-8 to UTF-16; each malformed, overlong or out-of-range sequence becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);
// UTF-8 to UTF-16; false, with out unspecified, on any malformed sequence.
bool Utf8ToUtf16Strict(std::string_view text, std::u16string* out);

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
