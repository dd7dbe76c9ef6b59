// The record of a game in progress: the text a host kept across the process's end and hands
// back at the next start. A record that is taken up becomes the live game, and written again
// it must read back as the same game.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "store/session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  GameRecord record{};
  std::string error;
  if (!ReadGameRecord(text, &record, &error)) return 0;
  InstallGameRecord(record);
  const std::string again = WriteGameRecord(CurrentGameRecord());
  GameRecord back{};
  if (!ReadGameRecord(again, &back, &error) || WriteGameRecord(back) != again) std::abort();
  return 0;
}
