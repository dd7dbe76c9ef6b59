#include "shell/turn.h"

#include "shell/timers.h"
