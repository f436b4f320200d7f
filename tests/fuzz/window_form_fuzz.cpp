// Fuzz target: arbitrary bytes as the binary form of a window holding image controls, read
// into the real classes: TVistrel with its hot spots and outlines, pictures as BMP and JPEG
// data. Malformed input must end in an exception. A form that reads must write back to form
// data that reads again and settles to the same bytes, and must survive what a user does with
// it: painting, blinking, moving over, clicking and leaving every hot spot.
#include <vistrel/core/ClassRegistry.h>
#include <vistrel/widgets/Control.h>
#include <vistrel/core/Exceptions.h>
#include <vistrel/widgets/ExceptionHandler.h>
#include <vistrel/stream/FormText.h>
#include <vistrel/widgets/PopupMenu.h>
#include <vistrel/forms/Reader.h>
#include <vistrel/control/Vistrel.h>
#include <vistrel/forms/Writer.h>
#include "../control/support/VistrelProbe.h"

#include <QApplication>
#include <QMouseEvent>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

class TFuzzWindow : public TControl {
    Q_OBJECT
public:
    TFuzzWindow() : TControl(nullptr) {}
    Q_INVOKABLE void Vistrel1HotSpotClick(TComponent* Sender, THotSpot* HotSpot)
    {
        // What a quiz answer does: mark the hot spot.
        HotSpot->SetClickColor(clLime);
        HotSpot->SetDown(!HotSpot->Down());
        (void)Sender;
    }
    Q_INVOKABLE void Vistrel1HotSpotEnter(TVistrel* Sender, THotSpot* HotSpot)
    {
        Sender->SetHint(HotSpot->Hint());
    }
    Q_INVOKABLE void Vistrel1HotSpotExit(TComponent*, THotSpot*) {}
    Q_INVOKABLE void Vistrel1Click(TComponent*) {}
};

QByteArray Write(TComponent* Root)
{
    TWriter writer;
    writer.WriteRootComponent(Root);
    return writer.Data();
}

// Reads Data, which a form written here must allow, into a fresh window and writes it back.
QByteArray ReadAndWrite(const QByteArray& Data)
{
    TFuzzWindow window;
    try {
        TReader(Data).ReadRootComponent(&window);
    } catch (const Exception& e) {
        qFatal("A written form does not read back: %s", e.what());
    }
    return Write(&window);
}

void Send(QWidget* Target, QEvent::Type Type, QPoint At, Qt::MouseButton Button)
{
    const Qt::MouseButtons held = Type == QEvent::MouseButtonRelease || Type == QEvent::MouseMove
                                      ? Qt::NoButton
                                      : Qt::MouseButtons(Button);
    QMouseEvent event(Type, QPointF(At), QPointF(At), Button, held, {});
    QApplication::sendEvent(Target, &event);
}

// Paints, blinks, and moves over, clicks and right-clicks every hot spot, then leaves.
void UseLikeAPlayer(TVistrel& C)
{
    C.Repaint();
    TVistrelProbe(C).BlinkTimer()->Tick();
    TVistrelProbe(C).BlinkTimer()->Tick();
    for (int i = 0; i < C.HotSpots()->Count() && i < 64; ++i) {
        const THotSpot* s = C.HotSpots()->Items(i);
        const QPoint at(static_cast<int>((int64_t{s->X()} + s->Right()) / 2),
                        static_cast<int>((int64_t{s->Y()} + s->Bottom()) / 2));
        Send(&C, QEvent::MouseMove, at, Qt::NoButton);
        Send(&C, QEvent::MouseButtonPress, at, Qt::LeftButton);
        Send(&C, QEvent::MouseButtonRelease, at, Qt::LeftButton);
        Send(&C, QEvent::MouseButtonPress, at, Qt::RightButton);
        Send(&C, QEvent::MouseButtonRelease, at, Qt::RightButton);
    }
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&C, &leave);
    C.Repaint();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: Qt's own statics may go first at exit.
    static QApplication* app = new QApplication(*argc, *argv);
    (void)app;
    RegisterClass<TVistrel>();
    RegisterClass<TPopupMenu>();
    // What a program would see as message boxes: here, an exception escaping a handler
    // (never expected from these inputs once they have been read) fails the run.
    SetExceptionHandler([](const std::exception& e) {
        qFatal("Exception reached the event loop: %s", e.what());
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TFuzzWindow window;
    try {
        TReader(input).ReadRootComponent(&window);
    } catch (const Exception&) {
        return 0;
    }
    // What was read writes back to form data that reads again. The first rereading may still
    // settle what the writes made on the way (an empty outline gets the corners its zero size
    // gives it, as when the form was first read); from then on a form reads and writes back
    // to the same bytes.
    const QByteArray once = Write(&window);
    const QByteArray twice = ReadAndWrite(once);
    const QByteArray thrice = ReadAndWrite(twice);
    if (thrice != twice) {
        fprintf(stderr, "--- written\n%s\n--- read and written again\n%s\n",
                TFormText::BinaryToText(twice).constData(), TFormText::BinaryToText(thrice).constData());
        qFatal("A written form reads back differently");
    }
    for (int i = 0; i < window.ComponentCount(); ++i)
        if (auto* c = dynamic_cast<TVistrel*>(window.Components(i))) UseLikeAPlayer(*c);
    return 0;
}

#include "window_form_fuzz.moc"
