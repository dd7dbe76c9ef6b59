// The record of a game in progress. The text, line by line:
//   tessel-game 1
//   cells C0 .. C48        the 49 cell values, index a*7+b
//   white ISCOMPUTER LOST INHAND
//   black ISCOMPUTER LOST INHAND
//   flags GAMEFLAGS
//   clocks WHITE BLACK     seconds
//   undo FA FB TA TB REMOVES RA RB
//   blink A0 B0 A1 B1 A2 B2
//   sum XXXXXXXX           FNV-1a of every byte before this line, 8 lower-case hex digits
// Numbers are plain decimal without sign; every line ends with a line feed.
#include "store/session.h"

#include <cstdio>
#include <vector>

#include "app/clocks.h"
#include "game/rules.h"
#include "game/undo.h"
#include "platform/session.h"

namespace {

constexpr const char* MAGIC = "tessel-game";
constexpr int CELL_COUNT = BOARD_SIZE * BOARD_SIZE;
// The bits a record may carry: GF_REMOVING stays set after a removal until the next turn.
constexpr uint32_t RECORD_FLAGS =
    GF_RUNNING | GF_WHITE_TO_MOVE | GF_PLACING | GF_JUMPING | GF_REMOVING | GF_TURN_DONE;
constexpr uint32_t MAX_NUMBER = 0x7FFFFFFF;  // every number fits an int32_t

uint32_t Fnv1a(const char* data, size_t bytes) {
  uint32_t hash = 2166136261u;
  for (size_t i = 0; i < bytes; ++i) {
    hash ^= static_cast<unsigned char>(data[i]);
    hash *= 16777619u;
  }
  return hash;
}

void AppendLine(std::string* text, const char* name, const std::vector<int64_t>& numbers) {
  *text += name;
  for (int64_t n : numbers) *text += " " + std::to_string(n);
  *text += "\n";
}

// The reader's position in the text and the first fault it met.
struct Reader {
  const std::string& text;
  size_t at = 0;
  std::string error;
};

bool Fail(Reader* r, const std::string& reason) {
  if (r->error.empty()) r->error = reason;
  return false;
}

// The next line without its line feed; false at the end or for a line without one.
bool NextLine(Reader* r, std::string* line) {
  const size_t end = r->text.find('\n', r->at);
  if (end == std::string::npos) return Fail(r, "the record is cut short");
  line->assign(r->text, r->at, end - r->at);
  r->at = end + 1;
  return true;
}

// A plain decimal number of at most 10 digits, no larger than MAX_NUMBER.
bool ParseNumber(const std::string& word, uint32_t* value) {
  if (word.empty() || word.size() > 10) return false;
  uint64_t n = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + static_cast<uint64_t>(c - '0');
  }
  if (n > MAX_NUMBER) return false;
  *value = static_cast<uint32_t>(n);
  return true;
}

// A line "name N1 N2 ..." with exactly `count` numbers, separated by single spaces.
bool ReadNumbers(Reader* r, const char* name, size_t count, std::vector<int32_t>* numbers) {
  std::string line;
  if (!NextLine(r, &line)) return false;
  const std::string head = std::string(name) + " ";
  if (line.compare(0, head.size(), head) != 0) return Fail(r, std::string("no ") + name + " line");
  numbers->clear();
  size_t at = head.size();
  while (numbers->size() < count) {
    size_t end = line.find(' ', at);
    if (end == std::string::npos) end = line.size();
    uint32_t value = 0;
    if (!ParseNumber(line.substr(at, end - at), &value))
      return Fail(r, std::string("a bad number in the ") + name + " line");
    numbers->push_back(static_cast<int32_t>(value));
    at = end + 1;
    if (end == line.size()) break;
  }
  if (numbers->size() != count || at <= line.size())
    return Fail(r, std::string("the ") + name + " line holds " +
                       (numbers->size() != count ? "too few" : "too many") + " numbers");
  return true;
}

