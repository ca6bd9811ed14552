// Start-up of the program window, offscreen: from process start to the main window shown and
// idle, with the peak memory of that process; and the in-process cost of building the window.
//
// The process benchmark starts this executable again with "--startup-probe", which builds the
// window as main.cpp does (SKIPSPLASH, in-memory preferences), waits until the event queue is
// empty and prints its peak resident memory.

#include "shell/mainwindow.h"
#include "windowbench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>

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

int startupProbe(int argc, char** argv)
{
    QApplication app(argc, argv);
    Fixture f;
    TMain window(f.services);
    showAndIdle(window);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%ld\n", usage.ru_maxrss);  // kilobytes
    return 0;
}

void BM_ProcessStartToIdle(benchmark::State& state)
{
    const QString self = QCoreApplication::applicationFilePath();
    double peakKb = 0;
    for (auto _ : state) {
        QProcess probe;
        probe.start(self, {QStringLiteral("--startup-probe")});
        probe.waitForFinished(60000);
        peakKb = probe.readAllStandardOutput().trimmed().toDouble();
    }
    state.counters["peak_rss_MiB"] = peakKb / 1024.0;
}
BENCHMARK(BM_ProcessStartToIdle)
    ->Unit(benchmark::kMillisecond)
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
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--startup-probe") == 0)
            return startupProbe(argc, argv);
    }
    return qrvn::ui::bench::runWindowBenchmarks(argc, argv);
}
