/*
 * Decides where the board's components stand, then paints them. The constructor reserves the areas
 * of the pointed-out parts, sets the fillers at fixed places and scatters small parts over what is
 * left, so each stage relies on the lists filled before it. The paint methods are const and read
 * those lists; the random source is drawn on here during construction alone. The pointed-out parts
 * are held by reference and looked up by TPart position, so the caller's vector must outlive the
 * layout and keep its order.
 */
#include "BoardLayout.h"

#include "BoardRandom.h"
#include "ComponentPainter.h"
#include "ConnectorPainter.h"
#include "Shading.h"

#include <QPainter>
#include <cmath>

namespace {

// Positions of the parts in the window's list.
enum TPart { Ps2, Usb, Ports, Memory, Pci, Isa, Chipset, Cpu, Drives, Battery };

const QColor Black(34, 34, 38);
const QColor Blue(34, 54, 124);
const QColor Brown(78, 46, 32);
// Alpha 215 of 255 lets a little of the board show through the printing.
const QColor Ink(236, 236, 226, 215);
const QColor SlotBlack(36, 35, 34);
const QColor SlotWhite(232, 228, 214);
const QColor AgpBrown(120, 72, 40);

// The graphics port sits between the expansion slots and the processor; no hot spot covers it.
const QRectF AgpSlot(177.5, 66, 9, 86);

QRectF CircleBox(QPointF Centre, double Radius)
{
    return {Centre.x() - Radius, Centre.y() - Radius, 2 * Radius, 2 * Radius};
}

}  // namespace

TBoardLayout::TBoardLayout(const std::vector<TBoardPart>& Parts, TBoardRandom& Random)
    : FParts(Parts), R(Random)
{
    // The 1.5 margin keeps scattered parts off the outlines. The fillers of PlaceFixedFillers are
    // not tested against these boxes, so whoever moves one must keep it clear by hand.
    for (const TBoardPart& part : FParts) FKeepOut.push_back(QRectF(part.Box).adjusted(-1.5, -1.5, 1.5, 1.5));
    FKeepOut.push_back(AgpSlot.adjusted(-1.5, -1.5, 1.5, 1.5));
    PlaceFixedFillers();
    // 2600 counts tries, not parts: a try whose first box is taken adds nothing.
    ScatterSurfaceMounts(2600);
}

void TBoardLayout::PlaceCapacitor(QPointF Centre, double Radius, const QColor& Sleeve)
{
    // The square box is the only record of the circle, and PaintFiller gets centre and radius back
    // from it. Centre (222, 68) with radius 6.5 is stored as a 13 by 13 box at (215.5, 61.5),
    // whose half width is 6.5 again.
    FFillers.push_back({TKind::Capacitor, CircleBox(Centre, Radius), {}, Sleeve});
}

