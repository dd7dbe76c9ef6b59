// pixelart: turns pixel art written as text into 16-colour BMP and ICO files.
//
//   pixelart bmp <source.art> <out.bmp>    one picture, 4 bits per pixel
//   pixelart ico <source.art> <out.ico>    every picture of the source, one icon image each
//   pixelart png <source.art> <out.png> [scale]   a preview of every picture, for people
//
// After the output, "--four-colours N" (again for more) writes the Nth picture of the
// source, counting from 1, as if its line said "colours 4" (below): so one source serves
// an icon that differs only in that, and the build states the difference where it draws it.
//
// The source format, line by line (blank lines and lines starting with '#' are ignored):
//
//   palette                       maps characters to colours until "end"; each line is
//     <char> <colour>             one character and one of the 16 classic VGA colour names
//   end                           (black maroon green olive navy purple teal silver gray red
//                                 lime yellow blue fuchsia aqua white) or "transparent"
//   sprite <name> <w> <h>         a block for "stamp", followed by h rows of w characters;
//                                 transparent pixels are not stamped
//   image <w> <h> [colours 4]     a picture given pixel by pixel: h rows of w characters
//   canvas <w> <h> <c> [colours 4]  a picture filled with colour c and drawn by commands,
//     fill <x> <y> <w> <h> <c>       up to "end"; colours are palette characters and
//     line <x0> <y0> <x1> <y1> <c>   coordinates are pixels from the top-left corner
//     groove <x0> <y0> <x1> <y1> <shadow> <light>   an engraved straight line: shadow one
//                                    pixel above or left of it, light one below or right
//     engrave <x> <y> <w> <h> <shadow> <light>   the four engraved sides of a rectangle
//     stamp <name> <x> <y>
//     silhouette <name> <x> <y> <c>   the sprite's shape in one colour (shadows, highlights)
//   end
//
// "colours 4" marks an icon image limited to four colours: it is written with a colour table
// of four entries (biClrUsed 4) and a colour count of 4 in the icon directory.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/littleendian.h"
#include "platform/core/pngfile.h"

namespace {

constexpr int TRANSPARENT = -1;

struct Colour {
  const char* name;
  uint8_t r, g, b;
};

// The classic 16-colour palette in its usual order.
constexpr Colour VGA[16] = {
    {"black", 0, 0, 0},       {"maroon", 128, 0, 0},     {"green", 0, 128, 0},
    {"olive", 128, 128, 0},   {"navy", 0, 0, 128},       {"purple", 128, 0, 128},
    {"teal", 0, 128, 128},    {"silver", 192, 192, 192}, {"gray", 128, 128, 128},
    {"red", 255, 0, 0},       {"lime", 0, 255, 0},       {"yellow", 255, 255, 0},
    {"blue", 0, 0, 255},      {"fuchsia", 255, 0, 255},  {"aqua", 0, 255, 255},
    {"white", 255, 255, 255},
};

struct Picture {
  int w = 0, h = 0;
  int colours = 16;         // 16, or 4 for a four-colour icon image
  std::vector<int> pixels;  // VGA index or TRANSPARENT, row by row from the top

  int& at(int x, int y) { return pixels[static_cast<size_t>(y) * w + x]; }
  int at(int x, int y) const { return pixels[static_cast<size_t>(y) * w + x]; }
};

struct Art {
  std::map<char, int> palette;
  std::map<std::string, Picture> sprites;
  std::vector<Picture> images;
};

struct Source {
  std::vector<std::string> lines;
  size_t next = 0;
  std::string name;
  std::string error;  // "file:line: message" once something failed
};

bool Fail(Source& src, const std::string& message) {
  src.error = src.name + ":" + std::to_string(src.next) + ": " + message;
  return false;
}

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// The next line that is neither blank nor a comment; false at the end of the file.
bool NextLine(Source& src, std::string& line) {
  while (src.next < src.lines.size()) {
    line = Trim(src.lines[src.next++]);
    if (!line.empty() && line[0] != '#') return true;
  }
  return false;
}

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  std::string w;
  while (in >> w && w[0] != '#') words.push_back(w);
  return words;
}

bool ToInt(const std::string& s, int& value) {
  if (s.empty() || s.size() > 6) return false;
  size_t i = s[0] == '-' ? 1 : 0;
  if (i == s.size()) return false;
  for (size_t k = i; k < s.size(); ++k)
    if (s[k] < '0' || s[k] > '9') return false;
  value = std::stoi(s);
  return true;
}

