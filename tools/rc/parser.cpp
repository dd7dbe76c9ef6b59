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

const struct {
  const char* name;
  uint16_t flag;
} MENU_OPTIONS[] = {
    {"GRAYED", res::MENU_GRAYED},       {"INACTIVE", res::MENU_DISABLED},
    {"CHECKED", res::MENU_CHECKED},     {"MENUBARBREAK", res::MENU_MENUBARBREAK},
    {"MENUBREAK", res::MENU_MENUBREAK}, {"HELP", res::MENU_HELP},
};

const char* const MEMORY_FLAGS[] = {"MOVEABLE",   "FIXED",       "PURE",   "IMPURE",   "PRELOAD",
                                    "LOADONCALL", "DISCARDABLE", "SHARED", "NONSHARED"};

const char* const UNSUPPORTED_TYPES[] = {"MENUEX",      "ACCELERATORS", "CURSOR",  "MESSAGETABLE",
                                         "DLGINIT",     "TOOLBAR",      "HTML",    "FONT",
                                         "TEXTINCLUDE", "ANICURSOR",    "ANIICON", "DLGINCLUDE"};

}  // namespace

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

std::u16string Upper(std::u16string s) {
  for (char16_t& c : s)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  return s;
}

namespace {

std::string Hex4(uint16_t v) {
  char buf[8];
  snprintf(buf, sizeof buf, "0x%04X", v);
  return buf;
}

std::string DescribeId(const ResId& id) {
  return id.isName ? "'" + Utf16ToUtf8(id.name) + "'" : std::to_string(id.number);
}

std::string DescribeType(const ResId& type) {
  if (type.isName) return "'" + Utf16ToUtf8(type.name) + "'";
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

bool SameId(const ResId& a, const ResId& b) {
  return a.isName == b.isName && (a.isName ? a.name == b.name : a.number == b.number);
}

}  // namespace

ResId Number(uint16_t n) {
  ResId r;
  r.number = n;
  return r;
}

// True at END (taken); fails at the end of the file.
bool Parser::AtEnd() {
  const Token& t = lx_.Peek();
  if (t.kind == Tok::End) Fail(t.at, "missing END");
  if (!IsKeyword(t, "END")) return false;
  lx_.Next();
  return true;
}

void Parser::SkipMemoryFlags() {
  for (bool again = true; again;) {
    again = false;
    for (const char* flag : MEMORY_FLAGS)
      if (PeekKeyword(flag)) lx_.Next(), again = true;
  }
}

int64_t Parser::Checked(const Location& at, __int128 v) {
  if (v < -(__int128{1} << 32) || v > (__int128{1} << 33)) Fail(at, "number out of range");
  return static_cast<int64_t>(v);
}

Value Parser::Or(bool allowNot) {
  Value r;
  do {
    if (PeekKeyword("NOT")) {
      Token t = lx_.Next();
      if (!allowNot) Fail(t.at, "NOT is only allowed in a style");
      uint32_t mask = static_cast<uint32_t>(And().v);
      r.notMask |= mask;
      r.v &= ~static_cast<int64_t>(mask);
    } else {
      Value t = And();
      r.v |= t.v;
      r.isLong |= t.isLong;
    }
  } while (PeekPunct("|") && (lx_.Next(), true));
  return r;
}

Value Parser::And() {
  Value r = Add();
  while (PeekPunct("&")) {
    lx_.Next();
    Value t = Add();
    r.v &= t.v;
    r.isLong |= t.isLong;
  }
  return r;
}

Value Parser::Add() {
  Value r = Mul();
  while (PeekPunct("+") || PeekPunct("-")) {
    Token op = lx_.Next();
    Value t = Mul();
    r.v = Checked(op.at, op.text == "+" ? __int128{r.v} + t.v : __int128{r.v} - t.v);
    r.isLong |= t.isLong;
  }
  return r;
}

Value Parser::Mul() {
  Value r = Unary();
  while (PeekPunct("*") || PeekPunct("/")) {
    Token op = lx_.Next();
    Value t = Unary();
    if (op.text == "/" && t.v == 0) Fail(op.at, "division by zero");
    r.v = Checked(op.at, op.text == "*" ? __int128{r.v} * t.v : __int128{r.v} / t.v);
    r.isLong |= t.isLong;
  }
  return r;
}

Value Parser::Unary() {
  Token t = lx_.Next();
  // Each parenthesis or sign nests the parser once more: without a bound, a script of a
  // few thousand '(' would overflow the stack instead of being refused.
  if (expressionDepth_ == MAX_EXPRESSION_DEPTH) Fail(t.at, "expression nested too deeply");
  ++expressionDepth_;
  Value r;
  if (t.kind == Tok::Punct && t.text == "-") {
    r = Unary();
    r.v = -r.v;
  } else if (t.kind == Tok::Punct && t.text == "~") {
    r = Unary();
    r.v = ~r.v;
  } else if (t.kind == Tok::Punct && t.text == "(") {
    r = Or(false);
    Token close = lx_.Next();
    if (close.kind != Tok::Punct || close.text != ")")
      Fail(close.at, "expected ')' but found " + Describe(close));
  } else if (t.kind == Tok::Number) {
    r.v = t.value;
    r.isLong = t.isLong;
  } else if (t.kind == Tok::Ident) {
    if (!LookupSymbol(t.text, &r.v)) Fail(t.at, "unknown name '" + t.text + "'");
  } else {
    Fail(t.at, "expected a number but found " + Describe(t));
  }
  --expressionDepth_;
  return r;
}

uint16_t Parser::Word(const char* what) {
  Location at = lx_.Peek().at;
  int64_t v = Expr();
  if (v < -32768 || v > 65535)
    Fail(at, std::string(what) + " out of range (" + std::to_string(v) + ")");
  return static_cast<uint16_t>(v);
}

int16_t Parser::Short(const char* what) {
  Location at = lx_.Peek().at;
  int64_t v = Expr();
  if (v < -32768 || v > 32767)
    Fail(at, std::string(what) + " out of range (" + std::to_string(v) + ")");
  return static_cast<int16_t>(v);
}

uint32_t Parser::Dword(const Location& at, int64_t v, const char* what) {
  if (v < -(int64_t{1} << 31) || v > 0xFFFFFFFFll)
    Fail(at, std::string(what) + " out of range (" + std::to_string(v) + ")");
  return static_cast<uint32_t>(v);
}

// A style expression over a default: NOT terms clear default bits, the rest are added.
uint32_t Parser::Style(uint32_t base) {
  Location at = lx_.Peek().at;
  Value v = Or(true);
  return (base & ~v.notMask) | Dword(at, v.v, "style");
}

std::u16string Parser::Text(size_t limit) {
  Token t = lx_.Next();
  if (t.kind != Tok::String) Fail(t.at, "expected a string but found " + Describe(t));
  std::u16string s = t.str;
  while (lx_.Peek().kind == Tok::String) s += lx_.Next().str;
  if (s.size() > limit)
    Fail(t.at, "string too long (" + std::to_string(s.size()) + " characters, at most " +
                   std::to_string(limit) + ")");
  return s;
}

ResId Parser::Id() {
  const Token& t = lx_.Peek();
  int64_t ignored;
  ResId r;
  if ((t.kind == Tok::Ident && !LookupSymbol(t.text, &ignored)) || t.kind == Tok::String) {
    Token name = lx_.Next();
    r.isName = true;
    r.name = Upper(name.kind == Tok::String ? name.str : Utf8ToUtf16(name.text));
    if (r.name.empty() || r.name.size() > res::MAX_NAME_LENGTH)
      Fail(name.at, "a resource name must have 1 to 256 characters");
    return r;
  }
  Location at = t.at;
  int64_t v = Expr();
  if (v < 0 || v > 0xFFFF) Fail(at, "resource id out of range (" + std::to_string(v) + ")");
  r.number = static_cast<uint16_t>(v);
  return r;
}

NameOrOrdinal Parser::TextOrOrdinal() {
  NameOrOrdinal n;
  if (lx_.Peek().kind == Tok::String) {
    n.text = Text(MAX_STRING);
  } else {
    n.isOrdinal = true;
    n.ordinal = Word("number");
  }
  return n;
}

uint16_t Parser::Language() {
  Location at = lx_.Peek().at;
  int64_t primary = Expr();
  ExpectComma();
  int64_t sub = Expr();
  if (primary < 0 || primary > 0x3FF || sub < 0 || sub > 0x3F) Fail(at, "language out of range");
  return static_cast<uint16_t>((sub << 10) | primary);
}

void Parser::Add(const ResId& type, const ResId& id, uint16_t language, Bytes data,
                 const Location& at) {
  for (const Resource& r : out_) {
    if (SameId(r.type, type) && SameId(r.id, id) && r.language == language)
      Fail(at, "duplicate resource " + DescribeType(type) + " " + DescribeId(id) + " in language " +
                   Hex4(language));
  }
  out_.push_back({type, id, language, std::move(data)});
}

// The optional statements every resource may carry; true when one was read.
bool Parser::CommonOption(uint16_t* language) {
  if (PeekKeyword("LANGUAGE")) {
    lx_.Next();
    *language = Language();
  } else if (PeekKeyword("CHARACTERISTICS") || PeekKeyword("VERSION")) {
    lx_.Next();
    Expr();
  } else {
    return false;
  }
  return true;
}

std::vector<Resource> Parser::Run() {
  while (lx_.Peek().kind != Tok::End) {
    if (PeekKeyword("LANGUAGE")) {
      lx_.Next();
      language_ = Language();
    } else if (PeekKeyword("STRINGTABLE")) {
      lx_.Next();
      StringTable();
    } else {
      ResourceStatement();
    }
  }
  std::map<std::pair<uint16_t, uint16_t>, std::u16string[16]> blocks;
  for (const auto& [key, text] : strings_)
    blocks[{key.first, static_cast<uint16_t>(key.second / 16)}][key.second % 16] = text;
  for (const auto& [key, texts] : blocks)
    out_.push_back({Number(RT_STRING), Number(static_cast<uint16_t>(key.second + 1)), key.first,
                    EncodeStringBlock(texts)});
  return std::move(out_);
}

void Parser::StringTable() {
  uint16_t language = language_;
  SkipMemoryFlags();
  while (CommonOption(&language)) {
  }
  ExpectKeyword("BEGIN");
  while (!AtEnd()) {
    Location at = lx_.Peek().at;
    int64_t id = Expr();
    if (id < 0 || id > 0xFFFF) Fail(at, "string id out of range (" + std::to_string(id) + ")");
    AcceptComma();
    std::u16string text = Text(MAX_STRING);
    auto key = std::make_pair(language, static_cast<uint16_t>(id));
    if (strings_.count(key))
      Fail(at, "duplicate string id " + std::to_string(id) + " in language " + Hex4(language));
    strings_[key] = text;
  }
}

void Parser::ResourceStatement() {
  Location at = lx_.Peek().at;
  ResId id = Id();
  Token typeTok = lx_.Next();
  ResId type;
  if (typeTok.kind == Tok::Ident) {
    std::u16string upper = Upper(Utf8ToUtf16(typeTok.text));
    if (upper == u"MENU") return Menu(id, at);
    if (upper == u"DIALOG") return DialogStatement(id, at, false);
    if (upper == u"DIALOGEX") return DialogStatement(id, at, true);
    if (upper == u"BITMAP") return Bitmap(id, at);
    if (upper == u"ICON") return Icon(id, at);
    if (upper == u"VERSIONINFO") return Version(id, at);
    for (const char* unsupported : UNSUPPORTED_TYPES)
      if (upper == Utf8ToUtf16(unsupported))
        Fail(typeTok.at, "'" + typeTok.text + "' resources are not supported");
    if (upper == u"RCDATA") {
      type = Number(10);
    } else {
      type.isName = true;
      type.name = upper;
    }
  } else if (typeTok.kind == Tok::Number) {
    if (typeTok.value > 0xFFFF) Fail(typeTok.at, "resource type out of range");
    type = Number(static_cast<uint16_t>(typeTok.value));
  } else if (typeTok.kind == Tok::String && !typeTok.str.empty()) {
    type.isName = true;
    type.name = Upper(typeTok.str);
  } else {
    Fail(typeTok.at, "expected a resource type but found " + Describe(typeTok));
  }
  UserType(type, id, at, typeTok);
}

void Parser::Menu(const ResId& id, const Location& at) {
  uint16_t language = language_;
  SkipMemoryFlags();
  while (CommonOption(&language)) {
  }
  Location bodyAt = lx_.Peek().at;
  std::vector<MenuItem> items = MenuItems(0);
  if (items.empty()) Fail(bodyAt, "a menu needs at least one item");
  Add(Number(RT_MENU), id, language, EncodeMenu(items), at);
}

std::vector<MenuItem> Parser::MenuItems(int depth) {
  if (depth > MAX_NESTING) Fail(lx_.Peek().at, "popups nested too deeply");
  ExpectKeyword("BEGIN");
  std::vector<MenuItem> items;
  while (!AtEnd()) {
    Token t = lx_.Next();
    MenuItem item;
    if (IsKeyword(t, "MENUITEM")) {
      if (PeekKeyword("SEPARATOR")) {
        lx_.Next();
      } else {
        item.text = Text(MAX_STRING);
        ExpectComma();
        item.id = Word("menu item id");
        item.flags = MenuOptions();
      }
    } else if (IsKeyword(t, "POPUP")) {
      item.popup = true;
      item.text = Text(MAX_STRING);
      item.flags = MenuOptions();
      Location bodyAt = lx_.Peek().at;
      item.items = MenuItems(depth + 1);
      if (item.items.empty()) Fail(bodyAt, "a popup needs at least one item");
    } else {
      Fail(t.at, t.kind == Tok::Ident ? "unknown keyword '" + t.text + "'"
                                      : "expected MENUITEM or POPUP but found " + Describe(t));
    }
    items.push_back(std::move(item));
  }
  return items;
}

uint16_t Parser::MenuOptions() {
  uint16_t flags = 0;
  while (true) {
    bool separated = PeekPunct(",") || PeekPunct("|");
    if (separated) lx_.Next();
    const Token& t = lx_.Peek();
    bool found = false;
    for (const auto& option : MENU_OPTIONS) {
      if (IsKeyword(t, option.name)) {
        flags |= option.flag;
        found = true;
      }
    }
    if (found) {
      lx_.Next();
    } else if (separated) {
      Fail(t.at, "unknown menu option " + Describe(t));
    } else {
      return flags;
    }
  }
}

}  // namespace detail

std::vector<Resource> ParseScript(Lexer& lexer) {
  return detail::Parser(lexer).Run();
}

}  // namespace rc
