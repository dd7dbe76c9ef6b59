// The text conversions shared by the platform, the hosts and the tools.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/utf.h"

namespace {

// Each byte of a bad sequence becomes its own U+FFFD in every invalid case below, and a good byte
// after a bad lead, such as the '(' of LeadWithoutContinuation, is still read as itself.
struct Utf8Case {
  const char* name;
  std::string utf8;
  std::u16string lenient;  // what the host makes of it
  bool valid;              // whether the runner accepts it
};

// The names become the test names, so each must be unique and hold only letters, digits and
// underscores, as gtest requires of parameter names.
const Utf8Case utf8Cases[] = {
    {"Empty", "", u"", true},
    {"Ascii", "n", u"n", true},
    {"Umlaut", "M\xC3\xBChle", u"Mühle", true},
    {"ThreeBytes", "\xE2\x82\xAC", u"€", true},
    {"SurrogatePair", "\xF0\x9F\x98\x80", u"\U0001F600", true},
    {"CutShort", "a\xC3", u"a\uFFFD", false},
    {"LoneContinuation", "\x80z", u"\uFFFDz", false},
    {"Overlong", "\xC0\xAF", u"\uFFFD\uFFFD", false},
    {"EncodedSurrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", false},
    {"BeyondUnicode", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", false},
    {"LastCodePoint", "\xF4\x8F\xBF\xBF", u"\U0010FFFF", true},
    {"FirstBeyondBmp", "\xF0\x90\x80\x80", u"\U00010000", true},
    {"LastOfBmp", "\xEF\xBF\xBF", u"\uFFFF", true},
    {"FourBytesBetweenText",
     "a\xF0\x9F\x98\x80"
     "b",
     u"a\U0001F600b", true},
    {"FourBytesCutShort", "\xF0\x9F\x98", u"\uFFFD\uFFFD\uFFFD", false},
    {"OverlongThreeBytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD", false},
    {"OverlongFourBytes", "\xF0\x80\x80\xAF", u"\uFFFD\uFFFD\uFFFD\uFFFD", false},
    {"OverlongNul", "\xC0\x80", u"\uFFFD\uFFFD", false},
    {"EncodedLowSurrogate", "\xED\xB0\x80", u"\uFFFD\uFFFD\uFFFD", false},
    {"EncodedSurrogatePair", "\xED\xA0\xBD\xED\xB8\x80", std::u16string(6, u'\uFFFD'), false},
    {"FiveByteLead", "\xF8\x88\x80\x80\x80", std::u16string(5, u'\uFFFD'), false},
    {"ByteFF",
     "a\xFF"
     "b",
     u"a\uFFFDb", false},
    {"LeadWithoutContinuation", "\xC3(", u"\uFFFD(", false},
};

// A case by its name: the text's raw bytes would make the test's name.
void PrintTo(const Utf8Case& c, std::ostream* os) {
  *os << c.name;
}

class Utf8Test : public testing::TestWithParam<Utf8Case> {};

// The lenient decoder is always checked. The strict one must answer exactly `valid`. Only valid
// text must come back byte for byte from UTF-8 to UTF-16 and back, since replacement characters
// cannot round-trip.
TEST_P(Utf8Test, DecodesOrRefuses) {
  const Utf8Case& c = GetParam();
  EXPECT_EQ(Utf8ToUtf16(c.utf8), c.lenient);
  std::u16string strict;
  // When the strict decoder refuses, whatever it left in `strict` is not checked.
  EXPECT_EQ(Utf8ToUtf16Strict(c.utf8, &strict), c.valid);
  if (c.valid) {
    EXPECT_EQ(strict, c.lenient);
    EXPECT_EQ(Utf16ToUtf8(strict), c.utf8);
  }
}

// The lambda names each instance after its case instead of its index.
INSTANTIATE_TEST_SUITE_P(Text, Utf8Test, testing::ValuesIn(utf8Cases),
                         [](const testing::TestParamInfo<Utf8Case>& info) {
                           return std::string(info.param.name);
                         });

// A high surrogate with no low one after it is written as U+FFFD's three UTF-8 bytes, and the 'x'
// after it is still written.
TEST(Utf16ToUtf8, LoneSurrogateBecomesReplacement) {
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, u'\xD800') + u"x"), "\xEF\xBF\xBDx");
}

// UTF-16 the other way, and step by step as the text drawing and the help layout read it.
struct Utf16Case {
  const char* name;
  std::u16string utf16;
  // Each lone surrogate becomes the three UTF-8 bytes of U+FFFD.
  std::string lenient;               // U+FFFD for each lone surrogate
  bool valid;                        // whether the strict conversion accepts it
  // ReadUtf16 is called once for each entry here, each call moving the index on by the units it
  // used.
  std::vector<char32_t> codePoints;  // what ReadUtf16 reads, one call each
};

// Together they form one surrogate pair, so a case can build pairs, reversed pairs and lone halves
// from the same two units.
const char16_t HIGH = 0xD83D, LOW = 0xDE00;  // U+1F600 as a pair

