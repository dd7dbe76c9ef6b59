// The PNG writer: what it writes reads back, through libpng's own reader, pixel for pixel;
// what it refuses leaves nothing behind.
#include "platform/core/pngfile.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/files.h"

namespace {

// The file read back as RGBA; empty when it is no PNG. format gets libpng's format.
std::vector<uint8_t> ReadBack(const std::string& path, int* width, int* height,
                              png_uint_32* format) {
  // libpng's simplified API needs a zeroed struct with its version set before begin_read.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  *format = image.format;
  *width = static_cast<int>(image.width);
  *height = static_cast<int>(image.height);
  // The file's own format is saved above before this overwrite, which asks libpng to convert
  // whatever the file holds into RGBA.
  image.format = PNG_FORMAT_RGBA;
  // PNG_IMAGE_SIZE uses the format just set, so the buffer holds width × height × 4 bytes.
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  // A row stride of 0 asks for tightly packed rows. Null background and colour map are enough
  // because RGBA output needs neither.
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
  return pixels;
}

// The names in a folder, but "." and "..".
std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  // A folder that cannot be opened reads as empty.
  if (dir == nullptr) return names;
  while (dirent* e = readdir(dir))
    if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
  closedir(dir);
  return names;
}

// Each test gets a fresh folder. TearDown deletes the files first, because rmdir removes only an
// empty folder.
class PngFile : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = MakeTempFolder("tessel-pngfile");
    ASSERT_FALSE(folder.empty());
  }
  void TearDown() override {
    for (const std::string& name : Names(folder)) unlink((folder + "/" + name).c_str());
    rmdir(folder.c_str());
  }
  std::string folder;
};

TEST_F(PngFile, RgbReadsBackPixelForPixel) {
  // The pixels are 3 wide and 2 high with 3 bytes each, 18 bytes in all, row by row from the top.
  const std::vector<uint8_t> rgb = {255, 0, 0, 0,   255, 0,   0,   0,   255,  // top row
                                    1,   2, 3, 128, 128, 128, 255, 255, 255};
  std::string path = folder + "/rgb.png";
  ASSERT_TRUE(WritePngFile(path.c_str(), 3, 2, 3, rgb.data()));
  int w = 0, h = 0;
  png_uint_32 format = 0;
  std::vector<uint8_t> back = ReadBack(path, &w, &h, &format);
  // The image is read back as RGBA, so its 6 pixels take 24 bytes.
  ASSERT_EQ(back.size(), 3u * 2u * 4u);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
  // A file written from 3 channels must carry no alpha channel of its own.
  EXPECT_EQ(format & PNG_FORMAT_FLAG_ALPHA, 0u);
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(back[4 * i], rgb[3 * i]) << "pixel " << i;
    EXPECT_EQ(back[4 * i + 1], rgb[3 * i + 1]) << "pixel " << i;
    EXPECT_EQ(back[4 * i + 2], rgb[3 * i + 2]) << "pixel " << i;
    // libpng fills the alpha of an opaque image with 255 on conversion.
    EXPECT_EQ(back[4 * i + 3], 255) << "pixel " << i;
  }
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  EXPECT_EQ(Names(folder), std::vector<std::string>{"rgb.png"}) << "no temporary file is left";
}

TEST_F(PngFile, RgbaKeepsTransparency) {
  // One column of 4 pixels: opaque, fully transparent black, half transparent and opaque again.
  // Alpha 0 and 128 must survive unchanged.
  const std::vector<uint8_t> rgba = {10, 20, 30, 255, 0, 0, 0, 0, 40, 50, 60, 128, 7, 8, 9, 255};
  std::string path = folder + "/rgba.png";
  ASSERT_TRUE(WritePngFile(path.c_str(), 1, 4, 4, rgba.data()));
  int w = 0, h = 0;
  png_uint_32 format = 0;
  EXPECT_EQ(ReadBack(path, &w, &h, &format), rgba);
  EXPECT_EQ(w, 1);
  EXPECT_EQ(h, 4);
  EXPECT_NE(format & PNG_FORMAT_FLAG_ALPHA, 0u);
}

TEST_F(PngFile, RefusesAndLeavesNothing) {
  const std::vector<uint8_t> pixels(64, 0);
  struct Case {
    const char* name;
    std::string path;
    int width, height, channels;
    const uint8_t* pixels;
  };
  // Each case breaks one argument only. All share the name a.png, so the empty-folder check after
  // each case would also catch a file left by an earlier one.
  const Case cases[] = {
      {"no width", folder + "/a.png", 0, 2, 3, pixels.data()},
      {"negative height", folder + "/a.png", 2, -1, 3, pixels.data()},
      {"two channels", folder + "/a.png", 2, 2, 2, pixels.data()},
      {"no pixels", folder + "/a.png", 2, 2, 3, nullptr},
      {"a missing folder", folder + "/missing/a.png", 2, 2, 3, pixels.data()},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(WritePngFile(c.path.c_str(), c.width, c.height, c.channels, c.pixels)) << c.name;
    EXPECT_TRUE(Names(folder).empty()) << c.name;
  }
  // A null path must be refused as well.
  EXPECT_FALSE(WritePngFile(nullptr, 2, 2, 3, pixels.data()));
}

}  // namespace
