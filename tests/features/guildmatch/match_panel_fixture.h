// The round panels' tests: the guild popup world with the tournaments' components, a guild
// record of the local list, a scene panel opened from its shipped template, and the managers'
// stage put back afterwards.
#pragma once

#include <string>

#include "../guild/guild_popup_fixture.h"
#include "app/player_data.h"
#include "features/guildmatch/match_handlers.h"
#include "features/guildmatch/match_manager.h"
#include "protocol/module_guild_match.pb.h"

namespace matchtest {

// The ids of the requests that enter a round's room: the guild's match and the cross-server one.
inline constexpr int kRoomReq = 16394;
inline constexpr int kGlobalRoomReq = 18445;

class MatchPanelTest : public guildtest::GuildPopupTest {
protected:
    MatchPanelTest() { features::guildmatch::registerGuildMatchComponents(); }
    void TearDown() override {
        app::PlayerData::Instance().guildBase.reset();
        features::guildmatch::GuildMatchManager::Instance().MatchType = 0;
        features::guildmatch::GuildMatchManager::Instance().MatchStatus = 0;
        features::guildmatch::GuildGlobalMatchManager::Instance().MatchType = 0;
    }
    static void guild(module_guild_match::PBGuildMatchBrief* g, int id, int fightResult = 0) {
        g->set_guild_id(id);
        g->set_guild_name("G" + std::to_string(id));
        g->set_rank(id);
        g->set_fight_result(fightResult);
        g->mutable_role_display()->set_role_id(id * 10);
        g->mutable_role_display()->set_main_hero_id(1001);
    }
    template <typename T>
    T* openPanel(const std::string& path, core::BundlePtr bundle) {
        manager().ChangePanel(path, bundle);
        frames(2);
        return dynamic_cast<T*>(manager().CheckPanelBase(path));
    }
};

}  // namespace matchtest
