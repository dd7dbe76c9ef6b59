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

// 64 MiB, the largest file a BITMAP, ICON or file-based user type may read.
constexpr size_t MAX_FILE_SIZE = size_t{64} << 20;

// One short control keyword. Control ORs the style with WS_CHILD | WS_VISIBLE to form the default
// that OptionalStyle starts from.
struct ControlKind {
  const char* keyword;
  uint16_t atom;
  uint32_t style;  // beyond WS_CHILD | WS_VISIBLE
  bool hasText;
};

// When hasText is false, as for EDITTEXT, the statement starts directly with the control id and
// has no text and comma before it.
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

// Class names that Control's class field turns into their atoms. They are compared after Upper, so
// case does not matter.
const struct {
  const char* name;
  uint16_t atom;
} CLASS_NAMES[] = {
    {"BUTTON", DLGCLASS_BUTTON},       {"EDIT", DLGCLASS_EDIT},
    {"STATIC", DLGCLASS_STATIC},       {"LISTBOX", DLGCLASS_LISTBOX},
    {"SCROLLBAR", DLGCLASS_SCROLLBAR}, {"COMBOBOX", DLGCLASS_COMBOBOX},
};

// Copies both the number and the name; isOrdinal tells which one the encoder uses.
NameOrOrdinal FromId(const ResId& id) {
  NameOrOrdinal n;
  n.isOrdinal = !id.isName;
  n.ordinal = id.number;
  n.text = id.name;
  return n;
}

// Little-endian: for example, 0x1234 is pushed as 0x34, then 0x12.
void PutU16(Bytes* b, uint16_t v) {
  b->push_back(static_cast<uint8_t>(v));
  b->push_back(static_cast<uint8_t>(v >> 8));
}

// A number or punctuation (such as '(' or '-') starts an expression for a numeric atom. A word or
// string is matched against CLASS_NAMES. A string that matches no known class is kept as text in
// its original case, but an unknown bare word is an error.
bool ClassName(Parser* p, NameOrOrdinal* out) {
  const Token* t;
  if (!Peek(p, &t)) return false;
  *out = NameOrOrdinal{};
  if (t->kind == Tok::Number || t->kind == Tok::Punct) {
    out->isOrdinal = true;
    return Word(p, "class atom", &out->ordinal);
  }
  Token name;
  if (!NextToken(p->lx, &name)) return false;
  std::u16string text = name.kind == Tok::String ? name.str : Utf8ToUtf16(name.text);
  std::u16string upper = Upper(text);
  for (const auto& known : CLASS_NAMES) {
    if (upper == Utf8ToUtf16(known.name)) {
      out->isOrdinal = true;
      out->ordinal = known.atom;
      return true;
    }
  }
  if (name.kind != Tok::String)
    return Fail(p->lx, name.at, "unknown control class '" + name.text + "'");
  out->text = text;
  return true;
}

// What the optional statements of a dialog give beyond the template's own fields.
struct DialogOptions {
  // The dialog's language starts from p->language, and a LANGUAGE option overrides it for this
  // dialog only.
  uint16_t language;
  Value style;
  bool styleGiven = false;
  uint32_t added = 0;  // WS_CAPTION with a caption, DS_SETFONT with a font
};

