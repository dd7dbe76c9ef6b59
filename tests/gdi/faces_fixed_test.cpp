// The browser's fixed face lookup, over a table of its own (fixed_faces/faces_table.inc): a
// face the table carries is taken as it is; a weight or slant it lacks is made from the
// family's nearest face, emboldened or slanted; a family it lacks has no face.
#include <gtest/gtest.h>

#include <string>

#include "platform/gdi/faces.h"

namespace {

struct Case {
  const char* family;
  bool bold;
  bool italic;
  const char* path;
  int index;
  bool embolden;
  bool slant;
};

const Case CASES[] = {
    {"Sans", false, false, "/fonts/Sans.ttf", 0, false, false},
    {"Sans", true, false, "/fonts/Sans-Bold.ttf", 0, false, false},
    {"Sans", true, true, "/fonts/Sans-BoldOblique.ttf", 1, false, false},
    // No regular slanted face: the upright one, slanted, not the bold slanted one.
    {"Sans", false, true, "/fonts/Sans.ttf", 0, false, true},
    // One face only: bold, slanted or both are made from it.
    {"Plain", false, false, "/fonts/Plain.ttf", 2, false, false},
    {"Plain", true, false, "/fonts/Plain.ttf", 2, true, false},
    {"Plain", false, true, "/fonts/Plain.ttf", 2, false, true},
    {"Plain", true, true, "/fonts/Plain.ttf", 2, true, true},
    // The family's name is matched whole.
    {"Mono", false, false, "", 0, false, false},
    {"Sans Mono", true, false, "", 0, false, false},
};

TEST(FixedFaces, EachRequestGetsTheNearestCarriedFace) {
  for (const Case& c : CASES) {
    SCOPED_TRACE(std::string(c.family) + (c.bold ? " bold" : "") + (c.italic ? " italic" : ""));
    gdi::FaceFile face = gdi::LookUpFace(c.family, c.bold, c.italic);
    EXPECT_EQ(face.path, c.path);
    EXPECT_EQ(face.index, c.index);
    EXPECT_EQ(face.emboldenGlyphs, c.embolden);
    EXPECT_EQ(face.slantGlyphs, c.slant);
  }
}

}  // namespace
