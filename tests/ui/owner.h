// The plain window that owns a test's dialogs and message boxes.
#pragma once

#include "platform/gdi.h"
#include "platform/headless.h"
#include "platform/window.h"

inline LRESULT OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Starts a 480×240 headless screen showing one plain window, settled, and returns it.
inline HWND StartWithOwner() {
  headless::Start(480, 240);
  WNDCLASS wc{};
  wc.lpfnWndProc = OwnerProc;
  wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
  wc.lpszClassName = u"Owner";
  RegisterClass(&wc);
  HWND owner = CreateWindow(u"Owner", u"Owner", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
  headless::RunUntilIdle();
  return owner;
}
