// Helpers of the resource tests: files, the program's folder, running the compiler, and
// an independent reader of dialog and menu templates.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"
#include "tests/support/files.h"

namespace restest {

std::vector<uint8_t> ReadFile(const std::string& path);
bool WriteFile(const std::string& path, const std::string& bytes);
// The folder of the running test program, where LoadLibrary looks first.
using ::ProgramFolder;
// A new empty folder under the system's temporary folder, removed by the caller.
std::string MakeTempFolder();

// Runs tessel-rc with the arguments; returns its exit code and what it wrote to stderr.
int RunCompiler(const std::vector<std::string>& args, std::string* errors);

struct DialogItem {
  DWORD style = 0, exStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  WORD id = 0;
  WORD classAtom = 0;  // 0 when the class is a name
  std::u16string className;
  bool titleIsOrdinal = false;
  WORD titleOrdinal = 0;
  std::u16string title;
};

struct Dialog {
  DWORD style = 0, exStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  std::u16string title;
  WORD pointSize = 0;
  std::u16string face;
  std::vector<DialogItem> items;
};
// Reads a DLGTEMPLATE; false when it does not fit in `size` or is malformed.
bool ReadDialog(const uint8_t* data, size_t size, Dialog* out);

struct MenuItem {
  WORD flags = 0;
  WORD id = 0;
  std::u16string text;
  int depth = 0;  // 0 for the menu bar's popups
};
// Reads a menu template into a flat list in order; false when it is malformed.
bool ReadMenu(const uint8_t* data, size_t size, std::vector<MenuItem>* out);

}  // namespace restest
