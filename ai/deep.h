// The deeper search: iterative deepening alpha-beta with principal variation search, a
// transposition table (ai/tt.h), move ordering (the table's move, rows closed and removals
// first, then killer and history moves) and its own evaluation (ai/deepeval.h). A removal
// is a ply of its own. The rules have no draw, so a position met again, along the line
// searched or in the game before it, scores as a draw.
//
// The search runs in steps: DeepStart sets it up, each DeepStep searches whole root turns
// until a node budget is spent, and the best turn so far can be read at any time. The same
// search run in one step or in many chooses the same turn. One search runs at a time (the
// table is shared and emptied by DeepStart).
#pragma once

#include <cstdint>

#include "ai/deeppos.h"

constexpr int DEEP_MAX_PLY = 64;   // the deepest line searched
constexpr int MAX_HISTORY = 1024;  // earlier positions of the game seen for repetitions

struct DeepLimits {
  int maxDepth;       // plies, from 1; DEEP_MAX_PLY - 2 at most
  uint64_t maxNodes;  // 0: none; checked between root turns, so a capped search repeats
  int64_t maxMillis;  // 0: none; a search stopped by time repeats only by chance
};

struct DeepSearch {
  DeepPos root;
  DeepLimits limits;
  DeepTurn turns[MAX_TURNS];  // the root's turns, the best of the last iteration first
  int turnCount;
  int depth;          // the iteration under way
  int next;           // its next root turn
  int32_t alpha;      // its best score so far
  int iterationBest;  // the index of that turn; -1 for none yet
  DeepTurn best;      // the best turn known
  int32_t bestScore;
  int completedDepth;  // the deepest iteration finished
  bool hasBest;
  bool done;
  bool stopped;  // the clock ran out inside a root turn
  uint64_t nodes;
  int64_t startMillis;
  int historyCount;  // keys[0 .. historyCount - 1]: the game's earlier positions
  uint64_t keys[MAX_HISTORY + DEEP_MAX_PLY + 2];
  uint16_t killers[DEEP_MAX_PLY][2];
  int32_t history[2][POINT_COUNT + 1][POINT_COUNT];
};

// Sets up a search of root. history holds the keys of the game's positions before root,
// oldest first, back to the last placement or removal (the rest cannot come again); only
// the last MAX_HISTORY are kept. Empties the transposition table.
void DeepStart(DeepSearch& search, const DeepPos& root, const DeepLimits& limits,
               const uint64_t* history, int historyCount);
// Searches on until about maxNodes more nodes are spent (at least one root turn), the limits
// are reached or the search is over; true when it is over.
bool DeepStep(DeepSearch& search, uint64_t maxNodes);
// Ends the search where it stands; the best turn known stays readable.
void DeepStop(DeepSearch& search);

struct DeepResult {
  bool found;  // false: the mover has no turn
  DeepTurn turn;
  Move move;  // the turn as the model's Move
  int32_t score;
  int depth;  // the deepest iteration finished
  uint64_t nodes;
};
// The best turn known so far.
DeepResult DeepBest(const DeepSearch& search);

// Whole searches for tools and benchmarks.
DeepResult DeepSearchDepth(const DeepPos& root, int depth, const uint64_t* history = nullptr,
                           int historyCount = 0);
DeepResult DeepSearchMillis(const DeepPos& root, int64_t millis, const uint64_t* history = nullptr,
                            int historyCount = 0);

// The score of each root turn by a full-window search of depth plies (a removal one of
// them); scores[i] belongs to turns[i]. Returns the number of turns.
int DeepScoreTurns(const DeepPos& root, int depth, DeepTurn* turns, int32_t* scores,
                   const uint64_t* history = nullptr, int historyCount = 0);
