// Readers for the tests of the shipped resources (see reader.h).
#include "tests/content/reader.h"

#include <elf.h>

#include <cstring>

#include "platform/res/format.h"
#include "tests/support/files.h"

namespace {

// Little-endian reads that remember when they ran past the end.
struct Cursor {
  // The cursor refers to the bytes without owning them, so they must outlive it.
  const Bytes& bytes;
  size_t at = 0;
  // Turns false at the first overrun and never back, so each later read fails and returns 0
  // without moving.
  bool ok = true;

  // Because it returns ok rather than the bounds test alone, a cursor that has failed once refuses
  // every later read, even one that would fit.
  bool Has(size_t n) {
    if (at + n > bytes.size()) ok = false;
    return ok;
  }
  WORD U16() {
    if (!Has(2)) return 0;
    WORD v = res::ReadU16(&bytes[at]);
    at += 2;
    return v;
  }
  DWORD U32() {
    if (!Has(4)) return 0;
    DWORD v = res::ReadU32(&bytes[at]);
    at += 4;
    return v;
  }
  // Reinterprets the 16-bit value as signed, so 0xFFFF becomes -1; the splash template's picture
  // item id of -1 is read this way.
  int S16() { return static_cast<int16_t>(U16()); }
  std::u16string Text() {
    std::u16string s;
    // Consumes the zero terminator as well; on overrun it stops with whatever was read and ok
    // false.
    for (WORD c = U16(); ok && c != 0; c = U16()) s.push_back(static_cast<char16_t>(c));
    return s;
  }
  // Reads a name-or-ordinal field: 0xFFFF followed by a number is an ordinal (0xFFFF 0x006B is
  // 107), a lone 0 means no name, and any other unit is the first character of a zero-terminated
  // string.
  NameOrOrdinal Name() {
    NameOrOrdinal n;
    WORD first = U16();
    if (first == 0xFFFF) {
      n.isOrdinal = true;
      n.ordinal = U16();
    } else if (first != 0) {
      n.text.push_back(static_cast<char16_t>(first));
      n.text += Text();
    }
    return n;
  }
  // Rounds up to a multiple of 4 counted from the start of the buffer (5 → 8, 8 → 8); it does no
  // bounds check, so the next read catches an overrun.
  void Align4() { at = (at + 3) & ~size_t{3}; }
};

bool Done(const Cursor& c, std::string& error, const char* what) {
  if (!c.ok) error = std::string(what) + " is cut short";
  return c.ok;
}

// Reads one level of menu items up to the item flagged MENU_END; popup items carry no id and
// recurse for their children, and nesting deeper than 8 levels fails to bound the recursion. Every
// failure leaves c.ok false.
bool ReadMenuItems(Cursor& c, std::vector<MenuItem>& items, int depth) {
  if (depth > 8) return c.ok = false;
  for (;;) {
    MenuItem item;
    item.flags = c.U16();
    if (!(item.flags & res::MENU_POPUP)) item.id = c.U16();
    item.text = c.Text();
    if (!c.ok) return false;
    if ((item.flags & res::MENU_POPUP) && !ReadMenuItems(c, item.items, depth + 1)) return false;
    bool last = item.flags & res::MENU_END;
    items.push_back(item);
    if (last) return true;
  }
}

Bytes ReadFile(const std::string& path) {
  return ReadWholeFileBytes(path);
}

// The section headers of a little-endian 64-bit ELF file, checked against its size.
bool SectionHeaders(const Bytes& file, std::vector<Elf64_Shdr>& sections, Elf64_Ehdr& header,
                    std::string& error) {
  // Checks the ELF magic and 64-bit class before copying the header, so the fields read below
  // exist.
  if (file.size() < sizeof header || std::memcmp(file.data(), ELFMAG, SELFMAG) != 0 ||
      file[EI_CLASS] != ELFCLASS64) {
    error = "not a 64-bit ELF file";
    return false;
  }
  std::memcpy(&header, file.data(), sizeof header);
  // The whole section header table must fit inside the file before it is copied out.
  if (header.e_shentsize != sizeof(Elf64_Shdr) ||
      header.e_shoff + header.e_shnum * sizeof(Elf64_Shdr) > file.size()) {
    error = "bad section header table";
    return false;
  }
  sections.resize(header.e_shnum);
  std::memcpy(sections.data(), file.data() + header.e_shoff, header.e_shnum * sizeof(Elf64_Shdr));
  // SHT_NOBITS sections take no space in the file, so only the others must lie within it.
  for (const Elf64_Shdr& s : sections)
    if (s.sh_type != SHT_NOBITS && s.sh_offset + s.sh_size > file.size()) {
      error = "a section runs past the end of the file";
      return false;
    }
  return true;
}

// Reads a NUL-terminated name at offset inside a string table, stopping at the table's end; an
// offset past the table yields an empty string.
std::string StringAt(const Bytes& file, const Elf64_Shdr& table, size_t offset) {
  std::string s;
  for (size_t i = table.sh_offset + offset; i < table.sh_offset + table.sh_size && file[i]; ++i)
    s.push_back(static_cast<char>(file[i]));
  return s;
}

// Reads one resource block at c.at; moves c past it.
bool ReadBlock(Cursor& c, std::vector<SectionEntry>& entries, std::string& error) {
  // A block starts with its magic, then 32-bit version, total size and entry count; the size is
  // measured from the block start and must hold the header and all count entries.
  size_t start = c.at;
  if (!c.Has(res::BLOCK_HEADER_SIZE) ||
      std::memcmp(&c.bytes[start], res::BLOCK_MAGIC, sizeof res::BLOCK_MAGIC) != 0) {
    error = "a resource block without its magic";
    return false;
  }
  c.at += 4;
  DWORD version = c.U32(), size = c.U32(), count = c.U32();
  if (version != res::BLOCK_VERSION || size < res::BLOCK_HEADER_SIZE ||
      start + size > c.bytes.size() ||
      res::BLOCK_HEADER_SIZE + count * res::BLOCK_ENTRY_SIZE > size) {
    error = "a resource block with a bad header";
    return false;
  }
  // For a named type, the field without NAME_FLAG is an offset from the block start to a 16-bit
  // length followed by that many UTF-16 units; a name that runs past the block is cut at its end.
  auto name = [&](uint32_t field) {
    std::u16string s;
    size_t at = start + (field & ~res::NAME_FLAG);
    if (at + 2 > start + size) return s;
    WORD length = res::ReadU16(&c.bytes[at]);
    for (WORD i = 0; i < length && at + 4 + 2 * i <= start + size; ++i)
      s.push_back(static_cast<char16_t>(res::ReadU16(&c.bytes[at + 2 + 2 * i])));
    return s;
  };
  // Each entry is read as type, id and a 16-bit language, followed by one 16-bit and two 32-bit
  // fields that are skipped.
  for (DWORD i = 0; i < count; ++i) {
    SectionEntry e;
    e.type = c.U32();
    e.id = c.U32();
    e.language = c.U16();
    c.U16();
    c.U32();
    c.U32();
    if (e.type & res::NAME_FLAG) e.typeName = name(e.type);
    entries.push_back(e);
  }
  // Jumping to start + size skips whatever follows the entries, such as the names, so the next
  // block is read from its own start.
  c.at = start + size;
  return true;
}

}  // namespace

