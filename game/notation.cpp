// The common notation. The grid's row b = 0 is drawn at the top, so row 1 of the notation
// is b = 6 and row 7 is b = 0; the column a is drawn from the left, so a = 0 is column a.
#include "game/notation.h"

#include "game/board.h"

namespace {

// Column letters start at a = 0; row digit '1' stands for b = 6.
constexpr char FIRST_COLUMN = 'a';
constexpr char FIRST_ROW = '1';

// The text in quotes for a message, with anything unprintable as \xHH and long text cut.
std::string Quoted(std::string_view text) {
  // At most 20 bytes are shown; escaping backslash and quote as \xHH keeps the quoted text
  // unambiguous, so a newline inside text appears as \x0a.
  constexpr size_t MAX_SHOWN = 20;
  constexpr char HEX[] = "0123456789abcdef";
  std::string shown(1, '"');
  for (unsigned char c : text.substr(0, MAX_SHOWN)) {
    if (c < 0x20 || c >= 0x7F || c == '\\' || c == '"') {
      shown += "\\x";
      shown += HEX[c >> 4];
      shown += HEX[c & 0xF];
    } else {
      shown.push_back(static_cast<char>(c));
    }
  }
  if (text.size() > MAX_SHOWN) shown += "...";
  shown.push_back('"');
  return shown;
}

}  // namespace

std::string PointName(GridPoint point) {
  // Non-points give "", so MoveText can produce text such as "-d1" for a Move that is off the
  // grid.
  if (!IsPoint(point.a, point.b)) return "";
  std::string name;
  name.push_back(static_cast<char>(FIRST_COLUMN + point.a));
  name.push_back(static_cast<char>(FIRST_ROW + (BOARD_SIZE - 1 - point.b)));
  return name;
}

bool ReadPoint(std::string_view text, GridPoint& point, std::string& error) {
  // Length and ranges are checked before the point is built; "h1" fails here, while "d4" passes
  // here and fails below as the centre.
  if (text.size() != 2 || text[0] < FIRST_COLUMN || text[0] >= FIRST_COLUMN + BOARD_SIZE ||
      text[1] < FIRST_ROW || text[1] >= FIRST_ROW + BOARD_SIZE) {
    error = Quoted(text) + " is not a point name (a column a to g and a row 1 to 7, as d6)";
    return false;
  }
  // Digits count up from the bottom: "a1" gives (0,6) and "d4" gives (3,3).
  const GridPoint p{text[0] - FIRST_COLUMN, BOARD_SIZE - 1 - (text[1] - FIRST_ROW)};
  if (!IsPoint(p.a, p.b)) {
    error = Quoted(text) + " is not a point of the board";
    return false;
  }
  point = p;
  return true;
}

std::string MoveText(const Move& move, bool placing) {
  std::string text = placing ? PointName(move.to) : PointName(move.from) + "-" + PointName(move.to);
  if (move.removes) text += "x" + PointName(move.removed);
  return text;
}

bool ReadMoveText(std::string_view text, ReadMove& result, std::string& error) {
  const std::string_view whole = text;
  ReadMove read{};
  // Point names hold no 'x', so the first one splits off the removal; any later 'x' stays in
  // removal and fails ReadPoint on its length.
  size_t cut = text.find('x');
  std::string_view removal;
  if (cut != std::string_view::npos) {
    removal = text.substr(cut + 1);
    text = text.substr(0, cut);
    if (removal.empty()) {
      error = Quoted(whole) + ": a removal needs a point after x";
      return false;
    }
  }
  // Catches text such as "xd5", which names no move before the removal.
  if (text.empty()) {
    error = Quoted(whole) + " names no move (d6, f2-f4 or f2-f4xd5)";
    return false;
  }
  // Only the first dash splits; "f2-f4-f6" leaves "f4-f6" as the target, which fails on its
  // length.
  size_t dash = text.find('-');
  std::string why;
  if (dash == std::string_view::npos) {
    read.placement = true;
    if (!ReadPoint(text, read.move.to, why)) {
      error = Quoted(whole) + ": " + why;
      return false;
    }
    // Copying to into from makes a read placement match the form of the computer's moves.
    read.move.from = read.move.to;
  } else {
    if (!ReadPoint(text.substr(0, dash), read.move.from, why) ||
        !ReadPoint(text.substr(dash + 1), read.move.to, why)) {
      error = Quoted(whole) + ": " + why;
      return false;
    }
    if (read.move.from.a == read.move.to.a && read.move.from.b == read.move.to.b) {
      error = Quoted(whole) + ": a move needs two different points";
      return false;
    }
  }
  // The removal is read last, so a fault in the move itself is reported before one in the removal.
  if (cut != std::string_view::npos) {
    if (!ReadPoint(removal, read.move.removed, why)) {
      error = Quoted(whole) + ": " + why;
      return false;
    }
    read.move.removes = 1;
    if (read.move.removed.a == read.move.to.a && read.move.removed.b == read.move.to.b) {
      error = Quoted(whole) + ": a piece cannot remove itself";
      return false;
    }
  }
  // result is written only on success; on failure it keeps its old value and error holds the
  // reason.
  result = read;
  return true;
}
