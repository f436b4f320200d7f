#pragma once
// The demo window shown offscreen for a test, driven through real Qt events, with every panel
// caption the handlers write and every message they show recorded.
#include <vistrel/widgets/Application.h>
#include <vistrel/widgets/MessageBox.h>
#include "uTobrin.h"
#include "../../control/support/VistrelProbe.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <functional>
#include <memory>

namespace demo {

/** The application object over the test program's Qt application, made once. */
inline TApplication& TestApplication()
{
    static TApplication* application = [] {
        auto* a = new TApplication();
        a->Initialize();
        return a;
    }();
    return *application;
}

/** A fresh demo window, shown and exposed. Panel logs the status panel's caption after every
    enter and exit handler; Messages the texts of the message boxes, answered at once after
    InMessage has run. */
struct TobrinWindow {
    TobrinWindow()
    {
        TestApplication();
        SetMessageBoxHook([this](const QString&, const QString& Text) {
            Messages << Text;
            if (InMessage) InMessage();
        });
        Form = std::make_unique<TForm1>(nullptr);
        C = Form->Vistrel1;
        for (THotSpotEvent* event : {&C->OnHotSpotEnter, &C->OnHotSpotExit}) {
            THotSpotEvent handler = *event;
            *event = [this, handler](TVistrel* Sender, THotSpot* HotSpot) {
                handler(Sender, HotSpot);
                Panel << Form->Panel1->Caption();
            };
        }
        Form->Show();
        Exposed = QTest::qWaitForWindowExposed(Form.get());
    }
    ~TobrinWindow() { SetMessageBoxHook({}); }

    THotSpot* Part(int Index) const { return C->HotSpots()->Items(Index); }
    /** A point inside part Index: the middle of its box. */
    QPoint Inside(int Index) const { return Part(Index)->GetBounds().center(); }

    void Move(QPoint At)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(At), C->mapToGlobal(QPointF(At)), Qt::NoButton,
                         Held, {});
        QApplication::sendEvent(C, &move);
    }
    void Press(QPoint At)
    {
        Held = Qt::LeftButton;
        QTest::mousePress(C, Qt::LeftButton, {}, At);
    }
    void Release(QPoint At)
    {
        Held = {};
        QTest::mouseRelease(C, Qt::LeftButton, {}, At);
    }
    void Click(QPoint At)
    {
        Move(At);
        Press(At);
        Release(At);
    }
    void Leave()
    {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(C, &leave);
    }

    /** The control shows part Index exactly as the plain photograph, everywhere inside its
        outline (boxes of neighbouring parts overlap; their outlines do not). */
    bool ShowsPlain(int Index) const
    {
        const QRect box = Part(Index)->GetBounds() & C->Surface().rect();
        const QImage& background = TVistrelProbe(*C).BackgroundCopy()->Image();
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                if (C->HotSpotAt(x, y) == Index
                    && (C->Surface().pixel(x, y) & 0xFFFFFF) != (background.pixel(x, y) & 0xFFFFFF))
                    return false;
        return true;
    }
    /** The control shows part Index's hover picture in the middle of the part. */
    bool ShowsHover(int Index) const
    {
        const QPoint at = Inside(Index);
        const QPoint inPicture = at - Part(Index)->GetBounds().topLeft();
        const QRgb hover = Part(Index)->HoverClippedBitmap()->Image().pixel(inPicture) & 0xFFFFFF;
        return (C->Surface().pixel(at) & 0xFFFFFF) == hover
            && (TVistrelProbe(*C).BackgroundCopy()->Image().pixel(at) & 0xFFFFFF) != hover;
    }

    QStringList Panel;
    QStringList Messages;
    std::function<void()> InMessage;
    std::unique_ptr<TForm1> Form;
    TVistrelLite* C = nullptr;
    Qt::MouseButtons Held;
    bool Exposed = false;
};

// Positions of the parts in the window's list.
enum Part { PS2, USB, Parallel, Memory, PCI, ISA, Chipset, Slot1, Drives, Battery };

}  // namespace demo
