// Fonts: face names of the old desktop map to installed faces, the face lookup finds their
// files (faces.h), FreeType renders hinted glyphs. Every realised size keeps its glyphs, so
// text is rasterised once per character.
#include "platform/gdi/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_DRIVER_H
#include FT_MODULE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <tuple>

#include "platform/gdi/faces.h"

namespace gdi {
namespace {

constexpr int DEFAULT_EM = 12;  // lfHeight 0
constexpr int MAX_EM = 512;

FT_Library library = nullptr;
bool libraryFailed = false;

using ChoiceKey = std::tuple<std::string, bool, bool>;
std::map<ChoiceKey, FaceFile> choices;
using FontKey =
    std::tuple<std::string, int, LONG, bool, bool>;  // file, index, lfHeight, bold, italic
std::map<FontKey, std::unique_ptr<Font>> fonts;

// Loads the libraries and chooses the usual faces while the program does other work; the
// first use of a font waits for it. Nothing else touches the state above until then.
std::thread loader;

// Loads FreeType and the face lookup; false when FreeType cannot start. Runs once, on the loader
// thread or on the first use.
bool LoadLibraries() {
  if (FT_Init_FreeType(&library) != 0) {
    library = nullptr;
    libraryFailed = true;
    return false;
  }
  // The classic TrueType interpreter keeps stems on whole pixels in both directions, so
  // the grey edges of small text stay thin.
  FT_UInt version = TT_INTERPRETER_VERSION_35;
  FT_Property_Set(library, "truetype", "interpreter-version", &version);
  LoadFaceLookup();
  return true;
}

// The lookup may keep caches that only it gives back; a loader still at work is waited for.
void ReleaseLibraries() {
  if (loader.joinable()) loader.join();
  ReleaseFaceLookup();
}

void RegisterRelease() {
  static bool registered = false;
  if (!registered) std::atexit(ReleaseLibraries);
  registered = true;
}

bool InitLibraries() {
  if (loader.joinable()) loader.join();
  if (library != nullptr) return true;
  if (libraryFailed) return false;
  RegisterRelease();
  return LoadLibraries();
}

std::string Lower(const WCHAR* name) {
  std::string s;
  for (int i = 0; i < LF_FACESIZE && name[i] != 0; ++i)
    s.push_back(name[i] < 128 ? static_cast<char>(std::tolower(name[i])) : '?');
  return s;
}

// The installed family that stands in for a face name of the old desktop.
std::string FamilyFor(const LOGFONT& lf) {
  std::string name = Lower(lf.lfFaceName);
  static const std::map<std::string, std::string> known = {
      {"arial", "Liberation Sans"},           {"helvetica", "Liberation Sans"},
      {"liberation sans", "Liberation Sans"}, {"times new roman", "Liberation Serif"},
      {"times", "Liberation Serif"},          {"liberation serif", "Liberation Serif"},
      {"courier new", "Liberation Mono"},     {"courier", "Liberation Mono"},
      {"liberation mono", "Liberation Mono"}, {"dejavu sans", "DejaVu Sans"},
      {"dejavu serif", "DejaVu Serif"},       {"dejavu sans mono", "DejaVu Sans Mono"},
  };
  auto it = known.find(name);
  if (it != known.end()) return it->second;
  // "MS Sans Serif", "Tahoma", "System" and unknown names: the family and pitch decide. The
  // condensed sans reads well at 8 to 13 pixels and is about as wide as the faces that
  // dialog layouts were measured with.
  int family = lf.lfPitchAndFamily & 0xF0;
  if ((lf.lfPitchAndFamily & 0x03) == FIXED_PITCH || family == FF_MODERN) return "Liberation Mono";
  if (family == FF_ROMAN) return "Liberation Serif";
  return "DejaVu Sans Condensed";
}

FaceFile ChooseFace(const std::string& family, bool bold, bool italic) {
  ChoiceKey key{family, bold, italic};
  auto it = choices.find(key);
  if (it != choices.end()) return it->second;
  FaceFile result = LookUpFace(family, bold, italic);
  choices[key] = result;
  return result;
}

int Scale(FT_Face face, long units, int em) {
  return static_cast<int>(std::lround(static_cast<double>(units) * em / face->units_per_EM));
}

int ScaleUp(FT_Face face, long units, int em) {
  return static_cast<int>(std::ceil(static_cast<double>(units) * em / face->units_per_EM - 1e-6));
}

// The em size in pixels: a negative height is the em itself, a positive one the cell.
int EmPixels(FT_Face face, LONG height) {
  if (height < 0) return std::min<long>(-static_cast<long>(height), MAX_EM);
  if (height == 0) return DEFAULT_EM;
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  long cell =
      os2 != nullptr ? os2->usWinAscent + os2->usWinDescent : face->ascender - face->descender;
  if (cell <= 0) return std::min<long>(height, MAX_EM);
  long em = std::lround(static_cast<double>(height) * face->units_per_EM / cell);
  return static_cast<int>(std::clamp<long>(em, 1, MAX_EM));
}

void ComputeMetrics(Font* f, int em, const LOGFONT& lf) {
  FontMetrics& m = f->metrics;
  m.weight = lf.lfWeight == FW_DONTCARE ? FW_NORMAL : lf.lfWeight;
  m.italic = lf.lfItalic != 0;
  FT_Face face = f->face;
  if (face == nullptr) {
    m.ascent = (em * 4 + 4) / 5;
    m.descent = em - m.ascent + 2;
    m.height = m.ascent + m.descent;
    m.internalLeading = m.height - em;
    m.aveCharWidth = std::max(1, em / 2);
    m.maxCharWidth = em;
    return;
  }
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
  long ascender = os2 != nullptr ? os2->usWinAscent : face->ascender;
  long descender = os2 != nullptr ? os2->usWinDescent : -face->descender;
  m.ascent = ScaleUp(face, ascender, em);
  m.descent = ScaleUp(face, descender, em);
  m.height = m.ascent + m.descent;
  m.internalLeading = std::max(0, m.height - em);
  long gap = 0;
  if (hhea != nullptr)
    gap = hhea->Line_Gap - ((ascender + descender) - (hhea->Ascender - hhea->Descender));
  m.externalLeading = std::max(0, Scale(face, gap, em));
  long average =
      os2 != nullptr && os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth : face->max_advance_width / 2;
  m.aveCharWidth = std::max(1, Scale(face, average, em) + (f->emboldenGlyphs ? 1 : 0));
  m.maxCharWidth = std::max(m.aveCharWidth, Scale(face, face->max_advance_width, em));
  m.fixedPitch = FT_IS_FIXED_WIDTH(face);
  m.underlineOffset = std::max(1, -Scale(face, face->underline_position, em));
  m.underlineThickness = std::max(1, Scale(face, face->underline_thickness, em));
}

void RenderGlyph(Font* f, char32_t cp, Glyph* g) {
  FT_Face face = f->face;
  if (face == nullptr) {
    g->advance = f->metrics.aveCharWidth;
    return;
  }
  FT_UInt index = FT_Get_Char_Index(face, cp);
  if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_NORMAL) != 0) return;
  FT_GlyphSlot slot = face->glyph;
  if (f->slantGlyphs) FT_GlyphSlot_Oblique(slot);
  if (f->emboldenGlyphs) FT_GlyphSlot_Embolden(slot);
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return;
  g->advance = static_cast<int>((slot->advance.x + 32) >> 6);
  const FT_Bitmap& bm = slot->bitmap;
  g->left = slot->bitmap_left;
  g->top = slot->bitmap_top;
  g->width = static_cast<int>(bm.width);
  g->height = static_cast<int>(bm.rows);
  g->coverage.assign(static_cast<size_t>(g->width) * static_cast<size_t>(g->height), 0);
  for (int y = 0; y < g->height; ++y) {
    const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
    uint8_t* out = g->coverage.data() + static_cast<size_t>(y) * static_cast<size_t>(g->width);
    for (int x = 0; x < g->width; ++x) {
      if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
        out[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
      else
        out[x] = row[x];
    }
  }
}

}  // namespace

