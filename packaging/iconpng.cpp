// tessel-iconpng: one square PNG of the desktop's icon theme from the program's own icon.
//
//   tessel-iconpng <icon.ico> <size> <out.png>
//
// Reads the icon file that pixelart makes from resources/art/icon.art (palette images of
// 1, 4 or 8 bits with their transparency mask) and writes an RGBA PNG of size × size
// pixels. Of the icon's images, the largest (most detailed) one that fits is taken,
// enlarged pixel by pixel (nearest neighbour) by the largest whole factor that fits, and
// centred; the rest stays transparent. Nothing is smoothed or redrawn: the picture is the
// icon's own, pixel for pixel.
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Image {
  int w = 0, h = 0;
  std::vector<uint32_t> rgba;  // 0xRRGGBBAA, row by row from the top
};

uint32_t U16(const std::vector<uint8_t>& d, size_t at) {
  return d[at] | (d[at + 1] << 8);
}
uint32_t U32(const std::vector<uint8_t>& d, size_t at) {
  return U16(d, at) | (U16(d, at + 2) << 16);
}

bool Fail(const std::string& message) {
  std::fprintf(stderr, "tessel-iconpng: %s\n", message.c_str());
  return false;
}

// One image of the icon: a BITMAPINFOHEADER, its colour table, the colour rows and the
// transparency mask, both bottom-up.
bool ReadImage(const std::vector<uint8_t>& d, size_t at, size_t size, Image* out) {
  if (at > d.size() || size > d.size() - at || size < 40)
    return Fail("an image lies outside the file");
  const size_t end = at + size;
  if (U32(d, at) != 40) return Fail("an image has no BITMAPINFOHEADER");
  const int32_t w = static_cast<int32_t>(U32(d, at + 4));
  const int32_t h2 = static_cast<int32_t>(U32(d, at + 8));
  const uint32_t bits = U16(d, at + 14);
  const uint32_t compression = U32(d, at + 16);
  uint32_t used = U32(d, at + 32);
  if (w <= 0 || w > 256 || h2 <= 0 || h2 % 2 != 0 || h2 / 2 > 256)
    return Fail("an image has an odd size");
  if (bits != 1 && bits != 4 && bits != 8) return Fail("only palette images are read");
  if (compression != 0) return Fail("a compressed image");
  if (used == 0) used = 1u << bits;
  if (used > (1u << bits)) return Fail("a colour table too long");
  const int h = h2 / 2;
  const size_t table = at + 40;
  const size_t colourStride = ((static_cast<size_t>(w) * bits + 31) / 32) * 4;
  const size_t maskStride = ((static_cast<size_t>(w) + 31) / 32) * 4;
  const size_t colours = table + 4 * used;
  const size_t mask = colours + colourStride * h;
  if (mask + maskStride * h > end) return Fail("an image is cut short");
  out->w = w;
  out->h = h;
  out->rgba.assign(static_cast<size_t>(w) * h, 0);
  for (int y = 0; y < h; ++y) {
    const size_t row = static_cast<size_t>(h - 1 - y);  // bottom-up
    for (int x = 0; x < w; ++x) {
      const size_t bit = static_cast<size_t>(x) * bits;
      const uint8_t byte = d[colours + row * colourStride + bit / 8];
      const uint32_t index = (byte >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
      const bool transparent = (d[mask + row * maskStride + x / 8] >> (7 - x % 8)) & 1;
      if (transparent) continue;
      if (index >= used) return Fail("a pixel outside the colour table");
      const size_t c = table + 4 * index;  // blue, green, red, unused
      out->rgba[static_cast<size_t>(y) * w + x] =
          (uint32_t(d[c + 2]) << 24) | (uint32_t(d[c + 1]) << 16) | (uint32_t(d[c]) << 8) | 0xFF;
    }
  }
  return true;
}

bool ReadIcon(const char* path, std::vector<Image>* images) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(std::string("cannot read ") + path);
  std::vector<uint8_t> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (d.size() < 6 || U16(d, 0) != 0 || U16(d, 2) != 1) return Fail("not an icon file");
  const uint32_t count = U16(d, 4);
  if (count == 0 || d.size() < 6 + 16 * static_cast<size_t>(count)) return Fail("no images");
  for (uint32_t i = 0; i < count; ++i) {
    const size_t entry = 6 + 16 * static_cast<size_t>(i);
    Image image;
    if (!ReadImage(d, U32(d, entry + 12), U32(d, entry + 8), &image)) return false;
    images->push_back(std::move(image));
  }
  return true;
}

bool WritePng(const char* path, const Image& image) {
  FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return Fail(std::string("cannot write ") + path);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return Fail(std::string("cannot write ") + path);
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, image.w, image.h, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<uint8_t> row(static_cast<size_t>(image.w) * 4);
  for (int y = 0; y < image.h; ++y) {
    for (int x = 0; x < image.w; ++x) {
      const uint32_t p = image.rgba[static_cast<size_t>(y) * image.w + x];
      for (int k = 0; k < 4; ++k) row[static_cast<size_t>(x) * 4 + k] = (p >> (24 - 8 * k)) & 0xFF;
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0 || Fail(std::string("cannot write ") + path);
}

}  // namespace

int main(int argc, char** argv) {
  const int size = argc == 4 ? std::atoi(argv[2]) : 0;
  if (size < 1 || size > 1024) {
    std::fprintf(stderr, "usage: tessel-iconpng <icon.ico> <size 1-1024> <out.png>\n");
    return 2;
  }
  std::vector<Image> images;
  if (!ReadIcon(argv[1], &images)) return 1;
  // The most detailed image that fits, enlarged as far as it fits.
  const Image* best = nullptr;
  int bestScale = 0;
  for (const Image& image : images) {
    const int side = image.w > image.h ? image.w : image.h;
    if (side > size || (best != nullptr && image.w * image.h <= best->w * best->h)) continue;
    best = &image;
    bestScale = size / side;
  }
  if (best == nullptr) return Fail("every image of the icon is larger than the size"), 1;
  Image out;
  out.w = out.h = size;
  out.rgba.assign(static_cast<size_t>(size) * size, 0);
  const int left = (size - best->w * bestScale) / 2, top = (size - best->h * bestScale) / 2;
  for (int y = 0; y < best->h * bestScale; ++y)
    for (int x = 0; x < best->w * bestScale; ++x)
      out.rgba[static_cast<size_t>(top + y) * size + left + x] =
          best->rgba[static_cast<size_t>(y / bestScale) * best->w + x / bestScale];
  return WritePng(argv[3], out) ? 0 : 1;
}
