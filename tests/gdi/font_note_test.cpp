// The program says once on standard error when a face that it draws with is not installed,
// and which Debian package brings it; with every face installed it says nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "tests/support/child.h"

namespace {

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// A fontconfig configuration that knows one file: DejaVu Sans, the plain face.
struct OneFontConfig {
  std::string folder = MakeTempFolder("tessel-fonts");
  std::string file = folder + "/fonts.conf";
  OneFontConfig() {
    std::string fonts = folder + "/fonts";
    EXPECT_EQ(mkdir(fonts.c_str(), 0700), 0);
    EXPECT_EQ(symlink("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                      (fonts + "/DejaVuSans.ttf").c_str()),
              0);
    WriteText(file, "<?xml version=\"1.0\"?>\n<fontconfig>\n  <dir>" + fonts +
                        "</dir>\n  <cachedir>" + folder + "/cache</cachedir>\n</fontconfig>\n");
  }
  ~OneFontConfig() { RemoveFolder(folder); }
};

const std::string PROBE = ProgramFolder() + "/font_probe";

TEST(FontNote, AFaceThatIsMissingIsNamedOnceWithItsPackage) {
  OneFontConfig config;
  setenv("FONTCONFIG_FILE", config.file.c_str(), 1);
  std::string errors;
  ChildResult r = RunChild(PROBE, {"MS Sans Serif", "Arial", "Tahoma"}, 60, nullptr, &errors);
  unsetenv("FONTCONFIG_FILE");
  ASSERT_EQ(r.status, 0) << errors;
  EXPECT_EQ(Count(errors,
                  "\"DejaVu Sans Condensed\" is not installed (Debian package "
                  "fonts-dejavu-extra); texts are drawn with \"DejaVu Sans\""),
            1)
      << errors;
  EXPECT_EQ(Count(errors,
                  "\"Liberation Sans\" is not installed (Debian package "
                  "fonts-liberation2)"),
            1)
      << errors;
  EXPECT_EQ(Count(errors, "\n"), 2) << errors;
}

TEST(FontNote, EveryFaceInstalledSaysNothing) {
  std::string errors;
  ChildResult r = RunChild(PROBE, {"MS Sans Serif", "Arial", "Times New Roman", "Courier New"}, 60,
                           nullptr, &errors);
  ASSERT_EQ(r.status, 0) << errors;
  EXPECT_EQ(errors, "");
}

}  // namespace
