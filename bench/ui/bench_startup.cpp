// Start-up of the program window, offscreen: from process start of the program itself until it
// says it is idle (QRVN_QUIT_WHEN_IDLE), with that process's CPU time, peak memory and the number
// of shared libraries it loads; and the in-process cost of building the window.
//
// The program starts as a user's first start does (the preferences' defaults: welcome, hints and
// Quick Index windows), with SKIPSPLASH and its own settings folder in a temporary folder.

#include "shell/mainwindow.h"
#include "windowbench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace qrvn::ui::bench {
const char* programFile();
}

namespace {

using namespace qrvn::ui;
using qrvn::ui::bench::BenchServices;

using Fixture = BenchServices;

void showAndIdle(TMain& window)
{
    window.setCommandLine({QStringLiteral("SKIPSPLASH")});
    window.show();
    // The start timer runs 10 ms after the first show; idle means it has run too.
    bool started = false;
    QObject::connect(&window, &TMain::startTimerDone, [&started] { started = true; });
    while (!started)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    QCoreApplication::processEvents();
}

double childCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

/// Starts the program once; the seconds until it said it is idle, or a negative number when it
/// did not say so and end by itself with exit code 0.
double startProgram(const QProcessEnvironment& env, QByteArray* standardError = nullptr)
{
    QProcess program;
    program.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    program.start(QString::fromUtf8(qrvn::ui::bench::programFile()), {QStringLiteral("SKIPSPLASH")});
    QByteArray out;
    double idle = -1;
    while (idle < 0 && program.waitForReadyRead(60000)) {
        out += program.readAllStandardOutput();
        if (out.contains("idle\n"))
            idle = double(clock.nsecsElapsed()) / 1e9;
    }
    const bool ended = program.waitForFinished(60000);
    if (standardError)
        *standardError = program.readAllStandardError();
    return ended && program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0 ? idle : -1;
}

void BM_ProcessStartToIdle(benchmark::State& state)
{
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QRVN_QUIT_WHEN_IDLE"), QStringLiteral("1"));
    for (const char* folder : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        env.insert(QString::fromLatin1(folder), home.path());
    // One start with the loader's report, which also writes the preferences a first start writes.
    QProcessEnvironment traced = env;
    traced.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("libs"));
    QByteArray report;
    if (startProgram(traced, &report) < 0) {
        state.SkipWithError("the program did not start and end by itself");
        return;
    }
    const double libraries = double(report.count("calling init:"));
    const double cpuBefore = childCpuSeconds();
    for (auto _ : state) {
        const double seconds = startProgram(env);
        if (seconds < 0) {
            state.SkipWithError("the program did not start and end by itself");
            return;
        }
        state.SetIterationTime(seconds);
    }
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    // The CPU time includes the ending after idle (writing the preferences).
    state.counters["cpu_ms"] =
        benchmark::Counter((childCpuSeconds() - cpuBefore) * 1000.0, benchmark::Counter::kAvgIterations);
    state.counters["peak_rss_MiB"] = double(usage.ru_maxrss) / 1024.0;
    state.counters["libraries"] = libraries;
}
BENCHMARK(BM_ProcessStartToIdle)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(15)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

void BM_MainWindowShownAndIdle(benchmark::State& state)
{
    Fixture f;
    for (auto _ : state) {
        TMain window(f.services);
        showAndIdle(window);
    }
}
BENCHMARK(BM_MainWindowShownAndIdle)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv)
{
    return qrvn::ui::bench::runWindowBenchmarks(argc, argv);
}
