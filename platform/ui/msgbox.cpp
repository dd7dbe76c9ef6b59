// Message boxes: a modal dialog sized to its text, with a picture and the buttons of its
// type, centred on the screen. A host that records boxes or answers them itself (the
// headless one) is told of each; the shared code keeps only the boxes open now.
#include <algorithm>
#include <vector>

#include "platform/host.h"
#include "platform/language.h"
#include "platform/ui/internal.h"
#include "platform/ui/look.h"

namespace {

struct ButtonSpec {
  int id;
  LPCWSTR label;
};

// The buttons speak the user's language, as the language component the program loads does:
// English for English, German (the program's own) for every other.
struct ButtonWords {
  ButtonSpec ok, cancel, yes, no, abort, retry, ignore;
};
constexpr ButtonWords GERMAN_BUTTONS{
    {IDOK, u"OK"},
    {IDCANCEL, u"Abbrechen"},
    {IDYES, u"&Ja"},
    {IDNO, u"&Nein"},
    {IDABORT, u"&Abbrechen"},
    {IDRETRY, u"&Wiederholen"},
    {IDIGNORE, u"&Ignorieren"},
};
constexpr ButtonWords ENGLISH_BUTTONS{
    {IDOK, u"OK"},        {IDCANCEL, u"Cancel"}, {IDYES, u"&Yes"},       {IDNO, u"&No"},
    {IDABORT, u"&Abort"}, {IDRETRY, u"&Retry"},  {IDIGNORE, u"&Ignore"},
};

// Layout in dialog units of the box's font.
constexpr int MARGIN_DU = 7;
constexpr int GAP_DU = 4;
constexpr int BUTTON_W_DU = 50;
constexpr int BUTTON_H_DU = 14;
constexpr int ICON_GAP = 12;  // pixels between the picture and the text

struct Box {
  std::u16string text;
  UINT type;
  std::vector<ButtonSpec> buttons;
  RECT textRect{};
  POINT iconAt{};
};

std::vector<HWND> openBoxes;  // innermost last

const ButtonWords& Words() {
  return UserLanguage() == LANGUAGE_ENGLISH ? ENGLISH_BUTTONS : GERMAN_BUTTONS;
}

std::vector<ButtonSpec> ButtonsOf(UINT type) {
  const ButtonWords& w = Words();
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
      return {w.ok, w.cancel};
    case MB_ABORTRETRYIGNORE:
      return {w.abort, w.retry, w.ignore};
    case MB_YESNOCANCEL:
      return {w.yes, w.no, w.cancel};
    case MB_YESNO:
      return {w.yes, w.no};
    case MB_RETRYCANCEL:
      return {w.retry, w.cancel};
    default:
      return {w.ok};
  }
}

bool HasButton(const Box* box, int id) {
  return std::any_of(box->buttons.begin(), box->buttons.end(),
                     [id](const ButtonSpec& b) { return b.id == id; });
}

// The answer of a box closed without a choice: Cancel where there is one, else the
// harmless answer.
int CloseAnswer(const Box* box) {
  if (HasButton(box, IDCANCEL)) return IDCANCEL;
  if (HasButton(box, IDNO)) return IDNO;
  if (HasButton(box, IDABORT)) return IDABORT;
  return IDOK;
}

// Escape and the close button close a box that has Cancel or only OK; a question must be
// answered.
bool Closable(const Box* box) {
  return HasButton(box, IDCANCEL) || box->buttons.size() == 1;
}

int Du(HWND box, int du, bool horizontal) {
  RECT r{0, 0, du, du};
  MapDialogRect(box, &r);
  return horizontal ? r.right : r.bottom;
}

SIZE TextSize(HDC hdc, const std::u16string& text, int maxWidth) {
  RECT r{0, 0, maxWidth, 0};
  DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &r,
           DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
  return {r.right - r.left, r.bottom - r.top};
}

