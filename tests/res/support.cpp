// Helpers of the resource tests.
#include "tests/res/support.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "platform/res/format.h"
#include "tests/support/files.h"

extern char** environ;

namespace restest {

std::vector<uint8_t> ReadFile(const std::string& path) {
  return ReadWholeFileBytes(path);
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out.flush());
}

std::string MakeTempFolder() {
  return ::MakeTempFolder("res_test");
}

// The compiler path becomes argv[0], followed by the arguments. Descriptor 2 is redirected into a
// file in a new temporary folder. Once the child has been waited for, the file is read into
// *errors, then the file and the folder are removed. The result is -1 when the child did not exit
// normally.
int RunCompiler(const std::vector<std::string>& args, std::string* errors) {
  std::string folder = MakeTempFolder();
  std::string errFile = folder + "/stderr";
  std::vector<std::string> all = {TESSEL_RC_PATH};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // `all` owns the strings and must outlive argv, which only points into them.
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  pid_t pid;
  int status = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0)
    waitpid(pid, &status, 0);
  posix_spawn_file_actions_destroy(&actions);
  std::vector<uint8_t> text = ReadFile(errFile);
  errors->assign(text.begin(), text.end());
  unlink(errFile.c_str());
  rmdir(folder.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

namespace {

struct Cursor {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  bool ok = true;

  // at > size is tested first so that size − at cannot wrap around. A failed read sets ok, returns
  // 0 and leaves at unchanged, so every later read fails too.
  WORD U16() {
    if (at > size || size - at < 2) {
      ok = false;
      return 0;
    }
    at += 2;
    return res::ReadU16(data + at - 2);
  }
  // The low word comes first because the data is little-endian.
  DWORD U32() {
    DWORD lo = U16();
    return lo | (DWORD{U16()} << 16);
  }
  std::u16string Text() {
    std::u16string s;
    // Reading stops at the terminator or at the first failed read, so a string cut off at the end
    // yields what was read and leaves ok false.
    for (WORD c = U16(); ok && c != 0; c = U16()) s.push_back(c);
    return s;
  }
  // Rounds up to a multiple of 4, for example 37 to 40. Offsets count from data, so data must be
  // the start of the template.
  void Align4() { at = (at + 3) & ~size_t{3}; }
};

}  // namespace

bool ReadDialog(const uint8_t* data, size_t size, Dialog* out) {
  Cursor c{data, size};
  out->style = c.U32();
  out->exStyle = c.U32();
  WORD count = c.U16();
  out->x = static_cast<short>(c.U16());
  out->y = static_cast<short>(c.U16());
  out->cx = static_cast<short>(c.U16());
  out->cy = static_cast<short>(c.U16());
  // Each field is 0 for none, 0xFFFF followed by an ordinal, or a zero-terminated string.
  for (int field = 0; field < 2; ++field) {  // menu and class
    WORD first = c.U16();
    if (first == 0xFFFF)
      c.U16();
    else if (first != 0)
      c.Text();
  }
  out->title = c.Text();
  // The point size and face name follow the title only when this style bit is set.
  if (out->style & 0x40) {  // DS_SETFONT
    out->pointSize = c.U16();
    out->face = c.Text();
  }
  for (WORD i = 0; i < count && c.ok; ++i) {
    // Every item begins on a 4-byte boundary.
    c.Align4();
    DialogItem item;
    item.style = c.U32();
    item.exStyle = c.U32();
    item.x = static_cast<short>(c.U16());
    item.y = static_cast<short>(c.U16());
    item.cx = static_cast<short>(c.U16());
    item.cy = static_cast<short>(c.U16());
    item.id = c.U16();
    // Peeks at the next word without consuming it, and only when two bytes remain.
    if (c.at + 2 <= size && res::ReadU16(data + c.at) == 0xFFFF) {
      c.U16();
      item.classAtom = c.U16();
    } else {
      item.className = c.Text();
    }
    if (c.at + 2 <= size && res::ReadU16(data + c.at) == 0xFFFF) {
      c.U16();
      item.titleIsOrdinal = true;
      item.titleOrdinal = c.U16();
    } else {
      item.title = c.Text();
    }
    // The creation-data count is skipped unread. If it runs past the end, the final check catches
    // it.
    WORD extra = c.U16();
    c.at += extra;
    out->items.push_back(item);
  }
  return c.ok && c.at <= size;
}

// The header must be two zero words. `open` holds one flag per nesting level: a popup pushes a
// level, and after a plain item every level already ended is popped. Trace: "&Info über..." ends
// level 1, whose bar level was closed by "&Hilfe", so both are popped and the loop stops. The
// template must end exactly there.
bool ReadMenu(const uint8_t* data, size_t size, std::vector<MenuItem>* out) {
  Cursor c{data, size};
  if (c.U16() != 0 || c.U16() != 0) return false;
  std::vector<bool> open{true};  // per level: no MF_END seen yet
  while (c.ok && !open.empty()) {
    MenuItem item;
    item.depth = static_cast<int>(open.size()) - 1;
    item.flags = c.U16();
    // Popup entries carry no command id.
    if (!(item.flags & res::MENU_POPUP)) item.id = c.U16();
    item.text = c.Text();
    out->push_back(item);
    if (item.flags & res::MENU_END) open.back() = false;
    if (item.flags & res::MENU_POPUP) {
      open.push_back(true);
      continue;
    }
    while (!open.empty() && !open.back()) open.pop_back();
  }
  return c.ok && c.at == size;
}

}  // namespace restest
