// The resource compiler's scripts: the lexer with its preprocessor and the parser with
// its encoders. The compiler reads the script from a file: each input is written to a file
// in memory, which a link in a scratch folder of the fuzzer's own names, so that the
// compiler opens and reads it as any script without the cost of the disk. Files a script
// names (#include, ICON, BITMAP, WAVE ...) must not reach the disk beyond that folder:
// inputs whose strings may hold a path separator are passed over, so every name is a plain
// name looked up in the scratch folder, which holds the script's link alone.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/memory_file.h"
#include "tools/rc/lexer.h"
#include "tools/rc/parser.h"

namespace {

std::string folder;      // the scratch folder
std::string scriptPath;  // the script's link in it
int memoryFile = -1;     // the script's bytes

void RemoveFolder() {
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

// True when some string of the text may name a file outside the scratch folder. A string
// lies on one line, after a quote: any '/' or \x escape (which could make one) after a
// quote on its line counts, even in a comment, which only passes over a few more inputs.
bool NamesAPath(const uint8_t* data, size_t size) {
  bool quoted = false;  // a quote came before on this line
  for (size_t i = 0; i < size; ++i) {
    char c = static_cast<char>(data[i]);
    if (c == '\n') {
      quoted = false;
    } else if (c == '"') {
      quoted = true;
    } else if (quoted && c == '/') {
      return true;
    } else if (quoted && c == '\\' && i + 1 < size && (data[i + 1] == 'x' || data[i + 1] == 'X')) {
      return true;
    }
  }
  return false;
}

}  // namespace

// Makes the scratch folder, the file in memory and the link to it, once per process.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char name[] = "/tmp/tessel-fuzz-rc-XXXXXX";
  if (mkdtemp(name) == nullptr) abort();
  folder = name;
  atexit(RemoveFolder);
  scriptPath = folder + "/script.rc";
  memoryFile = MemoryFileAt("fuzz-rc", scriptPath);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (NamesAPath(data, size)) return 0;
  if (!Overwrite(memoryFile, data, size)) abort();
  rc::Lexer lexer;
  std::vector<rc::Resource> resources;
  // A refused script is the expected outcome of most inputs.
  if (rc::OpenScript(&lexer, scriptPath)) rc::ParseScript(&lexer, &resources);
  return 0;
}
