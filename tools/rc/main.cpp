// tessel-rc: compiles a resource script into the block that the resource loader reads.
//
//   tessel-rc [-I folder]... [-D name[=value]]... [--depfile file] -o output script.rc
//
// Errors go to stderr as "file:line: reason"; the exit code is then 1 and the output is
// left as it was.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tools/rc/lexer.h"
#include "tools/rc/parser.h"

namespace {

int Usage(const char* problem) {
  fprintf(stderr, "tessel-rc: %s\n", problem);
  fprintf(stderr,
          "usage: tessel-rc [-I folder]... [-D name[=value]]... [--depfile file] -o output "
          "script.rc\n");
  return 1;
}

// Writes the file whole or not at all: a temporary file renamed over the target.
bool WriteAtomically(const std::string& path, const std::string& bytes) {
  std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) return false;
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) std::filesystem::remove(temp, ec);
  return !ec;
}

std::string EscapeForDepfile(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == ' ' || c == '#' || c == '\\') out.push_back('\\');
    if (c == '$') out.push_back('$');
    out.push_back(c);
  }
  return out;
}

// Reads the script with the names defined and encodes its resources into block; false
// with the reason in the lexer's error.
bool Compile(rc::Lexer* lexer, const std::string& script,
             const std::vector<std::pair<std::string, std::string>>& defines, rc::Bytes* block) {
  if (!rc::OpenScript(lexer, script)) return false;
  for (const auto& [name, text] : defines)
    if (!rc::DefineName(lexer, name, text)) return false;
  std::vector<rc::Resource> resources;
  if (!rc::ParseScript(lexer, &resources)) return false;
  *block = rc::EncodeBlock(resources);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> includeDirs;
  std::vector<std::pair<std::string, std::string>> defines;
  std::string output, depfile, script;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&](const char* option) -> std::string {
      if (arg.size() > 2 && arg.compare(0, 2, option) == 0 && option[2] == '\0')
        return arg.substr(2);
      if (i + 1 >= argc) return {};
      return argv[++i];
    };
    if (arg.compare(0, 2, "-I") == 0) {
      std::string dir = value("-I");
      if (dir.empty()) return Usage("-I needs a folder");
      includeDirs.push_back(dir);
    } else if (arg.compare(0, 2, "-D") == 0) {
      std::string def = value("-D");
      if (def.empty()) return Usage("-D needs a name");
      size_t eq = def.find('=');
      defines.emplace_back(def.substr(0, eq), eq == std::string::npos ? "1" : def.substr(eq + 1));
    } else if (arg == "-o") {
      if (i + 1 >= argc) return Usage("-o needs a file");
      output = argv[++i];
    } else if (arg == "--depfile") {
      if (i + 1 >= argc) return Usage("--depfile needs a file");
      depfile = argv[++i];
    } else if (!arg.empty() && arg[0] == '-') {
      return Usage(("unknown option " + arg).c_str());
    } else if (script.empty()) {
      script = arg;
    } else {
      return Usage("more than one script");
    }
  }
  if (script.empty() || output.empty()) return Usage("a script and -o output are needed");

  rc::Lexer lexer;
  lexer.includeDirs = includeDirs;
  rc::Bytes block;
  if (!Compile(&lexer, script, defines, &block)) {
    const rc::CompileError& e = lexer.error;
    fprintf(stderr, "%s:%d: %s\n", rc::FileName(e.at), e.at.line, e.reason.c_str());
    return 1;
  }
  if (!WriteAtomically(output, std::string(block.begin(), block.end()))) {
    fprintf(stderr, "tessel-rc: cannot write %s\n", output.c_str());
    return 1;
  }
  if (!depfile.empty()) {
    std::string text = EscapeForDepfile(output) + ":";
    for (const std::string& dep : lexer.deps) text += " \\\n  " + EscapeForDepfile(dep);
    text += "\n";
    if (!WriteAtomically(depfile, text)) {
      fprintf(stderr, "tessel-rc: cannot write %s\n", depfile.c_str());
      return 1;
    }
  }
  return 0;
}