// Copies the resource's data into a new Bytes; a missing resource or a failed lock gives an empty
// result, which ProgramWave reports as missing.
Bytes ResourceBytes(HMODULE module, LPCWSTR type, WORD id) {
  HRSRC found = FindResource(module, MAKEINTRESOURCE(id), type);
  if (!found) return {};
  const uint8_t* data = static_cast<const uint8_t*>(LockResource(LoadResource(module, found)));
  DWORD size = SizeofResource(module, found);
  if (!data) return {};
  return Bytes(data, data + size);
}

Bytes ResourceBytes(HMODULE module, WORD type, WORD id) {
  return ResourceBytes(module, MAKEINTRESOURCE(type), id);
}

// Classic templates only: an extended template begins with 1 followed by 0xFFFF and is rejected.
// The header fields, menu, class, caption and optional font are read in file order.
bool ParseDialog(const Bytes& bytes, Dialog& d, std::string& error) {
  Cursor c{bytes};
  if (bytes.size() >= 4 && res::ReadU16(bytes.data()) == 1 &&
      res::ReadU16(bytes.data() + 2) == 0xFFFF) {
    error = "an extended dialog template";
    return false;
  }
  d.style = c.U32();
  d.exStyle = c.U32();
  WORD count = c.U16();
  d.x = c.S16(), d.y = c.S16(), d.cx = c.S16(), d.cy = c.S16();
  d.menu = c.Name();
  d.className = c.Name();
  d.caption = c.Text();
  if (d.style & 0x40) {  // DS_SETFONT
    d.pointSize = c.U16();
    d.face = c.Text();
  }
  // Each item starts on a 4-byte boundary; its trailing creation data is skipped by its length,
  // and the loop stops as soon as a read overruns.
  for (WORD i = 0; i < count && c.ok; ++i) {
    c.Align4();
    DialogItem item;
    item.style = c.U32();
    item.exStyle = c.U32();
    item.x = c.S16(), item.y = c.S16(), item.cx = c.S16(), item.cy = c.S16();
    item.id = c.S16();
    item.className = c.Name();
    item.title = c.Name();
    item.extraBytes = c.U16();
    c.at += item.extraBytes;
    d.items.push_back(item);
  }
  return Done(c, error, "the dialog template");
}

