// The PvP hub over the sample table: which rows are listed (activities, the quiz under the
// store-review flag), where the entries sit, the locked and level-locked lines, the taps that
// always send and step the guide, and the guild-match status texts.
#include <gtest/gtest.h>

#include "app/game_status.h"
#include "engine/physics.h"
#include "gui/texture_widget.h"
#include "config/module_unlock_config.h"
#include "features/activities/active_data.h"
#include "features/pvp/arena/pvp_services.h"
#include "features/pvp/hub/pvp_panel.h"
#include "net/net_manager.h"
#include "protocol/module_arena.pb.h"
#include "protocol/module_core.pb.h"
#include "pvp_fixture.h"

namespace pvptest {
namespace {

using features::pvp::PvpItem;

// Opens the hub on a stubbed home screen and checks its rows through the panel's own items,
// without a server. A test sets the activity list, the player's level or the store-review flag
// first and then calls open, which steps frames until the hub is the current scene. Tests that
// need other conditions change that shared state before opening, since the rows are read as they
// stand after it. The small helpers turn rows into type numbers and label texts that can be
// compared directly.
class PvpHub : public PvpTest {
protected:
    PvpHub() {
        buildUi();
        config::ProtoManager::Instance().setProto(std::make_shared<config::ModuleUnlockConfig>(), true);
        stubScreen("panels/MainMenuPanel");
        app::PlayerData::Instance().level = 30;
        // Type 1 reports 3 and the other types 7, so the 3 in the arena's "Challenges 3/5" can be
        // traced to this callback.
        features::pvp::pvpServices().pvpDotStatus = [](int type) { return type == 1 ? 3 : 7; };
    }
    // The flag is static and would carry over into the next test. Clearing it here also covers a
    // test that stops early on a failed ASSERT.
    ~PvpHub() override { app::GameStatus::IsAppStoreShielding = false; }

    // Takes pairs of activity id and open value, where 1 is open, 0 stopped and -1 closed. An id
    // left out is simply not in the notice.
    static void activities(std::initializer_list<std::pair<int, int>> openById) {
        module_core::PBMsgActiveListNotify list;
        for (auto [id, open] : openById) {
            auto* a = list.add_active_list();
            a->set_active_id(id);
            a->set_open(open);
        }
        features::activities::ActiveData::Instance().updateList(list);
    }
    // Gives null if the panel is missing or of another type, so callers assert the pointer before
    // using it.
    features::pvp::PvpPanel* open() {
        ui::PanelManager::Instance().ChangePanel("panels/PvpPanel");
        frameUntil([] { return ui::PanelManager::Instance().GetCurrentScenePath() == "panels/PvpPanel"; });
        frames(2);
        return dynamic_cast<features::pvp::PvpPanel*>(
            ui::PanelManager::Instance().CheckPanelBase("panels/PvpPanel"));
    }
    static std::vector<int> types(const features::pvp::PvpPanel& hub) {
        std::vector<int> list;
        for (PvpItem* item : hub.items()) list.push_back(item->pvpType());
        return list;
    }
    static std::string countOf(PvpItem& item) {
        auto* t = item.transform().find("Count");
        auto* label = t ? t->gameObject()->getComponent<gui::UILabel>() : nullptr;
        return label ? label->text() : "(none)";
    }
};

// Types 3 and 8 are missing from the expected list, while the stopped guild match stays as type 5
// and reads "Paused".
TEST_F(PvpHub, RowsListedByTheirActivityInTableOrder) {
    // 30 is closed for good (-1), 53 is stopped (0: still listed), 54 and 70 are open; 64 is
    // never sent.
    activities({{30, -1}, {53, 0}, {54, 1}, {70, 1}});
    app::PlayerData::Instance().level = 100;  // every mode unlocked
    features::pvp::PvpPanel* hub = open();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(types(*hub), (std::vector<int>{1, 2, 4, 5, 6, 7, 9}));
    const auto items = hub->items();
    // Rows are 150 apart and start at -150, so index 0 sits at -150 and index 2 at -450.
    EXPECT_EQ(items[0]->transform().localPosition().y, -150);
    EXPECT_EQ(items[2]->transform().localPosition().y, -450);
    EXPECT_EQ(countOf(*items[0]), "Challenges 3/5");
    EXPECT_EQ(countOf(*items[3]), "Paused") << "the stopped guild match";
}

TEST_F(PvpHub, TheStoreReviewFlagDropsTheQuizAndTheRowsBelowMoveUp) {
    app::GameStatus::IsAppStoreShielding = true;
    activities({{54, 1}});
    features::pvp::PvpPanel* hub = open();
    ASSERT_NE(hub, nullptr);
    // Activity 53 is not sent here, so the guild match, type 5, is absent for that reason and not
    // because of the flag.
    EXPECT_EQ(types(*hub), (std::vector<int>{1, 2, 6, 7}));
    EXPECT_EQ(hub->items()[2]->transform().localPosition().y, -450) << "the world boss moved up";
}

TEST_F(PvpHub, AClosedEntryIsGreyAndLockedWhileALevelLockStillSends) {
    activities({{64, 1}});
    app::PlayerData::Instance().level = 5;  // the arena opens at 10
    features::pvp::PvpPanel* hub = open();
    ASSERT_NE(hub, nullptr);
    PvpItem* closed = nullptr;
    PvpItem* arena = nullptr;
    // Rows are looked up by type because their index depends on which others are listed.
    for (PvpItem* item : hub->items()) {
        if (item->pvpType() == 8) closed = item;
        if (item->pvpType() == 1) arena = item;
    }
    ASSERT_NE(closed, nullptr);
    ASSERT_NE(arena, nullptr);
    EXPECT_FALSE(closed->IsOpen());
    EXPECT_EQ(countOf(*closed), "Locked");
    auto* box = closed->gameObject()->getComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->enabled()) << "it cannot be tapped";
    auto* bg = closed->transform().find("Bg")->gameObject()->getComponent<gui::UITexture>();
    EXPECT_EQ(bg->saturation(), 0);
    EXPECT_EQ(countOf(*arena), "Opens at level 10") << "the lock names its level";

