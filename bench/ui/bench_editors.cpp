// Opening each editor offscreen (built, filled and shown), and committing one record.

#include "editors/editorwindows.h"
#include "editors/formview.h"
#include "editors/recordeditor.h"
#include "shell/mainwindow.h"
#include "shell/settingsdocument.h"
#include "windowbench.h"

#include <QApplication>
#include <QKeyEvent>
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
    // A function-local static is built at first use and shared by every benchmark in the process.
    // State one benchmark leaves in the document, such as the extra rules set by keystroke, is
    // still there for the next.
    static Fixture f;
    return f;
}

// The open and the event processing that lays out and shows the window are timed. Closing is not.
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
        // Flushing the deferred deletes destroys the closed window now, so closed windows do not
        // pile up across iterations.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

// The vehicle editor is opened once, outside timing. Each pass puts a new price in the spin box
// and commits. For example, 100 becomes 101, and after 1999 it wraps to 0, so every commit carries
// a changed value.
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

// One keystroke (Up, then Down) in a box of an open editor: the value changes, the checks beside
// the controls run, and the window repaints. The settings carry state.range(0) KiB of extra rules.
void keystroke(benchmark::State& state, const char* className, const char* box)
{
    Fixture& f = fixture();
    std::string extra;
    // Sections are appended until the text reaches state.range(0) KiB. With Arg(0) the loop never
    // runs and the extra rules are set empty, which clears whatever an earlier run left.
    for (int i = 0; extra.size() < std::size_t(state.range(0)) * 1024; ++i)
        extra += "[Extra" + std::to_string(i) + "]\r\nKey=Value\r\n";
    // The change goes through the document before the editor opens, so the window is built over
    // settings that already carry the extra rules.
    f.main.document().apply(qrvn::core::ChangeKind::ExtraRulesEdit,
                            QStringLiteral("Extra Rules"),
                            [&extra](qrvn::core::SettingsBlock& b) { b.setExtraRules(extra); });
    EditorWindow* e = f.editors->open(QString::fromLatin1(className));
    // The box is looked up by its object name inside the editor's view.
    QWidget* target = e->view()->findChild<QWidget*>(QString::fromLatin1(box));
    QCoreApplication::processEvents();
    bool up = true;
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, up ? Qt::Key_Up : Qt::Key_Down, Qt::NoModifier);
        // The press and release are delivered synchronously; processEvents then lets the checks
        // and the repaint run inside the timed pass.
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, up ? Qt::Key_Up : Qt::Key_Down, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &release);
        QCoreApplication::processEvents();
        // Alternating Up and Down moves the value back and forth between two neighbours instead of
        // walking it to the end of its range.
        up = !up;
    }
    e->discardAndClose();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

// The second argument names the editor class and the third the box's object name. Arg values are
// KiB of extra rules.
BENCHMARK_CAPTURE(keystroke, vehicles, "Tvehiclesettings", "SE_Price")
    ->Arg(0)
    ->Arg(1024)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(keystroke, crates, "TCrateSettings", "SE_CrateMin")->Arg(0)->Unit(benchmark::kMicrosecond);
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

// Startup and the benchmark run are handed to runWindowBenchmarks.
int main(int argc, char** argv)
{
    return qrvn::ui::bench::runWindowBenchmarks(argc, argv);
}
