// The font of the best list's headings and of the splash screen's upper text.
#pragma once

#include "platform/types.h"

// A sans-serif font of `points` on the main window's screen, bold or normal, in
// "MS Sans Serif" or "Arial". The caller deletes it.
HFONT CreateUiFont(int points, bool bold, bool msSansSerif);
