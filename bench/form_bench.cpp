// Form data of a window with one image control holding 1,000 polygon hot spots of 50 vertices:
// writing and reading, binary and text, in bytes of form data per second.
#include <vistrel/core/ClassRegistry.h>
#include <vistrel/core/Component.h>
#include <vistrel/forms/FormText.h>
#include <vistrel/control/HotSpots.h>
#include <vistrel/forms/Reader.h>
#include <vistrel/control/Vistrel.h>
#include <vistrel/forms/Writer.h>

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>

namespace {

class TBenchForm : public TComponent {
    Q_GADGET
    VISTREL_PERSISTENT_META
public:
    TBenchForm() : TComponent(nullptr) {}
};

std::unique_ptr<TBenchForm> MakeForm()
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
            points.push_back({100 + (i % 40) * 20 + 9.5 * std::cos(a), 100 + (i / 40) * 20 + 9.25 * std::sin(a)});
        }
        spot->SetPoints(points);
    }
    return form;
}

QByteArray Binary()
{
    static const QByteArray binary = [] {
        TWriter w;
        w.WriteRootComponent(MakeForm().get());
        return w.Data();
    }();
    return binary;
}

void BM_WriteBinary(benchmark::State& state)
{
    const auto form = MakeForm();
    qint64 bytes = 0;
    for (auto _ : state) {
        TWriter w;
        w.WriteRootComponent(form.get());
        bytes += w.Data().size();
        benchmark::DoNotOptimize(w.Data().constData());
    }
    state.SetBytesProcessed(bytes);
    state.counters["form_bytes"] = static_cast<double>(bytes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WriteBinary)->Unit(benchmark::kMillisecond);

void BM_ReadBinary(benchmark::State& state)
{
    const QByteArray binary = Binary();
    for (auto _ : state) {
        TBenchForm form;
        TReader(binary).ReadRootComponent(&form);
        benchmark::DoNotOptimize(form.ComponentCount());
    }
    state.SetBytesProcessed(state.iterations() * binary.size());
}
BENCHMARK(BM_ReadBinary)->Unit(benchmark::kMillisecond);

void BM_WriteText(benchmark::State& state)
{
    const auto form = MakeForm();
    qint64 bytes = 0;
    for (auto _ : state) {
        TWriter w;
        w.WriteRootComponent(form.get());
        const QByteArray text = TFormText::BinaryToText(w.Data());
        bytes += text.size();
        benchmark::DoNotOptimize(text.constData());
    }
    state.SetBytesProcessed(bytes);
    state.counters["form_bytes"] = static_cast<double>(bytes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WriteText)->Unit(benchmark::kMillisecond);

void BM_ReadText(benchmark::State& state)
{
    const QByteArray text = TFormText::BinaryToText(Binary());
    for (auto _ : state) {
        TBenchForm form;
        TReader(TFormText::TextToBinary(text)).ReadRootComponent(&form);
        benchmark::DoNotOptimize(form.ComponentCount());
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_ReadText)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RegisterClass<TVistrel>();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#include "form_bench.moc"