// Both header words must be zero; the offset is still added so the items are read from after any
// header extension.
bool ParseMenu(const Bytes& bytes, std::vector<MenuItem>& items, std::string& error) {
  Cursor c{bytes};
  WORD version = c.U16(), offset = c.U16();
  if (c.ok && (version != 0 || offset != 0)) {
    error = "not a classic menu template";
    return false;
  }
  c.at += offset;
  // Its return value is not needed, because every failure inside leaves c.ok false, which Done
  // reports.
  ReadMenuItems(c, items, 0);
  return Done(c, error, "the menu template");
}

// After a 6-byte header whose first word is 0 and type is 1, each entry holds width, height,
// colour count and a fourth byte that is skipped, then planes, bit count, byte size and the icon's
// id.
bool ParseIconGroup(const Bytes& bytes, std::vector<IconGroupEntry>& entries, std::string& error) {
  Cursor c{bytes};
  WORD reserved = c.U16(), type = c.U16(), count = c.U16();
  if (c.ok && (reserved != 0 || type != 1)) {
    error = "not an icon group";
    return false;
  }
  for (WORD i = 0; i < count && c.ok; ++i) {
    IconGroupEntry e;
    if (!c.Has(4)) break;
    // A zero width or height byte stands for 256.
    e.width = bytes[c.at] ? bytes[c.at] : 256;
    e.height = bytes[c.at + 1] ? bytes[c.at + 1] : 256;
    e.colourCount = bytes[c.at + 2];
    c.at += 4;
    e.planes = c.U16();
    e.bitCount = c.U16();
    e.size = c.U32();
    e.iconId = c.U16();
    entries.push_back(e);
  }
  return Done(c, error, "the icon group");
}

// Reads the 40-byte info header, skipping the image size and both resolution fields. For an icon,
// the height counts the colour rows and the mask rows, so only half of it is used, and a 1-bit AND
// mask is added.
bool ParseDib(const Bytes& bytes, DibHeader& dib, std::string& error, bool icon) {
  Cursor c{bytes};
  dib.headerSize = static_cast<int>(c.U32());
  dib.width = static_cast<int>(c.U32());
  dib.height = static_cast<int>(c.U32());
  dib.planes = c.U16();
  dib.bitCount = c.U16();
  dib.compression = c.U32();
  c.U32(), c.U32(), c.U32();
  dib.colourCount = c.U32();
  if (dib.colourCount == 0 && dib.bitCount <= 8) dib.colourCount = 1u << dib.bitCount;
  if (!Done(c, error, "the bitmap header")) return false;
  if (dib.headerSize != 40) {
    error = "not a BITMAPINFOHEADER";
    return false;
  }
  size_t rows = static_cast<size_t>(dib.height < 0 ? -dib.height : dib.height) / (icon ? 2 : 1);
  size_t width = static_cast<size_t>(dib.width);
  // Rows are padded to 32 bits: bitmap 102 at 112×16 with 4 bits needs 40 + 64 + 56 × 16 = 1000
  // bytes; a 32×64 icon needs 40 + 64 + 16 × 32 + 4 × 32 = 744.
  size_t need = 40 + 4 * dib.colourCount + (width * dib.bitCount + 31) / 32 * 4 * rows +
                (icon ? (width + 31) / 32 * 4 * rows : 0);
  if (bytes.size() < need) {
    error = "the bitmap's pixels are cut short";
    return false;
  }
  return true;
}

