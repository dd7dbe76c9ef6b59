// The settings registry's API: open keys as handles, values read and written in memory, and
// the store written to its file when the last open key is closed or a key is flushed.
#include "platform/registry.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/host.h"
#include "platform/registry/internal.h"

struct RegistryKey {
  reg::Key* key;  // the key this handle opens
};

namespace {

reg::Store store;                                    // the keys and values, once read
reg::StoreFile storeFile;                            // where they are kept, what was there
bool loaded = false;                                 // the file has been read
bool changed = false;                                // the store differs from the file
bool hooked = false;                                 // Forget runs when the platform restarts
std::vector<std::unique_ptr<RegistryKey>> openKeys;  // every open handle

void Forget() {
  openKeys.clear();
  reg::ClearStore(&store);
  storeFile = {};
  loaded = false;
  changed = false;
}

void EnsureLoaded() {
  if (loaded) return;
  if (!hooked) {
    hooked = true;
    AddPlatformResetHook(Forget);
  }
  storeFile.path =
      reg::RegistryPathFrom(getenv("TESSEL_REGISTRY"), getenv("XDG_CONFIG_HOME"), getenv("HOME"));
  reg::LoadRegistryFile(&storeFile, &store);
  loaded = true;
}

// The key a handle opens, or null when it is no open key.
reg::Key* KeyOf(HKEY handle) {
  if (handle == HKEY_LOCAL_MACHINE) {
    EnsureLoaded();
    return &store.root;
  }
  for (const auto& open : openKeys)
    if (open.get() == handle) return open->key;
  return nullptr;
}

// The names on a path separated by backslashes (none for null or empty); false when one
// of them is no valid key name or there are too many.
bool SplitPath(LPCWSTR path, std::vector<std::u16string_view>* names) {
  std::u16string_view rest = path != nullptr ? path : u"";
  while (!rest.empty()) {
    size_t cut = rest.find(u'\\');
    std::u16string_view name = rest.substr(0, cut);
    if (!reg::ValidKeyName(name) || names->size() == reg::MAX_DEPTH) return false;
    names->push_back(name);
    if (cut == std::u16string_view::npos) break;
    rest.remove_prefix(cut + 1);
    if (rest.empty()) return false;  // a trailing backslash
  }
  return true;
}

HKEY NewHandle(reg::Key* key) {
  openKeys.push_back(std::make_unique<RegistryKey>(RegistryKey{key}));
  return openKeys.back().get();
}

LONG SaveIfChanged() {
  if (!changed) return ERROR_SUCCESS;
  LONG result = reg::SaveRegistryFile(&storeFile, reg::FormatRegistryText(store));
  if (result != ERROR_SUCCESS) return result;
  changed = false;
  const Host& host = CurrentHost();
  if (host.registryWritten != nullptr) host.registryWritten(storeFile.path.c_str());
  return result;
}

std::u16string_view NameOrDefault(LPCWSTR name) {
  return name != nullptr ? name : u"";
}

}  // namespace

LONG RegOpenKeyEx(HKEY key, LPCWSTR subKey, DWORD, REGSAM, HKEY* result) {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  reg::Key* at = KeyOf(key);
  if (at == nullptr) return ERROR_INVALID_HANDLE;
  std::vector<std::u16string_view> names;
  if (!SplitPath(subKey, &names)) return ERROR_INVALID_PARAMETER;
  for (std::u16string_view name : names) {
    at = reg::FindChild(*at, name);
    if (at == nullptr) return ERROR_FILE_NOT_FOUND;
  }
  *result = NewHandle(at);
  return ERROR_SUCCESS;
}

LONG RegCreateKeyEx(HKEY key, LPCWSTR subKey, DWORD, LPWSTR, DWORD, REGSAM, void*, HKEY* result,
                    DWORD* disposition) {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  reg::Key* at = KeyOf(key);
  if (at == nullptr) return ERROR_INVALID_HANDLE;
  std::vector<std::u16string_view> names;
  if (!SplitPath(subKey, &names)) return ERROR_INVALID_PARAMETER;
  bool created = false;
  for (std::u16string_view name : names) {
    reg::Key* child = reg::FindChild(*at, name);
    if (child == nullptr) {
      LONG added = reg::AddChild(&store, at, name, &child);
      if (added != ERROR_SUCCESS) return added;
      created = true;
      changed = true;
    }
    at = child;
  }
  *result = NewHandle(at);
  if (disposition != nullptr)
    *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  return ERROR_SUCCESS;
}

LONG RegQueryValueEx(HKEY key, LPCWSTR valueName, DWORD* reserved, DWORD* type, BYTE* data,
                     DWORD* size) {
  reg::Key* at = KeyOf(key);
  if (at == nullptr) return ERROR_INVALID_HANDLE;
  if (reserved != nullptr || (data != nullptr && size == nullptr)) return ERROR_INVALID_PARAMETER;
  const reg::Value* value = reg::FindValue(*at, NameOrDefault(valueName));
  if (value == nullptr) return ERROR_FILE_NOT_FOUND;
  if (type != nullptr) *type = value->type;
  DWORD bytes = static_cast<DWORD>(value->data.size());
  if (data == nullptr) {
    if (size != nullptr) *size = bytes;
    return ERROR_SUCCESS;
  }
  if (*size < bytes) {
    *size = bytes;
    return ERROR_MORE_DATA;
  }
  if (bytes > 0) memcpy(data, value->data.data(), bytes);
  *size = bytes;
  return ERROR_SUCCESS;
}

LONG RegSetValueEx(HKEY key, LPCWSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD size) {
  reg::Key* at = KeyOf(key);
  if (at == nullptr) return ERROR_INVALID_HANDLE;
  std::u16string_view name = NameOrDefault(valueName);
  if (!reg::ValidValueName(name) || (data == nullptr && size > 0)) return ERROR_INVALID_PARAMETER;
  LONG result = reg::PutValue(&store, at, name, type, data, size);
  if (result == ERROR_SUCCESS) changed = true;
  return result;
}

LONG RegFlushKey(HKEY key) {
  if (KeyOf(key) == nullptr) return ERROR_INVALID_HANDLE;
  return SaveIfChanged();
}

LONG RegCloseKey(HKEY key) {
  if (key == HKEY_LOCAL_MACHINE) return ERROR_SUCCESS;
  for (auto it = openKeys.begin(); it != openKeys.end(); ++it) {
    if (it->get() != key) continue;
    openKeys.erase(it);
    return openKeys.empty() ? SaveIfChanged() : ERROR_SUCCESS;
  }
  return ERROR_INVALID_HANDLE;
}

void ResetRegistryForTests() {
  Forget();
}
