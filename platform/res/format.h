// The compiled form of a resource script: one block, written by tessel-rc and read by the
// resource loader. Both sides include this header, so the layout has one description.
//
// All numbers are little-endian. A block is:
//
//   offset  size  field
//   0       4     magic "TRS1"
//   4       4     DWORD version, 1
//   8       4     DWORD block size in bytes, header included; a multiple of 16
//   12      4     DWORD entry count
//   16      20*n  the entries, in script order:
//                   DWORD type      a number 0..0xFFFF, or NAME_FLAG | offset of a name
//                   DWORD name      the resource's id, the same way
//                   WORD  language  e.g. 0x0407 for German (Germany)
//                   WORD  reserved, 0
//                   DWORD data offset from the block start, a multiple of 4
//                   DWORD data size in bytes
//   then    names: WORD length, then that many UTF-16 units, no terminator; 2-aligned
//   then    the data of each entry, each starting 4-aligned; zero padding to the end
//
// A section may hold several blocks back to back (each 16-aligned, as the linker lays out
// several objects' contributions); zero bytes between them are padding.
//
// The data keeps the classic binary layouts, so that the code that shows a menu or a
// dialog can parse it on its own:
//   RT_STRING      strings id/16*16 .. id/16*16+15 in block id/16+1: 16 times a WORD length
//                  and that many UTF-16 units (length 0: no string)
//   RT_MENU        header WORD 0, WORD 0; then the items in order, each WORD flags
//                  (MF_GRAYED 0x01, MF_DISABLED 0x02, MF_CHECKED 0x08, MF_POPUP 0x10,
//                  MF_MENUBARBREAK 0x20, MF_MENUBREAK 0x40, MF_END 0x80 on the last item of
//                  its level, MF_HELP 0x4000), WORD id except for popups, the text with a
//                  terminator; a popup's items follow its text. A separator is flags 0
//                  (or MF_END), id 0 and the empty text
//   RT_DIALOG      DLGTEMPLATE: DWORD style, DWORD exStyle, WORD item count, short x, y,
//                  cx, cy; menu, class (each: WORD 0 none, 0xFFFF + WORD ordinal, or a
//                  terminated string), the terminated title; with DS_SETFONT a WORD point
//                  size and the terminated face name. Each item starts 4-aligned: DWORD
//                  style, DWORD exStyle, short x, y, cx, cy, WORD id, class (0xFFFF + atom
//                  0x80 button, 0x81 edit, 0x82 static, ... or a string), title (a string,
//                  or 0xFFFF + the ordinal of an icon or bitmap), WORD extra byte count
//                  and those bytes
//   RT_BITMAP      the .bmp file without its 14-byte file header (a packed DIB)
//   RT_GROUP_ICON  WORD 0, WORD 1, WORD count, then per image 14 bytes: BYTE width,
//                  BYTE height, BYTE colour count, BYTE 0, WORD planes, WORD bit count,
//                  DWORD image size, WORD the RT_ICON id holding the image
//   RT_ICON        one image of the .ico file as stored there (a DIB whose height counts
//                  the XOR and the AND mask)
//   RT_VERSION     VS_VERSIONINFO: nodes of WORD length, WORD value length, WORD type
//                  (1 text, 0 binary), terminated UTF-16 key, padding to 4, value,
//                  padding to 4, child nodes
//   named types    the referenced file's bytes unchanged (e.g. "WAVE": a RIFF file)
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/core/littleendian.h"

namespace res {

constexpr char BLOCK_MAGIC[4] = {'T', 'R', 'S', '1'};
constexpr uint32_t BLOCK_VERSION = 1;
constexpr size_t BLOCK_HEADER_SIZE = 16;
constexpr size_t BLOCK_ENTRY_SIZE = 20;
constexpr size_t BLOCK_ALIGN = 16;
constexpr uint32_t NAME_FLAG = 0x80000000;  // a type or id field that holds a name offset
constexpr size_t MAX_NAME_LENGTH = 256;     // UTF-16 units of a type or resource name

// The section of a program or library that holds its blocks.
constexpr const char SECTION_NAME[] = "tessel_rsrc";

// Menu item flags of the menu template.
constexpr uint16_t MENU_GRAYED = 0x0001;
constexpr uint16_t MENU_DISABLED = 0x0002;
constexpr uint16_t MENU_CHECKED = 0x0008;
constexpr uint16_t MENU_POPUP = 0x0010;
constexpr uint16_t MENU_MENUBARBREAK = 0x0020;
constexpr uint16_t MENU_MENUBREAK = 0x0040;
constexpr uint16_t MENU_END = 0x0080;
constexpr uint16_t MENU_HELP = 0x4000;

// The block's numbers are read and written as every little-endian format's are.
using ::ReadU16;
using ::ReadU32;
using ::WriteU16;
using ::WriteU32;

}  // namespace res
