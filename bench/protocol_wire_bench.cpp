// What the wire rules cost over the library's own encoding and parsing, on a role reply of
// realistic size (a full hero package, a bag and partial-update records with -1 defaults).
#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>
#include <string>

#include "engine/log.h"
#include "protocol/module_core.pb.h"
#include "protocol/wire.h"

namespace {

// Builds the same message on every call, and the benchmarks call it before their timing loops, so
// building it is never measured. It holds 120 heroes with three scheme entries each (360 in all)
// and 200 bag slots, so nested records make up most of the bytes.
module_core::PBMsgRoleBaseInfoRes roleReply() {
    module_core::PBMsgRoleBaseInfoRes role;
    role.set_rolename("Lady of the Court");
    role.set_roleid(100234);
    role.set_server_time(1'700'000'000'123u);
    module_core::PBRoleNumericalValue* values = role.mutable_numerical();
    values->set_level(42);
    values->set_gold(0);
    values->set_silver(-1);  // equal to its default: left out by the wire rules
    values->mutable_energy()->set_energy(80);
    module_hero::PBHeroList* heroes = role.mutable_all_hero_info()->mutable_hero_list();
    for (int i = 1; i <= 120; ++i) {
        module_hero::PBHero* hero = heroes->add_hero();
        hero->set_pack_pos(i);
        hero->mutable_base_info()->set_hero_id(10000 + i);
        // Levels wrap at 60: hero 59 has level 59, heroes 60 and 120 have level 0, and hero 61
        // starts again at 1.
        hero->mutable_base_info()->set_hero_level(i % 60);
        hero->mutable_fight_info()->set_hp(5000 + i);
        hero->mutable_fight_info()->set_atk(800 + i);
        for (int k = 1; k <= 3; ++k) {
            auto* scheme = hero->mutable_xinji()->add_xinji();
            scheme->set_xinji_pos(k);
            scheme->set_xinji_id(300 + k);
        }
    }
    for (int i = 1; i <= 200; ++i) {
        auto* grid = role.mutable_props_pack()->mutable_player_pack_()->add_grid_list();
        grid->set_pos(i);
        grid->mutable_props()->mutable_props_info()->set_props_id(20000 + i);
        grid->mutable_props()->mutable_props_info()->set_props_num(i);
    }
    return role;
}

void BM_EncodeLibrary(benchmark::State& state) {
    const module_core::PBMsgRoleBaseInfoRes role = roleReply();
    for (auto _ : state) {
        // A fresh string each time makes the library pay for its allocation, as encode() does by
        // returning a new string.
        std::string bytes;
        // The Partial form leaves out the library's check that required fields are set, so only
        // the writing is timed.
        role.SerializePartialToString(&bytes);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_EncodeLibrary);

void BM_EncodeWireRules(benchmark::State& state) {
    const module_core::PBMsgRoleBaseInfoRes role = roleReply();
    for (auto _ : state) {
        std::optional<std::string> bytes = protocol::encode(role);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_EncodeWireRules);

void BM_DecodeLibrary(benchmark::State& state) {
    // The input comes from the wire-rule encoder here too, so both decode benchmarks read exactly
    // the same bytes.
    const std::string bytes = *protocol::encode(roleReply());
    for (auto _ : state) {
        // Declared inside the loop so that each parse fills an empty message. One kept between
        // iterations would reuse the memory of its nested records and look faster.
        module_core::PBMsgRoleBaseInfoRes role;
        benchmark::DoNotOptimize(role.ParsePartialFromString(bytes));
    }
    // Gives the report a bytes-per-second figure, counted in encoded input bytes.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DecodeLibrary);

void BM_DecodeWireRules(benchmark::State& state) {
    const std::string bytes = *protocol::encode(roleReply());
    for (auto _ : state) {
        auto role = protocol::decode<module_core::PBMsgRoleBaseInfoRes>(bytes);
        benchmark::DoNotOptimize(role);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DecodeWireRules);

// Both decodes alternating in one run: the wire rules' cost as a multiple of the library's
// (the goal: at most 1.3).
void BM_DecodeWireRulesOverLibrary(benchmark::State& state) {
    const std::string bytes = *protocol::encode(roleReply());
    using Clock = std::chrono::steady_clock;
    // Both sums grow by one measurement per iteration, so they cover equal work and can be divided
    // by each other directly.
    double librarySeconds = 0;
    double rulesSeconds = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        {
            // The inner block ends this message's life before t1 is read, so freeing its nested
            // records counts as part of the library's time. The block for the other decode does
            // the same.
            module_core::PBMsgRoleBaseInfoRes role;
            benchmark::DoNotOptimize(role.ParsePartialFromString(bytes));
        }
        // One reading ends the library's share and starts the wire rules' share, so no time
        // between the two goes uncounted.
        auto t1 = Clock::now();
        {
            auto role = protocol::decode<module_core::PBMsgRoleBaseInfoRes>(bytes);
            benchmark::DoNotOptimize(role);
        }
        auto t2 = Clock::now();
        librarySeconds += std::chrono::duration<double>(t1 - t0).count();
        rulesSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    // Bytes decoded by each side over the run. With 1,000 iterations of a 20,000-byte body the
    // total is 20,000,000, and 0.1 s spent on it gives 200 MB/s.
    const double total = static_cast<double>(state.iterations()) * static_cast<double>(bytes.size());
    state.counters["library_MB_per_s"] = total / librarySeconds / 1e6;
    state.counters["wire_rules_MB_per_s"] = total / rulesSeconds / 1e6;
    // Time over time, so higher is slower: 1.2 means the wire rules took 20 % longer than the
    // library.
    state.counters["wire_rules_over_library"] = rulesSeconds / librarySeconds;
}
BENCHMARK(BM_DecodeWireRulesOverLibrary);

// Both encodes alternating in one run: the wire rules' cost as a multiple of the library's
// (the goal: at most 1.5).
void BM_EncodeWireRulesOverLibrary(benchmark::State& state) {
    const module_core::PBMsgRoleBaseInfoRes role = roleReply();
    using Clock = std::chrono::steady_clock;
    double librarySeconds = 0;
    double rulesSeconds = 0;
    // Lives outside the loop because the rates below need it after the last encoded string is
    // gone.
    std::size_t size = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        {
            std::string bytes;
            role.SerializePartialToString(&bytes);
            benchmark::DoNotOptimize(bytes);
        }
        auto t1 = Clock::now();
        {
            std::optional<std::string> bytes = protocol::encode(role);
            // A failed encode gives 0, which the check after the loop turns into an error.
            size = bytes ? bytes->size() : 0;
            benchmark::DoNotOptimize(bytes);
        }
        auto t2 = Clock::now();
        librarySeconds += std::chrono::duration<double>(t1 - t0).count();
        rulesSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    // An encode that gave no value or an empty string would make both rates 0 while the time ratio
    // still looked valid, so the run is marked as failed.
    if (size == 0) state.SkipWithError("the role reply did not encode");
    // Both rates use the size of the wire-rule encoding, even if the library's output has another
    // length, so they differ only by the time taken.
    const double total = static_cast<double>(state.iterations()) * static_cast<double>(size);
    state.counters["library_MB_per_s"] = total / librarySeconds / 1e6;
    state.counters["wire_rules_MB_per_s"] = total / rulesSeconds / 1e6;
    state.counters["wire_rules_over_library"] = rulesSeconds / librarySeconds;
}
BENCHMARK(BM_EncodeWireRulesOverLibrary);

}  // namespace

BENCHMARK_MAIN();
