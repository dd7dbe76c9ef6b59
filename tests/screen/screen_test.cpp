// The screen a window or page chooses and its picture, every host's: the supported screens
// at the desktop's pixel ratio and at phones' and tablets', the least and the most whole
// factor, the picture's place in a window and in a page, the way from a window pixel back
// to the screen, and the drawing brought down between whole factors.
#include "platform/screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace {

struct SizeCase {
  const char* text;
  bool ok;
  int width, height;
};

// Every field of a picture as wanted; `where` names the case.
void ExpectPicture(const Picture& got, const Picture& want, const std::string& where) {
  EXPECT_EQ(got.screenWidth, want.screenWidth) << where;
  EXPECT_EQ(got.screenHeight, want.screenHeight) << where;
  EXPECT_EQ(got.x, want.x) << where;
  EXPECT_EQ(got.y, want.y) << where;
  EXPECT_EQ(got.width, want.width) << where;
  EXPECT_EQ(got.height, want.height) << where;
  EXPECT_EQ(got.factor, want.factor) << where;
  EXPECT_EQ(got.exact, want.exact) << where;
}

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

struct FitCase {
  int windowWidth, windowHeight;  // as the desktop resized the window
  ScreenFit fit;                  // the screen and scale chosen
};

// The desktop's window, at a pixel ratio of 1.
TEST(FitScreenTest, ASupportedScreenOfTheWindowsShapeAtTheLargestWholeFactor) {
  const FitCase cases[] = {
      {960, 480, {480, 240, 2}},    // the start's window: unchanged
      {480, 240, {480, 240, 1}},    //
      {1920, 1080, {480, 240, 4}},  // fills 1920 × 960
      {1366, 768, {640, 240, 2}},   // 1280 × 480 covers more than 960 × 480
      {1080, 1920, {480, 640, 2}},  // portrait; 240 × 320 at 4 covers as much, magnified past 2
      {720, 960, {240, 320, 3}},    // a portrait start at scale 3
      {540, 760, {240, 320, 2}},    // 480 × 640 at 1 covers as much: the handheld's
      {500, 700, {240, 320, 2}},    //
      {1200, 1600, {240, 320, 5}},  // an odd factor of 240 × 320 covers more
      {960, 1280, {480, 640, 2}},   // 240 × 320 would be magnified 4 times: the larger
      {300, 700, {240, 320, 1}},    // 480 × 640 does not fit, nor 240 × 320 at 2
      {500, 500, {480, 240, 1}},    // square counts as landscape
      {481, 479, {480, 240, 1}},    //
      {3840, 2160, {480, 240, 8}},  // never beyond 8
      {1000, 250, {640, 240, 1}},   // a long strip
      {320, 240, {480, 240, 0}},    // no screen fits: the least shrunk of its shape
      {240, 320, {240, 320, 1}},    //
      {240, 240, {480, 240, 0}},    // smaller than any screen: shrunk
      {160, 160, {480, 240, 0}},    //
      {4096, 160, {480, 240, 0}},   // too low for any screen
      {160, 4096, {240, 320, 0}},   // too narrow for any screen
  };
  for (const FitCase& c : cases) {
    std::string where = std::to_string(c.windowWidth) + "x" + std::to_string(c.windowHeight);
    ScreenFit got = FitScreen(c.windowWidth, c.windowHeight, 1);
    EXPECT_EQ(got.width, c.fit.width) << where;
    EXPECT_EQ(got.height, c.fit.height) << where;
    EXPECT_EQ(got.scale, c.fit.scale) << where;
    bool supported = false;
    for (int i = 0; i < SUPPORTED_SCREEN_COUNT; ++i)
      supported |=
          SUPPORTED_SCREENS[i].width == got.width && SUPPORTED_SCREENS[i].height == got.height;
    EXPECT_TRUE(supported) << where;
    // A whole factor always fits the window.
    EXPECT_LE(got.width * got.scale, c.windowWidth) << where;
    EXPECT_LE(got.height * got.scale, c.windowHeight) << where;
  }
}

