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
};

// The first error of a compile; main prints it and exits with 1.
struct CompileError {
  Location at;
  std::string reason;  // empty while there is none
};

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

// An #ifdef or #ifndef whose #endif is still to come.
struct Conditional {
  bool taking;   // this branch's lines are read
  bool sawElse;  // the #else has been passed
  Location at;   // the opening line, for a missing #endif
};

// A file being read: the main script or an included header.
struct Source {
  std::shared_ptr<const std::string> path;
  std::string text;
  size_t pos = 0;
  int line = 1;
  bool lineStart = true;                  // only blanks since the last line break
  bool header = false;                    // an included file: directives only
  std::vector<Conditional> conditionals;  // open in this file, innermost last
};

// The state of one compile's reading. Every function that can fail returns false (or
// nullptr) and leaves the reason in `error`; the lexer is of no further use after that.
struct Lexer {
  std::vector<std::string> includeDirs;              // the -I folders, searched in order
  std::string scriptDir;                             // the main script's folder, searched first
  std::deque<Source> sources;                        // the main script and the headers open in it
  std::deque<Token> ahead;                           // tokens read but not yet taken
  std::map<std::string, std::vector<Token>> macros;  // defined names and their tokens
  std::set<std::string> deps;  // every file read: script, headers, files found by FindFile
  CompileError error;          // the first error
};

// Records the error in the lexer and returns false, for "return Fail(...)".
bool Fail(Lexer* lx, const Location& at, const std::string& reason);
// The name of the file of a location, "" when there is none.
const char* FileName(const Location& at);

// Starts reading the main script; false when it cannot be read.
bool OpenScript(Lexer* lx, const std::string& path);
// Defines a name as if by "#define name value"; false when the value is not valid tokens.
bool DefineName(Lexer* lx, const std::string& name, const std::string& value);

// The next token with directives done and defined names expanded, without taking it;
// nullptr on an error. It stays valid until the next call on the lexer.
const Token* PeekToken(Lexer* lx);
// Takes the next token into out; false on an error. The end of the script stays.
bool NextToken(Lexer* lx, Token* out);
// Takes the token that PeekToken has just returned, which cannot fail.
void DropToken(Lexer* lx);

// Finds a file that the script refers to: as given when absolute, else in the main
// script's folder and then in each include folder. Fails at `at` when none exists.
bool FindFile(Lexer* lx, const std::string& name, const Location& at, std::string* path);

// True when the token is the keyword, compared without regard to case.
bool IsKeyword(const Token& t, const char* keyword);
// True when the token is the punctuation p.
bool IsPunct(const Token& t, const char* p);

// The whole file in out; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string* out);

}  // namespace rc
