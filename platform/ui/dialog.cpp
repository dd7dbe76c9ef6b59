// The dialog manager: dialogs from templates, the default dialog procedure, the modal
// loop and EndDialog.
#include <cwctype>
#include <memory>
#include <unordered_map>

#include "platform/resource.h"
#include "platform/ui/internal.h"
#include "platform/ui/look.h"

namespace ui {
namespace {

// What one modal run waits for; lives on the stack of RunModalDialog.
struct ModalRun {
  bool ended = false;
  bool destroyed = false;
  bool waiting = false;  // inside GetMessage, where only a message wakes it
  INT_PTR result = 0;
};

struct DialogState {
  DLGPROC proc = nullptr;
  HINSTANCE instance = nullptr;
  HWND owner = nullptr;
  HFONT font = nullptr;
  bool ownsFont = false;
  int baseX = 6, baseY = 13;  // dialog base units in pixels
  WORD defId = IDOK;
  bool ended = false;
  INT_PTR result = 0;
  bool ownerDisabled = false;  // a modal dialog disabled its owner and gives it back
  bool quitting = false;
  ModalRun* run = nullptr;
  HWND lastFocus = nullptr;
};

std::unordered_map<HWND, std::unique_ptr<DialogState>> dialogs;
// The state of the dialog being created, bound to its window at the window's first message.
std::unique_ptr<DialogState> pending;

constexpr char16_t BASE_SAMPLE[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

DialogState* Find(HWND hwnd) {
  auto it = dialogs.find(hwnd);
  if (it != dialogs.end()) return it->second.get();
  if (pending) {
    // A window that was freed without its WM_DESTROY may share the address; the new
    // dialog's state replaces it.
    DialogState* d = pending.get();
    dialogs[hwnd] = std::move(pending);
    return d;
  }
  return nullptr;
}

DialogState* Lookup(HWND hwnd) {
  auto it = dialogs.find(hwnd);
  return it == dialogs.end() ? nullptr : it->second.get();
}

int CellHeight(HDC dc, HFONT font) {
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  SelectObject(dc, old);
  return tm.tmHeight;
}

// The template's font. Layouts in dialog units were made for faces whose line is the
// character height and a fifth more; a stand-in face with more room above and below is
// taken a pixel or two smaller, so that every dialog keeps the size it was made for.
HFONT MakeTemplateFont(const DialogTemplate& t, bool* owned) {
  *owned = false;
  HFONT fallback = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  if (!(t.style & DS_SETFONT) || t.face.empty()) return fallback;
  HDC dc = CreateCompatibleDC(nullptr);
  if (dc == nullptr) return fallback;
  int dpi = GetDeviceCaps(dc, LOGPIXELSY);
  int charHeight = MulDiv(t.pointSize, dpi > 0 ? dpi : 96, 72);
  int cell = MulDiv(charHeight, 6, 5);
  LOGFONT lf{};
  lf.lfWeight = t.weight ? static_cast<LONG>(t.weight) : FW_NORMAL;
  lf.lfItalic = t.italic ? 1 : 0;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
  size_t n = t.face.size() < LF_FACESIZE - 1 ? t.face.size() : LF_FACESIZE - 1;
  for (size_t i = 0; i < n; ++i) lf.lfFaceName[i] = t.face[i];
  HFONT font = nullptr;
  for (int h = charHeight; h >= charHeight - 2 && h > 1 && font == nullptr; --h) {
    lf.lfHeight = -h;
    font = CreateFontIndirect(&lf);
    if (font && h > charHeight - 2 && CellHeight(dc, font) > cell) {
      DeleteObject(font);
      font = nullptr;
    }
  }
  DeleteDC(dc);
  if (font == nullptr) return fallback;
  *owned = true;
  return font;
}

// The base units: the average width of the letters and the height of the font.
void MeasureBaseUnits(HFONT font, DialogState* d) {
  HDC dc = CreateCompatibleDC(nullptr);
  if (dc == nullptr) return;
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRIC tm{};
  SIZE size{0, 0};
  if (GetTextMetrics(dc, &tm) && tm.tmHeight > 0) d->baseY = tm.tmHeight;
  if (GetTextExtentPoint32(dc, BASE_SAMPLE, 52, &size) && size.cx > 0)
    d->baseX = (size.cx / 26 + 1) / 2;
  SelectObject(dc, old);
  DeleteDC(dc);
}

HWND TopLevel(HWND hwnd) {
  while (hwnd != nullptr && (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD)) {
    HWND parent = GetParent(hwnd);
    if (parent == nullptr) break;
    hwnd = parent;
  }
  return hwnd;
}

// Places the dialog: sized so that its client area is the template's, centred on the
// screen or at the template's position in the owner's client area, kept on the screen.
void PlaceDialog(HWND hwnd, const DialogTemplate& t, const DialogState* d, HWND owner) {
  int clientW = MulDiv(t.cx > 0 ? t.cx : 0, d->baseX, 4);
  int clientH = MulDiv(t.cy > 0 ? t.cy : 0, d->baseY, 8);
  RECT frame{0, 0, clientW, clientH};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLong(hwnd, GWL_EXSTYLE)));
  int w = frame.right - frame.left, h = frame.bottom - frame.top;
  int x = MulDiv(t.x, d->baseX, 4), y = MulDiv(t.y, d->baseY, 8);
  bool child = (t.style & WS_CHILD) != 0;
  if (t.style & DS_CENTER) {
    x = (GetSystemMetrics(SM_CXSCREEN) - w) / 2;
    y = (GetSystemMetrics(SM_CYSCREEN) - h) / 2;
  } else if (!child && owner != nullptr) {
    POINT origin{0, 0};
    ClientToScreen(owner, &origin);
    x += origin.x;
    y += origin.y;
  }
  if (!child) {
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    if (x + w > sw) x = sw - w;
    if (y + h > sh) y = sh - h;
    if (x < 0) x = 0;
    if (y < 0) y = 0;
  }
  MoveWindow(hwnd, x, y, w, h, FALSE);
}

bool SameName(const std::u16string& a, const char16_t* b) {
  size_t i = 0;
  for (; i < a.size() && b[i] != 0; ++i)
    if (std::towlower(a[i]) != std::towlower(b[i])) return false;
  return i == a.size() && b[i] == 0;
}

// The predefined class of an item, named by atom or by name; 0 for any other class.
WORD ItemAtom(const DialogItem& item) {
  if (item.className.isOrdinal) return item.className.ordinal;
  if (SameName(item.className.text, u"Button")) return DLGCLASS_BUTTON;
  if (SameName(item.className.text, u"Edit")) return DLGCLASS_EDIT;
  if (SameName(item.className.text, u"Static")) return DLGCLASS_STATIC;
  return 0;
}

LPCWSTR ControlClass(const DialogItem& item) {
  if (!item.className.isOrdinal) return item.className.text.c_str();
  switch (item.className.ordinal) {
    case DLGCLASS_BUTTON:
      return u"Button";
    case DLGCLASS_EDIT:
      return u"Edit";
    case DLGCLASS_STATIC:
      return u"Static";
    default:
      return nullptr;
  }
}

// The icon or bitmap that a static of the template names by number.
void LoadStaticImage(HWND control, const DialogItem& item, HINSTANCE instance) {
  DWORD type = item.style & SS_TYPEMASK;
  LPCWSTR name = MAKEINTRESOURCE(item.title.ordinal);
  if (type == SS_ICON) {
    HICON icon = LoadIcon(instance, name);
    if (icon) AdoptStaticImage(control, IMAGE_ICON, icon);
  } else if (type == SS_BITMAP) {
    HBITMAP bitmap = LoadBitmap(instance, name);
    if (bitmap) AdoptStaticImage(control, IMAGE_BITMAP, bitmap);
  }
}

bool CreateItem(HWND dialog, const DialogItem& item, const DialogState* d) {
  LPCWSTR cls = ControlClass(item);
  if (cls == nullptr) return false;
  bool isEdit = ItemAtom(item) == DLGCLASS_EDIT;
  DWORD style = (item.style | WS_CHILD) & ~WS_POPUP;
  DWORD exStyle = item.exStyle;
  if (isEdit && (style & WS_BORDER)) {
    // Edits in dialogs have the sunken 3-D well instead of a flat line.
    style &= ~WS_BORDER;
    exStyle |= WS_EX_CLIENTEDGE;
  }
  int x = MulDiv(item.x, d->baseX, 4), y = MulDiv(item.y, d->baseY, 8);
  int w = MulDiv(item.cx, d->baseX, 4), h = MulDiv(item.cy, d->baseY, 8);
  LPCWSTR title = item.title.isOrdinal ? u"" : item.title.text.c_str();
  void* extra = item.extra.empty() ? nullptr : const_cast<uint8_t*>(item.extra.data());
  HMENU id = reinterpret_cast<HMENU>(static_cast<uintptr_t>(item.id));
  HWND control = CreateWindowEx(exStyle, cls, title, style, x, y, w > 0 ? w : 0, h > 0 ? h : 0,
                                dialog, id, d->instance, extra);
  if (control == nullptr) return false;
  SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(d->font), FALSE);
  if (item.title.isOrdinal && ItemAtom(item) == DLGCLASS_STATIC)
    LoadStaticImage(control, item, d->instance);
  return true;
}

