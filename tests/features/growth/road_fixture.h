// What the growth roads share: the shipped configuration package copied into the test's data
// folder, and an input script stepped on the driven clock with the network client read every
// frame.
#pragma once

#include <filesystem>
#include <string>

#include "app/hero_data/hero_team.h"
#include "app/player_data.h"
#include "engine/input_script.h"
#include "features/items/pack_data.h"
#include "net/net_manager.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_props.pb.h"
#include "testing/server/world/player_state.h"
#include "ui/framework/panel_base.h"

#include "../heroes/popup_fixture.h"

namespace growthroad {

class RoadTest : public herowidgetstest::PopupTest {
protected:
    void copyShippedPackage() {
        namespace fs = std::filesystem;
        const fs::path from = fs::path(VERMILION_CONTENT_DIR) / "package" / "extraconfig";
        fs::create_directories(extraconfig());
        for (const auto& entry : fs::directory_iterator(from))
            fs::copy_file(entry.path(), extraconfig() / entry.path().filename(), fs::copy_options::overwrite_existing);
    }

    // The client holds what the role base of the account gives it: level, silver, heroes, team
    // and bag.
    static void holdRoleBase(const testserver::PlayerState& account) {
        app::PlayerData& p = app::PlayerData::Instance();
        module_core::PBMsgRoleBaseInfoRes base = account.roleBase(0);
        p.level = account.level;
        p.silver = account.value(module_props::NUMERICAL_SILVER);
        for (const module_hero::PBHero& h : base.all_hero_info().hero_list().hero()) p.heroPackage[h.pack_pos()] = h;
        p.heroTeam = std::make_unique<features::HeroTeam>(base.all_hero_info().hero_team_list(), &p.heroPackage);
        features::PackData::Instance().InitPackData(&base.props_pack().player_pack_().grid_list());
    }

    // Steps the script on the driven clock, the network client read every frame.
    bool run(const std::string& text, int maxFrames = 400) {
        std::string error;
        auto script = engine::InputScript::parse(text, error);
        EXPECT_TRUE(script) << error;
        if (!script) return false;
        engine::InputScriptRunner runner(world_(), *script);
        for (int i = 0; i < maxFrames && !runner.finished(); ++i) {
            net::NetManager::Instance().socket().waitReadable(2);
            net::NetManager::Instance().Update(1.0 / 30);
            world_().step(1.0 / 30);
        }
        EXPECT_FALSE(runner.failed()) << runner.error();
        return runner.finished() && !runner.failed();
    }
    engine::World& world_() { return herowidgetstest::PopupTest::world; }
    static std::string pathOf(ui::PanelBase* panel) { return panel ? panel->gameObject()->path() : "<none>"; }
};

}  // namespace growthroad
