// Platform-internal: what the registry's API, its text format and its file share: the
// tree of keys and values kept in memory, the limits that bound it, and the hooks tests use
// to read the file afresh and to interrupt a save.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry.h"

namespace reg {

// Limits. They bound what a file may make us hold, and together they keep every store we
// accept small enough that its own file is accepted again when it is read back.
constexpr size_t MAX_NAME_UNITS = 255;          // a key or value name, in UTF-16 units
constexpr size_t MAX_DEPTH = 64;                // keys on a path below the root
constexpr size_t MAX_VALUE_BYTES = 64 * 1024;   // the data of one value
constexpr size_t MAX_KEYS = 16 * 1024;          // keys in the store, the root not counted
constexpr size_t MAX_VALUES = 64 * 1024;        // values in the store
constexpr size_t MAX_FILE_BYTES = 1024 * 1024;  // the file, and the store's text in memory
constexpr size_t MAX_LINE_BYTES = 256 * 1024;   // one line of the file

struct Value {
  std::u16string name;  // as first written; empty for the key's default value
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
  size_t textBytes = 0;  // the length of its line in the file
};

struct Key {
  std::u16string name;  // as first written; empty for the root
  Key* parent = nullptr;
  size_t depth = 0;      // 0 for the root
  size_t pathBytes = 0;  // UTF-8 bytes of "\name" for every key on its path
  std::map<std::u16string, std::unique_ptr<Key>> children;  // by folded name
  std::map<std::u16string, Value> values;                   // by folded name
};

struct Store {
  Key root;
  size_t keys = 0;
  size_t values = 0;
  size_t textBytes = 0;  // the length of the file that holds this store; 0 before ClearStore
};

// store.cpp: the tree.

// Empties the store: the root alone, no values.
void ClearStore(Store* store);
// The name folded for comparison: ASCII and Latin-1 letters in lower case.
std::u16string FoldName(std::u16string_view name);
// A key name: 1 to MAX_NAME_UNITS units, no backslash, no control character, no lone
// surrogate.
bool ValidKeyName(std::u16string_view name);
// A value name: at most MAX_NAME_UNITS units, no zero unit, no lone surrogate.
bool ValidValueName(std::u16string_view name);
// Every surrogate in the text is half of a pair.
bool PairedSurrogates(std::u16string_view text);
// The child of that name, or null.
Key* FindChild(const Key& key, std::u16string_view name);
// The value of that name, or null.
const Value* FindValue(const Key& key, std::u16string_view name);
// Adds a child with a valid name that is not there yet; ERROR_OUTOFMEMORY when the store is
// full or the key would lie deeper than MAX_DEPTH.
LONG AddChild(Store* store, Key* parent, std::u16string_view name, Key** child);
// Sets a value with a valid name, replacing one of the same name (whose name is kept);
// ERROR_OUTOFMEMORY when it is larger than MAX_VALUE_BYTES or the store would be full.
LONG PutValue(Store* store, Key* key, std::u16string_view name, DWORD type, const BYTE* data,
              size_t size);

// store_file.cpp: the text of the file.

// The text of an empty store, the length of a key's section and of a value's line.
size_t EmptyTextBytes();
size_t SectionTextBytes(const Key& key);
size_t ValueTextBytes(const Value& value);
// The whole file of a store.
std::string FormatRegistryText(const Store& store);
// Reads a whole file into an empty store; false, with the store empty, when the text is not
// a whole, well-formed registry file within the limits.
bool ParseRegistryText(const char* bytes, size_t size, Store* store);

// store_disk.cpp: the file.

// What was found where the file lives when it was read.
enum class FileState {
  NO_PATH,     // no place for a file is known: saves fail
  MISSING,     // no file: the first save makes it
  GOOD,        // read whole
  DAMAGED,     // not a registry file: the first save keeps it under another name
  UNREADABLE,  // cannot be read: left alone, saves fail
};

struct StoreFile {
  std::string path;
  FileState state = FileState::NO_PATH;
  dev_t device = 0;  // the file that was read, so that only that one is kept as damaged
  ino_t inode = 0;
};

// Where the file lives, from the values of TESSEL_REGISTRY, XDG_CONFIG_HOME and HOME (each
// may be null); empty when there is no place for it.
std::string RegistryPathFrom(const char* tessel, const char* xdgConfigHome, const char* home);
// Reads the file at file->path into an empty store and records what it found; the store is
// left empty unless the file is GOOD.
void LoadRegistryFile(StoreFile* file, Store* store);
// Replaces the file, whole and atomically, by text (a damaged file is first kept under
// another name); ERROR_ACCESS_DENIED when it cannot.
LONG SaveRegistryFile(StoreFile* file, const std::string& text);

// The points of a save at which a test may stop the process.
enum class SaveStep {
  LOCKED,         // the lock beside the file is held
  KEPT,           // a damaged file is kept under its new name too
  TEMP_OPENED,    // the temporary file exists, empty
  HALF_WRITTEN,   // half of the text is in the temporary file
  WRITTEN,        // all of it
  SYNCED,         // and it is on the disk
  RENAMED,        // the temporary file has replaced the old one
  FOLDER_SYNCED,  // and the folder is on the disk
};
constexpr int SAVE_STEP_COUNT = 8;

// Calls hook at every step of every later save (null: none).
void SetRegistrySaveHook(void (*hook)(SaveStep step));
// Names of the kept damaged files and the lock and temporary files, beside the file.
std::string DamagedPrefix(const std::string& path);
std::string LockPath(const std::string& path);
std::string TempPrefix(const std::string& path);

// store_move.cpp, or store_move_checked.cpp where there is no atomic move (the browser's file
// system, which no other process shares): moves a file to a name no file has, never over
// another file; false with errno EEXIST when the name is taken.
bool MoveToFreeName(const std::string& from, const std::string& to);

}  // namespace reg

// Forgets the store and every open key without writing, as if the process had ended; the
// next use reads the file again, from the place the environment names then.
void ResetRegistryForTests();
