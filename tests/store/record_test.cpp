// The record of a game in progress: what is written reads back exactly, the live game goes
// into a record and back, and every damaged, foreign or impossible record is refused whole.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/clocks.h"
#include "game/rules.h"
#include "game/undo.h"
#include "store/session.h"

namespace {

// A running game in the placing phase: white, a person, has just placed at (6, 0), closing
// the top row, and taken black's piece from (3, 6); black is the computer.
GameRecord WhiteRemovedAfterARow() {
  // Value initialization zeroes the record, then every point of the grid is marked empty and the
  // cells off the points stay 0, as the reader requires.
  GameRecord g{};
  for (int a = 0; a < BOARD_SIZE; ++a)
    for (int b = 0; b < BOARD_SIZE; ++b) g.board.cell[a][b] = IsPoint(a, b) ? EMPTY_POINT : 0;
  for (GridPoint p : {GridPoint{0, 0}, {3, 0}, {6, 0}})
    g.board.cell[p.a][p.b] = WHITE_PIECE | CELL_IN_ROW;
  g.board.cell[0][3] = BLACK_PIECE;
  g.board.cell[4][4] = BLACK_PIECE;
  // The text writes these as kind, lost and in hand; each side's lost, in hand and on the board
  // add to nine: white 0 + 6 + 3, black 1 + 6 + 2.
  g.players[WHITE] = {0, 0, 6};
  g.players[BLACK] = {1, 1, 6};
  // These flags are written as flags 4365 in the text, the value the refused cases below alter.
  g.flags = GF_RUNNING | GF_WHITE_TO_MOVE | GF_PLACING | GF_REMOVING | GF_TURN_DONE;
  g.whiteClock = 75;
  // 5999 is the highest clock the reader takes; 6000, 100 minutes, is refused.
  g.blackClock = 5999;
  // The undo move is from the hand below the centre column to (6, 0), with 1 marking the removal
  // at (3, 6); the text writes it as undo 3 10 6 0 1 3 6.
  g.undo = Move{{CENTRE, HAND}, {6, 0}, 1, {3, 6}};
  // The blinking row is the closed top row, in the order the text writes it: blink 6 0 0 0 3 0.
  g.blinkRow[0] = {6, 0};
  g.blinkRow[1] = {0, 0};
  g.blinkRow[2] = {3, 0};
  return g;
}

// The sliding phase after the computer's move: black, three pieces left, jumped; the undo
// record is empty.
GameRecord BlackJumped() {
  GameRecord g{};
  for (int a = 0; a < BOARD_SIZE; ++a)
    for (int b = 0; b < BOARD_SIZE; ++b) g.board.cell[a][b] = IsPoint(a, b) ? EMPTY_POINT : 0;
  for (GridPoint p : {GridPoint{0, 0}, {3, 1}, {6, 6}, {1, 5}})
    g.board.cell[p.a][p.b] = WHITE_PIECE;
  for (GridPoint p : {GridPoint{0, 3}, {4, 4}, {5, 5}}) g.board.cell[p.a][p.b] = BLACK_PIECE;
  // Black has lost six, holds none and has three on the board, which the jumping flag must match;
  // white has four on the board.
  g.players[WHITE] = {0, 5, 0};
  g.players[BLACK] = {1, 6, 0};
  g.flags = GF_RUNNING | GF_JUMPING | GF_TURN_DONE;
  g.whiteClock = 0;
  g.blackClock = 12;
  // An empty undo record uses NO_MOVE_POINT for every point and 0 for the removal.
  g.undo = Move{NO_MOVE_POINT, NO_MOVE_POINT, 0, NO_MOVE_POINT};
  return g;
}

bool Same(const GameRecord& x, const GameRecord& y) {
  // Beyond the written text, the board and flags are compared byte for byte.
  return WriteGameRecord(x) == WriteGameRecord(y) &&
         std::memcmp(&x.board, &y.board, sizeof x.board) == 0 && x.flags == y.flags;
}

// The text with its sum made right again, so that a change is judged by its content.
std::string Resummed(std::string text) {
  // The last "sum " starts the sum line, so the text is cut there and the sum is worked out again
  // over every byte before it.
  const size_t sum = text.rfind("sum ");
  text.resize(sum);
  const size_t body = text.size();
  // 32-bit FNV-1a over each byte taken as unsigned: xor in the byte, then multiply by the FNV
  // prime.
  uint32_t hash = 2166136261u;
  for (size_t i = 0; i < body; ++i) {
    hash ^= static_cast<unsigned char>(text[i]);
    hash *= 16777619u;
  }
  char line[16];
  // Eight lower-case hex digits and a line feed: 14 characters and the terminator fit the 16.
  std::snprintf(line, sizeof line, "sum %08x\n", static_cast<unsigned>(hash));
  return text + line;
}

// Replaces the first occurrence of `from` in the text.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  // A missing pattern fails here, so a case never quietly tests the good record instead.
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(GameRecordTest, WrittenRecordsReadBackExactly) {
  for (const GameRecord& g : {WhiteRemovedAfterARow(), BlackJumped()}) {
    const std::string text = WriteGameRecord(g);
    GameRecord back{};
    std::string error;
    // On failure the reader's error and the whole text are printed.
    ASSERT_TRUE(ReadGameRecord(text, &back, &error)) << error << "\n" << text;
    EXPECT_TRUE(Same(g, back));
    // The undo move and a blinking point are also checked directly, beyond what Same compares.
    EXPECT_EQ(std::memcmp(&g.undo, &back.undo, sizeof g.undo), 0);
    EXPECT_EQ(back.blinkRow[2].a, g.blinkRow[2].a);
  }
}

// A piece placed from the box by a drag has the hand at (3, 10); by a double tap, the hand
// below the column tapped.
TEST(GameRecordTest, APlacementFromTheHandIsReadWhereverItWasTapped) {
  // Columns 0, 3 and 6 and HAND itself must each read back as written.
  for (int32_t a : {0, 3, 6, HAND}) {
    GameRecord g = WhiteRemovedAfterARow();
    g.undo.from = {a, HAND};
    GameRecord back{};
    std::string error;
    EXPECT_TRUE(ReadGameRecord(WriteGameRecord(g), &back, &error)) << a << ": " << error;
    EXPECT_EQ(back.undo.from.a, a);
  }
}

TEST(GameRecordTest, TheTextStartsWithItsMagicAndVersionAndEndsWithItsSum) {
  const std::string text = WriteGameRecord(WhiteRemovedAfterARow());
  // rfind from 0 matches only at the start: the magic, the version and the start of the cells line
  // come first.
  EXPECT_EQ(text.rfind("tessel-game 1\ncells ", 0), 0u);
  EXPECT_NE(text.find("\nwhite 0 0 6\nblack 1 1 6\nflags 4365\nclocks 75 5999\n"
                      "undo 3 10 6 0 1 3 6\nblink 6 0 0 0 3 0\nsum "),
            std::string::npos)
      << text;
  EXPECT_EQ(text.back(), '\n');
  // The written record stays within the reader's length limit, which the too-long case below
  // passes.
  EXPECT_LE(text.size(), GAME_RECORD_MAX_BYTES);
}

TEST(GameRecordTest, TheLiveGameGoesIntoARecordAndBack) {
  const GameRecord g = WhiteRemovedAfterARow();
  // InstallGameRecord sets the shared live game: flags, clocks, undo record, blinking points and
  // board.
  InstallGameRecord(g);
  EXPECT_EQ(GameFlags, g.flags);
  EXPECT_EQ(whiteClock, 75);
  EXPECT_EQ(blackClock, 5999);
  EXPECT_EQ(UndoRecord.removed.b, 6);
  EXPECT_EQ(blinkPoints[1].a, 0);
  // The installed board agrees with the side counts.
  EXPECT_TRUE(PieceCountsConsistent(gameBoard));
  EXPECT_TRUE(Same(CurrentGameRecord(), g));
  // The shared game and clocks are reset so that later tests do not start from this one.
  ResetGame();
  whiteClock = blackClock = 0;
}

struct Refused {
  const char* what;
  std::string text;
  const char* reason;  // a part of the error
};

// good and jumped are the bases; every case but the cut, appended and changed-byte ones is
// Resummed, so the sum passes and the content alone must be refused.
std::vector<Refused> RefusedRecords() {
  const std::string good = WriteGameRecord(WhiteRemovedAfterARow());
  const std::string jumped = WriteGameRecord(BlackJumped());
  // Some values: 4294967371 is 2^32 + 75 and would wrap to the good 75 were it not refused; 6000
  // is one past the highest clock; white 0 0 5 leaves white 8 pieces; black 1 7 0 in the jumping
  // game means seven lost.
  return {
      {"empty", "", "the record is cut short"},
      {"garbage",
       "\x7f"
       "ELF\x02\x01\x01 and then some bytes\n",
       "not a record of a game"},
      {"cut after the header", good.substr(0, good.find('\n') + 1), "the record is cut short"},
      {"cut in the middle", good.substr(0, good.size() / 2), "the record is cut short"},
      {"cut before the sum's line feed", good.substr(0, good.size() - 1),
       "the record is cut short"},
      {"without the sum", good.substr(0, good.rfind("sum ")), "the record is cut short"},
      {"a text after the sum", good + "flags 1\n", "text after the sum"},
      {"a changed byte, sum kept", Replaced(good, "clocks 75", "clocks 76"),
       "the sum does not match: the record is damaged"},
      {"a wrong sum", Replaced(good, "sum ", "sum 0"),
       "the sum does not match: the record is damaged"},
      {"a foreign magic", Resummed(Replaced(good, "tessel-game", "tessel-gamf")),
       "not a record of a game"},
      {"another version", Resummed(Replaced(good, "tessel-game 1", "tessel-game 2")),
       "version 2 is not this program's"},
      {"version 0", Resummed(Replaced(good, "tessel-game 1", "tessel-game 0")),
       "version 0 is not this program's"},
      {"no version", Resummed(Replaced(good, "tessel-game 1", "tessel-game")),
       "not a record of a game"},
      {"the lines swapped",
       Resummed(Replaced(good, "white 0 0 6\nblack 1 1 6", "black 1 1 6\nwhite 0 0 6")),
       "no white line"},
      {"a number too few", Resummed(Replaced(good, "clocks 75 5999", "clocks 75")),
       "the clocks line holds too few numbers"},
      {"a number too many", Resummed(Replaced(good, "clocks 75 5999", "clocks 75 5999 1")),
       "the clocks line holds too many numbers"},
      {"a trailing space", Resummed(Replaced(good, "clocks 75 5999", "clocks 75 5999 ")),
       "the clocks line holds too many numbers"},
      {"a double space", Resummed(Replaced(good, "clocks 75 5999", "clocks  75 5999")),
       "a bad number in the clocks line"},
      {"a negative number", Resummed(Replaced(good, "clocks 75", "clocks -75")),
       "a bad number in the clocks line"},
      {"a number too large", Resummed(Replaced(good, "clocks 75", "clocks 4294967371")),
       "a bad number in the clocks line"},
      {"a letter in a number", Resummed(Replaced(good, "clocks 75", "clocks 7x")),
       "a bad number in the clocks line"},
      {"a carriage return", Resummed(Replaced(good, "clocks 75 5999\n", "clocks 75 5999\r\n")),
       "a bad number in the clocks line"},
      {"a clock of 100 minutes", Resummed(Replaced(good, "clocks 75 5999", "clocks 75 6000")),
       "a clock is out of range"},
      {"a counter too many in hand: 10", Resummed(Replaced(good, "white 0 0 6", "white 0 0 10")),
       "a side has too many pieces in hand"},
      {"counts that do not add up", Resummed(Replaced(good, "white 0 0 6", "white 0 0 5")),
       "a side's pieces do not add up to nine"},
      {"lost and in hand that do not add up",
       Resummed(Replaced(good, "black 1 1 6", "black 1 2 6")),
       "a side's pieces do not add up to nine"},
      {"seven lost: the game would be over",
       Resummed(Replaced(jumped, "black 1 6 0", "black 1 7 0")), "a side has lost too many pieces"},
      {"a player that is neither", Resummed(Replaced(good, "black 1 1 6", "black 2 1 6")),
       "a player is neither person nor computer"},
      {"a piece off the points", Resummed(Replaced(good, "cells 15 0", "cells 15 3")),
       "a cell off the points is not empty"},
      {"an unknown cell value", Resummed(Replaced(good, "cells 15", "cells 31")),
       "a point holds an unknown value"},
      {"an empty point in a row",
       Resummed(Replaced(good, "cells 15 0 0 3 0 0 1 ", "cells 15 0 0 3 0 0 9 ")),
       "a point holds an unknown value"},
      {"a point without its point bit", Resummed(Replaced(good, "cells 15", "cells 14")),
       "a point holds an unknown value"},
      {"no game running", Resummed(Replaced(good, "flags 4365", "flags 4364")),
       "the flags are not those of a running game whose turn is done"},
      {"the turn not done", Resummed(Replaced(good, "flags 4365", "flags 269")),
       "the flags are not those of a running game whose turn is done"},
      {"a playback running", Resummed(Replaced(good, "flags 4365", "flags 4367")),
       "the flags hold a bit a kept game cannot have"},
      {"an unknown flag", Resummed(Replaced(good, "flags 4365", "flags 12557")),
       "the flags hold a bit a kept game cannot have"},
      {"placing and jumping", Resummed(Replaced(good, "flags 4365", "flags 4381")),
       "the flags say placing and jumping at once"},
      {"sliding with pieces in hand", Resummed(Replaced(good, "flags 4365", "flags 4357")),
       "a mover with pieces in hand is not placing"},
      {"jumping without three pieces", Resummed(Replaced(jumped, "flags 4113", "flags 4097")),
       "the jumping flag does not match the mover's pieces"},
      {"the undo record by the computer", Resummed(Replaced(good, "flags 4365", "flags 4361")),
       "a computer's move in the undo record"},
      {"the undo record's target empty", Resummed(Replaced(good, "undo 3 10 6 0", "undo 3 10 6 3")),
       "the undo record's target holds no piece of the mover"},
      {"the undo record's source a full point",
       Resummed(Replaced(good, "undo 3 10 6 0", "undo 0 0 6 0")),
       "the undo record's source is no empty point"},
      {"the undo record's hand off the board",
       Resummed(Replaced(good, "undo 3 10 6 0", "undo 7 10 6 0")), "hand is off the board"},
      {"the undo record's source off the grid",
       Resummed(Replaced(good, "undo 3 10 6 0", "undo 3 11 6 0")),
       "the undo record's source is no empty point"},
      {"the undo record's removal a full point",
       Resummed(Replaced(good, "6 0 1 3 6\n", "6 0 1 0 3\n")),
       "the undo record's removal is no empty point"},
      {"the undo record's removal off the grid",
       Resummed(Replaced(good, "6 0 1 3 6\n", "6 0 1 3 60\n")),
       "the undo record's removal is no empty point"},
      {"the undo record's removal flag 2", Resummed(Replaced(good, "6 0 1 3 6\n", "6 0 2 3 6\n")),
       "the undo record's removal is malformed"},
      {"a blinking point off the board", Resummed(Replaced(good, "blink 6 0", "blink 7 0")),
       "the blinking row holds a point off the board"},
      {"a blinking point at the centre", Resummed(Replaced(good, "blink 6 0", "blink 3 3")),
       "the blinking row holds a point off the board"},
      {"too long", good + std::string(GAME_RECORD_MAX_BYTES, '#'), "the record is too long"},
  };
}

// Each refused for its own reason, not a neighbour's, and the record given is left as it was.
TEST(GameRecordTest, DamagedForeignAndImpossibleRecordsAreRefusedWhole) {
  for (const Refused& c : RefusedRecords()) {
    // Each case reads into a fresh BlackJumped record, which must still match one built anew after
    // the refusal.
    GameRecord untouched = BlackJumped();
    std::string error;
    EXPECT_FALSE(ReadGameRecord(c.text, &untouched, &error)) << c.what;
    // The error must hold this case's own reason, so a check that refuses for another reason does
    // not pass.
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    EXPECT_TRUE(Same(untouched, BlackJumped())) << c.what;
  }
}

}  // namespace
