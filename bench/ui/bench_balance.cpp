// Opening the Balance Workbench over the stock rules (RULES.INI with AFTRMATH.INI imported), as a
// modder does after an import: the window is built, shown and painted once. And a find in the main
// window's find box, from the text to the filled results list.

#include "benchdata.h"
#include "editors/editorwindows.h"
#include "editors/gamepictures.h"
#include "model/defaults.h"
#include "review/balancewindows.h"
#include "review/findbox.h"
#include "rules/importrun.h"
#include "shell/mainwindow.h"
#include "windowbench.h"

#include <QApplication>
#include <QLineEdit>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

namespace {

using namespace qrvn;
using namespace qrvn::ui;
using qrvn::ui::bench::BenchServices;

struct Fixture : BenchServices
{
    TMain main{services};
    EditorWindows* editors = new EditorWindows(main, services);
    BalanceWindows* balance = new BalanceWindows(main, services, [this] { return editors->pictureSource(); });
    FindBox* find = new FindBox(main, *editors);
    bool imported = false;

    Fixture()
    {
        const auto rules = core::bench::stockFolder() / "RULES.INI";
        if (!std::filesystem::exists(rules))
            return;
        core::SettingsBlock block = core::defaultBlock();
        core::ImportRequest request;
        request.file = rules;
        request.aftermathFile = core::bench::stockFolder() / "AFTRMATH.INI";
        imported = core::importRulesFile(request, block).status == core::ImportStatus::Converted;
        main.document().apply(
            core::ChangeKind::Import, QStringLiteral("Import"), [&](core::SettingsBlock& b) { b = block; });
        main.setCommandLine({QStringLiteral("SKIPSPLASH")});
        main.show();
        QCoreApplication::processEvents();
    }
};

// Made at the first benchmark and never destroyed: its windows must not outlive the application.
Fixture& fixture()
{
    static auto* f = new Fixture;
    return *f;
}

void BM_OpenBalanceWorkbench(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!f.imported) {
        state.SkipWithError("no stock RULES.INI (set QRVN_STOCK_RULES)");
        return;
    }
    for (auto _ : state) {
        BalanceWorkbench* w = f.balance->open();
        QCoreApplication::processEvents();  // laid out and painted
        benchmark::DoNotOptimize(w->model().rowCount());
        state.PauseTiming();
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenBalanceWorkbench)->Unit(benchmark::kMillisecond);

// Each keystroke of "AP" in the find box: the warhead, the fifteen weapons using it and the rest.
void BM_FindBoxTyping(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        f.find->edit()->clear();
        for (const char* text : {"A", "AP"}) {
            f.find->edit()->setText(QString::fromLatin1(text));
            emit f.find->edit()->textEdited(f.find->edit()->text());
        }
        benchmark::DoNotOptimize(f.find->results()->topLevelItemCount());
    }
}
BENCHMARK(BM_FindBoxTyping)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return qrvn::ui::bench::runWindowBenchmarks(argc, argv);
}
