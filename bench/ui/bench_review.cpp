// The Changes Browser's refresh for a block that differs from the defaults in every field (the
// report, the filter and the grid), and opening the Quick Index.

#include "benchdata.h"
#include "editors/editorwindows.h"
#include "model/defaults.h"
#include "review/reviewwindows.h"
#include "shell/mainwindow.h"
#include "windowbench.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

using namespace qrvn::ui;
using qrvn::ui::bench::BenchServices;
using namespace qrvn::core;

// Measures the Changes Browser's refresh and the Quick Index's opening offscreen, both on one
// process-wide Fixture. The browser benchmark first alters every field of the document and opens
// the browser untimed, then times refresh alone; because the fixture is shared, that altered
// document is still in place for the Quick Index benchmark.
struct Fixture : BenchServices
{
    TMain main{services};
    EditorWindows* editors = new EditorWindows(main, services);
    ReviewWindows* review = new ReviewWindows(main, services, print);
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void browserRefreshEveryField(benchmark::State& state)
{
    Fixture& f = fixture();
    // Applied once before timing, so every refresh has a row for each changed field; the counter
    // after the loop reports how many rows were shown.
    f.main.document().apply(
        qrvn::core::ChangeKind::Import, QStringLiteral("Preset"), qrvn::core::bench::changeEveryField);
    TChangesFrm* b = f.review->openBrowser();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        b->refresh();
        benchmark::DoNotOptimize(b->shownRows().size());
    }
    state.counters["rows"] = double(b->shownRows().size());
    b->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void openQuickIndex(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        f.review->toggleQuickIndex();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(f.review->quickIndex());
        // Hiding the index and flushing deferred deletions is untimed, so each round times one
        // open from nothing.
        state.PauseTiming();
        f.review->toggleQuickIndex();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(browserRefreshEveryField)->Unit(benchmark::kMillisecond);
BENCHMARK(openQuickIndex)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return qrvn::ui::bench::runWindowBenchmarks(argc, argv);
}
