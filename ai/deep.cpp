// The deeper search. Scores are from the mover's side; a removal keeps the mover, so its
// score is not negated.
#include "ai/deep.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>

#include "ai/deepeval.h"
#include "ai/tt.h"

namespace {

// One above the largest win score, so -INFINITE starts best below every real score and a window of
// -INFINITE to INFINITE is open at both ends.
constexpr int32_t INFINITE = DEEP_WIN + 1;
constexpr uint64_t CLOCK_CHECK = 1023;  // the clock is read every 1024 nodes
// Ordering tiers, each a power of two above the next, so no bonus added inside a tier (a removal's
// value, a killer's +1, a history count) reaches the tier above; history counts are halved once
// one passes HISTORY_LIMIT.
constexpr int32_t ORDER_TABLE = 1 << 30;
constexpr int32_t ORDER_REMOVAL = 1 << 26;
constexpr int32_t ORDER_CLOSE = 1 << 25;
constexpr int32_t ORDER_BLOCK = 1 << 24;
constexpr int32_t ORDER_KILLER = 1 << 23;
constexpr int32_t HISTORY_LIMIT = 1 << 22;
// One bit per point, bits 0 to POINT_COUNT - 1.
constexpr uint32_t ALL_POINTS = (1u << POINT_COUNT) - 1;
// Late quiet moves are searched two plies shallower first, from this depth and this many
// moves on; one that then beats alpha is searched again at full depth.
constexpr int REDUCE_FROM_DEPTH = 3;
constexpr int REDUCE_AFTER_MOVES = 3;
constexpr int REDUCTION = 1;

// A monotonic clock, so elapsed times never run backwards when the wall clock is set.
int64_t NowMillis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Gives each ply a distinct nonzero code, so 0 can stand for no table move, and from + 1 maps
// NO_POINT to 0. With 24 points, a placement on 5 is 1 + 0 + 5 = 6, a slide from 3 to 4 is 1 + (25
// + 4) * 24 + 4 = 701, and a removal on 7 is 1 + 50 * 24 + 7 = 1208.
uint16_t Pack(DeepMove m) {
  return static_cast<uint16_t>(1 + (m.kind * (POINT_COUNT + 1) + (m.from + 1)) * POINT_COUNT +
                               m.to);
}

// Win scores count from the root in the search and from the position in the table.
int32_t ToTable(int32_t score, int ply) {
  // A win found ply plies below the root is stored as its distance from this node. DEEP_WIN - 5
  // seen at ply 3 is stored as DEEP_WIN - 2, and FromTable turns it back for whatever ply the
  // entry is read at.
  if (score > DEEP_WIN_BOUND) return score + ply;
  if (score < -DEEP_WIN_BOUND) return score - ply;
  return score;
}
int32_t FromTable(int32_t score, int ply) {
  if (score > DEEP_WIN_BOUND) return score - ply;
  if (score < -DEEP_WIN_BOUND) return score + ply;
  return score;
}

// How much taking the piece on point hurts the opponent: pieces of a row about to close
// and pieces free to move first.
int32_t RemovalValue(const DeepPos& pos, int point) {
  // Each empty neighbour of the piece adds 1, and each line through it that holds two opponent
  // pieces and an empty point adds 16. A piece with two empty neighbours in one such line scores 2
  // + 16 = 18.
  const int opponent = 1 - pos.side;
  const uint32_t empty = ALL_POINTS & ~(pos.men[WHITE] | pos.men[BLACK]);
  int32_t value = PopCount(pointTables.adjacent[point] & empty);
  for (int8_t line : pointTables.lines[point]) {
    const uint32_t mask = pointTables.line[line];
    if (PopCount(pos.men[opponent] & mask) == 2 && (empty & mask)) value += 16;
  }
  return value;
}

// Ranks a ply in this order: the table move, removals by RemovalValue, moves that close a row,
// moves landing where the opponent would close one, the two killers of this ply, then the history
// count for side, from and to. For a slide, from is cleared first, so a piece leaving a row cannot
// count toward closing it.
int32_t OrderScore(const DeepSearch& s, const DeepPos& pos, DeepMove m, uint16_t tableMove,
                   int ply) {
  const uint16_t code = Pack(m);
  if (code == tableMove) return ORDER_TABLE;
  if (m.kind == PLY_REMOVE) return ORDER_REMOVAL + RemovalValue(pos, m.to);
  const int side = pos.side;
  uint32_t own = pos.men[side];
  if (m.kind == PLY_MOVE) own &= ~PointBit(m.from);
  if (ClosesRow(own | PointBit(m.to), m.to)) return ORDER_CLOSE;
  if (ClosesRow(pos.men[1 - side] | PointBit(m.to), m.to)) return ORDER_BLOCK;
  if (code == s.killers[ply][0]) return ORDER_KILLER + 1;
  if (code == s.killers[ply][1]) return ORDER_KILLER;
  return s.history[side][m.from + 1][m.to];
}

// Only non-removal plies are recorded. The cutting ply becomes this ply's first killer, the old
// first moving to second unless it already is first. Its history grows by depth squared, so cuts
// far from the leaves weigh more, and once any count passes HISTORY_LIMIT all are halved, which
// keeps their order.
void NoteCut(DeepSearch& s, const DeepPos& pos, DeepMove m, int depth, int ply) {
  if (m.kind == PLY_REMOVE) return;
  const uint16_t code = Pack(m);
  if (s.killers[ply][0] != code) {
    s.killers[ply][1] = s.killers[ply][0];
    s.killers[ply][0] = code;
  }
  int32_t& h = s.history[pos.side][m.from + 1][m.to];
  h += depth * depth;
  if (h > HISTORY_LIMIT)
    for (auto& side : s.history)
      for (auto& from : side)
        for (int32_t& v : from) v /= 2;
}

// Negamax alpha-beta from the mover's side. ply counts from the root and indexes keys, and
// irreversible is the lowest keys index a repetition may be found at.
int32_t Search(DeepSearch& s, const DeepPos& pos, int depth, int32_t alpha, int32_t beta, int ply,
               int irreversible) {
  ++s.nodes;
  if (s.limits.maxMillis > 0 && (s.nodes & CLOCK_CHECK) == 0 &&
      NowMillis() - s.startMillis >= s.limits.maxMillis)
    s.stopped = true;
  // Once stopped is set, every node returns 0 at once; callers test stopped before using any
  // score.
  if (s.stopped) return 0;
  const int index = s.historyCount + ply;
  // Written before the tests below, so that deeper nodes find this position in their repetition
  // scan.
  s.keys[index] = pos.key;
  // A removing position skips the loss, repetition and depth tests, so a pending removal is always
  // searched, even at depth 0 or below.
  if (!pos.removing) {
    // A sooner loss scores lower: a loss at ply 4 is -(DEEP_WIN - 4) and one at ply 6 is
    // -(DEEP_WIN - 6).
    if (DeepMoverLost(pos)) return -(DEEP_WIN - ply);
    for (int j = index - 1; j >= irreversible; --j)
      if (s.keys[j] == pos.key) return 0;
    if (depth <= 0 || ply >= DEEP_MAX_PLY - 2) return DeepEvaluate(pos);
  }

  uint16_t tableMove = 0;
  if (const TTEntry* entry = ProbeTT(pos.key)) {
    tableMove = entry->move;
    // An entry counts only if it was searched at least this deep. An exact score is returned; a
    // lower bound only when it already reaches beta; an upper bound only when it is already at or
    // below alpha. Otherwise the entry still gives the move to try first.
    if (entry->depth >= depth && ply > 0) {
      const int32_t score = FromTable(entry->score, ply);
      if (entry->bound == BOUND_EXACT) return score;
      if (entry->bound == BOUND_LOWER && score >= beta) return score;
      if (entry->bound == BOUND_UPPER && score <= alpha) return score;
    }
  }

  DeepMove moves[MAX_DEEP_MOVES];
  int32_t order[MAX_DEEP_MOVES];
  const int count = GenerateDeepMoves(pos, moves);
  for (int i = 0; i < count; ++i) order[i] = OrderScore(s, pos, moves[i], tableMove, ply);

  const int32_t alphaAtStart = alpha;
  int32_t best = -INFINITE;
  // moves[0] exists: a non-removing node without a move has already returned as lost, and
  // MakeDeepMove sets removing only when the opponent has a piece to take.
  DeepMove bestMove = moves[0];
  for (int i = 0; i < count; ++i) {
    // Selection: the best-ordered of the rest comes next.
    int pick = i;
    // The selection is made one step at a time, so a cutoff spares ordering the moves after it.
    for (int j = i + 1; j < count; ++j)
      if (order[j] > order[pick]) pick = j;
    std::swap(moves[i], moves[pick]);
    std::swap(order[i], order[pick]);
    const DeepMove m = moves[i];
    const DeepPos child = MakeDeepMove(pos, m);
    // A move that closes a row leaves the same side to remove, so its child keeps the window and
    // its score is not negated.
    const bool same = child.side == pos.side;
    // A slide keeps the repetition range. A placement or removal changes the counters, so the
    // child's scan starts at its own index and finds nothing.
    const int childIrreversible = m.kind == PLY_MOVE ? irreversible : index + 1;
    auto childScore = [&](int32_t a, int32_t b) {
      return same ? Search(s, child, depth - 1, a, b, ply + 1, childIrreversible)
                  : -Search(s, child, depth - 1, -b, -a, ply + 1, childIrreversible);
    };
    int32_t score;
    if (i == 0) {
      score = childScore(alpha, beta);
    } else {
      // A quiet late move: no removal, no row closed or blocked, no killer.
      const bool reduce = depth >= REDUCE_FROM_DEPTH && i >= REDUCE_AFTER_MOVES &&
                          order[i] < ORDER_KILLER && !same && !child.removing;
      // alpha + 1 makes the null-window search below run when no reduced search is made.
      score = alpha + 1;
      if (reduce) {
        // Only moves that hand the turn over are reduced, so the negated call is right here; a
        // reduced score at or below alpha drops the move.
        score = -Search(s, child, depth - 1 - REDUCTION, -alpha - 1, -alpha, ply + 1,
                        childIrreversible);
      }
      // The null window only tells whether the move beats alpha. A move that does, yet stays below
      // beta, is searched again on the full window for its exact score.
      if (score > alpha) score = childScore(alpha, alpha + 1);
      if (score > alpha && score < beta) score = childScore(alpha, beta);
    }
    // A score from an interrupted search is neither used nor stored.
    if (s.stopped) return 0;
    if (score > best) {
      best = score;
      bestMove = m;
    }
    if (score > alpha) alpha = score;
    if (alpha >= beta) {
      NoteCut(s, pos, m, depth, ply);
      break;
    }
  }
  // After a cutoff best is a lower bound; above the starting alpha it is exact; otherwise every
  // move failed low and it is an upper bound. Negative depths left by removal plies are stored as
  // 0.
  const uint8_t bound = best >= beta          ? BOUND_LOWER
                        : best > alphaAtStart ? BOUND_EXACT
                                              : BOUND_UPPER;
  StoreTT(pos.key, ToTable(best, ply), Pack(bestMove), std::max(depth, 0), bound);
  return best;
}

// The root's turns in a first order: removals and closed rows first.
void OrderRootTurns(DeepSearch& s) {
  // tableMove 0 matches no Pack code, so no root turn gets ORDER_TABLE. A turn with a removal adds
  // that removal's value, measured after the move, so among turns sharing a move the one taking
  // the most valuable piece comes first.
  int32_t order[MAX_TURNS];
  for (int i = 0; i < s.turnCount; ++i) {
    const DeepTurn& t = s.turns[i];
    order[i] = OrderScore(s, s.root, t.move, 0, 0);
    if (t.removal.to != NO_POINT) {
      const DeepPos mid = MakeDeepMove(s.root, t.move);
      order[i] += RemovalValue(mid, t.removal.to);
    }
  }
  for (int i = 0; i < s.turnCount; ++i) {
    int pick = i;
    for (int j = i + 1; j < s.turnCount; ++j)
      if (order[j] > order[pick]) pick = j;
    std::swap(s.turns[i], s.turns[pick]);
    std::swap(order[i], order[pick]);
  }
}

// The score of root turn i at the iteration's depth, by a null window after the first.
int32_t SearchRootTurn(DeepSearch& s, int i) {
  const DeepTurn& t = s.turns[i];
  const DeepPos mid = MakeDeepMove(s.root, t.move);
  // removes is false at a removing root, where the turn's move is itself the removal; such a turn
  // is one ply.
  const bool removes = t.removal.to != NO_POINT && mid.removing;
  const int plies = removes ? 2 : 1;
  // With two plies the child writes at historyCount + 2, so this in-between key stays in reach of
  // its repetition scan. With one ply the child overwrites it with the same key.
  s.keys[s.historyCount + 1] = mid.key;
  const DeepPos child = removes ? MakeDeepMove(mid, t.removal) : mid;
  const int irreversible = t.move.kind == PLY_MOVE && !removes ? 0 : s.historyCount + plies;
  // A removal uses one ply of the iteration's depth.
  const int depth = s.depth - plies;
  // The first turn, the last iteration's best, gets a full window. Each other turn is first tested
  // with a null window just above s.alpha, negated for the child, and is searched again with the
  // window open above s.alpha only if it beats it.
  if (i == 0) return -Search(s, child, depth, -INFINITE, INFINITE, plies, irreversible);
  int32_t score = -Search(s, child, depth, -s.alpha - 1, -s.alpha, plies, irreversible);
  if (score > s.alpha && !s.stopped)
    score = -Search(s, child, depth, -INFINITE, -s.alpha, plies, irreversible);
  return score;
}

void Finish(DeepSearch& s) {
  // A turn finished in the unfinished iteration was searched deeper than the last best.
  if (s.iterationBest >= 0) {
    s.best = s.turns[s.iterationBest];
    // s.alpha is that turn's score, the best among the turns finished in this iteration.
    s.bestScore = s.alpha;
    s.hasBest = true;
  }
  s.done = true;
}

void CompleteIteration(DeepSearch& s) {
  const DeepTurn best = s.turns[s.iterationBest];
  // Moves the iteration's best to the front and shifts the turns before it back one, keeping the
  // rest in order. With iterationBest 3, turns 0, 1 and 2 become 1, 2 and 3.
  std::memmove(&s.turns[1], &s.turns[0], sizeof(DeepTurn) * s.iterationBest);
  s.turns[0] = best;
  s.best = best;
  s.bestScore = s.alpha;
  s.hasBest = true;
  s.completedDepth = s.depth;
  s.iterationBest = -1;
  s.next = 0;
  ++s.depth;
  // A score past DEEP_WIN_BOUND is a win or a loss, and deepening stops there.
  const bool decided = s.bestScore > DEEP_WIN_BOUND || s.bestScore < -DEEP_WIN_BOUND;
  // With a single turn there is nothing to choose.
  if (s.depth > s.limits.maxDepth || decided || s.turnCount == 1) s.done = true;
  // An iteration takes longer than all before it together: one begun late would not end.
  if (s.limits.maxMillis > 0 && 2 * (NowMillis() - s.startMillis) >= s.limits.maxMillis)
    s.done = true;
}

// One search shared by the whole-search helpers below, built on first use. Each call starts it
// again, so the helpers must not overlap.
std::unique_ptr<DeepSearch> scratch;

DeepSearch& Scratch() {
  if (!scratch) scratch = std::make_unique<DeepSearch>();
  return *scratch;
}

}  // namespace

