#pragma once
// What every window benchmark starts with: the outside world answered in memory (no dialog, no
// help viewer, no program started, no printer), and the offscreen platform.

#include "platform/helpprovider.h"
#include "platform/printsetup.h"
#include "platform/processlauncher.h"
#include "platform/scriptedprompter.h"
#include "platform/settingsstore.h"
#include "shell/services.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace qrvn::ui::bench {

/// A print setup that never prints.
class NoPrint final : public PrintSetup
{
public:
    bool setup(QWidget*, QPrinter&) override { return false; }
};

struct BenchServices
{
    ScriptedPrompter prompter;
    ScriptedFilePicker picker;
    NoHelp help;
    NoLauncher launcher;
    MemoryStore store;
    NoPrint print;
    Services services{prompter, picker, help, launcher, store, {}, {}, {}};
};

/// Runs the benchmarks the command line selects, offscreen, or on the platform QRVN_BENCH_PLATFORM
/// names (xcb: under Xvfb, as a user would see the windows).
inline int runWindowBenchmarks(int argc, char** argv)
{
    const QByteArray platform = qgetenv("QRVN_BENCH_PLATFORM");
    qputenv("QT_QPA_PLATFORM", platform.isEmpty() ? QByteArray("offscreen") : platform);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace qrvn::ui::bench
