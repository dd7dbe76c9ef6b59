// The parser's state and its helpers, shared by the files of the grammar.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tools/rc/encode.h"
#include "tools/rc/lexer.h"

namespace rc::detail {

constexpr size_t MAX_STRING = 4097;        // UTF-16 units of one text
constexpr int MAX_NESTING = 16;            // popups in popups, blocks in blocks
constexpr int MAX_EXPRESSION_DEPTH = 256;  // parentheses and signs inside each other

// An expression's value; NOT terms clear bits from a style's default.
struct Value {
  int64_t v = 0;
  uint32_t notMask = 0;
  bool isLong = false;
};

std::string Describe(const Token& t);
std::u16string Upper(std::u16string s);
ResId Number(uint16_t n);

class Parser {
 public:
  explicit Parser(Lexer& lexer) : lx_(lexer) {}
  std::vector<Resource> Run();

 private:
  // Tokens.
  bool PeekKeyword(const char* keyword, size_t ahead = 0) {
    return IsKeyword(lx_.Peek(ahead), keyword);
  }
  bool PeekPunct(const char* p) {
    const Token& t = lx_.Peek();
    return t.kind == Tok::Punct && t.text == p;
  }
  bool AcceptComma() {
    if (!PeekPunct(",")) return false;
    lx_.Next();
    return true;
  }
  void ExpectComma() {
    if (!AcceptComma()) Fail(lx_.Peek().at, "expected ',' but found " + Describe(lx_.Peek()));
  }
  void ExpectKeyword(const char* keyword) {
    Token t = lx_.Next();
    if (!IsKeyword(t, keyword))
      Fail(t.at, std::string("expected ") + keyword + " but found " + Describe(t));
  }
  bool AtEnd();
  void SkipMemoryFlags();

  // Expressions.
  Value Or(bool allowNot);
  Value And();
  Value Add();
  Value Mul();
  Value Unary();
  int64_t Checked(const Location& at, __int128 v);
  int64_t Expr() { return Or(false).v; }
  uint16_t Word(const char* what);
  int16_t Short(const char* what);
  uint32_t Dword(const Location& at, int64_t v, const char* what);
  uint32_t Style(uint32_t base);

  // Texts and ids.
  std::u16string Text(size_t limit);
  ResId Id();
  NameOrOrdinal TextOrOrdinal();
  NameOrOrdinal ClassName();
  uint16_t Language();

  // Statements.
  void Add(const ResId& type, const ResId& id, uint16_t language, Bytes data, const Location& at);
  bool CommonOption(uint16_t* language);
  void ResourceStatement();
  void StringTable();
  void Menu(const ResId& id, const Location& at);
  std::vector<MenuItem> MenuItems(int depth);
  uint16_t MenuOptions();
  void DialogStatement(const ResId& id, const Location& at, bool ex);
  bool DialogOption(Dialog* d, uint16_t* language, Value* style, bool* styleGiven, uint32_t* added,
                    bool ex);
  DialogControl Control(bool ex);
  void ControlTail(DialogControl* c, bool ex);
  void Bitmap(const ResId& id, const Location& at);
  void Icon(const ResId& id, const Location& at);
  void Version(const ResId& id, const Location& at);
  std::vector<VersionNode> VersionBlock(int depth);
  VersionNode VersionValue();
  void UserType(const ResId& type, const ResId& id, const Location& at, const Token& typeTok);
  std::string ReadReferencedFile(std::string* name, Location* at);

  Lexer& lx_;
  uint16_t language_ = 0x0409;  // English (United States) until a LANGUAGE statement
  std::vector<Resource> out_;
  std::map<std::pair<uint16_t, uint16_t>, std::u16string> strings_;  // (language, id)
  uint16_t nextIconId_ = 1;
  int expressionDepth_ = 0;  // Unary calls open: each takes stack, so their count is bounded
};

}  // namespace rc::detail
