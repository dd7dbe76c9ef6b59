// The one layout of the main window.
#include "render/geometry.h"

ScreenLayout Layout = {};
