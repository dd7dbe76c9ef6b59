// The deeper search's evaluation. A piece outweighs every positional term together; among
// the rest, a row the mover can close at once and a double row (a piece that opens and
// closes a row each move) count most.
#include "ai/deepeval.h"

#include "game/rules.h"

namespace {

constexpr int32_t CLOSED_ROW = 60;       // a closed row of the side
constexpr int32_t OPEN_ROW = 250;        // a gap the side can close with its next move
constexpr int32_t DOUBLE_ROW = 500;      // a piece that swings between two rows
constexpr int32_t TO_MOVE_CLOSES = 700;  // the mover can close a row now
constexpr int32_t MOBILITY = 12;         // per possible slide
constexpr int32_t BLOCKED = 20;          // per piece without an empty neighbour
constexpr int32_t TWO_IN_LINE = 40;      // two pieces and a gap while placing
constexpr int32_t FORK_POINT = 150;      // a gap where one placement makes two such lines
constexpr int32_t FORCED_LOSS = 650;     // the opponent has two gaps the mover cannot both fill
constexpr uint32_t ALL_POINTS = (1u << POINT_COUNT) - 1;

struct SideTerms {
  int32_t score;
  int gaps;   // gaps the side can fill next move to close a row
  int forks;  // empty points where a placement would make two lines of two and a gap
};

// Whether side can bring a piece to gap with its next move, without using the pieces of
// the line it closes there.
bool CanReach(const DeepPos& pos, int side, int gap, uint32_t lineMask) {
  if (pos.inHand[side] > 0) return true;
  const uint32_t others = pos.men[side] & ~lineMask;
  if (pos.lost[side] == JUMP_LOST) return others != 0;
  return (pointTables.adjacent[gap] & others) != 0;
}

SideTerms Terms(const DeepPos& pos, int side) {
  const uint32_t own = pos.men[side];
  const uint32_t theirs = pos.men[1 - side];
  const uint32_t empty = ALL_POINTS & ~(own | theirs);
  const bool sliding = pos.inHand[side] == 0 && pos.lost[side] != JUMP_LOST;
  SideTerms t{0, 0, 0};
  uint32_t gaps = 0;
  uint32_t closed = 0;
  for (uint32_t mask : pointTables.line) {
    const uint32_t mine = own & mask;
    if (mine == mask) {
      t.score += CLOSED_ROW;
      closed |= mask;
      continue;
    }
    if (PopCount(mine) != 2 || (theirs & mask)) continue;
    const int gap = LowestPoint(mask & ~mine);
    if (CanReach(pos, side, gap, mask)) gaps |= PointBit(gap);
    if (pos.inHand[side] > 0) t.score += TWO_IN_LINE;
  }
  t.gaps = PopCount(gaps);
  if (pos.inHand[side] > 0) {
    for (uint32_t set = empty & ~gaps; set != 0; set &= set - 1) {
      const int p = LowestPoint(set);
      int twos = 0;
      for (int8_t line : pointTables.lines[p]) {
        const uint32_t mask = pointTables.line[line];
        twos += PopCount(own & mask) == 1 && !(theirs & mask);
      }
      if (twos == 2) ++t.forks;
    }
    t.score += FORK_POINT * t.forks;
  }
  t.score += OPEN_ROW * t.gaps;
  if (sliding) {
    // A piece of a closed row beside a gap that closes another row: a double row.
    for (uint32_t set = gaps; set != 0; set &= set - 1) {
      const int gap = LowestPoint(set);
      if (pointTables.adjacent[gap] & closed & own) t.score += DOUBLE_ROW;
    }
    int slides = 0;
    for (uint32_t set = own; set != 0; set &= set - 1) {
      const int free = PopCount(pointTables.adjacent[LowestPoint(set)] & empty);
      slides += free;
      if (free == 0) t.score -= BLOCKED;
    }
    t.score += MOBILITY * slides;
  }
  return t;
}

}  // namespace

int32_t DeepEvaluate(const DeepPos& pos) {
  const int side = pos.side;
  const int opponent = 1 - side;
  const int32_t pieces =
      (PIECES_PER_SIDE - pos.lost[side]) - (PIECES_PER_SIDE - pos.lost[opponent]);
  const SideTerms mine = Terms(pos, side);
  const SideTerms theirs = Terms(pos, opponent);
  int32_t score = PIECE_VALUE * pieces + mine.score - theirs.score;
  // The mover closes first; one blocked gap of the opponent's leaves the others.
  if (mine.gaps > 0) {
    score += TO_MOVE_CLOSES;
  } else if (theirs.gaps >= 2) {
    score -= FORCED_LOSS;
  } else if (mine.forks > 0 && theirs.gaps == 0) {
    score += FORK_POINT;
  }
  if (pos.removing) score += PIECE_VALUE;
  return score;
}