void TBoardLayout::PlaceFixedFillers()
{
    // This assignment replaces the whole list, so the capacitors have to be added after it. Count
    // is handed to the painter of the given kind and stays 0 where that painter takes none. A
    // jumper box must measure its columns and two rows times 3.3, the pitch PaintFiller passes on:
    // three columns make 9.9 by 6.6.
    FFillers = {
        {TKind::FlatPack, {208, 12, 28, 22}, {"SIO 877", "9840 B"}, {}, 14},
        {TKind::FlatPack, {80, 186, 38, 38}, {"SB-4E", "9837 A2"}, {}, 24},
        {TKind::SmallOutline, {90, 26, 20, 7}, {"LS245"}, {}, 10},
        {TKind::SmallOutline, {120, 26, 20, 7}, {"LS245"}, {}, 10},
        {TKind::SmallOutline, {8, 10, 18, 7}, {"LS244"}, {}, 9},
        {TKind::SmallOutline, {40, 10, 18, 7}, {"F08"}, {}, 7},
        {TKind::SmallOutline, {212, 116, 22, 8}, {"CLK 48"}, {}, 12},
        {TKind::SmallOutline, {240, 152, 14, 7}, {"93C46"}, {}, 4},
        {TKind::SmallOutline, {190, 112, 8, 20}, {"AS"}, {}, 8},
        {TKind::SmallOutline, {330, 229, 18, 8}, {"HWM 81"}, {}, 8},
        {TKind::SmallOutline, {100, 7, 16, 6}, {"LS07"}, {}, 7},
        {TKind::SmallOutline, {130, 7, 16, 6}, {"LS14"}, {}, 7},
        {TKind::SmallOutline, {26, 253, 16, 7}, {"358"}, {}, 4},
        {TKind::Carrier, {88, 232, 18, 16}, {"BIOS", "v1.02"}, {}, 0},
        {TKind::DipSwitch, {208, 160, 22, 9}, {}, {}, 4},
        {TKind::Crystal, {240, 128, 13, 5}, {}, {}, 0},
        {TKind::Crystal, {244, 47, 11, 4.5}, {}, {}, 0},
        {TKind::Crystal, {300, 252, 12, 5}, {}, {}, 0},
        {TKind::Jumpers, {168, 212, 3 * 3.3, 2 * 3.3}, {}, {}, 3},
        {TKind::Jumpers, {190, 160, 3 * 3.3, 2 * 3.3}, {}, {}, 3},
        {TKind::Jumpers, {140, 250, 10 * 3.3, 2 * 3.3}, {}, {}, 10},
        {TKind::HeatSink, {322, 50, 24, 13}, {}, {}, 8},
        {TKind::HeatSink, {352, 50, 24, 13}, {}, {}, 8},
        {TKind::Toroid, CircleBox({272, 68}, 9.5), {}, {}, 0},
        {TKind::Toroid, CircleBox({340, 152}, 9.5), {}, {}, 0},
        {TKind::Power, {378, 113, 16, 60}, {}, {}, 10},
        {TKind::FanHeader, {380, 40, 11, 5}, {}, {}, 3},
        {TKind::FanHeader, {362, 230, 11, 5}, {}, {}, 3},
        {TKind::Hole, CircleBox({16, 248}, 4.5), {}, {}, 0},
        {TKind::Hole, CircleBox({388, 248}, 4.5), {}, {}, 0},
        {TKind::Hole, CircleBox({172, 14}, 4.5), {}, {}, 0},
    };
    // Regulator bank by the processor, decoupling round the chips, and the odd large can.
    for (double x : {222.0, 237.0, 252.0}) PlaceCapacitor({x, 68}, 6.5, Black);
    for (double x : {293.0, 307.0}) PlaceCapacitor({x, 70}, 6, Black);
    for (double x : {330.0, 344.0, 358.0}) PlaceCapacitor({x, 76}, 5, Blue);
    PlaceCapacitor({392, 64}, 4, Brown);
    for (double x : {331.0, 345.0, 359.0}) PlaceCapacitor({x, 122}, 5.5, Black);
    PlaceCapacitor({362, 150}, 5, Blue);
    PlaceCapacitor({216, 142}, 4.5, Blue);
    PlaceCapacitor({228, 142}, 4.5, Blue);
    PlaceCapacitor({196, 58}, 5, Black);
    PlaceCapacitor({196, 72}, 5, Black);
    PlaceCapacitor({302, 236}, 5, Black);
    PlaceCapacitor({316, 236}, 5, Black);
    PlaceCapacitor({350, 252}, 6, Blue);
    PlaceCapacitor({376, 256}, 4, Brown);
    PlaceCapacitor({128, 232}, 4, Brown);
    PlaceCapacitor({180, 232}, 5, Black);
    PlaceCapacitor({52, 246}, 5, Blue);
    PlaceCapacitor({66, 246}, 5, Blue);
    PlaceCapacitor({66, 24}, 4, Brown);
    PlaceCapacitor({140, 44}, 4, Black);
    PlaceCapacitor({156, 44}, 4, Black);
    PlaceCapacitor({12, 28}, 3.5, Brown);
    PlaceCapacitor({30, 28}, 3.5, Brown);
    PlaceCapacitor({255, 115}, 3.5, Blue);
}

