#pragma once
// The form the form-data benchmarks measure: a window with one control holding 1,000 polygon
// hot spots of 50 vertices.
#include <vistrel/core/Component.h>

#include <QByteArray>
#include <memory>

/** The window class of the benchmark form (no widget: only its form data counts). */
class TBenchForm : public TComponent {
    Q_GADGET
    VISTREL_PERSISTENT_META
public:
    TBenchForm() : TComponent(nullptr) {}
};

/** Form1 with Vistrel1 and its 1,000 hot spots, each a 50-vertex polygon on a 40-wide grid. */
std::unique_ptr<TBenchForm> MakeBenchForm();
/** MakeBenchForm's binary form stream, made once. */
const QByteArray& BenchFormBinary();
