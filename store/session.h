// The record of a game in progress: the whole game as it stands after a completed move, as a
// small versioned text with a check sum, which a host whose process may be ended unseen
// keeps across the process's end (platform/session.h). The reader refuses a damaged, foreign
// or inconsistent record whole, before anything live is changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "game/board.h"

constexpr int GAME_RECORD_VERSION = 1;          // the version this program writes and reads
constexpr size_t GAME_RECORD_MAX_BYTES = 4096;  // a longer text is no record of ours

// Everything the turn controller needs to go on with a game where it stood.
struct GameRecord {
  Board board;            // the cells, with their row marks
  PlayerInfo players[2];  // WHITE and BLACK
  uint32_t flags;         // GameFlags: a running game whose turn is done
  int32_t whiteClock;     // seconds
  int32_t blackClock;
  Move undo;              // the undo record of the turn just done
  GridPoint blinkRow[3];  // blinkPoints, which taking back a removal blinks again
};

// The live game as a record.
GameRecord CurrentGameRecord();
// The record as text: a magic and version line, one line per part, and the check sum.
std::string WriteGameRecord(const GameRecord& record);
// Reads and checks a text; false with the reason in `error` when it is damaged, foreign, of
// another version or not a position the game can reach. `record` is written only on success.
bool ReadGameRecord(const std::string& text, GameRecord* record, std::string* error);
// The reason a record is no game to go on with, or "" when it is one.
std::string GameRecordFault(const GameRecord& record);
// Makes the record the live game: board, counters, flags, clocks, undo record, blinking row.
void InstallGameRecord(const GameRecord& record);

// Where the host keeps games: hands it the live game's record (after a completed move).
void KeepGameInProgress();
// Where the host keeps games: no game is in progress any more.
void DropGameInProgress();
// Where the host keeps games and kept a valid one: makes it the live game and returns true.
// A damaged record is dropped, named on standard error, and false returned.
bool TakeKeptGame();
