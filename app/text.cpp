// Texts by number from the program's own resources and from the language component.
#include "app/text.h"

#include "app/app.h"
#include "platform/dialog.h"
#include "platform/resource.h"

WCHAR textBuffer[TEXT_BUFFER_SIZE] = {};

namespace {

constexpr char16_t MISSING_TEXT[] = u"Can't load resource string with ID=";

// Writes "Can't load resource string with ID=" and the number in decimal into textBuffer.
void ComposeReport(UINT id) {
  int n = 0;
  for (const char16_t* p = MISSING_TEXT; *p != 0; ++p) textBuffer[n++] = *p;
  char16_t digits[10];
  int count = 0;
  do {
    digits[count++] = static_cast<char16_t>(u'0' + id % 10);
    id /= 10;
  } while (id != 0);
  while (count > 0) textBuffer[n++] = digits[--count];
  textBuffer[n] = 0;
}

}  // namespace

LPWSTR LoadResString(HINSTANCE module, UINT id) {
  if (LoadString(module, id, textBuffer, TEXT_BUFFER_SIZE) == 0) {
    ComposeReport(id);
    MessageBox(mainWindow, textBuffer, u"Error", MB_OK);
    textBuffer[0] = 0;
  }
  return textBuffer;
}

LPWSTR GetLangString(UINT id) {
  return LoadResString(langModule, id);
}

LPWSTR GetAppString(UINT id) {
  return LoadResString(programModule, id);
}
