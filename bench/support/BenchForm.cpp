/*
 * Builds a form in memory with one control full of polygon spots, and turns it into bytes on
 * request. BenchFormBinary makes its own form through MakeBenchForm, streams it once and keeps
 * only the bytes.
 */
#include "BenchForm.h"

#include <vistrel/control/HotSpots.h>
#include <vistrel/control/Vistrel.h>
#include <vistrel/forms/Writer.h>

#include <cmath>

std::unique_ptr<TBenchForm> MakeBenchForm()
{
    auto form = std::make_unique<TBenchForm>();
    form->SetName(QStringLiteral("Form1"));
    auto* control = new TVistrel(form.get());
    control->SetName(QStringLiteral("Vistrel1"));
    for (int i = 0; i < 1000; ++i) {
        THotSpot* spot = control->HotSpots()->Add();
        spot->SetShapeType(stPolygon);
        spot->SetName(QStringLiteral("Spot %1").arg(i));
        spot->SetID(i);
        TPoints points;
        for (int v = 0; v < 50; ++v) {
            const double a = 2 * M_PI * v / 50;
            // Spot 41 is centred at (120, 120). Radii of 9.5 and 9.25 stay under half the grid
            // step of 20, so neighbours do not overlap.
            points.push_back({100 + (i % 40) * 20 + 9.5 * std::cos(a), 100 + (i / 40) * 20 + 9.25 * std::sin(a)});
        }
        spot->SetPoints(points);
    }
    return form;
}

const QByteArray& BenchFormBinary()
{
    static const QByteArray binary = [] {
        TWriter w;
        w.WriteRootComponent(MakeBenchForm().get());
        return w.Data();
    }();
    return binary;
}
