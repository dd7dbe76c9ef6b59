// tessel-iconpng: one square PNG of the desktop's icon theme from the program's own icon.
//
//   tessel-iconpng <icon.ico> <size> <out.png>
//
// Reads the icon file that pixelart makes from resources/art/icon.art (images with their
// transparency mask, decoded by the platform's icon reader) and writes an RGBA PNG of
// size × size pixels. Of the icon's images, the largest (most detailed) one that fits is
// taken, enlarged pixel by pixel (nearest neighbour) by the largest whole factor that fits,
// and centred; the rest stays transparent. Nothing is smoothed or redrawn: the picture is the
// icon's own, pixel for pixel.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/pngfile.h"
#include "platform/res/dib.h"

namespace {

bool Fail(const std::string& message) {
  std::fprintf(stderr, "tessel-iconpng: %s\n", message.c_str());
  return false;
}

// Every image of the icon file, decoded.
bool ReadIcon(const char* path, std::vector<res::Pixels>* images) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(std::string("cannot read ") + path);
  std::vector<uint8_t> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<res::IconFileImage> files;
  if (const char* why = res::ReadIconFile(d.data(), d.size(), &files)) return Fail(why);
  for (const res::IconFileImage& file : files) {
    res::Pixels image;
    if (!res::DecodeIconImage(file.data, file.size, &image)) return Fail("a broken icon image");
    images->push_back(std::move(image));
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const int size = argc == 4 ? std::atoi(argv[2]) : 0;
  if (size < 1 || size > 1024) {
    std::fprintf(stderr, "usage: tessel-iconpng <icon.ico> <size 1-1024> <out.png>\n");
    return 2;
  }
  std::vector<res::Pixels> images;
  if (!ReadIcon(argv[1], &images)) return 1;
  // The most detailed image that fits, enlarged as far as it fits.
  const res::Pixels* best = nullptr;
  int bestScale = 0;
  for (const res::Pixels& image : images) {
    const int side = image.width > image.height ? image.width : image.height;
    if (side > size ||
        (best != nullptr && image.width * image.height <= best->width * best->height))
      continue;
    best = &image;
    bestScale = size / side;
  }
  if (best == nullptr) return Fail("every image of the icon is larger than the size"), 1;
  // Red, green, blue and alpha; what the image does not cover stays transparent.
  std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4, 0);
  const int left = (size - best->width * bestScale) / 2;
  const int top = (size - best->height * bestScale) / 2;
  for (int y = 0; y < best->height * bestScale; ++y)
    for (int x = 0; x < best->width * bestScale; ++x) {
      const size_t from = static_cast<size_t>(y / bestScale) * best->width + x / bestScale;
      if (best->mask[from]) continue;
      uint8_t* to = &rgba[(static_cast<size_t>(top + y) * size + left + x) * 4];
      to[0] = static_cast<uint8_t>(best->rgb[from] >> 16);
      to[1] = static_cast<uint8_t>(best->rgb[from] >> 8);
      to[2] = static_cast<uint8_t>(best->rgb[from]);
      to[3] = 0xFF;
    }
  if (!WritePngFile(argv[3], size, size, 4, rgba.data()))
    return Fail(std::string("cannot write ") + argv[3]), 1;
  return 0;
}
