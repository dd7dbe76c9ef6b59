// What the registry tests share.
#include "tests/registry/support.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

Stored DwordValue(DWORD value) {
  Stored s{REG_DWORD, std::vector<BYTE>(4)};
  // The four bytes are copied in the machine's byte order, the same way the API hands a DWORD
  // over.
  memcpy(s.bytes.data(), &value, 4);
  return s;
}

Stored TextValue(const std::u16string& text) {
  // The size counts the terminating zero, so "top" takes (3+1)*2 = 8 bytes; c_str() guarantees
  // that zero, which keeps the copy within the string.
  Stored s{REG_SZ, std::vector<BYTE>((text.size() + 1) * 2)};
  memcpy(s.bytes.data(), text.c_str(), s.bytes.size());
  return s;
}

Stored RawValue(DWORD type, const std::string& bytes) {
  // Embedded zeros survive only if the caller built the string with its length, for example with
  // the s suffix.
  return Stored{type, std::vector<BYTE>(bytes.begin(), bytes.end())};
}

void RegistryTest::SetUp() {
  folder = MakeTempFolder("tessel-registry-test");
  ASSERT_FALSE(folder.empty());
  path = folder + "/registry";
  // The environment is set before the reset, so the registry is forgotten with its file already
  // pointing into this test's folder.
  setenv("TESSEL_REGISTRY", path.c_str(), 1);
  ResetRegistryForTests();
  // Clears any kill hook left by a previous test, so that hook cannot stop this test's saves.
  reg::SetRegistrySaveHook(nullptr);
}

void RegistryTest::TearDown() {
  ResetRegistryForTests();
  reg::SetRegistrySaveHook(nullptr);
  unsetenv("TESSEL_REGISTRY");
  std::error_code error;
  // Permissions go back to 0700 so that remove_all can enter and delete anything a test made
  // unreadable; the error_code keeps both calls from throwing.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error))
    chmod(entry.path().c_str(), 0700);
  chmod(folder.c_str(), 0700);
  std::filesystem::remove_all(folder, error);
}

LONG Put(const std::u16string& key, const std::u16string& name, const Stored& value) {
  HKEY k = nullptr;
  LONG created = RegCreateKeyEx(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                nullptr, &k, nullptr);
  if (created != ERROR_SUCCESS) return created;
  LONG set = RegSetValueEx(k, name.c_str(), 0, value.type, value.bytes.data(),
                           static_cast<DWORD>(value.bytes.size()));
  LONG closed = RegCloseKey(k);
  // A failed set wins; otherwise the result of the close is returned.
  return set != ERROR_SUCCESS ? set : closed;
}

LONG Get(const std::u16string& key, const std::u16string& name, Stored* value) {
  HKEY k = nullptr;
  LONG opened = RegOpenKeyEx(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_QUERY_VALUE, &k);
  if (opened != ERROR_SUCCESS) return opened;
  DWORD size = 0;
  // The first query passes no buffer and only learns the size; the second reads into a buffer
  // resized to that size.
  LONG read = RegQueryValueEx(k, name.c_str(), nullptr, &value->type, nullptr, &size);
  if (read == ERROR_SUCCESS) {
    value->bytes.resize(size);
    read = RegQueryValueEx(k, name.c_str(), nullptr, &value->type, value->bytes.data(), &size);
  }
  RegCloseKey(k);
  return read;
}

Stored Got(const std::u16string& key, const std::u16string& name) {
  Stored value;
  // Every failure becomes the default Stored, so a missing value compares equal to Stored{}.
  if (Get(key, name, &value) != ERROR_SUCCESS) return Stored{};
  return value;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool Exists(const std::string& path) {
  struct stat st;
  // lstat does not follow links, so a dangling link still counts as existing.
  return lstat(path.c_str(), &st) == 0;
}

std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return names;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  // Sorting lets tests compare the listing with a fixed vector regardless of the order readdir
  // returns.
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> NamesStartingWith(const std::string& folder, const std::string& prefix) {
  std::vector<std::string> names;
  for (const std::string& name : FolderNames(folder))
    if (name.starts_with(prefix)) names.push_back(name);
  return names;
}

bool ParsesWhole(const std::string& bytes) {
  reg::Store store;
  return reg::ParseRegistryText(bytes.data(), bytes.size(), &store);
}
