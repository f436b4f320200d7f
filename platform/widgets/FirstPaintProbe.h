#pragma once
// TFirstPaintProbe: tells a start-up benchmark when a window's first paint has reached the screen.
#include <QObject>
#include <QPointer>
#include <QWidget>

/** Watches one window. After its first paint it reads the middle of the window (up to 128 x 128
    pixels) back from the window system, not from Qt's own buffer; once that shows more than one
    colour, it prints "first-paint <width>x<height> colours=<n> peak-rss-kb=<k>" on standard
    output (the window's size, the colours seen, up to 16, and the peak resident memory) and
    ends the event loop. Programs attach it to their main window when the
    environment variable VISTREL_EXIT_AFTER_FIRST_PAINT is set. */
class TFirstPaintProbe : public QObject {
    Q_OBJECT
public:
    static bool Requested() { return qEnvironmentVariableIsSet("VISTREL_EXIT_AFTER_FIRST_PAINT"); }
    /** Becomes a child of Window, so it goes with it. */
    explicit TFirstPaintProbe(QWidget* Window);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void Check();

    QPointer<QWidget> FWindow;
    bool FPainted = false;
    bool FDone = false;
};
