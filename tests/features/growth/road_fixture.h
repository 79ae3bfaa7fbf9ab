// What the growth roads add to the hero roads' fixture: the role base the client holds.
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

#include "../heroes/road_fixture.h"

namespace growthroad {

class RoadTest : public herowidgetstest::RoadTest {
protected:
    // The client holds what the role base of the account gives it: level, silver, heroes, team
    // and bag.
    static void holdRoleBase(const testserver::PlayerState& account) {
        app::PlayerData& p = app::PlayerData::Instance();
        module_core::PBMsgRoleBaseInfoRes base = account.roleBase(0);
        p.level = account.level;
        p.silver = account.value(module_props::NUMERICAL_SILVER);
        for (const module_hero::PBHero& h : base.all_hero_info().hero_list().hero()) p.heroPackage[h.pack_pos()] = h;
        p.heroTeam = std::make_unique<app::hero_data::HeroTeam>(
            base.all_hero_info().hero_team_list(), &p.heroPackage);
        features::items::PackData::Instance().InitPackData(
            &base.props_pack().player_pack_().grid_list());
    }

    engine::World& world_() { return herowidgetstest::PopupTest::world; }
    static std::string pathOf(ui::PanelBase* panel) { return panel ? panel->gameObject()->path() : "<none>"; }
};

}  // namespace growthroad
