// The differences report of a block that differs from the defaults in every field.
#include "benchdata.h"
#include "model/defaults.h"
#include "review/diffreport.h"

#include <benchmark/benchmark.h>

namespace {

using namespace qrvn::core;

void BM_DiffReportEveryField(benchmark::State& state)
{
    const SettingsBlock reference = defaultBlock();
    SettingsBlock changed = defaultBlock();
    bench::changeEveryField(changed);
    std::size_t rows = 0;
    for (auto _ : state) {
        const auto report = buildDiffReport(reference, changed);
        rows = report.size();
        benchmark::DoNotOptimize(report);
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_DiffReportEveryField)->Unit(benchmark::kMicrosecond);

}  // namespace
