// Import and compile of a mod whose 2 000 extra lines no field holds (keys of patched editions in
// existing sections and sections of new objects), next to the same for the stock files.

#include "benchdata.h"
#include "model/defaults.h"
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

}  // namespace

BENCHMARK(BM_ImportCompileStock)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportCompileMod2000ExtraLines)->Unit(benchmark::kMillisecond);