// Assumes a 4-bit, bottom-up image with its palette right after the 40-byte header; y counts from
// the top. For a width of 11, the stride is 8 bytes, and x = 5 is the low nibble of byte 2 of its
// row.
uint32_t DibPixel(const Bytes& bytes, const DibHeader& dib, int x, int y) {
  size_t stride = (static_cast<size_t>(dib.width) * 4 + 31) / 32 * 4;
  size_t row = static_cast<size_t>(dib.height - 1 - y);
  uint8_t pair = bytes[40 + 4 * dib.colourCount + row * stride + x / 2];
  int index = x % 2 ? pair & 0x0F : pair >> 4;
  const uint8_t* rgbq = &bytes[40 + 4 * index];
  // Palette entries are stored blue, green, red, and are returned as 0xRRGGBB.
  return (rgbq[2] << 16) | (rgbq[1] << 8) | rgbq[0];
}

// The mask follows the colour rows and holds one bit per pixel, most significant first: column 9
// reads byte 1 with bit 0x40. Like DibPixel, it counts y from the top.
uint32_t IconPixel(const Bytes& bytes, const DibHeader& dib, int x, int y, bool& masked) {
  size_t w = static_cast<size_t>(dib.width), rows = static_cast<size_t>(dib.height) / 2;
  size_t colourStride = (w * 4 + 31) / 32 * 4, maskStride = (w + 31) / 32 * 4;
  size_t colours = 40 + 4 * dib.colourCount, mask = colours + colourStride * rows;
  size_t row = rows - 1 - static_cast<size_t>(y), column = static_cast<size_t>(x);
  masked = bytes[mask + row * maskStride + column / 8] & (0x80 >> (column % 8));
  uint8_t pair = bytes[colours + row * colourStride + column / 2];
  const uint8_t* rgbq = &bytes[40 + 4 * (column % 2 ? pair & 0x0F : pair >> 4)];
  return (rgbq[2] << 16) | (rgbq[1] << 8) | rgbq[0];
}

// Counts the pixels whose mask bit is set, and among them those whose colour is not black.
IconMaskStats IconMask(const Bytes& bytes, const DibHeader& dib) {
  IconMaskStats stats;
  for (int y = 0; y < dib.height / 2; ++y)
    for (int x = 0; x < dib.width; ++x) {
      bool masked;
      uint32_t rgb = IconPixel(bytes, dib, x, y, masked);
      stats.masked += masked;
      stats.maskedNotBlack += masked && rgb != 0;
    }
  return stats;
}

namespace {

// A node is length, value length and type, then a zero-terminated key and a 4-byte-aligned value,
// then aligned children up to start + length. It must be at least 6 bytes long, fit in its
// parent's end, and lie no deeper than 8 levels.
bool ReadVersionNode(Cursor& c, size_t end, VersionNode& node, int depth) {
  size_t start = c.at;
  WORD length = c.U16(), valueLength = c.U16(), type = c.U16();
  if (!c.ok || length < 6 || start + length > end || depth > 8) return c.ok = false;
  node.isText = type == 1;
  node.key = c.Text();
  c.Align4();
  // A text value's length counts 16-bit units, so a valueLength of 6 means 12 bytes.
  size_t valueBytes = node.isText ? 2u * valueLength : valueLength;
  if (c.at + valueBytes > start + length) return c.ok = false;
  node.value.assign(c.bytes.begin() + c.at, c.bytes.begin() + c.at + valueBytes);
  if (node.isText)
    for (size_t i = 0; i + 1 < valueBytes; i += 2) {
      char16_t ch = static_cast<char16_t>(res::ReadU16(&node.value[i]));
      if (ch == 0) break;
      node.text.push_back(ch);
    }
  c.at += valueBytes;
  c.Align4();
  // Another child is read only while a full 6-byte header still fits inside this node.
  while (c.ok && c.at + 6 <= start + length) {
    VersionNode child;
    if (!ReadVersionNode(c, start + length, child, depth + 1)) return false;
    node.children.push_back(child);
    c.Align4();
  }
  // Jumps to the node's stated end so that any padding after the last child is skipped.
  c.at = start + length;
  return c.ok;
}

}  // namespace

bool ParseVersion(const Bytes& bytes, VersionNode& root, std::string& error) {
  Cursor c{bytes};
  ReadVersionNode(c, bytes.size(), root, 0);
  return Done(c, error, "the version block");
}

// Returns the first child with that key, or nullptr if none has it.
const VersionNode* Child(const VersionNode& node, const std::u16string& key) {
  for (const VersionNode& child : node.children)
    if (child.key == key) return &child;
  return nullptr;
}

