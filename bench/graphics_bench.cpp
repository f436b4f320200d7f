// Canvas copies out of a large picture into small bitmaps, as clipped state pictures are made:
// the cost must follow the small bitmap's size, not the picture's.
#include <vistrel/graphics/Bitmap.h>
#include <vistrel/graphics/Canvas.h>
#include <vistrel/graphics/Region.h>

#include <benchmark/benchmark.h>

namespace {

std::unique_ptr<TBitmap> Background(int side)
{
    auto b = std::make_unique<TBitmap>();
    b->SetPixelFormat(pf24bit);
    b->SetSize(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) b->MutableImage()->setPixel(x, y, qRgb(x, y, x ^ y));
    return b;
}

// CopyRect of a 64 x 64 area (state arg 1: doubled from 32 x 32) out of a picture of side arg 0.
void BM_CopyRectFromLargePicture(benchmark::State& state)
{
    const auto source = Background(int(state.range(0)));
    const int from = state.range(1) ? 32 : 64;
    TBitmap target;
    target.SetSize(64, 64);
    for (auto _ : state) {
        target.Canvas().CopyRect(Rect(0, 0, 64, 64), source->Canvas(), Rect(100, 100, 100 + from, 100 + from));
        benchmark::DoNotOptimize(target.Image().constBits());
    }
}
BENCHMARK(BM_CopyRectFromLargePicture)->ArgsProduct({{256, 1024, 4096}, {0, 1}});

// A large picture drawn at a negative offset onto a small working bitmap.
void BM_DrawLargePictureOntoSmallBitmap(benchmark::State& state)
{
    const auto source = Background(int(state.range(0)));
    TBitmap work;
    work.SetSize(64, 64);
    for (auto _ : state) {
        work.Canvas().Draw(-100, -100, *source);
        benchmark::DoNotOptimize(work.Image().constBits());
    }
}
BENCHMARK(BM_DrawLargePictureOntoSmallBitmap)->Arg(256)->Arg(4096);

// FillRect cut to an elliptic clip region, as a clipped state colour is laid down.
void BM_FillRectClippedToEllipse(benchmark::State& state)
{
    TBitmap target;
    target.SetSize(100, 80);
    const QRegion clip = *CreateEllipticRgn(0, 0, 100, 80);
    target.Canvas().SetClipRegion(&clip);
    target.Canvas().Brush().SetColor(clGray);
    for (auto _ : state) {
        target.Canvas().FillRect(Rect(0, 0, 100, 80));
        benchmark::DoNotOptimize(target.Image().constBits());
    }
}
BENCHMARK(BM_FillRectClippedToEllipse);

}  // namespace

BENCHMARK_MAIN();
