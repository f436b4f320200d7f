// Tracing whole colour-coded maps: a 4000 x 3000 map of 50 regions with islands traced into
// hot spots, beside the floor of GDAL's polygonizer alone on the same region raster; and the
// command a user runs on a 1000 x 700 map of 45 regions, process to process.
#include <vistrel/authoring/MapTracer.h>
#include <vistrel/authoring/RegionPolygons.h>
#include <vistrel/authoring/RegionRaster.h>
#include <vistrel/core/WholeFile.h>

#include <QBuffer>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <gdal_alg.h>
#include <gdal_frmts.h>
#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>

namespace {

QRgb RegionColour(int Index)
{
    return qRgb(30 + (Index * 41) % 200, 40 + (Index * 67) % 190, 50 + (Index * 23) % 180);
}

const QRgb Sea = qRgb(10, 20, 110);

struct TBenchMap {
    QImage Picture;
    std::vector<TColourTableRow> Table;
    std::vector<QPoint> Seeds;
};

// Regions by a warped nearest-seed rule on an elliptic continent in the sea, with two islands
// of each region off the coast (so every region has parts).
TBenchMap MakeMap(QSize Size, int Regions)
{
    TBenchMap map;
    std::mt19937 random(7);
    std::uniform_real_distribution<double> ux(Size.width() * 0.15, Size.width() * 0.85),
        uy(Size.height() * 0.15, Size.height() * 0.85);
    for (int i = 0; i < Regions; ++i) map.Seeds.emplace_back(int(ux(random)), int(uy(random)));
    map.Picture = QImage(Size, QImage::Format_RGB32);
    const double cx = Size.width() / 2.0, cy = Size.height() / 2.0, s = Size.width() / 1000.0;
    for (int y = 0; y < Size.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(map.Picture.scanLine(y));
        for (int x = 0; x < Size.width(); ++x) {
            const double dx = (x - cx) / (Size.width() * 0.45), dy = (y - cy) / (Size.height() * 0.45);
            if (dx * dx + dy * dy > 1) {
                line[x] = Sea;
                continue;
            }
            const double wx = x + 9 * s * std::sin(y / (13.0 * s)), wy = y + 9 * s * std::sin(x / (11.0 * s));
            int best = 0;
            double bestD = 1e300;
            for (int i = 0; i < Regions; ++i) {
                const double d = std::hypot(wx - map.Seeds[i].x(), wy - map.Seeds[i].y());
                if (d < bestD) bestD = d, best = i;
            }
            line[x] = RegionColour(best);
        }
    }
    QPainter painter(&map.Picture);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < Regions; ++i) {
        painter.setBrush(QColor(RegionColour(i)));
        for (int k = 0; k < 2; ++k) {
            const double angle = (i * 2 + k) * 2 * M_PI / (Regions * 2);
            const QPointF at(cx + std::cos(angle) * Size.width() * 0.48, cy + std::sin(angle) * Size.height() * 0.48);
            painter.drawEllipse(at, 3 * s + k, 2 * s + k);
        }
    }
    painter.end();
    for (int i = 0; i < Regions; ++i) {
        TColourTableRow row;
        row.Name = QStringLiteral("Region %1").arg(i);
        row.Colour = RegionColour(i);
        row.Line = i + 2;
        map.Table.push_back(row);
    }
    return map;
}

// The map is what it claims: its size, the sea at the corners, and every region's colour
// present at its own seed (some seeds lie under a neighbour, so the colours are counted too).
void CheckFixture(const TBenchMap& Map, QSize Size, int Regions)
{
    std::set<QRgb> colours;
    for (int y = 0; y < Map.Picture.height(); y += 3)
        for (int x = 0; x < Map.Picture.width(); x += 3) colours.insert(Map.Picture.pixel(x, y));
    const bool ok = Map.Picture.size() == Size && Map.Picture.pixel(0, 0) == Sea &&
                    Map.Picture.pixel(Size.width() - 1, Size.height() - 1) == Sea &&
                    int(colours.size()) == Regions + 1 && colours.count(Map.Picture.pixel(Map.Seeds[0])) == 1;
    if (!ok) {
        std::fprintf(stderr, "fixture is not the map described (%zu colours)\n", colours.size());
        std::abort();
    }
}

