// Quick change applied to every structure, vehicle and infantry type with every property ticked.
#include "model/catalogue.h"
#include "model/defaults.h"
#include "review/quickchangeplan.h"

#include <benchmark/benchmark.h>

namespace {

using namespace qrvn::core;

// Every object of the group selected, every property the tab offers ticked with a valid value
// other than the default, every owner box out of grey.
QuickChange everyProperty(QuickGroup g)
{
    QuickChange c;
    c.group = g;
    for (int r = 1; r <= group(groupOf(g)).records; ++r)
        c.records.push_back(r);
    for (std::size_t p = 0; p < kQuickPropertyCount; ++p)
        if (quickField(g, QuickProperty(p)))
            c.values[p] = quickRange(g, QuickProperty(p)).max;
    // No structure may require itself: the first and second prerequisites stay none for them.
    if (g == QuickGroup::Structures) {
        c[QuickProperty::Prerequisite1] = 0;
        c[QuickProperty::Prerequisite2] = 0;
    }
    c.owners = OwnerBoxes{};
    c.owners->fill(OwnerBox::Checked);
    return c;
}

void BM_QuickChangeEveryObjectEveryProperty(benchmark::State& state)
{
    const SettingsBlock defaults = defaultBlock();
    std::size_t writes = 0;
    for (auto _ : state) {
        SettingsBlock block = defaults;
        writes = 0;
        for (QuickGroup g : kQuickGroups)
            writes += applyQuickChange(block, everyProperty(g)).writes.size();
        benchmark::DoNotOptimize(block);
    }
    state.counters["writes"] = double(writes);
}
BENCHMARK(BM_QuickChangeEveryObjectEveryProperty)->Unit(benchmark::kMicrosecond);

}  // namespace
