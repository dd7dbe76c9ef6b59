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

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
