// The configuration store on a large set: reading a generated index of 200,000 records (the
// per-frame routine, a thousand lines a frame) and then reading 100,000 of its records by key.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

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

// Runs the index routine to its end; the number of frames it took.
int loadIndex(engine::World& world, Host& host) {
    config::DBProtoManager::clearInstance();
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

void BM_LoadIndexOf200000Records(benchmark::State& state) {
    setUp();
    engine::World world;
    Host* host = engine::GameObject::create("Host")->addComponent<Host>();
    int frames = 0;
    for (auto _ : state) frames = loadIndex(world, *host);
    if (!config::DBProtoManager::Instance().isLoaded()) state.SkipWithError("load failed");
    state.counters["frames"] = frames;
    state.SetItemsProcessed(state.iterations() * kRecords);
    config::DBProtoManager::clearInstance();
}
BENCHMARK(BM_LoadIndexOf200000Records)->Unit(benchmark::kMillisecond);

void BM_Read100000KeysOf200000(benchmark::State& state) {
    setUp();
    engine::World world;
    Host* host = engine::GameObject::create("Host")->addComponent<Host>();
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