// One optional statement between a dialog's size and its controls; *found tells whether
// there was one.
bool DialogOption(Parser* p, Dialog* d, DialogOptions* o, bool ex, bool* found) {
  // The common options come first, so LANGUAGE, CHARACTERISTICS and VERSION may appear among the
  // dialog options.
  if (!CommonOption(p, &o->language, found)) return false;
  if (*found) return true;
  const Token* t;
  if (!Peek(p, &t)) return false;
  *found = true;
  if (IsKeyword(*t, "STYLE")) {
    DropToken(p->lx);
    const Token* value;
    if (!Peek(p, &value)) return false;
    Location valueAt = value->at;
    uint32_t ignored;
    // Dword only validates the range here. The value and its NOT mask are kept in o->style and
    // combined with the default in DialogStatement.
    if (!Or(p, true, &o->style) || !Dword(p, valueAt, o->style.v, "style", &ignored)) return false;
    o->styleGiven = true;
  } else if (IsKeyword(*t, "EXSTYLE")) {
    DropToken(p->lx);
    const Token* value;
    if (!Peek(p, &value)) return false;
    Location valueAt = value->at;
    int64_t v;
    if (!Expr(p, &v) || !Dword(p, valueAt, v, "extended style", &d->exStyle)) return false;
  } else if (IsKeyword(*t, "CAPTION")) {
    DropToken(p->lx);
    if (!Text(p, MAX_STRING, &d->title)) return false;
    o->added |= WS_CAPTION;
  } else if (IsKeyword(*t, "FONT")) {
    DropToken(p->lx);
    const Token* face;
    if (!Word(p, "font size", &d->pointSize) || !ExpectComma(p) || !Peek(p, &face)) return false;
    Location faceAt = face->at;
    if (!Text(p, MAX_STRING, &d->faceName)) return false;
    // The face must be shorter than LF_FACESIZE characters. For example, if LF_FACESIZE is 32, at
    // most 31 characters are accepted.
    if (d->faceName.size() >= LF_FACESIZE)
      return Fail(
          p->lx, faceAt,
          "font face too long (at most " + std::to_string(LF_FACESIZE - 1) + " characters)");
    // Only in DIALOGEX: each further comma-separated expression after the face is read and
    // discarded. In DIALOG the loop never runs.
    for (bool more = ex; more;) {  // weight, italic, character set
      int64_t ignored;
      if (!Accept(p, ",", &more) || (more && !Expr(p, &ignored))) return false;
    }
    o->added |= DS_SETFONT;
  } else if (IsKeyword(*t, "MENU")) {
    DropToken(p->lx);
    ResId menu;
    if (!Id(p, &menu)) return false;
    d->menu = FromId(menu);
  } else if (IsKeyword(*t, "CLASS")) {
    DropToken(p->lx);
    if (!TextOrOrdinal(p, &d->windowClass)) return false;
  } else {
    *found = false;
  }
  return true;
}

// Four numbers apart by commas: x, y, width and height.
bool Position(Parser* p, int16_t* x, int16_t* y, int16_t* cx, int16_t* cy) {
  // Each of the four parts is a signed 16-bit value, and they are always read in the order x, y,
  // width, height.
  return Short(p, "x", x) && ExpectComma(p) && Short(p, "y", y) && ExpectComma(p) &&
         Short(p, "width", cx) && ExpectComma(p) && Short(p, "height", cy);
}

// The optional extended style (and, in DIALOGEX, help id) after a control's style.
bool ControlTail(Parser* p, DialogControl* c, bool ex) {
  // The help id of DIALOGEX is read into v and discarded, so only the extended style reaches the
  // control.
  bool comma;
  if (!Accept(p, ",", &comma)) return false;
  if (!comma) return true;
  const Token* t;
  if (!Peek(p, &t)) return false;
  Location at = t->at;
  int64_t v;
  if (!Expr(p, &v) || !Dword(p, at, v, "extended style", &c->exStyle)) return false;
  if (!ex) return true;
  if (!Accept(p, ",", &comma)) return false;
  return !comma || Expr(p, &v);
}

// The optional style and what follows it, over the default style.
bool OptionalStyle(Parser* p, DialogControl* c, uint32_t style, bool ex) {
  // Set before the comma test, so the default style stands when no style follows.
  c->style = style;
  bool comma;
  if (!Accept(p, ",", &comma)) return false;
  return !comma || (Style(p, style, &c->style) && ControlTail(p, c, ex));
}

// CONTROL text, id, class, style, x, y, width, height [, extended style [, help id]].
bool GenericControl(Parser* p, DialogControl* c, bool ex) {
  // The generic form has no default class or text, so every field is required. The style starts
  // from WS_CHILD | WS_VISIBLE.
  return TextOrOrdinal(p, &c->title) && ExpectComma(p) && Word(p, "control id", &c->id) &&
         ExpectComma(p) && ClassName(p, &c->windowClass) && ExpectComma(p) &&
         Style(p, WS_CHILD | WS_VISIBLE, &c->style) && ExpectComma(p) &&
         Position(p, &c->x, &c->y, &c->cx, &c->cy) && ControlTail(p, c, ex);
}

