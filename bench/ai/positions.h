// The positions the computer's move is timed from, natively (ai_bench.cpp) and in the
// browser against native (bench/web/move_timing.cpp), and the way each is made the live
// state and put back between moves.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "game/board.h"

namespace positions {

struct Setup {
  std::initializer_list<GridPoint> white;
  std::initializer_list<GridPoint> black;
  int whiteLost;
  int blackLost;
  bool whiteToMove;
};

// Makes setup the live state with every piece not on the board and not lost in hand, and
// begins the mover's turn so the phase bits follow the counters.
inline void Install(const Setup& s) {
  ResetGame();
  for (GridPoint p : s.white) gameBoard.cell[p.a][p.b] = WHITE_PIECE;
  for (GridPoint p : s.black) gameBoard.cell[p.a][p.b] = BLACK_PIECE;
  playerInfo[WHITE] = {1, s.whiteLost,
                       PIECES_PER_SIDE - static_cast<int>(s.white.size()) - s.whiteLost};
  playerInfo[BLACK] = {1, s.blackLost,
                       PIECES_PER_SIDE - static_cast<int>(s.black.size()) - s.blackLost};
  // BeginTurn hands the turn over, so start from the other side.
  SetGameFlags(s.whiteToMove ? GF_RUNNING : GF_RUNNING | GF_WHITE_TO_MOVE);
  BeginTurn();
}

// The live state, kept to be put back after a move.
struct Snapshot {
  Board board = gameBoard;
  uint32_t flags = GetGameFlags();
  PlayerInfo white = playerInfo[WHITE];
  PlayerInfo black = playerInfo[BLACK];

  void Restore() const {
    gameBoard = board;
    SetGameFlags(flags);
    playerInfo[WHITE] = white;
    playerInfo[BLACK] = black;
  }
};

inline const Setup EMPTY = {{}, {}, 0, 0, true};
// Placing, three pieces each left in hand; both sides can close rows and remove.
inline const Setup CROWDED = {{{0, 0}, {3, 0}, {0, 3}, {1, 1}, {5, 5}, {4, 4}},
                              {{6, 3}, {5, 3}, {3, 6}, {3, 5}, {1, 3}, {2, 4}},
                              0,
                              0,
                              true};
// Sliding, seven pieces each.
inline const Setup SLIDING = {{{0, 0}, {3, 0}, {1, 1}, {2, 3}, {4, 4}, {5, 5}, {6, 3}},
                              {{6, 0}, {3, 1}, {1, 3}, {2, 4}, {3, 5}, {4, 2}, {0, 6}},
                              2,
                              2,
                              true};
// White jumps with three pieces against six sliding black pieces.
inline const Setup JUMPING = {
    {{0, 0}, {4, 4}, {5, 1}}, {{6, 0}, {3, 1}, {1, 3}, {2, 4}, {3, 5}, {0, 6}}, 6, 3, true};

}  // namespace positions
