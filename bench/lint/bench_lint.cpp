// The lint of rules text: the stock files, and a 100 MB generated file, through the one checker
// that the command line's lint, the rules text editor and the compile use.
#include "benchdata.h"
#include "game/gamekeys.h"
#include "rules/rulescheck.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace qrvn::core;

// What qrvn-cli lint reports: problems only.
rules::CheckOptions lintOptions()
{
    rules::CheckOptions o;
    o.missingSections = false;
    o.successes = false;
    return o;
}

void lintAll(benchmark::State& state, const std::string& text)
{
    std::size_t findings = 0;
    for (auto _ : state) {
        const rules::CheckResult r = rules::checkRulesText(text, lintOptions());
        findings = r.findings.size();
        benchmark::DoNotOptimize(findings);
    }
    state.counters["findings"] = double(findings);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}

void BM_LintStockRules(benchmark::State& state)
{
    const std::string text = bench::stockFile("RULES.INI");
    if (text.empty()) {
        state.SkipWithError("the stock RULES.INI is not there (set QRVN_STOCK_RULES)");
        return;
    }
    lintAll(state, text);
}
BENCHMARK(BM_LintStockRules)->Unit(benchmark::kMillisecond);

void BM_LintStockAftermath(benchmark::State& state)
{
    const std::string text = bench::stockFile("AFTRMATH.INI");
    if (text.empty()) {
        state.SkipWithError("the stock AFTRMATH.INI is not there (set QRVN_STOCK_RULES)");
        return;
    }
    lintAll(state, text);
}
BENCHMARK(BM_LintStockAftermath)->Unit(benchmark::kMillisecond);

constexpr std::size_t kGeneratedSize = 100u * 1024 * 1024;

// 100 MB of the stock RULES.INI again and again: every section of the copies after the first is
// a duplicate, so the findings are many (the heavy case).
void BM_LintRepeatedStock100MB(benchmark::State& state)
{
    const std::string stock = bench::stockFile("RULES.INI");
    if (stock.empty()) {
        state.SkipWithError("the stock RULES.INI is not there (set QRVN_STOCK_RULES)");
        return;
    }
    std::string text;
    text.reserve(kGeneratedSize + stock.size());
    while (text.size() < kGeneratedSize)
        text += stock;
    lintAll(state, text);
}
BENCHMARK(BM_LintRepeatedStock100MB)->Unit(benchmark::kMillisecond)->Iterations(1);

// 100 MB of vehicle sections with values of every parser the vehicles have, so that every key
// and value is checked: the sections cycle through the vehicles, so each section after the first
// round is a duplicate (one finding in 21 lines).
void BM_LintGenerated100MB(benchmark::State& state)
{
    static const char* const kUnit = "Primary=75mm\r\nSecondary=none\r\nArmor=heavy\r\nOwner=allies,soviet\r\n"
                                     "Prerequisite=weap,dome\r\nStrength=400 ; sturdy\r\nSight=5\r\nTechLevel=4\r\n"
                                     "Speed=8\r\nCost=800\r\nPoints=40\r\nCrushable=no\r\nROT=5\r\n"
                                     "GuardRange=2.5\r\nImage=MTNK\r\nTracked=yes\r\nSelfHealing=no\r\n"
                                     "Sensors=no\r\nPassengers=0\r\nAmmo=-1\r\n\r\n";
    const std::vector<std::string> vehicles = game::sectionsOfKind("Unit");
    std::string text = "; generated\r\n";
    text.reserve(kGeneratedSize + 1024);
    for (std::size_t n = 0; text.size() < kGeneratedSize; ++n) {
        text += "[" + vehicles[n % vehicles.size()] + "]\r\n";
        text += kUnit;
    }
    lintAll(state, text);
}
BENCHMARK(BM_LintGenerated100MB)->Unit(benchmark::kMillisecond)->Iterations(1);

// One section of `state.range(0)` keys, then as many sections of one key each, and the same in
// the other order: the small sections after a large one must cost what they cost before it.
void lintLargeAndSmall(benchmark::State& state, bool largeFirst)
{
    const auto count = int(state.range(0));
    std::string large = "[General]\r\n";
    std::string small;
    for (int n = 0; n < count; ++n) {
        large += "Key" + std::to_string(n) + "=1\r\n";
        small += "[S" + std::to_string(n) + "]\r\nA=1\r\n";
    }
    lintAll(state, largeFirst ? large + small : small + large);
}
void BM_LintLargeSectionThenSmallOnes(benchmark::State& state)
{
    lintLargeAndSmall(state, true);
}
void BM_LintSmallSectionsThenLargeOne(benchmark::State& state)
{
    lintLargeAndSmall(state, false);
}
BENCHMARK(BM_LintLargeSectionThenSmallOnes)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LintSmallSectionsThenLargeOne)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