    int guideSteps = 0;
    // The handle must stay in scope, as the callback counts into a local. Declared after
    // guideSteps, it is destroyed first.
    auto sub = core::MsgManager::Instance().subscribe(
        core::MsgID::GUIDE_NEXT, [&guideSteps](int32_t, const core::BundlePtr&) { ++guideSteps; });
    // OnClick is called directly, so this checks the entry's own handling and not the hit testing.
    arena->OnClick();
    EXPECT_EQ(guideSteps, 1);
    // The test never connects, so the request can be read from the outgoing queue. The ASSERT on
    // an empty queue guards back(), which is undefined there.
    const auto& queue = net::NetManager::Instance().queue();
    ASSERT_FALSE(queue.empty());
    EXPECT_EQ(queue.back()->GetProtocolId(), module_arena::ID_ENTER_ARENA_REQ);
}

// The expected texts are looked up by key, so rewording the language file does not break the test.
// States without a text, such as 5 and 42, give an empty string. For the global match the second
// number matters too: 12 with 4 has a text, 12 with 9 has none.
TEST_F(PvpHub, GuildMatchStatusTexts) {
    EXPECT_EQ(PvpItem::getGuildMatchStat(1), core::LanguageUtil::Get("GuildMatch_PvpItem_Bid"));
    EXPECT_EQ(PvpItem::getGuildMatchStat(6), core::LanguageUtil::Get("GuildMatch_PvpItem_FightEnd"));
    EXPECT_EQ(PvpItem::getGuildMatchStat(5), "");
    EXPECT_EQ(PvpItem::getGuildMatchStat(42), "");
    EXPECT_EQ(PvpItem::getGuildGlobalMatchStat(12, 4),
              core::LanguageUtil::Get("GuildGlobalMatch_PvpItem_FightEnd_Final"));
    EXPECT_EQ(PvpItem::getGuildGlobalMatchStat(12, 9), "");
    EXPECT_EQ(PvpItem::getGuildGlobalMatchStat(3, 0),
              core::LanguageUtil::Get("GuildGlobalMatch_PvpItem_ScoreSetSquare"));
    EXPECT_EQ(PvpItem::getGuildGlobalMatchStat(14, 1), "");
}

TEST_F(PvpHub, TheBackKeyLeavesForTheHome) {
    features::pvp::PvpPanel* hub = open();
    ASSERT_NE(hub, nullptr);
    // A true result means the hub handled the key; the change of scene is then awaited over the
    // following frames. The constructor's stub lets the home open without its real template.
    EXPECT_TRUE(hub->onBackKey());
    EXPECT_TRUE(frameUntil([] {
        return ui::PanelManager::Instance().GetCurrentScenePath() == features::pvp::kMainMenuPanel;
    }));
}

}  // namespace
}  // namespace pvptest
