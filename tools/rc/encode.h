// The binary layouts of the compiled resources: menu and dialog templates, string blocks,
// version blocks, bitmaps and icons taken from their files, and the block that holds them
// all (see platform/res/format.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rc {

using Bytes = std::vector<uint8_t>;

// A resource type or id: a number or a name.
struct ResId {
  bool isName = false;
  uint16_t number = 0;
  std::u16string name;
};

struct Resource {
  ResId type;
  ResId id;
  uint16_t language = 0;
  Bytes data;
};

struct MenuItem {
  bool popup = false;
  uint16_t flags = 0;  // options without MENU_POPUP and MENU_END
  uint16_t id = 0;
  std::u16string text;
  std::vector<MenuItem> items;  // a popup's items
};

// A name or a number in a dialog template.
struct NameOrOrdinal {
  bool isOrdinal = false;
  uint16_t ordinal = 0;
  std::u16string text;
};

struct DialogControl {
  uint32_t style = 0;
  uint32_t exStyle = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  uint16_t id = 0;
  NameOrOrdinal windowClass;
  NameOrOrdinal title;
};

struct Dialog {
  uint32_t style = 0;
  uint32_t exStyle = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  NameOrOrdinal menu;  // empty text: none
  NameOrOrdinal windowClass;
  std::u16string title;
  uint16_t pointSize = 0;  // with DS_SETFONT
  std::u16string faceName;
  std::vector<DialogControl> controls;
};

struct VersionNode {
  std::u16string key;
  bool text = true;      // a text value (or a block); false for binary values
  Bytes value;           // text values hold UTF-16 with the terminator
  uint16_t valueLength;  // units for text, bytes for binary
  std::vector<VersionNode> children;
};

Bytes EncodeMenu(const std::vector<MenuItem>& items);
Bytes EncodeDialog(const Dialog& dialog);
// The 16 strings of one block; an empty one is stored as absent.
Bytes EncodeStringBlock(const std::u16string* strings);
Bytes EncodeVersion(const VersionNode& root);
// The fixed part of a version block (VS_FIXEDFILEINFO) from its fields.
Bytes EncodeFixedFileInfo(const uint32_t fields[11]);

// A packed DIB from the bytes of a .bmp file; false and a reason when it is not one.
bool BitmapFromFile(const std::string& file, Bytes* out, std::string* reason);

struct IconImage {
  Bytes data;        // one RT_ICON
  Bytes groupEntry;  // its 12 bytes of the RT_GROUP_ICON entry, without the id
};
// The images of a .ico file; false and a reason when it is not one.
bool IconsFromFile(const std::string& file, std::vector<IconImage>* out, std::string* reason);
// An RT_GROUP_ICON over images numbered firstId, firstId + 1, ...
Bytes EncodeIconGroup(const std::vector<IconImage>& images, uint16_t firstId);

// The block of all resources, in the given order.
Bytes EncodeBlock(const std::vector<Resource>& resources);

}  // namespace rc
