// Realised fonts: a logical font resolved to an installed face (through fontconfig) at one
// pixel size, its metrics and its cache of rendered glyphs (through FreeType).
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/gdi.h"

struct FT_FaceRec_;

namespace gdi {

struct Glyph {
  int left = 0;  // columns from the pen position to the first column of the bitmap
  int top = 0;   // rows from the first row of the bitmap down to the baseline
  int width = 0;
  int height = 0;
  int advance = 0;                // pixels the pen moves on
  std::vector<uint8_t> coverage;  // width × height, 0 (none) … 255 (full)
};

struct FontMetrics {
  int height = 0;  // ascent + descent: the cell height
  int ascent = 0;
  int descent = 0;
  int internalLeading = 0;
  int externalLeading = 0;
  int aveCharWidth = 0;
  int maxCharWidth = 0;
  int weight = FW_NORMAL;
  bool italic = false;
  bool fixedPitch = false;
  int underlineOffset = 1;  // rows below the baseline
  int underlineThickness = 1;
};

struct Font {
  FT_FaceRec_* face = nullptr;  // null when no face could be loaded: text then has no ink
  bool emboldenGlyphs = false;  // a bold request without a bold face
  bool slantGlyphs = false;     // an italic request without an italic face
  FontMetrics metrics;
  Glyph ascii[128];
  bool asciiLoaded[128] = {};
  std::unordered_map<char32_t, std::unique_ptr<Glyph>> others;
};

// Starts loading FreeType, fontconfig and the usual faces on a thread of their own, so that
// a program can open its display meanwhile; the first font realised waits for it. A host
// without threads (the browser's) never calls it: its first font loads them.
void StartLoadingFonts();

// The realised font for a logical font; fonts are cached and live until the process ends.
Font* RealiseFont(const LOGFONT& lf);

// The glyph of a code point (the face's missing-glyph box when it has none).
const Glyph& GetGlyph(Font* font, char32_t cp);

}  // namespace gdi
