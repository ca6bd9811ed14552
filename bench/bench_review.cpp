// The differences report of a block that differs from the defaults in every field.
#include "model/catalogue.h"
#include "model/defaults.h"
#include "review/diffreport.h"

#include <benchmark/benchmark.h>

namespace {

using namespace qrvn::core;

// Every field moved to another valid value: numbers to the next one in range, yes/no flipped,
// reals doubled, names renamed.
SettingsBlock everyFieldChanged()
{
    SettingsBlock b = defaultBlock();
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
    return b;
}

void BM_DiffReportEveryField(benchmark::State& state)
{
    const SettingsBlock reference = defaultBlock();
    const SettingsBlock changed = everyFieldChanged();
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
