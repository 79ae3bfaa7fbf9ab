// What a client-computed battle costs: a full six-against-six campaign battle of three waves
// with advisers, anger skills, poison and stun buffs and passives (battles, steps and units a
// second, allocations a battle, wall-time percentiles, time a step); a stalemate to the round
// limit with full buff lists; the skip path with the record parser and the headless reader;
// loading the skill configuration; and parsing replayed step records.
//
// Two campaign battles, each with its waves played, battles won and steps in the counters:
//  - BM_CampaignBattle, the true three-wave battle: a stronger, longer-lived player formation
//    that wins all three waves in every battle (3 waves, won 1.0, about 251 steps a battle);
//  - BM_CampaignBattleLosing, the weaker formation, lost in the second wave as a rule (about
//    2.1 waves played, won 0, about 186 steps a battle): a battle that ends early.
// BM_CampaignBattleBySide/N plays the winning battle with N fighters a side (1 to 6; 6 is the
// winning battle itself), for how a step's cost grows with the formations.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/logic/battle_log.h"
#include "battle/logic/battle_random.h"
#include "battle/logic/fight_manager.h"
#include "battle/logic/fight_md5.h"
#include "battle/logic/report_parse.h"
#include "battle/logic/report_provider.h"
#include "battle/logic/skill_mgr.h"
#include "battle/logic/square.h"
#include "engine/log.h"

