/*
 * Round-trips a seating plan through form data and checks that it appears on screen. FormData
 * builds a form with one control in memory and serialises it; the constructor reads such data back
 * from a file into Root, moves the control it finds into the scroll area and may show the window.
 * Check then compares that control with the same plan and moves the pointer over seats, so the
 * plan given to it must be the one the file was made from.
 */
#include "ShownPlanVistrel.h"

#include "ScreenProbe.h"

#include <vistrel/forms/FormResource.h>
#include <vistrel/forms/Writer.h>
#include <vistrel/widgets/Form.h>

#include <QScrollBar>

namespace {

std::unique_ptr<TBitmap> PlanBitmap(const QImage& Picture)
{
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixelFormat(pf24bit);
    bitmap->SetSize(Picture.width(), Picture.height());
    // Rows are copied as raw bytes, so each bitmap row must have room for Picture.bytesPerLine()
    // bytes in the same pixel layout.
    for (int y = 0; y < Picture.height(); ++y)
        std::copy_n(Picture.constScanLine(y), Picture.bytesPerLine(), bitmap->MutableImage()->scanLine(y));
    bitmap->Modified();
    return bitmap;
}

}  // namespace

QByteArray TShownPlanVistrel::FormData(const TSeatingPlan& Plan)
{
    // A program's window of the viewport's size holding the plan, as it would be designed.
    TForm root(nullptr);
    root.SetName(QStringLiteral("Plan"));
    root.SetClientWidth(1280);
    root.SetClientHeight(800);
    auto* control = new TVistrel(&root);
    control->SetName(QStringLiteral("Vistrel1"));
    control->SetParent(&root);
    control->SetTransparent(false);
    control->SetBounds(0, 0, Plan.Picture.width(), Plan.Picture.height());
    TPicture picture;
    // The bitmap made here lives only until the end of this statement; everything after it works
    // from picture.
    picture.Assign(PlanBitmap(Plan.Picture).get());
    control->SetPicture(&picture);
    THotSpots& spots = *control->HotSpots();
    spots.BeginUpdate();
    for (const TSeatingPlan::TSeat& seat : Plan.Seats) {
        THotSpot* s = spots.Add();
        s->SetShapeType(seat.Type);
        // QRect::right() and bottom() name the last pixel inside, while SetBounds takes the edge
        // after it: a box at left 10 with width 20 has right() 29 and is passed as 30.
        if (seat.Type == stPolygon) s->SetPoints(seat.Outline);
        else s->SetBounds(seat.Box.left(), seat.Box.top(), seat.Box.right() + 1, seat.Box.bottom() + 1);
        s->SetClipped(true);
    }
    spots.EndUpdate();
    TWriter writer;
    writer.WriteRootComponent(&root);
    return writer.Data();
}

TShownPlanVistrel::TShownPlanVistrel(const QString& FormFile, bool Show)
{
    Window.resize(1280, 800);
    // Created before the form is read, so ViewportPoint and Scroller have an area to use even when
    // no control is found.
    Area = new QScrollArea(&Window);
    Area->setGeometry(0, 0, 1280, 800);
    Root = std::make_unique<TForm>(nullptr);
    ReadFormResource(Root.get(), FormFile);
    // Anything but exactly one component of the expected type leaves Control null; the window then
    // stays hidden and Check reports it.
    Control = Root->ComponentCount() == 1 ? dynamic_cast<TVistrel*>(Root->Components(0)) : nullptr;
    if (!Control) return;
    Area->setWidget(Control);
    if (Show) screen::ShowExposed(Window);
}

TShownPlanVistrel::~TShownPlanVistrel()
{
    // The root owns the control: it goes first, leaving the scroll area on its own.
    Root.reset();
}

QPoint TShownPlanVistrel::ViewportPoint(QPoint P) const
{
    // Scrolling right or down moves the content the other way: with the bars at 300 and 50, point
    // (400, 120) lies at (100, 70) in the viewport.
    return P - QPoint(Area->horizontalScrollBar()->value(), Area->verticalScrollBar()->value());
}

bool TShownPlanVistrel::Check(const TSeatingPlan& Plan, const char** Why)
{
    // The first failing test sets Why, and the order matters: Control is tested before it is used,
    // and the picture must be on screen before the pointer moves. The last test hovers seat 1,
    // then goes from 1 to 0, so the plan needs at least two seats.
    if (!Control) *Why = "the form data holds no control";
    else if (!Window.isVisible() || !screen::BackingImage(Window)) *Why = "the window is not shown";
    else if (Control->size() != Plan.Picture.size()) *Why = "the control is not the plan's size";
    else if (Control->HotSpots()->Count() != int(Plan.Seats.size())) *Why = "seats missing";
    else if (Area->viewport()->width() < 1200 || Area->viewport()->height() < 700) *Why = "the viewport is too small";
    else if (!screen::ProcessUntil([&] { return ShowsPicture(Plan); })) *Why = "the screen does not show the picture";
    else if (!MoveAndShow(Plan, -1, 1) || !MoveAndShow(Plan, 1, 0)) *Why = "no hover look on the screen";
    else return true;
    return false;
}

QAbstractScrollArea& TShownPlanVistrel::Scroller()
{
    return *Area;
}