// ICON name, id, x, y [, width, height [, style [, extended style ...]]].
bool IconControl(Parser* p, DialogControl* c, bool ex) {
  // A dialog icon is a static control whose title is the icon's resource id, taken by Id as a name
  // or a number.
  constexpr uint32_t STYLE = WS_CHILD | WS_VISIBLE | SS_ICON;
  c->windowClass.isOrdinal = true;
  c->windowClass.ordinal = DLGCLASS_STATIC;
  ResId icon;
  if (!Id(p, &icon)) return false;
  c->title = FromId(icon);
  if (!ExpectComma(p) || !Word(p, "control id", &c->id) || !ExpectComma(p) ||
      !Short(p, "x", &c->x) || !ExpectComma(p) || !Short(p, "y", &c->y))
    return false;
  // Width and height are optional. Without them cx and cy keep DialogControl's defaults, and the
  // style is this fixed default.
  c->style = STYLE;
  bool comma;
  if (!Accept(p, ",", &comma)) return false;
  if (!comma) return true;
  return Short(p, "width", &c->cx) && ExpectComma(p) && Short(p, "height", &c->cy) &&
         OptionalStyle(p, c, STYLE, ex);
}

// Reads the control keyword itself, then dispatches on it: CONTROL, ICON, or one of CONTROL_KINDS.
bool Control(Parser* p, bool ex, DialogControl* c) {
  Token kw;
  if (!NextToken(p->lx, &kw)) return false;
  if (IsKeyword(kw, "CONTROL")) return GenericControl(p, c, ex);
  if (IsKeyword(kw, "ICON")) return IconControl(p, c, ex);
  for (const ControlKind& kind : CONTROL_KINDS) {
    if (!IsKeyword(kw, kind.keyword)) continue;
    c->windowClass.isOrdinal = true;
    c->windowClass.ordinal = kind.atom;
    // Only kinds with text read a text or number followed by a comma before the id.
    if (kind.hasText && (!TextOrOrdinal(p, &c->title) || !ExpectComma(p))) return false;
    return Word(p, "control id", &c->id) && ExpectComma(p) &&
           Position(p, &c->x, &c->y, &c->cx, &c->cy) &&
           OptionalStyle(p, c, WS_CHILD | WS_VISIBLE | kind.style, ex);
  }
  return FailUnexpected(p, kw, "a control");
}

// Reads the file named by the next string into bytes; name and at tell where it was named.
bool ReadReferencedFile(Parser* p, std::string* name, Location* at, std::string* bytes) {
  // The location of the file name string is returned too, so that decode errors from the caller
  // can point at it.
  const Token* t;
  if (!Peek(p, &t)) return false;
  *at = t->at;
  std::u16string text;
  if (!Text(p, MAX_STRING, &text)) return false;
  *name = Utf16ToUtf8(text);
  std::string path;
  // FindFile leaves its own error in the lexer when it fails, so only false is passed on here.
  if (!FindFile(p->lx, *name, *at, &path)) return false;
  if (!ReadWholeFile(path, bytes)) return Fail(p->lx, *at, "cannot read file '" + *name + "'");
  // The size check runs after the whole file is read, so an oversized file is rejected but still
  // loaded first.
  if (bytes->size() > MAX_FILE_SIZE) return Fail(p->lx, *at, "file '" + *name + "' is too large");
  return true;
}

bool VersionBlock(Parser* p, int depth, std::vector<VersionNode>* nodes);

