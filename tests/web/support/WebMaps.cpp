/*
 * Builds controls with known pictures and hot spots, and reads back which spot a control reports
 * at each pixel. Owned makes a control with a drawn picture, Box and Polygon append spots to it,
 * and the scene functions combine these; FromForm instead opens a form file, whose document then
 * owns the control. Coordinates are fixed or drawn from a fixed seed, so the scenes built here
 * have the same geometry on every run.
 */
#include "WebMaps.h"

#include <QPainter>
#include <QRandomGenerator>
#include <numbers>

namespace {

QImage Picture(QSize Size)
{
    QImage picture(Size, QImage::Format_RGB32);
    QPainter p(&picture);
    QLinearGradient gradient(0, 0, Size.width(), Size.height());
    gradient.setColorAt(0, QColor(40, 120, 200));
    gradient.setColorAt(1, QColor(230, 200, 60));
    // A new QImage has uninitialised pixels, so the gradient must cover the whole rectangle before
    // the lines go on top.
    p.fillRect(picture.rect(), gradient);
    p.setPen(QColor(20, 20, 20));
    for (int x = 0; x < Size.width(); x += 17) p.drawLine(x, 0, x, Size.height());
    for (int y = 0; y < Size.height(); y += 13) p.drawLine(0, y, Size.width(), y);
    return picture;
}

TWebMap Owned(const QString& Name, QSize PictureSize)
{
    TWebMap map{Name, nullptr, std::make_unique<TVistrel>(nullptr)};
    map.Own->SetName(QStringLiteral("Map1"));
    map.Own->SetImage(Picture(PictureSize));
    map.Own->SetBounds(0, 0, PictureSize.width(), PictureSize.height());
    return map;
}

// The name and ID come from the count after Add, so the first spot is "spot 1" with ID 10. Keeping
// IDs at ten times the position makes them easy to tell from indexes.
THotSpot* Box(TVistrel& C, TSpotShapeType Shape, int X, int Y, int W, int H, int Angle = 0)
{
    THotSpot* spot = C.HotSpots()->Add();
    spot->SetShapeType(Shape);
    spot->SetBounds(X, Y, X + W, Y + H);
    if (Angle != 0) spot->SetAngle(Angle);
    spot->SetName(QStringLiteral("spot %1").arg(C.HotSpots()->Count()));
    spot->SetID(C.HotSpots()->Count() * 10);
    return spot;
}

// Shares its numbering with Box: in Kinds the first polygon follows three boxes, so it gets the
// hint "polygon 4" and ID 40.
THotSpot* Polygon(TVistrel& C, const TPoints& Points, int Angle = 0)
{
    THotSpot* spot = C.HotSpots()->Add();
    spot->SetShapeType(stPolygon);
    spot->SetPoints(Points);
    if (Angle != 0) spot->SetAngle(Angle);
    spot->SetHint(QStringLiteral("polygon %1").arg(C.HotSpots()->Count()));
    spot->SetID(C.HotSpots()->Count() * 10);
    return spot;
}

// Gives 2 * Tips vertices, alternately at the Outer and Inner radius, pi / Tips apart. Star({130,
// 95}, 40, 15, 5) has ten vertices 36 degrees apart, and starts with the tip at (170, 95).
TPoints Star(QPointF Centre, double Outer, double Inner, int Tips)
{
    TPoints points;
    for (int i = 0; i < 2 * Tips; ++i) {
        const double r = i % 2 ? Inner : Outer, a = i * std::numbers::pi / Tips;
        points.emplace_back(Centre.x() + r * std::cos(a), Centre.y() + r * std::sin(a));
    }
    return points;
}

TWebMap Kinds()
{
    TWebMap map = Owned(QStringLiteral("kinds"), QSize(200, 150));
    TVistrel& c = *map.Own;
    Box(c, stRectangle, 10, 10, 40, 25);
    Box(c, stEllipse, 60, 10, 40, 40);   // a circle of even width
    Box(c, stEllipse, 110, 8, 51, 31);   // an ellipse of odd size
    Polygon(c, {{10, 60}, {70, 62.4}, {40.5, 80}, {70, 110}, {12, 105}});      // concave
    Polygon(c, Star({130, 95}, 40, 15, 5));                                    // pointed
    Polygon(c, {{80, 120}, {190, 60}, {190, 140}, {85, 70}});                  // crossing itself
    Polygon(c, {{5, 140}, {120, 141}, {119, 142}});                            // a sliver
    return map;
}

TWebMap Turned()
{
    TWebMap map = Owned(QStringLiteral("turned"), QSize(280, 160));
    // Seven columns by four rows, 38 pixels apart. Widths run from 30 down to 26 and heights from
    // 18 up to 24, giving odd and even sizes, while the angle climbs from 7 to 7 + 27 * 13 = 358
    // degrees, just short of a full turn.
    for (int i = 0; i < 28; ++i) {
        const int x = 10 + (i % 7) * 38, y = 10 + (i / 7) * 38;
        Box(*map.Own, i % 2 ? stEllipse : stRectangle, x, y, 30 - i % 5, 18 + i % 7, 7 + i * 13);
    }
    return map;
}

TWebMap Stretched()
{
    TWebMap map = Owned(QStringLiteral("stretched"), QSize(120, 90));
    TVistrel& c = *map.Own;
    c.SetStretch(true);
    // The two ratios to the picture differ, 210 / 120 = 1.75 across and 170 / 90 = 1.89 down, so
    // swapped axes would change the result.
    c.SetBounds(0, 0, 210, 170);
    Box(c, stRectangle, 5, 5, 60, 40);
    Box(c, stEllipse, 80, 20, 90, 60, 30);
    Polygon(c, {{20, 90}, {200, 100}, {110, 165}});
    return map;
}

TWebMap AutoSized()
{
    TWebMap map = Owned(QStringLiteral("auto-sized"), QSize(150, 100));
    TVistrel& c = *map.Own;
    // Replaces the picture-sized bounds from Owned, so that auto-size starts from a size that
    // differs from the picture's.
    c.SetBounds(0, 0, 60, 60);
    c.SetAutoSize(true);
    Box(c, stEllipse, 20, 10, 100, 70);
    Box(c, stRectangle, 100, 50, 60, 60);  // partly beyond the picture
    return map;
}

TWebMap Stacked()
{
    TWebMap map = Owned(QStringLiteral("stacked"), QSize(160, 120));
    // Before turning, each box lies inside the one before: the first spans x 20 to 120, the last
    // 68 to 108. Pixels near the middle therefore belong to several spots, and the answer there
    // depends on stacking order.
    for (int i = 0; i < 7; ++i)
        Box(*map.Own, i % 2 ? stEllipse : stRectangle, 20 + i * 8, 15 + i * 6, 100 - i * 10, 80 - i * 8, i * 10);
    return map;
}

TWebMap Overlapping()
{
    TWebMap map = Owned(QStringLiteral("overlapping"), QSize(240, 180));
    // The fixed seed repeats the same sequence, so adding, removing or reordering a draw below
    // changes every spot after it.
    QRandomGenerator random(28);
    for (int i = 0; i < 80; ++i) {
        const int x = random.bounded(-10, 220), y = random.bounded(-10, 160);
        // The first draw gives 0, 1 or 2 and only 0 leads to a second one, so about a third of the
        // spots are turned, by 1 to 179 degrees.
        const int w = random.bounded(8, 60), h = random.bounded(8, 60), angle = random.bounded(0, 3) ? 0 : random.bounded(1, 180);
        switch (i % 3) {
        case 0: Box(*map.Own, stRectangle, x, y, w, h, angle); break;
        case 1: Box(*map.Own, stEllipse, x, y, w, h, angle); break;
        default:
            // Both radii come from the width; the height only moves the centre. The tips vary from
            // 3 to 6.
            Polygon(*map.Own, Star({x + w / 2.0, y + h / 2.0}, w / 2.0, w / 5.0, 3 + i % 4), angle);
        }
    }
    return map;
}

TWebMap FromForm(const QString& Name, const QString& Path)
{
    TWebMap map{Name, std::make_unique<TMapDocument>(), nullptr};
    map.Document->Open(Path);
    return map;
}

}  // namespace