const Utf16Case utf16Cases[] = {
    {"Empty", u"", "", true, {}},
    {"Bmp", u"M\u00FC\u20AC", "M\xC3\xBC\xE2\x82\xAC", true, {u'M', 0xFC, 0x20AC}},
    {"Pair", {HIGH, LOW}, "\xF0\x9F\x98\x80", true, {0x1F600}},
    {"PairsAndText",
     {u'a', HIGH, LOW, HIGH, LOW, u'b'},
     "a\xF0\x9F\x98\x80\xF0\x9F\x98\x80"
     "b",
     true,
     {u'a', 0x1F600, 0x1F600, u'b'}},
    {"LastCodePoint", {0xDBFF, 0xDFFF}, "\xF4\x8F\xBF\xBF", true, {0x10FFFF}},
    {"HighAtEnd", {u'a', HIGH}, "a\xEF\xBF\xBD", false, {u'a', 0xFFFD}},
    {"HighBeforeText",
     {HIGH, u'b'},
     "\xEF\xBF\xBD"
     "b",
     false,
     {0xFFFD, u'b'}},
    {"LowAlone",
     {LOW, u'b'},
     "\xEF\xBF\xBD"
     "b",
     false,
     {0xFFFD, u'b'}},
    {"PairReversed", {LOW, HIGH}, "\xEF\xBF\xBD\xEF\xBF\xBD", false, {0xFFFD, 0xFFFD}},
    {"TwoHighsThenLow",
     {HIGH, HIGH, LOW},
     "\xEF\xBF\xBD\xF0\x9F\x98\x80",
     false,
     {0xFFFD, 0x1F600}},
};

void PrintTo(const Utf16Case& c, std::ostream* os) {
  *os << c.name;
}

class Utf16Test : public testing::TestWithParam<Utf16Case> {};

TEST_P(Utf16Test, EncodesOrRefuses) {
  const Utf16Case& c = GetParam();
  EXPECT_EQ(Utf16ToUtf8(c.utf16), c.lenient);
  std::string strict;
  EXPECT_EQ(Utf16ToUtf8Strict(c.utf16, &strict), c.valid);
  if (c.valid) {
    EXPECT_EQ(strict, c.lenient);
    EXPECT_EQ(Utf8ToUtf16(strict), c.utf16);
  }
  std::vector<char32_t> read;
  // The loop ends only because each call moves i on by one or two units. In TwoHighsThenLow the
  // first HIGH has no LOW after it, so it reads 0xFFFD and moves on by one, and then HIGH LOW
  // reads 0x1F600 and moves on by two.
  for (size_t i = 0; i < c.utf16.size();) read.push_back(ReadUtf16(c.utf16, &i));
  EXPECT_EQ(read, c.codePoints);
}

INSTANTIATE_TEST_SUITE_P(Text, Utf16Test, testing::ValuesIn(utf16Cases),
                         [](const testing::TestParamInfo<Utf16Case>& info) {
                           return std::string(info.param.name);
                         });

// ReadUtf8 steps over one sequence at a time and stays put on a bad one, as the resource
// compiler's lexer needs for its error's position.
TEST(ReadUtf8, StepsOverOneSequenceOrStaysPut) {
  // This is one ASCII byte, a two-byte sequence, a four-byte sequence and then a bad pair, so the
  // byte offsets after each good read are 1, 3 and 7.
  const std::string text = "a\xC3\xBC\xF0\x9F\x98\x80\xC0\xAF";
  size_t pos = 0;
  char32_t cp = 0;
  const std::pair<char32_t, size_t> steps[] = {{u'a', 1}, {0xFC, 3}, {0x1F600, 7}};
  for (const auto& [want, after] : steps) {
    ASSERT_TRUE(ReadUtf8(text, &pos, &cp));
    EXPECT_EQ(cp, want);
    EXPECT_EQ(pos, after);
  }
  // The marker shows whether a failed read writes cp: it must still be 0x41 afterwards.
  cp = 0x41;
  EXPECT_FALSE(ReadUtf8(text, &pos, &cp));
  // On the bad sequence the position stays at its first byte, offset 7.
  EXPECT_EQ(pos, 7u);
  EXPECT_EQ(cp, 0x41u);
}

TEST(AppendUtf16, WritesAPairBeyondTheBmp) {
  std::u16string out;
  for (char32_t cp : {char32_t{0x41}, char32_t{0xFFFF}, char32_t{0x10000}, char32_t{0x10FFFF}})
    AppendUtf16(cp, &out);
  // 0xFFFF stays one unit, while 0x10000 and 0x10FFFF, the first and last code points beyond the
  // BMP, become the lowest and highest surrogate pairs.
  EXPECT_EQ(out, (std::u16string{0x41, 0xFFFF, 0xD800, 0xDC00, 0xDBFF, 0xDFFF}));
}

}  // namespace