// VALUE "key", then texts (one text value) or numbers (WORDs; DWORDs with L).
bool VersionValue(Parser* p, VersionNode* n) {
  // The kind of the first token after the comma fixes the kind of the whole VALUE. A string makes
  // it text, and anything else makes it numbers.
  const Token* t;
  if (!Text(p, MAX_STRING, &n->key) || !ExpectComma(p) || !Peek(p, &t)) return false;
  n->text = t->kind == Tok::String;
  std::u16string text;
  for (bool more = true; more;) {
    if (!Peek(p, &t)) return false;
    if ((t->kind == Tok::String) != n->text)
      return Fail(p->lx, t->at, "a VALUE holds either text or numbers");
    if (n->text) {
      std::u16string part;
      if (!Text(p, MAX_STRING, &part)) return false;
      text += part;
    } else {
      Location at = t->at;
      Value v;
      if (!Or(p, false, &v)) return false;
      // An L on any literal in the expression makes it a DWORD, written as the low word, then the
      // high word. For example, VALUE "x", 1, 2L gives the bytes 01 00 02 00 00 00.
      if (v.isLong) {
        uint32_t d;
        if (!Dword(p, at, v.v, "value", &d)) return false;
        PutU16(&n->value, static_cast<uint16_t>(d));
        PutU16(&n->value, static_cast<uint16_t>(d >> 16));
      } else {
        if (v.v < -32768 || v.v > 65535)
          return Fail(p->lx, at, "value out of range (" + std::to_string(v.v) + ")");
        PutU16(&n->value, static_cast<uint16_t>(v.v));
      }
    }
    if (!Accept(p, ",", &more)) return false;
  }
  // Text parts are joined and written as UTF-16 with one terminator. valueLength counts characters
  // including it, so "ab" gives 3. For numbers, valueLength is the byte count instead: 6 in the
  // example above.
  if (n->text) {
    for (char16_t c : text) PutU16(&n->value, c);
    PutU16(&n->value, 0);
    n->valueLength = static_cast<uint16_t>(text.size() + 1);
  } else {
    n->valueLength = static_cast<uint16_t>(n->value.size());
  }
  return true;
}

// Each BLOCK opens a nested block one level deeper, bounded by OpenBlock. The last BLOCK or VALUE
// is followed by END.
bool VersionBlock(Parser* p, int depth, std::vector<VersionNode>* nodes) {
  if (!OpenBlock(p, depth, "blocks nested too deeply")) return false;
  while (true) {
    Token t;
    bool atEnd;
    if (!NextInBlock(p, &t, &atEnd)) return false;
    if (atEnd) return true;
    VersionNode n;
    // A BLOCK has a key and children but no value of its own.
    if (IsKeyword(t, "BLOCK")) {
      n.valueLength = 0;
      if (!Text(p, MAX_STRING, &n.key) || !VersionBlock(p, depth + 1, &n.children)) return false;
    } else if (IsKeyword(t, "VALUE")) {
      if (!VersionValue(p, &n)) return false;
    } else {
      return FailUnexpected(p, t, "BLOCK or VALUE");
    }
    nodes->push_back(std::move(n));
  }
}

// FILEVERSION or PRODUCTVERSION: up to four parts into two fields.
bool VersionPair(Parser* p, uint32_t* fields) {
  // Missing parts stay 0. For example, FILEVERSION 1,2,3 gives fields 0x00010002 and 0x00030000.
  uint16_t parts[4] = {};
  if (!Word(p, "version part", &parts[0])) return false;
  for (int k = 1; k < 4; ++k) {
    bool comma;
    if (!Accept(p, ",", &comma)) return false;
    if (!comma) break;
    if (!Word(p, "version part", &parts[k])) return false;
  }
  fields[0] = (uint32_t{parts[0]} << 16) | parts[1];
  fields[1] = (uint32_t{parts[2]} << 16) | parts[3];
  return true;
}

// The statements before a version block's BEGIN; fields as for EncodeFixedFileInfo.
bool VersionFields(Parser* p, uint16_t* language, uint32_t* fields) {
  // Their positions map to fields[4] through fields[8], after the two version pairs.
  static const char* const SINGLE_FIELDS[] = {"FILEFLAGSMASK", "FILEFLAGS", "FILEOS", "FILETYPE",
                                              "FILESUBTYPE"};
  while (true) {
    bool found;
    if (!CommonOption(p, language, &found)) return false;
    if (found) continue;
    const Token* t;
    if (!Peek(p, &t)) return false;
    // pair is the index of the first of its two fields: 0 for FILEVERSION and 2 for
    // PRODUCTVERSION.
    int pair = IsKeyword(*t, "FILEVERSION") ? 0 : IsKeyword(*t, "PRODUCTVERSION") ? 2 : -1;
    if (pair >= 0) {
      DropToken(p->lx);
      if (!VersionPair(p, fields + pair)) return false;
      continue;
    }
    int single = -1;
    for (int k = 0; k < 5; ++k)
      if (IsKeyword(*t, SINGLE_FIELDS[k])) single = k;
    // The first token that is no version field ends the list. It is left for VersionBlock, which
    // expects it to be BEGIN.
    if (single < 0) return true;
    DropToken(p->lx);
    if (!Peek(p, &t)) return false;
    Location valueAt = t->at;
    int64_t v;
    if (!Expr(p, &v) || !Dword(p, valueAt, v, SINGLE_FIELDS[single], &fields[4 + single]))
      return false;
  }
}

}  // namespace

