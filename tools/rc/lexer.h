// The resource compiler's tokens and preprocessor: comments, #define/#undef, #include of
// header files, #ifdef/#ifndef/#else/#endif, and macro expansion of plain names.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace rc {

// Where a token stands, for messages of the form "file:line: reason".
struct Location {
  std::shared_ptr<const std::string> file;  // one name shared by every token of the file
  int line = 0;

  const char* FileName() const { return file != nullptr ? file->c_str() : ""; }
};

// Thrown on the first error; main prints it and exits with 1.
struct CompileError {
  Location at;
  std::string reason;
};
[[noreturn]] void Fail(const Location& at, const std::string& reason);

enum class Tok { End, Ident, Number, String, Punct };

struct Token {
  Tok kind = Tok::End;
  std::string text;     // the spelling: name, number, punctuation
  uint32_t value = 0;   // a number's value
  bool isLong = false;  // a number written with the L suffix
  std::u16string str;   // a string's value, escapes resolved
  bool wide = false;    // a string written L"..."
  Location at;
  int depth = 0;  // how many macro expansions produced this token
};

class Lexer {
 public:
  explicit Lexer(std::vector<std::string> includeDirs);
  ~Lexer();

  // Starts reading the main script. Fails when it cannot be read.
  void Open(const std::string& path);
  // Defines a name as if by "#define name value".
  void Define(const std::string& name, const std::string& value);

  // The next token with directives done and defined names expanded.
  Token Next();
  // The token Next would return, without taking it; ahead 0 is the next one.
  const Token& Peek(size_t ahead = 0);

  // Finds a file that the script refers to: as given when absolute, else in the main
  // script's folder and then in each include folder. Fails at `at` when none exists.
  std::string FindFile(const std::string& name, const Location& at);
  // Every file read so far: the script, its headers and the files found with FindFile.
  const std::set<std::string>& Dependencies() const { return deps_; }

 private:
  struct Source;
  struct Conditional {
    bool taking;  // this branch's lines are read
    bool sawElse;
    Location at;
  };

  Token Raw();
  Token Scan(Source& s, bool inDirective);
  void SkipSpace(Source& s, bool inDirective);
  void Directive(Source& s);
  void SkipFalseBranch(Source& s);
  std::vector<Token> RestOfLine(Source& s);
  void Include(const Token& name);
  std::string Search(const std::string& name, const std::string& fromDir, const Location& at);
  bool ExpandAt(size_t i);

  std::vector<std::string> includeDirs_;
  std::string scriptDir_;
  std::vector<std::unique_ptr<Source>> stack_;  // the main script and open headers
  std::deque<Token> ahead_;
  std::map<std::string, std::vector<Token>> macros_;
  std::set<std::string> deps_;
};

// True when the token is the keyword, compared without regard to case.
bool IsKeyword(const Token& t, const char* keyword);

// The whole file in out; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string* out);

}  // namespace rc
