#include "FirstPaintProbe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QSet>
#include <QTimer>
#include <cstdio>

namespace {

// Distinct colours of Image, counted up to Limit.
int CountColours(const QImage& Image, int Limit)
{
    QSet<QRgb> seen;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x) {
            seen.insert(Image.pixel(x, y));
            if (seen.size() >= Limit) return Limit;
        }
    return static_cast<int>(seen.size());
}

long PeakResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

}  // namespace

TFirstPaintProbe::TFirstPaintProbe(QWidget* Window) : QObject(Window), FWindow(Window)
{
    Window->installEventFilter(this);
}

bool TFirstPaintProbe::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == FWindow && Event->type() == QEvent::Paint && !FPainted) {
        FPainted = true;
        // The paint is flushed to the window once this event has been handled.
        QTimer::singleShot(0, this, &TFirstPaintProbe::Check);
    }
    return QObject::eventFilter(Watched, Event);
}

void TFirstPaintProbe::Check()
{
    if (FDone || !FWindow) return;
    // A patch from the middle of the window is enough to see the paint arrived, and reading
    // back less keeps the probe's own cost small beside the start-up it measures.
    QScreen* screen = FWindow->screen();
    const QSize patch = FWindow->size().boundedTo(QSize(128, 128));
    const QPoint corner((FWindow->width() - patch.width()) / 2, (FWindow->height() - patch.height()) / 2);
    const QImage shot = screen ? screen->grabWindow(FWindow->winId(), corner.x(), corner.y(), patch.width(),
                                                    patch.height()).toImage()
                               : QImage();
    const int colours = CountColours(shot, 16);
    if (shot.size() != patch * FWindow->devicePixelRatio() || colours < 2) {
        QTimer::singleShot(2, this, &TFirstPaintProbe::Check);  // not on the screen yet
        return;
    }
    FDone = true;
    std::printf("first-paint %dx%d colours=%d peak-rss-kb=%ld\n", FWindow->width(), FWindow->height(),
                colours, PeakResidentKb());
    std::fflush(stdout);
    QCoreApplication::exit(0);
}