bool Ints(Source& src, const std::vector<std::string>& words, size_t first, size_t count,
          int* out) {
  if (words.size() < first + count) return Fail(src, "too few numbers for " + words[0]);
  for (size_t i = 0; i < count; ++i)
    if (!ToInt(words[first + i], out[i])) return Fail(src, "not a number: " + words[first + i]);
  return true;
}

bool ColourOf(Source& src, const Art& art, const std::string& word, int& colour) {
  if (word.size() != 1 || !art.palette.count(word[0]))
    return Fail(src, "not a palette character: " + word);
  colour = art.palette.at(word[0]);
  return true;
}

bool ReadPalette(Source& src, Art& art) {
  std::string line;
  while (NextLine(src, line)) {
    std::vector<std::string> w = Words(line);
    if (w.size() == 1 && w[0] == "end") return true;
    if (w.size() != 2 || w[0].size() != 1) return Fail(src, "expected <char> <colour>");
    int colour = -2;
    if (w[1] == "transparent") colour = TRANSPARENT;
    for (int i = 0; i < 16; ++i)
      if (w[1] == VGA[i].name) colour = i;
    if (colour == -2) return Fail(src, "unknown colour: " + w[1]);
    art.palette[w[0][0]] = colour;
  }
  return Fail(src, "palette without end");
}

bool ReadSize(Source& src, const std::vector<std::string>& w, Picture& pic) {
  int size[2];
  if (!Ints(src, w, 1, 2, size)) return false;
  if (size[0] < 1 || size[1] < 1 || size[0] > 256 || size[1] > 256)
    return Fail(src, "size out of range");
  pic.w = size[0];
  pic.h = size[1];
  pic.pixels.assign(static_cast<size_t>(pic.w) * pic.h, TRANSPARENT);
  return true;
}

// Reads an optional "colours 4" from position i of w.
bool ReadColourLimit(Source& src, const std::vector<std::string>& w, size_t i, Picture& pic) {
  if (w.size() == i) return true;
  if (w.size() == i + 2 && w[i] == "colours" && w[i + 1] == "4") {
    pic.colours = 4;
    return true;
  }
  return Fail(src, "unexpected words after the size");
}

bool ReadRows(Source& src, const Art& art, Picture& pic) {
  std::string line;
  for (int y = 0; y < pic.h; ++y) {
    if (!NextLine(src, line)) return Fail(src, "picture ends early");
    if (static_cast<int>(line.size()) != pic.w)
      return Fail(src, "row of " + std::to_string(line.size()) + " characters, expected " +
                           std::to_string(pic.w));
    for (int x = 0; x < pic.w; ++x) {
      auto it = art.palette.find(line[x]);
      if (it == art.palette.end())
        return Fail(src, std::string("character not in the palette: ") + line[x]);
      pic.at(x, y) = it->second;
    }
  }
  return true;
}

void Plot(Picture& pic, int x, int y, int colour) {
  if (x >= 0 && y >= 0 && x < pic.w && y < pic.h) pic.at(x, y) = colour;
}

// Bresenham's line, both end points included.
void Line(Picture& pic, int x0, int y0, int x1, int y1, int colour) {
  int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    Plot(pic, x0, y0, colour);
    if (x0 == x1 && y0 == y1) return;
    int e2 = 2 * err;
    if (e2 >= dy) err += dy, x0 += sx;
    if (e2 <= dx) err += dx, y0 += sy;
  }
}

// An engraved straight line: the shadow one pixel above (left of) it, the light one below
// (right of) it; the line itself keeps the background.
bool Groove(Source& src, Picture& pic, const int* p, int shadow, int light) {
  if (p[1] == p[3]) {
    Line(pic, p[0], p[1] - 1, p[2], p[1] - 1, shadow);
    Line(pic, p[0], p[1] + 1, p[2], p[1] + 1, light);
  } else if (p[0] == p[2]) {
    Line(pic, p[0] - 1, p[1], p[0] - 1, p[3], shadow);
    Line(pic, p[0] + 1, p[1], p[0] + 1, p[3], light);
  } else {
    return Fail(src, "a groove is horizontal or vertical");
  }
  return true;
}

