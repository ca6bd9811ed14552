// The Quick Change window: opening it, and Apply for all 112 objects with every property ticked.

#include "editors/editorwindows.h"
#include "review/quickchange.h"
#include "review/quickchangerouter.h"
#include "review/quickchangetab.h"
#include "shell/mainwindow.h"
#include "windowbench.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>

#include <benchmark/benchmark.h>

namespace {

using namespace qrvn::ui;
using qrvn::ui::bench::BenchServices;

// Measures the Quick Change window offscreen: one benchmark times opening it through the router,
// the other times Apply after every object has been selected and every property set. Both take the
// same process-wide Fixture, so the main window, editor windows and router are built once and
// shared. Closing and setting values happen with timing paused, so each round times only the open
// or the Apply.
struct Fixture : BenchServices
{
    TMain main{services};
    EditorWindows* editors = new EditorWindows(main, services);
    QuickChangeRouter* router = new QuickChangeRouter(main, services, *editors);
};

// Built on first call and kept for the process, so changes one benchmark applies to the document
// are still there for the next.
Fixture& fixture()
{
    static Fixture f;
    return f;
}

void openWindow(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        TF_QuickChange* w = f.router->open();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(w);
        state.PauseTiming();
        // Deferred deletions are flushed so a window scheduled for deletion on close is gone
        // before the next round opens another.
        w->discardAndClose();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

// Every object selected, every property ticked with a value that differs from the last round's.
void tickEverything(TF_QuickChange& w, const qrvn::core::SettingsBlock& block, int round)
{
    using qrvn::core::QuickGroup;
    for (QuickGroup g : qrvn::core::kQuickGroups) {
        QuickChangeTab* tab = w.tab(g);
        tab->selectAll(block);
        for (QCheckBox* box : tab->findChildren<QCheckBox*>()) {
            const QString name = box->objectName();
            // Tristate boxes flip between checked and unchecked each round; other boxes named KB_
            // are always ticked; the rest are left as found.
            if (box->isTristate())
                box->setCheckState(round % 2 ? Qt::Checked : Qt::Unchecked);
            else if (name.startsWith(QStringLiteral("KB_")))
                box->setChecked(true);
        }
        // Alternating the maximum with minimum plus one makes each round write a value unlike the
        // previous one.
        for (QSpinBox* spin : tab->findChildren<QSpinBox*>())
            spin->setValue(round % 2 ? spin->maximum() : spin->minimum() + 1);
        for (QComboBox* combo : tab->findChildren<QComboBox*>()) {
            // Two-entry combos alternate between index 0 and 1; longer ones between 1 and 2, so
            // round 3 picks 2 and round 4 picks 1.
            const bool prerequisite = combo->objectName().contains(QStringLiteral("Pre"));
            // A structure cannot require itself: their prerequisites stay none.
            const int choice = combo->count() == 2 ? round % 2 : 1 + round % 2;
            combo->setCurrentIndex(prerequisite && g == QuickGroup::Structures ? 0 : choice);
        }
    }
}

void applyEverything(benchmark::State& state)
{
    Fixture& f = fixture();
    TF_QuickChange* w = f.router->open();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Round is pre-incremented, so the first timed Apply writes the odd-round values.
        tickEverything(*w, f.main.document().block(), ++round);
        state.ResumeTiming();
        w->ApplyButtonClick();
        if (w->ChangesPending()) {  // a group was refused: nothing of it was written
            state.SkipWithError("a group was not applied");
            break;
        }
    }
    // Runs after the loop or a skip, leaving the shared main window without this Quick Change
    // window.
    w->discardAndClose();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

BENCHMARK(openWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(applyEverything)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return qrvn::ui::bench::runWindowBenchmarks(argc, argv);
}