// Both orientations are reachable by resizing, each at scales 1 to 8.
// At the pixel ratios of desktops, tablets and phones too, from the least factor to the most.
TEST(FitScreenTest, EverySupportedScreenIsReachedAtEveryScale) {
  for (double ratio : {1.0, 2.0, 2.625, 3.0}) {
    int least = LeastFactor(ratio);
    for (int i = 0; i < SUPPORTED_SCREEN_COUNT; ++i) {
      ScreenSize s = SUPPORTED_SCREENS[i];
      for (int scale = least; scale <= 8 * least; ++scale) {
        ScreenFit got = FitScreen(s.width * scale, s.height * scale, ratio);
        std::string where = std::to_string(s.width) + "x" + std::to_string(s.height) + " at " +
                            std::to_string(scale) + ", ratio " + std::to_string(ratio);
        EXPECT_EQ(got.height > got.width, s.height > s.width) << where;
        EXPECT_EQ(got.width * got.scale, s.width * scale) << where;  // fills the window's width
        EXPECT_GE(got.scale, least) << where;
      }
    }
  }
}

struct PictureCase {
  int windowWidth, windowHeight;  // as the desktop resized the window
  int screenWidth, screenHeight;  // the screen chosen for it
  Picture picture;                // where it goes and how it is magnified
};

// The screen is chosen as before; its picture is the largest that fits the window, exact
// at a whole factor, else magnified to the next whole factor and brought down.
TEST(PlacePictureTest, TheLargestPictureThatFitsTheWindow) {
  const PictureCase cases[] = {
      {960, 480, 480, 240, {480, 240, 0, 0, 960, 480, 2, true}},         // the start's window
      {1920, 1080, 480, 240, {480, 240, 0, 60, 1920, 960, 4, true}},     // fills the width
      {3840, 2160, 480, 240, {480, 240, 0, 120, 3840, 1920, 8, true}},   //
      {800, 600, 800, 480, {800, 480, 0, 60, 800, 480, 1, true}},        // 800 × 480 at 1
      {1200, 400, 640, 240, {640, 240, 66, 0, 1067, 400, 2, false}},     // was 640 × 240 at 1
      {600, 400, 480, 240, {480, 240, 0, 50, 600, 300, 2, false}},       // was 480 × 240 at 1
      {1000, 500, 480, 240, {480, 240, 20, 10, 960, 480, 2, true}},      // a little past 2
      {1100, 550, 480, 240, {480, 240, 0, 0, 1100, 550, 3, false}},      // well past 2
      {961, 481, 480, 240, {480, 240, 0, 0, 960, 480, 2, true}},         // one pixel past 2
      {1366, 768, 640, 240, {640, 240, 0, 128, 1366, 512, 3, false}},    //
      {540, 760, 240, 320, {240, 320, 0, 20, 540, 720, 3, false}},       // portrait
      {500, 700, 240, 320, {240, 320, 10, 30, 480, 640, 2, true}},       // a thin frame
      {1080, 1920, 480, 640, {480, 640, 0, 240, 1080, 1440, 3, false}},  //
      {720, 960, 240, 320, {240, 320, 0, 0, 720, 960, 3, true}},         //
      {240, 240, 480, 240, {480, 240, 0, 60, 240, 120, 1, false}},       // shrunk
      {4096, 160, 480, 240, {480, 240, 1888, 0, 320, 160, 1, false}},    //
  };
  for (const PictureCase& c : cases) {
    std::string where = std::to_string(c.windowWidth) + "x" + std::to_string(c.windowHeight);
    ScreenFit fit = FitScreen(c.windowWidth, c.windowHeight, 1);
    EXPECT_EQ(fit.width, c.screenWidth) << where;
    EXPECT_EQ(fit.height, c.screenHeight) << where;
    Picture got = PlacePicture(c.windowWidth, c.windowHeight, fit.width, fit.height);
    const Picture& want = c.picture;
    ExpectPicture(got, want, where);
  }
}