Font* RealiseFont(const LOGFONT& lf) {
  bool bold = lf.lfWeight >= 600;
  bool italic = lf.lfItalic != 0;
  FaceFile file;
  if (InitLibraries()) file = ChooseFace(FamilyFor(lf), bold, italic);
  FontKey key{file.path, file.index, lf.lfHeight, bold, italic};
  auto it = fonts.find(key);
  if (it != fonts.end()) return it->second.get();
  FT_Face face = nullptr;
  int em = lf.lfHeight < 0
               ? static_cast<int>(std::min<long>(-static_cast<long>(lf.lfHeight), MAX_EM))
               : DEFAULT_EM;
  if (!file.path.empty() && FT_New_Face(library, file.path.c_str(), file.index, &face) == 0)
    em = EmPixels(face, lf.lfHeight);
  else
    face = nullptr;
  auto font = std::make_unique<Font>();
  if (face != nullptr && FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(em)) != 0) {
    FT_Done_Face(face);
    face = nullptr;
  }
  font->face = face;
  font->emboldenGlyphs = file.emboldenGlyphs;
  font->slantGlyphs = file.slantGlyphs;
  ComputeMetrics(font.get(), em, lf);
  Font* result = font.get();
  fonts[key] = std::move(font);
  return result;
}

const Glyph& GetGlyph(Font* font, char32_t cp) {
  if (cp < 128) {
    if (!font->asciiLoaded[cp]) {
      RenderGlyph(font, cp, &font->ascii[cp]);
      font->asciiLoaded[cp] = true;
    }
    return font->ascii[cp];
  }
  std::unique_ptr<Glyph>& slot = font->others[cp];
  if (slot == nullptr) {
    slot = std::make_unique<Glyph>();
    RenderGlyph(font, cp, slot.get());
  }
  return *slot;
}

void StartLoadingFonts() {
  if (library != nullptr || libraryFailed || loader.joinable()) return;
  RegisterRelease();
  loader = std::thread([] {
    if (!LoadLibraries()) return;
    // The face of the dialogs, menus and the board's texts, plain and bold.
    LOGFONT plain{};
    std::string family = FamilyFor(plain);
    ChooseFace(family, false, false);
    ChooseFace(family, true, false);
  });
}

}  // namespace gdi
