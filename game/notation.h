// The common notation of the game: points a1 to g7, columns a to g from the left and rows 1
// to 7 from the bottom of the board as it is drawn. "d6" is a placement, "f2-f4" a slide or
// a jump, and "x" with a point a removal ("f2-f4xd5", "d6xb4").
#pragma once

#include <string>
#include <string_view>

#include "game/move.h"

// The name of a grid point, "a1" to "g7"; "" for anything that is not one of the 24 points.
std::string PointName(GridPoint point);
// Reads a point name; false, with the reason in error, for anything but one of the 24 points.
bool ReadPoint(std::string_view text, GridPoint& point, std::string& error);

// Writes move as made in a turn: placing names only its target. A removal follows as "x"
// and its point.
std::string MoveText(const Move& move, bool placing);

// A move read from text: a placement has from equal to to, as the computer's moves have.
struct ReadMove {
  Move move;
  bool placement;  // the text named one point before any removal
};
// Reads a move; false, with the reason in error, for malformed text or a name that is no
// point. Whether the move is legal in a position is the rules' question, not this one's.
bool ReadMoveText(std::string_view text, ReadMove& result, std::string& error);
