// The grammar of dialogs, bitmaps, icons, version blocks and named types.

#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/resource.h"
#include "platform/utf.h"
#include "platform/window.h"
#include "tools/rc/parser_internal.h"
#include "tools/rc/symbols.h"

namespace rc::detail {

namespace {

constexpr size_t MAX_FILE_SIZE = size_t{64} << 20;

struct ControlKind {
  const char* keyword;
  uint16_t atom;
  uint32_t style;  // beyond WS_CHILD | WS_VISIBLE
  bool hasText;
};

const ControlKind CONTROL_KINDS[] = {
    {"LTEXT", DLGCLASS_STATIC, SS_LEFT | WS_GROUP, true},
    {"RTEXT", DLGCLASS_STATIC, SS_RIGHT | WS_GROUP, true},
    {"CTEXT", DLGCLASS_STATIC, SS_CENTER | WS_GROUP, true},
    {"PUSHBUTTON", DLGCLASS_BUTTON, BS_PUSHBUTTON | WS_TABSTOP, true},
    {"DEFPUSHBUTTON", DLGCLASS_BUTTON, BS_DEFPUSHBUTTON | WS_TABSTOP, true},
    {"CHECKBOX", DLGCLASS_BUTTON, BS_CHECKBOX | WS_TABSTOP, true},
    {"AUTOCHECKBOX", DLGCLASS_BUTTON, BS_AUTOCHECKBOX | WS_TABSTOP, true},
    {"STATE3", DLGCLASS_BUTTON, BS_3STATE | WS_TABSTOP, true},
    {"AUTO3STATE", DLGCLASS_BUTTON, BS_AUTO3STATE | WS_TABSTOP, true},
    {"RADIOBUTTON", DLGCLASS_BUTTON, BS_RADIOBUTTON | WS_TABSTOP, true},
    {"AUTORADIOBUTTON", DLGCLASS_BUTTON, BS_AUTORADIOBUTTON | WS_TABSTOP, true},
    {"GROUPBOX", DLGCLASS_BUTTON, BS_GROUPBOX, true},
    {"EDITTEXT", DLGCLASS_EDIT, ES_LEFT | WS_BORDER | WS_TABSTOP, false},
};

const struct {
  const char* name;
  uint16_t atom;
} CLASS_NAMES[] = {
    {"BUTTON", DLGCLASS_BUTTON},       {"EDIT", DLGCLASS_EDIT},
    {"STATIC", DLGCLASS_STATIC},       {"LISTBOX", DLGCLASS_LISTBOX},
    {"SCROLLBAR", DLGCLASS_SCROLLBAR}, {"COMBOBOX", DLGCLASS_COMBOBOX},
};

NameOrOrdinal FromId(const ResId& id) {
  NameOrOrdinal n;
  n.isOrdinal = !id.isName;
  n.ordinal = id.number;
  n.text = id.name;
  return n;
}

void PutU16(Bytes* b, uint16_t v) {
  b->push_back(static_cast<uint8_t>(v));
  b->push_back(static_cast<uint8_t>(v >> 8));
}

}  // namespace

NameOrOrdinal Parser::ClassName() {
  const Token& t = lx_.Peek();
  NameOrOrdinal n;
  if (t.kind == Tok::Number || t.kind == Tok::Punct) {
    n.isOrdinal = true;
    n.ordinal = Word("class atom");
    return n;
  }
  Token name = lx_.Next();
  std::u16string text = name.kind == Tok::String ? name.str : Utf8ToUtf16(name.text);
  std::u16string upper = Upper(text);
  for (const auto& known : CLASS_NAMES) {
    if (upper == Utf8ToUtf16(known.name)) {
      n.isOrdinal = true;
      n.ordinal = known.atom;
      return n;
    }
  }
  if (name.kind != Tok::String) Fail(name.at, "unknown control class '" + name.text + "'");
  n.text = text;
  return n;
}

void Parser::DialogStatement(const ResId& id, const Location& at, bool ex) {
  uint16_t language = language_;
  SkipMemoryFlags();
  Dialog d;
  d.x = Short("x");
  ExpectComma();
  d.y = Short("y");
  ExpectComma();
  d.cx = Short("width");
  ExpectComma();
  d.cy = Short("height");
  if (ex && AcceptComma()) Expr();  // a help id has no place in this template
  Value style;
  bool styleGiven = false;
  uint32_t added = 0;  // WS_CAPTION with a caption, DS_SETFONT with a font
  while (DialogOption(&d, &language, &style, &styleGiven, &added, ex)) {
  }
  uint32_t base = (styleGiven ? 0 : WS_POPUP | WS_BORDER | WS_SYSMENU) | added;
  d.style = (base & ~style.notMask) | static_cast<uint32_t>(style.v);
  ExpectKeyword("BEGIN");
  while (!AtEnd()) {
    if (d.controls.size() == 0xFFFF) Fail(lx_.Peek().at, "too many controls");
    d.controls.push_back(Control(ex));
  }
  Add(Number(RT_DIALOG), id, language, EncodeDialog(d), at);
}

// One optional statement between a dialog's size and its controls; false when none.
bool Parser::DialogOption(Dialog* d, uint16_t* language, Value* style, bool* styleGiven,
                          uint32_t* added, bool ex) {
  if (CommonOption(language)) return true;
  const Token& t = lx_.Peek();
  if (IsKeyword(t, "STYLE")) {
    lx_.Next();
    Location valueAt = lx_.Peek().at;
    *style = Or(true);
    Dword(valueAt, style->v, "style");
    *styleGiven = true;
  } else if (IsKeyword(t, "EXSTYLE")) {
    lx_.Next();
    Location valueAt = lx_.Peek().at;
    d->exStyle = Dword(valueAt, Expr(), "extended style");
  } else if (IsKeyword(t, "CAPTION")) {
    lx_.Next();
    d->title = Text(MAX_STRING);
    *added |= WS_CAPTION;
  } else if (IsKeyword(t, "FONT")) {
    lx_.Next();
    d->pointSize = Word("font size");
    ExpectComma();
    Location faceAt = lx_.Peek().at;
    d->faceName = Text(MAX_STRING);
    if (d->faceName.size() >= LF_FACESIZE)
      Fail(faceAt,
           "font face too long (at most " + std::to_string(LF_FACESIZE - 1) + " characters)");
    while (ex && AcceptComma()) Expr();  // weight, italic, character set
    *added |= DS_SETFONT;
  } else if (IsKeyword(t, "MENU")) {
    lx_.Next();
    d->menu = FromId(Id());
  } else if (IsKeyword(t, "CLASS")) {
    lx_.Next();
    d->windowClass = TextOrOrdinal();
  } else {
    return false;
  }
  return true;
}

// The optional extended style (and, in DIALOGEX, help id) after a control's style.
void Parser::ControlTail(DialogControl* c, bool ex) {
  if (!AcceptComma()) return;
  Location at = lx_.Peek().at;
  c->exStyle = Dword(at, Expr(), "extended style");
  if (ex && AcceptComma()) Expr();
}

DialogControl Parser::Control(bool ex) {
  constexpr uint32_t CHILD = WS_CHILD | WS_VISIBLE;
  Token kw = lx_.Next();
  DialogControl c;
  auto position = [&] {
    c.x = Short("x");
    ExpectComma();
    c.y = Short("y");
    ExpectComma();
    c.cx = Short("width");
    ExpectComma();
    c.cy = Short("height");
  };
  if (IsKeyword(kw, "CONTROL")) {
    c.title = TextOrOrdinal();
    ExpectComma();
    c.id = Word("control id");
    ExpectComma();
    c.windowClass = ClassName();
    ExpectComma();
    c.style = Style(CHILD);
    ExpectComma();
    position();
    ControlTail(&c, ex);
    return c;
  }
  if (IsKeyword(kw, "ICON")) {
    c.windowClass.isOrdinal = true;
    c.windowClass.ordinal = DLGCLASS_STATIC;
    c.title = FromId(Id());
    ExpectComma();
    c.id = Word("control id");
    ExpectComma();
    c.x = Short("x");
    ExpectComma();
    c.y = Short("y");
    c.style = CHILD | SS_ICON;
    if (AcceptComma()) {
      c.cx = Short("width");
      ExpectComma();
      c.cy = Short("height");
      if (AcceptComma()) {
        c.style = Style(CHILD | SS_ICON);
        ControlTail(&c, ex);
      }
    }
    return c;
  }
  for (const ControlKind& kind : CONTROL_KINDS) {
    if (!IsKeyword(kw, kind.keyword)) continue;
    c.windowClass.isOrdinal = true;
    c.windowClass.ordinal = kind.atom;
    if (kind.hasText) {
      c.title = TextOrOrdinal();
      ExpectComma();
    }
    c.id = Word("control id");
    ExpectComma();
    position();
    c.style = CHILD | kind.style;
    if (AcceptComma()) {
      c.style = Style(CHILD | kind.style);
      ControlTail(&c, ex);
    }
    return c;
  }
  Fail(kw.at, kw.kind == Tok::Ident ? "unknown keyword '" + kw.text + "'"
                                    : "expected a control but found " + Describe(kw));
}

// Reads the file named by the next string; name and at tell where it was named.
std::string Parser::ReadReferencedFile(std::string* name, Location* at) {
  *at = lx_.Peek().at;
  *name = Utf16ToUtf8(Text(MAX_STRING));
  std::string path = lx_.FindFile(*name, *at);
  std::string bytes;
  if (!ReadWholeFile(path, &bytes)) Fail(*at, "cannot read file '" + *name + "'");
  if (bytes.size() > MAX_FILE_SIZE) Fail(*at, "file '" + *name + "' is too large");
  return bytes;
}

void Parser::Bitmap(const ResId& id, const Location& at) {
  SkipMemoryFlags();
  std::string name;
  Location fileAt;
  std::string file = ReadReferencedFile(&name, &fileAt);
  Bytes dib;
  std::string reason;
  if (!BitmapFromFile(file, &dib, &reason)) Fail(fileAt, "'" + name + "': " + reason);
  Add(Number(RT_BITMAP), id, language_, std::move(dib), at);
}

void Parser::Icon(const ResId& id, const Location& at) {
  SkipMemoryFlags();
  std::string name;
  Location fileAt;
  std::string file = ReadReferencedFile(&name, &fileAt);
  std::vector<IconImage> images;
  std::string reason;
  if (!IconsFromFile(file, &images, &reason)) Fail(fileAt, "'" + name + "': " + reason);
  if (nextIconId_ + images.size() > 0xFFFF) Fail(at, "too many icon images");
  uint16_t first = nextIconId_;
  for (size_t i = 0; i < images.size(); ++i)
    Add(Number(RT_ICON), Number(static_cast<uint16_t>(first + i)), language_, images[i].data, at);
  nextIconId_ = static_cast<uint16_t>(nextIconId_ + images.size());
  Add(Number(RT_GROUP_ICON), id, language_, EncodeIconGroup(images, first), at);
}

void Parser::Version(const ResId& id, const Location& at) {
  static const char* const SINGLE_FIELDS[] = {"FILEFLAGSMASK", "FILEFLAGS", "FILEOS", "FILETYPE",
                                              "FILESUBTYPE"};
  uint16_t language = language_;
  // File version MS/LS, product version MS/LS, flags mask, flags, OS, type, subtype, date.
  uint32_t fields[11] = {};
  SkipMemoryFlags();
  while (true) {
    if (CommonOption(&language)) continue;
    const Token& t = lx_.Peek();
    int pair = IsKeyword(t, "FILEVERSION") ? 0 : IsKeyword(t, "PRODUCTVERSION") ? 2 : -1;
    if (pair >= 0) {
      lx_.Next();
      uint16_t parts[4] = {};
      parts[0] = Word("version part");
      for (int k = 1; k < 4 && AcceptComma(); ++k) parts[k] = Word("version part");
      fields[pair] = (uint32_t{parts[0]} << 16) | parts[1];
      fields[pair + 1] = (uint32_t{parts[2]} << 16) | parts[3];
      continue;
    }
    int single = -1;
    for (int k = 0; k < 5; ++k)
      if (IsKeyword(t, SINGLE_FIELDS[k])) single = k;
    if (single < 0) break;
    lx_.Next();
    Location valueAt = lx_.Peek().at;
    fields[4 + single] = Dword(valueAt, Expr(), SINGLE_FIELDS[single]);
  }
  VersionNode root;
  root.key = u"VS_VERSION_INFO";
  root.text = false;
  root.value = EncodeFixedFileInfo(fields);
  root.valueLength = static_cast<uint16_t>(root.value.size());
  root.children = VersionBlock(0);
  Bytes data = EncodeVersion(root);
  if (data.size() > 0xFFFF) Fail(at, "version block too large");
  Add(Number(RT_VERSION), id, language, std::move(data), at);
}

std::vector<VersionNode> Parser::VersionBlock(int depth) {
  if (depth > MAX_NESTING) Fail(lx_.Peek().at, "blocks nested too deeply");
  ExpectKeyword("BEGIN");
  std::vector<VersionNode> nodes;
  while (!AtEnd()) {
    Token t = lx_.Next();
    if (IsKeyword(t, "BLOCK")) {
      VersionNode n;
      n.key = Text(MAX_STRING);
      n.valueLength = 0;
      n.children = VersionBlock(depth + 1);
      nodes.push_back(std::move(n));
    } else if (IsKeyword(t, "VALUE")) {
      nodes.push_back(VersionValue());
    } else {
      Fail(t.at, t.kind == Tok::Ident ? "unknown keyword '" + t.text + "'"
                                      : "expected BLOCK or VALUE but found " + Describe(t));
    }
  }
  return nodes;
}

// VALUE "key", then texts (one text value) or numbers (WORDs; DWORDs with L).
VersionNode Parser::VersionValue() {
  VersionNode n;
  n.key = Text(MAX_STRING);
  ExpectComma();
  n.text = lx_.Peek().kind == Tok::String;
  std::u16string text;
  do {
    const Token& t = lx_.Peek();
    if ((t.kind == Tok::String) != n.text) Fail(t.at, "a VALUE holds either text or numbers");
    if (n.text) {
      text += Text(MAX_STRING);
      continue;
    }
    Location at = t.at;
    Value v = Or(false);
    if (v.isLong) {
      uint32_t d = Dword(at, v.v, "value");
      PutU16(&n.value, static_cast<uint16_t>(d));
      PutU16(&n.value, static_cast<uint16_t>(d >> 16));
    } else {
      if (v.v < -32768 || v.v > 65535) Fail(at, "value out of range (" + std::to_string(v.v) + ")");
      PutU16(&n.value, static_cast<uint16_t>(v.v));
    }
  } while (AcceptComma());
  if (n.text) {
    for (char16_t c : text) PutU16(&n.value, c);
    PutU16(&n.value, 0);
    n.valueLength = static_cast<uint16_t>(text.size() + 1);
  } else {
    n.valueLength = static_cast<uint16_t>(n.value.size());
  }
  return n;
}

// A named or numbered type: the bytes of a file, or numbers and strings between BEGIN and END.
void Parser::UserType(const ResId& type, const ResId& id, const Location& at,
                      const Token& typeTok) {
  uint16_t language = language_;
  SkipMemoryFlags();
  while (CommonOption(&language)) {
  }
  Bytes data;
  if (lx_.Peek().kind == Tok::String) {
    std::string name;
    Location fileAt;
    std::string file = ReadReferencedFile(&name, &fileAt);
    data.assign(file.begin(), file.end());
  } else if (PeekKeyword("BEGIN")) {
    lx_.Next();
    while (!AtEnd()) {
      if (lx_.Peek().kind == Tok::String) {
        Token s = lx_.Next();
        if (s.wide) {
          for (char16_t c : s.str) PutU16(&data, c);
        } else {
          std::string bytes = Utf16ToUtf8(s.str);
          data.insert(data.end(), bytes.begin(), bytes.end());
        }
      } else {
        Location valueAt = lx_.Peek().at;
        Value v = Or(false);
        if (!v.isLong && (v.v < -32768 || v.v > 65535))
          Fail(valueAt, "value out of range (" + std::to_string(v.v) + ")");
        uint32_t d = Dword(valueAt, v.v, "value");
        PutU16(&data, static_cast<uint16_t>(d));
        if (v.isLong) PutU16(&data, static_cast<uint16_t>(d >> 16));
      }
      AcceptComma();
    }
  } else if (typeTok.kind == Tok::Ident) {
    Fail(typeTok.at, "unknown keyword '" + typeTok.text + "'");
  } else {
    Fail(lx_.Peek().at, "expected a file name or BEGIN but found " + Describe(lx_.Peek()));
  }
  Add(type, id, language, std::move(data), at);
}

}  // namespace rc::detail