// Reads the position, the DIALOGEX help id, the options, then the controls between BEGIN and END.
// The template is encoded only after END.
bool DialogStatement(Parser* p, const ResId& id, const Location& at, bool ex) {
  DialogOptions o;
  o.language = p->language;
  Dialog d;
  if (!SkipMemoryFlags(p) || !Position(p, &d.x, &d.y, &d.cx, &d.cy)) return false;
  if (ex) {  // a help id has no place in this template
    bool comma;
    int64_t ignored;
    if (!Accept(p, ",", &comma) || (comma && !Expr(p, &ignored))) return false;
  }
  for (bool found = true; found;)
    if (!DialogOption(p, &d, &o, ex, &found)) return false;
  // Without STYLE the default WS_POPUP | WS_BORDER | WS_SYSMENU applies. WS_CAPTION from CAPTION
  // and DS_SETFONT from FONT are added either way, but a NOT in STYLE can still clear them. For
  // example, STYLE WS_CHILD with a CAPTION gives WS_CHILD | WS_CAPTION.
  uint32_t base = (o.styleGiven ? 0 : WS_POPUP | WS_BORDER | WS_SYSMENU) | o.added;
  d.style = (base & ~o.style.notMask) | static_cast<uint32_t>(o.style.v);
  if (!ExpectKeyword(p, "BEGIN")) return false;
  while (true) {
    bool atEnd;
    if (!AtEnd(p, &atEnd)) return false;
    if (atEnd) break;
    // Checked before each control is read, so at most 0xFFFF controls are accepted.
    if (d.controls.size() == 0xFFFF) return FailHere(p, "too many controls");
    DialogControl c;
    if (!Control(p, ex, &c)) return false;
    d.controls.push_back(std::move(c));
  }
  return AddResource(p, Number(RT_DIALOG), id, o.language, EncodeDialog(d), at);
}

// Takes no optional statements, so the bitmap always gets the script's current language.
bool BitmapStatement(Parser* p, const ResId& id, const Location& at) {
  std::string name, file, reason;
  Location fileAt;
  if (!SkipMemoryFlags(p) || !ReadReferencedFile(p, &name, &fileAt, &file)) return false;
  Bytes dib;
  if (!BitmapFromFile(file, &dib, &reason)) return Fail(p->lx, fileAt, "'" + name + "': " + reason);
  return AddResource(p, Number(RT_BITMAP), id, p->language, std::move(dib), at);
}

// Each image becomes its own icon resource with an id from the counter shared by every ICON
// statement. The group resource then refers to them from the first id onward.
bool IconStatement(Parser* p, const ResId& id, const Location& at) {
  std::string name, file, reason;
  Location fileAt;
  if (!SkipMemoryFlags(p) || !ReadReferencedFile(p, &name, &fileAt, &file)) return false;
  std::vector<IconImage> images;
  if (!IconsFromFile(file, &images, &reason))
    return Fail(p->lx, fileAt, "'" + name + "': " + reason);
  // Keeps the last image id within 16 bits. For example, when nextIconId is 1 and the file has 3
  // images, they get ids 1, 2 and 3, and the next ICON starts at 4.
  if (p->nextIconId + images.size() > 0xFFFF) return Fail(p->lx, at, "too many icon images");
  uint16_t first = p->nextIconId;
  for (size_t i = 0; i < images.size(); ++i) {
    if (!AddResource(p, Number(RT_ICON), Number(static_cast<uint16_t>(first + i)), p->language,
                     images[i].data, at))
      return false;
  }
  p->nextIconId = static_cast<uint16_t>(p->nextIconId + images.size());
  return AddResource(p, Number(RT_GROUP_ICON), id, p->language, EncodeIconGroup(images, first), at);
}

