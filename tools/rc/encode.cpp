// Binary layouts of compiled resources.
#include "tools/rc/encode.h"

#include "platform/dialog.h"
#include "platform/res/dib.h"
#include "platform/res/format.h"

namespace rc {

namespace {

// Each char16_t goes out as one 16-bit unit, followed by a zero unit as terminator, so "OK" takes
// 6 bytes and an empty string takes 2.
void PutText(Bytes* b, const std::u16string& s) {
  for (char16_t c : s) AppendU16(c, b);
  AppendU16(0, b);
}
// An ordinal is the marker unit 0xFFFF followed by its number, always 4 bytes; a name is written
// as terminated text.
void PutNameOrOrdinal(Bytes* b, const NameOrOrdinal& n) {
  if (n.isOrdinal) {
    AppendU16(0xFFFF, b);
    AppendU16(n.ordinal, b);
  } else {
    PutText(b, n.text);
  }
}
// Pads with zero bytes until the size is a multiple of `to`, measured from the start of this
// buffer; a size of 10 with `to` 4 gains 2 bytes, and an aligned buffer is left unchanged.
void Align(Bytes* b, size_t to) {
  while (b->size() % to != 0) b->push_back(0);
}

// No bounds check is made here; callers must first make sure the string holds at least at + 2
// bytes (at + 4 for GetU32).
uint16_t GetU16(const std::string& f, size_t at) {
  return res::ReadU16(reinterpret_cast<const uint8_t*>(f.data()) + at);
}
uint32_t GetU32(const std::string& f, size_t at) {
  return res::ReadU32(reinterpret_cast<const uint8_t*>(f.data()) + at);
}

// Each item is written as flags, then an id (only for non-popup items), then its text; a popup's
// children follow its text directly. MENU_END marks the last item of each level, so a reader can
// tell where a nested list stops; with three items only the third carries it. An empty level
// writes nothing.
void EncodeMenuLevel(Bytes* b, const std::vector<MenuItem>& items) {
  for (size_t i = 0; i < items.size(); ++i) {
    const MenuItem& item = items[i];
    uint16_t flags = item.flags;
    if (item.popup) flags |= res::MENU_POPUP;
    if (i + 1 == items.size()) flags |= res::MENU_END;
    AppendU16(flags, b);
    if (!item.popup) AppendU16(item.id, b);
    PutText(b, item.text);
    if (item.popup) EncodeMenuLevel(b, item.items);
  }
}

// The first 6 bytes are placeholders for total length, value length and type. They are filled only
// after the key, value and children are appended, because the total length covers the whole
// subtree. The padding before each child counts towards the parent's length, but no padding is
// added after the last child.
Bytes EncodeVersionNode(const VersionNode& node) {
  Bytes b(6, 0);
  PutText(&b, node.key);
  Align(&b, 4);
  b.insert(b.end(), node.value.begin(), node.value.end());
  for (const VersionNode& child : node.children) {
    Align(&b, 4);
    Bytes c = EncodeVersionNode(child);
    b.insert(b.end(), c.begin(), c.end());
  }
  res::WriteU16(b.data(), static_cast<uint16_t>(b.size()));
  res::WriteU16(b.data() + 2, node.valueLength);
  res::WriteU16(b.data() + 4, node.text ? 1 : 0);
  return b;
}

}  // namespace

// The two zero words form the header, and the item list follows immediately after them.
Bytes EncodeMenu(const std::vector<MenuItem>& items) {
  Bytes b;
  AppendU16(0, &b);  // version
  AppendU16(0, &b);  // header size beyond this one
  EncodeMenuLevel(&b, items);
  return b;
}

Bytes EncodeDialog(const Dialog& d) {
  Bytes b;
  AppendU32(d.style, &b);
  AppendU32(d.exStyle, &b);
  AppendU16(static_cast<uint16_t>(d.controls.size()), &b);
  for (int16_t v : {d.x, d.y, d.cx, d.cy}) AppendU16(static_cast<uint16_t>(v), &b);
  // With neither an ordinal nor text, the menu is written as a single zero unit.
  if (!d.menu.isOrdinal && d.menu.text.empty())
    AppendU16(0, &b);
  else
    PutNameOrOrdinal(&b, d.menu);
  if (!d.windowClass.isOrdinal && d.windowClass.text.empty())
    AppendU16(0, &b);
  else
    PutNameOrOrdinal(&b, d.windowClass);
  PutText(&b, d.title);
  // The point size and face name are present only when DS_SETFONT is in the style, because a
  // reader decides from that bit whether to expect them.
  if (d.style & DS_SETFONT) {
    AppendU16(d.pointSize, &b);
    PutText(&b, d.faceName);
  }
  for (const DialogControl& c : d.controls) {
    // Each control starts on a 4-byte boundary counted from the start of the template. That
    // alignment therefore holds in the final output only if the template itself is placed at an
    // aligned offset.
    Align(&b, 4);
    AppendU32(c.style, &b);
    AppendU32(c.exStyle, &b);
    for (int16_t v : {c.x, c.y, c.cx, c.cy}) AppendU16(static_cast<uint16_t>(v), &b);
    AppendU16(c.id, &b);
    PutNameOrOrdinal(&b, c.windowClass);
    PutNameOrOrdinal(&b, c.title);
    AppendU16(0, &b);  // no creation data
  }
  return b;
}

// Exactly 16 strings are read through the pointer, so the caller must pass at least 16. Each
// string is a 16-bit unit count followed by its units, with no terminator; an empty string is just
// a zero count of 2 bytes.
Bytes EncodeStringBlock(const std::u16string* strings) {
  Bytes b;
  for (int i = 0; i < 16; ++i) {
    AppendU16(static_cast<uint16_t>(strings[i].size()), &b);
    for (char16_t c : strings[i]) AppendU16(c, &b);
  }
  return b;
}

// The signature and structure version come before the 11 caller fields, giving 13 words, or 52
// bytes, in all.
Bytes EncodeFixedFileInfo(const uint32_t fields[11]) {
  Bytes b;
  AppendU32(0xFEEF04BD, &b);  // signature
  AppendU32(0x00010000, &b);  // structure version 1.0
  for (int i = 0; i < 11; ++i) AppendU32(fields[i], &b);
  return b;
}

Bytes EncodeVersion(const VersionNode& root) {
  return EncodeVersionNode(root);
}

// The 14-byte file header is dropped and the info header plus colour table are kept, then the
// pixel bits from bitsOffset are appended, so any gap between table and bits is skipped. The
// reason is set first so that every early false return carries one.
bool BitmapFromFile(const std::string& f, Bytes* out, std::string* reason) {
  *reason = "not a bitmap file";
  // The 26-byte minimum covers the file header and the smallest info header, so the reads at
  // offsets 10, 14 and 24 below stay inside the string.
  if (f.size() < 14 + 12 || f[0] != 'B' || f[1] != 'M') return false;
  uint32_t bitsOffset = GetU32(f, 10);
  uint32_t headerSize = GetU32(f, 14);
  uint64_t tableSize = 0;
  // A 12-byte header has 3-byte colour entries: 8 bits per pixel gives 256 * 3 = 768 bytes, and
  // above 8 bits there is no table.
  if (headerSize == 12) {
    uint16_t bpp = GetU16(f, 24);
    tableSize = bpp <= 8 ? (uint64_t{1} << bpp) * 3 : 0;
  } else if (headerSize >= 40 && headerSize <= 124 && f.size() >= 14 + headerSize) {
    uint16_t bpp = GetU16(f, 28);
    uint32_t compression = GetU32(f, 30);
    uint32_t used = GetU32(f, 46);
    // A nonzero used-colour count wins; otherwise up to 8 bits per pixel gives 2^bpp entries, so 4
    // bits gives 16 entries, or 64 bytes.
    uint64_t colours = used != 0 ? used : (bpp <= 8 ? (uint64_t{1} << bpp) : 0);
    tableSize = colours * 4;
    if (headerSize == 40 && (compression == 3 || compression == 6))
      tableSize += compression == 3 ? 12 : 16;  // the colour masks follow the header
  } else {
    return false;
  }
  // The sum is computed in 64 bits so that a large table cannot wrap around. The check requires
  // tableEnd <= bitsOffset <= file size, which keeps both copies below in range.
  uint64_t tableEnd = 14 + uint64_t{headerSize} + tableSize;
  if (tableEnd > bitsOffset || bitsOffset > f.size()) {
    *reason = "bitmap file with a bad bits offset";
    return false;
  }
  out->assign(f.begin() + 14, f.begin() + static_cast<long>(tableEnd));
  out->insert(out->end(), f.begin() + bitsOffset, f.end());
  return true;
}

// Each image's bytes become one icon, and its first 12 directory-entry bytes become its group
// entry. On a parse failure the reason comes from ReadIconFile and `out` is left unchanged.
bool IconsFromFile(const std::string& f, std::vector<IconImage>* out, std::string* reason) {
  std::vector<res::IconFileImage> images;
  const char* why =
      res::ReadIconFile(reinterpret_cast<const uint8_t*>(f.data()), f.size(), &images);
  if (why != nullptr) {
    *reason = why;
    return false;
  }
  for (const res::IconFileImage& file : images) {
    IconImage image;
    image.data.assign(file.data, file.data + file.size);
    image.groupEntry.assign(file.entry, file.entry + 12);
    // Icon files often leave planes and bit count 0; the image header has them.
    uint16_t planes = ReadU16(file.entry + 4), bits = ReadU16(file.entry + 6);
    // Only an image that starts with a 40-byte info header can supply the values, taken from its
    // offsets 12 and 14; otherwise the zeros are kept.
    if ((planes == 0 || bits == 0) && file.size >= 40 && ReadU32(file.data) == 40) {
      WriteU16(image.groupEntry.data() + 4, ReadU16(file.data + 12));
      WriteU16(image.groupEntry.data() + 6, ReadU16(file.data + 14));
    }
    out->push_back(std::move(image));
  }
  return true;
}

// Three header words, then per image its 12 entry bytes and a 16-bit id, so n images take 6 + 14n
// bytes.
Bytes EncodeIconGroup(const std::vector<IconImage>& images, uint16_t firstId) {
  Bytes b;
  AppendU16(0, &b);
  AppendU16(1, &b);
  AppendU16(static_cast<uint16_t>(images.size()), &b);
  for (size_t i = 0; i < images.size(); ++i) {
    b.insert(b.end(), images[i].groupEntry.begin(), images[i].groupEntry.end());
    AppendU16(static_cast<uint16_t>(firstId + i), &b);
  }
  return b;
}

// The block is laid out as header, entry table, names, padding to 4, each resource's data aligned
// to 4, then padding to BLOCK_ALIGN. Offsets are absolute within the block, so namesStart is
// worked out from the count before anything is written. It is correct only while BLOCK_HEADER_SIZE
// and BLOCK_ENTRY_SIZE match the 16 header bytes and 20 entry bytes written below.
Bytes EncodeBlock(const std::vector<Resource>& resources) {
  Bytes names;  // laid out after the entry table
  size_t namesStart = res::BLOCK_HEADER_SIZE + resources.size() * res::BLOCK_ENTRY_SIZE;
  // A number is returned as it is. A name is appended to `names` as a count plus units, and its
  // offset is returned with NAME_FLAG set. Every use appends again, so a repeated name is stored
  // twice.
  auto field = [&](const ResId& r) -> uint32_t {
    if (!r.isName) return r.number;
    uint32_t offset = static_cast<uint32_t>(namesStart + names.size());
    AppendU16(static_cast<uint16_t>(r.name.size()), &names);
    for (char16_t c : r.name) AppendU16(c, &names);
    return res::NAME_FLAG | offset;
  };
  Bytes table;
  std::vector<uint32_t> typeFields, idFields;
  for (const Resource& r : resources) {
    typeFields.push_back(field(r.type));
    idFields.push_back(field(r.id));
  }
  Bytes data;
  // This rounds up the same way as Align at the end of the names, so a names area ending at 45
  // puts the data at 48.
  size_t dataStart = namesStart + names.size();
  dataStart = (dataStart + 3) & ~size_t{3};
  for (size_t i = 0; i < resources.size(); ++i) {
    // Aligning before recording the offset makes each entry point at its padded start; the first
    // resource begins at dataStart.
    Align(&data, 4);
    AppendU32(typeFields[i], &table);
    AppendU32(idFields[i], &table);
    AppendU16(resources[i].language, &table);
    AppendU16(0, &table);
    AppendU32(static_cast<uint32_t>(dataStart + data.size()), &table);
    AppendU32(static_cast<uint32_t>(resources[i].data.size()), &table);
    data.insert(data.end(), resources[i].data.begin(), resources[i].data.end());
  }
  Bytes block(res::BLOCK_MAGIC, res::BLOCK_MAGIC + 4);
  AppendU32(res::BLOCK_VERSION, &block);
  AppendU32(0, &block);  // size, set below
  AppendU32(static_cast<uint32_t>(resources.size()), &block);
  block.insert(block.end(), table.begin(), table.end());
  block.insert(block.end(), names.begin(), names.end());
  Align(&block, 4);
  block.insert(block.end(), data.begin(), data.end());
  Align(&block, res::BLOCK_ALIGN);
  // The size goes at byte 8, after the magic and version, and includes the final padding.
  res::WriteU32(block.data() + 8, static_cast<uint32_t>(block.size()));
  return block;
}

}  // namespace rc