void DeepStart(DeepSearch& s, const DeepPos& root, const DeepLimits& limits,
               const uint64_t* history, int historyCount) {
  // Zeroes every field, so counters, killers, history and flags all start at zero.
  std::memset(static_cast<void*>(&s), 0, sizeof(DeepSearch));
  s.root = root;
  s.limits = limits;
  // Keeps maxDepth in 1 to DEEP_MAX_PLY - 2.
  s.limits.maxDepth = std::clamp(limits.maxDepth, 1, DEEP_MAX_PLY - 2);
  if (history == nullptr || historyCount < 0) historyCount = 0;
  // Only the newest MAX_HISTORY keys are kept: given 1500, the first 476 are skipped.
  if (historyCount > MAX_HISTORY) {
    history += historyCount - MAX_HISTORY;
    historyCount = MAX_HISTORY;
  }
  if (historyCount > 0) std::memcpy(s.keys, history, sizeof(uint64_t) * historyCount);
  s.historyCount = historyCount;
  // The root's key follows the history at index historyCount; the children of root turns start at
  // ply 1 just after it.
  s.keys[historyCount] = root.key;
  // A beaten mover has no turns, so the search is done at once and DeepBest reports nothing found.
  s.turnCount = DeepMoverLost(root) ? 0 : GenerateTurns(root, s.turns);
  s.depth = 1;
  s.iterationBest = -1;
  s.alpha = -INFINITE;
  s.bestScore = -(DEEP_WIN);
  s.startMillis = NowMillis();
  ClearTT();
  OrderRootTurns(s);
  if (s.turnCount == 0) s.done = true;
  // best starts as the first turn in that order, so a turn can be read before any iteration ends.
  if (s.turnCount > 0) s.best = s.turns[0];
}

