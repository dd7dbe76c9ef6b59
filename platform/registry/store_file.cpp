// The registry's file: UTF-8 text a person can read and edit, in the manner of the classic
// exported registry, and its reader, which accepts only a whole file within the limits.
//
//   ; Tessel settings registry, format 1
//
//   [HKEY_LOCAL_MACHINE\SOFTWARE\Apps\Varo The Tessel]
//   @=dword:00000001
//   "Blob"=hex(3):01,ff,00
//   "Name"="Jörg \"the Great\" \\ on two\nlines"
//   "Odd"=hex(1):41,00,42
//
//   [HKEY_LOCAL_MACHINE\SOFTWARE\Apps\Varo The Tessel\Empty]
//
//   ; end
//
// - The first line is exactly the one above and the last line that is not blank is "; end",
//   so that a file cut short is recognised. Lines end in LF, a CR before it is allowed.
//   Other lines starting with ';' are comments, blank lines are ignored.
// - "[HKEY_LOCAL_MACHINE\a\b]" starts the section of key a\b: the values below it, up to the
//   next section, are its own. Every key is written with its section, those without values
//   too; parents first, names in folded order. A key on the path of another one exists
//   without its own section as well. The root's section is written only when it holds values.
// - A value line is its name, quoted (or @ for the default value), '=' and its data:
//     dword:0000002a    REG_DWORD of 4 bytes: exactly 8 hex digits
//     "text"            REG_SZ whose bytes are valid UTF-16 ending in one zero, the only one
//     hex(T):xx,xx      any type T (hex) as its bytes, so that any value comes back exactly;
//                       "hex:" alone is REG_BINARY
// - Quoted text is UTF-8 with the escapes \" \\ \n \r \t and \uXXXX for other control
//   characters.
// - Names compare without regard to case: a second section for the same key or a second
//   value of the same name in one section makes the file damaged, as does anything outside
//   this grammar or the limits of internal.h (lines, names, keys, values, depth, length).
#include <cstdio>
#include <cstring>
#include <unordered_set>

#include "platform/registry/internal.h"
#include "platform/utf.h"

