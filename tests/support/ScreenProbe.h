#pragma once
// What reaches the screen: the paint events a widget receives and the pixels its window's
// backing store holds.
#include <QBackingStore>
#include <QEvent>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>
#include <QWidget>
#include <string>

namespace probe {

/** Records the region of every paint event Widget receives, from its creation on. */
class TPaintRegions : public QObject {
public:
    explicit TPaintRegions(QWidget& Widget) { Widget.installEventFilter(this); }
    QList<QRegion> Regions;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::Paint) Regions << static_cast<QPaintEvent*>(Event)->region();
        return QObject::eventFilter(Watched, Event);
    }
};

/** The backing store's pixels under W, as RGB32 (the offscreen platform keeps the store as a
    QImage); a null image when there is none. */
inline QImage BackingArea(QWidget& W)
{
    QBackingStore* store = W.window()->backingStore();
    const auto* image = store ? dynamic_cast<const QImage*>(store->paintDevice()) : nullptr;
    if (!image || image->isNull()) return {};
    return image->copy(QRect(W.mapTo(W.window(), QPoint(0, 0)), W.size())).convertToFormat(QImage::Format_RGB32);
}

/** "" when A and B hold the same pixels (as RGB32), else where they first differ. */
inline std::string FirstDifference(const QImage& A, const QImage& B)
{
    if (A.size() != B.size()) return "sizes differ";
    const QImage a = A.convertToFormat(QImage::Format_RGB32), b = B.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return QStringLiteral("(%1, %2): %3 against %4")
                    .arg(x)
                    .arg(y)
                    .arg(a.pixel(x, y), 8, 16, QLatin1Char('0'))
                    .arg(b.pixel(x, y), 8, 16, QLatin1Char('0'))
                    .toStdString();
    return "";
}

}  // namespace probe
