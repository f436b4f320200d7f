// Tracing a region of about a million pixels on a 4000 x 3000 picture, beside the floor: the
// imaging library's fill and border calls alone on the same pixels.
#include <vistrel/authoring/RegionTracer.h>

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <opencv2/imgproc.hpp>

#include <cstdio>
#include <cstdlib>

namespace {

const QSize PictureSize(4000, 3000);
const QPoint Inside(2000, 1500);
const QColor Region(40, 120, 200);

// A light picture with soft stripes and an ellipse of about a million pixels in the middle.
QImage MakePicture(QImage::Format Format)
{
    QImage picture(PictureSize, Format);
    QPainter painter(&picture);
    for (int x = 0; x < PictureSize.width(); x += 50)
        painter.fillRect(x, 0, 50, PictureSize.height(), QColor(220 + (x / 50) % 20, 215, 205));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Region);
    painter.drawEllipse(QPoint(Inside), 600, 530);
    return picture;
}

// The picture is what it claims: its size, the region's colour at the click, the background
// outside, and the filled region's size.
void CheckFixture(const QImage& Picture, int RegionPixels)
{
    const bool ok = Picture.size() == PictureSize && Picture.pixelColor(Inside) == Region &&
                    Picture.pixelColor(10, 10) != Region && RegionPixels > 950'000 &&
                    RegionPixels < 1'050'000;
    if (!ok) {
        std::fprintf(stderr, "fixture is not the picture described (region %d pixels)\n", RegionPixels);
        std::abort();
    }
}

cv::Mat ColourMatrix(const QImage& Rgb)
{
    return cv::Mat(Rgb.height(), Rgb.width(), CV_8UC3, const_cast<uchar*>(Rgb.constBits()),
                   static_cast<size_t>(Rgb.bytesPerLine()));
}

int Fill(const cv::Mat& Colours, cv::Mat& Mask)
{
    Mask = cv::Mat::zeros(Colours.rows + 2, Colours.cols + 2, CV_8UC1);
    const cv::Scalar range(32, 32, 32);
    return cv::floodFill(Colours, Mask, cv::Point(Inside.x(), Inside.y()), cv::Scalar(), nullptr,
                         range, range, 8 | cv::FLOODFILL_FIXED_RANGE | cv::FLOODFILL_MASK_ONLY | (255 << 8));
}

void BM_TraceRegion(benchmark::State& State)
{
    const QImage picture = MakePicture(State.range(0) ? QImage::Format_RGB32 : QImage::Format_RGB888);
    cv::Mat mask;
    CheckFixture(picture, Fill(ColourMatrix(picture.convertToFormat(QImage::Format_RGB888)), mask));
    for (auto _ : State) {
        const QPolygon outline = TraceRegion(picture, Inside);
        benchmark::DoNotOptimize(outline.data());
        if (outline.size() < 8) State.SkipWithError("no outline traced");
    }
    State.SetLabel(State.range(0) ? "32-bit picture (converted each trace)" : "24-bit picture");
}
BENCHMARK(BM_TraceRegion)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_FloodFillAndContoursFloor(benchmark::State& State)
{
    const QImage picture = MakePicture(QImage::Format_RGB888);
    const cv::Mat colours = ColourMatrix(picture);
    cv::Mat mask;
    CheckFixture(picture, Fill(colours, mask));
    for (auto _ : State) {
        Fill(colours, mask);
        std::vector<std::vector<cv::Point>> borders;
        // Inside the frame floodFill marks around its mask.
        cv::findContours(mask(cv::Rect(1, 1, colours.cols, colours.rows)), borders, cv::RETR_EXTERNAL,
                         cv::CHAIN_APPROX_SIMPLE);
        benchmark::DoNotOptimize(borders.data());
    }
}
BENCHMARK(BM_FloodFillAndContoursFloor)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
