// The configuration store on a large set: reading a generated index of 200,000 records (the
// per-frame routine, a thousand lines a frame) beside a plain split of the same file into its
// fields, letting go of a loaded index, and reading 100,000 of its records by key.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

#include "config/config_loaders.h"
#include "config/config_package_builder.h"
#include "config/db_configs.pb.h"
#include "config/db_proto_manager.h"
#include "engine/component.h"
#include "engine/filesystem.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"

namespace {

constexpr int kRecords = 200'000;
constexpr int kReads = 100'000;

class Host : public engine::Behaviour {};

// Writes the generated package once per process.
const std::filesystem::path& packageFolder() {
    static const std::filesystem::path folder = [] {
        engine::Log::setConsoleOutput(false);
        std::filesystem::path root =
            std::filesystem::temp_directory_path() / "vermilion-config-bench";
        config::ConfigPackageBuilder builder;
        db_configs::hero_config hero;
        for (int id = 1; id <= kRecords; ++id) {
            hero.set_heroid(id);
            hero.set_heroname("Hero " + std::to_string(id));
            hero.set_seriesid(id % 97);
            hero.set_atk(100 + id % 500);
            hero.set_hp(1000 + id % 5000);
            hero.clear_skillids();
            hero.add_skillids(20000 + id % 100);
            hero.add_skillids(10000 + id % 100);
            builder.add(config::ConfigFile::hero_config, hero);
        }
        builder.build().writeTo(root / "assets" / "extraconfig");
        return root;
    }();
    return folder;
}

// Runs the index routine to its end on a fresh store; the number of frames it took. The store
// of the previous load must be gone already (its teardown is timed apart).
int loadIndex(engine::World& world, Host& host) {
    host.startRoutine(config::DBProtoManager::Instance().StartReadKeyFile(), "config");
    int frames = 0;
    while (config::DBProtoManager::Instance().loadState() == config::ConfigLoadState::Loading) {
        world.step(1.0 / 30);
        ++frames;
    }
    return frames;
}

void setUp() {
    engine::FileSystem::setDataFolder(packageFolder());
    config::ConfigLoaders::Instance().setOrder({});
}

// The baseline: the index file read and split into its three fields a line, nothing kept.
int64_t rawSplit() {
    std::string reason;
    auto bytes = engine::FileSystem::tryReadBytes(
        config::DBProtoManager::extraConfigPath(config::DBProtoManager::kIndexFile), reason);
    const std::string text(bytes->begin(), bytes->end());
    int64_t fields = 0;
    for (size_t pos = 0; pos < text.size();) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + pos, end - pos);
        pos = end + 1;
        const size_t first = line.find(';');
        const size_t second = line.find(';', first + 1);
        std::string_view table = line.substr(0, first);
        std::string_view key = line.substr(first + 1, second - first - 1);
        std::string_view length = line.substr(second + 1);
        benchmark::DoNotOptimize(table);
        benchmark::DoNotOptimize(key);
        benchmark::DoNotOptimize(length);
        fields += 3;
    }
    return fields;
}

void BM_RawSplitBaselineOf200000Lines(benchmark::State& state) {
    setUp();
    int64_t fields = 0;
    for (auto _ : state) fields = rawSplit();
    if (fields != 3 * kRecords) state.SkipWithError("the split missed lines");
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_RawSplitBaselineOf200000Lines)->Unit(benchmark::kMillisecond);

void BM_LoadIndexOf200000Records(benchmark::State& state) {
    setUp();
    engine::World world;
    Host* host = engine::GameObject::create("Host")->addComponent<Host>();
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        config::DBProtoManager::clearInstance();
        state.ResumeTiming();
        frames = loadIndex(world, *host);
    }
    if (!config::DBProtoManager::Instance().isLoaded()) state.SkipWithError("load failed");
    state.counters["frames"] = frames;
    state.SetItemsProcessed(state.iterations() * kRecords);
    config::DBProtoManager::clearInstance();
}
BENCHMARK(BM_LoadIndexOf200000Records)->Unit(benchmark::kMillisecond);

void BM_TeardownIndexOf200000Records(benchmark::State& state) {
    setUp();
    engine::World world;
    Host* host = engine::GameObject::create("Host")->addComponent<Host>();
    for (auto _ : state) {
        state.PauseTiming();
        config::DBProtoManager::clearInstance();
        loadIndex(world, *host);
        state.ResumeTiming();
        config::DBProtoManager::clearInstance();
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
// A fixed count: the untimed load is far longer than the timed teardown.
BENCHMARK(BM_TeardownIndexOf200000Records)->Unit(benchmark::kMillisecond)->Iterations(30);

// The load and the raw split alternating in one run, so that the ratio compares like with like
// (the goal: the load takes at most 1.5 times the split).
void BM_LoadOverRawSplit(benchmark::State& state) {
    setUp();
    engine::World world;
    Host* host = engine::GameObject::create("Host")->addComponent<Host>();
    using Clock = std::chrono::steady_clock;
    double loadSeconds = 0;
    double splitSeconds = 0;
    for (auto _ : state) {
        config::DBProtoManager::clearInstance();
        auto t0 = Clock::now();
        benchmark::DoNotOptimize(loadIndex(world, *host));
        auto t1 = Clock::now();
        benchmark::DoNotOptimize(rawSplit());
        auto t2 = Clock::now();
        loadSeconds += std::chrono::duration<double>(t1 - t0).count();
        splitSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["load_ms"] = loadSeconds / n * 1e3;
    state.counters["raw_split_ms"] = splitSeconds / n * 1e3;
    state.counters["load_over_raw_split"] = loadSeconds / splitSeconds;
    config::DBProtoManager::clearInstance();
}
BENCHMARK(BM_LoadOverRawSplit)->Unit(benchmark::kMillisecond);

void BM_Read100000KeysOf200000(benchmark::State& state) {
    setUp();
    engine::World world;
    Host* host = engine::GameObject::create("Host")->addComponent<Host>();
    config::DBProtoManager::clearInstance();
    loadIndex(world, *host);
    config::DBProtoManager& store = config::DBProtoManager::Instance();
    int64_t found = 0;
    for (auto _ : state) {
        // Every other key, spread over the whole file.
        for (int i = 0; i < kReads; ++i) {
            auto hero = store.GetConfigItem<db_configs::hero_config>(
                config::ConfigFile::hero_config, 1 + 2 * i);
            found += hero != nullptr;
            benchmark::DoNotOptimize(hero);
        }
    }
    if (found != state.iterations() * kReads) state.SkipWithError("a record was not found");
    state.SetItemsProcessed(state.iterations() * kReads);
    config::DBProtoManager::clearInstance();
}
BENCHMARK(BM_Read100000KeysOf200000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