// The engraved sides of the rectangle whose lines run through x..x+w-1, y..y+h-1: shadow
// outside at the top and left and inside at the bottom and right, light the other way.
void Engrave(Picture& pic, int x, int y, int w, int h, int shadow, int light) {
  int r = x + w - 1, b = y + h - 1;
  Line(pic, x - 1, y - 1, r, y - 1, shadow);
  Line(pic, x - 1, y - 1, x - 1, b, shadow);
  Line(pic, r + 1, y, r + 1, b + 1, light);
  Line(pic, x, b + 1, r + 1, b + 1, light);
  Line(pic, x + 1, y + 1, r - 1, y + 1, light);
  Line(pic, x + 1, y + 1, x + 1, b - 1, light);
  Line(pic, r - 1, y + 1, r - 1, b - 1, shadow);
  Line(pic, x + 1, b - 1, r - 1, b - 1, shadow);
}

// stamp <name> <x> <y>, or silhouette <name> <x> <y> <c>: one colour for every pixel of the sprite.
bool Stamp(Source& src, const Art& art, Picture& pic, const std::vector<std::string>& w) {
  int at[2], colour = TRANSPARENT;
  bool one = w[0] == "silhouette";
  if (w.size() != (one ? 5u : 4u))
    return Fail(src, "expected " + w[0] + " <name> <x> <y>" + (one ? " <c>" : ""));
  if (!art.sprites.count(w[1])) return Fail(src, "no sprite named " + w[1]);
  if (!Ints(src, w, 2, 2, at) || (one && !ColourOf(src, art, w[4], colour))) return false;
  const Picture& s = art.sprites.at(w[1]);
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x)
      if (s.at(x, y) != TRANSPARENT) Plot(pic, at[0] + x, at[1] + y, one ? colour : s.at(x, y));
  return true;
}

// One drawing command of a canvas, already split into words.
bool Draw(Source& src, const Art& art, Picture& pic, const std::vector<std::string>& w) {
  const std::string& op = w[0];
  int p[4], c[2];
  if (op == "stamp" || op == "silhouette") return Stamp(src, art, pic, w);
  if (op == "fill" || op == "line") {
    if (w.size() != 6) return Fail(src, "expected " + op + " with four numbers and a colour");
    if (!Ints(src, w, 1, 4, p) || !ColourOf(src, art, w[5], c[0])) return false;
    if (op == "line") {
      Line(pic, p[0], p[1], p[2], p[3], c[0]);
    } else {
      for (int y = p[1]; y < p[1] + p[3]; ++y)
        for (int x = p[0]; x < p[0] + p[2]; ++x) Plot(pic, x, y, c[0]);
    }
    return true;
  }
  if (op == "groove" || op == "engrave") {
    if (w.size() != 7) return Fail(src, "expected " + op + " with four numbers and two colours");
    if (!Ints(src, w, 1, 4, p) || !ColourOf(src, art, w[5], c[0]) ||
        !ColourOf(src, art, w[6], c[1]))
      return false;
    if (op == "groove") return Groove(src, pic, p, c[0], c[1]);
    Engrave(pic, p[0], p[1], p[2], p[3], c[0], c[1]);
    return true;
  }
  return Fail(src, "unknown drawing command: " + op);
}

bool ReadCanvas(Source& src, const Art& art, Picture& pic, int background) {
  pic.pixels.assign(pic.pixels.size(), background);
  std::string line;
  while (NextLine(src, line)) {
    std::vector<std::string> w = Words(line);
    if (w.empty()) continue;
    if (w.size() == 1 && w[0] == "end") return true;
    if (!Draw(src, art, pic, w)) return false;
  }
  return Fail(src, "canvas without end");
}

bool ReadArt(Source& src, Art& art) {
  std::string line;
  while (NextLine(src, line)) {
    std::vector<std::string> w = Words(line);
    if (w.empty()) continue;
    Picture pic;
    if (w[0] == "palette" && w.size() == 1) {
      if (!ReadPalette(src, art)) return false;
    } else if (w[0] == "sprite" && w.size() == 4) {
      std::vector<std::string> size(w.begin() + 1, w.end());
      if (!ReadSize(src, size, pic) || !ReadRows(src, art, pic)) return false;
      art.sprites[w[1]] = pic;
    } else if (w[0] == "image" && w.size() >= 3) {
      if (!ReadSize(src, w, pic) || !ReadColourLimit(src, w, 3, pic) || !ReadRows(src, art, pic))
        return false;
      art.images.push_back(pic);
    } else if (w[0] == "canvas" && w.size() >= 4) {
      int background;
      if (!ReadSize(src, w, pic) || !ColourOf(src, art, w[3], background) ||
          !ReadColourLimit(src, w, 4, pic) || !ReadCanvas(src, art, pic, background))
        return false;
      art.images.push_back(pic);
    } else {
      return Fail(src, "expected palette, sprite, image or canvas");
    }
  }
  return true;
}

