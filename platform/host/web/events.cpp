// The browser host's input: the page's events (page.js queues them) as host events, the
// stylus through the picture's place in the page, the page's new sizes, a page hidden, left
// or frozen as Suspend (storage.js), the clock, and the wait, which gives the page back until
// an event comes or the timeout passes: an idle page runs nothing.
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <deque>

#include "platform/host/web/state.h"
#include "platform/screen.h"
#include "platform/window.h"

// The next queued event of the page into words[6]: kind, x, y, key, character, wheel.
EM_JS(bool, tessel_web_take, (int* words), { return Module.tesselPage.take(words); });
// Sleeps until the page queues an event or `ms` milliseconds pass (never, below 0).
EM_ASYNC_JS(void, tessel_web_sleep, (double ms), { await Module.tesselPage.sleep(ms); });
EM_JS(int, tessel_web_page_width, (), { return Module.tesselPage.size()[0]; });
EM_JS(int, tessel_web_page_height, (), { return Module.tesselPage.size()[1]; });
// The page's device pixels per CSS pixel, in thousandths.
EM_JS(int, tessel_web_page_ratio, (), { return Module.tesselPage.size()[2]; });

namespace web {
namespace {

std::deque<HostEvent> pending;  // translated, not yet taken

HostEvent Event(HostEventKind kind) {
  HostEvent e{kind};
  e.time = Now();
  return e;
}

void Pointer(HostEventKind kind, int px, int py) {
  HostEvent e = Event(kind);
  if (PointerOnScreen(wh.picture, kind, px, py, &wh.buttonDown, &e.x, &e.y)) pending.push_back(e);
}

// Device pixels per CSS pixel from the page's thousandths; 1 for anything not above 0.
double RatioOf(int thousandths) {
  return thousandths > 0 ? thousandths / 1000.0 : 1.0;
}

// The page has a new size or pixel ratio: the screen becomes the supported one that fits it
// best, by the rule a resized window on the desktop follows, at the page's pixel ratio.
void Resized(int pageWidth, int pageHeight, int ratioThousandths) {
  wh.pageWidth = pageWidth;
  wh.pageHeight = pageHeight;
  wh.pixelRatio = RatioOf(ratioThousandths);
  if (!FitPage()) return;
  HostEvent e = Event(HostEventKind::Resize);
  e.x = wh.width;
  e.y = wh.height;
  pending.push_back(e);
}

void Translate(const int* w) {
  auto kind = static_cast<HostEventKind>(w[0]);
  switch (w[0]) {
    case PAGE_RESIZED:
      Resized(w[1], w[2], w[3]);
      return;
    case static_cast<int>(HostEventKind::Press):
    case static_cast<int>(HostEventKind::Move):
    case static_cast<int>(HostEventKind::Release):
      Pointer(kind, w[1], w[2]);
      return;
    case static_cast<int>(HostEventKind::KeyDown):
    case static_cast<int>(HostEventKind::KeyUp): {
      HostEvent k = Event(kind);
      k.key = static_cast<UINT>(w[3]);
      if (kind == HostEventKind::KeyDown) k.ch = KeyPressChar(k.key);
      pending.push_back(k);
      return;
    }
    case static_cast<int>(HostEventKind::Char): {
      HostEvent c = Event(kind);
      c.ch = static_cast<char16_t>(w[4]);
      pending.push_back(c);
      return;
    }
    case static_cast<int>(HostEventKind::FocusIn):
    case static_cast<int>(HostEventKind::FocusOut):
    case static_cast<int>(HostEventKind::Suspend):  // the page is hidden or frozen
      pending.push_back(Event(kind));
      return;
    case static_cast<int>(HostEventKind::Wheel): {
      HostEvent e = Event(kind);
      e.wheel = w[5];
      pending.push_back(e);
      return;
    }
    default:
      return;  // nothing else comes from the page
  }
}

bool TakePending(HostEvent* event) {
  int words[6];
  while (pending.empty() && tessel_web_take(words)) Translate(words);
  if (pending.empty()) return false;
  *event = pending.front();
  pending.pop_front();
  return true;
}

}  // namespace

DWORD Now() {
  return static_cast<DWORD>(std::llround(emscripten_get_now() - wh.start));
}

void ScreenSize(int* width, int* height) {
  *width = wh.width;
  *height = wh.height;
}

void MeasurePage(int* width, int* height, double* pixelRatio) {
  *width = tessel_web_page_width();
  *height = tessel_web_page_height();
  *pixelRatio = RatioOf(tessel_web_page_ratio());
}

bool Poll(HostEvent* event) {
  return TakePending(event);
}

HostWait Wait(HostEvent* event, DWORD timeoutMs) {
  DWORD begin = Now();
  for (;;) {
    if (TakePending(event)) return HostWait::Event;
    if (timeoutMs == HOST_WAIT_FOREVER) {
      tessel_web_sleep(-1);
      continue;
    }
    DWORD spent = Now() - begin;
    if (spent >= timeoutMs) return HostWait::Timeout;
    tessel_web_sleep(static_cast<double>(timeoutMs - spent));
  }
}

}  // namespace web
