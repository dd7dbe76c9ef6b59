// The position as the deeper search sees it: each side's pieces as a set of the 24 points,
// the counters, the mover and whether the mover is about to remove a piece (a removal is a
// ply of its own). Move generation and making moves follow the rules of game/rules.h; the
// tests hold the two against each other over many positions.
#pragma once

#include <cstdint>

#include "game/board.h"

constexpr int NO_POINT = -1;
constexpr int MAX_DEEP_MOVES = 3 * POINT_COUNT;  // the most: three jumping pieces, 21 gaps
constexpr int MAX_TURNS = 256;                   // a move and its removals, all counted

// The kinds of a ply.
constexpr int8_t PLY_PLACE = 0;
constexpr int8_t PLY_MOVE = 1;  // a slide or a jump
constexpr int8_t PLY_REMOVE = 2;

struct DeepPos {
  uint32_t men[2];   // bit i: a piece of that side (WHITE, BLACK) on point i
  int8_t inHand[2];  // pieces not yet placed
  int8_t lost[2];    // pieces the opponent took
  int8_t side;       // WHITE or BLACK moves
  int8_t removing;   // the mover closed a row and removes next
  uint64_t key;      // Zobrist key of all of the above
};

// One ply: a placement on to, a slide or jump from to, or the removal of the piece on to.
struct DeepMove {
  int8_t kind;
  int8_t from;  // NO_POINT unless a slide or jump
  int8_t to;
};

// A whole turn: a move and, when it closes a row, its removal (removal.to is NO_POINT
// otherwise).
struct DeepTurn {
  DeepMove move;
  DeepMove removal;
};

// Point tables built from the grid's own geometry (IsPoint, Neighbour, boardLines).
struct PointTables {
  GridPoint grid[POINT_COUNT];           // the grid point of each index
  int8_t index[BOARD_SIZE][BOARD_SIZE];  // the index of each grid point; NO_POINT elsewhere
  uint32_t adjacent[POINT_COUNT];        // the neighbours of each point
  uint32_t line[LINE_COUNT];             // the three points of each line
  int8_t lines[POINT_COUNT][2];          // the two lines through each point
};
extern const PointTables pointTables;

// The Zobrist key of pos, computed from scratch.
uint64_t DeepKey(const DeepPos& pos);
// The live game state (board, counters, GameFlags' mover) as a DeepPos; not removing.
DeepPos DeepPosFromLive();
// A board, mover and counters as a DeepPos; not removing.
DeepPos DeepPosFrom(const Board& board, int side, const PlayerInfo players[2]);

// The plies of the mover; none when the mover has lost (two pieces left, or no move).
int GenerateDeepMoves(const DeepPos& pos, DeepMove* moves);
// pos after ply; a move that closes a row leaves the same mover removing, unless the
// opponent has no piece on the board to take.
DeepPos MakeDeepMove(const DeepPos& pos, DeepMove ply);
// True when the mover is beaten: two pieces left, or not removing and without a move.
bool DeepMoverLost(const DeepPos& pos);
// The whole turns of the mover (each permitted removal a turn of its own).
int GenerateTurns(const DeepPos& pos, DeepTurn* turns);
// pos after a whole turn.
DeepPos MakeTurn(const DeepPos& pos, const DeepTurn& turn);
// A whole turn as the model's Move: a placement has from equal to to.
Move TurnToMove(const DeepTurn& turn);

// Bit helpers.
inline uint32_t PointBit(int point) {
  return 1u << point;
}
inline int PopCount(uint32_t set) {
  return __builtin_popcount(set);
}
inline int LowestPoint(uint32_t set) {
  return __builtin_ctz(set);
}
// The points of all rows closed by side's pieces.
uint32_t ClosedRowPoints(const DeepPos& pos, int side);
// The opponent's pieces the mover may take: those outside closed rows, or all when none is.
uint32_t RemovablePieces(const DeepPos& pos);
// True when a piece of side on point (with the board otherwise as in men) closes a row.
bool ClosesRow(uint32_t men, int point);
