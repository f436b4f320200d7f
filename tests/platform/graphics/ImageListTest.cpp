// Image lists: images of one size drawn by index, transparency, greyed look, free notifications.
#include <vistrel/graphics/Bitmap.h>
#include <vistrel/graphics/CustomImageList.h>
#include "GraphicTestSupport.h"

#include <gtest/gtest.h>

// Fills image lists from solid bitmaps, draws entries onto a canvas by index and compares pixels.
// The list's size decides how added images are stored, so tests set it before adding anything.
// Drawing takes the position first and the index after it.
TEST(ImageList, DrawsAnImageAtAnOffset)
{
    TCustomImageList list;
    EXPECT_EQ(list.Width(), 16);
    list.SetSize(4, 3);
    list.Add(*SolidBitmap(4, 3, clGreen));
    // Add returns the new image's index, here 1 because the green one took 0. Drawing red then
    // proves that the index is honoured.
    ASSERT_EQ(list.Add(*SolidBitmap(4, 3, clRed)), 1);
    auto canvas = SolidBitmap(10, 10, clWhite);
    list.Draw(canvas->Canvas(), 3, 2, 1);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const bool inside = x >= 3 && x < 7 && y >= 2 && y < 5;
            EXPECT_EQ(PixelOf(canvas->Image(), x, y), inside ? clRed : clWhite) << x << "," << y;
        }
}

TEST(ImageList, IndexOutOfRangeDrawsNothing)
{
    TCustomImageList list;
    list.Add(*SolidBitmap(16, 16, clRed));
    auto canvas = SolidBitmap(20, 20, clWhite);
    // A deep copy, so later drawing cannot alter the picture compared with.
    const QImage before = canvas->Image().copy();
    // With one image in the list, 1 is the first index past the end.
    for (int index : {-1, 1, 1000}) list.Draw(canvas->Canvas(), 0, 0, index);
    EXPECT_EQ(canvas->Image(), before);
}

TEST(ImageList, ImagesAreCutOrExtendedToTheListSize)
{
    TCustomImageList list;
    list.SetSize(4, 4);
    list.Add(*SolidBitmap(6, 6, clRed));   // cut
    list.Add(*SolidBitmap(2, 2, clBlue));  // extended: the new area is not drawn
    auto canvas = SolidBitmap(8, 8, clWhite);
    list.Draw(canvas->Canvas(), 0, 0, 0);
    EXPECT_EQ(PixelOf(canvas->Image(), 3, 3), clRed);
    EXPECT_EQ(PixelOf(canvas->Image(), 4, 4), clWhite);
    list.Draw(canvas->Canvas(), 0, 0, 1);
    EXPECT_EQ(PixelOf(canvas->Image(), 1, 1), clBlue);
    // The red from the first draw still shows here, since the 2 x 2 image covers only its own
    // corner of the 4 x 4 cell.
    EXPECT_EQ(PixelOf(canvas->Image(), 3, 3), clRed);
    // Stored images have the old size, so changing it empties the list.
    list.SetSize(8, 8);
    EXPECT_EQ(list.Count(), 0);
}

TEST(ImageList, TransparentBitmapKeepsItsTransparency)
{
    TCustomImageList list;
    list.SetSize(3, 3);
    auto sprite = SolidBitmap(3, 3, clRed);
    sprite->Canvas().SetPixel(0, 2, clLime);  // bottom-left: the automatic key
    // A pixel of the key colour inside the image must let the blue canvas through as well.
    sprite->Canvas().SetPixel(1, 1, clLime);
    sprite->SetTransparent(true);
    list.Add(*sprite);
    auto canvas = SolidBitmap(3, 3, clBlue);
    list.Draw(canvas->Canvas(), 0, 0, 0);
    EXPECT_EQ(PixelOf(canvas->Image(), 1, 1), clBlue);
    EXPECT_EQ(PixelOf(canvas->Image(), 0, 2), clBlue);
    EXPECT_EQ(PixelOf(canvas->Image(), 2, 2), clRed);
}

TEST(ImageList, DisabledImagesAreGrey)
{
    TCustomImageList list;
    list.SetSize(2, 2);
    list.Add(*SolidBitmap(2, 2, clRed));
    auto canvas = SolidBitmap(2, 2, clBlack);
    // The last argument draws the image as disabled.
    list.Draw(canvas->Canvas(), 0, 0, 0, false);
    const QRgb p = canvas->Image().pixel(1, 1);
    EXPECT_EQ(qRed(p), qGreen(p));
    EXPECT_EQ(qGreen(p), qBlue(p));
    // The canvas is black, which is grey too; a value above 0 shows that something was drawn.
    EXPECT_GT(qRed(p), 0);
}

TEST(ImageList, FreeNotificationsRunWhenTheListDies)
{
    int ran = 0, removedRan = 0;
    {
        TCustomImageList list;
        list.AddFreeNotification([&] { ++ran; });
        const int handle = list.AddFreeNotification([&] { ++removedRan; });
        // The handle returned on adding identifies which notification to drop; the other one must
        // still run.
        list.RemoveFreeNotification(handle);
        EXPECT_EQ(ran, 0);
    }
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(removedRan, 0);
}
