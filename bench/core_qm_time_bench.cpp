// One frame of 1,000 named timers: none due (the usual frame), and all due as repeating timers
// that re-arm (the worst frame after a jump of server time).
#include "core/qm_time.h"
#include "core/time_util.h"

#include "engine/log.h"
#include "engine/world.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

const int64_t kServerMs = 1'700'000'000'000;
int64_t g_monotonicNs = 0;

void setUp(engine::World& world, bool due) {
    engine::Log::setConsoleOutput(false);
    core::TimeUtil::setClockSource({[] { return kServerMs; }, [] { return g_monotonicNs; }});
    core::TimeUtil::init(kServerMs);
    core::QMTime::Clear();
    for (int i = 0; i < 1000; ++i) {
        core::QMTime::Register(
            "timer" + std::to_string(i), due ? -1 : 3'600'000, [] {}, nullptr, true);
    }
    world.step(0.016);  // the holder starts
}

void BM_FrameOf1000TimersNoneDue(benchmark::State& state) {
    engine::World world;
    setUp(world, false);
    for (auto _ : state) world.step(0.016);
    state.SetItemsProcessed(state.iterations() * 1000);
    core::QMTime::Clear();
}
BENCHMARK(BM_FrameOf1000TimersNoneDue);

void BM_FrameOf1000TimersAllDue(benchmark::State& state) {
    engine::World world;
    setUp(world, true);
    for (auto _ : state) {
        // Server time moves one repeat period a frame: every timer fires and re-arms.
        g_monotonicNs += core::QMTime::kRepeatPeriodMs * 1'000'000;
        world.step(0.016);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    core::QMTime::Clear();
}
BENCHMARK(BM_FrameOf1000TimersAllDue);

// The engine frame alone, for the ratio.
void BM_EmptyFrame(benchmark::State& state) {
    engine::World world;
    engine::Log::setConsoleOutput(false);
    for (auto _ : state) world.step(0.016);
}
BENCHMARK(BM_EmptyFrame);

}  // namespace

BENCHMARK_MAIN();
