// The parser's state and its helpers, shared by the files of the grammar. Every function
// that can fail returns false and leaves the reason in the lexer's error.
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

// The state of one script's parse.
struct Parser {
  Lexer* lx = nullptr;         // where the tokens come from and the error goes
  uint16_t language = 0x0409;  // English (United States) until a LANGUAGE statement
  std::vector<Resource> out;   // the resources so far, strings apart
  std::map<std::pair<uint16_t, uint16_t>, std::u16string> strings;  // (language, id)
  uint16_t nextIconId = 1;
  int expressionDepth = 0;  // Unary calls open: each takes stack, so their count is bounded
};

std::string Describe(const Token& t);
std::u16string Upper(std::u16string s);
ResId Number(uint16_t n);

// Tokens. Peek gives the next token in *t without taking it; Accept takes the next token
// when it is the punctuation p and tells in *taken whether it was.
bool Peek(Parser* p, const Token** t);
bool Accept(Parser* p, const char* punct, bool* taken);
bool ExpectComma(Parser* p);
bool ExpectKeyword(Parser* p, const char* keyword);
// Fails with the reason at the next token.
bool FailHere(Parser* p, const std::string& reason);
// The BEGIN of a block nested `depth` deep; fails with tooDeep when that is too deep.
bool OpenBlock(Parser* p, int depth, const char* tooDeep);
// *atEnd tells whether END came (taken); fails at the end of the file.
bool AtEnd(Parser* p, bool* atEnd);
// The next token of a block into *t, or *atEnd at its END (taken).
bool NextInBlock(Parser* p, Token* t, bool* atEnd);
// Fails at a token that cannot stand where `expected` should: an unknown keyword, or else
// what was found instead.
bool FailUnexpected(Parser* p, const Token& t, const char* expected);
bool SkipMemoryFlags(Parser* p);

// Expressions. A style may hold NOT terms (allowNot); the others may not.
bool Or(Parser* p, bool allowNot, Value* out);
bool Expr(Parser* p, int64_t* out);
bool Word(Parser* p, const char* what, uint16_t* out);
bool Short(Parser* p, const char* what, int16_t* out);
// The value as a DWORD; fails at `at` when it does not fit.
bool Dword(Parser* p, const Location& at, int64_t v, const char* what, uint32_t* out);
// A style expression over a default: NOT terms clear default bits, the rest are added.
bool Style(Parser* p, uint32_t base, uint32_t* out);

// Texts and ids.
bool Text(Parser* p, size_t limit, std::u16string* out);
bool Id(Parser* p, ResId* out);
bool TextOrOrdinal(Parser* p, NameOrOrdinal* out);

// Statements.
bool AddResource(Parser* p, const ResId& type, const ResId& id, uint16_t language, Bytes data,
                 const Location& at);
// The optional statements every resource may carry; *found tells whether one was read.
bool CommonOption(Parser* p, uint16_t* language, bool* found);
// Every optional statement there is.
bool CommonOptions(Parser* p, uint16_t* language);
bool DialogStatement(Parser* p, const ResId& id, const Location& at, bool ex);
bool BitmapStatement(Parser* p, const ResId& id, const Location& at);
bool IconStatement(Parser* p, const ResId& id, const Location& at);
bool VersionStatement(Parser* p, const ResId& id, const Location& at);
bool UserType(Parser* p, const ResId& type, const ResId& id, const Location& at,
              const Token& typeTok);

}  // namespace rc::detail
