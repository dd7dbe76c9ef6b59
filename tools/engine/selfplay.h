// Computer against computer: one game on the live state, turn by turn as the turn
// controller runs a game between two computer sides.
#pragma once

#include <cstdint>
#include <functional>

#include "game/board.h"

constexpr int NO_WINNER = -1;  // the game reached the ply limit

struct SelfPlayResult {
  int winner;  // WHITE, BLACK or NO_WINNER
  int plies;   // moves made
};

// Called after each move with its ply number (from 1), the GameFlags its turn began with
// and the Move the computer made.
using MoveObserver = std::function<void(int ply, uint32_t turnFlags, const Move& move)>;

// Plays one game from a fresh reset, both sides by the computer, until it is over or
// maxPlies moves were made. Each side plays at its level (ai/levels.h); the default, 3 for
// both, is the handheld's computer move for move.
SelfPlayResult PlaySelfGame(int maxPlies, const MoveObserver& observer = nullptr,
                            int whiteLevel = 3, int blackLevel = 3);
