// Reading and checking positions given as text.
#include "tools/engine/position.h"

#include <cstdint>
#include <vector>

#include "platform/random.h"

namespace {

// Every GameFlags bit that flags= may carry. ParseFlags refuses a value with any bit outside this
// set.
constexpr uint32_t KNOWN_FLAGS = GF_RUNNING | GF_ANIMATING | GF_WHITE_TO_MOVE | GF_PLACING |
                                 GF_JUMPING | GF_REMOVING | GF_TURN_DONE;
// The largest lost count ParsePlayer accepts for either side.
constexpr int MAX_LOST = 7;

// A decimal number without sign in 0..limit; false for anything else.
bool ParseNumber(std::string_view text, uint64_t limit, uint64_t& value) {
  // The limit is tested after ParseSeed succeeds. Callers pass UINT32_MAX for whole 32-bit values,
  // or a small bound for a player's fields.
  return ParseSeed(text, &value) && value <= limit;
}

// Always returns at least one part. Empty text gives one empty part, and "1,,2" gives "1", "",
// "2", so empty values still count toward the value totals.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    size_t end = text.find(separator, start);
    // On the last piece end is npos, and substr with npos takes the rest of the text.
    parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// The text in quotes, cut short when long.
// A piece of the input for a message: at most 20 bytes, quoted, with control bytes, NUL
// and bytes above 127 written as \xHH, so that bad input never reaches the terminal raw
// and never cuts the message short.
std::string Shown(std::string_view text) {
  constexpr size_t MAX_SHOWN = 20;
  constexpr char HEX[] = "0123456789abcdef";
  std::string shown(1, '\'');
  for (unsigned char c : text.substr(0, MAX_SHOWN)) {
    // The backslash is escaped as well, so every "\x" in the message comes from this function. For
    // example, a newline byte shows as \x0a.
    if (c < 0x20 || c >= 0x7F || c == '\\') {
      shown += "\\x";
      shown += HEX[c >> 4];
      shown += HEX[c & 0xF];
    } else {
      shown.push_back(static_cast<char>(c));
    }
  }
  // The limit counts input bytes, so an escaped piece can still be up to four times as long inside
  // the quotes.
  if (text.size() > MAX_SHOWN) shown.append("...");
  shown.push_back('\'');
  return shown;
}

// A cell that is not a point must be 0. A point must hold one of the five values listed in
// ParseCells' message.
bool ValidCell(int a, int b, uint64_t value) {
  if (!IsPoint(a, b)) return value == 0;
  return value == EMPTY_POINT || value == BLACK_PIECE || value == WHITE_PIECE ||
         value == (BLACK_PIECE | CELL_IN_ROW) || value == (WHITE_PIECE | CELL_IN_ROW);
}

bool ParseCells(std::string_view text, Board& board, std::string& error) {
  std::vector<std::string_view> values = Split(text, ',');
  if (values.size() != BOARD_SIZE * BOARD_SIZE) {
    error = "cells= needs 49 values, found " + std::to_string(values.size());
    return false;
  }
  for (int i = 0; i < BOARD_SIZE * BOARD_SIZE; ++i) {
    // Row-major: with 49 cells, i=10 gives a=1, b=3, matching the a*7+b index of the text form.
    int a = i / BOARD_SIZE;
    int b = i % BOARD_SIZE;
    uint64_t value = 0;
    std::string where =
        "cell " + std::to_string(i) + " (a=" + std::to_string(a) + ", b=" + std::to_string(b) + ")";
    // The number may be as large as 32 bits here. ValidCell then narrows it, so only a valid value
    // reaches the int32_t cast.
    if (!ParseNumber(values[i], UINT32_MAX, value)) {
      error = where + ": " + Shown(values[i]) + " is not a number from 0 to 4294967295";
      return false;
    }
    if (!ValidCell(a, b, value)) {
      error = where + ": " + std::to_string(value) + " is not a valid cell there (" +
              (IsPoint(a, b) ? "a point holds 1, 3, 7, 11 or 15" : "not a point: only 0") + ")";
      return false;
    }
    // Cells are written as they pass. On a later failure the board stays partly filled, but
    // ParsePosition then returns false.
    board.cell[a][b] = static_cast<int32_t>(value);
  }
  return true;
}

bool ParseFlags(std::string_view text, uint32_t& flags, std::string& error) {
  uint64_t value = 0;
  if (!ParseNumber(text, UINT32_MAX, value)) {
    error = "flags=" + Shown(text) + " is not a number from 0 to 4294967295";
    return false;
  }
  flags = static_cast<uint32_t>(value);
  // Any bit outside KNOWN_FLAGS fails, even when the placing/jumping rule below would hold.
  if (flags & ~KNOWN_FLAGS) {
    error = "flags=" + std::to_string(flags) + " has bits that are no game flag";
    return false;
  }
  // Both bits are known, but a position may not be placing and jumping at once.
  if ((flags & GF_PLACING) && (flags & GF_JUMPING)) {
    error = "flags=" + std::to_string(flags) + " sets placing and jumping together";
    return false;
  }
  return true;
}

bool ParsePlayer(std::string_view key, std::string_view text, PlayerInfo& player,
                 std::string& error) {
  std::vector<std::string_view> values = Split(text, ',');
  if (values.size() != 3) {
    error = std::string(key) + "= needs isComputer,lost,inHand, found " +
            std::to_string(values.size()) + " values";
    return false;
  }
  const char* names[3] = {"isComputer", "lost", "inHand"};
  // Limits in value order: isComputer 0..1, lost 0..MAX_LOST, inHand 0..PIECES_PER_SIDE. For
  // example, "white=0,8,0" fails with "white lost '8' is not a number from 0 to 7".
  const uint64_t limits[3] = {1, MAX_LOST, PIECES_PER_SIDE};
  // Pointers into player let one loop check and store all three values.
  int32_t* fields[3] = {&player.isComputer, &player.lost, &player.inHand};
  for (int i = 0; i < 3; ++i) {
    uint64_t value = 0;
    if (!ParseNumber(values[i], limits[i], value)) {
      error = std::string(key) + " " + names[i] + " " + Shown(values[i]) +
              " is not a number from 0 to " + std::to_string(limits[i]);
      return false;
    }
    *fields[i] = static_cast<int32_t>(value);
  }
  return true;
}

// Counts occupied cells by colour. Each side needs board + lost + inHand == PIECES_PER_SIDE, so 5
// on the board, 2 lost and 2 in hand passes.
bool CheckCounts(const Position& position, std::string& error) {
  int onBoard[2] = {0, 0};
  for (const auto& column : position.board.cell)
    for (int32_t cell : column)
      if (cell & CELL_OCCUPIED) ++onBoard[(cell & CELL_WHITE) ? WHITE : BLACK];
  const char* names[2] = {"white", "black"};
  // names[side] and onBoard[side] are indexed by side, the same way as players[].
  for (int side = WHITE; side <= BLACK; ++side) {
    const PlayerInfo& p = position.players[side];
    int total = onBoard[side] + p.lost + p.inHand;
    if (total != PIECES_PER_SIDE) {
      error = std::string(names[side]) + ": " + std::to_string(onBoard[side]) +
              " on the board + lost " + std::to_string(p.lost) + " + inHand " +
              std::to_string(p.inHand) + " = " + std::to_string(total) + ", not 9";
      return false;
    }
  }
  return true;
}

}  // namespace

