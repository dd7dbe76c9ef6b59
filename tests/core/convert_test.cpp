// The text conversions shared by the hosts and the runner.
#include "platform/core/convert.h"

#include <gtest/gtest.h>

namespace {

struct Utf8Case {
  const char* name;
  std::string utf8;
  std::u16string lenient;  // what the host makes of it
  bool valid;              // whether the runner accepts it
};

const Utf8Case utf8Cases[] = {
    {"Ascii", "n", u"n", true},
    {"Umlaut", "M\xC3\xBChle", u"Mühle", true},
    {"ThreeBytes", "\xE2\x82\xAC", u"€", true},
    {"SurrogatePair", "\xF0\x9F\x98\x80", u"\U0001F600", true},
    {"CutShort", "a\xC3", u"a\uFFFD", false},
    {"LoneContinuation", "\x80z", u"\uFFFDz", false},
    {"Overlong", "\xC0\xAF", u"\uFFFD\uFFFD", false},
    {"EncodedSurrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", false},
    {"BeyondUnicode", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", false},
};

class Utf8Test : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Test, DecodesOrRefuses) {
  const Utf8Case& c = GetParam();
  EXPECT_EQ(Utf8ToUtf16(c.utf8), c.lenient);
  std::u16string strict;
  EXPECT_EQ(Utf8ToUtf16Strict(c.utf8, &strict), c.valid);
  if (c.valid) {
    EXPECT_EQ(strict, c.lenient);
    EXPECT_EQ(Utf16ToUtf8(strict), c.utf8);
  }
}

INSTANTIATE_TEST_SUITE_P(Text, Utf8Test, testing::ValuesIn(utf8Cases),
                         [](const testing::TestParamInfo<Utf8Case>& info) {
                           return std::string(info.param.name);
                         });

TEST(Utf16ToUtf8, LoneSurrogateBecomesReplacement) {
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, u'\xD800') + u"x"), "\xEF\xBF\xBDx");
}

struct SizeCase {
  const char* text;
  bool ok;
  int width, height;
};

TEST(ParseScreenSize, AcceptsOnlyWholeSidesWithinTheLimits) {
  const SizeCase cases[] = {
      {"480x240", true, 480, 240}, {"240X320", true, 240, 320}, {"160x4096", true, 160, 4096},
      {"159x240", false, 0, 0},    {"480x4097", false, 0, 0},   {"480", false, 0, 0},
      {"x240", false, 0, 0},       {"480x", false, 0, 0},       {"-480x240", false, 0, 0},
      {"480x240x1", false, 0, 0},  {"4 80x240", false, 0, 0},   {"0000480x240", false, 0, 0},
  };
  for (const SizeCase& c : cases) {
    int w = -1, h = -1;
    EXPECT_EQ(ParseScreenSize(c.text, &w, &h), c.ok) << c.text;
    EXPECT_EQ(w, c.ok ? c.width : -1) << c.text;
    EXPECT_EQ(h, c.ok ? c.height : -1) << c.text;
  }
}

}  // namespace
