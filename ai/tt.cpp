// The transposition table, allocated on first use.
#include "ai/tt.h"

#include <cstring>
#include <memory>

namespace {

constexpr size_t TT_SIZE = size_t{1} << TT_BITS;
constexpr uint64_t TT_MASK = TT_SIZE - 1;

std::unique_ptr<TTEntry[]> table;

TTEntry* Table() {
  if (!table) {
    table = std::make_unique<TTEntry[]>(TT_SIZE);
    std::memset(table.get(), 0, TT_SIZE * sizeof(TTEntry));
  }
  return table.get();
}

}  // namespace

void ClearTT() {
  std::memset(Table(), 0, TT_SIZE * sizeof(TTEntry));
}

const TTEntry* ProbeTT(uint64_t key) {
  const TTEntry& entry = Table()[key & TT_MASK];
  return entry.bound != 0 && entry.key == key ? &entry : nullptr;
}

void StoreTT(uint64_t key, int32_t score, uint16_t move, int depth, uint8_t bound) {
  TTEntry& entry = Table()[key & TT_MASK];
  if (entry.bound != 0 && entry.key != key && entry.depth > depth) return;
  // The same position keeps its move when a shallower search found none.
  if (move == 0 && entry.key == key) move = entry.move;
  entry = {key, score, move, static_cast<int8_t>(depth), bound};
}
