// The guide's and the story's records of the logged-in role: which guides are still pending at
// the role's level, the one forced screen per login, and the records taken from (or added to)
// the role's client data.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/app_services.h"
#include "app/app_state.h"
#include "app/session_handlers.h"
#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "engine/log.h"
#include "engine/services.h"
#include "engine/world.h"
#include "features/guide/guide_config.h"
#include "features/guide/guide_records.h"
#include "net/net_services.h"
#include "protocol/module_core.pb.h"
#include "tests/ui/framework/framework_config.h"

namespace {

struct GuideRow {
    int id;
    int maxLevel;
    int forceToPanel;
};

// Guide 1 forces no screen; 2 forces one up to level 20; 3 forces one only up to level 5.
const std::vector<GuideRow> kRows = {{1, 2, 0}, {2, 20, 1}, {3, 5, 1}};

class GuideRecordsTest : public ::testing::Test {
protected:
    GuideRecordsTest() {
        engine::Log::setConsoleOutput(false);
        for (const GuideRow& r : kRows) {
            db_configs::DBGuideTrigger row;
            row.set_guideid(r.id);
            row.set_minlevel(1);
            row.set_maxlevel(r.maxLevel);
            row.set_forcetopanel(r.forceToPanel);
            package.builder.add(config::ConfigFile::guide_config, row);
        }
        package.load(world);
        config::ProtoManager::Instance().setProto(std::make_shared<features::guide::GuideConfig>(),
                                                  true);
        features::guide::installGuideRecords();
    }

    // The role logs in at `level` with the client data's pending guide ids.
    void login(int level, const std::vector<int>& triggers, bool withRecords = false) {
        app::PlayerData& player = app::PlayerData::Instance();
        player.level = level;
        auto data = std::make_shared<module_core::PBRoleClientData>();
        for (int id : triggers) data->add_guide_trigger(id);
        if (withRecords) {
            data->mutable_guide_record()->add_guide_list(7);
            data->mutable_story_record()->add_story_list(9);
        }
        player.clientData = data;
        app::roleBaseServices().initGuideRecord(*data);
        app::roleBaseServices().initStoryRecord(*data);
    }

    engine::World world;
    engine::LogCapture log;
    uitest::FrameworkConfig package;
};

TEST_F(GuideRecordsTest, PendingGuidesAreThoseStillOpenAtTheRolesLevel) {
    struct Case {
        int level;
        std::vector<int> triggers;
        std::vector<int> pending;
        int forced;  // the guide whose screen is forced at game entry; 0: none
    };
    const Case cases[] = {
        {1, {1, 2}, {1, 2}, 2},
        {3, {1, 2}, {2}, 2},        // guide 1 is over at level 3
        {10, {3, 2}, {2}, 2},       // guide 3 only forces up to level 5
        {4, {3, 2}, {3, 2}, 3},     // the first pending guide that forces a screen wins
        {1, {1, 99}, {1}, 0},       // a guide the table does not know is skipped
        {30, {1, 2, 3}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        features::guide::GuideManager::clearInstance();
        login(c.level, c.triggers);
        features::guide::GuideManager& guides = features::guide::GuideManager::Instance();
        std::vector<int> pending;
        for (const auto& unit : guides.triggerList()) pending.push_back(unit->guideId);
        EXPECT_EQ(pending, c.pending);
        EXPECT_EQ(guides.triggerRecord(), c.pending)
            << "ids that no longer apply leave the pending record";
        auto forced = guides.EnterGameForceChangePanel();
        EXPECT_EQ(forced ? forced->guideId : 0, c.forced);
    }
}

// The forced screen is taken once per login; clearing the guide (the server ending the session,
// or logout) makes it available again.
TEST_F(GuideRecordsTest, TheForcedScreenIsTakenOncePerLogin) {
    login(1, {1, 2});
    features::guide::GuideManager& guides = features::guide::GuideManager::Instance();
    ASSERT_NE(guides.EnterGameForceChangePanel(), nullptr);
    EXPECT_TRUE(guides.hasForceChanged());
    EXPECT_EQ(guides.EnterGameForceChangePanel(), nullptr) << "once per login";

    net::netServices().clearGuide();
    EXPECT_FALSE(guides.hasForceChanged());
    ASSERT_NE(guides.EnterGameForceChangePanel(), nullptr);

    app::appState().g_isProtoInited = true;  // a role was in the game
    app::PlayerData::Instance().ClearData();
    EXPECT_FALSE(guides.hasForceChanged()) << "logout clears the guide";
    EXPECT_FALSE(features::guide::StoryManager::isInstance()) << "logout drops the story records";
}

// A role whose client data holds no guide or story record gets empty ones stored in a copy; the
// records the server sent are taken as they are.
TEST_F(GuideRecordsTest, MissingRecordsAreStoredEmptyAndSentOnesAreKept) {
    login(1, {1});
    app::PlayerData& player = app::PlayerData::Instance();
    ASSERT_TRUE(player.clientData);
    EXPECT_TRUE(player.clientData->has_guide_record());
    EXPECT_TRUE(player.clientData->has_story_record());
    EXPECT_EQ(features::guide::GuideManager::Instance().guideRecord().guide_list_size(), 0);

    login(1, {1}, true);
    EXPECT_EQ(features::guide::GuideManager::Instance().guideRecord().guide_list_size(), 1);
    EXPECT_EQ(features::guide::StoryManager::Instance().storyRecord().story_list_size(), 1);
}

}  // namespace