// Whatever the window, the picture fits it, fills one side, keeps the screen's shape to a
// pixel and sits in the middle; a whole factor is exact.
TEST(PlacePictureTest, ThePictureFillsOneSideAndKeepsTheShape) {
  for (int i = 0; i < SUPPORTED_SCREEN_COUNT; ++i) {
    ScreenSize s = SUPPORTED_SCREENS[i];
    for (int w = 160; w <= 2000; w += 37)
      for (int h = 160; h <= 2000; h += 41) {
        Picture p = PlacePicture(w, h, s.width, s.height);
        std::string where = std::to_string(s.width) + "x" + std::to_string(s.height) + " in " +
                            std::to_string(w) + "x" + std::to_string(h);
        // Filled, or a whole factor that fills 15/16 of the side that limits it.
        if (p.exact && p.factor >= 1 && (p.width != w && p.height != h)) {
          ASSERT_TRUE(p.width * 16 >= w * 15 || p.height * 16 >= h * 15) << where;
          ASSERT_TRUE(p.width + s.width > w || p.height + s.height > h) << where;
        } else {
          ASSERT_TRUE(p.width == w || p.height == h) << where;
        }
        ASSERT_LE(p.x + p.width, w) << where;
        ASSERT_LE(p.y + p.height, h) << where;
        ASSERT_LE(std::abs(w - p.width - 2 * p.x), 1) << where;
        ASSERT_LE(std::abs(h - p.height - 2 * p.y), 1) << where;
        ASSERT_LE(
            std::abs(static_cast<long>(p.width) * s.height - static_cast<long>(p.height) * s.width),
            std::max(s.width, s.height))
            << where;
        ASSERT_EQ(p.exact, p.width == s.width * p.factor && p.height == s.height * p.factor)
            << where;
        ASSERT_LE(p.width, s.width * p.factor) << where;  // magnified, then brought down
      }
  }
}

struct PointCase {
  int windowWidth, windowHeight, screenWidth, screenHeight;
  int windowX, windowY;  // a window pixel
  int x, y;              // the screen pixel it shows
};

TEST(WindowToScreenTest, TheMouseFindsThePixelItPointsAtThroughAnyScale) {
  const PointCase cases[] = {
      {960, 480, 480, 240, 21, 41, 10, 20},      // a whole factor, as before
      {960, 480, 480, 240, 959, 479, 479, 239},  //
      {600, 400, 480, 240, 13, 75, 10, 20},      // 1.25, below a band of 50
      {600, 400, 480, 240, 0, 50, 0, 0},         // the picture's first pixel
      {600, 400, 480, 240, 599, 349, 479, 239},  // and its last
      {600, 400, 480, 240, 0, 49, 0, -1},        // the band above it
      {600, 400, 480, 240, 0, 350, 0, 240},      // and below it
      {1200, 400, 640, 240, 66, 0, 0, 0},        // 1.67, beside bands of 66
      {1200, 400, 640, 240, 65, 0, -1, 0},       //
      {1200, 400, 640, 240, 1132, 399, 639, 239}, {1200, 400, 640, 240, 1133, 0, 640, 0},  //
      {540, 760, 240, 320, 23, 66, 10, 20},      // portrait at 2.25
      {540, 760, 480, 640, 11, 42, 10, 20},      // portrait at 1.125
      {500, 700, 240, 320, 30, 70, 10, 20},      // 2, in a thin frame
      {240, 240, 480, 240, 0, 60, 1, 1},         // shrunk to a half: between 0 and 1
      {240, 240, 480, 240, 239, 179, 479, 239},  //
  };
  for (const PointCase& c : cases) {
    Picture p = PlacePicture(c.windowWidth, c.windowHeight, c.screenWidth, c.screenHeight);
    int x = 0, y = 0;
    WindowToScreen(p, c.windowX, c.windowY, &x, &y);
    std::string where = std::to_string(c.windowX) + "," + std::to_string(c.windowY) + " in " +
                        std::to_string(c.windowWidth) + "x" + std::to_string(c.windowHeight);
    EXPECT_EQ(x, c.x) << where;
    EXPECT_EQ(y, c.y) << where;
  }
}

