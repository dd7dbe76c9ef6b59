// Live positions for tests of the model, the rules and the computer player.
#pragma once

#include <vector>

#include "game/board.h"

struct SideSetup {
  std::vector<GridPoint> pieces;
  int lost = 0;
  int inHand = -1;  // -1: the rest of the nine, so that the piece counts add up
  int isComputer = 0;
};

// The live game state: the board, GameFlags and both sides' counters.
struct LiveState {
  Board board;
  uint32_t flags;
  PlayerInfo players[2];
};

inline LiveState Capture() {
  return {gameBoard, GetGameFlags(), {playerInfo[WHITE], playerInfo[BLACK]}};
}

// Resets the game, then puts the pieces on the live board (without row marks) and sets the
// counters and GameFlags.
inline void SetLivePosition(const SideSetup& white, const SideSetup& black, uint32_t flags) {
  ResetGame();
  const SideSetup* sides[2] = {&white, &black};
  for (int side = WHITE; side <= BLACK; ++side) {
    const SideSetup& s = *sides[side];
    for (GridPoint p : s.pieces)
      gameBoard.cell[p.a][p.b] = side == WHITE ? WHITE_PIECE : BLACK_PIECE;
    int rest = PIECES_PER_SIDE - static_cast<int>(s.pieces.size()) - s.lost;
    playerInfo[side] = {s.isComputer, s.lost, s.inHand < 0 ? rest : s.inHand};
  }
  SetGameFlags(flags);
}

// A side in the moving phase: nothing in hand.
inline SideSetup Moving(std::vector<GridPoint> pieces, int lost = 0) {
  return {pieces, lost, 0};
}

// Flags of a turn in progress.
constexpr uint32_t WHITE_PLACING = GF_RUNNING | GF_WHITE_TO_MOVE | GF_PLACING;
constexpr uint32_t BLACK_PLACING = GF_RUNNING | GF_PLACING;
constexpr uint32_t WHITE_SLIDING = GF_RUNNING | GF_WHITE_TO_MOVE;
constexpr uint32_t BLACK_SLIDING = GF_RUNNING;
constexpr uint32_t WHITE_JUMPING = GF_RUNNING | GF_WHITE_TO_MOVE | GF_JUMPING;

inline bool SamePoint(GridPoint p, GridPoint q) {
  return p.a == q.a && p.b == q.b;
}

// Whether p and q are next to each other on one of the board's lines.
inline bool Neighbours(GridPoint p, GridPoint q) {
  for (const BoardLine& line : boardLines)
    for (int i = 0; i < 2; ++i)
      if ((SamePoint(line.point[i], p) && SamePoint(line.point[i + 1], q)) ||
          (SamePoint(line.point[i], q) && SamePoint(line.point[i + 1], p)))
        return true;
  return false;
}

// The 24 points on the three squares.
inline const std::vector<GridPoint>& AllPoints() {
  static const std::vector<GridPoint> points = {{0, 0}, {0, 3}, {0, 6}, {3, 0}, {3, 6}, {6, 0},
                                                {6, 3}, {6, 6}, {1, 1}, {1, 3}, {1, 5}, {3, 1},
                                                {3, 5}, {5, 1}, {5, 3}, {5, 5}, {2, 2}, {2, 3},
                                                {2, 4}, {3, 2}, {3, 4}, {4, 2}, {4, 3}, {4, 4}};
  return points;
}
