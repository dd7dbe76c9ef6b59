#include "shell/timers.h"

#include "render/draw.h"
#include "shell/turn.h"
