// Tokens and the preprocessor of the resource compiler.
#include "tools/rc/lexer.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <filesystem>
#include <utility>

#include "platform/utf.h"

namespace rc {

namespace fs = std::filesystem;

namespace {

// The include limit allows the main script plus 16 nested headers. The expansion limit stops
// self-referring macros.
constexpr int MAX_INCLUDE_DEPTH = 16;
constexpr int MAX_EXPANSION_DEPTH = 32;

bool IsIdentStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsIdentChar(char c) {
  return IsIdentStart(c) || (c >= '0' && c <= '9');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Past the end, Cur and At return '\0', so look-ahead never reads out of range; a NUL byte inside
// the text looks the same as the end.
bool AtEnd(const Source& s) {
  return s.pos >= s.text.size();
}
char Cur(const Source& s) {
  return s.pos < s.text.size() ? s.text[s.pos] : '\0';
}
char At(const Source& s, size_t k) {
  return s.pos + k < s.text.size() ? s.text[s.pos + k] : '\0';
}
Location Here(const Source& s) {
  return {s.path, s.line};
}

}  // namespace

// Reads the file in one piece: a script is read for every compile, and the fuzzer reads
// one per input, so the text goes straight into its string without a stream between.
bool ReadWholeFile(const std::string& path, std::string* out) {
  // `n` is 0 only at end of file, so a read error leaves it negative; the function then returns
  // false and `out` is left untouched. The fstat size is used only to reserve space.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::string text;
  struct stat st;
  if (fstat(fd, &st) == 0 && st.st_size > 0) text.reserve(static_cast<size_t>(st.st_size));
  char chunk[8192];
  ssize_t n;
  while ((n = read(fd, chunk, sizeof chunk)) != 0) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    text.append(chunk, static_cast<size_t>(n));
  }
  close(fd);
  if (n != 0) return false;
  *out = std::move(text);
  return true;
}

// Only one error is kept per compile; the assert catches a second Fail overwriting the first.
bool Fail(Lexer* lx, const Location& at, const std::string& reason) {
  assert(lx->error.reason.empty() && "a compile stops at its first error");
  lx->error = {at, reason};
  return false;
}

const char* FileName(const Location& at) {
  return at.file != nullptr ? at.file->c_str() : "";
}

// strcasecmp makes "BEGIN" and "begin" match.
bool IsKeyword(const Token& t, const char* keyword) {
  return t.kind == Tok::Ident && strcasecmp(t.text.c_str(), keyword) == 0;
}

bool IsPunct(const Token& t, const char* p) {
  return t.kind == Tok::Punct && t.text == p;
}

namespace {

// Reads the file of a new source, past a UTF-8 byte order mark.
bool ReadSource(const std::string& path, Source* s) {
  if (!ReadWholeFile(path, &s->text)) return false;
  // Only `pos` skips the byte order mark; the line count stays at 1.
  if (s->text.compare(0, 3, "\xEF\xBB\xBF") == 0) s->pos = 3;
  return true;
}

// Inside a directive this stops before a newline without consuming it, so Scan can report the end
// of the directive. A backslash before \n or \r\n joins the two lines. A block comment that
// crosses lines advances the line count but does not mark a line start. An unterminated block
// comment fails at its opening position.
bool SkipSpace(Lexer* lx, Source& s, bool inDirective) {
  while (!AtEnd(s)) {
    char c = Cur(s);
    if (c == '\n') {
      if (inDirective) return true;
      ++s.line;
      ++s.pos;
      s.lineStart = true;
    } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
      ++s.pos;
    } else if (c == '\\' && (At(s, 1) == '\n' || (At(s, 1) == '\r' && At(s, 2) == '\n'))) {
      s.pos += At(s, 1) == '\n' ? 2 : 3;
      ++s.line;
    } else if (c == '/' && At(s, 1) == '/') {
      while (!AtEnd(s) && Cur(s) != '\n') ++s.pos;
    } else if (c == '/' && At(s, 1) == '*') {
      Location start = Here(s);
      s.pos += 2;
      while (!(Cur(s) == '*' && At(s, 1) == '/')) {
        if (AtEnd(s)) return Fail(lx, start, "unterminated comment");
        if (Cur(s) == '\n') ++s.line;
        ++s.pos;
      }
      s.pos += 2;
    } else {
      return true;
    }
  }
  return true;
}

// The digits of a number token (t->text) into t->value and t->isLong.
bool ScanNumber(Lexer* lx, Token* t) {
  std::string digits = t->text;
  while (!digits.empty() && (digits.back() == 'L' || digits.back() == 'l' || digits.back() == 'U' ||
                             digits.back() == 'u')) {
    if (digits.back() == 'L' || digits.back() == 'l') t->isLong = true;
    digits.pop_back();
  }
  int base = 10;
  size_t i = 0;
  if (digits.size() > 1 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
    base = 16, i = 2;
  if (i >= digits.size()) return Fail(lx, t->at, "bad number '" + t->text + "'");
  uint64_t v = 0;
  for (; i < digits.size(); ++i) {
    int d = HexValue(digits[i]);
    if (d < 0 || d >= base) return Fail(lx, t->at, "bad number '" + t->text + "'");
    v = v * base + d;
    if (v > 0xFFFFFFFFull) return Fail(lx, t->at, "bad number '" + t->text + "' (too large)");
  }
  t->value = static_cast<uint32_t>(v);
  return true;
}

// One escape of a string, after its backslash, appended to t->str.
bool ScanEscape(Lexer* lx, Source& s, Token* t) {
  // `pos` is at the backslash; both it and the escape letter are consumed. \x reads up to four hex
  // digits, so "\x12345" gives 0x1234 followed by '5'. A '\0' here means the text ended right
  // after the backslash.
  char e = At(s, 1);
  s.pos += 2;
  switch (e) {
    case 'n':
      t->str.push_back(u'\n');
      return true;
    case 'r':
      t->str.push_back(u'\r');
      return true;
    case 't':
      t->str.push_back(u'\t');
      return true;
    case '0':
      t->str.push_back(u'\0');
      return true;
    case '\\':
      t->str.push_back(u'\\');
      return true;
    case '"':
      t->str.push_back(u'"');
      return true;
    case '\'':
      t->str.push_back(u'\'');
      return true;
    case 'x':
    case 'X': {
      int n = 0;
      uint32_t v = 0;
      while (n < 4 && HexValue(Cur(s)) >= 0) {
        v = v * 16 + HexValue(Cur(s));
        ++s.pos, ++n;
      }
      if (n == 0) return Fail(lx, Here(s), "bad escape '\\x' without hex digits");
      t->str.push_back(static_cast<char16_t>(v));
      return true;
    }
    case '\n':
    case '\0':
      return Fail(lx, t->at, "unterminated string");
    default:
      return Fail(lx, Here(s), std::string("unknown escape '\\") + e + "'");
  }
}

// A string from its opening quote into t->str.
bool ScanString(Lexer* lx, Source& s, Token* t) {
  // A newline or the end of text before the closing quote fails at the string's start. ReadUtf8
  // advances `pos` past each character it decodes.
  t->kind = Tok::String;
  ++s.pos;
  while (true) {
    if (AtEnd(s) || Cur(s) == '\n') return Fail(lx, t->at, "unterminated string");
    char ch = Cur(s);
    if (ch == '"') {
      if (At(s, 1) == '"') {  // a doubled quote stands for one
        t->str.push_back(u'"');
        s.pos += 2;
        continue;
      }
      ++s.pos;
      return true;
    }
    if (ch == '\\') {
      if (!ScanEscape(lx, s, t)) return false;
      continue;
    }
    char32_t cp;
    if (!ReadUtf8(s.text, &s.pos, &cp)) return Fail(lx, Here(s), "invalid UTF-8 in string");
    AppendUtf16(cp, &t->str);
  }
}

// Reads one token of the current line or of the file into *t; at a line start, '#' is
// returned as punctuation so that the caller can run the directive.
bool Scan(Lexer* lx, Source& s, bool inDirective, Token* t) {
  *t = Token{};
  // A token with kind End is returned at the end of text, or at the newline that ends a directive;
  // that newline is left in place. `at` is taken after the blanks, so it gives the token's own
  // line.
  if (!SkipSpace(lx, s, inDirective)) return false;
  t->at = Here(s);
  if (AtEnd(s) || (inDirective && Cur(s) == '\n')) return true;
  // Reading lineStart and then clearing it means only the first token on a line can open a
  // directive.
  bool lineStart = s.lineStart;
  s.lineStart = false;
  char c = Cur(s);
  if (c == 'L' && At(s, 1) == '"') {
    ++s.pos;
    if (!Scan(lx, s, inDirective, t)) return false;
    t->wide = true;
    return true;
  }
  // Identifiers and numbers share one character run, so "0x1F" and "12abc" are each read as a
  // single number token.
  if (IsIdentStart(c) || IsDigit(c)) {
    size_t start = s.pos;
    while (IsIdentChar(Cur(s))) ++s.pos;
    t->kind = IsDigit(c) ? Tok::Number : Tok::Ident;
    t->text = s.text.substr(start, s.pos - start);
    return t->kind == Tok::Ident || ScanNumber(lx, t);
  }
  if (c == '"') return ScanString(lx, s, t);
  ++s.pos;
  t->kind = Tok::Punct;
  t->text = std::string(1, c);
  // Braces are turned into BEGIN and END identifiers, so the parser handles both spellings the
  // same way.
  if (c == '{' || c == '}') {
    t->kind = Tok::Ident;
    t->text = c == '{' ? "BEGIN" : "END";
    return true;
  }
  // A '#' that is not at the start of a line, or that appears inside a directive, is not in the
  // list below and fails as an unexpected character.
  if (c == '#' && lineStart && !inDirective) return true;
  if (std::string(",|&+-*/()~").find(c) == std::string::npos) {
    if (static_cast<unsigned char>(c) >= 0x80)
      return Fail(lx, t->at, "unexpected non-ASCII character");
    return Fail(lx, t->at, std::string("unexpected character '") + c + "'");
  }
  return true;
}

// The tokens up to the end of the directive's line.
bool RestOfLine(Lexer* lx, Source& s, std::vector<Token>* out) {
  // With a null `out` the tokens are scanned and discarded. Scanning still fails on an invalid
  // token.
  Token t;
  while (true) {
    if (!Scan(lx, s, true, &t)) return false;
    if (t.kind == Tok::End) return true;
    if (out != nullptr) out->push_back(t);
  }
}

// An absolute name is tried alone. A relative name is tried in fromDir (or "." when fromDir is
// empty) and then in each include folder in order. The first regular file found wins and is
// recorded as a dependency; filesystem errors count as not found.
bool Search(Lexer* lx, const std::string& name, const std::string& fromDir, const Location& at,
            std::string* found) {
  std::vector<fs::path> candidates;
  if (fs::path(name).is_absolute()) {
    candidates.push_back(name);
  } else {
    candidates.push_back(fs::path(fromDir.empty() ? "." : fromDir) / name);
    for (const std::string& dir : lx->includeDirs) candidates.push_back(fs::path(dir) / name);
  }
  for (const fs::path& p : candidates) {
    std::error_code ec;
    if (fs::is_regular_file(p, ec)) {
      *found = fs::absolute(p).lexically_normal().string();
      lx->deps.insert(*found);
      return true;
    }
  }
  return Fail(lx, at, "cannot find file '" + name + "'");
}

bool Include(Lexer* lx, const Token& name) {
  // `sources` includes the main script, so this refuses a header only once 17 files are already
  // open.
  if (static_cast<int>(lx->sources.size()) > MAX_INCLUDE_DEPTH)
    return Fail(lx, name.at, "#include nested too deeply");
  std::string utf8;
  for (char16_t c : name.str) {
    // Units are narrowed one by one to char, so the name must be ASCII. A relative name is
    // searched first next to the including file.
    if (c >= 0x80) return Fail(lx, name.at, "#include needs an ASCII file name");
    utf8.push_back(static_cast<char>(c));
  }
  std::string fromDir = fs::path(*lx->sources.back().path).parent_path().string();
  std::string path;
  if (!Search(lx, utf8, fromDir, name.at, &path)) return false;
  Source s;
  s.path = std::make_shared<const std::string>(path);
  s.header = true;
  if (!ReadSource(path, &s)) return Fail(lx, name.at, "cannot open file '" + utf8 + "'");
  lx->sources.push_back(std::move(s));
  return true;
}

// Skips the lines of a branch that is not taken, up to its #else or #endif, and runs
// that directive.
bool SkipFalseBranch(Lexer* lx, Source& s) {
  // `nesting` counts inner #if, #ifdef and #ifndef lines so that their own #else and #endif are
  // passed over. Unknown directives in a skipped branch are ignored. Reaching the end of the file
  // returns true with the conditional still open.
  int nesting = 0;
  while (true) {
    if (!SkipSpace(lx, s, false)) return false;
    if (AtEnd(s)) return true;  // Raw reports the missing #endif
    if (s.lineStart && Cur(s) == '#') {
      ++s.pos;
      s.lineStart = false;
      Token name;
      if (!Scan(lx, s, true, &name)) return false;
      bool opens = IsKeyword(name, "ifdef") || IsKeyword(name, "ifndef") || IsKeyword(name, "if");
      if (opens) {
        ++nesting;
      } else if (name.text == "endif" && nesting > 0) {
        --nesting;
      } else if (name.text == "endif") {
        s.conditionals.pop_back();
        return RestOfLine(lx, s, nullptr);
      } else if (name.text == "else" && nesting == 0) {
        if (s.conditionals.back().sawElse) return Fail(lx, name.at, "#else after #else");
        s.conditionals.back().sawElse = true;
        s.conditionals.back().taking = true;
        return RestOfLine(lx, s, nullptr);
      }
    }
    s.lineStart = false;
    while (!AtEnd(s) && Cur(s) != '\n') {
      // Comments go through SkipSpace, so a "#endif" inside a block comment spanning lines is not
      // seen.
      if (Cur(s) == '/' && (At(s, 1) == '*' || At(s, 1) == '/')) {
        if (!SkipSpace(lx, s, true)) return false;
        continue;
      }
      ++s.pos;
    }
  }
}

// #define and #undef.
bool Definition(Lexer* lx, Source& s, const Token& name) {
  // #undef of an unknown name does nothing, and any tokens after the name are discarded.
  Token macro;
  if (!Scan(lx, s, true, &macro)) return false;
  if (macro.kind != Tok::Ident) return Fail(lx, name.at, "#" + name.text + " needs a name");
  if (name.text == "undef") {
    lx->macros.erase(macro.text);
    return RestOfLine(lx, s, nullptr);
  }
  // A '(' right after the name rejects a macro with parameters; "#define A (1)", with a space, is
  // a plain macro whose body is "(1)". Redefining a name replaces its body.
  if (Cur(s) == '(') return Fail(lx, name.at, "#define with parameters is not supported");
  std::vector<Token> body;
  if (!RestOfLine(lx, s, &body)) return false;
  lx->macros[macro.text] = std::move(body);
  return true;
}

// #ifdef, #ifndef, #else and #endif.
bool Condition(Lexer* lx, Source& s, const Token& name) {
  // Conditionals belong to their Source, so one opened in a header must be closed in that same
  // header.
  std::vector<Conditional>& conds = s.conditionals;
  std::vector<Token> rest;
  if (name.text == "ifdef" || name.text == "ifndef") {
    if (!RestOfLine(lx, s, &rest)) return false;
    if (rest.size() != 1 || rest[0].kind != Tok::Ident)
      return Fail(lx, name.at, "#" + name.text + " needs a name");
    bool defined = lx->macros.count(rest[0].text) != 0;
    // `taking` is true when whether the name is defined matches the directive: defined for #ifdef,
    // undefined for #ifndef. Only names defined at this point count.
    conds.push_back({defined == (name.text == "ifdef"), false, name.at});
    return conds.back().taking || SkipFalseBranch(lx, s);
  }
  if (name.text == "else") {
    if (conds.empty() || conds.back().sawElse) return Fail(lx, name.at, "#else without #ifdef");
    conds.back().sawElse = true;
    conds.back().taking = !conds.back().taking;
    if (!RestOfLine(lx, s, nullptr)) return false;
    return conds.back().taking || SkipFalseBranch(lx, s);
  }
  if (conds.empty()) return Fail(lx, name.at, "#endif without #ifdef");
  conds.pop_back();
  return RestOfLine(lx, s, nullptr);
}

bool Directive(Lexer* lx, Source& s) {
  Token name;
  if (!Scan(lx, s, true, &name)) return false;
  if (name.kind != Tok::Ident) return Fail(lx, name.at, "expected a directive after '#'");
  if (name.text == "define" || name.text == "undef") return Definition(lx, s, name);
  if (name.text == "include") {
    std::vector<Token> rest;
    if (!RestOfLine(lx, s, &rest)) return false;
    if (rest.size() != 1 || rest[0].kind != Tok::String)
      return Fail(lx, name.at, "#include needs a file name in quotes");
    return Include(lx, rest[0]);
  }
  if (name.text == "ifdef" || name.text == "ifndef" || name.text == "else" || name.text == "endif")
    return Condition(lx, s, name);
  if (name.text == "pragma") {
    while (!AtEnd(s) && Cur(s) != '\n') ++s.pos;
    return true;
  }
  return Fail(lx, name.at, "unsupported directive '#" + name.text + "'");
}

// The next token of the files, directives done, without macro expansion.
bool Raw(Lexer* lx, Token* t) {
  // Tokens are read from the innermost open file. At the end of a header the reader returns to the
  // file that included it. At the end of the main script an End token comes back and the script
  // stays open, so later calls return End again.
  while (!lx->sources.empty()) {
    Source& s = lx->sources.back();
    if (!Scan(lx, s, false, t)) return false;
    if (t->kind == Tok::Punct && t->text == "#") {
      if (!Directive(lx, s)) return false;
      continue;
    }
    if (t->kind == Tok::End) {
      if (!s.conditionals.empty())
        return Fail(lx, s.conditionals.back().at, "#ifdef without #endif");
      if (lx->sources.size() == 1) return true;
      lx->sources.pop_back();
      continue;
    }
    if (s.header) return Fail(lx, t->at, "an included file may hold only preprocessor lines");
    return true;
  }
  *t = Token{};
  return true;
}

// Replaces a defined name at the front of the look-ahead by its definition; *expanded
// tells whether there was one.
bool ExpandFront(Lexer* lx, bool* expanded) {
  *expanded = false;
  // Only the front token is expanded. PeekToken calls again until the front is not a macro name,
  // so with "#define A B" and "#define B 5", A (depth 0) becomes B (depth 1) and then 5 (depth 2).
  if (lx->ahead.front().kind != Tok::Ident) return true;
  auto it = lx->macros.find(lx->ahead.front().text);
  if (it == lx->macros.end()) return true;
  const Token t = lx->ahead.front();  // erased below
  if (t.depth >= MAX_EXPANSION_DEPTH) return Fail(lx, t.at, "'" + t.text + "' expands without end");
  lx->ahead.pop_front();
  // The body is pushed in reverse so that it ends up at the front in its own order. Each copy
  // takes the location of the use. An empty body just removes the name.
  for (auto body = it->second.rbegin(); body != it->second.rend(); ++body) {
    Token copy = *body;
    copy.at = t.at;
    copy.depth = t.depth + 1;
    lx->ahead.push_front(copy);
  }
  *expanded = true;
  return true;
}

}  // namespace

bool OpenScript(Lexer* lx, const std::string& path) {
  Source s;
  s.path = std::make_shared<const std::string>(path);
  if (!ReadSource(path, &s)) return Fail(lx, {s.path, 0}, "cannot open file '" + path + "'");
  lx->scriptDir = fs::path(path).parent_path().string();
  lx->deps.insert(fs::absolute(path).lexically_normal().string());
  lx->sources.push_back(std::move(s));
  return true;
}

// The value is read as one directive line, so anything after its first newline is ignored, and a
// '#' in it fails as an unexpected character.
bool DefineName(Lexer* lx, const std::string& name, const std::string& value) {
  Source s;
  s.path = std::make_shared<const std::string>("<command line>");
  s.text = value;
  std::vector<Token> body;
  if (!RestOfLine(lx, s, &body)) return false;
  lx->macros[name] = std::move(body);
  return true;
}

bool FindFile(Lexer* lx, const std::string& name, const Location& at, std::string* path) {
  return Search(lx, name, lx->scriptDir, at, path);
}

// The pointer refers into `ahead`, so any call that changes the look-ahead makes it invalid.
const Token* PeekToken(Lexer* lx) {
  while (true) {
    if (lx->ahead.empty()) {
      Token t;
      if (!Raw(lx, &t)) return nullptr;
      lx->ahead.push_back(std::move(t));
    }
    bool expanded;
    if (!ExpandFront(lx, &expanded)) return nullptr;
    if (!expanded) return &lx->ahead.front();
  }
}

void DropToken(Lexer* lx) {
  assert(!lx->ahead.empty() && "DropToken follows PeekToken");
  // The End token is never removed, so NextToken at the end of the script keeps returning End.
  if (lx->ahead.front().kind != Tok::End) lx->ahead.pop_front();  // the end stays
}

bool NextToken(Lexer* lx, Token* out) {
  const Token* t = PeekToken(lx);
  if (t == nullptr) return false;
  *out = *t;
  DropToken(lx);
  return true;
}

}  // namespace rc
