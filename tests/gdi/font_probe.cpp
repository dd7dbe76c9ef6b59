// Measures a line of text in each face named on the command line, twice, so that a test
// can see what the font choice says on standard error in a process of its own.
#include <cstring>
#include <string>

#include "platform/gdi.h"
#include "platform/surface.h"

int main(int argc, char** argv) {
  Surface surface;
  surface.Resize(64, 16, 0);
  HDC dc = CreateSurfaceDC(&surface, POINT{0, 0}, RECT{0, 0, 64, 16});
  for (int round = 0; round < 2; ++round) {
    for (int i = 1; i < argc; ++i) {
      LOGFONT lf{};
      lf.lfHeight = -11;
      lf.lfWeight = round == 0 ? FW_NORMAL : FW_BOLD;
      lf.lfPitchAndFamily = FF_SWISS;
      for (size_t k = 0; argv[i][k] != 0 && k < LF_FACESIZE - 1; ++k)
        lf.lfFaceName[k] = static_cast<WCHAR>(argv[i][k]);
      HFONT font = CreateFontIndirect(&lf);
      HGDIOBJ old = SelectObject(dc, font);
      SIZE size{};
      GetTextExtentPoint32(dc, u"Spiel", -1, &size);
      SelectObject(dc, old);
      DeleteObject(font);
      if (size.cx <= 0) return 1;
    }
  }
  DeleteDC(dc);
  return 0;
}
