// Start-up of Corvella against a minimal Qt Widgets program showing one label, measured in turn
// in the same run: whole processes under a private Xvfb, from the start of the process until
// its first paint has reached the window (the program reads its window back from the X server
// before it says so), and the peak resident memory at that moment.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QRegularExpression>
#include <QSize>
#include <QString>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct TStart {
    double Seconds;
    QSize Window;
    int Colours;
    long PeakRssKb;
};

// Starts Program with Env added, waits for its "first-paint" line and its exit.
std::optional<TStart> StartOnce(const char* Program, const std::vector<std::string>& Env)
{
    int out[2];
    if (pipe(out) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> env = Env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(Program), nullptr};
    pid_t pid = 0;
    const auto begin = std::chrono::steady_clock::now();
    const int spawned = posix_spawn(&pid, Program, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return std::nullopt;
    }
    std::string line;
    char c = 0;
    while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
    const auto end = std::chrono::steady_clock::now();
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    static const QRegularExpression format("^first-paint (\\d+)x(\\d+) colours=(\\d+) peak-rss-kb=(\\d+)$");
    const auto m = format.match(QString::fromStdString(line));
    if (!m.hasMatch()) return std::nullopt;
    return TStart{std::chrono::duration<double>(end - begin).count(), QSize(m.captured(1).toInt(), m.captured(2).toInt()),
                  m.captured(3).toInt(), m.captured(4).toLong()};
}

// A private X server for the whole run.
class TXvfb {
public:
    TXvfb()
    {
        int fds[2];
        if (pipe(fds) != 0) return;
        const std::string fd = std::to_string(fds[1]);
        char* argv[] = {const_cast<char*>("Xvfb"), const_cast<char*>("-displayfd"), const_cast<char*>(fd.c_str()),
                        const_cast<char*>("-screen"), const_cast<char*>("0"), const_cast<char*>("1024x768x24"),
                        const_cast<char*>("-nolisten"), const_cast<char*>("tcp"), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const int spawned = posix_spawnp(&FPid, "Xvfb", &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (spawned == 0) {
            char buffer[16] = {};
            if (read(fds[0], buffer, sizeof buffer - 1) > 0) Display = ":" + std::to_string(atoi(buffer));
        }
        close(fds[0]);
    }
    ~TXvfb()
    {
        if (FPid > 0) {
            kill(FPid, SIGTERM);
            waitpid(FPid, nullptr, 0);
        }
    }
    std::string Display;

private:
    pid_t FPid = 0;
};

TXvfb* Server = nullptr;

void BM_StartToFirstPaint(benchmark::State& State)
{
    if (!Server || Server->Display.empty()) return State.SkipWithError("Xvfb did not start");
    const std::vector<std::string> env{"DISPLAY=" + Server->Display, "QT_QPA_PLATFORM=xcb",
                                       "VISTREL_EXIT_AFTER_FIRST_PAINT=1", "XDG_CONFIG_HOME=/nonexistent"};
    for (auto _ : State) {
        // In turn, so both see the same machine.
        const auto minimal = StartOnce(MINIMAL_PROGRAM, env);
        const auto corvella = StartOnce(CORVELLA_PROGRAM, env);
        if (!minimal || !corvella) return State.SkipWithError("a program did not report its first paint");
        // The fixtures are what they claim: the quiz window's client size with its many-coloured
        // map, and a label.
        if (corvella->Window != QSize(416, 568) || corvella->Colours < 8)
            return State.SkipWithError("Corvella did not show its 416 x 568 window with the map");
        if (minimal->Window.isEmpty() || minimal->Colours < 2)
            return State.SkipWithError("the minimal program did not show its label");
        State.SetIterationTime(corvella->Seconds);
        State.counters["corvella_ms"] = corvella->Seconds * 1e3;
        State.counters["minimal_ms"] = minimal->Seconds * 1e3;
        State.counters["time_ratio"] = corvella->Seconds / minimal->Seconds;
        State.counters["corvella_rss_kb"] = corvella->PeakRssKb;
        State.counters["minimal_rss_kb"] = minimal->PeakRssKb;
        State.counters["rss_ratio"] = double(corvella->PeakRssKb) / minimal->PeakRssKb;
    }
}
BENCHMARK(BM_StartToFirstPaint)->UseManualTime()->Iterations(1)->Repetitions(20)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    TXvfb server;
    Server = &server;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Server = nullptr;
    return 0;
}