// Tells whether Box lies on the board and clear of everything placed so far. QRectF::intersects is
// false for boxes that merely share an edge, so touching counts as free.
bool TBoardLayout::IsFree(const QRectF& Box) const
{
    // The board is treated as 400 by 265 units, with a rim of half a unit kept empty.
    if (Box.left() < 0.5 || Box.top() < 0.5 || Box.right() > 399.5 || Box.bottom() > 264.5) return false;
    for (const QRectF& r : FKeepOut)
        if (r.intersects(Box)) return false;
    // The filler's box is widened by 2.2 on each side, which also clears the ring PaintPrinting
    // draws 1.1 outside a capacitor.
    for (const TFiller& f : FFillers)
        if (f.Box.adjusted(-2.2, -2.2, 2.2, 2.2).intersects(Box)) return false;
    for (const TSurfaceMount& s : FSurfaceMounts)
        if (QRectF(s.Centre - QPointF(1.9, 1.9), QSizeF(3.8, 3.8)).intersects(Box)) return false;
    return true;
}

// The result depends on the order of the random draws. Adding, removing or swapping one shifts all
// later draws and so changes the layout a given random sequence yields.
void TBoardLayout::ScatterSurfaceMounts(int Tries)
{
    // Small parts gather in short rows next to the chips, as decoupling and termination do.
    for (int i = 0; i < Tries; ++i) {
        QPointF at(R.Uniform(2, 398), R.Uniform(2, 263));
        if (R.Chance(0.6)) {
            // Picking a filler needs a list that is not empty, one reason PlaceFixedFillers runs
            // first. Scattering adds nothing to that list, so the reference stays valid.
            const TFiller& near = FFillers[std::size_t(R.Int(0, int(FFillers.size()) - 1))];
            // The offset reaches 0.8 of half the filler's size plus 8. For the 28 by 22 chip that
            // is 17.6 sideways, or 3.6 past its edge, and 15.2 up or down, or 4.2 past it. Points
            // that land on the filler itself are turned down by IsFree.
            at = near.Box.center() + QPointF(R.Uniform(-0.8, 0.8) * (near.Box.width() / 2 + 8),
                                             R.Uniform(-0.8, 0.8) * (near.Box.height() / 2 + 8));
        }
        const bool vertical = R.Chance(0.5);
        const bool capacitor = R.Chance(0.55);
        const int run = R.Int(1, 5);
        const QPointF step = vertical ? QPointF(2.6, 0) : QPointF(0, 2.2);
        for (int k = 0; k < run; ++k) {
            const QPointF c = at + step * k;
            const QRectF box(c - QPointF(1.6, 1.6), QSizeF(3.2, 3.2));
            if (!IsFree(box)) break;
            FSurfaceMounts.push_back({c, vertical, capacitor});
        }
    }
}

// Chooses the painting pass for a kind. A new kind falls into the flat pass unless it is listed
// here; Hole also gives false, but PaintFlatParts leaves it out by name.
bool TBoardLayout::IsTall(TKind Kind)
{
    switch (Kind) {
    case TKind::Capacitor:
    case TKind::Toroid:
    case TKind::HeatSink:
    case TKind::Power:
    case TKind::FanHeader:
    case TKind::Crystal:
    case TKind::Jumpers: return true;
    default: return false;
    }
}

