// Cost of one immediate local message delivered to many handlers, against one handler, and of
// an Update that delivers a batch of delayed messages.
#include "core/msg_manager.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

class CountingHandler : public core::IMsgHandler {
public:
    void HandleMessage(int32_t, const core::BundlePtr& bundle) override {
        benchmark::DoNotOptimize(bundle.get());
        ++count;
    }
    int64_t count = 0;
};

void BM_SendToHandlers(benchmark::State& state) {
    core::MsgManager bus;
    std::vector<CountingHandler> handlers(static_cast<size_t>(state.range(0)));
    for (auto& h : handlers) bus.AddMsgHandler(33, &h);
    auto bundle = core::Bundle::create();
    bundle->setValue("pos", 3);
    for (auto _ : state) benchmark::DoNotOptimize(bus.SendMsg(33, bundle));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SendToHandlers)->Arg(1)->Arg(100);

void BM_UpdateDeliversDelayed(benchmark::State& state) {
    core::MsgManager bus;
    CountingHandler handler;
    bus.AddMsgHandler(6, &handler);
    for (auto _ : state) {
        for (int i = 0; i < state.range(0); ++i) bus.SendMsg(6, nullptr, 0.0);
        bus.Update(0.016);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UpdateDeliversDelayed)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
