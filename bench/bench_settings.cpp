// Settings files and defaults: load + save of a settings file, and Reset all.
#include "files/settingsfile.h"
#include "model/defaults.h"

#include <benchmark/benchmark.h>
#include <filesystem>

namespace {

using namespace qrvn::core;

// The file is written once before timing so the first read has something to load. A true result
// from writeSettingsFile or readSettingsFile is taken as failure.
void BM_LoadSaveSettingsFile(benchmark::State& state)
{
    const auto dir = std::filesystem::temp_directory_path() / "qrvn_bench_settings";
    std::filesystem::create_directories(dir);
    const auto file = dir / "bench.qvs";
    SettingsBlock block = defaultBlock(46000);
    if (writeSettingsFile(file, block)) {
        state.SkipWithError("cannot write the settings file");
        return;
    }
    for (auto _ : state) {
        // Each pass reads the file into the block and writes it back. The loop stops at the first
        // failure, so the error is reported once.
        if (readSettingsFile(file, block) || writeSettingsFile(file, block)) {
            state.SkipWithError("load or save failed");
            break;
        }
        benchmark::DoNotOptimize(block);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadSaveSettingsFile)->Unit(benchmark::kMicrosecond);

void BM_ResetAll(benchmark::State& state)
{
    SettingsBlock block;
    for (auto _ : state) {
        // The block is default-built once, and each pass resets it to the same value, 46000, that
        // the load and save benchmark starts from.
        resetAll(block, 46000);
        benchmark::DoNotOptimize(block);
    }
}
BENCHMARK(BM_ResetAll)->Unit(benchmark::kMicrosecond);

}  // namespace