bool ReadHeader(Reader* r) {
  std::string line;
  if (!NextLine(r, &line)) return false;
  const std::string magic = std::string(MAGIC) + " ";
  if (line.compare(0, magic.size(), magic) != 0) return Fail(r, "not a record of a game");
  uint32_t version = 0;
  if (!ParseNumber(line.substr(magic.size()), &version)) return Fail(r, "no version");
  if (version != GAME_RECORD_VERSION)
    return Fail(r, "version " + std::to_string(version) + " is not this program's");
  return true;
}

// The sum line must close the text, and match the bytes before it.
bool CheckSum(Reader* r) {
  const size_t body = r->at;
  std::string line;
  if (!NextLine(r, &line)) return false;
  if (r->at != r->text.size()) return Fail(r, "text after the sum");
  char expected[16];
  std::snprintf(expected, sizeof expected, "sum %08x",
                static_cast<unsigned>(Fnv1a(r->text.data(), body)));
  if (line != expected) return Fail(r, "the sum does not match: the record is damaged");
  return true;
}

GridPoint PointOf(const std::vector<int32_t>& n, size_t i) {
  return GridPoint{n[i], n[i + 1]};
}

bool ReadParts(Reader* r, GameRecord* g) {
  std::vector<int32_t> n;
  if (!ReadNumbers(r, "cells", CELL_COUNT, &n)) return false;
  for (int i = 0; i < CELL_COUNT; ++i) g->board.cell[i / BOARD_SIZE][i % BOARD_SIZE] = n[i];
  const char* sides[2] = {"white", "black"};
  for (int side = WHITE; side <= BLACK; ++side) {
    if (!ReadNumbers(r, sides[side], 3, &n)) return false;
    g->players[side] = PlayerInfo{n[0], n[1], n[2]};
  }
  if (!ReadNumbers(r, "flags", 1, &n)) return false;
  g->flags = static_cast<uint32_t>(n[0]);
  if (!ReadNumbers(r, "clocks", 2, &n)) return false;
  g->whiteClock = n[0];
  g->blackClock = n[1];
  if (!ReadNumbers(r, "undo", 7, &n)) return false;
  g->undo = Move{PointOf(n, 0), PointOf(n, 2), n[4], PointOf(n, 5)};
  if (!ReadNumbers(r, "blink", 6, &n)) return false;
  for (int k = 0; k < 3; ++k) g->blinkRow[k] = PointOf(n, 2 * static_cast<size_t>(k));
  return true;
}

bool OnGrid(GridPoint p) {
  return p.a >= 0 && p.a < BOARD_SIZE && p.b >= 0 && p.b < BOARD_SIZE;
}

bool SamePoint(GridPoint p, GridPoint q) {
  return p.a == q.a && p.b == q.b;
}

int32_t Cell(const GameRecord& g, GridPoint p) {
  return g.board.cell[p.a][p.b];
}

std::string CellFault(const GameRecord& g, int counts[2]) {
  for (int a = 0; a < BOARD_SIZE; ++a)
    for (int b = 0; b < BOARD_SIZE; ++b) {
      const int32_t cell = g.board.cell[a][b];
      if (!IsPoint(a, b)) {
        if (cell != 0) return "a cell off the points is not empty";
        continue;
      }
      if (cell == EMPTY_POINT) continue;
      if ((cell | CELL_IN_ROW | CELL_WHITE) != (BLACK_PIECE | CELL_IN_ROW | CELL_WHITE) ||
          !(cell & CELL_OCCUPIED))
        return "a point holds an unknown value";
      ++counts[(cell & CELL_WHITE) ? WHITE : BLACK];
    }
  return "";
}

std::string PlayerFault(const GameRecord& g, const int counts[2]) {
  for (int side = WHITE; side <= BLACK; ++side) {
    const PlayerInfo& p = g.players[side];
    if (p.isComputer != 0 && p.isComputer != 1) return "a player is neither person nor computer";
    if (p.lost < 0 || p.lost >= LOSS_COUNT) return "a side has lost too many pieces";
    if (p.inHand < 0 || p.inHand > PIECES_PER_SIDE) return "a side has too many pieces in hand";
    if (counts[side] + p.lost + p.inHand != PIECES_PER_SIDE)
      return "a side's pieces do not add up to nine";
  }
  return "";
}

