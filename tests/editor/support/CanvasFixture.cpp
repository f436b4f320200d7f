/*
 * Runs a real, visible canvas and feeds it mouse, wheel and key events, so a test goes through the
 * event handling a user would. SetUp passes the painted picture through a file into the document
 * and hands its control to the canvas. Hot spots added here and edits made on the canvas go to the
 * same undo stack. Picture points are turned into widget points at the moment of the event, so a
 * test sets its zoom before it points at anything.
 */
#include "CanvasFixture.h"

#include <vistrel/control/Vistrel.h>
#include <vistrel/core/WholeFile.h>
#include <vistrel/graphics/ImageBytes.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <cmath>

// Paint() is called here and not in a constructor, so a derived fixture's override is the one
// used.
void CanvasFixture::SetUp()
{
    ASSERT_TRUE(FDir.isValid());
    const QString path = FDir.filePath("picture.png");
    // WriteWholeFile answers with the error text, empty when all went well.
    ASSERT_EQ(WriteWholeFile(path, EncodeImage(Paint(), "PNG")), QString());
    FDocument.NewFromPicture(path);
    FCanvas.resize(CanvasSize);
    FCanvas.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&FCanvas));
    FCanvas.SetControl(FDocument.Control());
    FCanvas.SetZoom(1);
    FCanvas.setFocus();
}

QImage CanvasFixture::Paint() const
{
    QImage picture(160, 120, QImage::Format_RGB32);
    picture.fill(Qt::white);
    return picture;
}

THotSpots& CanvasFixture::Spots() const { return *FDocument.Control()->HotSpots(); }

QPoint CanvasFixture::At(QPointF PicturePoint) const
{
    // At 100% picture x 20 gives 20.5, and rounding could move on to pixel 21. A plain cast would
    // pull small negative values up to 0; floor does not.
    const QPointF p = FCanvas.ToWidget(PicturePoint + QPointF(0.5, 0.5));
    return QPoint(static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y())));
}

int CanvasFixture::AddPolygon(const TPoints& Vertices)
{
    // The stack owns the command, and push() carries it out, so the index is asked for afterwards.
    auto* command = new TAddHotSpotCommand(Spots(), THotSpotOutline::Polygon(Vertices), "add");
    FStack.push(command);
    return command->Index();
}

int CanvasFixture::AddBox(TSpotShapeType Type, const QRect& Box)
{
    auto* command = new TAddHotSpotCommand(Spots(), THotSpotOutline::Box(Type, Box), "add");
    FStack.push(command);
    return command->Index();
}

void CanvasFixture::Press(QPointF Point, Qt::KeyboardModifiers Modifiers)
{
    QTest::mousePress(&FCanvas, Qt::LeftButton, Modifiers, At(Point));
}

void CanvasFixture::MoveTo(QPointF Point, Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons)
{
    // QTest::mouseMove carries no modifiers; Alt matters to snapping.
    const QPointF local = At(Point);
    QMouseEvent move(QEvent::MouseMove, local, FCanvas.mapToGlobal(local), Qt::NoButton, Buttons, Modifiers);
    QApplication::sendEvent(&FCanvas, &move);
}

void CanvasFixture::Release(QPointF Point, Qt::KeyboardModifiers Modifiers)
{
    QTest::mouseRelease(&FCanvas, Qt::LeftButton, Modifiers, At(Point));
}

void CanvasFixture::Drag(QPointF From, QPointF To, Qt::KeyboardModifiers Modifiers)
{
    Press(From, Modifiers);
    // A stop halfway lets the canvas see the drag under way before it reaches its end.
    MoveTo((From + To) / 2, Modifiers);
    MoveTo(To, Modifiers);
    Release(To, Modifiers);
}

void CanvasFixture::Click(QPointF Point, Qt::KeyboardModifiers Modifiers)
{
    QTest::mouseClick(&FCanvas, Qt::LeftButton, Modifiers, At(Point));
}

void CanvasFixture::DoubleClick(QPointF Point)
{
    QTest::mouseDClick(&FCanvas, Qt::LeftButton, {}, At(Point));
}

void CanvasFixture::Key(Qt::Key Key, Qt::KeyboardModifiers Modifiers)
{
    QTest::keyClick(&FCanvas, Key, Modifiers);
}

void CanvasFixture::Wheel(QPointF P, int Notches, Qt::KeyboardModifiers Modifiers)
{
    // Qt counts 120 units to one notch. P is a widget point already and does not go through At().
    QWheelEvent wheel(P, FCanvas.mapToGlobal(P), QPoint(), QPoint(0, 120 * Notches), Qt::NoButton, Modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&FCanvas, &wheel);
}

QImage CanvasFixture::Shown()
{
    return FCanvas.grab().toImage().convertToFormat(QImage::Format_RGB32);
}
