// Dialog loading: every dialog template is found by number in a module and run from there.
#pragma once

#include "platform/types.h"

// Runs dialog template `templateId` of `module` modally over `owner` with `proc`; the
// dialog's result, or −1 when the template is missing or cannot be shown.
INT_PTR RunDialog(HINSTANCE module, int templateId, HWND owner, DLGPROC proc);

// Creates dialog template `templateId` of `module` as a modeless dialog owned by `owner`;
// its window, or null when the template is missing or cannot be shown.
HWND CreateDialogFromResource(HINSTANCE module, int templateId, HWND owner, DLGPROC proc);
