// Binary layouts of compiled resources.
#include "tools/rc/encode.h"

#include "platform/dialog.h"
#include "platform/res/format.h"

namespace rc {

namespace {

void PutU16(Bytes* b, uint16_t v) {
  b->push_back(static_cast<uint8_t>(v));
  b->push_back(static_cast<uint8_t>(v >> 8));
}
void PutU32(Bytes* b, uint32_t v) {
  PutU16(b, static_cast<uint16_t>(v));
  PutU16(b, static_cast<uint16_t>(v >> 16));
}
void PutText(Bytes* b, const std::u16string& s) {
  for (char16_t c : s) PutU16(b, c);
  PutU16(b, 0);
}
void PutNameOrOrdinal(Bytes* b, const NameOrOrdinal& n) {
  if (n.isOrdinal) {
    PutU16(b, 0xFFFF);
    PutU16(b, n.ordinal);
  } else {
    PutText(b, n.text);
  }
}
void Align(Bytes* b, size_t to) {
  while (b->size() % to != 0) b->push_back(0);
}

uint16_t GetU16(const std::string& f, size_t at) {
  return res::ReadU16(reinterpret_cast<const uint8_t*>(f.data()) + at);
}
uint32_t GetU32(const std::string& f, size_t at) {
  return res::ReadU32(reinterpret_cast<const uint8_t*>(f.data()) + at);
}

void EncodeMenuLevel(Bytes* b, const std::vector<MenuItem>& items) {
  for (size_t i = 0; i < items.size(); ++i) {
    const MenuItem& item = items[i];
    uint16_t flags = item.flags;
    if (item.popup) flags |= res::MENU_POPUP;
    if (i + 1 == items.size()) flags |= res::MENU_END;
    PutU16(b, flags);
    if (!item.popup) PutU16(b, item.id);
    PutText(b, item.text);
    if (item.popup) EncodeMenuLevel(b, item.items);
  }
}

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

Bytes EncodeMenu(const std::vector<MenuItem>& items) {
  Bytes b;
  PutU16(&b, 0);  // version
  PutU16(&b, 0);  // header size beyond this one
  EncodeMenuLevel(&b, items);
  return b;
}

Bytes EncodeDialog(const Dialog& d) {
  Bytes b;
  PutU32(&b, d.style);
  PutU32(&b, d.exStyle);
  PutU16(&b, static_cast<uint16_t>(d.controls.size()));
  for (int16_t v : {d.x, d.y, d.cx, d.cy}) PutU16(&b, static_cast<uint16_t>(v));
  if (!d.menu.isOrdinal && d.menu.text.empty())
    PutU16(&b, 0);
  else
    PutNameOrOrdinal(&b, d.menu);
  if (!d.windowClass.isOrdinal && d.windowClass.text.empty())
    PutU16(&b, 0);
  else
    PutNameOrOrdinal(&b, d.windowClass);
  PutText(&b, d.title);
  if (d.style & DS_SETFONT) {
    PutU16(&b, d.pointSize);
    PutText(&b, d.faceName);
  }
  for (const DialogControl& c : d.controls) {
    Align(&b, 4);
    PutU32(&b, c.style);
    PutU32(&b, c.exStyle);
    for (int16_t v : {c.x, c.y, c.cx, c.cy}) PutU16(&b, static_cast<uint16_t>(v));
    PutU16(&b, c.id);
    PutNameOrOrdinal(&b, c.windowClass);
    PutNameOrOrdinal(&b, c.title);
    PutU16(&b, 0);  // no creation data
  }
  return b;
}

Bytes EncodeStringBlock(const std::u16string* strings) {
  Bytes b;
  for (int i = 0; i < 16; ++i) {
    PutU16(&b, static_cast<uint16_t>(strings[i].size()));
    for (char16_t c : strings[i]) PutU16(&b, c);
  }
  return b;
}

Bytes EncodeFixedFileInfo(const uint32_t fields[11]) {
  Bytes b;
  PutU32(&b, 0xFEEF04BD);  // signature
  PutU32(&b, 0x00010000);  // structure version 1.0
  for (int i = 0; i < 11; ++i) PutU32(&b, fields[i]);
  return b;
}

Bytes EncodeVersion(const VersionNode& root) {
  return EncodeVersionNode(root);
}

bool BitmapFromFile(const std::string& f, Bytes* out, std::string* reason) {
  *reason = "not a bitmap file";
  if (f.size() < 14 + 12 || f[0] != 'B' || f[1] != 'M') return false;
  uint32_t bitsOffset = GetU32(f, 10);
  uint32_t headerSize = GetU32(f, 14);
  uint64_t tableSize = 0;
  if (headerSize == 12) {
    uint16_t bpp = GetU16(f, 24);
    tableSize = bpp <= 8 ? (uint64_t{1} << bpp) * 3 : 0;
  } else if (headerSize >= 40 && headerSize <= 124 && f.size() >= 14 + headerSize) {
    uint16_t bpp = GetU16(f, 28);
    uint32_t compression = GetU32(f, 30);
    uint32_t used = GetU32(f, 46);
    uint64_t colours = used != 0 ? used : (bpp <= 8 ? (uint64_t{1} << bpp) : 0);
    tableSize = colours * 4;
    if (headerSize == 40 && (compression == 3 || compression == 6))
      tableSize += compression == 3 ? 12 : 16;  // the colour masks follow the header
  } else {
    return false;
  }
  uint64_t tableEnd = 14 + uint64_t{headerSize} + tableSize;
  if (tableEnd > bitsOffset || bitsOffset > f.size()) {
    *reason = "bitmap file with a bad bits offset";
    return false;
  }
  out->assign(f.begin() + 14, f.begin() + static_cast<long>(tableEnd));
  out->insert(out->end(), f.begin() + bitsOffset, f.end());
  return true;
}

bool IconsFromFile(const std::string& f, std::vector<IconImage>* out, std::string* reason) {
  *reason = "not an icon file";
  if (f.size() < 6 || GetU16(f, 0) != 0 || GetU16(f, 2) != 1) return false;
  uint16_t count = GetU16(f, 4);
  if (count == 0 || f.size() < 6 + size_t{count} * 16) return false;
  for (uint16_t i = 0; i < count; ++i) {
    size_t e = 6 + size_t{i} * 16;
    uint32_t size = GetU32(f, e + 8);
    uint32_t offset = GetU32(f, e + 12);
    if (size == 0 || offset > f.size() || size > f.size() - offset) {
      *reason = "icon file with an image outside the file";
      return false;
    }
    IconImage image;
    image.data.assign(f.begin() + offset, f.begin() + offset + size);
    image.groupEntry.assign(f.begin() + static_cast<long>(e),
                            f.begin() + static_cast<long>(e) + 12);
    // Icon files often leave planes and bit count 0; the image header has them.
    uint16_t planes = GetU16(f, e + 4), bits = GetU16(f, e + 6);
    if ((planes == 0 || bits == 0) && size >= 40 && GetU32(f, offset) == 40) {
      res::WriteU16(image.groupEntry.data() + 4, GetU16(f, offset + 12));
      res::WriteU16(image.groupEntry.data() + 6, GetU16(f, offset + 14));
    }
    out->push_back(std::move(image));
  }
  return true;
}

Bytes EncodeIconGroup(const std::vector<IconImage>& images, uint16_t firstId) {
  Bytes b;
  PutU16(&b, 0);
  PutU16(&b, 1);
  PutU16(&b, static_cast<uint16_t>(images.size()));
  for (size_t i = 0; i < images.size(); ++i) {
    b.insert(b.end(), images[i].groupEntry.begin(), images[i].groupEntry.end());
    PutU16(&b, static_cast<uint16_t>(firstId + i));
  }
  return b;
}

Bytes EncodeBlock(const std::vector<Resource>& resources) {
  Bytes names;  // laid out after the entry table
  size_t namesStart = res::BLOCK_HEADER_SIZE + resources.size() * res::BLOCK_ENTRY_SIZE;
  auto field = [&](const ResId& r) -> uint32_t {
    if (!r.isName) return r.number;
    uint32_t offset = static_cast<uint32_t>(namesStart + names.size());
    PutU16(&names, static_cast<uint16_t>(r.name.size()));
    for (char16_t c : r.name) PutU16(&names, c);
    return res::NAME_FLAG | offset;
  };
  Bytes table;
  std::vector<uint32_t> typeFields, idFields;
  for (const Resource& r : resources) {
    typeFields.push_back(field(r.type));
    idFields.push_back(field(r.id));
  }
  Bytes data;
  size_t dataStart = namesStart + names.size();
  dataStart = (dataStart + 3) & ~size_t{3};
  for (size_t i = 0; i < resources.size(); ++i) {
    Align(&data, 4);
    PutU32(&table, typeFields[i]);
    PutU32(&table, idFields[i]);
    PutU16(&table, resources[i].language);
    PutU16(&table, 0);
    PutU32(&table, static_cast<uint32_t>(dataStart + data.size()));
    PutU32(&table, static_cast<uint32_t>(resources[i].data.size()));
    data.insert(data.end(), resources[i].data.begin(), resources[i].data.end());
  }
  Bytes block(res::BLOCK_MAGIC, res::BLOCK_MAGIC + 4);
  PutU32(&block, res::BLOCK_VERSION);
  PutU32(&block, 0);  // size, set below
  PutU32(&block, static_cast<uint32_t>(resources.size()));
  block.insert(block.end(), table.begin(), table.end());
  block.insert(block.end(), names.begin(), names.end());
  Align(&block, 4);
  block.insert(block.end(), data.begin(), data.end());
  Align(&block, res::BLOCK_ALIGN);
  res::WriteU32(block.data() + 8, static_cast<uint32_t>(block.size()));
  return block;
}

}  // namespace rc
