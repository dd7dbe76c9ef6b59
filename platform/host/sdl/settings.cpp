// The SDL host's settings from the environment, and the UTF-8 conversions it needs.
#include <cstdlib>
#include <string>

#include "platform/core/convert.h"
#include "platform/host/sdl/sdl_host.h"

namespace {

constexpr int MAX_SCALE = 8;

// A whole number that fills the text; false for anything else.
bool Number(const std::string& text, int* value) {
  if (text.empty() || text.size() > 6) return false;
  int n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  *value = n;
  return true;
}

}  // namespace

bool ReadSdlSettings(SdlSettings* settings, std::string* error) {
  if (const char* screen = std::getenv("TESSEL_SCREEN"); screen != nullptr && *screen != '\0') {
    std::string text = screen;
    int w = 0, h = 0;
    if (!ParseScreenSize(text, &w, &h)) {
      *error = "TESSEL_SCREEN must be WIDTHxHEIGHT in pixels, each from " +
               std::to_string(MIN_SCREEN_SIDE) + " to " + std::to_string(MAX_SCREEN_SIDE) +
               " (for example 480x240 or 240x320), not \"" + text + "\"";
      return false;
    }
    settings->width = w;
    settings->height = h;
  }
  if (const char* scale = std::getenv("TESSEL_SCALE"); scale != nullptr && *scale != '\0') {
    int s = 0;
    if (!Number(scale, &s) || s < 1 || s > MAX_SCALE) {
      *error = "TESSEL_SCALE must be a whole number from 1 to " + std::to_string(MAX_SCALE) +
               ", not \"" + std::string(scale) + "\"";
      return false;
    }
    settings->scale = s;
  }
  return true;
}
