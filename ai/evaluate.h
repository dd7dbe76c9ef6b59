// The static evaluation of a position for the mover named by GameFlags: the sum of a score
// per line and adjustments for the rows each side can close next move.
#pragma once

#include "game/board.h"

constexpr int32_t WIN_SCORE = 999999;  // the score of a won position

// Line side results of the last ScoreLine call.
extern bool moverCanClose;     // the mover can fill the line's single gap with its next move
extern bool opponentCanClose;  // the same for the opponent

// The score of board for the mover; higher is better. Reads the live GameFlags and counters.
int32_t Evaluate(const Board& board);
// The score of one line from its tally; also sets moverCanClose and opponentCanClose.
// emptyPoints holds the line's empty points in scan order; isColumn is true for columns.
int32_t ScoreLine(const Board& board, const GridPoint* emptyPoints, int own, int opp, int empty,
                  bool isColumn);
// True when, apart from (a, b), the row through (a, b) holds exactly one piece of colourBit
// and one empty point: a piece of that colour at (a, b) would make it an open two.
bool MakesCrossingTwo(const Board& board, int32_t a, int32_t b, int32_t colourBit);
