// The help viewer's window: one window over the whole screen with the help file's title in
// its caption and the document below, with a scroll bar at the right when it is longer than
// the window. Tapping a link scrolls its section to the top; dragging with the stylus, the
// mouse wheel, the scroll bar and the keys Up, Down, Page Up, Page Down, Home and End scroll.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"
#include "tools/helpviewer/html.h"
#include "tools/helpviewer/layout.h"
#include "tools/helpviewer/scrollbar.h"

// The viewer's window class.
constexpr char16_t HELP_WINDOW_CLASS[] = u"TesselHelp";

// The folders where help files are looked for: beside the viewer, then the install folder.
std::vector<std::string> HelpFolders();

// Opens the window for the help file that the command line names (a plain file name,
// optionally in double quotes), looked up in the folders. A name that is not plain, or a
// missing, unreadable or refused file, gives a window with one line that says so. Null
// when no window could be made.
HWND OpenHelpWindow(HINSTANCE instance, LPCWSTR commandLine,
                    const std::vector<std::string>& folders);

// The document the window shows, or the one line about the file.
const HelpDocument& ShownHelpDocument();
// The layout of the shown document for the window's width.
const HelpLayout& ShownHelpLayout();
// The row of the document at the top of the window's client area.
int HelpScrollTop();
// The scroll bar as the window shows it, in client coordinates; all empty when the document
// fits the window and no bar shows.
ScrollBarGeometry ShownScrollBar();
