// Platform-internal: the classic grey 3-D look of controls and boxes, drawn with the GDI.
#pragma once

#include <string>

#include "platform/gdi.h"

namespace ui {

// A one-pixel line of a system colour, as a fill (right and bottom exclusive).
void FillSys(HDC hdc, const RECT& r, int colorIndex);
void FillColor(HDC hdc, const RECT& r, COLORREF color);

// The two-pixel edges: a raised button, a pressed button, and a sunken well (edits,
// check boxes). `r` is the outside; the edge is drawn inside it.
void DrawRaisedEdge(HDC hdc, const RECT& r);
void DrawPressedEdge(HDC hdc, const RECT& r);
void DrawSunkenEdge(HDC hdc, const RECT& r);
// The etched frame of a group box.
void DrawEtchedFrame(HDC hdc, const RECT& r);
// A dotted rectangle that marks the keyboard focus.
void DrawFocusDots(HDC hdc, const RECT& r);

// A label with a mnemonic: "&Ton" shows "Ton" with the T underlined, "&&" shows one "&".
std::u16string StripMnemonic(const std::u16string& text, int* underlined);
// The size of a one-line label without its ampersands.
SIZE MeasureLabel(HDC hdc, const std::u16string& text);
// Draws a one-line label into r, aligned by DT_LEFT, DT_CENTER or DT_RIGHT and centred
// vertically; disabled labels are engraved.
void DrawLabel(HDC hdc, const std::u16string& text, const RECT& r, UINT align, bool disabled);
// Draws word-wrapped text (ampersands removed unless noPrefix); disabled text is engraved.
void DrawWrappedText(HDC hdc, const std::u16string& text, const RECT& r, UINT format,
                     bool disabled);

// The check box square (13×13) and the radio circle (12×12) at (x, y).
constexpr int CHECK_SIZE = 13;
constexpr int RADIO_SIZE = 12;
void DrawCheckGlyph(HDC hdc, int x, int y, UINT state, bool pushed, bool disabled);
void DrawRadioGlyph(HDC hdc, int x, int y, bool checked, bool pushed, bool disabled);

}  // namespace ui

namespace ui {

// The 32×32 picture of a message box: MB_ICONHAND, MB_ICONQUESTION, MB_ICONEXCLAMATION or
// MB_ICONINFORMATION, drawn at (x, y).
constexpr int MESSAGE_ICON_SIZE = 32;
void DrawMessageIcon(HDC hdc, int x, int y, UINT icon);

}  // namespace ui
