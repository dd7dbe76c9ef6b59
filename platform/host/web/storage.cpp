// The browser host's storage: the registry's file, once replaced, handed to storage.js,
// which keeps it in the browser's storage before the registry's call returns.
#include <emscripten.h>

#include "platform/host/web/state.h"

EM_JS(void, tessel_web_registry_written, (const char* path),
      { Module.tesselStore.written(UTF8ToString(path)); });

namespace web {

void RegistryWritten(const char* path) {
  tessel_web_registry_written(path);
}

}  // namespace web