// Resets position, then reads blank-separated key=value fields in any order, each exactly once.
// After a failure, position may be partly filled.
bool ParsePosition(std::string_view line, Position& position, std::string& error) {
  position = {};
  const char* keys[4] = {"cells", "flags", "white", "black"};
  bool seen[4] = {false, false, false, false};
  size_t i = 0;
  while (i < line.size()) {
    // '\r' counts as a blank, so a line ending in CRLF still parses.
    if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
      ++i;
      continue;
    }
    size_t end = line.find_first_of(" \t\r", i);
    std::string_view field = line.substr(i, end == std::string_view::npos ? end : end - i);
    i = end == std::string_view::npos ? line.size() : end;
    // The key ends at the first '='. Further '=' stay in the value and fail its own parser.
    size_t equals = field.find('=');
    std::string_view key = field.substr(0, equals);
    // k == 4 after this search means the key is none of the four.
    int k = 0;
    while (k < 4 && key != keys[k]) ++k;
    // A bare "cells" matches a key but has no '=', so it is rejected here too.
    if (equals == std::string_view::npos || k == 4) {
      error = "unknown field " + Shown(field) + " (expected cells=, flags=, white=, black=)";
      return false;
    }
    if (seen[k]) {
      error = std::string(keys[k]) + "= given twice";
      return false;
    }
    seen[k] = true;
    std::string_view value = field.substr(equals + 1);
    // k picks the parser: 0 cells, 1 flags, 2 and 3 players[0] and players[1] with "white" and
    // "black" as the key in messages.
    bool ok = k == 0   ? ParseCells(value, position.board, error)
              : k == 1 ? ParseFlags(value, position.flags, error)
                       : ParsePlayer(keys[k], value, position.players[k - 2], error);
    if (!ok) return false;
  }
  // Missing fields are reported only after every present field has parsed, so a bad value is named
  // first.
  for (int k = 0; k < 4; ++k)
    if (!seen[k]) {
      error = std::string("missing ") + keys[k] + "=";
      return false;
    }
  // CheckCounts comes last because it needs the board and both players.
  return CheckCounts(position, error);
}

// Copies into the live globals with no checks of its own. The position should be one that
// ParsePosition accepted.
void InstallPosition(const Position& position) {
  gameBoard = position.board;
  SetGameFlags(position.flags);
  playerInfo[WHITE] = position.players[WHITE];
  playerInfo[BLACK] = position.players[BLACK];
}