namespace {
std::atomic<int64_t> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

namespace pb = module_fight;
using nlohmann::json;

json action(const char* actype, json param) {
    return {{"actype", actype},
            {"param", std::move(param)},
            {"src_type", 1},
            {"src_show_id", 0},
            {"des_show_id", 0}};
}
json group(const char* target, std::vector<json> actions) {
    return {{"target", target}, {"action", std::move(actions)}};
}
std::string skill(int id, std::vector<json> groups) {
    return json{{"key", "skill"}, {"skillid", id}, {"skills", {{"actions", groups}}}}.dump();
}
std::string buff(int id, int triggerType, std::vector<int> statuses, json events) {
    json status = json::array();
    for (int s : statuses) status.push_back({{"status", s}});
    return json{{"key", "buff"},         {"buffid", id},
                {"showid", 9000 + id},   {"trigger_type", triggerType},
                {"buff_status", status}, {"event", events}}
        .dump();
}
std::string passive(int id, const char* list, json entry) {
    return json{{"key", "passive"}, {"logic_id", id}, {list, json::array({entry})}}.dump();
}
json passiveEntry(std::vector<json> groups, int caseCode, int rand = 0, int fireLimit = 0) {
    return {{"action", groups}, {"case", caseCode}, {"rand", rand}, {"fire_limit", fireLimit}};
}

// About twenty skills with mixed target groups, poison, stun, a defence buff and an
// invulnerability, and the passives the fighters carry.
std::vector<std::string> configuration() {
    std::vector<std::string> lines;
    const char* singles[] = {"skill_target_des_one",           "skill_target_des_one_life_less",
                             "skill_target_des_one_back",      "skill_target_des_geshandaniu",
                             "skill_target_des_and_life_less", "skill_target_des_random_three",
                             "skill_target_des_col",           "skill_target_des_row"};
    for (int i = 0; i < 8; ++i) {
        lines.push_back(
            skill(20001 + i,
                  {group(singles[i], {action("common_damage", {{"coeff", 9000 + 500 * i}})})}));
    }
    lines.push_back(skill(
        20009,
        {group("skill_target_des_one",
               {action("common_damage", {{"coeff", 8000}}),
                action("insert_buff", {{"buff_id", 501}, {"loop", 2}, {"possible", 3000}})})}));
    lines.push_back(skill(
        20010,
        {group("skill_target_des_one",
               {action("common_damage", {{"coeff", 7000}}),
                action("insert_buff", {{"buff_id", 502}, {"loop", 1}, {"possible", 1500}})})}));
    lines.push_back(skill(20011, {group("skill_target_src_one_life_less",
                                        {action("skill_cure", {{"coeff", 6000}})})}));
    lines.push_back(
        skill(20012, {group("skill_target_des_one", {action("common_damage", {{"coeff", 8000}}),
                                                     action("double_attack", {{"rand", 2000}})})}));
    lines.push_back(skill(
        10001,
        {group("skill_target_des_all",
               {action("skill_damage", {{"coeff", 12000}, {"crit", 1000}}),
                action("insert_buff", {{"buff_id", 501}, {"loop", 2}, {"possible", 10000}})})}));
    lines.push_back(skill(
        10002,
        {group("skill_target_des_row",
               {action("skill_damage", {{"coeff", 16000}, {"crit", 2000}})}),
         group("skill_target_self",
               {action("insert_buff", {{"buff_id", 503}, {"loop", 2}, {"possible", 10000}})})}));
    lines.push_back(skill(
        10003,
        {group("skill_target_des_col",
               {action("skill_damage2", {{"coeff", {20000, 12000}}, {"crit", 0}})}),
         group("skill_target_des_one",
               {action("insert_buff", {{"buff_id", 502}, {"loop", 1}, {"possible", 5000}})})}));
    lines.push_back(
        skill(10004, {group("skill_target_self_all",
                            {action("army_cure", {{"coeff", 1500}, {"value", 100}})})}));
    lines.push_back(skill(
        10005,
        {group("skill_target_des_three_life_less",
               {action("skill_damage", {{"coeff", 14000}, {"crit", 500}})}),
         group("skill_target_self",
               {action("insert_buff",
                       {{"buff_id", 504}, {"loop", 2}, {"possible", 10000}, {"trigger", 1}})})}));
    lines.push_back(
        skill(10006,
              {group("skill_target_des_all",
                     {action("army_damage", {{"is_self", 0}, {"coeff", 300}, {"damage", 150}})})}));
    lines.push_back(buff(
        501, 0, {},
        json::array({{{"kind", "loop"},
                      {"action", action("buff_damage",
                                        {{"is_self", 0}, {"coeff", 200}, {"damage", 50}})}}})));
    lines.push_back(buff(502, 0, {1}, json::array()));
    lines.push_back(buff(
        503, 0, {},
        json::array(
            {{{"kind", "add"}, {"action", action("buff_attr", {{"key", 4}, {"value", 150}})}}})));
    lines.push_back(buff(504, 3, {4}, json::array()));
    lines.push_back(passive(
        3001, "before_actions",
        passiveEntry(
            {json{{"action",
                   {action("effect_damage", {{"fight_action", 0}, {"effect_damage", -2000}})}}}},
            3, 3000)));
    lines.push_back(passive(
        3002, "cmd_actions",
        passiveEntry({json{{"action", {action("fanji_damage", {{"value", 50}, {"coeff", 3000}})}}}},
                     3, 2500)));
    lines.push_back(passive(
        3003, "every_actions",
        passiveEntry({group("skill_target_self", {action("fixed_cure", {{"value", 80}})})}, 0)));
    lines.push_back(passive(
        3004, "cmd_actions",
        passiveEntry({group("skill_target_self_before", {action("add_anger", {{"anger", 10}})})},
                     4)));
    lines.push_back(
        passive(2400, "cmd_actions",
                passiveEntry({group("skill_target_self", {action("relive", {{"coeff", 3000}})})}, 0,
                             0, 1)));
    return lines;
}

pb::PBHeroReport hero(int point, int index, int life, int atk, int def, int skill1, int skill2,
                      int angerSkill, std::vector<int> passives, bool adviser) {
    pb::PBHeroReport h;
    auto* c = h.mutable_heroclient();
    c->set_heroid(adviser ? 500000 + index : 10000 + index);
    c->set_squarepoint(point);
    c->set_heroindex(index);
    c->set_armycount(life);
    c->set_armycountmax(life);
    c->set_angermax(adviser ? 3 : 100);
    c->set_square_hero_type(adviser ? pb::SQUARE_HERO_ADVISER : pb::SQUARE_HERO_COMMON);
    h.mutable_commonskill1()->set_skillid(skill1);
    h.mutable_commonskill1()->set_param(adviser ? 0 : 7000);
    h.mutable_commonskill2()->set_skillid(skill2);
    h.mutable_angerskill()->set_skillid(angerSkill);
    for (int p : passives) h.add_passivelist()->set_skillid(p);
    std::vector<int> attr(70, 0);
    attr[pb::EM_LIFE_MAX] = life;
    attr[pb::EM_ATK] = atk;
    attr[pb::EM_DEF] = def;
    attr[pb::EM_HIT_RATING] = 9500;
    attr[pb::EM_DODGE_RATING] = 800;
    attr[pb::EM_CRIT_RATING] = 1500;
    attr[pb::EM_PARRY_RATING] = 1000;
    attr[pb::EM_PARRY_DAMAGE_SUB] = 3000;
    attr[pb::EM_CRIT_DAMAGE_ADD] = 5000;
    attr[pb::EM_BE_DAMAGE_ANGER_BACK] = 10;
    attr[pb::EM_LIFE_BACK] = life / 10;
    attr[pb::EM_ANGER_BACK] = 20;
    attr[pb::EM_HERO_ATK_TYPE] = 1 + index % 2;
    for (int v : attr) h.mutable_heroformula()->add_attr(v);
    h.set_hero_sex(1 + index % 2);
    return h;
}

// Fighters on the first `points` points (the others stay empty but keep their indices, so a
// fighter has the same skills however many stand beside it), then the adviser.
pb::PBSquareReport formation(int& index, int strength, int owner, int lifeStrength = -1,
                             int points = 6) {
    if (lifeStrength < 0) lifeStrength = strength;
    pb::PBSquareReport s;
    const int angerSkills[] = {10001, 10002, 10003, 10004, 10005, 10001};
    for (int p = 0; p < 6; ++p, ++index) {
        if (p >= points) continue;
        *s.add_herolist() =
            hero(p, index, 6000 + 800 * lifeStrength, 700 + 60 * strength + 30 * p, 150 + 20 * p,
                 20001 + (index % 12), 20001 + ((index + 5) % 12), angerSkills[p],
                 {3001 + index % 4, 3001 + (index + 2) % 4, 2400}, false);
    }
    *s.add_herolist() = hero(6, index, 1000, 0, 0, 0, 0, 10006, {}, true);
    ++index;
    s.set_power(1000 * strength);
    s.set_owner_id(owner);
    return s;
}

// The player's formation of the winning battle: attack and defence of strength 14, life of
// strength 31 (against waves of strength 1, 2 and 3).
constexpr int kWinningStrength = 14;
constexpr int kWinningLife = 31;
// The losing battle's player formation, strength 4 throughout.
constexpr int kLosingStrength = 4;

pb::PBFightReport campaign(int loopMax = 30, int srcStrength = kLosingStrength, int srcLife = -1,
                           int points = 6) {
    pb::PBFightReport r;
    int index = 1;
    *r.mutable_square()->add_src() = formation(index, srcStrength, 1, srcLife, points);
    for (int w = 0; w < 3; ++w) {
        *r.mutable_square()->add_dec() = formation(index, 1 + w, 1001 + w, -1, points);
        auto* c = r.mutable_control_list()->add_control();
        c->set_srcindex(0);
        c->set_desindex(w);
        c->set_walk(w > 0);
    }
    r.set_fight_loop_max(loopMax);
    r.set_break_def_coeff(500);
    r.mutable_fight_verify()->set_verify_type(1);
    r.mutable_fight_verify()->set_rand_value(42);
    return r;
}

// Full-anger fighters of both sides are requested before every step, as skip and the reader do.
struct BattleStats {
    int64_t steps = 0;
    int64_t units = 0;
    int64_t waves = 0;
    battle::Ret last = battle::Ret::Lose;
};

BattleStats runBattle(battle::CFightManager& manager,
                      const std::shared_ptr<const pb::PBFightReport>& report) {
    BattleStats stats;
    manager.InitFightMsg(report);
    pb::PBClientSquareAll all;
    int32_t s = 0, d = 0;
    std::span<const battle::CmdUnit> step;
    while (manager.InitFight(all, s, d) == 0) {
        ++stats.waves;
        // As the battle scene does: only a fighter with an anger skill is asked to use it when
        // its anger is full. A wave's formations keep their fighters and skills while it runs,
        // so those fighters are listed once a wave (source formation first, each in point
        // order, the order of the scene's cards) and each step asks only whether they live
        // and are full of anger: the harness's own work stays small beside the step it times.
        constexpr int32_t kPoints = battle::CSquare::HERO_MAX_COUNT;
        std::array<const battle::CSquareHero*, 2 * kPoints> withAngerSkill{};
        size_t count = 0;
        for (const battle::CSquare* sq : {manager.logic().src_square, manager.logic().dec_square}) {
            for (int32_t p = 0; p < kPoints; ++p) {
                const battle::CSquareHero* h = sq->GetSquareHero(p);
                if (h != nullptr && h->conSkill.id != 0) withAngerSkill[count++] = h;
            }
        }
        while (true) {
            for (size_t i = 0; i < count; ++i) {
                const battle::CSquareHero* h = withAngerSkill[i];
                if (h->isLiving() && h->angerFull()) manager.PushPlayerCommand(h->heroIndex);
            }
            stats.last = manager.requestStep(step);
            ++stats.steps;
            stats.units += static_cast<int64_t>(step.size());
            if (stats.last == battle::Ret::Win || stats.last == battle::Ret::Lose) break;
        }
        if (stats.last == battle::Ret::Lose) break;
    }
    pb::PBFightVerify verify;
    manager.GetFightVerifyPB(verify);
    benchmark::DoNotOptimize(verify);
    return stats;
}

constexpr uint32_t kDigestSeed = 12345;

// The digest of one more battle of the report (its verification key, every end report with its
// step records), outside the timed loop: shown as the benchmark's label, so that two builds
// measured in turns can be seen to compute the same battle.
std::string battleDigest(battle::CFightManager& manager, battle::SeededRandom& random,
                         const std::shared_ptr<const pb::PBFightReport>& report) {
    // The draws of the timed battles depend on how many ran; this one starts from the seed.
    random.seed(kDigestSeed);
    runBattle(manager, report);
    pb::PBFightVerify verify;
    manager.GetFightVerifyPB(verify);
    std::string all = verify.key();
    for (const pb::PBFightEndReport& end : manager.endReports()) all += end.SerializeAsString();
    return "digest " + battle::md5UpperHex(all);
}

struct Quiet {
    Quiet() {
        engine::Log::setConsoleOutput(false);
        engine::Log::setMinimumLevel(engine::LogLevel::Error);
    }
};

struct Fixture {
    Quiet quiet;
    battle::FLog log;
    battle::CSkillMgr skills{log};
    battle::SeededRandom random{12345};
    battle::CFightManager manager{skills, random, log,
                                  battle::FightVerifySettings{"abc", [] { return 1; }}};
    Fixture() {
        const auto lines = configuration();
        skills.OnJsonLoadSkill(lines);
    }
};

void reportBattle(benchmark::State& state, std::shared_ptr<const pb::PBFightReport> report) {
    Fixture f;
    std::vector<double> micros;
    int64_t steps = 0, units = 0, allocations = 0, battles = 0, waves = 0, won = 0;
    for (auto _ : state) {
        const int64_t before = g_allocations.load(std::memory_order_relaxed);
        const auto t0 = std::chrono::steady_clock::now();
        const BattleStats stats = runBattle(f.manager, report);
        const auto t1 = std::chrono::steady_clock::now();
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
        micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        steps += stats.steps;
        units += stats.units;
        waves += stats.waves;
        won += stats.last == battle::Ret::Win ? 1 : 0;
        ++battles;
    }
    std::sort(micros.begin(), micros.end());
    state.SetLabel(battleDigest(f.manager, f.random, report));
    state.SetItemsProcessed(battles);
    state.counters["steps/s"] =
        benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
    state.counters["units/s"] =
        benchmark::Counter(static_cast<double>(units), benchmark::Counter::kIsRate);
    state.counters["steps/battle"] = static_cast<double>(steps) / static_cast<double>(battles);
    state.counters["waves/battle"] = static_cast<double>(waves) / static_cast<double>(battles);
    state.counters["won/battle"] = static_cast<double>(won) / static_cast<double>(battles);
    double totalMicros = 0;
    for (double m : micros) totalMicros += m;
    state.counters["ns/step"] = totalMicros * 1000.0 / static_cast<double>(steps);
    state.counters["allocs/battle"] =
        static_cast<double>(allocations) / static_cast<double>(battles);
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}

// (a) The three-wave campaign battle, won in all three waves.
void BM_CampaignBattle(benchmark::State& state) {
    reportBattle(state, std::make_shared<const pb::PBFightReport>(
                            campaign(30, kWinningStrength, kWinningLife)));
}
BENCHMARK(BM_CampaignBattle)->Unit(benchmark::kMicrosecond);

// The same battle a fixed number of times, for counting instructions: a timed run's number of
// battles varies, and so do the battles it plays (the draws go on from battle to battle). With
// VERMILION_BENCH_BATTLES=N set, BM_CampaignBattleFixed plays exactly N battles and
// BM_CampaignBattleFixedLong 5 N, the same battles in every build, so the difference of the two
// runs' counts over the difference of their steps is the exact cost of a step
// (scripts/battle_instructions.sh). Unset, neither is registered.
const bool kFixedBattlesRegistered = [] {
    const char* value = std::getenv("VERMILION_BENCH_BATTLES");
    const long battles = value != nullptr ? std::strtol(value, nullptr, 10) : 0;
    if (battles < 1 || battles > 100000) return false;
    benchmark::RegisterBenchmark("BM_CampaignBattleFixed", BM_CampaignBattle)
        ->Iterations(battles)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_CampaignBattleFixedLong", BM_CampaignBattle)
        ->Iterations(5 * battles)
        ->Unit(benchmark::kMicrosecond);
    return true;
}();

// (a''') The winning battle with N fighters a side: every formation keeps the fighters of its
// first N points and its adviser. The units a step writes (its hits, draws' outcomes and
// reactions) grow with the formations, and so does the step's cost.
void BM_CampaignBattleBySide(benchmark::State& state) {
    const int points = static_cast<int>(state.range(0));
    reportBattle(state, std::make_shared<const pb::PBFightReport>(
                            campaign(30, kWinningStrength, kWinningLife, points)));
}
BENCHMARK(BM_CampaignBattleBySide)->DenseRange(1, 6)->Unit(benchmark::kMicrosecond);

// (a'') The same waves against the weaker formation, which loses in the second wave.
void BM_CampaignBattleLosing(benchmark::State& state) {
    reportBattle(state, std::make_shared<const pb::PBFightReport>(campaign()));
}
BENCHMARK(BM_CampaignBattleLosing)->Unit(benchmark::kMicrosecond);

// (a') Worst case: nobody can hurt anybody, every fighter carries ten buffs that tick every
// turn, and the passives fire every round until the round limit.
pb::PBFightReport stalemate() {
    pb::PBFightReport r = campaign(30);
    for (auto* list : {r.mutable_square()->mutable_src(), r.mutable_square()->mutable_dec()}) {
        for (auto& sq : *list) {
            for (auto& h : *sq.mutable_herolist()) {
                h.mutable_heroformula()->set_attr(pb::EM_ATK, 0);
                h.mutable_heroformula()->set_attr(pb::EM_LIFE_MAX, 1000000000);
                h.mutable_heroclient()->set_armycount(1000000000);
                h.mutable_angerskill()->set_skillid(0);
                h.mutable_commonskill1()->set_skillid(30001);
                h.mutable_commonskill1()->set_param(10000);
                h.clear_passivelist();
                for (int p : {3001, 3002, 3003, 3004}) h.add_passivelist()->set_skillid(p);
            }
        }
    }
    r.set_break_def_coeff(0);
    return r;
}

void BM_StalemateFullBuffs(benchmark::State& state) {
    Fixture f;
    auto lines = configuration();
    // Ten long poisons of 0 damage; a skill that (re)applies all of them and tries to hurt.
    std::vector<json> inserts;
    for (int id = 601; id <= 610; ++id) {
        lines.push_back(buff(id, 0, {},
                             json::array({{{"kind", "loop"},
                                           {"action", action("buff_damage", {{"is_self", 0}})}}})));
        inserts.push_back(
            action("insert_buff", {{"buff_id", id}, {"loop", 100}, {"possible", 10000}}));
    }
    lines.push_back(
        skill(30001, {group("skill_target_des_one", {action("common_damage", {{"coeff", 10000}})}),
                      group("skill_target_self", inserts)}));
    f.skills.OnJsonLoadSkill(lines);
    const auto report = std::make_shared<const pb::PBFightReport>(stalemate());
    std::vector<double> micros;
    int64_t steps = 0, battles = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        steps += runBattle(f.manager, report).steps;
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                .count());
        ++battles;
    }
    std::sort(micros.begin(), micros.end());
    state.SetItemsProcessed(battles);
    state.counters["steps/battle"] = static_cast<double>(steps) / static_cast<double>(battles);
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}
BENCHMARK(BM_StalemateFullBuffs)->Unit(benchmark::kMicrosecond);

