#pragma once
// A control larger than its window, seen through it at several offsets (as in a scroll area).
#include "ScreenProbe.h"
#include "VistrelTesting.h"

#include <QApplication>
#include <QBackingStore>
#include <QTest>
#include <gtest/gtest.h>

namespace vt {

/** The window's backing store in device pixels (the offscreen platform keeps it as a QImage). */
inline QImage WindowPixels(QWidget& Window)
{
    QBackingStore* store = Window.backingStore();
    const auto* image = store ? dynamic_cast<const QImage*>(store->paintDevice()) : nullptr;
    return image ? image->copy() : QImage();
}

/** Shows Window at C's size with C whole in it, then at View with C moved to each offset in
    turn: each time the screen shows exactly that part of the whole, from a surface that covers
    no more than the view. C is a child of Window at (0, 0). */
inline void ExpectPartsShowAsTheWhole(QWidget& Window, TVistrel& C, QSize View)
{
    Window.resize(C.size());
    Window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
    C.move(0, 0);
    C.Repaint();
    QApplication::processEvents();
    const QImage whole = WindowPixels(Window);
    const qreal ratio = Window.devicePixelRatioF();
    ASSERT_EQ(whole.size(), C.size() * ratio);

    Window.resize(View);
    const QPoint last(C.Width() - View.width(), C.Height() - View.height());
    for (const QPoint offset : {QPoint(0, 0), last, QPoint(last.x() / 3, last.y() / 2), QPoint(0, last.y()), QPoint(1, last.y()), QPoint(0, 0)}) {
        C.move(-offset);
        ASSERT_TRUE(QTest::qWaitFor([&] { return C.SurfaceRect() == QRect(offset, View); }))
            << offset.x() << "," << offset.y();
        QApplication::processEvents();
        EXPECT_EQ(C.Surface().size(), View * ratio);
        const QImage shown = WindowPixels(Window).copy(QRect(QPoint(0, 0), View * ratio));
        EXPECT_EQ(probe::FirstDifference(shown, whole.copy(QRect(offset * ratio, View * ratio))), "")
            << "at offset " << offset.x() << "," << offset.y();
    }
}

}  // namespace vt

namespace vt {

/** A 240 x 180 control over a graded picture with a block of its bottom-left colour (the key
    when Transparent), a selected rectangle and polygon and a pressed ellipse, each crossing
    the edges of the views ExpectPartsShowAsTheWhole looks through. */
inline TVistrel* AddPartlyShownMap(QWidget& Window, bool Transparent)
{
    auto* c = new TVistrel(nullptr);
    c->SetParent(&Window);
    c->SetTransparent(Transparent);
    c->SetBounds(0, 0, 240, 180);
    const std::unique_ptr<TPicture> graded = GradedPicture(240, 180);
    TBitmap bitmap;
    bitmap.Assign(graded->Graphic());
    bitmap.Canvas().Brush().SetStyle(bsSolid);
    bitmap.Canvas().Brush().SetColor(bitmap.Canvas().Pixels(0, 179));
    bitmap.Canvas().FillRect(QRect(100, 40, 50, 70));
    TPicture picture;
    picture.Assign(&bitmap);
    AddRect(*c, 50, 30, 130, 90)->SetSelected(true);
    AddEllipse(*c, 60, 100, 200, 170)->SetDown(true);
    THotSpot* polygon = AddRect(*c, 0, 0, 1, 1);
    polygon->SetShapeType(stPolygon);
    polygon->SetPoints({{150, 10}, {235, 60}, {170, 120}, {120, 70}});
    polygon->SetSelected(true);
    c->SetPicture(&picture);
    return c;
}

/** ExpectPartsShowAsTheWhole on the map of AddPartlyShownMap, opaque and keyed, through a
    90 x 70 view. */
inline void ExpectMapPartsShowAsTheWhole()
{
    for (const bool transparent : {false, true}) {
        SCOPED_TRACE(transparent ? "transparent" : "opaque");
        QWidget window;
        TVistrel* c = AddPartlyShownMap(window, transparent);
        ExpectPartsShowAsTheWhole(window, *c, QSize(90, 70));
    }
}

}  // namespace vt