// A running game whose turn is done, its phase bits those its mover's turn began with.
std::string FlagFault(const GameRecord& g) {
  const uint32_t f = g.flags;
  if ((f & ~RECORD_FLAGS) != 0) return "the flags hold a bit a kept game cannot have";
  if ((f & (GF_RUNNING | GF_TURN_DONE)) != (GF_RUNNING | GF_TURN_DONE))
    return "the flags are not those of a running game whose turn is done";
  const PlayerInfo& mover = g.players[(f & GF_WHITE_TO_MOVE) ? WHITE : BLACK];
  if (f & GF_PLACING) {
    if (f & GF_JUMPING) return "the flags say placing and jumping at once";
    if (mover.inHand >= PIECES_PER_SIDE) return "a placing mover has placed nothing";
    return "";
  }
  if (mover.inHand != 0) return "a mover with pieces in hand is not placing";
  if (((f & GF_JUMPING) != 0) != (mover.lost == JUMP_LOST))
    return "the jumping flag does not match the mover's pieces";
  return "";
}

// Empty, or a person's move of this turn: its piece at `to`, its source empty or the hand,
// and a removal's point empty.
std::string UndoFault(const GameRecord& g) {
  const Move& u = g.undo;
  if (SamePoint(u.from, NO_MOVE_POINT) && SamePoint(u.to, NO_MOVE_POINT) && u.removes == 0 &&
      SamePoint(u.removed, NO_MOVE_POINT))
    return "";
  const int mover = (g.flags & GF_WHITE_TO_MOVE) ? WHITE : BLACK;
  if (g.players[mover].isComputer != 0) return "a computer's move in the undo record";
  const int32_t colour = mover == WHITE ? CELL_WHITE : 0;
  if (!IsPoint(u.to.a, u.to.b) || !(Cell(g, u.to) & CELL_OCCUPIED) ||
      (Cell(g, u.to) & CELL_WHITE) != colour)
    return "the undo record's target holds no piece of the mover";
  const bool placing = (g.flags & GF_PLACING) != 0;
  // A piece from the hand: dragged from the box, or double-tapped onto the column a.
  if (u.from.b == HAND) {
    if (u.from.a != HAND && (u.from.a < 0 || u.from.a >= BOARD_SIZE))
      return "the undo record's hand is off the board";
    if (!placing) return "the undo record places a piece outside placing";
  } else if (placing || !IsPoint(u.from.a, u.from.b) || Cell(g, u.from) != EMPTY_POINT) {
    return "the undo record's source is no empty point";
  }
  if (u.removes == 1) {
    if (!IsPoint(u.removed.a, u.removed.b) || Cell(g, u.removed) != EMPTY_POINT)
      return "the undo record's removal is no empty point";
    if (g.players[1 - mover].lost < 1) return "the undo record removes what was not lost";
  } else if (u.removes != 0 || !OnGrid(u.removed)) {
    return "the undo record's removal is malformed";
  }
  return "";
}

}  // namespace

GameRecord CurrentGameRecord() {
  GameRecord g{};
  g.board = gameBoard;
  g.players[WHITE] = playerInfo[WHITE];
  g.players[BLACK] = playerInfo[BLACK];
  g.flags = GameFlags;
  g.whiteClock = whiteClock;
  g.blackClock = blackClock;
  g.undo = UndoRecord;
  for (int k = 0; k < 3; ++k) g.blinkRow[k] = blinkPoints[k];
  return g;
}

