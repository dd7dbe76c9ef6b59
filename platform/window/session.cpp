// The game in progress, handed to the host that keeps it (platform/session.h).
#include "platform/session.h"

#include "platform/host.h"

bool HostKeepsGames() {
  return CurrentHost().keepGame != nullptr && CurrentHost().keptGame != nullptr;
}

void KeepGame(const void* data, size_t bytes) {
  if (HostKeepsGames()) CurrentHost().keepGame(data, bytes);
}

void DropKeptGame() {
  if (HostKeepsGames()) CurrentHost().keepGame(nullptr, 0);
}

bool KeptGame(std::string* record) {
  record->clear();
  if (!HostKeepsGames()) return false;
  size_t size = CurrentHost().keptGame(nullptr, 0);
  if (size == 0) return false;
  record->resize(size);
  size_t got = CurrentHost().keptGame(record->data(), record->size());
  if (got != size) {  // it changed between the two calls: take none rather than a part
    record->clear();
    return false;
  }
  return true;
}
