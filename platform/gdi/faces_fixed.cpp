// The face lookup where there is no fontconfig (the browser): a fixed table of the font
// files the program carries. The build writes the table (faces_table.inc) from what
// fontconfig chose for each family, weight and slant on the machine that built it, and puts
// those files into the program's file system, so that the choices and the pixels are the
// desktop's. A weight or slant the table does not carry is made from the family's nearest
// face, as fontconfig's choice of a face without it would be: slanted or emboldened.
#include <cstdio>
#include <set>

#include "platform/gdi/faces.h"

namespace gdi {
namespace {

// fontconfig's weights and slants, as the table gives them.
constexpr int WEIGHT_DEMIBOLD = 180;
constexpr int SLANT_ROMAN = 0;

struct TableFace {
  const char* family;
  bool bold;
  bool italic;
  const char* path;  // in the program's file system
  int index;
  int weight;  // of the face in the file
  int slant;
};

constexpr TableFace TABLE[] = {
#include "faces_table.inc"
};

}  // namespace

void LoadFaceLookup() {}

void ReleaseFaceLookup() {}

FaceFile LookUpFace(const std::string& family, bool bold, bool italic) {
  // The family's row for this weight and slant; else the one with the weight; else any.
  const TableFace* chosen = nullptr;
  int chosenDistance = 0;
  for (const TableFace& face : TABLE) {
    if (family != face.family) continue;
    int distance = (bold != face.bold ? 2 : 0) + (italic != face.italic ? 1 : 0);
    if (chosen == nullptr || distance < chosenDistance) {
      chosen = &face;
      chosenDistance = distance;
    }
  }
  FaceFile result;
  if (chosen != nullptr) {
    result.path = chosen->path;
    result.index = chosen->index;
    result.emboldenGlyphs = bold && chosen->weight < WEIGHT_DEMIBOLD;
    result.slantGlyphs = italic && chosen->slant == SLANT_ROMAN;
    return result;
  }
  static std::set<std::string> noted;
  if (noted.insert(family).second)
    std::fprintf(stderr,
                 "tessel: the font \"%s\" is not part of this build; its texts have no ink\n",
                 family.c_str());
  return result;
}

}  // namespace gdi
