// The registry's tree in memory: keys and values found by folded names, and the accounting
// that keeps the store within its limits, including the length of the file it makes.
#include <cassert>

#include "platform/registry/internal.h"
#include "platform/utf.h"

namespace reg {
namespace {

// Lower-cases A to Z and the Latin-1 capitals 0xC0 to 0xDE by adding 0x20, so 0xC4 becomes 0xE4;
// 0xD7 is skipped because it is no letter, and anything above 0xDE is left as it is.
char16_t FoldUnit(char16_t c) {
  if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 0x20);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char16_t>(c + 0x20);
  return c;
}

bool IsHighSurrogate(char16_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

}  // namespace

// A low surrogate is only accepted as the unit right after a high one, which the loop then steps
// over; so D83D DE00 passes, while DE00 alone or a trailing D83D fails.
bool PairedSurrogates(std::u16string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (IsLowSurrogate(text[i])) return false;
    if (!IsHighSurrogate(text[i])) continue;
    if (i + 1 == text.size() || !IsLowSurrogate(text[i + 1])) return false;
    ++i;
  }
  return true;
}

// Dropping the root's children frees every key below it, and textBytes restarts at the length of
// an empty store's file, the base that AddChild and PutValue add to.
void ClearStore(Store* store) {
  store->root.children.clear();
  store->root.values.clear();
  store->keys = 0;
  store->values = 0;
  store->textBytes = EmptyTextBytes();
}

std::u16string FoldName(std::u16string_view name) {
  std::u16string folded(name);
  for (char16_t& c : folded) c = FoldUnit(c);
  return folded;
}

// A backslash separates names on a path and so cannot appear inside one.
bool ValidKeyName(std::u16string_view name) {
  if (name.empty() || name.size() > MAX_NAME_UNITS) return false;
  for (char16_t c : name)
    if (c < 0x20 || c == 0x7F || c == u'\\') return false;
  return PairedSurrogates(name);
}

// Unlike a key name, a value name may be empty, since that names the key's default value.
bool ValidValueName(std::u16string_view name) {
  if (name.size() > MAX_NAME_UNITS) return false;
  for (char16_t c : name)
    if (c == 0) return false;
  return PairedSurrogates(name);
}

Key* FindChild(const Key& key, std::u16string_view name) {
  auto it = key.children.find(FoldName(name));
  return it == key.children.end() ? nullptr : it->second.get();
}

const Value* FindValue(const Key& key, std::u16string_view name) {
  auto it = key.values.find(FoldName(name));
  return it == key.values.end() ? nullptr : &it->second;
}

LONG AddChild(Store* store, Key* parent, std::u16string_view name, Key** child) {
  assert(ValidKeyName(name) && FindChild(*parent, name) == nullptr);
  // Both limits are checked before anything is built, so a refusal leaves the store unchanged.
  if (store->keys >= MAX_KEYS || parent->depth >= MAX_DEPTH) return ERROR_OUTOFMEMORY;
  auto key = std::make_unique<Key>();
  key->name = name;
  key->parent = parent;
  key->depth = parent->depth + 1;
  // One byte for the backslash plus the name in UTF-8: under the root (0), "SOFTWARE" gives 9.
  key->pathBytes = parent->pathBytes + 1 + Utf16ToUtf8(name).size();
  size_t bytes = SectionTextBytes(*key);
  if (store->textBytes + bytes > MAX_FILE_BYTES) return ERROR_OUTOFMEMORY;
  store->textBytes += bytes;
  store->keys++;
  *child = key.get();
  parent->children.emplace(FoldName(name), std::move(key));
  return ERROR_SUCCESS;
}

LONG PutValue(Store* store, Key* key, std::u16string_view name, DWORD type, const BYTE* data,
              size_t size) {
  assert(ValidValueName(name));
  // A replaced value keeps its first-written name and adds to the count only when new.
  if (size > MAX_VALUE_BYTES) return ERROR_OUTOFMEMORY;
  std::u16string folded = FoldName(name);
  auto it = key->values.find(folded);
  bool isNew = it == key->values.end();
  if (isNew && store->values >= MAX_VALUES) return ERROR_OUTOFMEMORY;
  Value value;
  value.name = isNew ? std::u16string(name) : it->second.name;
  value.type = type;
  if (size > 0) value.data.assign(data, data + size);
  value.textBytes = ValueTextBytes(value);
  size_t oldBytes = isNew ? 0 : it->second.textBytes;
  // The root's section is written only while it holds values.
  size_t sectionBytes = key->parent == nullptr && key->values.empty() ? SectionTextBytes(*key) : 0;
  // Old line out, new line in: with textBytes 1000, an old line of 30 and a new one of 50, the
  // store becomes 1020.
  if (store->textBytes - oldBytes + value.textBytes + sectionBytes > MAX_FILE_BYTES)
    return ERROR_OUTOFMEMORY;
  store->textBytes = store->textBytes - oldBytes + value.textBytes + sectionBytes;
  if (isNew) {
    store->values++;
    key->values.emplace(std::move(folded), std::move(value));
  } else {
    it->second = std::move(value);
  }
  return ERROR_SUCCESS;
}

}  // namespace reg