std::string WriteGameRecord(const GameRecord& g) {
  std::string text = std::string(MAGIC) + " " + std::to_string(GAME_RECORD_VERSION) + "\n";
  std::vector<int64_t> cells;
  for (const auto& column : g.board.cell)
    for (int32_t cell : column) cells.push_back(cell);
  AppendLine(&text, "cells", cells);
  for (int side = WHITE; side <= BLACK; ++side) {
    const PlayerInfo& p = g.players[side];
    AppendLine(&text, side == WHITE ? "white" : "black", {p.isComputer, p.lost, p.inHand});
  }
  AppendLine(&text, "flags", {g.flags});
  AppendLine(&text, "clocks", {g.whiteClock, g.blackClock});
  const Move& u = g.undo;
  AppendLine(&text, "undo",
             {u.from.a, u.from.b, u.to.a, u.to.b, u.removes, u.removed.a, u.removed.b});
  std::vector<int64_t> blink;
  for (const GridPoint& p : g.blinkRow) {
    blink.push_back(p.a);
    blink.push_back(p.b);
  }
  AppendLine(&text, "blink", blink);
  char sum[16];
  std::snprintf(sum, sizeof sum, "sum %08x\n",
                static_cast<unsigned>(Fnv1a(text.data(), text.size())));
  return text + sum;
}

bool ReadGameRecord(const std::string& text, GameRecord* record, std::string* error) {
  if (text.size() > GAME_RECORD_MAX_BYTES) {
    *error = "the record is too long";
    return false;
  }
  Reader r{text, 0, {}};
  GameRecord g{};
  if (!ReadHeader(&r) || !ReadParts(&r, &g) || !CheckSum(&r)) {
    *error = r.error;
    return false;
  }
  if (std::string fault = GameRecordFault(g); !fault.empty()) {
    *error = fault;
    return false;
  }
  *record = g;
  return true;
}

std::string GameRecordFault(const GameRecord& g) {
  int counts[2] = {0, 0};
  std::string fault = CellFault(g, counts);
  if (fault.empty()) fault = PlayerFault(g, counts);
  if (fault.empty()) fault = FlagFault(g);
  if (fault.empty() && (g.whiteClock < 0 || g.whiteClock >= CLOCK_WRAP || g.blackClock < 0 ||
                        g.blackClock >= CLOCK_WRAP))
    fault = "a clock is out of range";
  if (fault.empty()) fault = UndoFault(g);
  if (fault.empty())
    for (const GridPoint& p : g.blinkRow)
      if (!IsPoint(p.a, p.b)) fault = "the blinking row holds a point off the board";
  return fault;
}

void InstallGameRecord(const GameRecord& g) {
  gameBoard = g.board;
  playerInfo[WHITE] = g.players[WHITE];
  playerInfo[BLACK] = g.players[BLACK];
  GameFlags = g.flags;
  whiteClock = g.whiteClock;
  blackClock = g.blackClock;
  UndoRecord = g.undo;
  for (int k = 0; k < 3; ++k) blinkPoints[k] = g.blinkRow[k];
}

void KeepGameInProgress() {
  if (!HostKeepsGames()) return;
  GameRecord record = CurrentGameRecord();
  // A computer's move shown at once is done before the next-player step that made it has
  // emptied the undo record of the person before: nothing can be taken back in that turn.
  if (record.players[(record.flags & GF_WHITE_TO_MOVE) ? WHITE : BLACK].isComputer != 0)
    record.undo = Move{NO_MOVE_POINT, NO_MOVE_POINT, 0, NO_MOVE_POINT};
  const std::string text = WriteGameRecord(record);
  KeepGame(text.data(), text.size());
}

void DropGameInProgress() {
  DropKeptGame();
}

bool TakeKeptGame() {
  std::string text;
  if (!HostKeepsGames() || !KeptGame(&text)) return false;
  GameRecord record;
  std::string error;
  if (!ReadGameRecord(text, &record, &error)) {
    std::fprintf(stderr, "tessel: the kept game is not taken up: %s\n", error.c_str());
    DropKeptGame();
    return false;
  }
  InstallGameRecord(record);
  return true;
}