// The colour table of a picture: the 16 VGA colours, or for a four-colour picture the
// colours it uses in palette order. map takes a VGA index to a table index.
std::vector<int> ColourTable(const Picture& pic, std::string& error, int* map) {
  std::vector<int> table;
  if (pic.colours == 16) {
    for (int i = 0; i < 16; ++i) table.push_back(i), map[i] = i;
    return table;
  }
  // Masked pixels are black in the colour image, so black is in the table whenever the
  // picture has any.
  bool used[16] = {};
  for (int p : pic.pixels) used[p == TRANSPARENT ? 0 : p] = true;
  for (int i = 0; i < 16; ++i)
    if (used[i]) map[i] = static_cast<int>(table.size()), table.push_back(i);
  if (table.size() > 4)
    error = "a four-colour picture uses " + std::to_string(table.size()) + " colours";
  while (table.size() < 4) table.push_back(0);
  return table;
}

int Stride(int w, int bits) {
  return (w * bits + 31) / 32 * 4;
}

// BITMAPINFOHEADER, colour table and 4-bit rows from the bottom up; an icon image doubles
// the height and appends its 1-bit AND mask (1 where transparent).
std::vector<uint8_t> Dib(const Picture& pic, bool icon, std::string& error) {
  int map[16] = {};
  std::vector<int> table = ColourTable(pic, error, map);
  int xorSize = Stride(pic.w, 4) * pic.h, andSize = icon ? Stride(pic.w, 1) * pic.h : 0;
  std::vector<uint8_t> out;
  AppendU32(40, &out);
  AppendU32(pic.w, &out);
  AppendU32(icon ? 2 * pic.h : pic.h, &out);
  AppendU16(1, &out);
  AppendU16(4, &out);
  AppendU32(0, &out);  // uncompressed
  AppendU32(xorSize + andSize, &out);
  AppendU32(0, &out);
  AppendU32(0, &out);
  AppendU32(static_cast<uint32_t>(table.size()), &out);
  AppendU32(0, &out);
  for (int c : table) {
    out.push_back(VGA[c].b), out.push_back(VGA[c].g), out.push_back(VGA[c].r);
    out.push_back(0);
  }
  for (int y = pic.h - 1; y >= 0; --y) {
    std::vector<uint8_t> row(Stride(pic.w, 4), 0);
    for (int x = 0; x < pic.w; ++x) {
      int p = pic.at(x, y);
      int v = p == TRANSPARENT ? 0 : map[p];
      row[x / 2] |= x % 2 ? v : v << 4;
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  for (int y = pic.h - 1; icon && y >= 0; --y) {
    std::vector<uint8_t> row(Stride(pic.w, 1), 0);
    for (int x = 0; x < pic.w; ++x)
      if (pic.at(x, y) == TRANSPARENT) row[x / 8] |= 0x80 >> (x % 8);
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

bool WriteBmp(const Art& art, std::vector<uint8_t>& out, std::string& error) {
  if (art.images.size() != 1) return error = "a bitmap source holds exactly one picture", false;
  const Picture& pic = art.images[0];
  if (pic.colours != 16) return error = "a bitmap has 16 colours", false;
  for (int p : pic.pixels)
    if (p == TRANSPARENT) return error = "a bitmap has no transparent pixels", false;
  std::vector<uint8_t> dib = Dib(pic, false, error);
  uint32_t bits = 14 + 40 + 4 * 16;
  out.push_back('B'), out.push_back('M');
  AppendU32(static_cast<uint32_t>(14 + dib.size()), &out);
  AppendU32(0, &out);
  AppendU32(bits, &out);
  out.insert(out.end(), dib.begin(), dib.end());
  return error.empty();
}

bool WriteIco(const Art& art, std::vector<uint8_t>& out, std::string& error) {
  if (art.images.empty()) return error = "an icon source holds at least one picture", false;
  std::vector<std::vector<uint8_t>> dibs;
  for (const Picture& pic : art.images) dibs.push_back(Dib(pic, true, error));
  AppendU16(0, &out);
  AppendU16(1, &out);  // icon
  AppendU16(static_cast<unsigned>(dibs.size()), &out);
  uint32_t offset = static_cast<uint32_t>(6 + 16 * dibs.size());
  for (size_t i = 0; i < dibs.size(); ++i) {
    const Picture& pic = art.images[i];
    out.push_back(pic.w & 0xFF);  // 256 is written as 0
    out.push_back(pic.h & 0xFF);
    out.push_back(static_cast<uint8_t>(pic.colours));
    out.push_back(0);
    AppendU16(1, &out);
    AppendU16(4, &out);
    AppendU32(static_cast<uint32_t>(dibs[i].size()), &out);
    AppendU32(offset, &out);
    offset += static_cast<uint32_t>(dibs[i].size());
  }
  for (const auto& dib : dibs) out.insert(out.end(), dib.begin(), dib.end());
  return error.empty();
}

// A preview for people: every picture of the source side by side, enlarged by scale, as
// an RGBA PNG; transparent pixels stay transparent.
bool WritePng(const Art& art, int scale, const char* path, std::string& error) {
  if (art.images.empty()) return error = "no picture to show", false;
  int w = 0, h = 0;
  for (const Picture& pic : art.images) w += (pic.w + 2) * scale, h = std::max(h, pic.h * scale);
  std::vector<uint8_t> rgba;
  for (int y = 0; y < h; ++y)
    for (const Picture& pic : art.images)
      for (int x = 0; x < (pic.w + 2) * scale; ++x) {
        int px = x / scale, py = y / scale;
        int c = px < pic.w && py < pic.h ? pic.at(px, py) : TRANSPARENT;
        const Colour& rgb = VGA[c == TRANSPARENT ? 0 : c];
        rgba.insert(rgba.end(), {rgb.r, rgb.g, rgb.b, uint8_t(c == TRANSPARENT ? 0 : 255)});
      }
  if (!WritePngFile(path, w, h, 4, rgba.data()))
    return error = std::string("cannot write ") + path, false;
  return true;
}

}  // namespace

// Reads "--four-colours N" options from argv[first] on into pictures; false on anything
// else.
bool ReadOptions(int argc, char** argv, int first, std::vector<int>& pictures) {
  for (int i = first; i < argc; i += 2) {
    int n = 0;
    if (std::string(argv[i]) != "--four-colours" || i + 1 == argc || !ToInt(argv[i + 1], n))
      return false;
    pictures.push_back(n);
  }
  return true;
}

// Limits the numbered pictures (from 1) to four colours, as "colours 4" in the source does.
bool LimitToFourColours(Art& art, const std::vector<int>& pictures, std::string& error) {
  for (int n : pictures) {
    if (n < 1 || n > static_cast<int>(art.images.size()))
      return error = "--four-colours " + std::to_string(n) + ": the source holds " +
                     std::to_string(art.images.size()) + " pictures",
             false;
    art.images[static_cast<size_t>(n) - 1].colours = 4;
  }
  return true;
}

int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "";
  int scale = 1;
  // A preview's scale is the word after the output, unless that is an option.
  int options = mode == "png" && argc > 4 && std::string(argv[4]).rfind("--", 0) != 0 ? 5 : 4;
  std::vector<int> fourColours;
  bool known = mode == "bmp" || mode == "ico" || mode == "png";
  if (!known || argc < 4 || (options == 5 && (!ToInt(argv[4], scale) || scale < 1 || scale > 16)) ||
      !ReadOptions(argc, argv, options, fourColours)) {
    std::fprintf(stderr,
                 "usage: pixelart bmp|ico <source.art> <output> [--four-colours N]...\n"
                 "       pixelart png <source.art> <preview.png> [scale 1-16] "
                 "[--four-colours N]...\n");
    return 2;
  }
  Source src;
  src.name = argv[2];
  std::ifstream in(argv[2]);
  if (!in) {
    std::fprintf(stderr, "pixelart: cannot read %s\n", argv[2]);
    return 1;
  }
  for (std::string line; std::getline(in, line);) src.lines.push_back(line);
  Art art;
  std::vector<uint8_t> out;
  std::string error;
  if (!ReadArt(src, art)) error = src.error;
  bool ok = error.empty() && LimitToFourColours(art, fourColours, error);
  if (ok && mode == "png") {
    ok = WritePng(art, scale, argv[3], error);
  } else if (ok) {
    ok = mode == "bmp" ? WriteBmp(art, out, error) : WriteIco(art, out, error);
    if (ok) {
      std::ofstream file(argv[3], std::ios::binary);
      file.write(reinterpret_cast<const char*>(out.data()),
                 static_cast<std::streamsize>(out.size()));
      if (!file.flush()) ok = false, error = std::string("cannot write ") + argv[3];
    }
  }
  if (!ok) {
    std::fprintf(stderr, "pixelart: %s\n", error.empty() ? "failed" : error.c_str());
    return 1;
  }
  return 0;
}
