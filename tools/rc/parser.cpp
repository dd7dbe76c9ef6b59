// The resource script grammar.
#include "tools/rc/parser.h"

#include <cstdio>

#include "platform/res/format.h"
#include "platform/resource.h"
#include "platform/utf.h"
#include "tools/rc/parser_internal.h"
#include "tools/rc/symbols.h"

namespace rc {

namespace detail {

namespace {

// Menu option keywords, tried by MenuOptions against each token after an item's id or a popup's
// text. A match ORs in its flag, so repeating an option changes nothing. INACTIVE sets the
// disabled flag.
const struct {
  const char* name;
  uint16_t flag;
} MENU_OPTIONS[] = {
    {"GRAYED", res::MENU_GRAYED},       {"INACTIVE", res::MENU_DISABLED},
    {"CHECKED", res::MENU_CHECKED},     {"MENUBARBREAK", res::MENU_MENUBARBREAK},
    {"MENUBREAK", res::MENU_MENUBREAK}, {"HELP", res::MENU_HELP},
};

// Keywords that SkipMemoryFlags drops after a resource's type. None of them reaches the encoded
// output.
const char* const MEMORY_FLAGS[] = {"MOVEABLE",   "FIXED",       "PURE",   "IMPURE",   "PRELOAD",
                                    "LOADONCALL", "DISCARDABLE", "SHARED", "NONSHARED"};

// Built-in type keywords that OtherType refuses outright, so they are not taken as named types.
// The comparison is made after Upper, so any letter case matches.
const char* const UNSUPPORTED_TYPES[] = {"MENUEX",      "ACCELERATORS", "CURSOR",  "MESSAGETABLE",
                                         "DLGINIT",     "TOOLBAR",      "HTML",    "FONT",
                                         "TEXTINCLUDE", "ANICURSOR",    "ANIICON", "DLGINCLUDE"};

}  // namespace

// Used in error messages: the end of the file and strings get a generic phrase, and every other
// token is quoted by its text.
std::string Describe(const Token& t) {
  switch (t.kind) {
    case Tok::End:
      return "end of file";
    case Tok::String:
      return "a string";
    default:
      return "'" + t.text + "'";
  }
}

// Folds only ASCII a–z, so names compare case-insensitively for ASCII letters alone. Other
// characters are left as they are.
std::u16string Upper(std::u16string s) {
  for (char16_t& c : s)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  return s;
}

namespace {

// Eight bytes hold "0x", four hex digits and the terminator. A uint16_t never needs more than four
// digits, so for example 0x0409 prints whole.
std::string Hex4(uint16_t v) {
  char buf[8];
  snprintf(buf, sizeof buf, "0x%04X", v);
  return buf;
}

// A name in quotes. Appended piece by piece: GCC 12 takes "'" + a temporary string for an
// overlapping copy (-Wrestrict) when it inlines it into a Release build.
std::string Quoted(std::u16string_view name) {
  std::string text = "'";
  text += Utf16ToUtf8(name);
  text += '\'';
  return text;
}

// Names are quoted and numbers are shown in decimal, for duplicate-resource errors.
std::string DescribeId(const ResId& id) {
  return id.isName ? Quoted(id.name) : std::to_string(id.number);
}

// RT_ICON holds a single image, while RT_GROUP_ICON is what an ICON statement names. The two get
// different words so that a duplicate error can be told apart.
std::string DescribeType(const ResId& type) {
  if (type.isName) return Quoted(type.name);
  switch (type.number) {
    case RT_BITMAP:
      return "BITMAP";
    case RT_ICON:
      return "ICON image";
    case RT_MENU:
      return "MENU";
    case RT_DIALOG:
      return "DIALOG";
    case RT_STRING:
      return "STRINGTABLE";
    case RT_GROUP_ICON:
      return "ICON";
    case RT_VERSION:
      return "VERSIONINFO";
    default:
      return "type " + std::to_string(type.number);
  }
}

// Equal only when both are names with equal text or both are numbers with equal value. Names reach
// this point already uppercased by Id or OtherType.
bool SameId(const ResId& a, const ResId& b) {
  return a.isName == b.isName && (a.isName ? a.name == b.name : a.number == b.number);
}

}  // namespace

// Gives a numbered ResId; the isName flag and the name keep their defaults.
ResId Number(uint16_t n) {
  ResId r;
  r.number = n;
  return r;
}

// A null token from the lexer counts as failure. The lexer's error then carries the reason, and
// the caller just returns false.
bool Peek(Parser* p, const Token** t) {
  *t = PeekToken(p->lx);
  return *t != nullptr;
}

// The return value reports a lexer failure, and *taken reports whether the punctuation matched. A
// mismatch leaves the token in place for the caller.
bool Accept(Parser* p, const char* punct, bool* taken) {
  const Token* t;
  if (!Peek(p, &t)) return false;
  *taken = IsPunct(*t, punct);
  if (*taken) DropToken(p->lx);
  return true;
}

// Takes a comma if there is one; otherwise it fails at whatever token stands there instead.
bool ExpectComma(Parser* p) {
  bool comma;
  if (!Accept(p, ",", &comma)) return false;
  if (comma) return true;
  const Token* t;
  if (!Peek(p, &t)) return false;
  return Fail(p->lx, t->at, "expected ',' but found " + Describe(*t));
}

// Consumes the token even when it does not match, but the parse stops at that failure anyway.
bool ExpectKeyword(Parser* p, const char* keyword) {
  Token t;
  if (!NextToken(p->lx, &t)) return false;
  if (!IsKeyword(t, keyword))
    return Fail(p->lx, t.at, std::string("expected ") + keyword + " but found " + Describe(t));
  return true;
}

// Short-circuit: when Peek itself fails, the lexer's error is kept and no new reason is written.
bool FailHere(Parser* p, const std::string& reason) {
  const Token* t;
  return Peek(p, &t) && Fail(p->lx, t->at, reason);
}

// Bounds recursion through nested popups and version blocks. Depth starts at 0, so MAX_NESTING + 1
// levels are accepted.
bool OpenBlock(Parser* p, int depth, const char* tooDeep) {
  if (depth > MAX_NESTING) return FailHere(p, tooDeep);
  return ExpectKeyword(p, "BEGIN");
}

// Running into the end of the file inside a block is an error, so every block loop built on this
// ends.
bool AtEnd(Parser* p, bool* atEnd) {
  const Token* t;
  if (!Peek(p, &t)) return false;
  if (t->kind == Tok::End) return Fail(p->lx, t->at, "missing END");
  *atEnd = IsKeyword(*t, "END");
  if (*atEnd) DropToken(p->lx);
  return true;
}

// When END was found, no further token is read and *t is left untouched.
bool NextInBlock(Parser* p, Token* t, bool* atEnd) {
  return AtEnd(p, atEnd) && (*atEnd || NextToken(p->lx, t));
}

// An identifier here is reported as an unknown keyword, since it cannot be anything valid in that
// place. Any other token gets "expected X but found Y".
bool FailUnexpected(Parser* p, const Token& t, const char* expected) {
  return Fail(p->lx, t.at,
              t.kind == Tok::Ident
                  ? "unknown keyword '" + t.text + "'"
                  : std::string("expected ") + expected + " but found " + Describe(t));
}

// Repeats whole passes over the list until a pass takes nothing. This way the flags may come in
// any order and may be repeated, and "PRELOAD FIXED PRELOAD" is skipped entirely.
bool SkipMemoryFlags(Parser* p) {
  for (bool again = true; again;) {
    again = false;
    for (const char* flag : MEMORY_FLAGS) {
      const Token* t;
      if (!Peek(p, &t)) return false;
      if (IsKeyword(*t, flag)) {
        DropToken(p->lx);
        again = true;
      }
    }
  }
  return true;
}

namespace {

// The arithmetic is done in __int128, so a product like 0x100000 * 0x100000 = 2^40 cannot wrap
// before this check. That value exceeds 2^33, so it fails with "number out of range".
bool Checked(Parser* p, const Location& at, __int128 v, int64_t* out) {
  if (v < -(__int128{1} << 32) || v > (__int128{1} << 33))
    return Fail(p->lx, at, "number out of range");
  *out = static_cast<int64_t>(v);
  return true;
}

bool Unary(Parser* p, Value* out);

// Either of two operators next: taken into *op, else op->kind is End.
bool AcceptOperator(Parser* p, const char* a, const char* b, Token* op) {
  *op = Token{};
  const Token* t;
  if (!Peek(p, &t)) return false;
  if (!IsPunct(*t, a) && !IsPunct(*t, b)) return true;
  *op = *t;
  DropToken(p->lx);
  return true;
}

// Left-associative * and /. isLong spreads to the result when any operand carries it. Division
// truncates toward zero as in C++, so -7 / 2 gives -3.
bool Mul(Parser* p, Value* out) {
  Value r;
  if (!Unary(p, &r)) return false;
  Token op;
  while (true) {
    if (!AcceptOperator(p, "*", "/", &op)) return false;
    if (op.kind == Tok::End) break;
    Value t;
    if (!Unary(p, &t)) return false;
    // Checked here, before the division is done, so the __int128 division never gets a zero
    // divisor.
    if (op.text == "/" && t.v == 0) return Fail(p->lx, op.at, "division by zero");
    if (!Checked(p, op.at, op.text == "*" ? __int128{r.v} * t.v : __int128{r.v} / t.v, &r.v))
      return false;
    r.isLong |= t.isLong;
  }
  *out = r;
  return true;
}

// Left-associative + and - over Mul terms, each result range-checked like Mul's. For example, 1 -
// 2 - 3 gives -4.
bool Add(Parser* p, Value* out) {
  Value r;
  if (!Mul(p, &r)) return false;
  Token op;
  while (true) {
    if (!AcceptOperator(p, "+", "-", &op)) return false;
    if (op.kind == Tok::End) break;
    Value t;
    if (!Mul(p, &t)) return false;
    if (!Checked(p, op.at, op.text == "+" ? __int128{r.v} + t.v : __int128{r.v} - t.v, &r.v))
      return false;
    r.isLong |= t.isLong;
  }
  *out = r;
  return true;
}

// Binds tighter than | in Or and looser than + and -, so 1 + 2 & 3 is (1 + 2) & 3 = 3.
bool And(Parser* p, Value* out) {
  Value r;
  if (!Add(p, &r)) return false;
  bool more;
  while (true) {
    if (!Accept(p, "&", &more)) return false;
    if (!more) break;
    Value t;
    if (!Add(p, &t)) return false;
    r.v &= t.v;
    r.isLong |= t.isLong;
  }
  *out = r;
  return true;
}

// The innermost level: a sign, a bitwise complement, a parenthesized Or (which cannot contain
// NOT), a number literal or a symbol name.
bool Unary(Parser* p, Value* out) {
  Token t;
  if (!NextToken(p->lx, &t)) return false;
  // Each parenthesis or sign nests the parser once more: without a bound, a script of a
  // few thousand '(' would overflow the stack instead of being refused.
  if (p->expressionDepth == MAX_EXPRESSION_DEPTH)
    return Fail(p->lx, t.at, "expression nested too deeply");
  // Counted on each call, including plain numbers. It is undone below only on success, so the
  // count tracks the Unary calls open now.
  ++p->expressionDepth;
  Value r;
  if (IsPunct(t, "-")) {
    if (!Unary(p, &r)) return false;
    // Negation is not range-checked here; the operand is already within Checked's bounds or a
    // literal.
    r.v = -r.v;
  } else if (IsPunct(t, "~")) {
    if (!Unary(p, &r)) return false;
    r.v = ~r.v;
  } else if (IsPunct(t, "(")) {
    if (!Or(p, false, &r)) return false;
    Token close;
    if (!NextToken(p->lx, &close)) return false;
    if (!IsPunct(close, ")"))
      return Fail(p->lx, close.at, "expected ')' but found " + Describe(close));
  } else if (t.kind == Tok::Number) {
    r.v = t.value;
    r.isLong = t.isLong;
  } else if (t.kind == Tok::Ident) {
    // A name must be a known symbol. Its value is used with isLong false.
    if (!LookupSymbol(t.text, &r.v)) return Fail(p->lx, t.at, "unknown name '" + t.text + "'");
  } else {
    return Fail(p->lx, t.at, "expected a number but found " + Describe(t));
  }
  --p->expressionDepth;
  *out = r;
  return true;
}

// A number within [low, high]; fails naming `what` when outside.
bool Ranged(Parser* p, const char* what, int64_t low, int64_t high, int64_t* out) {
  // The location is captured before the expression is read, so a range error points at the
  // expression's first token rather than past it.
  const Token* t;
  if (!Peek(p, &t)) return false;
  Location at = t->at;
  if (!Expr(p, out)) return false;
  if (*out < low || *out > high)
    return Fail(p->lx, at, std::string(what) + " out of range (" + std::to_string(*out) + ")");
  return true;
}

// Reads "primary, sub" and packs them into a language id: the primary part in the low 10 bits and
// the sub part in the 6 bits above.
bool Language(Parser* p, uint16_t* out) {
  const Token* t;
  if (!Peek(p, &t)) return false;
  Location at = t->at;
  int64_t primary, sub;
  if (!Expr(p, &primary) || !ExpectComma(p) || !Expr(p, &sub)) return false;
  // For example, primary 9 and sub 1 give (1 << 10) | 9 = 0x0409.
  if (primary < 0 || primary > 0x3FF || sub < 0 || sub > 0x3F)
    return Fail(p->lx, at, "language out of range");
  *out = static_cast<uint16_t>((sub << 10) | primary);
  return true;
}

}  // namespace

// Terms are joined by |. A NOT term runs up to the next |, clears its bits from the value so far,
// and records them in notMask. For example, in "A | NOT B | C", B's bits are cleared from A and
// noted, then C is ORed in. So a later plain term can set bits back.
bool Or(Parser* p, bool allowNot, Value* out) {
  Value r;
  for (bool more = true; more;) {
    const Token* t;
    if (!Peek(p, &t)) return false;
    Value term;
    if (IsKeyword(*t, "NOT")) {
      if (!allowNot) return Fail(p->lx, t->at, "NOT is only allowed in a style");
      DropToken(p->lx);
      if (!And(p, &term)) return false;
      uint32_t mask = static_cast<uint32_t>(term.v);
      r.notMask |= mask;
      // Only the low 32 bits of a NOT term count, since styles are DWORDs.
      r.v &= ~static_cast<int64_t>(mask);
    } else {
      if (!And(p, &term)) return false;
      r.v |= term.v;
      r.isLong |= term.isLong;
    }
    if (!Accept(p, "|", &more)) return false;
  }
  *out = r;
  return true;
}

// Any expression with NOT refused, and without a range check. Callers that need a range check the
// value themselves.
bool Expr(Parser* p, int64_t* out) {
  Value v;
  if (!Or(p, false, &v)) return false;
  *out = v.v;
  return true;
}

// Both signed and unsigned 16-bit forms are accepted, so -1 becomes 0xFFFF.
bool Word(Parser* p, const char* what, uint16_t* out) {
  int64_t v;
  if (!Ranged(p, what, -32768, 65535, &v)) return false;
  *out = static_cast<uint16_t>(v);
  return true;
}

// Strictly the signed 16-bit range, as used for dialog coordinates.
bool Short(Parser* p, const char* what, int16_t* out) {
  int64_t v;
  if (!Ranged(p, what, -32768, 32767, &v)) return false;
  *out = static_cast<int16_t>(v);
  return true;
}

// Like Word, it accepts signed or unsigned 32-bit values, so -1 becomes 0xFFFFFFFF.
bool Dword(Parser* p, const Location& at, int64_t v, const char* what, uint32_t* out) {
  if (v < -(int64_t{1} << 31) || v > 0xFFFFFFFFll)
    return Fail(p->lx, at, std::string(what) + " out of range (" + std::to_string(v) + ")");
  *out = static_cast<uint32_t>(v);
  return true;
}

// For example, with base WS_CHILD | WS_VISIBLE, "NOT WS_VISIBLE | WS_TABSTOP" gives WS_CHILD |
// WS_TABSTOP.
bool Style(Parser* p, uint32_t base, uint32_t* out) {
  const Token* t;
  if (!Peek(p, &t)) return false;
  Location at = t->at;
  Value v;
  uint32_t bits;
  if (!Or(p, true, &v) || !Dword(p, at, v.v, "style", &bits)) return false;
  *out = (base & ~v.notMask) | bits;
  return true;
}

// Adjacent string tokens are joined into one text. The limit is checked on the joined length, and
// the error points at the first string.
bool Text(Parser* p, size_t limit, std::u16string* out) {
  Token t;
  if (!NextToken(p->lx, &t)) return false;
  if (t.kind != Tok::String) return Fail(p->lx, t.at, "expected a string but found " + Describe(t));
  std::u16string s = t.str;
  while (true) {
    const Token* more;
    if (!Peek(p, &more)) return false;
    if (more->kind != Tok::String) break;
    s += more->str;
    DropToken(p->lx);
  }
  if (s.size() > limit)
    return Fail(p->lx, t.at,
                "string too long (" + std::to_string(s.size()) + " characters, at most " +
                    std::to_string(limit) + ")");
  *out = std::move(s);
  return true;
}

// A string, or an identifier that is not a known symbol, becomes a name uppercased by Upper. A
// symbol or any other token starts a numeric expression, which must fit in 0..0xFFFF.
bool Id(Parser* p, ResId* out) {
  const Token* t;
  if (!Peek(p, &t)) return false;
  int64_t ignored;
  ResId r;
  if ((t->kind == Tok::Ident && !LookupSymbol(t->text, &ignored)) || t->kind == Tok::String) {
    r.isName = true;
    r.name = Upper(t->kind == Tok::String ? t->str : Utf8ToUtf16(t->text));
    if (r.name.empty() || r.name.size() > res::MAX_NAME_LENGTH)
      return Fail(p->lx, t->at, "a resource name must have 1 to 256 characters");
    DropToken(p->lx);
    *out = std::move(r);
    return true;
  }
  Location at = t->at;
  int64_t v;
  if (!Expr(p, &v)) return false;
  if (v < 0 || v > 0xFFFF)
    return Fail(p->lx, at, "resource id out of range (" + std::to_string(v) + ")");
  r.number = static_cast<uint16_t>(v);
  *out = std::move(r);
  return true;
}

// A string gives text; anything else is read as a 16-bit number. The result is reset first so the
// other alternative's fields stay empty.
bool TextOrOrdinal(Parser* p, NameOrOrdinal* out) {
  const Token* t;
  if (!Peek(p, &t)) return false;
  *out = NameOrOrdinal{};
  if (t->kind == Tok::String) return Text(p, MAX_STRING, &out->text);
  out->isOrdinal = true;
  return Word(p, "number", &out->ordinal);
}

// A linear scan over every resource added so far. The same type, id and language twice is an error
// that points at the later statement.
bool AddResource(Parser* p, const ResId& type, const ResId& id, uint16_t language, Bytes data,
                 const Location& at) {
  for (const Resource& r : p->out) {
    if (SameId(r.type, type) && SameId(r.id, id) && r.language == language)
      return Fail(p->lx, at,
                  "duplicate resource " + DescribeType(type) + " " + DescribeId(id) +
                      " in language " + Hex4(language));
  }
  p->out.push_back({type, id, language, std::move(data)});
  return true;
}

// LANGUAGE overrides the language for this resource only, since the caller passes a local copy.
// CHARACTERISTICS and VERSION take an expression that is read and discarded.
bool CommonOption(Parser* p, uint16_t* language, bool* found) {
  const Token* t;
  if (!Peek(p, &t)) return false;
  *found = true;
  if (IsKeyword(*t, "LANGUAGE")) {
    DropToken(p->lx);
    return Language(p, language);
  }
  if (IsKeyword(*t, "CHARACTERISTICS") || IsKeyword(*t, "VERSION")) {
    DropToken(p->lx);
    int64_t ignored;
    return Expr(p, &ignored);
  }
  *found = false;
  return true;
}

// Loops until an option is not found, so these options may come in any order and be repeated. A
// later LANGUAGE wins.
bool CommonOptions(Parser* p, uint16_t* language) {
  for (bool found = true; found;)
    if (!CommonOption(p, language, &found)) return false;
  return true;
}

namespace {

// The strings are collected in p->strings rather than emitted, because ids from every STRINGTABLE
// of one language are grouped into shared blocks later.
bool StringTable(Parser* p) {
  uint16_t language = p->language;
  if (!SkipMemoryFlags(p) || !CommonOptions(p, &language) || !ExpectKeyword(p, "BEGIN"))
    return false;
  while (true) {
    bool atEnd;
    if (!AtEnd(p, &atEnd)) return false;
    if (atEnd) return true;
    const Token* t;
    if (!Peek(p, &t)) return false;
    Location at = t->at;
    int64_t id;
    if (!Expr(p, &id)) return false;
    if (id < 0 || id > 0xFFFF)
      return Fail(p->lx, at, "string id out of range (" + std::to_string(id) + ")");
    bool comma;
    std::u16string text;
    // The comma between id and text is optional; Accept takes it if present.
    if (!Accept(p, ",", &comma) || !Text(p, MAX_STRING, &text)) return false;
    // Keyed by language and id, so the same id may appear once in each language across all
    // STRINGTABLE statements.
    auto key = std::make_pair(language, static_cast<uint16_t>(id));
    if (p->strings.count(key))
      return Fail(p->lx, at,
                  "duplicate string id " + std::to_string(id) + " in language " + Hex4(language));
    p->strings[key] = text;
  }
}

// Options may be separated by ',' or '|' or by nothing. A separator followed by an unknown token
// fails, while an unknown token without a separator ends the list and is left for the caller.
bool MenuOptions(Parser* p, uint16_t* flags) {
  *flags = 0;
  while (true) {
    const Token* t;
    if (!Peek(p, &t)) return false;
    bool separated = IsPunct(*t, ",") || IsPunct(*t, "|");
    if (separated) {
      DropToken(p->lx);
      if (!Peek(p, &t)) return false;
    }
    bool found = false;
    for (const auto& option : MENU_OPTIONS) {
      if (IsKeyword(*t, option.name)) {
        *flags |= option.flag;
        found = true;
      }
    }
    if (found) {
      DropToken(p->lx);
    } else if (separated) {
      return Fail(p->lx, t->at, "unknown menu option " + Describe(*t));
    } else {
      return true;
    }
  }
}

bool MenuItems(Parser* p, int depth, std::vector<MenuItem>* items);

// One MENUITEM or POPUP, after its keyword t.
bool MenuEntry(Parser* p, const Token& t, int depth, MenuItem* item) {
  // MENUITEM SEPARATOR returns with the item default-constructed. MenuItems still adds it to the
  // list.
  if (IsKeyword(t, "MENUITEM")) {
    const Token* next;
    if (!Peek(p, &next)) return false;
    if (IsKeyword(*next, "SEPARATOR")) {
      DropToken(p->lx);
      return true;
    }
    return Text(p, MAX_STRING, &item->text) && ExpectComma(p) &&
           Word(p, "menu item id", &item->id) && MenuOptions(p, &item->flags);
  }
  // A popup's options come before its nested BEGIN block, which is read one level deeper.
  if (IsKeyword(t, "POPUP")) {
    item->popup = true;
    const Token* body;
    if (!Text(p, MAX_STRING, &item->text) || !MenuOptions(p, &item->flags) || !Peek(p, &body))
      return false;
    Location bodyAt = body->at;
    if (!MenuItems(p, depth + 1, &item->items)) return false;
    // Checked after the block is read, and reported at the block's BEGIN, whose location was saved
    // before MenuItems took it.
    if (item->items.empty()) return Fail(p->lx, bodyAt, "a popup needs at least one item");
    return true;
  }
  return FailUnexpected(p, t, "MENUITEM or POPUP");
}

// Reads BEGIN, then one MENUITEM or POPUP per step until END. The depth passed to OpenBlock bounds
// the nesting of popups.
bool MenuItems(Parser* p, int depth, std::vector<MenuItem>* items) {
  if (!OpenBlock(p, depth, "popups nested too deeply")) return false;
  while (true) {
    Token t;
    bool atEnd;
    if (!NextInBlock(p, &t, &atEnd)) return false;
    if (atEnd) return true;
    MenuItem item;
    if (!MenuEntry(p, t, depth, &item)) return false;
    items->push_back(std::move(item));
  }
}

// The resource is added only after the whole item tree is read and found non-empty. A syntax error
// therefore leaves no partial menu in p->out.
bool MenuStatement(Parser* p, const ResId& id, const Location& at) {
  uint16_t language = p->language;
  const Token* body;
  if (!SkipMemoryFlags(p) || !CommonOptions(p, &language) || !Peek(p, &body)) return false;
  Location bodyAt = body->at;
  std::vector<MenuItem> items;
  if (!MenuItems(p, 0, &items)) return false;
  if (items.empty()) return Fail(p->lx, bodyAt, "a menu needs at least one item");
  return AddResource(p, Number(RT_MENU), id, language, EncodeMenu(items), at);
}

// The type of a resource that is not one of the built-in statements, from typeTok.
bool OtherType(Parser* p, const Token& typeTok, ResId* type) {
  // Identifiers are compared case-insensitively. An unsupported keyword fails, RCDATA gets a
  // numbered type, and any other word becomes a named type.
  if (typeTok.kind == Tok::Ident) {
    std::u16string upper = Upper(Utf8ToUtf16(typeTok.text));
    for (const char* unsupported : UNSUPPORTED_TYPES)
      if (upper == Utf8ToUtf16(unsupported))
        return Fail(p->lx, typeTok.at, "'" + typeTok.text + "' resources are not supported");
    // For example, "rcdata" also matches here, because upper is already folded.
    if (upper == u"RCDATA") {
      *type = Number(10);
    } else {
      type->isName = true;
      type->name = upper;
    }
  } else if (typeTok.kind == Tok::Number) {
    // A numeric type is taken straight from the literal token, not from an expression. Only values
    // up to 0xFFFF are accepted.
    if (typeTok.value > 0xFFFF) return Fail(p->lx, typeTok.at, "resource type out of range");
    *type = Number(static_cast<uint16_t>(typeTok.value));
  } else if (typeTok.kind == Tok::String && !typeTok.str.empty()) {
    type->isName = true;
    type->name = Upper(typeTok.str);
  } else {
    return Fail(p->lx, typeTok.at, "expected a resource type but found " + Describe(typeTok));
  }
  return true;
}

// The statement's location is its id's first token, which duplicate errors point at. Built-in type
// keywords are matched case-insensitively; everything else goes to OtherType and UserType.
bool ResourceStatement(Parser* p) {
  const Token* first;
  if (!Peek(p, &first)) return false;
  Location at = first->at;
  ResId id;
  Token typeTok;
  if (!Id(p, &id) || !NextToken(p->lx, &typeTok)) return false;
  if (typeTok.kind == Tok::Ident) {
    std::u16string upper = Upper(Utf8ToUtf16(typeTok.text));
    if (upper == u"MENU") return MenuStatement(p, id, at);
    if (upper == u"DIALOG") return DialogStatement(p, id, at, false);
    if (upper == u"DIALOGEX") return DialogStatement(p, id, at, true);
    if (upper == u"BITMAP") return BitmapStatement(p, id, at);
    if (upper == u"ICON") return IconStatement(p, id, at);
    if (upper == u"VERSIONINFO") return VersionStatement(p, id, at);
  }
  ResId type;
  return OtherType(p, typeTok, &type) && UserType(p, type, id, at, typeTok);
}

// The strings of every STRINGTABLE, in blocks of 16, after the other resources.
void AddStringBlocks(Parser* p) {
  // For example, id 37 in language L goes to block (L, 37 / 16 = 2) at slot 37 % 16 = 5, and that
  // block is emitted as string resource 2 + 1 = 3. Slots without a string stay empty. Blocks come
  // out sorted by language, then block number, because the map is ordered.
  std::map<std::pair<uint16_t, uint16_t>, std::u16string[16]> blocks;
  for (const auto& [key, text] : p->strings)
    blocks[{key.first, static_cast<uint16_t>(key.second / 16)}][key.second % 16] = text;
  for (const auto& [key, texts] : blocks)
    p->out.push_back({Number(RT_STRING), Number(static_cast<uint16_t>(key.second + 1)), key.first,
                      EncodeStringBlock(texts)});
}

}  // namespace

}  // namespace detail

// The top level holds only LANGUAGE, which sets the default for every later statement,
// STRINGTABLE, or "id type ..." resource statements. The string blocks are appended once the whole
// script has parsed.
bool ParseScript(Lexer* lexer, std::vector<Resource>* out) {
  detail::Parser parser;
  detail::Parser* p = &parser;
  p->lx = lexer;
  while (true) {
    const Token* t;
    if (!detail::Peek(p, &t)) return false;
    if (t->kind == Tok::End) break;
    bool ok;
    if (IsKeyword(*t, "LANGUAGE")) {
      DropToken(lexer);
      ok = detail::Language(p, &p->language);
    } else if (IsKeyword(*t, "STRINGTABLE")) {
      DropToken(lexer);
      ok = detail::StringTable(p);
    } else {
      ok = detail::ResourceStatement(p);
    }
    if (!ok) return false;
  }
  detail::AddStringBlocks(p);
  *out = std::move(p->out);
  return true;
}

}  // namespace rc
