// What the wire rules cost over the library's own encoding and parsing, on a role reply of
// realistic size (a full hero package, a bag and partial-update records with -1 defaults).
#include <benchmark/benchmark.h>

#include "engine/log.h"
#include "protocol/module_core.pb.h"
#include "protocol/wire.h"

namespace {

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
        std::string bytes;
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
    const std::string bytes = *protocol::encode(roleReply());
    for (auto _ : state) {
        module_core::PBMsgRoleBaseInfoRes role;
        benchmark::DoNotOptimize(role.ParsePartialFromString(bytes));
    }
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

}  // namespace

BENCHMARK_MAIN();
