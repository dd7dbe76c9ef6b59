// Image lists: a bitmap is cut into equal pictures, which are drawn by index, with or
// without their transparent pixels.
#include <gtest/gtest.h>

#include <vector>

#include "platform/commctrl.h"
#include "platform/gdi.h"
#include "platform/headless.h"

namespace {

constexpr uint32_t PIXEL_RED = 0xFF0000, PIXEL_BLUE = 0x0000FF, PIXEL_WHITE = 0xFFFFFF;

// A 4 × 2 bitmap: a red 2 × 2 picture and a blue one whose top-left pixel is white.
HBITMAP TwoPictures() {
  // Row-major, two rows of four. Columns 0 and 1 form picture 0, and columns 2 and 3 form picture
  // 1.
  const uint32_t pixels[] = {PIXEL_RED, PIXEL_RED, PIXEL_WHITE, PIXEL_BLUE,  //
                             PIXEL_RED, PIXEL_RED, PIXEL_BLUE,  PIXEL_BLUE};
  return CreateBitmapFromPixels(4, 2, pixels);
}

class ImageListTest : public ::testing::Test {
 protected:
  // Draws go into an 8 × 8 all-black bitmap selected into a memory DC, so any pixel a draw misses
  // reads as black.
  void SetUp() override {
    headless::Start(64, 64);
    dc = CreateCompatibleDC(nullptr);
    std::vector<uint32_t> black(64, 0);
    target = CreateBitmapFromPixels(8, 8, black.data());
    old = SelectObject(dc, target);
  }
  // The original object is selected back before the bitmap is deleted, because a bitmap still
  // selected into a DC should not be deleted.
  void TearDown() override {
    SelectObject(dc, old);
    DeleteObject(target);
    DeleteDC(dc);
    headless::Stop();
  }
  COLORREF At(int x, int y) { return GetPixel(dc, x, y); }

  HDC dc = nullptr;
  HBITMAP target = nullptr;
  HGDIOBJ old = nullptr;
};

TEST_F(ImageListTest, ABitmapIsCutIntoPicturesOfTheListsWidth) {
  HIMAGELIST list = ImageList_Create(2, 2, ILC_COLOR, 2, 0);
  HBITMAP bitmap = TwoPictures();
  // The first Add returns the index of its first picture. A list created with room for 2 still
  // grows, so the second Add returns 2 and the count becomes 4.
  EXPECT_EQ(ImageList_Add(list, bitmap, nullptr), 0);
  EXPECT_EQ(ImageList_Add(list, bitmap, nullptr), 2);  // a full list still takes more
  EXPECT_EQ(ImageList_GetImageCount(list), 4);
  int cx = 0, cy = 0;
  ASSERT_TRUE(ImageList_GetIconSize(list, &cx, &cy));
  EXPECT_EQ(cx, 2);
  EXPECT_EQ(cy, 2);
  // Picture 1 drawn at (3, 4) puts its white top-left pixel at (3, 4) and blue at (4, 4) and (3,
  // 5).
  ASSERT_TRUE(ImageList_Draw(list, 1, dc, 3, 4, ILD_NORMAL));
  EXPECT_EQ(At(3, 4), RGB(255, 255, 255));
  EXPECT_EQ(At(4, 4), RGB(0, 0, 255));
  EXPECT_EQ(At(3, 5), RGB(0, 0, 255));
  EXPECT_EQ(At(2, 4), RGB(0, 0, 0));  // nothing outside the picture
  EXPECT_EQ(At(5, 4), RGB(0, 0, 0));
  // Index 4 is one past the last picture.
  EXPECT_FALSE(ImageList_Draw(list, 4, dc, 0, 0, ILD_NORMAL));
  DeleteObject(bitmap);
  EXPECT_TRUE(ImageList_Destroy(list));
  // A second destroy fails, and the count of a destroyed list reads as 0.
  EXPECT_FALSE(ImageList_Destroy(list));
  EXPECT_EQ(ImageList_GetImageCount(list), 0);
}

TEST_F(ImageListTest, AMaskColourLeavesThosePixelsAlone) {
  HIMAGELIST list = ImageList_Create(2, 2, ILC_COLOR | ILC_MASK, 2, 0);
  HBITMAP bitmap = TwoPictures();
  // White is the mask colour, so picture 1's white top-left pixel is not drawn and the black
  // target shows through at (0, 0).
  EXPECT_EQ(ImageList_AddMasked(list, bitmap, RGB(255, 255, 255)), 0);
  ImageList_Draw(list, 1, dc, 0, 0, ILD_TRANSPARENT);
  EXPECT_EQ(At(0, 0), RGB(0, 0, 0));
  EXPECT_EQ(At(1, 0), RGB(0, 0, 255));
  DeleteObject(bitmap);
  ImageList_Destroy(list);
}

TEST_F(ImageListTest, APictureNarrowerThanTheListAddsNothing) {
  // Pictures 8 pixels wide cannot be cut from a 4-pixel bitmap, so Add returns -1. A null bitmap
  // also gives -1, and a zero width makes Create return null.
  HIMAGELIST list = ImageList_Create(8, 2, ILC_COLOR, 1, 0);
  HBITMAP bitmap = TwoPictures();
  EXPECT_EQ(ImageList_Add(list, bitmap, nullptr), -1);
  EXPECT_EQ(ImageList_Add(list, nullptr, nullptr), -1);
  EXPECT_EQ(ImageList_GetImageCount(list), 0);
  DeleteObject(bitmap);
  ImageList_Destroy(list);
  EXPECT_EQ(ImageList_Create(0, 16, ILC_COLOR, 1, 0), nullptr);
}

}  // namespace
