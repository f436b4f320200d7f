/*
 * Turns a raster of labels into polygons through GDAL. The labels' memory is wrapped as a dataset
 * of one band, the polygonizer fills an in-memory layer with a feature for each area, and each
 * polygon is copied out as its label and rings of whole-number corners. Raster.Labels must hold
 * Width times Height values and stay in place until the polygonizer is done.
 */
#include "RegionPolygons.h"

#include <gdal_alg.h>
#include <gdal_frmts.h>
#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <cmath>
#include <memory>
#include <mutex>

namespace {

// Only the two in-memory drivers are needed; registering every driver would cost a start-up.
void RegisterDrivers()
{
    // Registration is process-wide, and threads arriving together wait until the first has
    // finished it.
    static std::once_flag once;
    std::call_once(once, [] {
        GDALRegister_MEM();
        RegisterOGRMEM();
    });
}

// Datasets belong to GDAL and are closed by its own call, also when Fail throws past them.
struct TDatasetCloser {
    void operator()(GDALDataset* Dataset) const { GDALClose(Dataset); }
};
using TDataset = std::unique_ptr<GDALDataset, TDatasetCloser>;

[[noreturn]] void Fail(const char* What)
{
    // The text in brackets is GDAL's last error on this thread, so Fail has to come before another
    // GDAL call replaces it.
    throw Exception(QStringLiteral("tracing the map: %1 (%2)").arg(QLatin1String(What), QString::fromUtf8(CPLGetLastErrorMsg())));
}

GDALDriver* Driver(const char* Name)
{
    GDALDriver* driver = GetGDALDriverManager()->GetDriverByName(Name);
    if (!driver) Fail("no in-memory driver");
    return driver;
}

// A raster band over the labels themselves, not a copy: the polygonizer only reads it.
TDataset LabelDataset(const TRegionRaster& Raster)
{
    TDataset raster(Driver("MEM")->Create("", Raster.Width, Raster.Height, 0, GDT_Int32, nullptr));
    if (!raster) Fail("cannot make the in-memory raster");
    // The address is passed as decimal text, and options points into this array, which must live
    // until AddBand returns. With no offsets given, rows are taken as packed: 10 labels of 4 bytes
    // make a row of 40.
    const QByteArray pointer = "DATAPOINTER=" + QByteArray::number(quintptr(Raster.Labels.data()));
    const char* options[] = {pointer.constData(), nullptr};
    if (raster->AddBand(GDT_Int32, const_cast<char**>(options)) != CE_None) Fail("cannot make the in-memory raster");
    return raster;
}

std::vector<QPoint> Corners(const OGRLinearRing& Ring)
{
    std::vector<QPoint> corners;
    const int n = Ring.getNumPoints();
    corners.reserve(std::size_t(std::max(n, 0)));
    // A closed ring repeats its first point at the end, and the loop stops before it: a square
    // comes as 5 points and gives 4 corners. A ring of 0 or 1 points gives none.
    for (int i = 0; i + 1 < n; ++i)
        corners.emplace_back(int(std::lround(Ring.getX(i))), int(std::lround(Ring.getY(i))));
    return corners;
}

}  // namespace

std::vector<TRegionPolygon> PolygonizeRegions(const TRegionRaster& Raster)
{
    std::vector<TRegionPolygon> polygons;
    if (Raster.Width <= 0 || Raster.Height <= 0) return polygons;
    RegisterDrivers();
    TDataset raster = LabelDataset(Raster);
    TDataset vectors(Driver("Memory")->Create("", 0, 0, 0, GDT_Unknown, nullptr));
    if (!vectors) Fail("cannot make the in-memory layer");
    OGRLayer* layer = vectors->CreateLayer("regions", nullptr, wkbPolygon, nullptr);
    // The layer's first field has index 0, where the polygonizer stores the label and
    // GetFieldAsInteger reads it back.
    OGRFieldDefn field("label", OFTInteger);
    if (!layer || layer->CreateField(&field) != OGRERR_NONE) Fail("cannot make the in-memory layer");
    // The polygonizer gets no options and so joins pixels by their sides only: two pixels of one
    // label touching at a corner give two polygons.
    GDALRasterBand* band = raster->GetRasterBand(1);
    // The band masks itself: label 0 (no region) gives no polygon.
    if (GDALPolygonize(band, band, layer, 0, nullptr, nullptr, nullptr) != CE_None) Fail("the polygonizer failed");
    layer->ResetReading();
    for (auto& feature : *layer) {
        const OGRGeometry* geometry = feature->GetGeometryRef();
        if (!geometry || wkbFlatten(geometry->getGeometryType()) != wkbPolygon) continue;
        const OGRPolygon* polygon = geometry->toPolygon();
        TRegionPolygon out;
        out.Label = feature->GetFieldAsInteger(0);
        if (const OGRLinearRing* exterior = polygon->getExteriorRing()) out.Rings.push_back(Corners(*exterior));
        for (int i = 0; i < polygon->getNumInteriorRings(); ++i) out.Rings.push_back(Corners(*polygon->getInteriorRing(i)));
        polygons.push_back(std::move(out));
    }
    return polygons;
}
