// A full compile of the defaults (SmartCompile off, both passes, one target), against the floor
// of writing the same number of bytes with a single write call.

#include "model/defaults.h"
#include "rules/compiledriver.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace {

using namespace qrvn::core;

std::filesystem::path benchFile(const char* name)
{
    return std::filesystem::temp_directory_path() / name;
}

void BM_CompileDefaults(benchmark::State& state)
{
    SettingsBlock b = defaultBlock(45000);
    CompileRequest r;
    r.options.smartCompile = false;
    r.options.amEnhanced = true;
    r.options.useCSEnhance = true;
    r.options.installed = {true, true};
    r.targetFile = benchFile("qrvn_bench_rules.ini");
    r.now = 45000.5;
    NoProgress p;
    for (auto _ : state) {
        const CompileResult res = compileSettings(b, r, p, {});
        benchmark::DoNotOptimize(res.status);
    }
    state.counters["bytes"] = double(std::filesystem::file_size(r.targetFile));
    std::filesystem::remove(r.targetFile);
    std::filesystem::remove(backupName(r.targetFile));
}
BENCHMARK(BM_CompileDefaults)->Unit(benchmark::kMillisecond);

// The floor: the same bytes, one open, one write, one fsync, one rename.
void BM_SingleWriteFloor(benchmark::State& state)
{
    NoProgress p;
    CompileOptions o;
    o.smartCompile = false;
    o.amEnhanced = true;
    const std::string bytes = joinLines(buildRulesText(defaultBlock(45000), o, HeaderTexts{}, false, p)->main);
    const auto tmp = benchFile("qrvn_bench_floor.tmp");
    const auto target = benchFile("qrvn_bench_floor.ini");
    for (auto _ : state) {
        const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        benchmark::DoNotOptimize(::write(fd, bytes.data(), bytes.size()));
        ::fsync(fd);
        ::close(fd);
        std::rename(tmp.c_str(), target.c_str());
    }
    state.counters["bytes"] = double(bytes.size());
    std::filesystem::remove(target);
}
BENCHMARK(BM_SingleWriteFloor)->Unit(benchmark::kMillisecond);

}  // namespace
