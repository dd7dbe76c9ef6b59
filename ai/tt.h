// The deeper search's transposition table: a fixed number of entries indexed by the low bits
// of a position's Zobrist key, an entry kept unless a search at least as deep replaces it.
#pragma once

#include <cstdint>

// Bounds of a stored score.
constexpr uint8_t BOUND_EXACT = 1;
constexpr uint8_t BOUND_LOWER = 2;  // the score is at least this (a cut)
constexpr uint8_t BOUND_UPPER = 3;  // the score is at most this (no move reached alpha)

constexpr int TT_BITS = 18;  // 2^18 entries of 16 bytes: 4 MB, small enough for the page

struct TTEntry {
  uint64_t key;
  int32_t score;
  uint16_t move;  // the best or cutting ply, packed (0: none)
  int8_t depth;
  uint8_t bound;  // 0: empty
};
static_assert(sizeof(TTEntry) == 16);

// Empties the table, so that a search does not depend on the ones before it.
void ClearTT();
// The entry stored for key, or null.
const TTEntry* ProbeTT(uint64_t key);
// Stores an entry for key unless the slot holds a deeper one of another position.
void StoreTT(uint64_t key, int32_t score, uint16_t move, int depth, uint8_t bound);
