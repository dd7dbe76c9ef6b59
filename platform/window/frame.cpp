// The non-client area: borders, raised dialog frames, client edges and the caption bar
// with its title and its close and OK buttons, in the classic grey 3-D look.
#include <algorithm>

#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/window/internal.h"

namespace {

using namespace wm;

// Caption buttons: sizes and the gap around them.
constexpr int BUTTON_HEIGHT = 14;
constexpr int CLOSE_WIDTH = 16;
constexpr int OK_WIDTH = 22;
constexpr int BUTTON_GAP = 2;
constexpr int TITLE_INDENT = 4;

// Created by CaptionFont on the first caption drawn and kept; ResetFrameResources deletes it and
// sets it back to null, so the next caption creates it again.
HFONT captionFont = nullptr;

bool HasCaption(const Wnd* w) {
  return (w->style & WS_CAPTION) == WS_CAPTION;
}

// DS_MODALFRAME gives a raised frame only to a top-level window; a child needs WS_DLGFRAME or
// WS_EX_DLGMODALFRAME.
bool HasRaisedFrame(const Wnd* w) {
  return (w->style & WS_DLGFRAME) || (w->exStyle & WS_EX_DLGMODALFRAME) ||
         (!IsChildWindow(w) && (w->style & DS_MODALFRAME));
}

// A raised frame takes precedence over WS_BORDER, so a window with both gets DLGFRAME_WIDTH, not
// the sum.
int OuterFrame(const Wnd* w) {
  if (HasRaisedFrame(w)) return DLGFRAME_WIDTH;
  return (w->style & WS_BORDER) ? BORDER_WIDTH : 0;
}

// The window's rectangle moved to the origin: every frame part below is measured from the window's
// own top-left corner.
RECT Size(const Wnd* w) {
  return {0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
}

// The caption sits inside the outer frame, CAPTION_HEIGHT tall, between the side frames.
RECT CaptionBar(const Wnd* w) {
  int b = OuterFrame(w);
  RECT size = Size(w);
  return {b, b, size.right - b, b + CAPTION_HEIGHT};
}

RECT CloseButton(const Wnd* w) {
  RECT bar = CaptionBar(w);
  // Without WS_SYSMENU the close button is an empty rectangle at the bar's right end, so Button
  // draws nothing, hit tests miss it, and OkButton still has an edge to line up against.
  if (!(w->style & WS_SYSMENU)) return {bar.right, bar.top, bar.right, bar.top};
  int top = bar.top + (CAPTION_HEIGHT - BUTTON_HEIGHT) / 2;
  return {bar.right - BUTTON_GAP - CLOSE_WIDTH, top, bar.right - BUTTON_GAP, top + BUTTON_HEIGHT};
}

RECT OkButton(const Wnd* w) {
  RECT close = CloseButton(w);
  // OK sits BUTTON_GAP left of the close button, or of the bar's end when there is none; with
  // bar.right 200, close spans 182 to 198 and OK 158 to 180.
  int right = (close.right > close.left) ? close.left - BUTTON_GAP : close.right - BUTTON_GAP;
  if (!(w->exStyle & WS_EX_CAPTIONOKBTN)) return {right, close.top, right, close.top};
  int top = CaptionBar(w).top + (CAPTION_HEIGHT - BUTTON_HEIGHT) / 2;
  return {right - OK_WIDTH, top, right, top + BUTTON_HEIGHT};
}

// Half-open: the right and bottom edges lie outside.
bool Inside(const RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

void Fill(HDC hdc, int left, int top, int right, int bottom, int color) {
  RECT r{left, top, right, bottom};
  FillRect(hdc, &r, GetSysColorBrush(color));
}

// One ring of one pixel: top and left in one colour, bottom and right in the other.
void Ring(HDC hdc, const RECT& r, int topLeft, int bottomRight) {
  // The top and left strokes stop one pixel short, so both far corners take the bottom-right
  // colour.
  Fill(hdc, r.left, r.top, r.right - 1, r.top + 1, topLeft);
  Fill(hdc, r.left, r.top, r.left + 1, r.bottom - 1, topLeft);
  Fill(hdc, r.left, r.bottom - 1, r.right, r.bottom, bottomRight);
  Fill(hdc, r.right - 1, r.top, r.right, r.bottom, bottomRight);
}

RECT Shrink(RECT r, int by) {
  return {r.left + by, r.top + by, r.right - by, r.bottom - by};
}

HFONT CaptionFont() {
  if (captionFont == nullptr) {
    LOGFONT lf{};
    // A negative height asks GDI for an 11-pixel character height rather than cell height.
    lf.lfHeight = -11;
    lf.lfWeight = FW_BOLD;
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    const char16_t face[] = u"MS Sans Serif";
    // The copy includes the array's terminating zero.
    std::copy(std::begin(face), std::end(face), lf.lfFaceName);
    captionFont = CreateFontIndirect(&lf);
  }
  return captionFont;
}

void Text(HDC hdc, const std::u16string& text, RECT r, UINT format, COLORREF color) {
  // The font, colour and background mode are restored afterwards, leaving the caller's surface as
  // it was.
  HGDIOBJ oldFont = SelectObject(hdc, CaptionFont());
  COLORREF oldColor = SetTextColor(hdc, color);
  int oldMode = SetBkMode(hdc, TRANSPARENT);
  DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &r,
           format | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  SetBkMode(hdc, oldMode);
  SetTextColor(hdc, oldColor);
  SelectObject(hdc, oldFont);
}

void Button(HDC hdc, const RECT& r, bool pressed, bool ok) {
  // An empty rectangle means the window has no such button.
  if (r.right <= r.left) return;
  Fill(hdc, r.left, r.top, r.right, r.bottom, COLOR_BTNFACE);
  // Pressed swaps the ring colours so the face looks sunk, and the content moves one pixel right
  // and down.
  if (pressed) {
    Ring(hdc, r, COLOR_3DDKSHADOW, COLOR_BTNHIGHLIGHT);
    Ring(hdc, Shrink(r, 1), COLOR_BTNSHADOW, COLOR_3DLIGHT);
  } else {
    Ring(hdc, r, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW);
    Ring(hdc, Shrink(r, 1), COLOR_3DLIGHT, COLOR_BTNSHADOW);
  }
  int shift = pressed ? 1 : 0;
  if (ok) {
    RECT face{r.left + shift, r.top + shift, r.right + shift, r.bottom + shift};
    Text(hdc, u"OK", face, DT_CENTER, GetSysColor(COLOR_BTNTEXT));
    return;
  }
  // A cross of two strokes two pixels wide.
  int cx = (r.left + r.right) / 2 - 1 + shift, cy = (r.top + r.bottom) / 2 - 1 + shift;
  // Each step fills a 2-by-1 run one pixel further along each diagonal: seven rows per stroke,
  // from cx-3 to cx+4 across.
  for (int i = 0; i < 7; ++i) {
    Fill(hdc, cx - 3 + i, cy - 3 + i, cx - 1 + i, cy - 2 + i, COLOR_BTNTEXT);
    Fill(hdc, cx + 3 - i, cy - 3 + i, cx + 5 - i, cy - 2 + i, COLOR_BTNTEXT);
  }
}

void DrawCaption(HDC hdc, const Wnd* w) {
  RECT bar = CaptionBar(w);
  Wnd* top = TopLevelOf(const_cast<Wnd*>(w));
  // A child's caption shows as active whenever its top-level window is the active one.
  bool active = top != nullptr && state->active == top->handle;
  Fill(hdc, bar.left, bar.top, bar.right, bar.bottom,
       active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
  RECT close = CloseButton(w), ok = OkButton(w);
  Button(hdc, close, w->pressedButton == HTCLOSE, false);
  Button(hdc, ok, w->pressedButton == HTOKBUTTON, true);
  // The title stops BUTTON_GAP before the leftmost button; an absent button's left equals the
  // bar's end or the other button's left.
  int textRight = std::min({bar.right, close.left, ok.left}) - BUTTON_GAP;
  RECT title{bar.left + TITLE_INDENT, bar.top, textRight, bar.bottom};
  Text(hdc, w->title, title, DT_LEFT,
       GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
}

}  // namespace

namespace wm {

// Left, top, right and bottom widths of the non-client area; a raised frame with caption and
// client edge has top DLGFRAME_WIDTH + EDGE_WIDTH + CAPTION_HEIGHT.
RECT FrameInsets(const Wnd* w) {
  int b = OuterFrame(w);
  if (w->exStyle & WS_EX_CLIENTEDGE) b += EDGE_WIDTH;
  return {b, b + (HasCaption(w) ? CAPTION_HEIGHT : 0), b, b};
}

void PaintFrame(Wnd* w) {
  // Cleared first, so a window with nothing to draw is not revisited.
  w->frameDirty = false;
  RECT insets = FrameInsets(w);
  // Left and right insets are equal, so a zero left with a zero top means no frame and no caption.
  if (insets.left == 0 && insets.top == 0) return;
  Wnd* top = TopLevelOf(w);
  if (top == nullptr || top->surface == nullptr) return;
  POINT origin = WindowOriginOnSurface(w);
  RECT clip{origin.x, origin.y, origin.x + (w->rect.right - w->rect.left),
            origin.y + (w->rect.bottom - w->rect.top)};
  // A child's frame is also clipped to its parent's client area, so it never paints over the
  // parent's own frame.
  if (Wnd* parent = IsChildWindow(w) ? Find(w->parent) : nullptr) {
    RECT limit = ClientClipOnSurface(parent);
    clip = {std::max(clip.left, limit.left), std::max(clip.top, limit.top),
            std::min(clip.right, limit.right), std::min(clip.bottom, limit.bottom)};
  }
  if (clip.right <= clip.left || clip.bottom <= clip.top) return;
  HDC hdc = CreateSurfaceDC(top->surface.get(), origin, clip);
  if (hdc == nullptr) return;
  RECT r = Size(w);
  if (HasRaisedFrame(w)) {
    Ring(hdc, r, COLOR_3DLIGHT, COLOR_3DDKSHADOW);
    Ring(hdc, Shrink(r, 1), COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
    Ring(hdc, Shrink(r, 2), COLOR_BTNFACE, COLOR_BTNFACE);
  } else if (w->style & WS_BORDER) {
    Ring(hdc, r, COLOR_WINDOWFRAME, COLOR_WINDOWFRAME);
  }
  if (HasCaption(w)) DrawCaption(hdc, w);
  if (w->exStyle & WS_EX_CLIENTEDGE) {
    RECT edge{insets.left - EDGE_WIDTH, insets.top - EDGE_WIDTH,
              r.right - insets.right + EDGE_WIDTH, r.bottom - insets.bottom + EDGE_WIDTH};
    Ring(hdc, edge, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
    Ring(hdc, Shrink(edge, 1), COLOR_3DDKSHADOW, COLOR_3DLIGHT);
  }
  DeleteDC(hdc);
  MarkScreenDirty();
}

int NonClientHit(const Wnd* w, POINT screen) {
  POINT origin{w->rect.left, w->rect.top};
  // A child's rect is relative to its parent's client origin, so that origin is added to reach
  // screen coordinates.
  if (Wnd* parent = IsChildWindow(w) ? Find(w->parent) : nullptr) {
    POINT base = ClientOriginOnScreen(parent);
    origin = {base.x + w->rect.left, base.y + w->rect.top};
  }
  POINT p{screen.x - origin.x, screen.y - origin.y};
  RECT size = Size(w);
  if (!Inside(size, p)) return HTNOWHERE;
  RECT insets = FrameInsets(w);
  RECT client{insets.left, insets.top, size.right - insets.right, size.bottom - insets.bottom};
  if (Inside(client, p)) return HTCLIENT;
  if (HasCaption(w) && Inside(CaptionBar(w), p)) {
    if (Inside(CloseButton(w), p)) return HTCLOSE;
    if (Inside(OkButton(w), p)) return HTOKBUTTON;
    return HTCAPTION;
  }
  // Frames and the client edge all answer HTBORDER.
  return HTBORDER;
}

void PressNonClient(Wnd* w, int hit) {
  // Only the caption buttons are tracked; a press on the caption or a border does nothing.
  if (hit != HTCLOSE && hit != HTOKBUTTON) return;
  // While this is set, pointer input skips hit testing until the release reaches ReleaseNonClient.
  state->nonClientWindow = w->handle;
  w->pressedButton = hit;
  w->frameDirty = true;
}

void ReleaseNonClient(POINT screen) {
  Wnd* w = Find(state->nonClientWindow);
  state->nonClientWindow = nullptr;
  if (w == nullptr) return;
  int pressed = w->pressedButton;
  w->pressedButton = 0;
  w->frameDirty = true;
  // Releasing off the pressed button, or over a disabled window, only cancels the press.
  if (pressed == 0 || NonClientHit(w, screen) != pressed || !IsEnabledChain(w)) return;
  // Posted rather than sent: the window acts on the button once this input is handled.
  if (pressed == HTCLOSE)
    PostMessage(w->handle, WM_CLOSE, 0, 0);
  else
    PostMessage(w->handle, WM_COMMAND, MAKEWPARAM(IDOK, 0), 0);
}

// Called to drop the caption font; safe to call when none was created.
void ResetFrameResources() {
  if (captionFont != nullptr) DeleteObject(captionFont);
  captionFont = nullptr;
}

}  // namespace wm
