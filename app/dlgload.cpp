// Dialog loading: find the template, load it and hand it to the dialog manager in one
// sequence. Nothing is tested on the way: a missing template reaches the dialog manager
// as nothing, and the dialog call fails.
#include "app/dlgload.h"

#include "platform/dialog.h"
#include "platform/resource.h"

namespace {

// The template's bytes and their count (null and 0 when it is missing).
struct TemplateData {
  LPCDLGTEMPLATE data;
  DWORD size;
};

TemplateData FindTemplate(HINSTANCE module, int templateId) {
  HRSRC found = FindResource(module, MAKEINTRESOURCE(templateId), MAKEINTRESOURCE(RT_DIALOG));
  HGLOBAL loaded = LoadResource(module, found);
  return {static_cast<LPCDLGTEMPLATE>(LockResource(loaded)), SizeofResource(module, found)};
}

}  // namespace

INT_PTR RunDialog(HINSTANCE module, int templateId, HWND owner, DLGPROC proc) {
  TemplateData t = FindTemplate(module, templateId);
  return DialogBoxIndirectParamSized(module, t.data, t.size, owner, proc, 0);
}

HWND CreateDialogFromResource(HINSTANCE module, int templateId, HWND owner, DLGPROC proc) {
  TemplateData t = FindTemplate(module, templateId);
  return CreateDialogIndirectParamSized(module, t.data, t.size, owner, proc, 0);
}