void MakeButtons(HWND hwnd, Box* box, int top, int clientW, int bw, int bh, int gap) {
  int n = static_cast<int>(box->buttons.size());
  int x = (clientW - (n * bw + (n - 1) * gap)) / 2;
  int def = static_cast<int>((box->type & MB_DEFMASK) >> 8);
  if (def >= n) def = 0;
  HFONT font = reinterpret_cast<HFONT>(SendMessage(hwnd, WM_GETFONT, 0, 0));
  HWND focus = nullptr;
  for (int i = 0; i < n; ++i) {
    DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == 0 ? WS_GROUP : 0) |
                  (i == def ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    HWND b =
        CreateWindowEx(0, u"Button", box->buttons[i].label, style, x + i * (bw + gap), top, bw, bh,
                       hwnd, reinterpret_cast<HMENU>(box->buttons[i].id), nullptr, nullptr);
    if (b == nullptr) continue;
    SendMessage(b, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (i == def) focus = b;
  }
  SendMessage(hwnd, DM_SETDEFID, static_cast<WPARAM>(box->buttons[def].id), 0);
  if (focus) SetFocus(focus);
}

// Sizes the box to its text (wrapped to three quarters of the screen), places the
// picture, the text and the buttons, and centres the box.
void LayOut(HWND hwnd, Box* box) {
  int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
  int marginX = Du(hwnd, MARGIN_DU, true), marginY = Du(hwnd, MARGIN_DU, false);
  int bw = Du(hwnd, BUTTON_W_DU, true), bh = Du(hwnd, BUTTON_H_DU, false);
  int gap = Du(hwnd, GAP_DU, true);
  bool icon = (box->type & MB_ICONMASK) != 0;
  int iconW = icon ? ui::MESSAGE_ICON_SIZE + ICON_GAP : 0;
  HDC hdc = GetDC(hwnd);
  HGDIOBJ old = SelectObject(hdc, reinterpret_cast<HFONT>(SendMessage(hwnd, WM_GETFONT, 0, 0)));
  for (const ButtonSpec& b : box->buttons)
    bw = std::max(bw, static_cast<int>(ui::MeasureLabel(hdc, b.label).cx) + 2 * gap);
  int maxText = std::max(screenW * 3 / 4 - 2 * marginX - iconW, 8 * gap);
  SIZE text = TextSize(hdc, box->text, maxText);
  SelectObject(hdc, old);
  ReleaseDC(hwnd, hdc);
  int n = static_cast<int>(box->buttons.size());
  int contentH = std::max(icon ? ui::MESSAGE_ICON_SIZE : 0, static_cast<int>(text.cy));
  int clientW = std::max(iconW + text.cx, n * bw + (n - 1) * gap) + 2 * marginX;
  int clientH = marginY + contentH + marginY + bh + marginY;
  box->iconAt = {marginX, marginY};
  int textTop = marginY + (contentH - text.cy) / 2;
  box->textRect = {marginX + iconW, textTop, marginX + iconW + text.cx, textTop + text.cy};
  RECT frame{0, 0, clientW, clientH};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLong(hwnd, GWL_EXSTYLE)));
  int w = std::min(static_cast<int>(frame.right - frame.left), screenW);
  int h = std::min(static_cast<int>(frame.bottom - frame.top), screenH);
  MoveWindow(hwnd, (screenW - w) / 2, (screenH - h) / 2, w, h, FALSE);
  RECT client;
  GetClientRect(hwnd, &client);
  MakeButtons(hwnd, box, std::min(clientH, static_cast<int>(client.bottom)) - marginY - bh,
              client.right, bw, bh, gap);
}

void PaintBox(HWND hwnd, const Box* box) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hwnd, &ps);
  if (hdc == nullptr) return;
  ui::DrawMessageIcon(hdc, box->iconAt.x, box->iconAt.y, box->type);
  int saved = SaveDC(hdc);
  SelectObject(hdc, reinterpret_cast<HFONT>(SendMessage(hwnd, WM_GETFONT, 0, 0)));
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
  RECT r = box->textRect;
  DrawText(hdc, box->text.c_str(), static_cast<int>(box->text.size()), &r,
           DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
  RestoreDC(hdc, saved);
  EndPaint(hwnd, &ps);
}

void OnCommand(HWND hwnd, const Box* box, int id) {
  if (HasButton(box, id)) {
    EndDialog(hwnd, id);
  } else if (id == IDCANCEL) {
    if (ui::IsDialogQuitting(hwnd))
      EndDialog(hwnd, CloseAnswer(box));
    else if (Closable(box))
      EndDialog(hwnd, HasButton(box, IDCANCEL) ? IDCANCEL : IDOK);
  }
}

BOOL MessageBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Box* box = reinterpret_cast<Box*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
  switch (msg) {
    case WM_INITDIALOG:
      SetWindowLongPtr(hwnd, GWLP_USERDATA, lParam);
      LayOut(hwnd, reinterpret_cast<Box*>(lParam));
      return FALSE;  // the default button has the focus
    case WM_PAINT:
      if (box == nullptr) return FALSE;
      PaintBox(hwnd, box);
      return TRUE;
    case WM_COMMAND:
      if (box != nullptr) OnCommand(hwnd, box, LOWORD(wParam));
      return TRUE;
    default:
      return FALSE;
  }
}

int RunBox(HWND owner, Box* box, LPCWSTR caption) {
  ui::DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_CENTER | DS_SETFONT |
            (Closable(box) ? WS_SYSMENU : 0);
  t.exStyle = (box->type & MB_TOPMOST) ? WS_EX_TOPMOST : 0;
  t.title = caption ? caption : u"";
  t.pointSize = 8;
  t.face = u"MS Sans Serif";
  HWND focusBefore = GetFocus();
  HWND hwnd = ui::CreateDialogFromTemplate(t, nullptr, owner, MessageBoxProc,
                                           reinterpret_cast<LPARAM>(box), true);
  if (hwnd == nullptr) return 0;
  openBoxes.push_back(hwnd);
  int answer = static_cast<int>(ui::RunModalDialog(hwnd));
  openBoxes.erase(std::remove(openBoxes.begin(), openBoxes.end(), hwnd), openBoxes.end());
  if (focusBefore && IsWindow(focusBefore) && IsWindowEnabled(focusBefore)) SetFocus(focusBefore);
  return answer;
}

}  // namespace

void ui::ResetMessageBoxes() {
  openBoxes.clear();
}

int MessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  ui::EnsureResetHook();
  Box box{text ? text : u"", type, ButtonsOf(type)};
  const Host& host = CurrentHost();
  int answer = host.messageBoxAsked != nullptr
                   ? host.messageBoxAsked(owner, box.text.c_str(), caption ? caption : u"", type)
                   : 0;
  if (answer == 0) answer = RunBox(owner, &box, caption);
  // The host may have changed while the box was open; only the one told is told again.
  const Host& after = CurrentHost();
  if (&after == &host && host.messageBoxAsked != nullptr && host.messageBoxAnswered != nullptr)
    host.messageBoxAnswered(answer);
  return answer;
}

HWND OpenMessageBox() {
  return openBoxes.empty() ? nullptr : openBoxes.back();
}
