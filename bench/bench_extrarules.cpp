// Import and compile of a mod whose 2 000 extra lines no field holds (keys of patched editions in
// existing sections and sections of new objects), next to the same for the stock files; and the
// compile and the differences report of settings with 10 000 and 100 000 extra keys in [General]
// or extra sections, whose time per key must stay the same as the count grows.

#include "benchdata.h"
#include "model/defaults.h"
#include "review/diffreport.h"
#include "rules/compiledriver.h"
#include "rules/importrun.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using namespace qrvn::core;

const std::string& stockRules()
{
    static const std::string text = bench::stockFile("RULES.INI");
    return text;
}

/// The stock rules with 2 000 extra lines: 1 000 keys spread over the sections the settings
/// write (a key per section, up to 50 per section), then 200 new object sections of 5 keys.
const std::string& modRules()
{
    static const std::string text = [] {
        std::string t;
        std::istringstream in(stockRules());
        std::string line;
        int added = 0;
        while (std::getline(in, line)) {
            t += line + "\n";
            if (added < 1000 && line.starts_with('[') && line.find(']') != std::string::npos)
                for (int k = 0; k < 5 && added < 1000; ++k, ++added)
                    t += "PatchKey" + std::to_string(added) + "=" + std::to_string(added) + "\r\n";
        }
        for (int n = 0; n < 200; ++n)
            t += "[NEW" + std::to_string(n) + "]\r\nName=New Unit " + std::to_string(n)
                 + "\r\nStrength=400 ; sturdy\r\nArmor=heavy\r\nPrerequisite=weap\r\nSpeed=8\r\n";
        return t;
    }();
    return text;
}

void importAndCompile(benchmark::State& state, const std::string& text)
{
    const SettingsBlock defaults = defaultBlock();
    ImportRequest request;
    CompileOptions options;
    options.installed = {true, true};
    options.useCSEnhance = true;
    options.amEnhanced = true;
    NoProgress progress;
    std::size_t extra = 0;
    for (auto _ : state) {
        SettingsBlock block = defaults;
        ImportResult r = importRulesLines(splitLines(text), "RULES.INI", request, block);
        const auto compiled = buildRulesText(block, options, HeaderTexts{}, true, progress);
        const std::string rules = joinLines(compiled->main);
        benchmark::DoNotOptimize(rules.data());
        extra = std::size_t(r.counts.keptAsExtra);
    }
    state.counters["kept_as_extra"] = double(extra);
}

void BM_ImportCompileStock(benchmark::State& state)
{
    importAndCompile(state, stockRules());
}

void BM_ImportCompileMod2000ExtraLines(benchmark::State& state)
{
    importAndCompile(state, modRules());
}

/// Extra rules of `count` new keys in [General] ("NewKey1=1"), or of `count` new sections of one
/// key each ("[NEW1]" "Strength=400").
std::string extraText(int count, bool sections)
{
    std::string t;
    if (!sections)
        t = "[General]\r\n";
    for (int n = 1; n <= count; ++n) {
        const std::string id = std::to_string(n);
        t += sections ? "[NEW" + id + "]\r\nStrength=400\r\n\r\n" : "NewKey" + id + "=" + id + "\r\n";
    }
    return t;
}

/// The whole compile as qrvn-cli compile runs it: text, warnings, the write to a file.
void compileWithExtra(benchmark::State& state, bool sections)
{
    const int count = int(state.range(0));
    SettingsBlock block = defaultBlock(45000);
    block.setExtraRules(extraText(count, sections));
    CompileRequest request;
    request.options.installed = {true, true};
    request.options.useCSEnhance = true;
    request.options.amEnhanced = true;
    request.targetFile = std::filesystem::temp_directory_path() / "qrvn_bench_extra.ini";
    request.now = 45000.5;
    NoProgress progress;
    std::size_t warnings = 0;
    for (auto _ : state) {
        const CompileResult r = compileSettings(block, request, progress, {});
        warnings = r.warnings.size();
        benchmark::DoNotOptimize(r.status);
    }
    std::filesystem::remove(request.targetFile);
    std::filesystem::remove(backupName(request.targetFile));
    state.counters["warnings"] = double(warnings);
    state.counters["per_key"] = benchmark::Counter(double(count) * double(state.iterations()),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_CompileExtraGeneralKeys(benchmark::State& state)
{
    compileWithExtra(state, false);
}

void BM_CompileExtraSections(benchmark::State& state)
{
    compileWithExtra(state, true);
}

/// The differences report against the defaults: one row per extra key.
void diffWithExtra(benchmark::State& state, bool sections)
{
    const int count = int(state.range(0));
    const SettingsBlock reference = defaultBlock();
    SettingsBlock block = defaultBlock();
    block.setExtraRules(extraText(count, sections));
    std::size_t rows = 0;
    for (auto _ : state) {
        const auto report = buildDiffReport(reference, block);
        rows = report.size();
        benchmark::DoNotOptimize(report.data());
    }
    state.counters["rows"] = double(rows);
    state.counters["per_key"] = benchmark::Counter(double(count) * double(state.iterations()),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_DiffExtraGeneralKeys(benchmark::State& state)
{
    diffWithExtra(state, false);
}

void BM_DiffExtraSections(benchmark::State& state)
{
    diffWithExtra(state, true);
}

}  // namespace

BENCHMARK(BM_CompileExtraGeneralKeys)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompileExtraSections)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiffExtraGeneralKeys)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiffExtraSections)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportCompileStock)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportCompileMod2000ExtraLines)->Unit(benchmark::kMillisecond);
