// Platform-internal: dialog templates read from their binary layout into plain data.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/types.h"

namespace ui {

// A menu, class or title field: none, an ordinal, or a string.
struct NameOrOrdinal {
  bool isOrdinal = false;
  WORD ordinal = 0;
  std::u16string text;
};

struct DialogItem {
  DWORD style = 0;
  DWORD exStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  DWORD id = 0;
  NameOrOrdinal className;  // ordinals 0x80 button, 0x81 edit, 0x82 static, ...
  NameOrOrdinal title;      // an ordinal names an icon or bitmap of the instance
  std::vector<uint8_t> extra;
};

struct DialogTemplate {
  DWORD style = 0;
  DWORD exStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  NameOrOrdinal menu;
  NameOrOrdinal className;
  std::u16string title;
  WORD pointSize = 0;  // with DS_SETFONT
  WORD weight = 0;     // extended layout only
  bool italic = false;
  std::u16string face;
  std::vector<DialogItem> items;
};

// Reads a template of `size` bytes; false when it is truncated or malformed.
bool ParseDialogTemplate(const void* data, size_t size, DialogTemplate* out);

}  // namespace ui
