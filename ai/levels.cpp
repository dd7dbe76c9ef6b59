// The levels of play.
#include "ai/levels.h"

#include <algorithm>
#include <vector>

#include "ai/deepeval.h"
#include "ai/search.h"

namespace {

// Levels 1 and 2: the plies they look ahead, how often they miss a threat (in 1000ths)
// and how much worse than the best a turn may score and still be chosen.
struct Casual {
  int depth;
  uint32_t missPerMille;
  int32_t margin;
  int32_t openingMargin;  // while both sides still hold six pieces or more in hand
};
constexpr Casual CASUAL[2] = {{1, 400, 600, 900}, {2, 250, 300, 600}};
constexpr int OPENING_HAND = 6;

constexpr int64_t LEVEL_MILLIS[3] = {300, 1000, 2000};  // levels 5, 6 and 7
constexpr uint64_t LEVEL_NODE_SHARE[3] = {1, 3, 6};

uint64_t randomState = 0x1e7e15ull;
uint64_t nodeCap = 0;
EndgameProbe endgameProbe = nullptr;
std::vector<uint64_t> history;
int historyStamp = -1;  // pieces in hand and lost of the last note; a change cuts history

uint32_t LevelRandom() {
  uint64_t z = (randomState += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
}

// The history of the game without the live position itself.
const uint64_t* HistoryBefore(const DeepPos& root, int& count) {
  count = static_cast<int>(history.size());
  if (count > 0 && history.back() == root.key) --count;
  return history.data();
}

Move HandheldChoice() {
  Move m{{0, 0}, {HAND, HAND}, 0, {0, 0}};
  SearchBest(gameBoard, m, SEARCH_DEPTH);
  return m;
}

Move CasualChoice(const Casual& c, const DeepPos& root) {
  static DeepTurn turns[MAX_TURNS];
  static int32_t scores[MAX_TURNS];
  int count = 0;
  const uint64_t* before = HistoryBefore(root, count);
  const bool misses = LevelRandom() % 1000 < c.missPerMille;
  const int n = DeepScoreTurns(root, misses ? 1 : c.depth, turns, scores, before, count);
  if (n == 0) return {{0, 0}, {HAND, HAND}, 0, {0, 0}};
  const bool opening = root.inHand[WHITE] >= OPENING_HAND && root.inHand[BLACK] >= OPENING_HAND;
  int32_t margin = opening ? c.openingMargin : c.margin;
  if (misses) margin *= 2;
  int32_t best = scores[0];
  for (int i = 1; i < n; ++i) best = std::max(best, scores[i]);
  // A turn's weight falls with the square of how far it is below the best.
  uint64_t total = 0;
  std::vector<uint64_t> weight(static_cast<size_t>(n), 0);
  for (int i = 0; i < n; ++i) {
    const int64_t below = static_cast<int64_t>(best) - scores[i];
    if (below > margin) continue;
    const uint64_t w = static_cast<uint64_t>(margin + 1 - below);
    weight[static_cast<size_t>(i)] = w * w;
    total += w * w;
  }
  uint64_t pick = (static_cast<uint64_t>(LevelRandom()) << 32 | LevelRandom()) % total;
  for (int i = 0; i < n; ++i) {
    if (pick < weight[static_cast<size_t>(i)]) return TurnToMove(turns[i]);
    pick -= weight[static_cast<size_t>(i)];
  }
  return TurnToMove(turns[0]);
}

Move DeepChoice(int level, const DeepPos& root) {
  if (level == LEVEL_MAX && endgameProbe != nullptr) {
    DeepTurn turn{};
    if (endgameProbe(root, turn)) return TurnToMove(turn);
  }
  static DeepSearch search;
  int count = 0;
  const uint64_t* before = HistoryBefore(root, count);
  DeepStart(search, root, LevelLimits(level), before, count);
  while (!DeepStep(search, UINT64_MAX)) {
  }
  return DeepBest(search).move;
}

}  // namespace

void SeedLevels(uint64_t seed) {
  randomState = seed ^ 0x1e7e15ull;
}

void LevelsNewGame() {
  history.clear();
  historyStamp = -1;
}

void LevelsNoteTurn() {
  const DeepPos pos = DeepPosFromLive();
  const int stamp =
      (pos.inHand[WHITE] + pos.inHand[BLACK]) * 16 + pos.lost[WHITE] + pos.lost[BLACK];
  if (stamp != historyStamp) history.clear();
  historyStamp = stamp;
  if (history.empty() || history.back() != pos.key) history.push_back(pos.key);
}

void SetLevelNodeCap(uint64_t nodes) {
  nodeCap = nodes;
}

DeepLimits LevelLimits(int level) {
  if (level <= 4) return {LEVEL_FIXED_DEPTH, 0, 0};
  const int k = std::min(level, LEVEL_MAX) - 5;
  if (nodeCap > 0) return {DEEP_MAX_PLY - 2, nodeCap * LEVEL_NODE_SHARE[k], 0};
  return {DEEP_MAX_PLY - 2, 0, LEVEL_MILLIS[k]};
}

const uint64_t* LevelHistory(int& count) {
  return HistoryBefore(DeepPosFromLive(), count);
}

void SetEndgameProbe(EndgameProbe probe) {
  endgameProbe = probe;
}

Move ChooseLevelMove(int level) {
  if (level < LEVEL_MIN || level > LEVEL_MAX || level == LEVEL_HANDHELD) return HandheldChoice();
  const DeepPos root = DeepPosFromLive();
  if (level <= 2) return CasualChoice(CASUAL[level - 1], root);
  return DeepChoice(level, root);
}

void LevelComputerMove(int level) {
  if (level < LEVEL_MIN || level > LEVEL_MAX || level == LEVEL_HANDHELD) {
    ComputerMove();
    return;
  }
  const Move m = ChooseLevelMove(level);
  SetMoveInField(gameBoard, m);
  PlaybackMove = m;
  StartPlayback();
}