namespace reg {
namespace {

constexpr std::string_view FIRST_LINE = "; Tessel settings registry, format 1";
constexpr std::string_view END_LINE = "; end";
constexpr std::string_view ROOT_NAME = "HKEY_LOCAL_MACHINE";
constexpr char HEX_DIGITS[] = "0123456789abcdef";

// Formatting.

void AppendHexByte(unsigned byte, std::string* out) {
  out->push_back(HEX_DIGITS[(byte >> 4) & 0xF]);
  out->push_back(HEX_DIGITS[byte & 0xF]);
}

// The character that follows a backslash for c, or 0 when c is written as it is or as \u.
char ShortEscape(char16_t c) {
  switch (c) {
    case u'"':
      return '"';
    case u'\\':
      return '\\';
    case u'\n':
      return 'n';
    case u'\r':
      return 'r';
    case u'\t':
      return 't';
    default:
      return 0;
  }
}

bool NeedsUnicodeEscape(char16_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// Text with paired surrogates, quoted and escaped.
void AppendQuoted(std::u16string_view text, std::string* out) {
  out->push_back('"');
  size_t plain = 0;  // start of the run of characters written as they are
  for (size_t i = 0; i <= text.size(); ++i) {
    char16_t c = i < text.size() ? text[i] : 0;
    char shortEscape = i < text.size() ? ShortEscape(c) : 0;
    if (i < text.size() && shortEscape == 0 && !NeedsUnicodeEscape(c)) continue;
    *out += Utf16ToUtf8(text.substr(plain, i - plain));
    plain = i + 1;
    if (i == text.size()) break;
    out->push_back('\\');
    if (shortEscape != 0) {
      out->push_back(shortEscape);
    } else {
      out->push_back('u');
      AppendHexByte(c >> 8, out);
      AppendHexByte(c & 0xFF, out);
    }
  }
  out->push_back('"');
}

std::u16string UnitsOf(const std::vector<BYTE>& data) {
  std::u16string units(data.size() / 2, u'\0');
  for (size_t i = 0; i < units.size(); ++i)
    units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  return units;
}

// REG_SZ bytes that are text with exactly one terminating zero, at the end.
bool QuotableText(const Value& value) {
  if (value.type != REG_SZ || value.data.size() < 2 || value.data.size() % 2 != 0) return false;
  std::u16string units = UnitsOf(value.data);
  if (units.find(u'\0') != units.size() - 1) return false;
  units.pop_back();
  return PairedSurrogates(units);
}

void AppendValue(const Value& value, std::string* out) {
  if (value.name.empty()) {
    out->push_back('@');
  } else {
    AppendQuoted(value.name, out);
  }
  out->push_back('=');
  const std::vector<BYTE>& d = value.data;
  if (value.type == REG_DWORD && d.size() == 4) {
    *out += "dword:";
    for (int i = 3; i >= 0; --i) AppendHexByte(d[static_cast<size_t>(i)], out);
  } else if (QuotableText(value)) {
    std::u16string units = UnitsOf(d);
    units.pop_back();
    AppendQuoted(units, out);
  } else {
    *out += "hex(";
    char type[16];
    snprintf(type, sizeof type, "%x", static_cast<unsigned>(value.type));
    *out += type;
    *out += "):";
    for (size_t i = 0; i < d.size(); ++i) {
      if (i > 0) out->push_back(',');
      AppendHexByte(d[i], out);
    }
  }
  out->push_back('\n');
}

// The section of a key whose path (every "\name" below the root) is `path`, its values,
// then its children's.
void AppendKey(const Key& key, std::string* path, std::string* out) {
  size_t pathSize = path->size();
  if (key.parent != nullptr) {
    path->push_back('\\');
    *path += Utf16ToUtf8(key.name);
  }
  if (key.parent != nullptr || !key.values.empty()) {
    *out += "\n[";
    *out += ROOT_NAME;
    *out += *path;
    *out += "]\n";
  }
  for (const auto& [folded, value] : key.values) AppendValue(value, out);
  for (const auto& [folded, child] : key.children) AppendKey(*child, path, out);
  path->resize(pathSize);
}

// Reading.

struct Reader {
  Store* store = nullptr;
  Key* current = nullptr;                 // the key of the section being read
  std::unordered_set<const Key*> listed;  // keys whose section was read
  bool ended = false;                     // the end line was read
};

int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// Exactly `digits` hex digits at line[*at], moving past them.
bool ReadHex(std::u16string_view line, size_t* at, size_t digits, uint32_t* value) {
  if (line.size() - *at < digits) return false;
  uint32_t v = 0;
  for (size_t k = 0; k < digits; ++k) {
    int h = HexValue(line[*at + k]);
    if (h < 0) return false;
    v = (v << 4) | static_cast<uint32_t>(h);
  }
  *at += digits;
  *value = v;
  return true;
}

// Quoted, escaped text at line[*at], moving past its closing quote.
bool ReadQuoted(std::u16string_view line, size_t* at, std::u16string* text) {
  size_t i = *at;
  if (i >= line.size() || line[i] != u'"') return false;
  for (++i; i < line.size(); ++i) {
    char16_t c = line[i];
    if (c == u'"') {
      *at = i + 1;
      return PairedSurrogates(*text);
    }
    if (c < 0x20 || c == 0x7F) return false;
    if (c != u'\\') {
      text->push_back(c);
      continue;
    }
    if (++i == line.size()) return false;
    uint32_t unit = 0;
    switch (line[i]) {
      case u'"':
      case u'\\':
        text->push_back(line[i]);
        break;
      case u'n':
        text->push_back(u'\n');
        break;
      case u'r':
        text->push_back(u'\r');
        break;
      case u't':
        text->push_back(u'\t');
        break;
      case u'u':
        ++i;
        if (!ReadHex(line, &i, 4, &unit)) return false;
        --i;
        text->push_back(static_cast<char16_t>(unit));
        break;
      default:
        return false;
    }
  }
  return false;
}

// "xx,xx,...,xx" (or nothing) up to the end of the line.
bool ReadHexBytes(std::u16string_view line, size_t at, std::vector<BYTE>* data) {
  while (at < line.size()) {
    if (!data->empty() && line[at++] != u',') return false;
    uint32_t byte = 0;
    if (!ReadHex(line, &at, 2, &byte)) return false;
    data->push_back(static_cast<BYTE>(byte));
  }
  return true;
}

bool StartsWith(std::u16string_view line, size_t at, std::u16string_view prefix) {
  return line.substr(at, prefix.size()) == prefix;
}

// The data after '=' on a value line.
bool ReadData(std::u16string_view line, size_t at, DWORD* type, std::vector<BYTE>* data) {
  uint32_t number = 0;
  if (StartsWith(line, at, u"dword:")) {
    at += 6;
    if (!ReadHex(line, &at, 8, &number) || at != line.size()) return false;
    *type = REG_DWORD;
    for (int i = 0; i < 4; ++i) data->push_back(static_cast<BYTE>(number >> (8 * i)));
    return true;
  }
  if (StartsWith(line, at, u"\"")) {
    std::u16string text;
    if (!ReadQuoted(line, &at, &text) || at != line.size()) return false;
    if (text.find(u'\0') != std::u16string::npos) return false;
    *type = REG_SZ;
    for (char16_t c : text) {
      data->push_back(static_cast<BYTE>(c & 0xFF));
      data->push_back(static_cast<BYTE>(c >> 8));
    }
    data->insert(data->end(), 2, 0);
    return true;
  }
  if (StartsWith(line, at, u"hex:")) {
    *type = REG_BINARY;
    return ReadHexBytes(line, at + 4, data);
  }
  if (!StartsWith(line, at, u"hex(")) return false;
  at += 4;
  size_t digits = 0;
  while (at + digits < line.size() && digits <= 8 && HexValue(line[at + digits]) >= 0) ++digits;
  if (digits == 0 || digits > 8 || !ReadHex(line, &at, digits, &number)) return false;
  if (!StartsWith(line, at, u"):")) return false;
  *type = number;
  return ReadHexBytes(line, at + 2, data);
}

bool ReadValue(Reader* r, std::u16string_view line) {
  if (r->current == nullptr) return false;
  std::u16string name;
  size_t at = 0;
  if (line[0] == u'@') {
    at = 1;
  } else if (!ReadQuoted(line, &at, &name)) {
    return false;
  }
  if (!ValidValueName(name) || at == line.size() || line[at] != u'=') return false;
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
  if (!ReadData(line, at + 1, &type, &data)) return false;
  if (FindValue(*r->current, name) != nullptr) return false;
  return PutValue(r->store, r->current, name, type, data.data(), data.size()) == ERROR_SUCCESS;
}

bool ReadSection(Reader* r, std::u16string_view line) {
  if (line.size() < 2 || line.back() != u']') return false;
  std::u16string_view path = line.substr(1, line.size() - 2);
  size_t cut = path.find(u'\\');
  if (FoldName(path.substr(0, cut)) != u"hkey_local_machine") return false;
  Key* key = &r->store->root;
  while (cut != std::u16string_view::npos) {
    path.remove_prefix(cut + 1);
    cut = path.find(u'\\');
    std::u16string_view name = path.substr(0, cut);
    if (!ValidKeyName(name)) return false;
    Key* child = FindChild(*key, name);
    if (child == nullptr && AddChild(r->store, key, name, &child) != ERROR_SUCCESS) return false;
    key = child;
  }
  if (!r->listed.insert(key).second) return false;
  r->current = key;
  return true;
}

bool ReadLine(Reader* r, std::string_view line) {
  if (line.empty()) return true;
  if (r->ended) return false;
  if (line == END_LINE) {
    r->ended = true;
    return true;
  }
  std::u16string units;
  if (!Utf8ToUtf16Strict(line, &units)) return false;
  switch (units[0]) {
    case u';':
      return true;
    case u'[':
      return ReadSection(r, units);
    case u'"':
    case u'@':
      return ReadValue(r, units);
    default:
      return false;
  }
}

bool ReadText(std::string_view text, Store* store) {
  if (text.size() > MAX_FILE_BYTES || memchr(text.data(), 0, text.size()) != nullptr) return false;
  Reader reader;
  reader.store = store;
  bool first = true;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() > MAX_LINE_BYTES) return false;
    if (first ? line != FIRST_LINE : !ReadLine(&reader, line)) return false;
    first = false;
  }
  return reader.ended;
}

}  // namespace

size_t EmptyTextBytes() {
  return FIRST_LINE.size() + 1 + 1 + END_LINE.size() + 1;
}

size_t SectionTextBytes(const Key& key) {
  return 1 + 1 + ROOT_NAME.size() + key.pathBytes + 2;
}

size_t ValueTextBytes(const Value& value) {
  std::string line;
  AppendValue(value, &line);
  return line.size();
}

std::string FormatRegistryText(const Store& store) {
  std::string text;
  text.reserve(store.textBytes);
  text += FIRST_LINE;
  text += '\n';
  std::string path;
  AppendKey(store.root, &path, &text);
  text += '\n';
  text += END_LINE;
  text += '\n';
  return text;
}

bool ParseRegistryText(const char* bytes, size_t size, Store* store) {
  ClearStore(store);
  if (ReadText(std::string_view(bytes, size), store)) return true;
  ClearStore(store);
  return false;
}

}  // namespace reg
