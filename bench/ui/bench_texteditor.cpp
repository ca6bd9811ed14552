// The File Editor, offscreen: Settings > Edit As Text until the editor shows, and its Syntax Check
// of the stock RULES.INI until the message list is filled and painted.

#include "benchdata.h"
#include "rules/importrun.h"
#include "shell/mainwindow.h"
#include "shell/operations.h"
#include "utilities/rulestexteditor.h"
#include "utilities/rulestextwidget.h"
#include "utilities/textandhints.h"
#include "windowbench.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

namespace {

using namespace qrvn;
using namespace qrvn::ui;
using qrvn::ui::bench::BenchServices;

struct Fixture : BenchServices
{
    QTemporaryDir dir;
    TMain main{services};
    TextAndHintsWindows* text = nullptr;

    Fixture()
    {
        services.programFolder = dir.path();
        new MainOperations(main, services, print);
        text = new TextAndHintsWindows(main, services);
        main.preferences().totd = false;  // no welcome window waiting for an answer
        main.setCommandLine({QStringLiteral("SKIPSPLASH")});
        main.show();
        QCoreApplication::processEvents();
    }
    void closeEditor()
    {
        if (TF_WordPro* w = text->textEditor())
            w->close();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// The settings of a modder who starts from the game's files: the stock RULES.INI and AFTRMATH.INI
// imported.
bool importStock(SettingsDocument& document)
{
    core::ImportRequest request;
    request.file = core::bench::stockFolder() / "RULES.INI";
    request.askAftermath = [](const std::filesystem::path&) { return core::AftermathAnswer::Yes; };
    core::SettingsBlock block = document.block();
    if (core::importRulesFile(request, block).status != core::ImportStatus::Converted)
        return false;
    document.apply(core::ChangeKind::Import, QStringLiteral("Import"), [&block](core::SettingsBlock& b) { b = block; });
    return true;
}

// From the menu command to the editor shown with its text, events done; on new settings (0) and on
// the stock files imported (1).
void BM_EditAsTextShown(benchmark::State& state)
{
    Fixture f;
    if (state.range(0) == 1 && !importStock(f.main.document())) {
        state.SkipWithError("no stock RULES.INI (set QRVN_STOCK_RULES)");
        return;
    }
    QAction* command = f.main.menuBar()->findChild<QAction*>(QStringLiteral("MnuSetEditText"));
    for (auto _ : state) {
        command->trigger();
        QCoreApplication::processEvents();
        if (!f.text->textEditor() || !f.text->textEditor()->isVisible()) {
            state.SkipWithError("the text editor did not open");
            break;
        }
        state.PauseTiming();
        f.closeEditor();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EditAsTextShown)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Syntax Check of the stock RULES.INI (2 984 lines) in the window, with the default checking
// options, until the list is filled and the window painted again.
void BM_SyntaxCheckStockInWindow(benchmark::State& state)
{
    const auto file = core::bench::stockFolder() / "RULES.INI";
    if (!std::filesystem::exists(file)) {
        state.SkipWithError("no stock RULES.INI (set QRVN_STOCK_RULES)");
        return;
    }
    Fixture f;
    TF_WordPro* w = f.text->openTextEditor(QString::fromStdString(file.string()));
    QCoreApplication::processEvents();
    int messages = 0;
    for (auto _ : state) {
        w->syntaxCheck();
        QCoreApplication::processEvents();
        messages = w->textWidget()->messageList()->topLevelItemCount();
    }
    state.counters["messages"] = messages;
    f.closeEditor();
}
BENCHMARK(BM_SyntaxCheckStockInWindow)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return qrvn::ui::bench::runWindowBenchmarks(argc, argv);
}
