// The trace notation of games: one line per move and one per result, written the same
// by the engine tool and by the headless runner's game record, so the two compare.
#pragma once

#include <cstdint>
#include <string>

#include "game/board.h"

// "  ply 3: white places (0,6)", "  ply 40: black slides (0,3) to (0,0), takes (6,6)":
// the move made in a turn that began with turnFlags.
std::string TraceMoveLine(int ply, uint32_t turnFlags, const Move& move);
// The same move in the common notation (game/notation.h): "  ply 3: white d6",
// "  ply 40: black a4-a7xg1".
std::string StandardMoveLine(int ply, uint32_t turnFlags, const Move& move);
// "game 1: white wins in 103 plies"; NO_WINNER gives "game 1: unfinished after 1000 plies".
std::string GameResultLine(uint64_t game, int winner, int plies);
