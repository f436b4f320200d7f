/*
 * Drives a seating plan shown in a scroll area and confirms each action by its pixels. Derived
 * classes supply the scroll area and the mapping from picture to viewport points; everything here
 * works through those two. A seat's plain look is taken to be the picture itself, so its expected
 * colour is read from the picture.
 */
#include "ShownPlan.h"

#include "ScreenProbe.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

bool TShownPlan::ShowsPicture(const TSeatingPlan& Plan)
{
    QWidget& viewport = *Scroller().viewport();
    // The negated position of the picture's origin is the scroll offset: scrolled down by 300, the
    // origin is at (0, -300) and the offset is (0, 300).
    return screen::ShowsPicture(viewport, Plan.Picture, -ViewportPoint(QPoint(0, 0)), screen::SpreadPoints(viewport));
}

TPictureSamples TShownPlan::Samples(const QImage& Picture)
{
    TPictureSamples samples;
    for (int i = 1; i < 8; ++i) {
        // The points run from (151, 612) to (1057, 87), so the picture must be at least that
        // large.
        const QPoint p(1200 * i / 8 + i, 700 * (8 - i) / 8);
        samples.push_back({p, Picture.pixel(p), screen::NeighbourRange(Picture, p)});
    }
    return samples;
}

QByteArray TShownPlan::SamplesText(const TPictureSamples& Samples)
{
    QByteArray text;
    for (const TPictureSample& s : Samples)
        text += QByteArray::number(s.P.x()) + ',' + QByteArray::number(s.P.y()) + ',' + QByteArray::number(s.Exact, 16)
            + ',' + QByteArray::number(s.Blend.Lo, 16) + ',' + QByteArray::number(s.Blend.Hi, 16) + ';';
    return text;
}

TPictureSamples TShownPlan::SamplesFromText(const QByteArray& Text)
{
    TPictureSamples samples;
    // SamplesText ends each sample with a semicolon, so the split leaves an empty last item, which
    // is skipped. One bad item rejects the whole text.
    for (const QByteArray& item : Text.split(';')) {
        if (item.isEmpty()) continue;
        const QList<QByteArray> f = item.split(',');
        bool ok[5] = {};
        if (f.size() != 5) return {};
        const TPictureSample s{QPoint(f[0].toInt(&ok[0]), f[1].toInt(&ok[1])), f[2].toUInt(&ok[2], 16),
                               {f[3].toUInt(&ok[3], 16), f[4].toUInt(&ok[4], 16)}};
        if (!(ok[0] && ok[1] && ok[2] && ok[3] && ok[4])) return {};
        samples.push_back(s);
    }
    return samples;
}

bool TShownPlan::ShowsSamples(const TPictureSamples& Samples)
{
    QWidget& viewport = *Scroller().viewport();
    const QImage* image = screen::BackingImage(viewport);
    const bool scaled = image && image->devicePixelRatio() != 1;
    for (const TPictureSample& s : Samples) {
        const QRgb shown = screen::BackingPixel(viewport, ViewportPoint(s.P));
        if (shown != s.Exact && !(scaled && s.Blend.Holds(shown))) return false;
    }
    // An empty list counts as failure, so text that did not parse cannot pass as a match.
    return !Samples.empty();
}

bool TShownPlan::MoveAndShow(const TSeatingPlan& Plan, int From, int To)
{
    QWidget& viewport = *Scroller().viewport();
    const QPoint to = ViewportPoint(Plan.Inside(To));
    screen::MoveThroughWindow(viewport, to);
    // With no previous seat, the same condition is given twice.
    if (From < 0) return screen::WaitForLooks(viewport, to, qRgb(255, 255, 0), to, qRgb(255, 255, 0));
    const QPoint from = ViewportPoint(Plan.Inside(From));
    return screen::WaitForLooks(viewport, to, qRgb(255, 255, 0), from, Plan.Picture.pixel(Plan.Inside(From)));
}

bool TShownPlan::ClickAndShow(const TSeatingPlan& Plan, int From, int To)
{
    QWidget& viewport = *Scroller().viewport();
    const QPoint to = ViewportPoint(Plan.Inside(To)), from = ViewportPoint(Plan.Inside(From));
    const QRgb fromPlain = Plan.Picture.pixel(Plan.Inside(From));
    screen::ClickThroughWindow(viewport, to);
    return screen::WaitForLooks(viewport, to, qRgb(255, 0, 0), from, fromPlain);
}

bool TShownPlan::ScrollAndShow(const TSeatingPlan& Plan, bool Down)
{
    // At the end of the range the bar does not move, and the wait then succeeds on the unchanged
    // view. Otherwise the offset is worked out afresh in each round.
    Scroller().verticalScrollBar()->triggerAction(Down ? QAbstractSlider::SliderPageStepAdd
                                                       : QAbstractSlider::SliderPageStepSub);
    return screen::ProcessUntil([&] { return ShowsPicture(Plan); });
}
