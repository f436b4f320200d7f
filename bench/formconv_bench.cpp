// The form converter against Free Pascal's (its Classes unit's ObjectTextToBinary and
// ObjectBinaryToText, built by tests/fpc), whole processes, both ways: on the 1,000-hot-spot
// form the user waits for a conversion, and on an empty form for the start-up alone. Each
// iteration runs both programs in turn on the same files, so both see the same machine.
#include "BenchForm.h"

#include <vistrel/core/ClassRegistry.h>
#include <vistrel/control/Vistrel.h>
#include <vistrel/stream/FormText.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <fcntl.h>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

// Runs Argv to its end; its wall time, or nothing when it failed.
std::optional<double> RunOnce(const std::vector<std::string>& Argv)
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
    waitpid(pid, &status, 0);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return std::chrono::duration<double>(end - begin).count();
}

QByteArray ReadAll(const QString& Path)
{
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WriteAll(const QString& Path, const QByteArray& Data)
{
    QFile f(Path);
    return f.open(QIODevice::WriteOnly) && f.write(Data) == Data.size();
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

// Both converters in turn, Out files checked after the first iteration: each program's result
// is what the other reads the form as (binaries byte for byte; Free Pascal's text read back by
// ours gives the same binary).
void BM_Convert(benchmark::State& State, const TFormFiles* const* Form, bool ToBinary)
{
    const TFormFiles& f = **Form;
    const std::string ours = f.Out(ToBinary ? "ours.bin" : "ours.txt");
    const std::string theirs = f.Out(ToBinary ? "fpc.bin" : "fpc.txt");
    const std::string& input = ToBinary ? f.TextPath : f.BinaryPath;
    const std::vector<std::string> formconv{FORMCONV_PROGRAM, "--to", ToBinary ? "binary" : "text", "-o", ours, input};
    const std::vector<std::string> fpc{FORMCHECK_PROGRAM, ToBinary ? "tobinary" : "totext", input, theirs};
    bool checked = false;
    for (auto _ : State) {
        const auto oursTime = RunOnce(formconv);
        const auto theirTime = RunOnce(fpc);
        if (!oursTime || !theirTime) return State.SkipWithError("a converter failed");
        if (!checked) {
            const QByteArray o = ReadAll(QString::fromStdString(ours)), t = ReadAll(QString::fromStdString(theirs));
            const bool same = ToBinary ? o == f.Binary && t == f.Binary
                                       : o == f.Text && TFormText::TextToBinary(t) == f.Binary;
            if (!same) return State.SkipWithError("the converters' results differ from the form");
            checked = true;
        }
        State.SetIterationTime(*oursTime);
        State.counters["formconv_ms"] = *oursTime * 1e3;
        State.counters["fpc_ms"] = *theirTime * 1e3;
        State.counters["times_faster"] = *theirTime / *oursTime;
    }
    State.counters["input_bytes"] = double((ToBinary ? f.Text : f.Binary).size());
}
BENCHMARK_CAPTURE(BM_Convert, HotSpots1000_TextToBinary, &Large, true)
    ->UseManualTime()->Iterations(1)->Repetitions(10)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Convert, HotSpots1000_BinaryToText, &Large, false)
    ->UseManualTime()->Iterations(1)->Repetitions(10)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Convert, Empty_TextToBinary, &Empty, true)
    ->UseManualTime()->Iterations(1)->Repetitions(10)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Convert, Empty_BinaryToText, &Empty, false)
    ->UseManualTime()->Iterations(1)->Repetitions(10)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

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
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
