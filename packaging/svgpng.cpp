// tessel-svgpng: one square PNG of the program's scalable icon at any size, for the web
// app's manifest.
//
//   tessel-svgpng <icon.svg> <size> <out.png> [--maskable]
//
// Draws the few shapes the icon is made of (packaging/example.varo.Tessel.svg): rectangles,
// circles and paths of lines and circular arcs, filled and stroked with plain colours,
// grouped with inherited fill, stroke, stroke-width and stroke-linecap, in a 0..128 view box.
// Anything else in the file is refused rather than drawn wrongly. Each pixel is the mean of
// 8 × 8 samples, each sample painted shape after shape as the file orders them. --maskable
// draws the icon inside the safe zone of a maskable icon (the middle circle of 80 % of the
// size) on a solid black square, as a launcher that cuts its own shape wants it.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/core/pngfile.h"

namespace {

constexpr double VIEW = 128;  // the view box's side
constexpr int SAMPLES = 8;    // samples along each side of a pixel
constexpr double SAFE = 0.8;  // the maskable icon's safe circle, of the size
constexpr double PI = 3.14159265358979323846;

bool Fail(const std::string& message) {
  std::fprintf(stderr, "tessel-svgpng: %s\n", message.c_str());
  return false;
}

struct Rgb {
  double r = 0, g = 0, b = 0;
  bool none = true;
};

// How a shape is painted, as its group and its own attributes say.
struct Style {
  Rgb fill;
  Rgb stroke;
  double width = 1;
  bool roundCaps = false;
};

// A piece of a path's outline: a line from (x0, y0) to (x1, y1), or an arc of the circle
// around (cx, cy) of radius r from angle a0 through `sweep` radians (y down).
struct Piece {
  bool arc = false;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  double cx = 0, cy = 0, r = 0, a0 = 0, sweep = 0;
};

enum class Kind { RECT, CIRCLE, PATH };

struct Shape {
  Kind kind = Kind::RECT;
  Style style;
  double x = 0, y = 0, w = 0, h = 0;  // a rectangle
  double cx = 0, cy = 0, r = 0;       // a circle
  std::vector<Piece> pieces;          // a path
};

bool ParseColour(const std::string& text, Rgb* colour) {
  if (text == "none") {
    *colour = Rgb{};
    return true;
  }
  if (text.size() != 7 || text[0] != '#') return false;
  char* end = nullptr;
  unsigned long value = std::strtoul(text.c_str() + 1, &end, 16);
  if (*end != '\0') return false;
  colour->r = ((value >> 16) & 0xFF) / 255.0;
  colour->g = ((value >> 8) & 0xFF) / 255.0;
  colour->b = (value & 0xFF) / 255.0;
  colour->none = false;
  return true;
}

// The attributes of a tag's text (between its name and its end).
std::map<std::string, std::string> Attributes(const std::string& text) {
  std::map<std::string, std::string> found;
  size_t at = 0;
  for (;;) {
    size_t eq = text.find('=', at);
    if (eq == std::string::npos) break;
    size_t open = text.find('"', eq);
    size_t close = open == std::string::npos ? open : text.find('"', open + 1);
    if (close == std::string::npos) break;
    size_t start = text.find_last_of(" \t\r\n", eq);
    std::string name = text.substr(start + 1, eq - start - 1);
    found[name] = text.substr(open + 1, close - open - 1);
    at = close + 1;
  }
  return found;
}

bool ApplyStyle(const std::map<std::string, std::string>& a, Style* style) {
  for (const auto& [name, value] : a) {
    if (name == "fill" && !ParseColour(value, &style->fill)) return false;
    if (name == "stroke" && !ParseColour(value, &style->stroke)) return false;
    if (name == "stroke-width") style->width = std::atof(value.c_str());
    if (name == "stroke-linecap") style->roundCaps = value == "round";
  }
  return true;
}

double Number(const std::map<std::string, std::string>& a, const char* name) {
  auto it = a.find(name);
  return it == a.end() ? 0 : std::atof(it->second.c_str());
}

// The circle's centre of an arc from (x0, y0) to (x1, y1) of radius r (the flags as SVG's).
bool ArcPiece(double x0, double y0, double r, bool large, bool sweep, double x1, double y1,
              Piece* piece) {
  double mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
  double dx = (x1 - x0) / 2, dy = (y1 - y0) / 2;
  double half = std::sqrt(dx * dx + dy * dy);
  if (half == 0 || r < half) return false;
  double h = std::sqrt(r * r - half * half);
  // The centre on the side that the flags choose.
  double sign = large == sweep ? -1 : 1;
  piece->arc = true;
  piece->cx = mx + sign * h * (-dy) / half;
  piece->cy = my + sign * h * dx / half;
  piece->r = r;
  piece->a0 = std::atan2(y0 - piece->cy, x0 - piece->cx);
  double a1 = std::atan2(y1 - piece->cy, x1 - piece->cx);
  double turn = a1 - piece->a0;
  if (sweep && turn < 0) turn += 2 * PI;
  if (!sweep && turn > 0) turn -= 2 * PI;
  piece->sweep = turn;
  piece->x0 = x0, piece->y0 = y0, piece->x1 = x1, piece->y1 = y1;
  return true;
}

// A path's data of M, H, V, L and A commands with absolute coordinates.
bool ParsePath(const std::string& d, std::vector<Piece>* pieces) {
  std::vector<std::string> tokens;
  std::string token;
  for (char c : d + " ") {
    if (c == ' ' || c == ',' || c == '\n' || c == '\t') {
      if (!token.empty()) tokens.push_back(token);
      token.clear();
    } else {
      token += c;
    }
  }
  double x = 0, y = 0;
  size_t i = 0;
  auto number = [&](double* v) {
    if (i >= tokens.size()) return false;
    char* end = nullptr;
    *v = std::strtod(tokens[i].c_str(), &end);
    if (*end != '\0') return false;
    ++i;
    return true;
  };
  while (i < tokens.size()) {
    std::string command = tokens[i++];
    double a = 0, b = 0;
    Piece piece;
    if (command == "M") {
      if (!number(&x) || !number(&y)) return false;
      continue;
    }
    if (command == "H" || command == "V" || command == "L") {
      if (command == "H" && !number(&a)) return false;
      if (command == "V" && !number(&b)) return false;
      if (command == "L" && (!number(&a) || !number(&b))) return false;
      if (command == "H") b = y;
      if (command == "V") a = x;
      piece.x0 = x, piece.y0 = y, piece.x1 = a, piece.y1 = b;
      pieces->push_back(piece);
      x = a, y = b;
      continue;
    }
    if (command == "A") {
      double rx, ry, rotation, large, sweep;
      if (!number(&rx) || !number(&ry) || !number(&rotation) || !number(&large) ||
          !number(&sweep) || !number(&a) || !number(&b) || rx != ry || rotation != 0)
        return false;
      if (!ArcPiece(x, y, rx, large != 0, sweep != 0, a, b, &piece)) return false;
      pieces->push_back(piece);
      x = a, y = b;
      continue;
    }
    return false;
  }
  return true;
}

bool ParseSvg(const std::string& text, std::vector<Shape>* shapes) {
  std::vector<Style> groups{Style{}};
  groups[0].fill = Rgb{0, 0, 0, false};  // SVG's default: black fill, no stroke
  size_t at = 0;
  while ((at = text.find('<', at)) != std::string::npos) {
    if (text.compare(at, 4, "<!--") == 0) {
      at = text.find("-->", at);
      if (at == std::string::npos) return Fail("an unended comment");
      continue;
    }
    size_t end = text.find('>', at);
    if (end == std::string::npos) return Fail("an unended tag");
    std::string tag = text.substr(at + 1, end - at - 1);
    at = end + 1;
    size_t nameEnd = tag.find_first_of(" \t\r\n/");
    std::string name = tag.substr(0, nameEnd);
    auto a = Attributes(nameEnd == std::string::npos ? "" : tag.substr(nameEnd));
    if (name == "?xml" || name == "title" || name == "/title" || name == "/svg") continue;
    if (name == "svg") {
      if (a["viewBox"] != "0 0 128 128") return Fail("the view box is not 0 0 128 128");
      continue;
    }
    if (name == "g") {
      Style style = groups.back();
      if (!ApplyStyle(a, &style)) return Fail("a colour that is no #rrggbb");
      groups.push_back(style);
      continue;
    }
    if (name == "/g") {
      if (groups.size() == 1) return Fail("an unopened group");
      groups.pop_back();
      continue;
    }
    Shape shape;
    shape.kind = Kind::RECT;
    shape.style = groups.back();
    if (!ApplyStyle(a, &shape.style)) return Fail("a colour that is no #rrggbb");
    if (name == "rect") {
      shape.x = Number(a, "x"), shape.y = Number(a, "y");
      shape.w = Number(a, "width"), shape.h = Number(a, "height");
    } else if (name == "circle") {
      shape.kind = Kind::CIRCLE;
      shape.cx = Number(a, "cx"), shape.cy = Number(a, "cy"), shape.r = Number(a, "r");
    } else if (name == "path") {
      shape.kind = Kind::PATH;
      shape.style.fill.none = true;  // the icon's paths are lines only
      if (!ParsePath(a["d"], &shape.pieces)) return Fail("a path of more than lines and arcs");
    } else if (!name.empty() && name[0] != '/') {
      return Fail("an element this tool does not draw: " + name);
    }
    if (name == "rect" || name == "circle" || name == "path") shapes->push_back(shape);
  }
  return true;
}

bool InRect(double px, double py, double x, double y, double w, double h) {
  return px >= x && px < x + w && py >= y && py < y + h;
}

double Distance(double ax, double ay, double bx, double by) {
  return std::hypot(ax - bx, ay - by);
}

// Whether (px, py) lies on the stroke of the piece, `half` the stroke's half width.
bool OnPiece(const Piece& p, double px, double py, double half, bool round) {
  if (round && (Distance(px, py, p.x0, p.y0) <= half || Distance(px, py, p.x1, p.y1) <= half))
    return true;
  if (!p.arc) {
    double dx = p.x1 - p.x0, dy = p.y1 - p.y0;
    double length = std::hypot(dx, dy);
    if (length == 0) return false;
    double along = ((px - p.x0) * dx + (py - p.y0) * dy) / length;
    double across = std::fabs((px - p.x0) * dy - (py - p.y0) * dx) / length;
    return along >= 0 && along <= length && across <= half;
  }
  if (std::fabs(Distance(px, py, p.cx, p.cy) - p.r) > half) return false;
  double turn = std::atan2(py - p.cy, px - p.cx) - p.a0;
  if (p.sweep >= 0) {
    while (turn < 0) turn += 2 * PI;
    return turn <= p.sweep;
  }
  while (turn > 0) turn -= 2 * PI;
  return turn >= p.sweep;
}

// The colour a shape paints at (px, py), or null where it paints nothing.
const Rgb* Paint(const Shape& s, double px, double py) {
  const Style& st = s.style;
  double half = st.width / 2;
  switch (s.kind) {
    case Kind::RECT:
      if (!st.stroke.none &&
          InRect(px, py, s.x - half, s.y - half, s.w + 2 * half, s.h + 2 * half) &&
          !InRect(px, py, s.x + half, s.y + half, s.w - 2 * half, s.h - 2 * half))
        return &st.stroke;
      if (!st.fill.none && InRect(px, py, s.x, s.y, s.w, s.h)) return &st.fill;
      return nullptr;
    case Kind::CIRCLE: {
      double d = Distance(px, py, s.cx, s.cy);
      if (!st.stroke.none && std::fabs(d - s.r) <= half) return &st.stroke;
      if (!st.fill.none && d <= s.r) return &st.fill;
      return nullptr;
    }
    case Kind::PATH:
      if (st.stroke.none) return nullptr;
      for (const Piece& p : s.pieces)
        if (OnPiece(p, px, py, half, st.roundCaps)) return &st.stroke;
      return nullptr;
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  const bool maskable = argc == 5 && std::strcmp(argv[4], "--maskable") == 0;
  const int size = argc == 4 || maskable ? std::atoi(argv[2]) : 0;
  if (size < 1 || size > 1024) {
    std::fprintf(stderr, "usage: tessel-svgpng <icon.svg> <size 1-1024> <out.png> [--maskable]\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) return Fail(std::string("cannot read ") + argv[1]), 1;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<Shape> shapes;
  if (!ParseSvg(text, &shapes)) return 1;
  // The icon's square in the picture: the whole of it, or the square in the safe circle.
  const double side = maskable ? size * SAFE / std::sqrt(2.0) : size;
  const double offset = (size - side) / 2;
  const double unit = VIEW / side;  // view box units a picture pixel
  std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      double r = 0, g = 0, b = 0, covered = 0;
      for (int sy = 0; sy < SAMPLES; ++sy)
        for (int sx = 0; sx < SAMPLES; ++sx) {
          double px = (x + (sx + 0.5) / SAMPLES - offset) * unit;
          double py = (y + (sy + 0.5) / SAMPLES - offset) * unit;
          const Rgb* top = nullptr;
          for (const Shape& shape : shapes)
            if (const Rgb* c = Paint(shape, px, py)) top = c;
          if (top == nullptr) continue;  // transparent, or the maskable's black
          r += top->r, g += top->g, b += top->b, covered += 1;
        }
      const double all = SAMPLES * SAMPLES;
      uint8_t* out = &rgba[(static_cast<size_t>(y) * size + x) * 4];
      if (maskable) {  // on black, opaque
        out[0] = static_cast<uint8_t>(std::lround(255 * r / all));
        out[1] = static_cast<uint8_t>(std::lround(255 * g / all));
        out[2] = static_cast<uint8_t>(std::lround(255 * b / all));
        out[3] = 0xFF;
      } else if (covered > 0) {  // the covered samples' colour, as much as they cover
        out[0] = static_cast<uint8_t>(std::lround(255 * r / covered));
        out[1] = static_cast<uint8_t>(std::lround(255 * g / covered));
        out[2] = static_cast<uint8_t>(std::lround(255 * b / covered));
        out[3] = static_cast<uint8_t>(std::lround(255 * covered / all));
      }
    }
  if (!WritePngFile(argv[3], size, size, 4, rgba.data()))
    return Fail(std::string("cannot write ") + argv[3]), 1;
  return 0;
}
