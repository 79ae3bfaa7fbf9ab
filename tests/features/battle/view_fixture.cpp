/*
 * Sets up a battle world around small hand-written tables and turns fighter values into cards on
 * the screen. The constructor starts the time scale control, loads the tables and points the
 * battle view's hooks at `hud`, so a test can compare what was shown and played as lines of text.
 * A test then makes cards with fighter() and hands them to stage(), which steps frames through
 * runUntil() until they are built. The destructor resets the process-wide services.
 */
#include "view_fixture.h"

#include <fmt/format.h>

#include "config/db_configs.pb.h"
#include "engine/game_object.h"
#include "engine/world.h"

namespace viewtest {

ViewTest::ViewTest() {
    // The configuration fixture below has reset every layer and set the data folder.
    world.setScreenSize(640, 960);
    core::TimeScaleManager::Init();
    loadTables();
    // The hooks belong to the shared battle view, but these lambdas hold `this` and write to
    // `hud`, so they may run only while the fixture is alive.
    features::battle::BattleHooks& h = hooks();
    h.updateLoopData = [this](int32_t loop) { hud.push_back(fmt::format("loop {}", loop)); };
    h.playFightUIEffect = [this](features::battle::NumberStyle style,
                                 const std::vector<int32_t>& values, engine::Vec3) {
        // Style 2 with the values 30 and 12 is recorded as "number 2 30 12"; the position is
        // dropped.
        std::string line = fmt::format("number {}", static_cast<int>(style));
        for (int32_t v : values) line += fmt::format(" {}", v);
        hud.push_back(line);
    };
    h.playSound = [this](const std::string& path) { hud.push_back("sound " + path); };
}

ViewTest::~ViewTest() {
    resetProcessState();
}

// The gtest assertions return from a void function, so they sit here and not in the constructor. A
// call starts from an empty builder: rows from an earlier `more` are not carried over.
void ViewTest::loadTables(const std::function<void(config::ConfigPackageBuilder&)>& more) {
    config::ConfigPackageBuilder builder;
    auto skill = [&](int32_t id, int32_t card, int32_t bullet, int32_t hit) {
        db_configs::skill_config s;
        s.set_skillid(id);
        s.set_skillname("skill " + std::to_string(id));
        s.set_skillsprite("sprite_" + std::to_string(id));
        s.set_cardaction(card);
        s.set_bulletaction(bullet);
        s.set_attackedaction(hit);
        // A failure returns from this lambda only; the test is marked failed, but the rows after
        // it are still added.
        ASSERT_TRUE(builder.add(config::ConfigFile::skill_config, s));
    };
    auto action = [&](int32_t id, const std::string& script) {
        db_configs::action_config a;
        a.set_actionid(id);
        a.set_actionscript(script);
        ASSERT_TRUE(builder.add(config::ConfigFile::action_config, a));
    };
    skill(10000, 1000001, -1, 1000003);
    for (int32_t id : {kit::ids::kCommon, kit::ids::kDoubleAttack, kit::ids::kStunSkill})
        skill(id, 1000001, -1, 1000003);
    // The card script 1000004 has no attack call; for this skill it comes from the bullet script
    // 1000002, after its 0.1 s delay.
    skill(kBulletSkill, 1000004, 1000002, 1000003);
    skill(kit::ids::kAdviserSkill, 1000004, -1, 1000003);
    skill(kSplitSkill, 1000001, -1, 1000005);
    skill(kSlowSkill, 1000006, -1, 1000003);
    // The attack falls at the top of the move, 0.1 s in; the second MoveBy undoes the first, so
    // the card ends where it began.
    action(1000001,
           "Sequence(MoveBy(0, 20, 0, 0.1), CallFunc(attack), CallFunc(integrateMoral),"
           " MoveBy(0, -20, 0, 0.1))");
    action(1000002, "Sequence(Delay(0.1), CallFunc(attack))");
    action(1000003, "Sequence(Shake(1, 0, 0, 0.1), CallFunc(playDamage), Delay(0.2))");
    action(1000004,
           "Sequence(CallFunc(releaseMoral), CallFunc(playSkillMovie), CallFunc(integrateMoral),"
           " Delay(0.3))");
    // The first two calls take 30 % each, at 0 and 0.1 s, which leaves 40 % for the -1 call at 0.2
    // s.
    action(1000005,
           "Sequence(CallFunc(playDamagePercent, 30), Delay(0.1), CallFunc(playDamagePercent, 30,"
           " 12), Delay(0.1), CallFunc(playDamagePercent, -1))");
    action(1000006, "Sequence(CallFunc(timeScaleTo, 50), CallFunc(attack), Delay(0.5))");
    // The entries: into place from below, from the ring, and a boss from above with a jolt.
    action(104, "Sequence(MoveTo(x0, y0 - 80, z0, 0), Delay(delay), MoveTo(x0, y0, z0, 0.25))");
    // Here x0, y0, z0 is the starting point, while in 104 and 106 it is the place arrived at. The
    // MoveTo of zero duration puts the card at its start before the delay runs.
    action(105, "Sequence(MoveTo(x0, y0, z0, 0), Delay(delay), MoveTo(x1, y1, z1, 0.35))");
    action(106,
           "Sequence(MoveTo(x0, y0 + 120, z0, 0), Delay(delay), MoveTo(x0, y0, z0, 0.4),"
           " Shake(6, 6, 0, 0.2))");
    for (int32_t type : {1, 3}) {
        db_configs::fight_skip_config row;
        row.set_fighttype(type);
        row.set_isauto(type == 3 ? 1 : 0);
        row.set_tips("tip " + std::to_string(type));
        ASSERT_TRUE(builder.add(config::ConfigFile::fight_skip_config, row));
    }
    db_configs::battle_scene_config scene;
    scene.set_battlemapid(11);
    scene.set_background("bg_palace");
    ASSERT_TRUE(builder.add(config::ConfigFile::battle_scene_config, scene));
    db_configs::buff_config buff;
    buff.set_bufftplid(501);
    buff.set_buffname("poison");
    buff.set_effectid(30501);
    ASSERT_TRUE(builder.add(config::ConfigFile::buff_config, buff));
    if (more) more(builder);
    config::DBProtoManager::clearInstance();
    writePackage(builder.build());
    load();
    ASSERT_TRUE(store().isLoaded()) << store().failureReason();
}

// The predicate is tested before each frame and once after the last, so one that already holds
// costs no frame, and a limit of 30 still counts a success in frame 30.
bool ViewTest::runUntil(const std::function<bool()>& pred, int limit, double dt) {
    for (int i = 0; i < limit; ++i) {
        if (pred()) return true;
        world.runFrames(1, dt);
    }
    return pred();
}

battle::FCard ViewTest::fighter(int32_t index, int32_t side, int32_t point, int32_t morale,
                                int32_t heroId) {
    battle::FCard card;
    card.hero_index = index;
    card.hero_square = side;
    card.square_point = point;
    // Without a positive heroId the id follows the index: index 3 gives 10003.
    card.hero_id = heroId > 0 ? heroId : 10000 + index;
    card.hero_name = "hero " + std::to_string(index);
    card.army_count = 1000;
    card.army_max = 1000;
    card.setMorale(morale);
    if (point == 6) card.square_hero_type = module_fight::SQUARE_HERO_ADVISER;
    return card;
}

void ViewTest::stage(const std::vector<battle::FCard>& cards) {
    features::battle::createBattleScene();
    frames(1);
    // Emptied first so that fighters of an earlier stage() do not mix with these; the table must
    // be full before CreateCard is called.
    features::battle::FCardTable::Clear();
    for (const auto& card : cards) features::battle::FCardTable::addCardHero(card);
    bool done = false;
    features::battle::FCardTable::CreateCard([&done] { done = true; });
    // The cards report once the runtime atlas has answered their pictures, a few frames on.
    ASSERT_TRUE(runUntil([&done] { return done; }, 30));
    features::battle::FCardTable::ShowSelf(true);
    features::battle::FCardTable::ShowEnemy(true);
    features::battle::BattleView::Instance().canIntegrateMoral = true;
}

}  // namespace viewtest
