// The Changes Browser's refresh for a block that differs from the defaults in every field (the
// report, the filter and the grid), and opening the Quick Index.

#include "editors/editorwindows.h"
#include "model/catalogue.h"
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

// Every field moved to another valid value.
void changeEveryField(SettingsBlock& b)
{
    for (const Group& g : groups()) {
        if (g.part != BlockPart::Main || g.id == GroupId::Header || g.id == GroupId::Template)
            continue;
        for (int n = 1; n <= g.records; ++n)
            for (const Field& f : g.fields)
                for (int i = 0; i < f.count; ++i) {
                    if (f.type == FieldType::String) {
                        b.setString(f, "Changed", n);
                    } else if (f.type == FieldType::Float32) {
                        b.setFloat(f, b.getFloat(f, n) * 2 + 1, n);
                    } else if (f.type == FieldType::Bool8) {
                        b.setInt(f, 1 - b.getInt(f, n, i), n, i);
                    } else {
                        const auto range = refRange(f.ref);
                        const auto v = b.getInt(f, n, i);
                        b.setInt(f, range && v >= range->max ? range->min : v + 1, n, i);
                    }
                }
    }
}

void browserRefreshEveryField(benchmark::State& state)
{
    Fixture& f = fixture();
    f.main.document().edit({SettingsDocument::Change::Replaced, {}, {}}, changeEveryField);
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