bool VersionStatement(Parser* p, const ResId& id, const Location& at) {
  uint16_t language = p->language;
  // File version MS/LS, product version MS/LS, flags mask, flags, OS, type, subtype, date.
  uint32_t fields[11] = {};
  // Fields not named in the script stay 0, including the two that no statement here sets.
  if (!SkipMemoryFlags(p) || !VersionFields(p, &language, fields)) return false;
  VersionNode root;
  root.key = u"VS_VERSION_INFO";
  root.text = false;
  root.value = EncodeFixedFileInfo(fields);
  root.valueLength = static_cast<uint16_t>(root.value.size());
  if (!VersionBlock(p, 0, &root.children)) return false;
  Bytes data = EncodeVersion(root);
  // Checked on the whole encoded block, after every nested BLOCK and VALUE is in place.
  if (data.size() > 0xFFFF) return Fail(p->lx, at, "version block too large");
  return AddResource(p, Number(RT_VERSION), id, language, std::move(data), at);
}

namespace {

// The numbers and strings between BEGIN and END of a named or numbered type.
bool UserData(Parser* p, Bytes* data) {
  // Items are strings or expressions, with commas between them optional. The data ends at END.
  while (true) {
    bool atEnd;
    if (!AtEnd(p, &atEnd)) return false;
    if (atEnd) return true;
    const Token* t;
    if (!Peek(p, &t)) return false;
    if (t->kind == Tok::String) {
      // Wide strings are written as UTF-16 units and narrow ones as UTF-8 bytes. Neither gets a
      // terminator.
      if (t->wide) {
        for (char16_t c : t->str) PutU16(data, c);
      } else {
        std::string bytes = Utf16ToUtf8(t->str);
        data->insert(data->end(), bytes.begin(), bytes.end());
      }
      DropToken(p->lx);
    } else {
      Location valueAt = t->at;
      Value v;
      if (!Or(p, false, &v)) return false;
      // Without L a number must fit in 16 bits and is written as one word. With L it is
      // range-checked as a DWORD and written as two words, low word first.
      if (!v.isLong && (v.v < -32768 || v.v > 65535))
        return Fail(p->lx, valueAt, "value out of range (" + std::to_string(v.v) + ")");
      uint32_t d;
      if (!Dword(p, valueAt, v.v, "value", &d)) return false;
      PutU16(data, static_cast<uint16_t>(d));
      if (v.isLong) PutU16(data, static_cast<uint16_t>(d >> 16));
    }
    bool comma;
    if (!Accept(p, ",", &comma)) return false;
  }
}

}  // namespace

// A named or numbered type: the bytes of a file, or numbers and strings between BEGIN and END.
bool UserType(Parser* p, const ResId& type, const ResId& id, const Location& at,
              const Token& typeTok) {
  // After the optional statements, a string names a file whose bytes become the data, and BEGIN
  // opens inline data.
  uint16_t language = p->language;
  const Token* t;
  if (!SkipMemoryFlags(p) || !CommonOptions(p, &language) || !Peek(p, &t)) return false;
  Bytes data;
  if (t->kind == Tok::String) {
    std::string name, file;
    Location fileAt;
    if (!ReadReferencedFile(p, &name, &fileAt, &file)) return false;
    data.assign(file.begin(), file.end());
  } else if (IsKeyword(*t, "BEGIN")) {
    DropToken(p->lx);
    if (!UserData(p, &data)) return false;
  } else if (typeTok.kind == Tok::Ident) {
    return Fail(p->lx, typeTok.at, "unknown keyword '" + typeTok.text + "'");
  } else {
    return Fail(p->lx, t->at, "expected a file name or BEGIN but found " + Describe(*t));
  }
  return AddResource(p, type, id, language, std::move(data), at);
}

}  // namespace rc::detail
