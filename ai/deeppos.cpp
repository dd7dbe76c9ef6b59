// The deeper search's position: tables, keys, move generation and making moves.
#include "ai/deeppos.h"

#include "game/rules.h"

namespace {

// One bit per point.
constexpr uint32_t ALL_POINTS = (1u << POINT_COUNT) - 1;

// Points are numbered in grid order, a then b, over the cells IsPoint accepts. Adjacency comes
// from Neighbour in the four directions. Each line sets its points' bits and records itself in the
// first free of their two line slots.
PointTables BuildPointTables() {
  PointTables t{};
  for (auto& column : t.index)
    for (int8_t& i : column) i = NO_POINT;
  int n = 0;
  for (int a = 0; a < BOARD_SIZE; ++a)
    for (int b = 0; b < BOARD_SIZE; ++b)
      if (IsPoint(a, b)) {
        t.grid[n] = {a, b};
        t.index[a][b] = static_cast<int8_t>(n++);
      }
  for (int i = 0; i < POINT_COUNT; ++i) {
    for (int direction = DIR_UP; direction <= DIR_LEFT; ++direction) {
      const GridPoint to = Neighbour(t.grid[i].a, t.grid[i].b, direction).to;
      if (IsPoint(to.a, to.b)) t.adjacent[i] |= PointBit(t.index[to.a][to.b]);
    }
    // NO_POINT marks a slot as free for the line loop below.
    t.lines[i][0] = t.lines[i][1] = NO_POINT;
  }
  for (int line = 0; line < LINE_COUNT; ++line)
    for (const GridPoint& p : boardLines[line].point) {
      const int i = t.index[p.a][p.b];
      t.line[line] |= PointBit(i);
      t.lines[i][t.lines[i][0] == NO_POINT ? 0 : 1] = static_cast<int8_t>(line);
    }
  return t;
}

// Fixed Zobrist numbers from a splitmix64 sequence, the same on every host.
struct ZobristTables {
  uint64_t piece[2][POINT_COUNT];
  uint64_t hand[2][PIECES_PER_SIDE + 1];
  uint64_t whiteMoves;
  uint64_t removing;
};

// Each call adds a fixed increment to state and mixes the sum, so a fixed starting state gives the
// same sequence on every run.
uint64_t SplitMix(uint64_t& state) {
  uint64_t z = (state += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

ZobristTables BuildZobrist() {
  ZobristTables z{};
  // The tables are filled in declaration order, and changing the order or the seed changes every
  // key.
  uint64_t state = 0x7e55e1ull;
  for (auto& side : z.piece)
    for (uint64_t& k : side) k = SplitMix(state);
  for (auto& side : z.hand)
    for (uint64_t& k : side) k = SplitMix(state);
  z.whiteMoves = SplitMix(state);
  z.removing = SplitMix(state);
  return z;
}

const ZobristTables zobrist = BuildZobrist();

uint32_t EmptyPoints(const DeepPos& pos) {
  return ALL_POINTS & ~(pos.men[WHITE] | pos.men[BLACK]);
}

}  // namespace

const PointTables pointTables = BuildPointTables();

// Only the lines through point are checked, so closed rows elsewhere in men do not count.
bool ClosesRow(uint32_t men, int point) {
  for (int8_t line : pointTables.lines[point]) {
    const uint32_t mask = pointTables.line[line];
    if ((men & mask) == mask) return true;
  }
  return false;
}

uint32_t ClosedRowPoints(const DeepPos& pos, int side) {
  uint32_t closed = 0;
  for (uint32_t mask : pointTables.line)
    if ((pos.men[side] & mask) == mask) closed |= mask;
  return closed;
}

uint32_t RemovablePieces(const DeepPos& pos) {
  const int opponent = 1 - pos.side;
  // If every opponent piece stands in a closed row, free is empty and all of them are offered.
  const uint32_t free = pos.men[opponent] & ~ClosedRowPoints(pos, opponent);
  return free != 0 ? free : pos.men[opponent];
}

// MakeDeepMove updates these same terms one at a time, so the two must XOR in the same numbers.
uint64_t DeepKey(const DeepPos& pos) {
  uint64_t key = 0;
  for (int side = WHITE; side <= BLACK; ++side) {
    for (uint32_t set = pos.men[side]; set != 0; set &= set - 1)
      key ^= zobrist.piece[side][LowestPoint(set)];
    key ^= zobrist.hand[side][pos.inHand[side]];
  }
  if (pos.side == WHITE) key ^= zobrist.whiteMoves;
  if (pos.removing) key ^= zobrist.removing;
  return key;
}

DeepPos DeepPosFrom(const Board& board, int side, const PlayerInfo players[2]) {
  DeepPos pos{};
  for (int i = 0; i < POINT_COUNT; ++i) {
    const int32_t cell = board.cell[pointTables.grid[i].a][pointTables.grid[i].b];
    // An occupied cell goes to white or black by CELL_WHITE.
    if (cell & CELL_OCCUPIED) pos.men[(cell & CELL_WHITE) ? WHITE : BLACK] |= PointBit(i);
  }
  for (int s = WHITE; s <= BLACK; ++s) {
    pos.inHand[s] = static_cast<int8_t>(players[s].inHand);
    pos.lost[s] = static_cast<int8_t>(players[s].lost);
  }
  // removing stays 0 from the zero-initialised pos.
  pos.side = static_cast<int8_t>(side);
  pos.key = DeepKey(pos);
  return pos;
}

DeepPos DeepPosFromLive() {
  return DeepPosFrom(gameBoard, MoverIndex(), playerInfo);
}

int GenerateDeepMoves(const DeepPos& pos, DeepMove* moves) {
  const int side = pos.side;
  int n = 0;
  // A pending removal offers only removals, whatever the counters say.
  if (pos.removing) {
    for (uint32_t set = RemovablePieces(pos); set != 0; set &= set - 1)
      moves[n++] = {PLY_REMOVE, NO_POINT, static_cast<int8_t>(LowestPoint(set))};
    return n;
  }
  // A side with LOSS_COUNT pieces lost has no plies.
  if (pos.lost[side] >= LOSS_COUNT) return 0;
  const uint32_t empty = EmptyPoints(pos);
  // While pieces remain in hand, every empty point is a placement and no piece moves.
  if (pos.inHand[side] > 0) {
    for (uint32_t set = empty; set != 0; set &= set - 1)
      moves[n++] = {PLY_PLACE, NO_POINT, static_cast<int8_t>(LowestPoint(set))};
    return n;
  }
  // With JUMP_LOST pieces lost a piece may go to any empty point; otherwise it may go only to
  // empty neighbours.
  const bool jumping = pos.lost[side] == JUMP_LOST;
  for (uint32_t from = pos.men[side]; from != 0; from &= from - 1) {
    const int f = LowestPoint(from);
    const uint32_t targets = jumping ? empty : empty & pointTables.adjacent[f];
    for (uint32_t set = targets; set != 0; set &= set - 1)
      moves[n++] = {PLY_MOVE, static_cast<int8_t>(f), static_cast<int8_t>(LowestPoint(set))};
  }
  return n;
}

bool DeepMoverLost(const DeepPos& pos) {
  // A removing mover is never beaten here. A placing or jumping one is beaten only by LOSS_COUNT,
  // and a sliding one also when none of its pieces has an empty neighbour.
  if (pos.removing) return false;
  const int side = pos.side;
  if (pos.lost[side] >= LOSS_COUNT) return true;
  if (pos.inHand[side] > 0 || pos.lost[side] == JUMP_LOST) return false;
  const uint32_t empty = EmptyPoints(pos);
  for (uint32_t from = pos.men[side]; from != 0; from &= from - 1)
    if (pointTables.adjacent[LowestPoint(from)] & empty) return false;
  return true;
}

DeepPos MakeDeepMove(const DeepPos& pos, DeepMove ply) {
  DeepPos next = pos;
  const int side = pos.side;
  const int opponent = 1 - side;
  // A removal takes the piece, counts it as lost, clears removing and passes the turn. Its key
  // drops the piece and flips both the removing term and the mover term.
  if (ply.kind == PLY_REMOVE) {
    next.men[opponent] &= ~PointBit(ply.to);
    next.lost[opponent] += 1;
    next.key ^= zobrist.piece[opponent][ply.to] ^ zobrist.removing ^ zobrist.whiteMoves;
    next.removing = 0;
    next.side = static_cast<int8_t>(opponent);
    return next;
  }
  if (ply.kind == PLY_PLACE) {
    // The hand term is swapped from the number for the old count to the number for the new count.
    next.key ^= zobrist.hand[side][next.inHand[side]];
    next.inHand[side] -= 1;
    next.key ^= zobrist.hand[side][next.inHand[side]];
  } else {
    next.men[side] &= ~PointBit(ply.from);
    next.key ^= zobrist.piece[side][ply.from];
  }
  next.men[side] |= PointBit(ply.to);
  next.key ^= zobrist.piece[side][ply.to];
  // With no opponent piece on the board a closed row has nothing to take.
  if (ClosesRow(next.men[side], ply.to) && next.men[opponent] != 0) {
    // The mover stays to remove next, so side and its key term are unchanged.
    next.removing = 1;
    next.key ^= zobrist.removing;
  } else {
    next.side = static_cast<int8_t>(opponent);
    next.key ^= zobrist.whiteMoves;
  }
  return next;
}

int GenerateTurns(const DeepPos& pos, DeepTurn* turns) {
  DeepMove moves[MAX_DEEP_MOVES];
  const int count = GenerateDeepMoves(pos, moves);
  int n = 0;
  for (int i = 0; i < count; ++i) {
    // none marks a turn that has no removal.
    const DeepMove none{PLY_REMOVE, NO_POINT, NO_POINT};
    // At a removing position each removal is already a whole turn.
    if (pos.removing) {
      turns[n++] = {moves[i], none};
      continue;
    }
    const DeepPos after = MakeDeepMove(pos, moves[i]);
    if (!after.removing) {
      turns[n++] = {moves[i], none};
      continue;
    }
    // A move that closes a row gives one turn per removable piece: with three removable pieces, a
    // placement yields three turns. The count stops at MAX_TURNS.
    for (uint32_t set = RemovablePieces(after); set != 0 && n < MAX_TURNS; set &= set - 1)
      turns[n++] = {moves[i], {PLY_REMOVE, NO_POINT, static_cast<int8_t>(LowestPoint(set))}};
  }
  return n;
}

DeepPos MakeTurn(const DeepPos& pos, const DeepTurn& turn) {
  DeepPos next = MakeDeepMove(pos, turn.move);
  // The removal is applied only if the move did close a row and the turn names a removal.
  if (next.removing && turn.removal.to != NO_POINT) next = MakeDeepMove(next, turn.removal);
  return next;
}

Move TurnToMove(const DeepTurn& turn) {
  Move move{{0, 0}, {0, 0}, 0, {0, 0}};
  const DeepMove& m = turn.move;
  // A turn that is only a removal, made at a removing position, leaves from and to at zero and
  // fills in only the removed point.
  if (m.kind == PLY_REMOVE) {
    move.removes = 1;
    move.removed = pointTables.grid[m.to];
    return move;
  }
  move.to = pointTables.grid[m.to];
  move.from = m.kind == PLY_PLACE ? move.to : pointTables.grid[m.from];
  if (turn.removal.to != NO_POINT) {
    move.removes = 1;
    move.removed = pointTables.grid[turn.removal.to];
  }
  return move;
}
