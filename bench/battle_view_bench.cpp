// What a played battle costs per frame: a six-against-six battle of three waves, each side with
// an adviser, anger skills released automatically, played through the scene, the section driver
// and the action scripts frame by frame at the highest battle speed (2, at 45 frames a second)
// until its end; the worst and the median frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/logic/battle_log.h"
#include "battle/logic/battle_random.h"
#include "battle/logic/fight_manager.h"
#include "battle/logic/report_provider.h"
#include "battle/logic/skill_mgr.h"
#include "features/battle/battle_cards.h"
#include "features/battle/battle_presentation.h"
#include "features/battle/battle_root.h"
#include "features/battle/fanimation.h"
#include "features/battle/fight.h"
#include "features/battle/fight_data.h"
#include "config/config_package_builder.h"
#include "config/db_configs.pb.h"
#include "config/db_proto_manager.h"
#include "core/msg_manager.h"
#include "core/time_scale_manager.h"
#include "engine/filesystem.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"

namespace {

namespace pb = module_fight;
using nlohmann::json;

// Skill lines of the engine: single-target strikes and area anger skills.
std::vector<std::string> skillLines() {
    std::vector<std::string> lines;
    const std::pair<int, const char*> skills[] = {
        {20001, "skill_target_des_one"},   {20002, "skill_target_des_one_back"},
        {20003, "skill_target_des_col"},   {10001, "skill_target_des_all"},
        {10002, "skill_target_des_row"},   {10006, "skill_target_des_all"}};
    for (const auto& [id, target] : skills) {
        // Ids below 20000 become anger skills here: 10001 gets skill_damage with coeff 13000,
        // while 20001 gets common_damage with coeff 9000. writeTables splits the ids at the same
        // number, so a new id has to fall on the right side in both places.
        const bool anger = id < 20000;
        json act = {{"actype", anger ? "skill_damage" : "common_damage"},
                    {"param", {{"coeff", anger ? 13000 : 9000}, {"crit", 0}}},
                    {"src_type", 1},
                    {"src_show_id", 0},
                    {"des_show_id", 0}};
        // The outer array holds one target group and its inner array one action, so a skill here
        // makes a single strike on a single target rule.
        json groups = json::array({{{"target", target}, {"action", json::array({act})}}});
        lines.push_back(
            json{{"key", "skill"}, {"skillid", id}, {"skills", {{"actions", groups}}}}.dump());
    }
    return lines;
}

pb::PBHeroReport fighter(int point, int index, int life, int atk, bool adviser) {
    pb::PBHeroReport h;
    auto* c = h.mutable_heroclient();
    c->set_heroid(adviser ? 1000100 + index : 10000 + index);
    c->set_squarepoint(point);
    c->set_heroindex(index);
    c->set_armycount(life);
    c->set_armycountmax(life);
    c->set_angermax(adviser ? 3 : 100);
    c->set_square_hero_type(adviser ? pb::SQUARE_HERO_ADVISER : pb::SQUARE_HERO_COMMON);
    // The remainder spreads the skills over neighbouring fighters: index 1 gives 20002 and 10002,
    // index 3 gives 20001 and 10002. The results must stay within the ids that skillLines defines
    // and writeTables gives scripts to.
    h.mutable_commonskill1()->set_skillid(adviser ? 0 : 20001 + index % 3);
    h.mutable_commonskill1()->set_param(10000);
    h.mutable_angerskill()->set_skillid(adviser ? 10006 : 10001 + index % 2);
    // The attributes travel as a list read by position, so the unset ones must be present as
    // zeros. The size of 70 has to stay above the largest EM_ index assigned below.
    std::vector<int> attr(70, 0);
    attr[pb::EM_LIFE_MAX] = life;
    attr[pb::EM_ATK] = atk;
    attr[pb::EM_DEF] = 100;
    attr[pb::EM_HIT_RATING] = 9000;
    attr[pb::EM_CRIT_RATING] = 1500;
    attr[pb::EM_BE_DAMAGE_ANGER_BACK] = 25;
    attr[pb::EM_ANGER_BACK] = 25;
    for (int v : attr) h.mutable_heroformula()->add_attr(v);
    return h;
}

// Takes seven indices, six fighters and then the adviser on point 6, and leaves index at the next
// free one. Sharing the counter keeps hero indices unique across formations: the source side gets
// 1 to 7, the waves 8 to 14, 15 to 21 and 22 to 28.
pb::PBSquareReport side(int& index, int life, int atk, int owner) {
    pb::PBSquareReport s;
    for (int p = 0; p < 6; ++p) *s.add_herolist() = fighter(p, index++, life, atk, false);
    *s.add_herolist() = fighter(6, index++, 500, 0, true);
    s.set_owner_id(owner);
    return s;
}

pb::PBFightReport threeWaves() {
    pb::PBFightReport r;
    int index = 1;
    *r.mutable_square()->add_src() = side(index, 9000, 900, 1);
    for (int w = 0; w < 3; ++w) {
        *r.mutable_square()->add_dec() = side(index, 2500 + 500 * w, 300, 100 + w);
        // desindex is the position in the dec list, so the control entry for wave w must go with
        // the formation added just above. Walking is set for the second and third waves.
        auto* control = r.mutable_control_list()->add_control();
        control->set_srcindex(0);
        control->set_desindex(w);
        control->set_walk(w > 0);
    }
    r.set_fight_loop_max(30);
    r.set_map_id(11);
    return r;
}

// The presentation's tables: every skill with an attack, a hit and (for the area skills) a
// bullet script, as the game's own scripts are shaped.
void writeTables(const std::filesystem::path& folder) {
    // Rows gather in the builder, and the tables reach the disk with the single writeTo at the
    // end.
    config::ConfigPackageBuilder builder;
    auto action = [&](int id, const char* script) {
        db_configs::action_config a;
        a.set_actionid(id);
        a.set_actionscript(script);
        builder.add(config::ConfigFile::action_config, a);
    };
    // The two moves of 40 and -40 cancel out, so a card ends where it began however often it
    // strikes.
    action(1, "Sequence(MoveBy(0, 40, 0, 0.15), CallFunc(attack), CallFunc(integrateMoral),"
              " Delay(0.1), MoveBy(0, -40, 0, 0.15))");
    action(2, "Sequence(Spawn(Shake(2, 0, 0, 0.2), CallFunc(playDamagePercent, 40)),"
              " Delay(0.1), CallFunc(playDamagePercent, -1), Delay(0.1))");
    action(3, "Sequence(CallFunc(releaseMoral), CallFunc(playSkillMovie), ScaleTo(1.2, 1.2, 1,"
              " 0.2), EarthQuake(1, 1, 0, 0.2), CallFunc(integrateMoral), ScaleTo(1, 1, 1, 0.2))");
    action(4, "Sequence(Delay(0.1), MoveBy(0, 200, 0, 0.2), CallFunc(attack))");
    // Covers the ids from skillLines, plus 10000. An id under 20000 gets card script 3 and bullet
    // script 4, the others script 1 and -1 for the bullet; all share script 2 for being hit.
    for (int id : {20001, 20002, 20003, 10001, 10002, 10006, 10000}) {
        db_configs::skill_config s;
        s.set_skillid(id);
        s.set_skillname("skill");
        s.set_cardaction(id < 20000 ? 3 : 1);
        s.set_bulletaction(id < 20000 ? 4 : -1);
        s.set_attackedaction(2);
        builder.add(config::ConfigFile::skill_config, s);
    }
    builder.build().writeTo(folder / "assets" / "extraconfig");
}

// An empty component, needed because startRoutine is called on a component of a game object.
class Host : public engine::Behaviour {};

struct Frames {
    // One entry per timed frame, in playing order; the frame that sets up the scene is left out.
    std::vector<double> micros;
    bool ended = false;
};

// One battle in a fresh world, frame by frame.
Frames playBattle(battle::CFightManager& engine, const pb::PBFightReport& report) {
    Frames out;
    engine::World world;
    world.setScreenSize(1080, 1920);
    // The battle view and the managers are reached through statics, which outlive a World, so they
    // are reset before each battle. The second reset, at the end, runs while this world still
    // exists, as locals are destroyed after it.
    features::battle::resetBattleView();
    core::MsgManager::clearInstance();
    core::TimeScaleManager::Init();
    features::battle::FightData::Instance().SetFightData(
        nullptr, 1, features::battle::FightData::Normal, false);
    // The callback writes to this call's out by reference, so it may run only while playBattle is
    // active. It is what stops the frame loop below.
    features::battle::FightData::Instance().setEndRoute(
        features::battle::FightData::Normal,
        [&out](const features::battle::FightData::EndContext&) { out.ended = true; });
    features::battle::createBattleScene();
    // An untimed frame between creating the scene and using it. Fight::current() must be non-null
    // after it, since the pointer is dereferenced straight away.
    world.runFrames(1, 1.0 / 45);
    auto provider = std::make_shared<battle::FightReportProvider>(report, std::nullopt, engine);
    features::battle::Fight* fight = features::battle::Fight::current();
    fight->setAuto(true);
    fight->InitFightData(provider, nullptr);
    core::TimeScaleManager::Instance()->ChangeFightSpeed(2);
    // The cap stops a battle that never reaches its end route: 200000 frames of 1/45 s are about
    // 4444 s of stepped time. The flag is tested before a frame, so the frame in which the battle
    // ends is still timed.
    for (int frame = 0; frame < 200000 && !out.ended; ++frame) {
        const auto t0 = std::chrono::steady_clock::now();
        world.runFrames(1, 1.0 / 45);
        const auto t1 = std::chrono::steady_clock::now();
        out.micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    features::battle::resetBattleView();
    return out;
}

void BM_PlayedBattleFrames(benchmark::State& state) {
    engine::Log::setConsoleOutput(false);
    engine::Log::setMinimumLevel(engine::LogLevel::Error);
    const auto folder = std::filesystem::temp_directory_path() / "vermilion-battle-view-bench";
    // The folder name is fixed, so tables left by an interrupted run are cleared before new ones
    // are written.
    std::filesystem::remove_all(folder);
    engine::FileSystem::setDataFolder(folder);
    writeTables(folder);
    {
        // This world exists just to drive the loading routine and is gone before the first battle
        // creates its own. Loading advances with its steps, at most 1000 of them, about 33 s of
        // stepped time.
        engine::World loader;
        Host* host = engine::GameObject::create("ConfigHost")->addComponent<Host>();
        host->startRoutine(config::DBProtoManager::Instance().StartReadKeyFile(), "config");
        for (int i = 0; i < 1000 && config::DBProtoManager::Instance().loadState() ==
                                        config::ConfigLoadState::Loading;
             ++i) {
            loader.step(1.0 / 30);
        }
    }
    battle::FLog log;
    battle::CSkillMgr skills{log};
    skills.OnJsonLoadSkill(skillLines());
    // Seeded once, outside the loop, so the draws carry on from one battle to the next and the
    // iterations need not play the same battle.
    battle::SeededRandom random{2024};
    battle::CFightManager engine{skills, random, log,
                                 battle::FightVerifySettings{"bench", [] { return 1; }}};
    const pb::PBFightReport report = threeWaves();
    std::vector<double> all;
    double worst = 0;
    int64_t frames = 0, battles = 0, ended = 0;
    // The benchmark's own time covers all of playBattle, scene creation and resets included,
    // whereas the frame counters come from the times taken around single frames.
    for (auto _ : state) {
        Frames f = playBattle(engine, report);
        frames += static_cast<int64_t>(f.micros.size());
        ++battles;
        ended += f.ended ? 1 : 0;
        for (double m : f.micros) worst = std::max(worst, m);
        all.insert(all.end(), f.micros.begin(), f.micros.end());
    }
    // The median and the 99th percentile are read by position, so the frames of all battles are
    // sorted together first. With 1000 frames they are entries 500 and 990.
    std::sort(all.begin(), all.end());
    state.counters["worst_frame_us"] = worst;
    state.counters["median_frame_us"] = all.empty() ? 0 : all[all.size() / 2];
    state.counters["p99_frame_us"] =
        all.empty() ? 0 : all[std::min(all.size() - 1, all.size() * 99 / 100)];
    state.counters["frames/battle"] = static_cast<double>(frames) / static_cast<double>(battles);
    // A value below 1 means that some battle ran into the frame cap; its frames are still part of
    // the figures above.
    state.counters["ended/battles"] = static_cast<double>(ended) / static_cast<double>(battles);
    config::DBProtoManager::clearInstance();
    engine::FileSystem::resetFolders();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PlayedBattleFrames)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
