// Decode and dispatch of 10,000 role base replies as the network client takes them from its
// receive buffer (frame header, registration table, wire-rule decode, handler call), as frames
// a second and as a ratio to the library's bare parse of the same bodies.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/log.h"
#include "net/async_socket.h"
#include "net/protocol_analytical.h"
#include "net/wire_frame.h"
#include "protocol/module_core.pb.h"
#include "protocol/wire.h"

namespace {

constexpr int kFrames = 10'000;

module_core::PBMsgRoleBaseInfoRes roleReply() {
    module_core::PBMsgRoleBaseInfoRes role;
    role.set_rolename("Lady of the Court");
    role.set_roleid(100234);
    role.set_server_time(1'700'000'000'123u);
    module_core::PBRoleNumericalValue* values = role.mutable_numerical();
    values->set_level(42);
    values->set_gold(880);
    values->mutable_energy()->set_energy(80);
    module_hero::PBHeroList* heroes = role.mutable_all_hero_info()->mutable_hero_list();
    for (int i = 1; i <= 30; ++i) {
        module_hero::PBHero* hero = heroes->add_hero();
        hero->set_pack_pos(i);
        hero->mutable_base_info()->set_hero_id(300100 + i);
        hero->mutable_base_info()->set_hero_level(i % 60);
        hero->mutable_fight_info()->set_hp(5000 + i);
        hero->mutable_fight_info()->set_atk(800 + i);
        hero->mutable_fight_info()->set_power(12000 + i);
    }
    for (int i = 1; i <= 60; ++i) {
        auto* grid = role.mutable_props_pack()->mutable_player_pack_()->add_grid_list();
        grid->set_pos(i);
        grid->mutable_props()->mutable_props_info()->set_props_id(20000 + i);
        grid->mutable_props()->mutable_props_info()->set_props_num(i);
    }
    role.set_user_name("player-one");
    role.set_user_id(4242);
    return role;
}

struct Fixture {
    std::string body;
    std::string frames;  // kFrames server frames back to back

    Fixture() {
        engine::Log::setConsoleOutput(false);
        body = *protocol::encode(roleReply(), module_core::ID_ROLE_BASE_RES);
        std::string one = *net::buildServerFrame(module_core::ID_ROLE_BASE_RES, body);
        frames.reserve(one.size() * kFrames);
        for (int i = 0; i < kFrames; ++i) frames += one;
    }
};

const Fixture& fixture() {
    static const Fixture f;
    return f;
}

// The client's path: bytes arrive into the 1 MiB receive buffer as reads would bring them, every
// complete frame is taken and handed to its table entry, which decodes and calls the handler.
int dispatchAll(net::ReceiveBuffer& buffer, const net::ProtocolAnalyticals& table,
                const std::string& bytes) {
    buffer.reset();
    std::size_t offset = 0;
    int handled = 0;
    while (offset < bytes.size() || buffer.GetDateLength() > 0) {
        if (offset < bytes.size()) {
            if (buffer.freeSpace() == 0) buffer.ReflushReceiveBuffer();
            offset += buffer.append(std::string_view(bytes).substr(offset));
        }
        protocol::MessageId id = 0;
        std::string_view body;
        std::size_t length = 0;
        bool took = false;
        while (buffer.takeFrame(id, body, length) == net::ReceiveBuffer::Take::Frame) {
            took = true;
            auto it = table.find(id);
            if (it != table.end() && it->second->AnalyzingContext(body)) ++handled;
        }
        if (!took && offset >= bytes.size()) break;
    }
    return handled;
}

int bareParseAll(const std::string& body) {
    int parsed = 0;
    for (int i = 0; i < kFrames; ++i) {
        module_core::PBMsgRoleBaseInfoRes role;
        // The baseline the issue asks for: the library's own parse, without the wire rules.
        if (role.ParseFromArray(body.data(), static_cast<int>(body.size()))) ++parsed;
        benchmark::DoNotOptimize(role);
    }
    return parsed;
}

net::ProtocolAnalyticals makeTable(std::int64_t& sum) {
    net::ProtocolAnalyticals table;
    table.emplace(
        module_core::ID_ROLE_BASE_RES,
        std::make_unique<net::ProtocolAnalyticalWithT<module_core::PBMsgRoleBaseInfoRes>>(
            module_core::ID_ROLE_BASE_RES,
            [&sum](protocol::MessageId, std::shared_ptr<module_core::PBMsgRoleBaseInfoRes> m) {
                sum += m->roleid();
            }));
    return table;
}

void BM_NetDispatchRoleBase(benchmark::State& state) {
    const Fixture& f = fixture();
    std::int64_t sum = 0;
    net::ProtocolAnalyticals table = makeTable(sum);
    net::ReceiveBuffer buffer(net::AsyncSocket::kGameBufferSize);
    for (auto _ : state) {
        int handled = dispatchAll(buffer, table, f.frames);
        if (handled != kFrames) state.SkipWithError("not every frame was handled");
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kFrames);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(f.frames.size()));
}
BENCHMARK(BM_NetDispatchRoleBase)->Unit(benchmark::kMillisecond);

void BM_BareParseRoleBase(benchmark::State& state) {
    const Fixture& f = fixture();
    for (auto _ : state) {
        if (bareParseAll(f.body) != kFrames) state.SkipWithError("a body did not parse");
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_BareParseRoleBase)->Unit(benchmark::kMillisecond);

// Both in one run, alternating, so that the ratio compares like with like.
void BM_DispatchOverBareParse(benchmark::State& state) {
    const Fixture& f = fixture();
    std::int64_t sum = 0;
    net::ProtocolAnalyticals table = makeTable(sum);
    net::ReceiveBuffer buffer(net::AsyncSocket::kGameBufferSize);
    using Clock = std::chrono::steady_clock;
    double dispatchSeconds = 0;
    double bareSeconds = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        benchmark::DoNotOptimize(dispatchAll(buffer, table, f.frames));
        auto t1 = Clock::now();
        benchmark::DoNotOptimize(bareParseAll(f.body));
        auto t2 = Clock::now();
        dispatchSeconds += std::chrono::duration<double>(t1 - t0).count();
        bareSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    double frames = static_cast<double>(state.iterations()) * kFrames;
    state.counters["dispatch_frames_per_s"] = frames / dispatchSeconds;
    state.counters["bare_parse_frames_per_s"] = frames / bareSeconds;
    state.counters["dispatch_over_bare"] = dispatchSeconds / bareSeconds;
    // The same as a ratio of speeds (the goal: at least 0.7), and the bare parse in MB/s.
    state.counters["dispatch_speed_over_bare"] = bareSeconds / dispatchSeconds;
    state.counters["bare_parse_MB_per_s"] =
        frames * static_cast<double>(f.body.size()) / bareSeconds / 1e6;
    state.counters["body_bytes"] = static_cast<double>(f.body.size());
}
BENCHMARK(BM_DispatchOverBareParse)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
