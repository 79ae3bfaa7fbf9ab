// Interning 10,000 texts in a fresh group: names that all start a probe chain at nearly the same
// index ("c0_text" to "c9999_text": the base index reads only the first two characters, the last
// one and the length) against names whose base indices are spread, alternating in one run so the
// ratio compares like with like (the goal: the shared chain costs no more than a few times the
// spread names, where probing one index at a time made it quadratic).
#include "core/hash_string.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

constexpr int kNames = 10'000;

std::vector<std::string> sharedChainNames() {
    std::vector<std::string> names;
    for (int i = 0; i < kNames; ++i) names.push_back("c" + std::to_string(i) + "_text");
    return names;
}

// The first two characters and the last one vary with the number: bases far apart.
std::vector<std::string> spreadNames() {
    std::vector<std::string> names;
    for (int i = 0; i < kNames; ++i) {
        const char a = static_cast<char>('a' + i % 26), b = static_cast<char>('a' + i / 26 % 26),
                   z = static_cast<char>('a' + i / 676 % 26);
        names.push_back(std::string{a, b} + "_text_" + std::to_string(i) + z);
    }
    return names;
}

int64_t internAll(const std::vector<std::string>& names) {
    core::HashStringGroup group;
    int64_t sum = 0;
    for (const std::string& name : names) sum += group.GetHash(name);
    // Every name again: the look-up of a text already held.
    for (const std::string& name : names) sum += group.GetHash(name);
    return sum;
}

void BM_Intern10000NamesOfOneChain(benchmark::State& state) {
    const auto names = sharedChainNames();
    for (auto _ : state) benchmark::DoNotOptimize(internAll(names));
    state.SetItemsProcessed(state.iterations() * kNames);
}
BENCHMARK(BM_Intern10000NamesOfOneChain)->Unit(benchmark::kMillisecond);

void BM_Intern10000SpreadNames(benchmark::State& state) {
    const auto names = spreadNames();
    for (auto _ : state) benchmark::DoNotOptimize(internAll(names));
    state.SetItemsProcessed(state.iterations() * kNames);
}
BENCHMARK(BM_Intern10000SpreadNames)->Unit(benchmark::kMillisecond);

void BM_OneChainOverSpreadNames(benchmark::State& state) {
    const auto chain = sharedChainNames();
    const auto spread = spreadNames();
    using Clock = std::chrono::steady_clock;
    double chainSeconds = 0;
    double spreadSeconds = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        benchmark::DoNotOptimize(internAll(chain));
        auto t1 = Clock::now();
        benchmark::DoNotOptimize(internAll(spread));
        auto t2 = Clock::now();
        chainSeconds += std::chrono::duration<double>(t1 - t0).count();
        spreadSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["one_chain_ms"] = chainSeconds / n * 1e3;
    state.counters["spread_ms"] = spreadSeconds / n * 1e3;
    state.counters["one_chain_over_spread"] = chainSeconds / spreadSeconds;
}
BENCHMARK(BM_OneChainOverSpreadNames)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
