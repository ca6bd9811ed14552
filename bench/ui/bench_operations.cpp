// The cost of the windows around a compile and an import, offscreen: the same work through the
// core alone and through the progress window, window lock and messages of the main window.

#include "benchdata.h"
#include "model/defaults.h"
#include "rules/compiledriver.h"
#include "rules/importrun.h"
#include "shell/compilecommands.h"
#include "shell/importwindow.h"
#include "shell/logview.h"
#include "shell/mainwindow.h"
#include "shell/operations.h"
#include "shell/settingsdocument.h"
#include "windowbench.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace qrvn;
using namespace qrvn::ui;
using qrvn::ui::bench::BenchServices;

struct Fixture : BenchServices
{
    QTemporaryDir dir;

    std::string game() const { return dir.filePath(QStringLiteral("game")).toStdString(); }
    Fixture()
    {
        services.programFolder = dir.path();
        std::filesystem::create_directories(game());
    }
};

core::CompileRequest gameRequest(const std::string& folder)
{
    core::CompileRequest r;
    r.gameFolder = folder;
    r.now = 45000.5;
    return r;
}

// A complete rules file: the defaults compiled with nothing left out.
std::string fullRulesFile(const QTemporaryDir& dir)
{
    core::SettingsBlock b = core::defaultBlock();
    core::CompileRequest r;
    r.targetFile = dir.filePath(QStringLiteral("FULL.INI")).toStdString();
    r.options.smartCompile = false;
    core::NoProgress p;
    core::compileSettings(b, r, p, {});
    return r.targetFile.string();
}

void BM_CompileCore(benchmark::State& state)
{
    Fixture fx;
    core::SettingsBlock b = core::defaultBlock();
    core::NoProgress progress;
    for (auto _ : state) {
        const auto result = core::compileSettings(b, gameRequest(fx.game()), progress, {});
        benchmark::DoNotOptimize(result.status);
    }
}
BENCHMARK(BM_CompileCore)->Unit(benchmark::kMillisecond);

void BM_CompileWindows(benchmark::State& state)
{
    Fixture fx;
    TMain main(fx.services);
    auto* ops = new MainOperations(main, fx.services, fx.print);
    main.preferences().gameFolder = fx.game();
    for (auto _ : state) {
        fx.prompter.expect(Answer::Ok);  // "Settings compiled successfully"
        benchmark::DoNotOptimize(ops->compile().compileCommand());
    }
    fx.prompter.clear();
}
BENCHMARK(BM_CompileWindows)->Unit(benchmark::kMillisecond);

void BM_ImportCore(benchmark::State& state)
{
    Fixture fx;
    const std::string file = fullRulesFile(fx.dir);
    core::SettingsBlock b = core::defaultBlock();
    core::ImportRequest request;
    request.file = file;
    for (auto _ : state) {
        const auto result = core::importRulesFile(request, b);
        benchmark::DoNotOptimize(result.log.size());
    }
}
BENCHMARK(BM_ImportCore)->Unit(benchmark::kMillisecond);

void BM_ImportWindows(benchmark::State& state)
{
    Fixture fx;
    const QString file = QString::fromStdString(fullRulesFile(fx.dir));
    SettingsDocument document;
    for (auto _ : state) {
        TF_Import window(file, TF_Import::Context{document, fx.prompter, fx.picker, fx.help, fx.print, {}});
        window.setLogPresenter([](TF_Logview&) {});
        benchmark::DoNotOptimize(window.runImport());
    }
}
BENCHMARK(BM_ImportWindows)->Unit(benchmark::kMillisecond);

// The stock RULES.INI with AFTRMATH.INI beside it, imported through the import window with the
// main window open, as a modder starts; "elapsed_ms" is the log's own "Time elasped" line.
void BM_ImportWindowsStock(benchmark::State& state)
{
    const auto rules = core::bench::stockFolder() / "RULES.INI";
    if (!std::filesystem::exists(rules)) {
        state.SkipWithError("no stock RULES.INI (set QRVN_STOCK_RULES)");
        return;
    }
    Fixture fx;
    TMain main(fx.services);
    main.setCommandLine({QStringLiteral("SKIPSPLASH")});
    main.show();
    QCoreApplication::processEvents();
    const QString file = QString::fromStdString(rules.string());
    const QRegularExpression elapsedLine(QStringLiteral("Time elasped : ([0-9.]+) seconds"));
    double elapsed = 0;
    for (auto _ : state) {
        fx.prompter.expect(Answer::Yes);  // AFTRMATH.INI beside it: append it
        TF_Import window(
            file, TF_Import::Context{main.document(), fx.prompter, fx.picker, fx.help, fx.print, {}}, &main);
        window.setLogPresenter(
            [&](TF_Logview& log) { elapsed = elapsedLine.match(log.text()).captured(1).toDouble() * 1000; });
        // The user sees the window before pressing OK.
        state.PauseTiming();
        window.show();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        benchmark::DoNotOptimize(window.runImport());
    }
    state.counters["elapsed_ms"] = elapsed;
    fx.prompter.clear();
}
BENCHMARK(BM_ImportWindowsStock)->Unit(benchmark::kMillisecond);

// The share of the above that is building the window alone.
void BM_ImportWindowBuild(benchmark::State& state)
{
    Fixture fx;
    SettingsDocument document;
    for (auto _ : state) {
        TF_Import window(QStringLiteral("RULES.INI"),
                         TF_Import::Context{document, fx.prompter, fx.picker, fx.help, fx.print, {}});
        benchmark::DoNotOptimize(window.options().mode);
    }
}
BENCHMARK(BM_ImportWindowBuild)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return qrvn::ui::bench::runWindowBenchmarks(argc, argv);
}
