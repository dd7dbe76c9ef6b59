// A host that includes another host's header, for hosts.cmake to find.
#include "platform/host/sdl/settings.h"
#include "platform/host/web/state.h"
