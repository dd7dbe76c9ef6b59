// Computer against computer on the real game model and search.
#include "tools/engine/selfplay.h"

#include "ai/levels.h"
#include "ai/search.h"
#include "game/rules.h"

SelfPlayResult PlaySelfGame(int maxPlies, const MoveObserver& observer, int whiteLevel,
                            int blackLevel) {
  const bool handheldOnly = whiteLevel == LEVEL_HANDHELD && blackLevel == LEVEL_HANDHELD;
  ResetGame();
  LevelsNewGame();
  playerInfo[WHITE].isComputer = 1;
  playerInfo[BLACK].isComputer = 1;
  // A new game leaves black nominally the mover, so the first turn is white's.
  SetGameFlags(GF_RUNNING | GF_TURN_DONE);
  for (int ply = 1; ply <= maxPlies; ++ply) {
    BeginTurn();
    const uint32_t turnFlags = GetGameFlags();
    if (handheldOnly) {
      ComputerMove();
    } else {
      LevelsNoteTurn();
      LevelComputerMove(MoverIndex() == WHITE ? whiteLevel : blackLevel);
    }
    const Move move = PlaybackMove;
    AddGameFlags(GF_TURN_DONE);
    if (observer) observer(ply, turnFlags, move);
    // The computer's removal travels inside its Move, so a closed row asks for nothing more.
    MarkClosedRows(gameBoard, move.to);
    if (IsGameOver(gameBoard)) {
      ClearGameFlags(GF_RUNNING);
      return {MoverIndex(), ply};
    }
  }
  return {NO_WINNER, maxPlies};
}
