// The font of the best list's headings and of the splash screen's upper text.
#include "dialogs/uifont.h"

#include <cstring>

#include "app/app.h"
#include "platform/gdi.h"
#include "platform/window.h"

namespace {

// Converts a point size to pixels on the main window's screen, fills a zeroed LOGFONT with that
// height, the weight and one of two face names, and creates the font from it.
constexpr BYTE SANS_DEFAULT_PITCH = FF_SWISS | DEFAULT_PITCH;

void CopyFace(WCHAR* face, const char16_t* name) {
  int i = 0;
  for (; name[i] != 0 && i < LF_FACESIZE - 1; ++i) face[i] = name[i];
  face[i] = 0;
}

}  // namespace

HFONT CreateUiFont(int points, bool bold, bool msSansSerif) {
  HDC dc = GetDC(mainWindow);
  LOGFONT lf;
  std::memset(&lf, 0, sizeof lf);
  // The negative height asks for the character height, not the cell height; 9 points at 96 dpi
  // gives -(9 * 96 / 72) = -12 pixels.
  lf.lfHeight = -(points * GetDeviceCaps(dc, LOGPIXELSY) / 72);
  lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  lf.lfPitchAndFamily = SANS_DEFAULT_PITCH;
  CopyFace(lf.lfFaceName, msSansSerif ? u"MS Sans Serif" : u"Arial");
  HFONT font = CreateFontIndirect(&lf);
  ReleaseDC(mainWindow, dc);
  return font;
}