// Each pass searches one root turn to its end, and the step budget and node limit are tested only
// between turns. The path and result therefore do not depend on how the nodes are split into
// steps.
bool DeepStep(DeepSearch& s, uint64_t maxNodes) {
  const uint64_t stepStart = s.nodes;
  while (!s.done) {
    // A new iteration starts with no best score.
    if (s.next == 0) s.alpha = -INFINITE;
    const int32_t score = SearchRootTurn(s, s.next);
    // Only the clock sets stopped, and the score of the turn it cut short is dropped.
    if (s.stopped) {
      Finish(s);
      break;
    }
    // The comparison is strict, so of two equal scores the earlier turn, which was ordered first,
    // is kept.
    if (score > s.alpha) {
      s.alpha = score;
      s.iterationBest = s.next;
    }
    if (++s.next == s.turnCount) CompleteIteration(s);
    if (s.done) break;
    if (s.limits.maxNodes > 0 && s.nodes >= s.limits.maxNodes) {
      Finish(s);
      break;
    }
    if (s.nodes - stepStart >= maxNodes) break;
  }
  return s.done;
}

void DeepStop(DeepSearch& s) {
  // Finish runs only if the search is still running, so a finished result is not replaced.
  if (!s.done) Finish(s);
}

DeepResult DeepBest(const DeepSearch& s) {
  DeepResult r{};
  r.found = s.turnCount > 0;
  r.turn = s.best;
  // With no turn, found is false and the score is a loss.
  r.move = r.found ? TurnToMove(s.best) : Move{{0, 0}, {HAND, HAND}, 0, {0, 0}};
  r.score = s.turnCount > 0 ? s.bestScore : -DEEP_WIN;
  r.depth = s.completedDepth;
  r.nodes = s.nodes;
  return r;
}

