// The two-ply move search. Candidates are built on plain copies of the position; the live
// GameFlags and counters are borrowed while a candidate is scored and restored afterwards.
#include "ai/search.h"

#include "ai/evaluate.h"
#include "game/rules.h"
#include "platform/random.h"

Move PlaybackMove;

namespace {

uint32_t (*randomSource)() = Random;
void (*playbackStart)() = nullptr;

int32_t MoverBit() {
  return static_cast<int32_t>(GameFlags & GF_WHITE_TO_MOVE);
}

void UpdateBest(int32_t score, const Move& move, int32_t& bestScore, Move& bestMove) {
  if (score > bestScore) {
    bestScore = score;
    bestMove = move;
  }
}

// Every jump of the piece at from to an empty point, destinations by b, then a.
void TryJumps(const Board& position, GridPoint from, int32_t& best, Move& bestMove, int depth,
              bool& found) {
  for (int tb = 0; tb < BOARD_SIZE; ++tb)
    for (int ta = 0; ta < BOARD_SIZE; ++ta) {
      if (!IsEmptyPointAt(position, {ta, tb})) continue;
      found = true;
      Board copy = position;
      Move move{from, {ta, tb}, 0, {0, 0}};
      SetMoveInField(copy, move);
      TryCandidate(copy, best, move, bestMove, depth);
    }
}

// Every slide of the piece at from, by direction code.
void TrySlides(const Board& position, GridPoint from, int32_t& best, Move& bestMove, int depth,
               bool& found) {
  for (int direction = DIR_UP; direction <= DIR_LEFT; ++direction) {
    Move move = Neighbour(from.a, from.b, direction);
    if (!IsEmptyPointAt(position, move.to)) continue;
    found = true;
    Board copy = position;
    move.removes = 0;
    SetMoveInField(copy, move);
    TryCandidate(copy, best, move, bestMove, depth);
  }
}

}  // namespace

void SetSearchRandomSource(uint32_t (*source)()) {
  randomSource = source ? source : Random;
}

void ComputerMove() {
  // The target stays off the grid unless the search writes a move, so a mover without any
  // move is reported by SetMoveInField instead of applying an unset Move.
  Move m{{0, 0}, {HAND, HAND}, 0, {0, 0}};
  SearchBest(gameBoard, m, SEARCH_DEPTH);
  SetMoveInField(gameBoard, m);
  PlaybackMove = m;
  if (playbackStart != nullptr) playbackStart();
}

void SetPlaybackStart(void (*start)()) {
  playbackStart = start;
}

void StartPlayback() {
  if (playbackStart != nullptr) playbackStart();
}

int32_t SearchBest(const Board& position, Move& bestMove, int depth) {
  int32_t best = SEARCH_FLOOR;
  bool found = false;
  for (int b = 0; b < BOARD_SIZE; ++b)
    for (int a = 0; a < BOARD_SIZE; ++a) {
      int32_t cell = position.cell[a][b];
      if (!(cell & CELL_POINT)) continue;
      if ((GameFlags & GF_PLACING) && !(cell & CELL_OCCUPIED)) {
        found = true;
        Board copy = position;
        copy.cell[a][b] |= CELL_OCCUPIED | MoverBit();
        Move move{{a, b}, {a, b}, 0, {0, 0}};
        TryCandidate(copy, best, move, bestMove, depth);
      }
      if (!(cell & CELL_OCCUPIED) || (cell & CELL_WHITE) != MoverBit()) continue;
      if (GameFlags & GF_JUMPING)
        TryJumps(position, {a, b}, best, bestMove, depth, found);
      else if (!(GameFlags & GF_PLACING))
        TrySlides(position, {a, b}, best, bestMove, depth, found);
    }
  if (!found) best = -WIN_SCORE;
  return best;
}

void TryCandidate(Board& candidate, int32_t& bestScore, Move& move, Move& bestMove, int depth) {
  if (!MarkClosedRows(candidate, move.to)) {
    move.removes = 0;
    UpdateBest(ScoreCandidate(candidate, false, depth), move, bestScore, bestMove);
    return;
  }
  // A move that closes a row is only ever scored with one of its removals.
  UnlockRemoval(candidate);
  const int32_t opponentBit = CELL_WHITE - MoverBit();
  for (int rb = 0; rb < BOARD_SIZE; ++rb)
    for (int ra = 0; ra < BOARD_SIZE; ++ra) {
      const int32_t cell = candidate.cell[ra][rb];
      if (!(cell & CELL_POINT) || !(cell & CELL_OCCUPIED) || (cell & CELL_IN_ROW) ||
          (cell & CELL_WHITE) != opponentBit)
        continue;
      move.removes = 1;
      move.removed = {ra, rb};
      candidate.cell[ra][rb] = CELL_POINT;
      UpdateBest(ScoreCandidate(candidate, true, depth) + REMOVAL_BONUS, move, bestScore, bestMove);
      candidate.cell[ra][rb] = cell;  // scoring leaves the rest of the candidate as it was
    }
}

int32_t ScoreCandidate(const Board& candidate, bool removes, int depth) {
  const uint32_t savedFlags = GameFlags;
  const PlayerInfo savedWhite = playerInfo[WHITE];
  const PlayerInfo savedBlack = playerInfo[BLACK];

  if (GameFlags & GF_PLACING) playerInfo[MoverIndex()].inHand -= 1;
  if (removes) playerInfo[OpponentIndex()].lost += 1;
  // Evaluated while GameFlags still names the side that made the candidate move.
  int32_t s = Evaluate(candidate) + static_cast<int32_t>(randomSource() % RANDOM_SPREAD);
  if (IsGameOver(candidate)) {
    s += WIN_SCORE;
  } else if (depth > 0) {
    BeginTurn();
    Move reply{};
    s -= SearchBest(candidate, reply, depth - 1);
  }

  GameFlags = savedFlags;
  playerInfo[WHITE] = savedWhite;
  playerInfo[BLACK] = savedBlack;
  return s;
}