// (b) The skip path: engine steps, each record cut into sections, the reader's anger pushes.
// It runs inside one frame with game time stopped; compare with a 16.7 ms frame.
void BM_SkipPathReader(benchmark::State& state) {
    Fixture f;
    const auto report = std::make_shared<const pb::PBFightReport>(campaign());
    for (auto _ : state) {
        battle::FightReportProvider provider(report, std::nullopt, f.manager);
        pb::PBFightEndReportList list;
        benchmark::DoNotOptimize(battle::FightReportReader::read(provider, list));
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["frame_share"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 16.7e-3,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SkipPathReader)->Unit(benchmark::kMicrosecond);

// (c) Loading a few thousand configuration lines.
void BM_ConfigurationLoad(benchmark::State& state) {
    Quiet quiet;
    battle::FLog log;
    battle::CSkillMgr skills(log);
    std::vector<std::string> lines;
    const auto base = configuration();
    for (int copy = 0; copy < 150; ++copy) {
        for (const std::string& line : base) {
            json j = json::parse(line);
            if (j.contains("skillid")) j["skillid"] = j["skillid"].get<int>() + 100000 * (copy + 1);
            if (j.contains("buffid")) j["buffid"] = j["buffid"].get<int>() + 100000 * (copy + 1);
            if (j.contains("logic_id"))
                j["logic_id"] = j["logic_id"].get<int>() + 100000 * (copy + 1);
            lines.push_back(j.dump());
        }
    }
    for (auto _ : state) skills.OnJsonLoadSkill(lines);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(lines.size()));
    state.counters["lines"] = static_cast<double>(lines.size());
}
BENCHMARK(BM_ConfigurationLoad)->Unit(benchmark::kMillisecond);

// (d) Parsing replayed step records.
void BM_ParseReplayedSteps(benchmark::State& state) {
    Fixture f;
    runBattle(f.manager, std::make_shared<const pb::PBFightReport>(campaign()));
    std::vector<pb::PBCmdAct> steps;
    for (const auto& r : f.manager.endReports()) {
        for (const auto& s : r.command().all_cmd_list().all_cmd_list()) steps.push_back(s);
    }
    int64_t units = 0;
    for (const auto& s : steps) units += s.cmd_list_size();
    for (auto _ : state) {
        for (const auto& s : steps) benchmark::DoNotOptimize(battle::FReportParse::parse(s));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(steps.size()));
    state.counters["units/s"] = benchmark::Counter(static_cast<double>(units * state.iterations()),
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ParseReplayedSteps)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
