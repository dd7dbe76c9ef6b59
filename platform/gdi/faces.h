// The face lookup: which font file draws a family in a weight and slant. On the desktop
// fontconfig finds it among the installed fonts (faces_fontconfig.cpp); in the browser a
// fixed table names the files the program carries, the ones fontconfig chose on the machine
// that built it (faces_fixed.cpp), so that both draw the same pixels.
#pragma once

#include <string>

namespace gdi {

struct FaceFile {
  std::string path;  // empty when no face was found: text then has no ink
  int index = 0;
  bool emboldenGlyphs = false;  // a bold request without a bold face
  bool slantGlyphs = false;     // an italic request without an italic face
};

// Loads what the lookup needs; called once, on the fonts' loader thread or on first use.
void LoadFaceLookup();
// Gives back what LoadFaceLookup took; at the end of the process.
void ReleaseFaceLookup();
// The face for a family (one of those FamilyFor in font.cpp names); a family that is not
// there is said once on standard error.
FaceFile LookUpFace(const std::string& family, bool bold, bool italic);

}  // namespace gdi
