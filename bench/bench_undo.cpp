// One change through the session and its undo: an editor commit of one vehicle, and a Quick
// Change of every object; and what a history of 200 such steps keeps in memory.
#include "editors/editorform.h"
#include "editors/workingcopy.h"
#include "files/session.h"
#include "model/catalogue.h"
#include "review/quickchangeplan.h"

#include <benchmark/benchmark.h>

namespace {

using namespace qrvn::core;

// A vehicle editor's commit: its working copy with one record's cost changed, copied into the
// settings, as the window's OK does it.
Change commitCost(SettingsSession& session, editors::WorkingCopy& copy, int cost)
{
    editors::RecordValues v = copy.show(1);
    const auto& controls = copy.form().controls;
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (controls[i].field && controls[i].field->name == "Cost")
            v.values[i] = std::int64_t(cost);
    copy.store(1, v);
    return session.apply(
        ChangeKind::EditorCommit, "Vehicle Settings: 1TNK", [&copy](SettingsBlock& b) { copy.commitTo(b); });
}

void BM_UndoEditorCommit(benchmark::State& state)
{
    SettingsSession session(45000);
    editors::WorkingCopy copy(*editors::findForm("Tvehiclesettings"), session.block());
    int cost = 1;
    for (auto _ : state) {
        const Change c = commitCost(session, copy, ++cost % 30000);
        session.undo(c);
        benchmark::DoNotOptimize(c.fields.data());
    }
}
BENCHMARK(BM_UndoEditorCommit)->Unit(benchmark::kMicrosecond);

void BM_UndoQuickChangeEveryObject(benchmark::State& state)
{
    SettingsSession session(45000);
    std::int64_t strength = 1;
    for (auto _ : state) {
        ++strength;
        const Change c = session.apply(ChangeKind::QuickChange, "Quick Change: 112 objects", [&](SettingsBlock& b) {
            for (QuickGroup g : kQuickGroups) {
                QuickChange q;
                q.group = g;
                for (int r = 1; r <= group(groupOf(g)).records; ++r)
                    q.records.push_back(r);
                q[QuickProperty::Strength] = strength % 1000 + 1;
                q[QuickProperty::Cost] = strength % 1000 + 1;
                applyQuickChange(b, q);
            }
        });
        session.undo(c);
        benchmark::DoNotOptimize(c.fields.data());
    }
}
BENCHMARK(BM_UndoQuickChangeEveryObject)->Unit(benchmark::kMicrosecond);

// 200 editor commits kept as a history: the memory of their snapshots (each shared by a step and
// the one after it) and field lists.
void BM_HistoryOf200Steps(benchmark::State& state)
{
    std::size_t bytes = 0;
    for (auto _ : state) {
        SettingsSession session(45000);
        editors::WorkingCopy copy(*editors::findForm("Tvehiclesettings"), session.block());
        std::vector<Change> history;
        history.reserve(200);
        for (int i = 1; i <= 200; ++i)
            history.push_back(commitCost(session, copy, i));
        bytes = sizeof(SettingsBlock);  // the block before the first step
        for (const Change& c : history)
            bytes += c.bytes();
        benchmark::DoNotOptimize(history.data());
    }
    state.counters["history_KB"] = double(bytes) / 1024.0;
}
BENCHMARK(BM_HistoryOf200Steps)->Unit(benchmark::kMillisecond);

}  // namespace