// A picture in screen colours, one character a pixel: B black, W white, G the half of each.
std::vector<std::string> Drawn(const std::vector<std::string>& screen, int windowWidth,
                               int windowHeight) {
  int width = static_cast<int>(screen[0].size()), height = static_cast<int>(screen.size());
  std::vector<uint32_t> pixels;
  for (const std::string& row : screen)
    for (char c : row) pixels.push_back(c == 'W' ? 0xFFFFFF : 0x000000);
  Picture p = PlacePicture(windowWidth, windowHeight, width, height);
  std::vector<uint32_t> out(static_cast<size_t>(p.width) * p.height, 0x123456);
  DrawPicture(pixels.data(), p, out.data(), static_cast<size_t>(p.width));
  std::vector<std::string> rows;
  for (int y = 0; y < p.height; ++y) {
    std::string row;
    for (int x = 0; x < p.width; ++x) {
      uint32_t c = out[static_cast<size_t>(y) * p.width + x];
      row += c == 0xFFFFFF ? 'W' : c == 0 ? 'B' : c == 0x7F7F7F ? 'G' : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

TEST(DrawPictureTest, AWholeFactorIsExactAndBetweenOnlyTheEdgesAreBlended) {
  const std::vector<std::string> screen = {
      "BWBW",
      "WBWB",
  };
  // 2×: each pixel a square, nothing blended.
  EXPECT_EQ(Drawn(screen, 8, 4), (std::vector<std::string>{
                                     "BBWWBBWW",
                                     "BBWWBBWW",
                                     "WWBBWWBB",
                                     "WWBBWWBB",
                                 }));
  // 1.5×: 2× brought down; a window pixel that straddles two screen pixels shows both.
  EXPECT_EQ(Drawn(screen, 6, 3), (std::vector<std::string>{
                                     "BGWBGW",
                                     "GGGGGG",
                                     "WGBWGB",
                                 }));
}

// Every window pixel shows one screen pixel or blends two neighbours, and each edge
// between two screen pixels softens at most one window pixel: the picture stays crisp.
TEST(DrawPictureTest, EachEdgeBlendsAtMostOneWindowPixel) {
  for (int side : {240, 320, 480, 640, 800}) {
    for (int picture = side / 2; picture <= side * 9; picture += 13) {
      int factor = (picture + side - 1) / side;
      int blended = 0, last = 0;
      std::string fault;
      for (int i = 0; i < picture && fault.empty(); ++i) {
        PictureTap t = TapOf(i, side, factor, picture);
        if (t.from < last || t.to > side - 1 || (t.to != t.from && t.to != t.from + 1) ||
            (t.weight == 0) != (t.to == t.from) || (picture % side == 0 && t.weight != 0))
          fault = "pixel " + std::to_string(i) + ": " + std::to_string(t.from) + "-" +
                  std::to_string(t.to) + " weight " + std::to_string(t.weight);
        blended += t.weight != 0;
        last = t.from;
      }
      std::string where = std::to_string(side) + " to " + std::to_string(picture);
      EXPECT_EQ(fault, "") << where;
      EXPECT_EQ(TapOf(0, side, factor, picture).from, 0) << where;
      if (picture >= side) {
        EXPECT_LE(blended, side - 1) << where;
        EXPECT_EQ(TapOf(picture - 1, side, factor, picture).from, side - 1) << where;
      }
    }
  }
}

TEST(LeastFactorTest, TheCeilingOfTheRatioAtLeastOne) {
  const struct {
    double ratio;
    int least;
  } cases[] = {
      {1, 1},
      {0, 1},
      {-2, 1},
      {std::numeric_limits<double>::quiet_NaN(), 1},
      {1.0000001, 1},
      {1.1, 2},
      {1.25, 2},
      {1.5, 2},
      {2, 2},
      {2.625, 3},
      {3, 3},
      {3.0000001, 3},
      {3.01, 4},
      {1000, 16},
      {std::numeric_limits<double>::infinity(), 16},
  };
  for (const auto& c : cases) EXPECT_EQ(LeastFactor(c.ratio), c.least) << c.ratio;
}

struct PageCase {
  const char* what;
  int cssWidth, cssHeight;  // the page in CSS pixels
  double ratio;             // device pixels per CSS pixel
  ScreenFit fit;            // the screen and the device pixels per screen pixel
};

// The page's fit in device pixels (*width × *height), checked against the case's.
ScreenFit ExpectFit(const PageCase& c, int* width, int* height) {
  *width = static_cast<int>(std::floor(c.cssWidth * c.ratio));
  *height = static_cast<int>(std::floor(c.cssHeight * c.ratio));
  ScreenFit got = FitScreen(*width, *height, c.ratio);
  EXPECT_EQ(got.width, c.fit.width) << c.what;
  EXPECT_EQ(got.height, c.fit.height) << c.what;
  EXPECT_EQ(got.scale, c.fit.scale) << c.what;
  return got;
}

// Phones, tablets and desktops: a screen pixel is whole device pixels and never smaller
// than a CSS pixel, as long as some screen fits so.
TEST(FitScreenTest, PhonesTabletsAndDesktopsGetScreenPixelsOfAtLeastOneCssPixel) {
  const PageCase cases[] = {
      {"phone 360 x 740 at 3", 360, 740, 3, {240, 320, 4}},
      {"phone 390 x 844 at 3", 390, 844, 3, {240, 320, 4}},
      {"phone 412 x 915 at 2.625", 412, 915, 2.625, {240, 320, 4}},
      {"phone 320 x 568 at 2", 320, 568, 2, {240, 320, 2}},
      {"phone 740 x 360 at 3, sideways", 740, 360, 3, {480, 240, 4}},
      {"phone 844 x 390 at 3, sideways", 844, 390, 3, {480, 240, 4}},
      {"phone 915 x 412 at 2.625, sideways", 915, 412, 2.625, {480, 240, 4}},
      {"tablet 768 x 1024 at 2, upright", 768, 1024, 2, {480, 640, 3}},
      {"tablet 1024 x 768 at 2", 1024, 768, 2, {480, 240, 4}},
      {"tablet 810 x 1080 at 2, upright", 810, 1080, 2, {480, 640, 3}},
      {"desktop 1920 x 1080 at 1", 1920, 1080, 1, {480, 240, 4}},
      {"desktop 1366 x 768 at 1", 1366, 768, 1, {640, 240, 2}},
      {"desktop 1280 x 720 at 1.5", 1280, 720, 1.5, {480, 240, 4}},
      {"desktop 1920 x 1080 at 2", 1920, 1080, 2, {480, 240, 8}},
      {"desktop 7680 x 4320 at 1: never beyond 8", 7680, 4320, 1, {800, 480, 8}},
      {"desktop 1000 x 600 at 1.1, zoomed", 1000, 600, 1.1, {480, 240, 2}},
      // None of the page's orientation fits at the least factor: one of the other.
      {"450 x 350 at 2", 450, 350, 2, {240, 320, 2}},
  };
  for (const PageCase& c : cases) {
    int width = 0, height = 0;
    ScreenFit got = ExpectFit(c, &width, &height);
    EXPECT_GE(got.scale / c.ratio, 1.0) << c.what << ": the screen pixel in CSS pixels";
    EXPECT_LE(got.width * got.scale, width) << c.what;
    EXPECT_LE(got.height * got.scale, height) << c.what;
  }
}

// A page too small for any screen at the least factor takes a smaller one rather than a
// shrunk picture; only when none fits at all is the picture shrunk.
TEST(FitScreenTest, TheLeastFactorIsRelaxedBeforeThePictureShrinks) {
  const PageCase cases[] = {
      {"300 x 200 at 2", 300, 200, 2, {480, 240, 1}},
      {"200 x 300 at 2", 200, 300, 2, {240, 320, 1}},
      {"400 x 200 at 3", 400, 200, 3, {480, 240, 2}},
      {"200 x 100 at 1", 200, 100, 1, {480, 240, 0}},
      {"100 x 200 at 3", 100, 200, 3, {240, 320, 1}},
      {"60 x 100 at 3", 60, 100, 3, {240, 320, 0}},
  };
  for (const PageCase& c : cases) {
    int width = 0, height = 0;
    ScreenFit got = ExpectFit(c, &width, &height);
    EXPECT_LT(got.scale, LeastFactor(c.ratio)) << c.what;
  }
}

// No screen taller than 1.45 times its width, the handheld's own screens first.
TEST(FitScreenTest, TheSupportedScreensAreNeverTooTall) {
  ASSERT_GE(SUPPORTED_SCREEN_COUNT, 3);
  EXPECT_EQ(SUPPORTED_SCREENS[0].width, 240);
  EXPECT_EQ(SUPPORTED_SCREENS[0].height, 320);
  EXPECT_EQ(SUPPORTED_SCREENS[1].width, 480);
  EXPECT_EQ(SUPPORTED_SCREENS[1].height, 240);
  EXPECT_EQ(SUPPORTED_SCREENS[2].width, 640);
  EXPECT_EQ(SUPPORTED_SCREENS[2].height, 240);
  for (int i = 0; i < SUPPORTED_SCREEN_COUNT; ++i)
    EXPECT_LE(SUPPORTED_SCREENS[i].height * 100, SUPPORTED_SCREENS[i].width * 145)
        << SUPPORTED_SCREENS[i].width << "x" << SUPPORTED_SCREENS[i].height;
}

// Whatever the page and ratio: a supported screen, at a factor within the least and eight
// times it, of the page's orientation whenever one of it fits at the least factor.
TEST(FitScreenTest, EveryPageGetsASupportedScreenWithinTheFactors) {
  for (double ratio : {1.0, 1.25, 2.0, 2.625, 3.0, 4.0}) {
    int least = LeastFactor(ratio);
    for (int w = 100; w <= 4000; w += 53)
      for (int h = 100; h <= 4000; h += 59) {
        ScreenFit got = FitScreen(w, h, ratio);
        std::string where =
            std::to_string(w) + "x" + std::to_string(h) + " at " + std::to_string(ratio);
        bool supported = false, sameShapeFits = false;
        for (int i = 0; i < SUPPORTED_SCREEN_COUNT; ++i) {
          const ScreenSize& s = SUPPORTED_SCREENS[i];
          supported |= s.width == got.width && s.height == got.height;
          sameShapeFits |=
              (s.height > s.width) == (h > w) && s.width * least <= w && s.height * least <= h;
        }
        ASSERT_TRUE(supported) << where;
        ASSERT_LE(got.scale, 8 * least) << where;
        ASSERT_LE(got.width * got.scale, w) << where;
        ASSERT_LE(got.height * got.scale, h) << where;
        if (sameShapeFits) {
          ASSERT_GE(got.scale, least) << where;
          ASSERT_EQ(got.height > got.width, h > w) << where;
        }
      }
  }
}

struct OnPageCase {
  int pageWidth, pageHeight;
  ScreenFit fit;
  Picture picture;
};

// In the page the picture is exactly the fit's whole factor, in the middle; a fit that is
// not whole, or whose factor the page cannot hold, is shrunk to the largest that fits.
TEST(PlaceOnPageTest, TheFitsWholeFactorInTheMiddle) {
  const OnPageCase cases[] = {
      {1080, 2220, {240, 320, 4}, {240, 320, 60, 470, 960, 1280, 4, true}},
      {1536, 2048, {480, 640, 3}, {480, 640, 48, 64, 1440, 1920, 3, true}},
      {2048, 1536, {480, 240, 4}, {480, 240, 64, 288, 1920, 960, 4, true}},
      {1920, 1080, {480, 240, 4}, {480, 240, 0, 60, 1920, 960, 4, true}},
      {200, 100, {480, 240, 0}, {480, 240, 0, 0, 200, 100, 1, false}},
      {200, 100, {480, 240, 2}, {480, 240, 0, 0, 200, 100, 1, false}},
  };
  for (const OnPageCase& c : cases) {
    std::string where = std::to_string(c.pageWidth) + "x" + std::to_string(c.pageHeight);
    Picture got = PlaceOnPage(c.pageWidth, c.pageHeight, c.fit);
    const Picture& want = c.picture;
    ExpectPicture(got, want, where);
  }
}

// A tap on a page at a phone's ratio finds the screen pixel it lands on.
TEST(PlaceOnPageTest, TheStylusFindsThePixelOnAPhone) {
  ScreenFit fit = FitScreen(1080, 2220, 3);
  Picture p = PlaceOnPage(1080, 2220, fit);
  int x = -1, y = -1;
  WindowToScreen(p, 60 + 4 * 10 + 3, 470 + 4 * 20, &x, &y);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20);
  WindowToScreen(p, 59, 470, &x, &y);
  EXPECT_EQ(x, -1);  // the band beside it
}

}  // namespace