std::vector<TWebMap> AnswerMaps()
{
    std::vector<TWebMap> maps;
    maps.push_back(Kinds());
    maps.push_back(Turned());
    maps.push_back(Stretched());
    maps.push_back(AutoSized());
    maps.push_back(Stacked());
    maps.push_back(Overlapping());
    maps.push_back(FromForm(QStringLiteral("quiz"), QStringLiteral(TEST_DATA_DIR "/../../quiz/Unit2.txt")));
    maps.push_back(FromForm(QStringLiteral("demo"), QStringLiteral(TEST_DATA_DIR "/../../demo/uTobrin.txt")));
    return maps;
}

TWebMap LooksMap()
{
    TWebMap map = Owned(QStringLiteral("looks"), QSize(220, 160));
    TVistrel& c = *map.Own;
    THotSpot* plain = Box(c, stRectangle, 10, 10, 60, 40);
    plain->SetHoverColor(clRed);
    plain->SetClickColor(clBlue);
    plain->SetSelectedColor(clLime);
    THotSpot* cut = Box(c, stEllipse, 90, 10, 70, 50, 20);
    cut->SetClipped(true);
    cut->SetHoverColor(clYellow);
    cut->SetClickColor(clNavy);
    cut->SetSelectedColor(clFuchsia);
    THotSpot* pictured = Polygon(c, Star({60, 110}, 45, 18, 5));
    pictured->SetClipped(true);
    QImage state(120, 100, QImage::Format_RGB32);
    state.fill(QColor(250, 120, 20));
    // The temporary painter ends with this statement, so it has let go of the image before the
    // image is used below.
    QPainter(&state).fillRect(20, 20, 40, 30, QColor(30, 30, 140));
    // This control only serves to turn the QImage into the picture type that SetHoverImage takes.
    TVistrel holder(nullptr);
    holder.SetImage(state);
    pictured->SetHoverImage(holder.Picture());
    pictured->SetSelectedColor(clAqua);
    THotSpot* open = Polygon(c, {{150, 80}, {210, 90}, {200, 150}, {140, 140}});
    open->SetHoverColor(clGreen);
    open->SetSelectedColor(clMaroon);
    return map;
}

TWebMap ManySpotsMap()
{
    TWebMap map = Owned(QStringLiteral("many"), QSize(1000, 800));
    TVistrel& c = *map.Own;
    for (int i = 0; i < 20000; ++i) {
        // Cells of 5 x 8 pixels fill the picture exactly, 200 columns by 100 rows. Each spot is 3
        // x 6, which leaves a gap of 2 pixels, so neighbours never overlap.
        const int x = (i % 200) * 5, y = (i / 200) * 8;
        THotSpot* spot = Box(c, i % 4 == 3 ? stEllipse : stRectangle, x, y, 3, 6);
        // Steps the middle byte by 4 through 64 values, up to 63 * 4 = 252, so it never carries
        // into the next byte.
        spot->SetHoverColor(TColor(0x0000ff + (i % 64) * 0x000400));
    }
    return map;
}

// The answer for (x, y) is at index y * Width + x: on a control 200 wide, pixel (10, 2) is at 410.
std::vector<int> ControlAnswers(const TVistrel& Control)
{
    std::vector<int> answers;
    for (int y = 0; y < Control.Height(); ++y)
        for (int x = 0; x < Control.Width(); ++x) answers.push_back(Control.HotSpotAt(x, y));
    return answers;
}
