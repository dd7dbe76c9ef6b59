// The face lookup on the desktop: fontconfig finds the installed face nearest to a family.
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <set>

#include "platform/gdi/faces.h"

namespace gdi {
namespace {

FcConfig* fontConfig = nullptr;

// The Debian package that brings a family the program maps a face name to.
const char* PackageOf(const std::string& family) {
  if (family.rfind("Liberation", 0) == 0) return "fonts-liberation2";
  if (family == "DejaVu Sans Condensed") return "fonts-dejavu-extra";
  return "fonts-dejavu-core";
}

bool MatchHasFamily(FcPattern* match, const std::string& family) {
  FcChar8* name = nullptr;
  if (match == nullptr) return false;
  for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
    if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family.c_str())) == 0)
      return true;
  return false;
}

// A family that fontconfig replaces with another draws other widths than the layouts were
// measured with; it is said once, with the package that brings it.
void NoteMissingFamily(const std::string& family, FcPattern* match) {
  static std::set<std::string> noted;
  if (MatchHasFamily(match, family) || !noted.insert(family).second) return;
  FcChar8* used = nullptr;
  std::string instead =
      match != nullptr && FcPatternGetString(match, FC_FAMILY, 0, &used) == FcResultMatch
          ? reinterpret_cast<const char*>(used)
          : "no face at all";
  std::fprintf(stderr,
               "tessel: the font \"%s\" is not installed (Debian package %s); texts are drawn "
               "with \"%s\" and may not fit\n",
               family.c_str(), PackageOf(family), instead.c_str());
}

}  // namespace

void LoadFaceLookup() {
  fontConfig = FcInitLoadConfigAndFonts();
}

// fontconfig keeps caches that only FcFini gives back.
void ReleaseFaceLookup() {
  if (fontConfig != nullptr) FcConfigDestroy(fontConfig);
  fontConfig = nullptr;
  FcFini();
}

FaceFile LookUpFace(const std::string& family, bool bold, bool italic) {
  FaceFile result;
  FcPattern* pattern = FcPatternCreate();
  if (pattern != nullptr && fontConfig != nullptr) {
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddInteger(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(fontConfig, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult res;
    FcPattern* match = FcFontMatch(fontConfig, pattern, &res);
    NoteMissingFamily(family, match);
    FcChar8* file = nullptr;
    if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      result.path = reinterpret_cast<const char*>(file);
      int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
      FcPatternGetInteger(match, FC_INDEX, 0, &index);
      FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
      FcPatternGetInteger(match, FC_SLANT, 0, &slant);
      result.index = index;
      result.emboldenGlyphs = bold && weight < FC_WEIGHT_DEMIBOLD;
      result.slantGlyphs = italic && slant == FC_SLANT_ROMAN;
    }
    if (match != nullptr) FcPatternDestroy(match);
  }
  if (pattern != nullptr) FcPatternDestroy(pattern);
  return result;
}

}  // namespace gdi
