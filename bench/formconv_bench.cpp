// The form converter against Free Pascal's (its Classes unit's ObjectTextToBinary and
// ObjectBinaryToText, built by tests/fpc), whole processes, both ways: on the 1,000-hot-spot
// form the user waits for a conversion, and on an empty form for the start-up alone. Each
// iteration runs both programs in turn on the same files, so both see the same machine. The
// fixture and both programs' results are checked before anything is timed.
#include <vistrel/core/WholeFile.h>
#include "BenchForm.h"

#include <vistrel/core/ClassRegistry.h>
#include <vistrel/control/Vistrel.h>
#include <vistrel/stream/FormText.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

struct TRunTime {
    double Wall = 0;  // seconds from spawn to exit
    double Cpu = 0;   // user and system time of the process
};

// Runs Argv to its end; its times, or nothing when it failed.
std::optional<TRunTime> RunOnce(const std::vector<std::string>& Argv)
{
    std::vector<char*> argv;
    for (const std::string& a : Argv) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const auto begin = std::chrono::steady_clock::now();
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return std::nullopt;
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return TRunTime{std::chrono::duration<double>(end - begin).count(),
                    seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

QByteArray ReadAll(const QString& Path)
{
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WriteAll(const QString& Path, const QByteArray& Data)
{
    return WriteWholeFile(Path, Data).isEmpty();
}

// The forms as files, both notations, in a directory of their own for the run.
struct TFormFiles {
    QTemporaryDir Dir;
    QByteArray Binary, Text;
    std::string BinaryPath, TextPath;

    TFormFiles(const QString& Name, const QByteArray& FormBinary)
        : Binary(FormBinary), Text(TFormText::BinaryToText(FormBinary))
    {
        BinaryPath = Dir.filePath(Name + QStringLiteral(".bin")).toStdString();
        TextPath = Dir.filePath(Name + QStringLiteral(".txt")).toStdString();
        WriteAll(QString::fromStdString(BinaryPath), Binary);
        WriteAll(QString::fromStdString(TextPath), Text);
    }
    std::string Out(const char* Name) const { return Dir.filePath(QLatin1String(Name)).toStdString(); }
};

const TFormFiles* Large = nullptr;
const TFormFiles* Empty = nullptr;

// Both converters' command lines for one form and direction, writing beside the form.
struct TConversion {
    std::vector<std::string> Ours, Theirs;
    std::string OursOut, TheirsOut;

    TConversion(const TFormFiles& F, bool ToBinary)
        : OursOut(F.Out(ToBinary ? "ours.bin" : "ours.txt")), TheirsOut(F.Out(ToBinary ? "fpc.bin" : "fpc.txt"))
    {
        const std::string& input = ToBinary ? F.TextPath : F.BinaryPath;
        Ours = {FORMCONV_PROGRAM, "--to", ToBinary ? "binary" : "text", "-o", OursOut, input};
        Theirs = {FORMCHECK_PROGRAM, ToBinary ? "tobinary" : "totext", input, TheirsOut};
    }
};

// Run before any timing: both programs convert the form, and each one's result is what the
// other reads the form as (binaries byte for byte; Free Pascal's text read back by ours gives
// the same binary).
bool ConvertersAgree(const TFormFiles& F, bool ToBinary)
{
    const TConversion c(F, ToBinary);
    if (!RunOnce(c.Ours) || !RunOnce(c.Theirs)) return false;
    const QByteArray o = ReadAll(QString::fromStdString(c.OursOut));
    const QByteArray t = ReadAll(QString::fromStdString(c.TheirsOut));
    return ToBinary ? o == F.Binary && t == F.Binary : o == F.Text && TFormText::TextToBinary(t) == F.Binary;
}

// Both converters in turn on the same files, so both see the same machine; the ratio is of
// wall times, the CPU times (user and system) beside them.
void BM_Convert(benchmark::State& State, const TFormFiles* const* Form, bool ToBinary)
{
    const TConversion c(**Form, ToBinary);
    for (auto _ : State) {
        const auto ours = RunOnce(c.Ours);
        const auto theirs = RunOnce(c.Theirs);
        if (!ours || !theirs) return State.SkipWithError("a converter failed");
        State.SetIterationTime(ours->Wall);
        State.counters["formconv_ms"] = ours->Wall * 1e3;
        State.counters["fpc_ms"] = theirs->Wall * 1e3;
        State.counters["times_faster"] = theirs->Wall / ours->Wall;
        State.counters["formconv_cpu_ms"] = ours->Cpu * 1e3;
        State.counters["fpc_cpu_ms"] = theirs->Cpu * 1e3;
    }
    State.counters["input_bytes"] = double((ToBinary ? (**Form).Text : (**Form).Binary).size());
}
BENCHMARK_CAPTURE(BM_Convert, HotSpots1000_TextToBinary, &Large, true)
    ->UseManualTime()->Iterations(1)->Repetitions(10)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Convert, HotSpots1000_BinaryToText, &Large, false)
    ->UseManualTime()->Iterations(1)->Repetitions(10)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Convert, Empty_TextToBinary, &Empty, true)
    ->UseManualTime()->Iterations(1)->Repetitions(10)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Convert, Empty_BinaryToText, &Empty, false)
    ->UseManualTime()->Iterations(1)->Repetitions(10)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

// The large form is what it claims: 1,000 polygon hot spots of 50 vertices, in both notations.
bool IsThousandPolygons(const TFormFiles& F)
{
    const int polygons = int(F.Text.count("ShapeType = stPolygon"));
    const int outlines = int(F.Text.count("PolyPoints = (\n          50\n"));
    return polygons == 1000 && outlines == 1000 && F.Binary.startsWith("TPF0") &&
           TFormText::BinaryToText(F.Binary) == F.Text;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RegisterClass<TVistrel>();
    const TFormFiles large(QStringLiteral("hotspots"), BenchFormBinary());
    const TFormFiles empty(QStringLiteral("empty"), TFormText::TextToBinary("object Form1: TForm1\nend\n"));
    Large = &large;
    Empty = &empty;
    if (!IsThousandPolygons(large)) {
        std::fprintf(stderr, "formconv_bench: the large form is not 1,000 polygons of 50 vertices\n");
        return 1;
    }
    for (const TFormFiles* form : {Large, Empty})
        for (const bool toBinary : {true, false})
            if (!ConvertersAgree(*form, toBinary)) {
                std::fprintf(stderr, "formconv_bench: the converters' results differ from the form\n");
                return 1;
            }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
