// Opening each editor offscreen (built, filled and shown), and committing one record.

#include "editors/editorwindows.h"
#include "editors/formview.h"
#include "editors/recordeditor.h"
#include "shell/mainwindow.h"
#include "windowbench.h"

#include <QApplication>
#include <QSpinBox>

#include <benchmark/benchmark.h>

namespace {

using namespace qrvn::ui;
using qrvn::ui::bench::BenchServices;

struct Fixture : BenchServices
{
    TMain main{services};
    EditorWindows* editors = new EditorWindows(main, services);
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void openEditor(benchmark::State& state, const char* className)
{
    Fixture& f = fixture();
    const QString name = QString::fromLatin1(className);
    for (auto _ : state) {
        EditorWindow* e = f.editors->open(name);
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(e);
        state.PauseTiming();
        e->discardAndClose();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

void commitRecord(benchmark::State& state)
{
    Fixture& f = fixture();
    EditorWindow* e = f.editors->open(QStringLiteral("Tvehiclesettings"));
    auto* cost = e->view()->findChild<QSpinBox*>(QStringLiteral("SE_Price"));
    int value = 100;
    for (auto _ : state) {
        cost->setValue(++value % 2000);
        benchmark::DoNotOptimize(e->commit());
    }
    e->discardAndClose();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

BENCHMARK_CAPTURE(openEditor, infantry, "Tinfantryform")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(openEditor, vehicles, "Tvehiclesettings")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(openEditor, structures, "TStructureSettings")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(openEditor, weapons, "TWeapStatsFrm")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(openEditor, projectiles, "TProjStatsForm")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(openEditor, warheads, "TWHeadsFrm")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(openEditor, ai, "TAIForm")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(openEditor, crates, "TCrateSettings")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(openEditor, combat, "TCombatNDamageFrm")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(openEditor, difficulty, "TDifficultyForm")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(openEditor, countries, "TCountrySets")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(openEditor, audiovisual, "TAVSettingsFrm")->Unit(benchmark::kMillisecond);
BENCHMARK(commitRecord)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return qrvn::ui::bench::runWindowBenchmarks(argc, argv);
}