bool IsPushButton(HWND control) {
  LRESULT code = SendMessage(control, WM_GETDLGCODE, 0, 0);
  return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

void GiveOwnerBack(DialogState* d) {
  if (!d->ownerDisabled) return;
  d->ownerDisabled = false;
  if (IsWindow(d->owner)) EnableWindow(d->owner, TRUE);
}

void FocusFirst(HWND dialog) {
  HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
  if (first != nullptr) SetFocus(first);
}

void OnDestroy(HWND hwnd) {
  auto it = dialogs.find(hwnd);
  if (it == dialogs.end()) return;
  DialogState* d = it->second.get();
  if (d->run) {
    d->run->ended = true;
    d->run->destroyed = true;
  }
  GiveOwnerBack(d);
  // Controls keep the handle until they go, after the dialog; they draw nothing meanwhile.
  if (d->ownsFont) DeleteObject(d->font);
  dialogs.erase(it);
}

void SetDefaultId(HWND hwnd, DialogState* d, WORD id) {
  HWND old = GetDlgItem(hwnd, d->defId);
  if (old && IsPushButton(old)) SendMessage(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  d->defId = id;
  HWND now = GetDlgItem(hwnd, id);
  if (now && IsPushButton(now)) SendMessage(now, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

LRESULT DefaultHandling(HWND hwnd, DialogState* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CLOSE:
      PostMessage(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                  reinterpret_cast<LPARAM>(GetDlgItem(hwnd, IDCANCEL)));
      return 0;
    case WM_SETFONT:
      d->font = reinterpret_cast<HFONT>(wParam);
      return 0;
    case WM_MOVE:
    case WM_SIZE: {
      LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
      FollowTextInput(hwnd);
      return r;
    }
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(d->font);
    case WM_ERASEBKGND: {
      RECT r;
      GetClientRect(hwnd, &r);
      FillSys(reinterpret_cast<HDC>(wParam), r, COLOR_BTNFACE);
      return 1;
    }
    case WM_SETFOCUS:
      if (d->lastFocus && IsWindow(d->lastFocus) && GetParent(d->lastFocus) == hwnd)
        SetFocus(d->lastFocus);
      else
        FocusFirst(hwnd);
      return 0;
    case DM_GETDEFID:
      return MAKELPARAM(d->defId, DC_HASDEFID);
    case DM_SETDEFID:
      SetDefaultId(hwnd, d, static_cast<WORD>(wParam));
      return TRUE;
    case WM_NEXTDLGCTL: {
      HWND target = LOWORD(lParam) ? reinterpret_cast<HWND>(wParam)
                                   : GetNextDlgTabItem(hwnd, GetFocus(), wParam != 0);
      if (target) SetFocus(target);
      return 0;
    }
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

// Makes the dialog's window, hidden, with its state bound to it; null on failure.
HWND MakeDialogWindow(const DialogTemplate& t, HINSTANCE instance, HWND owner, DLGPROC proc) {
  auto state = std::make_unique<DialogState>();
  state->proc = proc;
  state->instance = instance;
  state->owner = owner;
  state->font = MakeTemplateFont(t, &state->ownsFont);
  MeasureBaseUnits(state->font, state.get());
  DWORD style = t.style & ~WS_VISIBLE;
  DWORD exStyle = t.exStyle | ((t.style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0);
  LPCWSTR cls = t.className.text.empty() ? DIALOG_CLASS : t.className.text.c_str();
  bool ownsFont = state->ownsFont;
  HFONT font = state->font;
  pending = std::move(state);
  HWND hwnd = CreateWindowEx(exStyle, cls, t.title.c_str(), style, 0, 0, 0, 0, owner, nullptr,
                             instance, nullptr);
  if (hwnd != nullptr && pending) Find(hwnd);  // bind a dialog that had no message yet
  pending.reset();
  if (hwnd != nullptr && Lookup(hwnd) != nullptr) return hwnd;
  if (hwnd) DestroyWindow(hwnd);
  if (ownsFont) DeleteObject(font);
  return nullptr;
}

// After WM_INITDIALOG: the focus (unless the procedure took it), and the dialog shown.
void StartDialog(HWND hwnd, HWND first, bool focusFirst, bool modal, DWORD style) {
  bool shown = modal || (style & WS_VISIBLE);
  if (focusFirst && shown) {
    if (first) {
      SetFocus(first);
      if (SendMessage(first, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
        SendMessage(first, EM_SETSEL, 0, -1);
    } else if (modal) {
      SetFocus(hwnd);
    }
  }
  if (style & DS_SETFOREGROUND) SetForegroundWindow(hwnd);
  if (shown && !Lookup(hwnd)->ended) {
    ShowWindow(hwnd, SW_SHOW);
    UpdateWindow(hwnd);
  }
}

}  // namespace

HWND CreateDialogFromTemplate(const DialogTemplate& t, HINSTANCE instance, HWND owner, DLGPROC proc,
                              LPARAM param, bool modal) {
  RegisterClasses();
  if (t.className.isOrdinal) return nullptr;
  owner = TopLevel(owner);
  HWND hwnd = MakeDialogWindow(t, instance, owner, proc);
  if (hwnd == nullptr) return nullptr;
  DialogState* d = Lookup(hwnd);
  PlaceDialog(hwnd, t, d, owner);
  if (modal && owner && IsWindowEnabled(owner)) {
    EnableWindow(owner, FALSE);
    d->ownerDisabled = true;
  }
  SendMessage(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(d->font), FALSE);
  for (const DialogItem& item : t.items) {
    if (!CreateItem(hwnd, item, d)) {
      DestroyWindow(hwnd);
      return nullptr;
    }
    if ((item.style & 0x0F) == BS_DEFPUSHBUTTON && ItemAtom(item) == DLGCLASS_BUTTON)
      d->defId = static_cast<WORD>(item.id);
  }
  HWND first = GetNextDlgTabItem(hwnd, nullptr, FALSE);
  LRESULT focusFirst = SendMessage(hwnd, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
  if (!IsWindow(hwnd) || Lookup(hwnd) == nullptr) return nullptr;
  StartDialog(hwnd, first, focusFirst != 0, modal, t.style);
  return hwnd;
}

INT_PTR RunModalDialog(HWND dialog) {
  DialogState* d = Lookup(dialog);
  if (d == nullptr) return -1;
  ModalRun run;
  run.ended = d->ended;
  run.result = d->result;
  d->run = &run;
  bool quit = false;
  WPARAM quitCode = 0;
  MSG msg{};
  while (!run.ended) {
    run.waiting = true;
    BOOL got = GetMessage(&msg, nullptr, 0, 0);
    run.waiting = false;
    if (!got) {
      quit = true;
      quitCode = msg.wParam;
      break;
    }
    if (!IsDialogMessage(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  if (quit && !run.ended && (d = Lookup(dialog)) != nullptr) {
    // A quit closes the dialog as its close button would, so that its procedure can tidy up.
    d->quitting = true;
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    if (!run.ended) run.result = IDCANCEL;
  }
  if (!run.destroyed) {
    if ((d = Lookup(dialog)) != nullptr) {
      d->run = nullptr;
      GiveOwnerBack(d);
    }
    DestroyWindow(dialog);
  }
  if (quit) PostQuitMessage(static_cast<int>(quitCode));
  return run.result;
}

bool IsDialogQuitting(HWND dialog) {
  DialogState* d = Lookup(dialog);
  return d != nullptr && d->quitting;
}

void NoteDialogFocus(HWND control) {
  DialogState* d = Lookup(GetParent(control));
  if (d != nullptr) d->lastFocus = control;
}

}  // namespace ui

using ui::Lookup;

namespace {

INT_PTR RunTemplate(HINSTANCE instance, LPCDLGTEMPLATE data, size_t size, HWND owner, DLGPROC proc,
                    LPARAM param) {
  ui::DialogTemplate t;
  if (!ui::ParseDialogTemplate(data, size, &t)) return -1;
  HWND focusBefore = GetFocus();
  HWND dialog = ui::CreateDialogFromTemplate(t, instance, owner, proc, param, true);
  if (dialog == nullptr) return -1;
  INT_PTR result = ui::RunModalDialog(dialog);
  if (focusBefore && IsWindow(focusBefore) && IsWindowEnabled(focusBefore))
    SetFocus(focusBefore);
  else if (owner && IsWindow(owner) && IsWindowEnabled(owner))
    SetFocus(owner);
  return result;
}

HWND CreateTemplate(HINSTANCE instance, LPCDLGTEMPLATE data, size_t size, HWND owner, DLGPROC proc,
                    LPARAM param) {
  ui::DialogTemplate t;
  if (!ui::ParseDialogTemplate(data, size, &t)) return nullptr;
  return ui::CreateDialogFromTemplate(t, instance, owner, proc, param, false);
}

// The classic calls carry no size: a template in a loaded resource is bounded by that
// resource; any other memory is the caller's word, up to a size no template comes near.
size_t ClassicBound(const void* data) {
  constexpr size_t UNSIZED_LIMIT = 0x10000;
  DWORD n = data ? ResourceBytesFrom(data) : 0;
  return n ? n : UNSIZED_LIMIT;
}

}  // namespace

INT_PTR DialogBoxIndirectParam(HINSTANCE instance, LPCDLGTEMPLATE dialogTemplate, HWND owner,
                               DLGPROC proc, LPARAM param) {
  return RunTemplate(instance, dialogTemplate, ClassicBound(dialogTemplate), owner, proc, param);
}

INT_PTR DialogBoxIndirectParamSized(HINSTANCE instance, LPCDLGTEMPLATE dialogTemplate, DWORD size,
                                    HWND owner, DLGPROC proc, LPARAM param) {
  return RunTemplate(instance, dialogTemplate, size, owner, proc, param);
}

HWND CreateDialogIndirectParam(HINSTANCE instance, LPCDLGTEMPLATE dialogTemplate, HWND owner,
                               DLGPROC proc, LPARAM param) {
  return CreateTemplate(instance, dialogTemplate, ClassicBound(dialogTemplate), owner, proc, param);
}

HWND CreateDialogIndirectParamSized(HINSTANCE instance, LPCDLGTEMPLATE dialogTemplate, DWORD size,
                                    HWND owner, DLGPROC proc, LPARAM param) {
  return CreateTemplate(instance, dialogTemplate, size, owner, proc, param);
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
  ui::DialogState* d = Lookup(dialog);
  if (d == nullptr) return FALSE;
  d->ended = true;
  d->result = result;
  if (d->run) {
    d->run->ended = true;
    d->run->result = result;
  }
  ui::GiveOwnerBack(d);
  ShowWindow(dialog, SW_HIDE);
  // Ended while its loop waits (from a test step, say): a message wakes the loop.
  if (d->run && d->run->waiting) PostMessage(nullptr, WM_NULL, 0, 0);
  return TRUE;
}

LRESULT DefDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  ui::DialogState* d = ui::Find(dialog);
  if (d == nullptr) return DefWindowProc(dialog, msg, wParam, lParam);
  BOOL handled = d->proc ? d->proc(dialog, msg, wParam, lParam) : FALSE;
  if (msg == WM_DESTROY) {
    ui::OnDestroy(dialog);
    return DefWindowProc(dialog, msg, wParam, lParam);
  }
  if (handled) return handled;
  // The procedure may have destroyed the dialog.
  d = Lookup(dialog);
  if (d == nullptr) return DefWindowProc(dialog, msg, wParam, lParam);
  return ui::DefaultHandling(dialog, d, msg, wParam, lParam);
}

BOOL MapDialogRect(HWND dialog, RECT* rect) {
  ui::DialogState* d = Lookup(dialog);
  if (d == nullptr || rect == nullptr) return FALSE;
  rect->left = ui::MulDiv(rect->left, d->baseX, 4);
  rect->right = ui::MulDiv(rect->right, d->baseX, 4);
  rect->top = ui::MulDiv(rect->top, d->baseY, 8);
  rect->bottom = ui::MulDiv(rect->bottom, d->baseY, 8);
  return TRUE;
}

void ui::ResetDialogs() {
  ui::dialogs.clear();
  ui::pending.reset();
}
