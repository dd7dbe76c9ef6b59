// Shared expectations of the resource tests: a dialog template against its table, and the
// common part of a version block.
#pragma once

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "platform/resource.h"
#include "platform/types.h"
#include "tests/content/reader.h"

struct ItemCase {
  int id;
  WORD atom;             // DLGCLASS_...
  const char16_t* text;  // null: the title is checked elsewhere (an ordinal)
  int x, y, cx, cy;
  DWORD style;
};

struct DialogCase {
  WORD id;
  const char16_t* caption;
  DWORD style, exStyle;
  int cx, cy;
  std::vector<ItemCase> items;
};

// Compares a parsed template with its table: caption, styles, size, font, and every
// control's id, class, text, position, size and style, in order.
void ExpectDialog(const Dialog& d, const DialogCase& want);

// The fixed part (signature, versions 1.1.0.0, file type) and the German Unicode
// translation of a version block.
void ExpectVersionBlock(const VersionNode& root, DWORD fileType);

// The text values of the version block's German Unicode string table, by key.
std::map<std::u16string, std::u16string> VersionStrings(const VersionNode& root);

// Checks icon group 101 of the module: its images, their masks (which cover only black
// pixels), and that each image loads at its size and draws exactly as its pixels and mask
// say. sizes and colours list the images in order.
void ExpectIconGroup(HMODULE module, const std::vector<int>& sizes,
                     const std::vector<int>& colours);

// Names a dialog case in test output.
void PrintTo(const DialogCase& c, std::ostream* os);
