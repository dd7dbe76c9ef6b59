// Readers for the tests of the shipped resources: the classic binary layouts of dialog
// templates, menu templates, icon groups, version blocks and wave files, read byte by byte
// on their own so that the tests do not trust the code they check. Also the ELF views the
// tests need: which resources a file carries (with their languages) and its exported symbols.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/resource.h"
#include "tests/support/files.h"

using Bytes = std::vector<uint8_t>;

// The bytes of resource (type, id) of a module; empty when it is missing.
Bytes ResourceBytes(HMODULE module, LPCWSTR type, WORD id);
Bytes ResourceBytes(HMODULE module, WORD type, WORD id);

// A class, title or menu name of a template: a string, or an ordinal (0xFFFF + WORD).
struct NameOrOrdinal {
  bool isOrdinal = false;
  WORD ordinal = 0;
  std::u16string text;
};

struct DialogItem {
  DWORD style = 0, exStyle = 0;
  int x = 0, y = 0, cx = 0, cy = 0;
  int id = 0;  // the WORD read as signed, so −1 stays −1
  NameOrOrdinal className, title;
  WORD extraBytes = 0;
};

struct Dialog {
  DWORD style = 0, exStyle = 0;
  int x = 0, y = 0, cx = 0, cy = 0;
  NameOrOrdinal menu, className;
  std::u16string caption;
  WORD pointSize = 0;
  std::u16string face;
  std::vector<DialogItem> items;
};

// Reads a classic DLGTEMPLATE; false (with a reason) when the bytes are cut short or it is
// the extended layout.
bool ParseDialog(const Bytes& bytes, Dialog& dialog, std::string& error);

struct MenuItem {
  WORD flags = 0;
  WORD id = 0;  // 0 for popups and separators
  std::u16string text;
  std::vector<MenuItem> items;  // a popup's items
};

// Reads a classic menu template into its top-level items.
bool ParseMenu(const Bytes& bytes, std::vector<MenuItem>& items, std::string& error);

struct IconGroupEntry {
  int width = 0, height = 0, colourCount = 0, planes = 0, bitCount = 0;
  DWORD size = 0;
  WORD iconId = 0;
};

bool ParseIconGroup(const Bytes& bytes, std::vector<IconGroupEntry>& entries, std::string& error);

// The BITMAPINFOHEADER of a packed DIB: a bitmap resource, or an icon image whose height
// counts its colour image and its mask.
struct DibHeader {
  int headerSize = 0, width = 0, height = 0, planes = 0, bitCount = 0;
  DWORD compression = 0, colourCount = 0;  // colourCount is the colour table's length
};

// Reads the header and checks that the pixels (and an icon's mask) are all there.
bool ParseDib(const Bytes& bytes, DibHeader& dib, std::string& error, bool icon = false);
// The RGB colour (0xRRGGBB) of pixel (x, y) of an uncompressed 4-bit packed DIB, y from the top.
uint32_t DibPixel(const Bytes& bytes, const DibHeader& dib, int x, int y);

// How an icon image's AND mask covers it: masked pixels show the screen, and their colour
// pixels must be black so that nothing is mixed into it.
struct IconMaskStats {
  int masked = 0;          // pixels the mask makes transparent
  int maskedNotBlack = 0;  // of those, the ones whose colour pixel is not black
};

IconMaskStats IconMask(const Bytes& bytes, const DibHeader& dib);
// The RGB colour (0xRRGGBB) of pixel (x, y) of a 4-bit icon image, y from the top; masked
// tells whether the mask makes it transparent.
uint32_t IconPixel(const Bytes& bytes, const DibHeader& dib, int x, int y, bool& masked);

struct VersionNode {
  std::u16string key;
  bool isText = false;
  Bytes value;          // binary values as they are
  std::u16string text;  // text values without the terminator
  std::vector<VersionNode> children;
};

bool ParseVersion(const Bytes& bytes, VersionNode& root, std::string& error);
// The child with that key, or null.
const VersionNode* Child(const VersionNode& node, const std::u16string& key);

struct WaveInfo {
  WORD format = 0, channels = 0, bitsPerSample = 0, blockAlign = 0;
  DWORD samplesPerSecond = 0, bytesPerSecond = 0, dataSize = 0;
  Bytes samples;
};

// Reads a RIFF WAVE file; the sizes of RIFF and of every chunk must fit the bytes.
bool ParseWave(const Bytes& bytes, WaveInfo& wave, std::string& error);

// One resource of a file's resource section.
struct SectionEntry {
  uint32_t type = 0;  // a number, or the name below
  uint32_t id = 0;
  std::u16string typeName;
  WORD language = 0;
};

// Every resource of the resource blocks of an ELF file, in the order they are stored.
bool ReadResourceSection(const std::string& path, std::vector<SectionEntry>& entries,
                         std::string& error);
// The names of the symbols an ELF shared library defines in its dynamic symbol table.
bool DefinedDynamicSymbols(const std::string& path, std::vector<std::string>& names,
                           std::string& error);
