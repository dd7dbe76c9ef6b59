// Positions as text, one per line, for the engine's eval and search commands:
//   cells=<49 cell values, index a*7+b> flags=<GameFlags>
//   white=<isComputer>,<lost>,<inHand> black=<isComputer>,<lost>,<inHand>
// all decimal, the four fields in any order.
#pragma once

#include <string>
#include <string_view>

#include "game/board.h"

struct Position {
  Board board;
  uint32_t flags;
  PlayerInfo players[2];  // WHITE, BLACK
};

// Parses and checks one line. On failure returns false with the reason in error.
bool ParsePosition(std::string_view line, Position& position, std::string& error);

// Makes position the live game state: board, GameFlags and both PlayerInfo records.
void InstallPosition(const Position& position);
