// Import of the game's RULES.INI + AFTRMATH.INI and of a generated 100 MB rules file, with the
// time to merely split the same bytes into lines in memory as the floor.

#include "benchdata.h"
#include "model/defaults.h"
#include "rules/importrun.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>

namespace {

using namespace qrvn::core;

const std::string& stockText()
{
    static const std::string text = bench::stockFile("RULES.INI") + "\r\n" + bench::stockFile("AFTRMATH.INI");
    return text;
}

/// The stock text, then sections of objects the reader does not know until the text is 100 MB:
/// every real section is found at once, the rest only costs the index and the filter.
const std::string& hundredMegabytes()
{
    static const std::string text = [] {
        std::string t = stockText();
        t.reserve(100u << 20);
        for (int n = 0; t.size() < (100u << 20); ++n)
            t += "[X" + std::to_string(n) + "]\r\nStrength=400 ; a comment\r\nArmor=heavy\r\nOwner=allies,soviet\r\n"
                 + "Prerequisite=weap,dome\r\nSpeed=8\r\n\r\n";
        return t;
    }();
    return text;
}

void reportPeakMemory(benchmark::State& state)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = double(usage.ru_maxrss) / 1024.0;
}

void runImport(benchmark::State& state, const std::string& text)
{
    const SettingsBlock defaults = defaultBlock();
    ImportRequest request;
    for (auto _ : state) {
        SettingsBlock block = defaults;
        ImportResult r = importRulesLines(splitLines(text), "RULES.INI", request, block);
        benchmark::DoNotOptimize(r.log.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
    reportPeakMemory(state);
}

void readLines(benchmark::State& state, const std::string& text)
{
    for (auto _ : state) {
        std::size_t lines = 0;
        for (std::size_t start = 0; start < text.size();) {
            const std::size_t end = text.find('\n', start);
            std::string_view line(text.data() + start, (end == std::string::npos ? text.size() : end) - start);
            benchmark::DoNotOptimize(line.data());
            ++lines;
            start = end == std::string::npos ? text.size() : end + 1;
        }
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
    reportPeakMemory(state);
}

void BM_ImportStock(benchmark::State& state)
{
    runImport(state, stockText());
}
void BM_ReadLinesStock(benchmark::State& state)
{
    readLines(state, stockText());
}
void BM_Import100MB(benchmark::State& state)
{
    runImport(state, hundredMegabytes());
}
void BM_ReadLines100MB(benchmark::State& state)
{
    readLines(state, hundredMegabytes());
}

}  // namespace

BENCHMARK(BM_ReadLinesStock)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ImportStock)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadLines100MB)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Import100MB)->Unit(benchmark::kMillisecond)->Iterations(1);
