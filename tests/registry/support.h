// What the registry tests share: a private folder per test that TESSEL_REGISTRY points
// into, whole-file reads and writes, and values written and read through the API.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/registry.h"
#include "platform/registry/internal.h"
#include "tests/support/files.h"

// A value as the API hands it over.
struct Stored {
  DWORD type = REG_NONE;
  std::vector<BYTE> bytes;
  bool operator==(const Stored&) const = default;
};

Stored DwordValue(DWORD value);
Stored TextValue(const std::u16string& text);  // REG_SZ with its terminating zero
Stored RawValue(DWORD type, const std::string& bytes);

// Every test starts with a forgotten registry whose file lies in a new private folder, and
// ends with the folder removed.
class RegistryTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string folder;  // the private folder
  std::string path;    // the registry file in it
};

// Writes the value, creating the key, and closes it; the result of the close.
LONG Put(const std::u16string& key, const std::u16string& name, const Stored& value);
// Reads the value; ERROR_SUCCESS or why not.
LONG Get(const std::u16string& key, const std::u16string& name, Stored* value);
// Reads the value; type REG_NONE without bytes when it cannot be read.
Stored Got(const std::u16string& key, const std::u16string& name);

// Writes the bytes to a file, replacing it (ReadWholeFile reads one back).
void WriteBytes(const std::string& path, const std::string& bytes);
bool Exists(const std::string& path);
// The names in a folder, sorted, without "." and "..".
std::vector<std::string> FolderNames(const std::string& folder);
// The names in the folder that start with prefix.
std::vector<std::string> NamesStartingWith(const std::string& folder, const std::string& prefix);
// Whether the bytes are a registry file that the reader accepts.
bool ParsesWhole(const std::string& bytes);