DeepResult DeepSearchDepth(const DeepPos& root, int depth, const uint64_t* history,
                           int historyCount) {
  DeepSearch& s = Scratch();
  // The limits are maxDepth, maxNodes and maxMillis in that order, so there is no node or time
  // limit here.
  DeepStart(s, root, {depth, 0, 0}, history, historyCount);
  while (!DeepStep(s, UINT64_MAX)) {
  }
  return DeepBest(s);
}

DeepResult DeepSearchMillis(const DeepPos& root, int64_t millis, const uint64_t* history,
                            int historyCount) {
  DeepSearch& s = Scratch();
  // Deepens as far as the clock allows, with at least 1 ms so that a time limit is always set.
  DeepStart(s, root, {DEEP_MAX_PLY - 2, 0, std::max<int64_t>(millis, 1)}, history, historyCount);
  while (!DeepStep(s, UINT64_MAX)) {
  }
  return DeepBest(s);
}

int DeepScoreTurns(const DeepPos& root, int depth, DeepTurn* turns, int32_t* scores,
                   const uint64_t* history, int historyCount) {
  DeepSearch& s = Scratch();
  DeepStart(s, root, {depth, 0, 0}, history, historyCount);
  // Every turn is scored at the requested depth at once instead of by deepening, since DeepStart
  // set depth to 1.
  s.depth = std::max(depth, 1);
  // turns gets the order from OrderRootTurns, and scores follows it.
  std::copy(s.turns, s.turns + s.turnCount, turns);
  for (int i = 0; i < s.turnCount; ++i) {
    // Each turn first and on a full window: a score of its own, not a bound.
    s.turns[0] = turns[i];
    // The table is not emptied between turns, so later turns may reuse entries stored by earlier
    // ones.
    scores[i] = SearchRootTurn(s, 0);
  }
  return s.turnCount;
}
