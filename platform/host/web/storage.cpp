// The browser host's storage: the registry's file, once replaced, handed to storage.js,
// which keeps it in the browser's storage before the registry's call returns; the settings a
// first visit starts with; and the game in progress, kept in the browser's storage too.
#include <emscripten.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>

#include "platform/host/web/state.h"
#include "platform/registry.h"

EM_JS(void, tessel_web_registry_written, (const char* path),
      { Module.tesselStore.written(UTF8ToString(path)); });
// Keeps `bytes` bytes at `data` as the game in progress (data 0: none is in progress).
EM_JS(void, tessel_web_keep_game, (const void* data, size_t bytes),
      { Module.tesselStore.keepGame(data, bytes); });
// The game kept when the page started, at most `capacity` bytes of it to `data`; its size.
EM_JS(size_t, tessel_web_kept_game, (void* data, size_t capacity),
      { return Module.tesselStore.keptGame(data, capacity); });

namespace web {

void RegistryWritten(const char* path) {
  tessel_web_registry_written(path);
}

void PresetFirstVisit() {
  // The registry's file is the one storage.js put in place, when the browser kept one.
  const char* path = std::getenv("TESSEL_REGISTRY");
  struct stat st;
  if (path == nullptr || *path == '\0' || stat(path, &st) == 0) return;
  // The product's key as the program names it (its company and its name).
  HKEY product = nullptr;
  DWORD disposition = 0;
  if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Apps\\Varo The Tessel", 0, nullptr,
                     REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &product,
                     &disposition) != ERROR_SUCCESS)
    return;
  DWORD on = 1;
  RegSetValueEx(product, u"AutoPlay", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&on), sizeof on);
  RegCloseKey(product);  // and with it the file is written and kept
}

void KeepGame(const void* data, size_t bytes) {
  tessel_web_keep_game(data, data != nullptr ? bytes : 0);
}

size_t KeptGame(void* data, size_t capacity) {
  return tessel_web_kept_game(data, data != nullptr ? capacity : 0);
}

}  // namespace web