// Turns a stored filler back into the arguments of its painter. A kind without a case here would
// paint nothing.
void TBoardLayout::PaintFiller(QPainter& P, const TFiller& F) const
{
    TComponentPainter parts(P);
    TConnectorPainter connectors(P);
    switch (F.Kind) {
    case TKind::FlatPack: parts.FlatPack(F.Box, F.Count, F.Marks); break;
    // value(0) gives an empty string when the filler has no marks, where indexing would be out of
    // range.
    case TKind::SmallOutline: parts.SmallOutline(F.Box, F.Count, F.Marks.value(0)); break;
    case TKind::Carrier: parts.LabelledCarrier(F.Box, F.Marks); break;
    case TKind::DipSwitch: parts.DipSwitch(F.Box, F.Count, 0b0101); break;
    case TKind::Crystal: parts.Crystal(F.Box); break;
    case TKind::Jumpers:
        // Headers with fewer than five columns pass the list {1} and longer ones an empty list, so
        // the two of three columns get it and the one of ten does not.
        connectors.PinHeader(F.Box.topLeft(), F.Count, 2, 3.3, F.Count < 5 ? std::vector<int>{1} : std::vector<int>{});
        break;
    case TKind::Capacitor: parts.Capacitor(F.Box.center(), F.Box.width() / 2, F.Colour); break;
    case TKind::Toroid: parts.Toroid(F.Box.center(), F.Box.width() / 2); break;
    case TKind::HeatSink: parts.HeatSink(F.Box, F.Count); break;
    case TKind::Power: connectors.PowerConnector(F.Box, 2, F.Count, SlotWhite); break;
    case TKind::FanHeader:
        ShadedBlock(P, F.Box, SlotWhite, 0.5, 0.5);
        // The pitch spreads the pins over the width less 1 at each end: (11 - 2) / 3 = 3 for the
        // headers placed here. Count must be above zero for this division.
        connectors.PinHeader(F.Box.topLeft() + QPointF(1.0, 0.9), F.Count, 1, (F.Box.width() - 2) / F.Count);
        break;
    case TKind::Hole: parts.MountingHole(F.Box.center(), F.Box.width() / 2); break;
    }
}

void TBoardLayout::PaintPrinting(QPainter& Board) const
{
    Board.save();
    Board.setPen(QPen(Ink, 0.6));
    Board.setBrush(Qt::NoBrush);
    for (const TFiller& f : FFillers) {
        // The outlines are drawn outside the component's box so that they still show once a later
        // pass has painted the body over the middle.
        if (f.Kind == TKind::Capacitor) Board.drawEllipse(f.Box.adjusted(-1.1, -1.1, 1.1, 1.1));
        else if (f.Kind == TKind::FlatPack || f.Kind == TKind::SmallOutline || f.Kind == TKind::Carrier)
            Board.drawRect(f.Box.adjusted(-2.8, -2.8, 2.8, 2.8));
    }
    // The thin pen and empty brush are dropped here, before the holes are painted with the same
    // painter.
    Board.restore();
    PaintLabels(Board);
    // Holes come last so that they cover any printing beneath them. No other pass paints them.
    for (const TFiller& f : FFillers)
        if (f.Kind == TKind::Hole) PaintFiller(Board, f);
}

void TBoardLayout::PaintLabels(QPainter& P) const
{
    P.save();
    P.setPen(Ink);
    P.setFont(MarkingFont(5));
    // Text is centred on (cx, cy), so the positions below are middles of labels, not their
    // corners.
    auto label = [&P](double cx, double cy, const QString& text) {
        P.drawText(QRectF(cx - 20, cy - 3, 40, 6), Qt::AlignCenter, text);
    };
    // These labels repeat the spacing of PaintSlots by hand. With the ISA box starting at 1, the
    // first socket's middle is 1 + 6 + 5 = 12, and the next ones follow at 36 and 60. Moving a
    // slot outline means moving its labels too.
    for (int i = 0; i < 3; ++i) label(12 + 24 * i, 231, QStringLiteral("ISA%1").arg(i + 1));
    for (int i = 0; i < 4; ++i) label(86 + 24 * i, 180.5, QStringLiteral("PCI%1").arg(i + 1));
    for (int i = 0; i < 3; ++i)
        P.drawText(QRectF(160, 183 + 13 * i, 38, 6), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("DIMM%1").arg(i + 1));
    label(182, 158, QStringLiteral("AGP1"));
    label(221, 81, QStringLiteral("SLOT1"));
    label(286, 231, QStringLiteral("IDE1"));
    label(286, 243, QStringLiteral("IDE2"));
    label(286, 255, QStringLiteral("FDD1"));
    label(151, 221.5, QStringLiteral("BAT1"));
    label(173, 207.5, QStringLiteral("JP1"));
    label(195, 171, QStringLiteral("JP2"));
    label(156, 261, QStringLiteral("PANEL"));
    label(100, 53, QStringLiteral("PCB REV 1.1"));
    label(219, 173.5, QStringLiteral("SW1"));
    // Moving the origin before turning makes (0, 0) the label's middle, at half the height of the
    // power connector: 113 + 60 / 2 = 143. The text then reads upwards. Turning first would swing
    // the shift round as well.
    P.translate(371, 143);
    P.rotate(-90);
    label(0, 0, QStringLiteral("ATX POWER"));
    P.restore();
}

