// Hot-spot model timings: rebuilding clipped state pictures on a large picture (the library's
// area copy against drawing the whole picture per build), and the outline hit tests.
#include "ClippedBaseline.h"
#include "FakeOwner.h"
#include <vistrel/control/HotSpots.h>

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <cmath>
#include <numbers>

namespace {

// The scene's fixed size. With 200 spots and four state pictures each, one pass over all of them
// makes 800 builds.
constexpr int PictureWidth = 4000, PictureHeight = 3000, SpotCount = 200;

// A control with a 4000 x 3000 picture and 200 clipped hot spots of about 100 x 100.
struct LargeScene {
    // Fills the picture first, hands it to the owner, sets the control to the same size, and only
    // then adds the spots, each of which takes owner.Picture() as its background.
    LargeScene()
    {
        TBitmap picture;
        picture.SetSize(PictureWidth, PictureHeight);
        auto raster = picture.MutableImage();
        // The pixels are written straight into the raster, so Modified() is called after the last
        // row and before Assign() passes the picture on. The cast to QRgb below needs 32-bit
        // pixels.
        QImage& image = *raster;
        for (int y = 0; y < PictureHeight; ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < PictureWidth; ++x) row[x] = qRgb(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF);
        }
        picture.Modified();
        owner.FPicture->Assign(&picture);
        owner.ControlWidth = PictureWidth;
        owner.ControlHeight = PictureHeight;
        for (int i = 0; i < SpotCount; ++i) {
            // Scatters the spots without random numbers, so each run has the same layout. Spot 10
            // lands at x = 3970 % 3880 = 90, y = 2630. Sides run from 90 to 110, less than the
            // margin of 120, so each spot stays inside the picture.
            const int x = (i * 397) % (PictureWidth - 120), y = (i * 263) % (PictureHeight - 120);
            const int w = 90 + i % 21, h = 90 + (i * 7) % 21;
            THotSpot* s = owner.HotSpots.Add();
            s->SetShapeType(static_cast<TSpotShapeType>(i % 3));
            // Shape value 2 gets a triangle, the other two get bounds. Spot 2 has x = 794, y =
            // 526, w = 92, h = 104, so its corners are (794, 526), (886, 560) and (840, 630).
            if (i % 3 == 2) s->SetPoints({{double(x), double(y)}, {double(x + w), double(y + h / 3)}, {double(x + w / 2), double(y + h)}});
            else s->SetBounds(x, y, x + w, y + h);
            s->SetClickColor(clBlue);
            s->SetBackgroundPicture(owner.Picture());
            s->SetClipped(true);
        }
    }
    FakeOwner owner;
};

LargeScene& Scene()
{
    // Built on the first call and then shared. Both benchmarks call this before their timing loop,
    // so the set-up is not timed, and after main has created the application object.
    static LargeScene scene;
    return scene;
}

void BM_RebuildAllClippedPictures(benchmark::State& state)
{
    THotSpots& spots = Scene().owner.HotSpots;
    for (auto _ : state)
        for (int i = 0; i < spots.Count(); ++i) spots.Items(i)->RebuildClippedBitmaps();
    // A plain count, not a rate: 4 x 200 = 800 builds per iteration, to divide the reported time
    // by.
    state.counters["builds"] = 4.0 * spots.Count();
}
BENCHMARK(BM_RebuildAllClippedPictures)->Unit(benchmark::kMillisecond);

// The same four builds per hot spot, each drawing the whole picture on a fresh bitmap.
void BM_RebuildAllClippedPicturesByFullDraw(benchmark::State& state)
{
    THotSpots& spots = Scene().owner.HotSpots;
    for (auto _ : state) {
        for (int i = 0; i < spots.Count(); ++i) {
            THotSpot& s = *spots.Items(i);
            // Each state passes its own image, clipped bitmap, image index and colour. The last
            // argument selects the full-draw copy, which is the difference being measured.
            s.BuildClippedBitmap(*s.HoverImage(), *s.HoverClippedBitmap(), s.HoverImageIndex(), s.HoverColor(), CopyPictureAreaByFullDraw);
            s.BuildClippedBitmap(*s.ClickImage(), *s.ClickClippedBitmap(), s.ClickImageIndex(), s.ClickColor(), CopyPictureAreaByFullDraw);
            s.BuildClippedBitmap(*s.SelectedImage(), *s.SelectClippedBitmap(), s.SelectedImageIndex(), s.SelectedColor(), CopyPictureAreaByFullDraw);
            s.BuildClippedBitmap(*s.BlinkImage(), *s.BlinkClippedBitmap(), s.BlinkImageIndex(), s.BlinkColor(), CopyPictureAreaByFullDraw);
        }
    }
    state.counters["builds"] = 4.0 * spots.Count();
}
// One fixed iteration, because a single pass already draws the whole picture 800 times.
BENCHMARK(BM_RebuildAllClippedPicturesByFullDraw)->Unit(benchmark::kMillisecond)->Iterations(1);

// Pointer positions spread over the outline's extents, so every test passes the extent check.
std::vector<QPoint> ProbePoints(const THotSpotShape& shape)
{
    // The + 1 in the modulus lets probes reach the far edges too. At a width of 200, probe 6 is at
    // offset 222 % 201 = 21.
    std::vector<QPoint> points;
    for (int i = 0; i < 1024; ++i)
        points.emplace_back(shape.X() + (i * 37) % (shape.Width() + 1), shape.Y() + (i * 53) % (shape.Height() + 1));
    return points;
}

// Hit tests cycling through the probe points, every one past the extent check.
void RunHitTests(benchmark::State& state, const THotSpotShape& shape)
{
    const std::vector<QPoint> probes = ProbePoints(shape);
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        // The mask wraps the index, 1024 going back to 0. It works only while ProbePoints returns
        // exactly 1024 points, a power of two.
        const QPoint& p = probes[i++ & 1023];
        hits += shape.HitTest(p.x(), p.y());
    }
    // Uses the sum, so the compiler cannot drop the hit tests as dead code.
    benchmark::DoNotOptimize(hits);
}

void BM_PolygonHitTest153(benchmark::State& state)
{
    THotSpotShape shape(stPolygon);
    TPoints star;
    for (int i = 0; i < 153; ++i) {
        // Odd vertices lie at radius 180, even ones at 120. As 153 is odd, the last vertex (152)
        // and the first both have radius 120.
        const double a = 2 * std::numbers::pi * i / 153, r = i % 2 ? 180 : 120;
        star.emplace_back(400 + r * std::cos(a), 300 + r * std::sin(a));
    }
    shape.SetPoints(star);
    RunHitTests(state, shape);
}
BENCHMARK(BM_PolygonHitTest153);

void BM_EllipseHitTest(benchmark::State& state)
{
    THotSpotShape shape(stEllipse);
    shape.SetExtents(100, 80, 300, 200);
    shape.AssumeAngle(30);
    // Called once the extents and the angle are set, and before the probes are taken from the
    // shape.
    shape.MakeEllipse();
    RunHitTests(state, shape);
}
BENCHMARK(BM_EllipseHitTest);

}  // namespace

int main(int argc, char** argv)
{
    // Must come before the application object, which reads the variable when it is constructed. A
    // platform already chosen by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
