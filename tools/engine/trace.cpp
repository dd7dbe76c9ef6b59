// The trace notation of games.
#include "tools/engine/trace.h"

#include <cstdio>

#include "game/notation.h"
#include "tools/engine/selfplay.h"

namespace {

// Callers pass the white-to-move bit or winner == WHITE.
const char* ColourName(bool white) {
  return white ? "white" : "black";
}

// Built step by step: GCC 12 warns falsely (-Wrestrict) about "(" + std::to_string(...) in
// a release build.
std::string Point(GridPoint p) {
  // Builds "(a,b)"; a=0, b=6 gives "(0,6)".
  std::string text = "(";
  text += std::to_string(p.a);
  text += ',';
  text += std::to_string(p.b);
  text += ')';
  return text;
}

}  // namespace

// Reads the kind of move from the flags the turn began with. Placing shows only the destination;
// otherwise GF_JUMPING chooses "jumps" over "slides". The removal is added only when m.removes is
// set.
std::string TraceMoveLine(int ply, uint32_t turnFlags, const Move& m) {
  std::string line =
      "  ply " + std::to_string(ply) + ": " + ColourName((turnFlags & GF_WHITE_TO_MOVE) != 0);
  if (turnFlags & GF_PLACING)
    line += " places " + Point(m.to);
  else
    line += std::string((turnFlags & GF_JUMPING) ? " jumps " : " slides ") + Point(m.from) +
            " to " + Point(m.to);
  if (m.removes) line += ", takes " + Point(m.removed);
  return line;
}

std::string StandardMoveLine(int ply, uint32_t turnFlags, const Move& m) {
  return "  ply " + std::to_string(ply) + ": " + ColourName((turnFlags & GF_WHITE_TO_MOVE) != 0) +
         " " + MoveText(m, (turnFlags & GF_PLACING) != 0);
}

// NO_WINNER is handled first. After that, any winner other than WHITE prints as black.
std::string GameResultLine(uint64_t game, int winner, int plies) {
  std::string line = "game " + std::to_string(game) + ": ";
  if (winner == NO_WINNER) return line + "unfinished after " + std::to_string(plies) + " plies";
  return line + ColourName(winner == WHITE) + " wins in " + std::to_string(plies) + " plies";
}
