// A window class that records every message it gets, so that tests can compare the
// sequence with the one expected, and a fixture that runs each test on a fresh headless
// platform.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/window.h"

struct Seen {
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};

// One expected message; wParam and lParam are compared only when given.
struct Expect {
  HWND hwnd;
  UINT msg;
  std::optional<WPARAM> wParam = std::nullopt;
  std::optional<LPARAM> lParam = std::nullopt;
};

// Runs before the default procedure; returns a result to answer the message itself.
using Hook = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

constexpr const char16_t* RECORDER = u"Recorder";
constexpr const char16_t* RECORDER_DBL = u"RecorderDbl";

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A window of the recording class; top-level unless style has WS_CHILD.
  HWND Make(const char* name, DWORD style, int x, int y, int w, int h, HWND parent = nullptr,
            int id = 0, const char16_t* cls = RECORDER, DWORD exStyle = 0);
  // The messages seen since the last call, leaving out those in `ignore`.
  std::vector<Seen> Take(std::vector<UINT> ignore = {});
  // Compares what was seen since the last Take with the expected sequence.
  void ExpectMessages(const std::vector<Expect>& expected, std::vector<UINT> ignore = {});
  // The messages seen, only those of the given kinds.
  std::vector<Seen> TakeOnly(std::vector<UINT> kinds);
  std::string Describe(HWND hwnd, UINT msg, std::optional<WPARAM> w, std::optional<LPARAM> l) const;

  Hook hook;
};

extern WindowTest* currentTest;
extern std::vector<Seen> seen;
