// Tokens and the preprocessor of the resource compiler.
#include "tools/rc/lexer.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <utility>

#include "platform/utf.h"

namespace rc {

namespace fs = std::filesystem;

namespace {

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

}  // namespace

// Reads the file in one piece: a script is read for every compile, and the fuzzer reads
// one per input, so the text goes straight into its string without a stream between.
bool ReadWholeFile(const std::string& path, std::string* out) {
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

struct Lexer::Source {
  std::shared_ptr<const std::string> path;
  std::string text;
  size_t pos = 0;
  int line = 1;
  bool lineStart = true;  // only blanks since the last line break
  bool header;            // an included file: directives only
  std::vector<Conditional> conditionals;

  bool AtEnd() const { return pos >= text.size(); }
  char Cur() const { return pos < text.size() ? text[pos] : '\0'; }
  char At(size_t k) const { return pos + k < text.size() ? text[pos + k] : '\0'; }
  Location Here() const { return {path, line}; }
};

void Fail(const Location& at, const std::string& reason) {
  throw CompileError{at, reason};
}

bool IsKeyword(const Token& t, const char* keyword) {
  return t.kind == Tok::Ident && strcasecmp(t.text.c_str(), keyword) == 0;
}

Lexer::Lexer(std::vector<std::string> includeDirs) : includeDirs_(std::move(includeDirs)) {}
Lexer::~Lexer() = default;

void Lexer::Open(const std::string& path) {
  auto s = std::make_unique<Source>();
  s->path = std::make_shared<const std::string>(path);
  s->header = false;
  if (!ReadWholeFile(path, &s->text)) Fail({s->path, 0}, "cannot open file '" + path + "'");
  if (s->text.compare(0, 3, "\xEF\xBB\xBF") == 0) s->pos = 3;
  scriptDir_ = fs::path(path).parent_path().string();
  deps_.insert(fs::absolute(path).lexically_normal().string());
  stack_.push_back(std::move(s));
}

void Lexer::Define(const std::string& name, const std::string& value) {
  Source s;
  s.path = std::make_shared<const std::string>("<command line>");
  s.text = value;
  s.header = false;
  std::vector<Token> body;
  for (Token t = Scan(s, true); t.kind != Tok::End; t = Scan(s, true)) body.push_back(t);
  macros_[name] = body;
}

void Lexer::SkipSpace(Source& s, bool inDirective) {
  while (!s.AtEnd()) {
    char c = s.Cur();
    if (c == '\n') {
      if (inDirective) return;
      ++s.line;
      ++s.pos;
      s.lineStart = true;
    } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
      ++s.pos;
    } else if (c == '\\' && (s.At(1) == '\n' || (s.At(1) == '\r' && s.At(2) == '\n'))) {
      s.pos += s.At(1) == '\n' ? 2 : 3;
      ++s.line;
    } else if (c == '/' && s.At(1) == '/') {
      while (!s.AtEnd() && s.Cur() != '\n') ++s.pos;
    } else if (c == '/' && s.At(1) == '*') {
      Location start = s.Here();
      s.pos += 2;
      while (!(s.Cur() == '*' && s.At(1) == '/')) {
        if (s.AtEnd()) Fail(start, "unterminated comment");
        if (s.Cur() == '\n') ++s.line;
        ++s.pos;
      }
      s.pos += 2;
    } else {
      return;
    }
  }
}

// Reads one token of the current line or of the file; at a line start, '#' is returned
// as punctuation so that the caller can run the directive.
Token Lexer::Scan(Source& s, bool inDirective) {
  SkipSpace(s, inDirective);
  Token t;
  t.at = s.Here();
  if (s.AtEnd() || (inDirective && s.Cur() == '\n')) return t;
  bool lineStart = s.lineStart;
  s.lineStart = false;
  char c = s.Cur();
  if (c == 'L' && s.At(1) == '"') {
    ++s.pos;
    Token str = Scan(s, inDirective);
    str.wide = true;
    return str;
  }
  if (IsIdentStart(c)) {
    size_t start = s.pos;
    while (IsIdentChar(s.Cur())) ++s.pos;
    t.kind = Tok::Ident;
    t.text = s.text.substr(start, s.pos - start);
    return t;
  }
  if (IsDigit(c)) {
    size_t start = s.pos;
    while (IsIdentChar(s.Cur())) ++s.pos;
    t.kind = Tok::Number;
    t.text = s.text.substr(start, s.pos - start);
    std::string digits = t.text;
    while (!digits.empty() && (digits.back() == 'L' || digits.back() == 'l' ||
                               digits.back() == 'U' || digits.back() == 'u')) {
      if (digits.back() == 'L' || digits.back() == 'l') t.isLong = true;
      digits.pop_back();
    }
    int base = 10;
    size_t i = 0;
    if (digits.size() > 1 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
      base = 16, i = 2;
    if (i >= digits.size()) Fail(t.at, "bad number '" + t.text + "'");
    uint64_t v = 0;
    for (; i < digits.size(); ++i) {
      int d = HexValue(digits[i]);
      if (d < 0 || d >= base) Fail(t.at, "bad number '" + t.text + "'");
      v = v * base + d;
      if (v > 0xFFFFFFFFull) Fail(t.at, "bad number '" + t.text + "' (too large)");
    }
    t.value = static_cast<uint32_t>(v);
    return t;
  }
  if (c == '"') {
    t.kind = Tok::String;
    ++s.pos;
    while (true) {
      if (s.AtEnd() || s.Cur() == '\n') Fail(t.at, "unterminated string");
      char ch = s.Cur();
      if (ch == '"') {
        if (s.At(1) == '"') {  // a doubled quote stands for one
          t.str.push_back(u'"');
          s.pos += 2;
          continue;
        }
        ++s.pos;
        break;
      }
      if (ch == '\\') {
        char e = s.At(1);
        s.pos += 2;
        switch (e) {
          case 'n':
            t.str.push_back(u'\n');
            break;
          case 'r':
            t.str.push_back(u'\r');
            break;
          case 't':
            t.str.push_back(u'\t');
            break;
          case '0':
            t.str.push_back(u'\0');
            break;
          case '\\':
            t.str.push_back(u'\\');
            break;
          case '"':
            t.str.push_back(u'"');
            break;
          case '\'':
            t.str.push_back(u'\'');
            break;
          case 'x':
          case 'X': {
            int n = 0;
            uint32_t v = 0;
            while (n < 4 && HexValue(s.Cur()) >= 0) {
              v = v * 16 + HexValue(s.Cur());
              ++s.pos, ++n;
            }
            if (n == 0) Fail(s.Here(), "bad escape '\\x' without hex digits");
            t.str.push_back(static_cast<char16_t>(v));
            break;
          }
          case '\n':
          case '\0':
            Fail(t.at, "unterminated string");
          default:
            Fail(s.Here(), std::string("unknown escape '\\") + e + "'");
        }
        continue;
      }
      char32_t cp;
      if (!ReadUtf8(s.text, &s.pos, &cp)) Fail(s.Here(), "invalid UTF-8 in string");
      AppendUtf16(cp, &t.str);
    }
    return t;
  }
  ++s.pos;
  t.kind = Tok::Punct;
  t.text = std::string(1, c);
  if (c == '{' || c == '}') {
    t.kind = Tok::Ident;
    t.text = c == '{' ? "BEGIN" : "END";
    return t;
  }
  if (c == '#' && lineStart && !inDirective) return t;
  if (std::string(",|&+-*/()~").find(c) == std::string::npos) {
    if (static_cast<unsigned char>(c) >= 0x80) Fail(t.at, "unexpected non-ASCII character");
    Fail(t.at, std::string("unexpected character '") + c + "'");
  }
  return t;
}

std::vector<Token> Lexer::RestOfLine(Source& s) {
  std::vector<Token> out;
  for (Token t = Scan(s, true); t.kind != Tok::End; t = Scan(s, true)) out.push_back(t);
  return out;
}

std::string Lexer::Search(const std::string& name, const std::string& fromDir, const Location& at) {
  std::vector<fs::path> candidates;
  if (fs::path(name).is_absolute()) {
    candidates.push_back(name);
  } else {
    candidates.push_back(fs::path(fromDir.empty() ? "." : fromDir) / name);
    for (const std::string& dir : includeDirs_) candidates.push_back(fs::path(dir) / name);
  }
  for (const fs::path& p : candidates) {
    std::error_code ec;
    if (fs::is_regular_file(p, ec)) {
      std::string found = fs::absolute(p).lexically_normal().string();
      deps_.insert(found);
      return found;
    }
  }
  Fail(at, "cannot find file '" + name + "'");
}

std::string Lexer::FindFile(const std::string& name, const Location& at) {
  return Search(name, scriptDir_, at);
}

void Lexer::Include(const Token& name) {
  if (static_cast<int>(stack_.size()) > MAX_INCLUDE_DEPTH)
    Fail(name.at, "#include nested too deeply");
  std::string utf8;
  for (char16_t c : name.str) {
    if (c >= 0x80) Fail(name.at, "#include needs an ASCII file name");
    utf8.push_back(static_cast<char>(c));
  }
  std::string fromDir = fs::path(*stack_.back()->path).parent_path().string();
  std::string path = Search(utf8, fromDir, name.at);
  auto s = std::make_unique<Source>();
  s->path = std::make_shared<const std::string>(path);
  s->header = true;
  if (!ReadWholeFile(path, &s->text)) Fail(name.at, "cannot open file '" + utf8 + "'");
  if (s->text.compare(0, 3, "\xEF\xBB\xBF") == 0) s->pos = 3;
  stack_.push_back(std::move(s));
}

// Skips the lines of a branch that is not taken, up to its #else or #endif, and runs
// that directive.
void Lexer::SkipFalseBranch(Source& s) {
  int nesting = 0;
  while (true) {
    SkipSpace(s, false);
    if (s.AtEnd()) return;  // Raw reports the missing #endif
    if (s.lineStart && s.Cur() == '#') {
      ++s.pos;
      s.lineStart = false;
      Token name = Scan(s, true);
      bool opens = IsKeyword(name, "ifdef") || IsKeyword(name, "ifndef") || IsKeyword(name, "if");
      if (opens) {
        ++nesting;
      } else if (name.text == "endif" && nesting > 0) {
        --nesting;
      } else if (name.text == "endif") {
        s.conditionals.pop_back();
        RestOfLine(s);
        return;
      } else if (name.text == "else" && nesting == 0) {
        if (s.conditionals.back().sawElse) Fail(name.at, "#else after #else");
        s.conditionals.back().sawElse = true;
        s.conditionals.back().taking = true;
        RestOfLine(s);
        return;
      }
    }
    s.lineStart = false;
    while (!s.AtEnd() && s.Cur() != '\n') {
      if (s.Cur() == '/' && (s.At(1) == '*' || s.At(1) == '/')) {
        SkipSpace(s, true);
        continue;
      }
      ++s.pos;
    }
  }
}

void Lexer::Directive(Source& s) {
  Token name = Scan(s, true);
  if (name.kind != Tok::Ident) Fail(name.at, "expected a directive after '#'");
  std::vector<Conditional>& conds = s.conditionals;
  if (name.text == "define") {
    Token macro = Scan(s, true);
    if (macro.kind != Tok::Ident) Fail(name.at, "#define needs a name");
    if (s.Cur() == '(') Fail(name.at, "#define with parameters is not supported");
    macros_[macro.text] = RestOfLine(s);
  } else if (name.text == "undef") {
    Token macro = Scan(s, true);
    if (macro.kind != Tok::Ident) Fail(name.at, "#undef needs a name");
    macros_.erase(macro.text);
    RestOfLine(s);
  } else if (name.text == "include") {
    std::vector<Token> rest = RestOfLine(s);
    if (rest.size() != 1 || rest[0].kind != Tok::String)
      Fail(name.at, "#include needs a file name in quotes");
    Include(rest[0]);
  } else if (name.text == "ifdef" || name.text == "ifndef") {
    std::vector<Token> rest = RestOfLine(s);
    if (rest.size() != 1 || rest[0].kind != Tok::Ident)
      Fail(name.at, "#" + name.text + " needs a name");
    bool defined = macros_.count(rest[0].text) != 0;
    conds.push_back({defined == (name.text == "ifdef"), false, name.at});
    if (!conds.back().taking) SkipFalseBranch(s);
  } else if (name.text == "else") {
    if (conds.empty() || conds.back().sawElse) Fail(name.at, "#else without #ifdef");
    conds.back().sawElse = true;
    conds.back().taking = !conds.back().taking;
    RestOfLine(s);
    if (!conds.back().taking) SkipFalseBranch(s);
  } else if (name.text == "endif") {
    if (conds.empty()) Fail(name.at, "#endif without #ifdef");
    conds.pop_back();
    RestOfLine(s);
  } else if (name.text == "pragma") {
    while (!s.AtEnd() && s.Cur() != '\n') ++s.pos;
  } else {
    Fail(name.at, "unsupported directive '#" + name.text + "'");
  }
}

// The next token of the files, directives done, without macro expansion.
Token Lexer::Raw() {
  while (!stack_.empty()) {
    Source& s = *stack_.back();
    Token t = Scan(s, false);
    if (t.kind == Tok::Punct && t.text == "#") {
      Directive(s);
      continue;
    }
    if (t.kind == Tok::End) {
      if (!s.conditionals.empty()) Fail(s.conditionals.back().at, "#ifdef without #endif");
      if (stack_.size() == 1) return t;
      stack_.pop_back();
      continue;
    }
    if (s.header) Fail(t.at, "an included file may hold only preprocessor lines");
    return t;
  }
  return Token{};
}

// Replaces a defined name at position i of the look-ahead by its definition.
bool Lexer::ExpandAt(size_t i) {
  if (ahead_[i].kind != Tok::Ident) return false;
  auto it = macros_.find(ahead_[i].text);
  if (it == macros_.end()) return false;
  const Token t = ahead_[i];  // erased below
  if (t.depth >= MAX_EXPANSION_DEPTH) Fail(t.at, "'" + t.text + "' expands without end");
  ahead_.erase(ahead_.begin() + i);
  for (auto body = it->second.rbegin(); body != it->second.rend(); ++body) {
    Token copy = *body;
    copy.at = t.at;
    copy.depth = t.depth + 1;
    ahead_.insert(ahead_.begin() + i, copy);
  }
  return true;
}

const Token& Lexer::Peek(size_t ahead) {
  size_t i = 0;
  while (true) {
    if (i == ahead_.size()) ahead_.push_back(Raw());
    if (ExpandAt(i)) continue;
    if (i == ahead) return ahead_[i];
    ++i;
  }
}

Token Lexer::Next() {
  Peek();
  if (ahead_.front().kind == Tok::End) return ahead_.front();  // the end stays
  Token t = std::move(ahead_.front());
  ahead_.pop_front();
  return t;
}

}  // namespace rc
