// The loading cover's tip for the player's level, from a small loading-tip table.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/loading_tip_source.h"
#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "engine/log.h"
#include "tests/ui/framework/framework_config.h"
#include "ui/framework/loading_tip_config.h"

namespace {

// Builds one table row; minLevel and maxLevel are the range of player levels the tip is meant for.
db_configs::loadingtips_config tip(int id, int type, int minLevel, int maxLevel,
                                   const char* content) {
    db_configs::loadingtips_config r;
    r.set_tipsid(id);
    r.set_type(type);
    r.set_minlevel(minLevel);
    r.set_maxlevel(maxLevel);
    r.set_content(content);
    return r;
}

TEST(LoadingTipSource, TheTipFitsThePlayersLevelAndComesOfEitherKind) {
    engine::LogCapture log;
    engine::World world;
    EXPECT_EQ(app::loadingTipForPlayer(), "") << "no table loaded";
    {
        uitest::FrameworkConfig config;
        config.builder.add(config::ConfigFile::loadingtips_config, tip(1, 1, 10, 20, "ten to twenty"));
        // This row's range is 0 to 0, yet it is expected at level 15: the level limits do not
        // apply to type 2. Row 3 is type 1 with 30 to 40 and must stay out.
        config.builder.add(config::ConfigFile::loadingtips_config, tip(2, 2, 0, 0, "a motto"));
        config.builder.add(config::ConfigFile::loadingtips_config, tip(3, 1, 30, 40, "thirty on"));
        config.load(world);
        config::ProtoManager::Instance().setProto(std::make_shared<ui::LoadingTipConfig>(), true);
        app::PlayerData::Instance().level = 15;
        std::set<std::string> seen;
        // The tip is drawn at random, so 40 draws are collected; with even odds, missing one of
        // two tips has a chance of 2 in 2^40.
        for (int i = 0; i < 40; ++i) seen.insert(app::loadingTipForPlayer());
        EXPECT_EQ(seen, (std::set<std::string>{"ten to twenty", "a motto"}));
        // The player is a singleton, so level 15 would otherwise carry over into later tests.
        app::PlayerData::clearInstance();
    }
}

}  // namespace
