// A headless screen with one top-level window that records what its command bands tell
// it: commands, notifications, help and close requests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/commctrl.h"
#include "platform/headless.h"
#include "platform/window.h"

struct Received {
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
  int code;       // NMHDR.code of a WM_NOTIFY
  UINT_PTR from;  // NMHDR.idFrom of a WM_NOTIFY
};

class ControlsTest : public ::testing::Test {
 public:
  // Everything the parent got.
  static std::vector<Received>& Log();

 protected:
  void SetUp() override;
  void TearDown() override;

  // Creates the bands with one band per width (each with a command bar).
  HWND MakeBands(std::vector<UINT> widths);

  // The commands the parent got, and how many of one message.
  std::vector<int> Commands() const;
  int CountOf(UINT msg) const;

  // The centre of a toolbar item or a menu title, on the screen.
  static POINT ItemCentre(HWND bar, int index);
  // The centre of an item of the popup menu that is open now.
  static POINT MenuItemCentre(HMENU popup, int position);
  static void Tap(POINT at);

  // The popup menu window and the tooltip window now shown, or null.
  static HWND OpenMenu();
  static HWND OpenTip();
  static std::u16string TextOf(HWND hwnd);

  HWND parent = nullptr;
  HWND bands = nullptr;
};
