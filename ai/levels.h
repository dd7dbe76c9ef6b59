// The computer's levels of play, 1 to 7. Level 3 is the handheld's own two-ply search
// (ai/search.h), unchanged and the default; the others use the deeper search (ai/deep.h):
//   1, 2  beginner and easy: a shallow search whose good turns are chosen among by weight,
//         a threat missed now and then, varied openings (a random source of their own);
//   4     a fixed shallow depth, at once;
//   5, 6  about 0.3 s and 1 s a move;
//   7     about 2 s a move, and the endgame tables' move wherever a probe is installed.
#pragma once

#include <cstdint>

#include "ai/deep.h"

constexpr int LEVEL_MIN = 1;
constexpr int LEVEL_MAX = 7;
constexpr int LEVEL_HANDHELD = 3;     // the default
constexpr int LEVEL_FIXED_DEPTH = 6;  // the plies of level 4

// Reseeds the random source of levels 1 and 2; the same seed gives the same choices. Level
// 3 draws on Random as it always did.
void SeedLevels(uint64_t seed);
// Forgets the positions of the game before (a new game begins).
void LevelsNewGame();
// Notes the live position at the start of a turn, so that the search sees a position met
// again as a draw. Placements and removals cannot be undone: the notes before one are dropped.
void LevelsNoteTurn();
// 0: levels 5 to 7 think by the clock. Otherwise they stop after this many nodes (level 6
// three times and level 7 six times as many), so that their play repeats exactly.
void SetLevelNodeCap(uint64_t nodes);
// The limits of the deeper search at level 4 to 7, for a search run in slices.
DeepLimits LevelLimits(int level);
// The positions noted this game before the live one, oldest first, for DeepStart.
const uint64_t* LevelHistory(int& count);

// The exact endgame tables' answer for a position: true with the turn to play when the
// tables hold the position. Level 7 asks it first; null (the start) asks nothing.
using EndgameProbe = bool (*)(const DeepPos& pos, DeepTurn& turn);
void SetEndgameProbe(EndgameProbe probe);

// The move level chooses for the mover of the live state, not applied. Level 3 chooses as
// ComputerMove does (with the same draws of Random). A level outside 1 to 7 plays as 3.
Move ChooseLevelMove(int level);
// As ComputerMove at the given level: chooses, applies the move to the live board, hands it
// to the playback in PlaybackMove and starts the playback. Level 3 is ComputerMove itself.
void LevelComputerMove(int level);