bool ParseWave(const Bytes& bytes, WaveInfo& wave, std::string& error) {
  Cursor c{bytes};
  auto tag = [&]() {
    // On overrun it returns an empty tag but still advances, and ok is already false, so the loop
    // below ends.
    std::string t = c.Has(4) ? std::string(bytes.begin() + c.at, bytes.begin() + c.at + 4) : "";
    c.at += 4;
    return t;
  };
  if (tag() != "RIFF") return error = "no RIFF tag", false;
  DWORD riffSize = c.U32();
  if (tag() != "WAVE") return error = "no WAVE tag", false;
  // The RIFF size counts the bytes after its first 8, so the file must hold riffSize + 8 bytes.
  if (riffSize + 8 > bytes.size()) return error = "the RIFF size exceeds the file", false;
  bool haveFormat = false;
  // A chunk is read only while its 8-byte id and size fit inside the RIFF size; a later data chunk
  // replaces an earlier one.
  while (c.ok && c.at + 8 <= riffSize + 8) {
    std::string id = tag();
    DWORD size = c.U32();
    size_t body = c.at;
    if (body + size > riffSize + 8) return error = "a chunk exceeds the RIFF size", false;
    if (id == "fmt ") {
      wave.format = c.U16();
      wave.channels = c.U16();
      wave.samplesPerSecond = c.U32();
      wave.bytesPerSecond = c.U32();
      wave.blockAlign = c.U16();
      wave.bitsPerSample = c.U16();
      haveFormat = true;
    } else if (id == "data") {
      wave.dataSize = size;
      wave.samples.assign(bytes.begin() + body, bytes.begin() + body + size);
    }
    // An odd-sized chunk is followed by one pad byte: a 2647-byte body puts the next chunk 2648
    // bytes on.
    c.at = body + size + (size & 1);  // chunks are word-aligned
  }
  if (!haveFormat) return error = "no format chunk", false;
  return Done(c, error, "the wave file");
}

// Finds the first section whose name, looked up in the section-name table, equals
// res::SECTION_NAME, and reads its blocks in order. Entries are appended to whatever the vector
// already holds.
bool ReadResourceSection(const std::string& path, std::vector<SectionEntry>& entries,
                         std::string& error) {
  Bytes file = ReadFile(path);
  Elf64_Ehdr header;
  std::vector<Elf64_Shdr> sections;
  if (!SectionHeaders(file, sections, header, error)) return false;
  if (header.e_shstrndx >= sections.size()) return error = "no section names", false;
  for (const Elf64_Shdr& s : sections) {
    if (StringAt(file, sections[header.e_shstrndx], s.sh_name) != res::SECTION_NAME) continue;
    Bytes data(file.begin() + s.sh_offset, file.begin() + s.sh_offset + s.sh_size);
    Cursor c{data};
    while (c.at < data.size()) {
      if (data[c.at] == 0) {  // padding between blocks
        // Moves to the next multiple of BLOCK_ALIGN; a zero byte found at an already aligned
        // offset skips one whole alignment unit.
        c.at += res::BLOCK_ALIGN - c.at % res::BLOCK_ALIGN;
        continue;
      }
      if (!ReadBlock(c, entries, error)) return false;
    }
    return true;
  }
  error = "no resource section in " + path;
  return false;
}

// Appends to names the name of each symbol in every dynamic symbol table that is defined in some
// section and is not a section symbol, taking the names from the string table its sh_link points
// to.
bool DefinedDynamicSymbols(const std::string& path, std::vector<std::string>& names,
                           std::string& error) {
  Bytes file = ReadFile(path);
  Elf64_Ehdr header;
  std::vector<Elf64_Shdr> sections;
  if (!SectionHeaders(file, sections, header, error)) return false;
  for (const Elf64_Shdr& s : sections) {
    if (s.sh_type != SHT_DYNSYM) continue;
    if (s.sh_link >= sections.size() || s.sh_entsize != sizeof(Elf64_Sym))
      return error = "bad dynamic symbol table", false;
    // Starts at 1 because the first entry of an ELF symbol table is the reserved null symbol.
    for (size_t i = 1; i < s.sh_size / sizeof(Elf64_Sym); ++i) {
      Elf64_Sym sym;
      std::memcpy(&sym, file.data() + s.sh_offset + i * sizeof sym, sizeof sym);
      if (sym.st_shndx != SHN_UNDEF && ELF64_ST_TYPE(sym.st_info) != STT_SECTION)
        names.push_back(StringAt(file, sections[s.sh_link], sym.st_name));
    }
  }
  return true;
}