void TBoardLayout::PaintFlatParts(QPainter& Layer) const
{
    TComponentPainter parts(Layer);
    for (const TSurfaceMount& s : FSurfaceMounts) parts.SurfaceMount(s.Centre, s.Vertical, s.IsCapacitor);
    for (const TFiller& f : FFillers)
        if (!IsTall(f.Kind) && f.Kind != TKind::Hole) PaintFiller(Layer, f);
    PaintChipset(Layer);
}

// Fillers go first, so a pointed-out part lies on top wherever the two meet.
void TBoardLayout::PaintTallParts(QPainter& Layer) const
{
    for (const TFiller& f : FFillers)
        if (IsTall(f.Kind)) PaintFiller(Layer, f);
    PaintSlots(Layer);
    PaintCpuSlot(Layer);
    PaintMemory(Layer);
    PaintDriveHeaders(Layer);
    PaintBattery(Layer);
    PaintBackPanel(Layer);
}

// Only the shell of the parallel and serial ports follows its outline from FParts. The other
// shapes use board coordinates, so a change to the PS/2 or USB outline has to be repeated here.
void TBoardLayout::PaintBackPanel(QPainter& P) const
{
    TConnectorPainter c(P);
    // Parallel port over two serial ports in one stamped shell.
    const QRectF ports = QRectF(FParts[Ports].Box).adjusted(1.5, 1.5, -1.5, -1.5);
    c.Shell(QPolygonF(ports));
    c.DSub({272.5, 5, 51, 11}, 13, true);
    c.HexPost({267, 10.5}, 2.4);
    c.HexPost({329, 10.5}, 2.4);
    for (double x : {277.0, 319.0}) {
        // x is the connector's middle: at 277 the body runs from 266.3 to 287.7, with posts at
        // 260.5 and 293.5.
        c.DSub({x - 10.7, 27, 21.4, 10}, 5, false);
        c.HexPost({x - 16.5, 32}, 2.2);
        c.HexPost({x + 16.5, 32}, 2.2);
    }
    // Two stacked flat sockets.
    c.Shell(QPolygonF(QRectF(348.5, 8.5, 23.5, 26)));
    c.FlatSocket({351, 11.5, 18.5, 8});
    c.FlatSocket({351, 23.5, 18.5, 8});
    // Keyboard and mouse sockets, the shell cut where the outline is.
    c.Shell(QPolygonF({QPointF(377, 6.5), QPointF(395.8, 6.5), QPointF(397, 10), QPointF(397, 33.5), QPointF(379, 33.5)}));
    c.RoundSocket({388, 14}, 5.6, QColor(104, 74, 150));
    c.RoundSocket({388, 27}, 5.6, QColor(60, 128, 70));
}

