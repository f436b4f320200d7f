// The control's hit test through its spatial index against the plain scan from the top that it
// replaces, on random maps that keep changing: the same hot spot, or none, at every point.
#include <vistrel/control/Vistrel.h>

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

constexpr int Side = 300;

// The hit test as it was: every hot spot from the last, extents (grown by the rim band) first.
int ScanFromTop(TVistrel& C, int X, int Y)
{
    if (X < 0 || Y < 0 || X > C.Width() || Y > C.Height()) return -1;
    for (int i = C.HotSpots()->Count() - 1; i >= 0; --i) {
        THotSpot* spot = C.HotSpots()->Items(i);
        const QRect box = spot->ExtentsBox();
        const int64_t x = X, y = Y, l = box.x(), t = box.y();
        if (x < l - 2 || y < t - 2 || x > l + box.width() + 2 || y > t + box.height() + 2) continue;
        if (spot->HitTest(X, Y) != 0) return i;
    }
    return -1;
}

class HotSpotIndexTest : public ::testing::Test {
protected:
    QRandomGenerator Random{20261216};
    TVistrel Control{nullptr};

    int Between(int Lo, int Hi) { return Lo + int(Random.bounded(Hi - Lo + 1)); }

    // A random outline: mostly small, some large enough to overlap many others, a few beyond
    // the control's edges.
    void Shape(THotSpot& S)
    {
        const int size = Random.bounded(10) == 0 ? Between(60, 250) : Between(3, 30);
        const int l = Between(-20, Side), t = Between(-20, Side);
        switch (Random.bounded(3)) {
        case 0:
            S.SetShapeType(stRectangle);
            S.SetBounds(l, t, l + size, t + Between(3, size + 3));
            break;
        case 1:
            S.SetShapeType(stEllipse);
            S.SetBounds(l, t, l + size, t + Between(3, size + 3));
            break;
        default: {
            TPoints points;
            for (int v = Between(3, 12); v > 0; --v) points.emplace_back(l + Random.bounded(size), t + Random.bounded(size));
            S.SetShapeType(stPolygon);
            S.SetPoints(points);
        }
        }
    }

    THotSpot& Any() { return *Control.HotSpots()->Items(Between(0, Control.HotSpots()->Count() - 1)); }

    // One change of the kinds a program makes: outline writes, insertions, deletions, moves.
    void Change()
    {
        THotSpots& spots = *Control.HotSpots();
        switch (Random.bounded(9)) {
        case 0: Shape(Any()); break;
        case 1: Any().SetX(Between(-10, Side)); break;
        case 2: Any().SetY(Between(-10, Side)); break;
        case 3: Any().SetWidth(Between(-20, 80)); break;
        case 4: Any().SetHeight(Between(-20, 80)); break;
        case 5: Any().SetAngle(Between(0, 359)); break;
        case 6: Shape(*static_cast<THotSpot*>(spots.Insert(Between(0, spots.Count())))); break;
        case 7: if (spots.Count() > 1) spots.Delete(Between(0, spots.Count() - 1)); break;
        default: {
            // A move: a copy inserted elsewhere, the original deleted.
            const int from = Between(0, spots.Count() - 1);
            THotSpot* copy = static_cast<THotSpot*>(spots.Insert(Between(0, spots.Count())));
            copy->Assign(spots.Items(from >= copy->Index() ? from + 1 : from));
            spots.Delete(from >= copy->Index() ? from + 1 : from);
        }
        }
    }

    // Every point of a coarse lattice and some random ones, just outside the control too.
    void ExpectSameAsScan(const char* After)
    {
        for (int probe = 0; probe < 400; ++probe) {
            const int x = probe < 300 ? (probe % 20) * 16 - 5 : Between(-3, Side + 3);
            const int y = probe < 300 ? (probe / 20) * 21 - 5 : Between(-3, Side + 3);
            ASSERT_EQ(Control.HotSpotAt(x, y), ScanFromTop(Control, x, y))
                << "at (" << x << ", " << y << ") after " << After << ", " << Control.HotSpots()->Count() << " hot spots";
        }
    }

    void Populate(int Count)
    {
        Control.SetBounds(0, 0, Side, Side);
        for (int i = 0; i < Count; ++i) Shape(*Control.HotSpots()->Add());
    }
};

TEST_F(HotSpotIndexTest, AgreesWithTheScanThroughChanges)
{
    Populate(300);
    ExpectSameAsScan("building");
    for (int round = 0; round < 60; ++round) {
        const int changes = Between(1, 5);
        for (int i = 0; i < changes; ++i) Change();
        ExpectSameAsScan("changes");
    }
}

TEST_F(HotSpotIndexTest, AgreesAfterRescalesAndBatches)
{
    Populate(200);
    ExpectSameAsScan("building");
    // Stretching maps every hot spot to the control's size, at every resize.
    auto picture = std::make_unique<TPicture>();
    Control.SetStretch(true);
    for (const QSize size : {QSize(150, 120), QSize(420, 330), QSize(Side, Side)}) {
        Control.SetBounds(0, 0, size.width(), size.height());
        ExpectSameAsScan("a rescale");
    }
    // Changes inside a batch update are announced once, at its end.
    Control.HotSpots()->BeginUpdate();
    for (int i = 0; i < 40; ++i) Change();
    Control.HotSpots()->EndUpdate();
    ExpectSameAsScan("a batch");
    Control.HotSpots()->Clear();
    ExpectSameAsScan("clearing");
}

TEST_F(HotSpotIndexTest, AgreesOnExtremeExtents)
{
    Control.SetBounds(0, 0, Side, Side);
    THotSpots& spots = *Control.HotSpots();
    spots.Add()->SetBounds(-100, -100, Side + 100, Side + 100);  // covers everything
    spots.Add()->SetBounds(5, 5, 5, 5);                          // a point
    spots.Add()->SetBounds(900000, -900000, 900010, -899990);    // far away: a sparse grid
    THotSpot* backwards = spots.Add();
    backwards->SetBounds(100, 100, 140, 140);
    backwards->SetRight(60);  // Right left of X: the box runs from Right to X
    for (int i = 0; i < 50; ++i) Shape(*spots.Add());
    ExpectSameAsScan("extreme extents");
}

}  // namespace