const TBenchMap& LargeMap()
{
    static const TBenchMap map = [] {
        TBenchMap m = MakeMap(QSize(4000, 3000), 50);
        CheckFixture(m, QSize(4000, 3000), 50);
        return m;
    }();
    return map;
}

void BM_TraceMap(benchmark::State& State)
{
    const TBenchMap& map = LargeMap();
    std::size_t vertices = 0;
    for (auto _ : State) {
        const TTracedMap traced = TraceMap(map.Picture, &map.Table, {});
        if (traced.Regions.size() != map.Table.size()) State.SkipWithError("not every region traced");
        vertices = 0;
        for (const TTracedRegion& r : traced.Regions) vertices += r.Outline.size();
    }
    State.counters["vertices"] = double(vertices);
    // The pixel staircase, for comparison: every corner of the polygonizer's rings.
    std::size_t staircase = 0;
    for (const TRegionPolygon& p : PolygonizeRegions(MakeRegionRaster(map.Picture, &map.Table, {})))
        for (const auto& ring : p.Rings) staircase += ring.size();
    State.counters["staircase"] = double(staircase);
}
BENCHMARK(BM_TraceMap)->Unit(benchmark::kMillisecond);

// The floor: the region raster handed to GDAL (an in-memory raster, a memory layer) and
// polygonized, as any caller of GDALPolygonize would, the polygons left in the layer.
void BM_PolygonizeFloor(benchmark::State& State)
{
    const TBenchMap& map = LargeMap();
    const TRegionRaster raster = MakeRegionRaster(map.Picture, &map.Table, {});
    GDALRegister_MEM();
    RegisterOGRMEM();
    GDALDriver* rasters = GetGDALDriverManager()->GetDriverByName("MEM");
    GDALDriver* vectors = GetGDALDriverManager()->GetDriverByName("Memory");
    GIntBig features = 0;
    for (auto _ : State) {
        GDALDataset* in = rasters->Create("", raster.Width, raster.Height, 1, GDT_Int32, nullptr);
        GDALRasterBand* band = in->GetRasterBand(1);
        if (band->RasterIO(GF_Write, 0, 0, raster.Width, raster.Height, const_cast<int32_t*>(raster.Labels.data()),
                           raster.Width, raster.Height, GDT_Int32, 0, 0, nullptr) != CE_None)
            State.SkipWithError("raster not written");
        GDALDataset* out = vectors->Create("", 0, 0, 0, GDT_Unknown, nullptr);
        OGRLayer* layer = out->CreateLayer("regions", nullptr, wkbPolygon, nullptr);
        OGRFieldDefn field("label", OFTInteger);
        layer->CreateField(&field);
        if (GDALPolygonize(band, band, layer, 0, nullptr, nullptr, nullptr) != CE_None) State.SkipWithError("failed");
        features = layer->GetFeatureCount();
        GDALClose(out);
        GDALClose(in);
    }
    State.counters["polygons"] = double(features);
}
BENCHMARK(BM_PolygonizeFloor)->Unit(benchmark::kMillisecond);

// What a user waits for: `hotspotmap trace-all` on a 1000 x 700 PNG and its table, from the
// start of the process to its exit, the form written.
void BM_TraceAllCommand(benchmark::State& State)
{
    static const QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("map.png")), table = dir.filePath(QStringLiteral("map.csv")),
                  form = dir.filePath(QStringLiteral("map.txt"));
    const TBenchMap map = MakeMap(QSize(1000, 700), 45);
    CheckFixture(map, QSize(1000, 700), 45);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    map.Picture.save(&buffer, "PNG");
    QByteArray rows = "name,colour\n";
    for (const TColourTableRow& r : map.Table)
        rows += r.Name.toUtf8() + ",#" + QByteArray::number(*r.Colour & 0xFFFFFF, 16).rightJustified(6, '0') + "\n";
    if (!WriteWholeFile(picture, png).isEmpty() || !WriteWholeFile(table, rows).isEmpty()) State.SkipWithError("no fixture files");
    for (auto _ : State) {
        QFile::remove(form);
        QProcess run;
        run.start(QStringLiteral(HOTSPOTMAP_PROGRAM), {QStringLiteral("trace-all"), picture, QStringLiteral("--colours"), table,
                                                       QStringLiteral("-o"), form});
        if (!run.waitForFinished(60000) || run.exitCode() != 0 || !QFile::exists(form))
            State.SkipWithError("trace-all failed");
    }
}
BENCHMARK(BM_TraceAllCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