void TBoardLayout::PaintSlots(QPainter& P) const
{
    TConnectorPainter c(P);
    // Held as a QRectF, the box gives fractional positions, and its right() is left plus width,
    // not one less as with QRect.
    const QRectF isa = FParts[Isa].Box;
    for (int i = 0; i < 3; ++i)
        c.CardSocket({isa.left() + 6 + 24 * i, isa.top() + 2, 10, isa.height() - 4}, SlotBlack, {0.63});
    const QRectF pci = FParts[Pci].Box;
    for (int i = 0; i < 4; ++i)
        c.CardSocket({pci.left() + 7.5 + 24 * i, pci.top() + 2, 9, pci.height() - 4}, SlotWhite, {0.76});
    c.CardSocket(AgpSlot, AgpBrown, {0.3});
}

void TBoardLayout::PaintCpuSlot(QPainter& P) const
{
    TConnectorPainter c(P);
    const QRectF slot = FParts[Cpu].Box;
    // The socket starts 9.5 in from either end, half a unit beyond the posts, which fill 1 to 9.
    c.CardSocket({slot.left() + 9.5, slot.top() + 4, slot.width() - 19, 13}, SlotBlack, {0.6});
    c.RetentionPost({slot.left() + 1, slot.top() + 1, 8, slot.height() - 2});
    c.RetentionPost({slot.right() - 9, slot.top() + 1, 8, slot.height() - 2});
}

void TBoardLayout::PaintMemory(QPainter& P) const
{
    TConnectorPainter c(P);
    const QRectF memory = FParts[Memory].Box;
    for (int i = 0; i < 3; ++i) {
        // Row middles lie 8, 21 and 34 below the top. With the top at 178 the first is 186, the
        // middle of the DIMM1 label.
        const double cy = memory.top() + 8 + 13 * i;
        c.CardSocket({memory.left() + 10, cy - 4, memory.width() - 12, 8}, SlotBlack, {0.37, 0.72});
        // Latches are painted after their socket because they overlap its ends: the left one
        // reaches 10.5, while the socket starts at 10.
        c.Latch({memory.left() + 2.5, cy - 5, 8, 10});
        c.Latch({memory.right() - 4, cy - 5, 8, 10});
    }
}

void TBoardLayout::PaintDriveHeaders(QPainter& P) const
{
    TConnectorPainter c(P);
    const QRectF drives = FParts[Drives].Box;
    // Offsets 2, 14 and 26 leave a gap of 1 between headers 11 high.
    c.ShroudedHeader({drives.left() + 3, drives.top() + 2, 74, 11}, 20, QColor(32, 32, 34));
    c.ShroudedHeader({drives.left() + 3, drives.top() + 14, 74, 11}, 20, QColor(32, 32, 34));
    c.ShroudedHeader({drives.left() + 3, drives.top() + 26, 62, 11}, 17, QColor(52, 52, 56));
}

void TBoardLayout::PaintBattery(QPainter& P) const
{
    // The conversion to QRectF keeps the true middle: a 30 by 28 box at (136, 189) gives (151,
    // 203), where QRect's own center() would round down to (150, 202).
    TComponentPainter(P).CoinCell(QRectF(FParts[Battery].Box).center(), 11.2);
}

void TBoardLayout::PaintChipset(QPainter& P) const
{
    // The chip sits as askew as its outline: each corner pulled in towards the middle.
    const TPoints& outline = FParts[Chipset].Outline;
    QPointF middle;
    // The middle is the average of the vertices. For (266, 125), (317, 121), (317, 174) and (264,
    // 174) it is (291, 148.5).
    for (const QPointF& v : outline) middle += v / double(outline.size());
    QPolygonF corners;
    for (const QPointF& v : outline) {
        const QPointF in = middle - v;
        // Each corner moves 3.4 units along the line to the middle, whatever its distance. From
        // (266, 125) the way in is (25, 23.5), about 34.3 long, so the corner lands near (268.5,
        // 127.3). A vertex lying on the middle would divide by zero.
        corners << v + in * (3.4 / std::hypot(in.x(), in.y()));
    }
    TComponentPainter(P).GridArrayChip(corners, {"BX", "NB-98", "9834 A1"});
}
