// Reads dialog templates, checking every read against the template's size.
#include "platform/ui/template.h"

#include <utility>

#include "platform/dialog.h"

namespace ui {
namespace {

constexpr WORD EXTENDED_VERSION = 1;
constexpr WORD EXTENDED_SIGNATURE = 0xFFFF;

// A cursor over the template bytes; a read past the end sets `failed` and yields zeros.
struct Reader {
  const uint8_t* data;
  size_t size;
  size_t pos = 0;
  bool failed = false;

  bool Has(size_t n) {
    if (failed || n > size - pos) failed = true;
    return !failed;
  }
  WORD Word() {
    if (!Has(2)) return 0;
    WORD v = static_cast<WORD>(data[pos] | (data[pos + 1] << 8));
    pos += 2;
    return v;
  }
  DWORD Dword() {
    DWORD lo = Word();
    DWORD hi = Word();
    return lo | (hi << 16);
  }
  short Short() { return static_cast<short>(Word()); }
  BYTE Byte() {
    if (!Has(1)) return 0;
    return data[pos++];
  }
  void Align4() {
    size_t aligned = (pos + 3) & ~static_cast<size_t>(3);
    // Padding at the very end of a template may be missing; anything read after it fails.
    pos = aligned <= size ? aligned : size;
  }
  std::u16string String() {
    std::u16string s;
    for (;;) {
      WORD c = Word();
      if (failed || c == 0) return s;
      s.push_back(static_cast<char16_t>(c));
    }
  }
  NameOrOrdinal Field() {
    NameOrOrdinal f;
    if (!Has(2)) return f;
    WORD first = static_cast<WORD>(data[pos] | (data[pos + 1] << 8));
    if (first == 0xFFFF) {
      pos += 2;
      f.isOrdinal = true;
      f.ordinal = Word();
    } else {
      f.text = String();
    }
    return f;
  }
};

void ReadFont(Reader& r, bool extended, DialogTemplate* t) {
  t->pointSize = r.Word();
  if (extended) {
    t->weight = r.Word();
    t->italic = r.Byte() != 0;
    r.Byte();  // character set
  }
  t->face = r.String();
}

bool ReadItem(Reader& r, bool extended, DialogItem* item) {
  r.Align4();
  if (extended) {
    r.Dword();  // help id
    item->exStyle = r.Dword();
    item->style = r.Dword();
  } else {
    item->style = r.Dword();
    item->exStyle = r.Dword();
  }
  item->x = r.Short();
  item->y = r.Short();
  item->cx = r.Short();
  item->cy = r.Short();
  item->id = extended ? r.Dword() : r.Word();
  item->className = r.Field();
  item->title = r.Field();
  WORD extraBytes = r.Word();
  if (r.failed) return false;
  if (extraBytes > 0 && r.Has(extraBytes)) {
    item->extra.assign(r.data + r.pos, r.data + r.pos + extraBytes);
    r.pos += extraBytes;
  }
  if (item->className.isOrdinal ? item->className.ordinal == 0 : item->className.text.empty())
    return false;
  return !r.failed;
}

}  // namespace

bool ParseDialogTemplate(const void* data, size_t size, DialogTemplate* out) {
  if (data == nullptr) return false;
  Reader r{static_cast<const uint8_t*>(data), size};
  DialogTemplate t;
  bool extended = size >= 4 && (r.data[0] | r.data[1] << 8) == EXTENDED_VERSION &&
                  (r.data[2] | r.data[3] << 8) == EXTENDED_SIGNATURE;
  if (extended) {
    r.Word();
    r.Word();
    r.Dword();  // help id
    t.exStyle = r.Dword();
    t.style = r.Dword();
  } else {
    t.style = r.Dword();
    t.exStyle = r.Dword();
  }
  WORD count = r.Word();
  t.x = r.Short();
  t.y = r.Short();
  t.cx = r.Short();
  t.cy = r.Short();
  t.menu = r.Field();
  t.className = r.Field();
  NameOrOrdinal title = r.Field();
  if (title.isOrdinal) return false;
  t.title = title.text;
  if (t.style & DS_SETFONT) ReadFont(r, extended, &t);
  if (r.failed) return false;
  // The count is the template's word: items are added as they are read, so that a large
  // count in a short template fails at the first missing item instead of first making
  // room for 65,535 of them.
  for (WORD i = 0; i < count; ++i) {
    DialogItem item;
    if (!ReadItem(r, extended, &item)) return false;
    t.items.push_back(std::move(item));
  }
  *out = std::move(t);
  return true;
}

}  // namespace ui
