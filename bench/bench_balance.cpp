// The balance workbench's core work: every computed column of every kind, a 40 x 40 matchup
// grid, and a relative change on 100 rows through the session as one change.
#include "balance/balancetable.h"
#include "balance/relativechange.h"
#include "files/session.h"
#include "model/catalogue.h"
#include "model/defaults.h"

#include <benchmark/benchmark.h>

namespace {

using namespace qrvn::core;
using namespace qrvn::core::balance;

// Each kind's table is built once outside the timed loop, so only the recompute of all of them is
// measured, along with the Arithmetic built fresh on every pass.
void BM_BalanceRecomputeEveryKind(benchmark::State& state)
{
    const SettingsBlock block = defaultBlock();
    const Options options;
    std::vector<Table> tables;
    for (Kind k : kKinds)
        tables.push_back(computeTable(block, k, options));
    std::size_t cells = 0;
    for (auto _ : state) {
        const Arithmetic math(block, options);
        // Reset on every pass so the counter reports the rows times columns summed over the kinds
        // for one recompute, not a total across iterations.
        cells = 0;
        for (Table& t : tables) {
            recompute(t, math, std::nullopt);
            cells += t.rows.size() * t.columns.size();
        }
        benchmark::DoNotOptimize(tables);
    }
    state.counters["cells"] = double(cells);
}
BENCHMARK(BM_BalanceRecomputeEveryKind)->Unit(benchmark::kMicrosecond);

void BM_BalanceMatchup40x40(benchmark::State& state)
{
    const SettingsBlock block = defaultBlock();
    std::vector<ObjectRef> objects;
    // Twenty-six vehicles and fourteen infantry make the forty objects, and the same list is
    // passed as both sides of the matchup.
    for (int n = 1; n <= 26; ++n)
        objects.push_back({GroupId::Vehicles, n});
    for (int n = 1; n <= 14; ++n)
        objects.push_back({GroupId::Infantry, n});
    for (auto _ : state) {
        const Arithmetic math(block, Options{});
        benchmark::DoNotOptimize(computeMatchup(math, objects, objects));
    }
}
BENCHMARK(BM_BalanceMatchup40x40)->Unit(benchmark::kMicrosecond);

void BM_BalanceRelativeChange100Rows(benchmark::State& state)
{
    const RelativeOp op{RelativeOp::Kind::Percent, 10};
    const auto records = [](int count) {
        std::vector<int> r;
        for (int n = 1; n <= count; ++n)
            r.push_back(n);
        return r;
    };
    for (auto _ : state) {
        // The session is built with timing paused, and each pass starts again from the defaults.
        // This keeps the ten-percent raise from compounding over iterations.
        state.PauseTiming();
        SettingsSession session(defaultBlock(), "x.qvs");
        state.ResumeTiming();
        // There are 50 + 36 + 14 = 100 records in all. Every plan is made against the block as it
        // stands before the change.
        const RelativePlan plans[] = {planRelativeChange(session.block(), fields::structures::Cost, 0, records(50), op),
                                      planRelativeChange(session.block(), fields::vehicles::Cost, 0, records(36), op),
                                      planRelativeChange(session.block(), fields::infantry::Cost, 0, records(14), op)};
        // All three plans run inside one apply, so they come back as a single Change.
        const Change c = session.apply(ChangeKind::Workbench, "Balance Workbench", [&](SettingsBlock& b) {
            for (const RelativePlan& p : plans)
                applyRelativePlan(b, p);
        });
        benchmark::DoNotOptimize(c);
    }
}
BENCHMARK(BM_BalanceRelativeChange100Rows)->Unit(benchmark::kMicrosecond);

}  // namespace
