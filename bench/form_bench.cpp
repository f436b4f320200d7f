// Form data of a window with one image control holding 1,000 polygon hot spots of 50 vertices:
// writing and reading, binary and text, in bytes of form data per second.
#include "BenchForm.h"

#include <vistrel/core/ClassRegistry.h>
#include <vistrel/stream/FormText.h>
#include <vistrel/forms/Reader.h>
#include <vistrel/control/Vistrel.h>
#include <vistrel/forms/Writer.h>

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

void BM_WriteBinary(benchmark::State& state)
{
    // Built once before the loop, so the timing covers writing alone and not the making of 1,000
    // hot spots.
    const auto form = MakeBenchForm();
    qint64 bytes = 0;
    for (auto _ : state) {
        // A new writer for each pass, so the size added below is that of one form.
        TWriter w;
        w.WriteRootComponent(form.get());
        bytes += w.Data().size();
        benchmark::DoNotOptimize(w.Data().constData());
    }
    state.SetBytesProcessed(bytes);
    // Total bytes over passes gives the size of one form: 3 passes of 2,000 bytes report 2,000.
    state.counters["form_bytes"] = static_cast<double>(bytes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WriteBinary)->Unit(benchmark::kMillisecond);

void BM_ReadBinary(benchmark::State& state)
{
    const QByteArray binary = BenchFormBinary();
    for (auto _ : state) {
        // Making and destroying the form falls inside the timed loop, so its cost is part of the
        // read figure.
        TBenchForm form;
        TReader(binary).ReadRootComponent(&form);
        benchmark::DoNotOptimize(form.ComponentCount());
    }
    state.SetBytesProcessed(state.iterations() * binary.size());
}
BENCHMARK(BM_ReadBinary)->Unit(benchmark::kMillisecond);

// Text is made from the binary form, so each pass times both steps, while the rate counts the text
// bytes only.
void BM_WriteText(benchmark::State& state)
{
    const auto form = MakeBenchForm();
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

// Each pass turns the text into binary and then reads that. The rate is per byte of text, so
// compare times, not rates, with BM_ReadBinary.
void BM_ReadText(benchmark::State& state)
{
    const QByteArray text = TFormText::BinaryToText(BenchFormBinary());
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
    // Must precede QApplication, which picks its platform plugin when constructed; offscreen needs
    // no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RegisterClass<TVistrel>();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
