#pragma once
// A map canvas alone, shown, over a picture the test paints, driven by pointer and keys.
#include "MapCanvas.h"

#include <vistrel/authoring/EditCommands.h>
#include <vistrel/authoring/MapDocument.h>

#include <QImage>
#include <QTemporaryDir>
#include <QUndoStack>
#include <gtest/gtest.h>

/** The canvas (CanvasSize) over the picture Paint() makes, at 100%; the pointer helpers take
    picture points and press at the middle of that pixel. */
class CanvasFixture : public ::testing::Test {
public:
    static constexpr QSize CanvasSize{400, 300};

    THotSpots& Spots() const;
    TMapCanvas& Canvas() { return FCanvas; }
    QUndoStack& Stack() { return FStack; }
    /** The widget point on the middle of that picture pixel. */
    QPoint At(QPointF PicturePoint) const;
    /** Adds a polygon through the undo stack; its index. */
    int AddPolygon(const TPoints& Vertices);
    int AddBox(TSpotShapeType Type, const QRect& Box);

    void Press(QPointF At, Qt::KeyboardModifiers Modifiers = {});
    void MoveTo(QPointF At, Qt::KeyboardModifiers Modifiers = {}, Qt::MouseButtons Buttons = Qt::LeftButton);
    void Release(QPointF At, Qt::KeyboardModifiers Modifiers = {});
    void Drag(QPointF From, QPointF To, Qt::KeyboardModifiers Modifiers = {});
    void Click(QPointF Point, Qt::KeyboardModifiers Modifiers = {});
    void DoubleClick(QPointF Point);
    void Key(Qt::Key Key, Qt::KeyboardModifiers Modifiers = {});
    /** A mouse wheel turned Notches steps (positive: away from the user) at widget point P. */
    void Wheel(QPointF P, int Notches, Qt::KeyboardModifiers Modifiers = {});
    /** What the canvas shows. */
    QImage Shown();

protected:
    void SetUp() override;
    /** The test's picture: by default 160 x 120 white. */
    virtual QImage Paint() const;

    QTemporaryDir FDir;
    TMapDocument FDocument;
    QUndoStack FStack;
    TMapCanvas FCanvas{FStack};
};
