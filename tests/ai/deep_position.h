// Positions of the deeper search written in the common notation, for its tests.
#pragma once

#include <sstream>
#include <string>

#include "ai/deeppos.h"
#include "game/notation.h"

// pieces: point names separated by blanks. Counters not given follow from the pieces.
inline uint32_t PointSet(const std::string& pieces) {
  std::istringstream in(pieces);
  std::string name;
  uint32_t set = 0;
  while (in >> name) {
    GridPoint p{};
    std::string error;
    if (ReadPoint(name, p, error)) set |= PointBit(pointTables.index[p.a][p.b]);
  }
  return set;
}

inline DeepPos MakePos(const std::string& white, const std::string& black, int side,
                       int whiteHand = 0, int blackHand = 0) {
  DeepPos pos{};
  pos.men[WHITE] = PointSet(white);
  pos.men[BLACK] = PointSet(black);
  pos.inHand[WHITE] = static_cast<int8_t>(whiteHand);
  pos.inHand[BLACK] = static_cast<int8_t>(blackHand);
  for (int s = WHITE; s <= BLACK; ++s)
    pos.lost[s] = static_cast<int8_t>(PIECES_PER_SIDE - PopCount(pos.men[s]) - pos.inHand[s]);
  pos.side = static_cast<int8_t>(side);
  pos.key = DeepKey(pos);
  return pos;
}

// A turn in the common notation.
inline std::string TurnText(const DeepTurn& turn) {
  return MoveText(TurnToMove(turn), turn.move.kind == PLY_PLACE);
}
