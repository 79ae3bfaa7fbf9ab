// The chapter map's sideways paging: the rules as tables (near stages, the release snap, the
// drag axis, the clip band), then the map driven by touches on its background against the test
// server: neighbour requests only for uncached stages, neighbour pages built by a sideways
// drag, a release that moves or snaps back, the slide toasts and the lock walk.
#include <gtest/gtest.h>

#include <array>

#include "campaign_fixture.h"
#include "engine/input.h"
#include "features/campaign/campaign_net.h"
#include "features/campaign/gate_map_paging.h"
#include "features/campaign/gate_map_pool.h"
#include "features/campaign/he_tang_manager.h"
#include "features/tasks/task_list.h"
#include "features/guide/story_manager.h"
#include "protocol/module_battle.pb.h"
#include "stage_records.h"
#include "testing/server/test_server.h"
#include "ui/widgets/button_base.h"

namespace campaigntest {
namespace {

namespace mb = module_battle;
using features::campaign::StageInfoPtr;

TEST(GatePaging, NearStagesFollowTheListOrderAndNeedAnUnlockedNeighbour) {
    const std::vector<StageInfoPtr> stages = {stage(5, 1), stage(2, 1), stage(9, 0), stage(2, 1)};
    struct {
        const char* name;
        int32_t current;
        int step;
        std::optional<int32_t> expected;
    } cases[] = {
        {"previous of the last match is locked", 2, -1, std::nullopt},
        {"next past the end", 2, 1, std::nullopt},
        {"previous of the first", 5, -1, std::nullopt},
        {"next of the first", 5, 1, 2},
        {"an absent stage counts as index 0", 77, 1, 2},
        {"a locked stage still has neighbours", 9, -1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(features::campaign::nearStage(stages, c.current, c.step), c.expected);
    }
    EXPECT_EQ(features::campaign::nearStage({stage(1, 1), stage(2, 0)}, 1, 1), std::nullopt);
}

TEST(GatePaging, ReleaseMovesOnlyPastTheSnapDistanceToAnExistingPage) {
    struct {
        float pageX, rootX;
        bool previous, next;
        int step;
    } cases[] = {
        {100, 0, true, true, 0},    {101, 0, true, true, -1},   {-100, 0, true, true, 0},
        {-101, 0, true, true, 1},   {101, 0, false, true, 0},   {-101, 0, true, false, 0},
        {50.9f, 50.9f, true, true, 0},  // each part truncated first: 50 + 50
        {60, 41, true, true, -1},   {-0.5f, -100.5f, true, true, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(features::campaign::gateReleaseStep(c.pageX, c.rootX, c.previous, c.next), c.step)
            << c.pageX << " + " << c.rootX;
    }
}

TEST(GatePaging, AxisAndClipBand) {
    EXPECT_EQ(features::campaign::gateDragAxis({5, -4}),
              features::campaign::GateDragAxis::Sideways);
    EXPECT_EQ(features::campaign::gateDragAxis({-4, 4}),
              features::campaign::GateDragAxis::Vertical);
    const features::campaign::GateClip clip = features::campaign::ResizeClip(960, 100, 51);
    EXPECT_EQ(clip.center.y, -24) << "integer halves";
    EXPECT_EQ(clip.size.x, 640);
    EXPECT_EQ(clip.size.y, 809);
    EXPECT_EQ(features::campaign::gateMapLayout().BottomDis, 51);
    features::campaign::ResizeClip(960, 100, 100);
}

// Stages 1, 2 and 3 of the normal kind, all unlocked; 1 and 2 have their battles cached, 3
// does not. The map opens on stage 2.
class Paging : public CampaignTest {
protected:
    Paging() {
        buildUi();
        features::campaign::installCampaignHandlers();
        server.awaitConnection();
        connect(server.port());
        features::campaign::playerFbData().setStageBattleInfo(
            {battles(1, 10101), battles(2, 10201)});
        features::campaign::playerFbData().setStages(stage(3, 1));
    }
    std::shared_ptr<mb::PBStageBattleInfo> battles(int32_t stageId, int32_t battleId) {
        auto info = std::make_shared<mb::PBStageBattleInfo>();
        *info->mutable_stage_info() = *stage(stageId, 1);
        auto* b = info->add_battle_info();
        b->set_id(battleId);
        b->set_status(1);
        return info;
    }
    features::campaign::GateMapPopup* open(int32_t stageId) {
        auto bundle = core::Bundle::create();
        bundle->setValue("data", features::campaign::playerFbData().getStageBattleInfo(stageId));
        ui::PanelManager::Instance().ShowPopup("panels/GateMapPopup", bundle);
        frames(3);
        auto* go = find("UIRoot/PopupCanvas/GateMapPopup(Clone)");
        return go ? go->getComponent<features::campaign::GateMapPopup>() : nullptr;
    }
    std::vector<std::vector<int32_t>> stageRequests() const {
        std::vector<std::vector<int32_t>> out;
        for (const auto& f : server.frames()) {
            if (f.id != mb::ID_C2S_STAGES_INFO_REQ) continue;
            auto m = f.as<mb::PBMsgStagesInfoReq>();
            if (m) out.emplace_back(m->stage_id().begin(), m->stage_id().end());
        }
        return out;
    }
    // A drag on the map's background from its left edge, one frame a step, then the release.
    void drag(engine::Vec2 by) {
        engine::Input& input = engine::Input::of(world);
        const engine::Vec2 from{40, 480};
        input.touchDown(0, from);
        frames(1);
        constexpr int kSteps = 8;
        for (int i = 1; i <= kSteps; ++i) {
            input.touchMove(0, from + by * (static_cast<float>(i) / kSteps));
            frames(1);
        }
        input.touchUp(0, from + by);
        frames(1);
    }
    testserver::TestServer server;
};

TEST_F(Paging, OpeningAsksOnlyForTheUncachedNeighbour) {
    ASSERT_NE(open(2), nullptr);
    ASSERT_TRUE(frameUntil([this] { return !stageRequests().empty(); }));
    frames(3);
    const auto requests = stageRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0], std::vector<int32_t>{3});
}

TEST_F(Paging, ASidewaysDragBuildsTheCachedNeighbourAndAReleaseMovesOrSnapsBack) {
    features::campaign::GateMapPopup* map = open(2);
    ASSERT_NE(map, nullptr);
    engine::Input& input = engine::Input::of(world);
    input.touchDown(0, {40, 480});
    frames(1);
    input.touchMove(0, {60, 482});
    frames(1);
    EXPECT_NE(find("UIRoot/PopupCanvas/GateMapPopup(Clone)/GatePage1/AreaItem10101"), nullptr)
        << "previous page with its nodes";
    EXPECT_EQ(map->neighbourPage(1), nullptr) << "stage 3 has no cached battles";
    input.touchUp(0, {60, 482});
    frames(10);
    EXPECT_EQ(map->stageId(), 2) << "a short drag snaps back";
    EXPECT_EQ(map->neighbourPage(-1), nullptr) << "the neighbour pages go once it settles";
    EXPECT_NE(find("UIRoot/PopupCanvas/GateMapPopup(Clone)/Page/AreaItem10201"), nullptr);

    drag({-300, 0});  // toward the next stage, whose page does not exist
    frames(10);
    EXPECT_EQ(map->stageId(), 2);

    drag({300, 0});
    frames(10);
    EXPECT_EQ(map->stageId(), 1) << "moved to the previous stage";
    EXPECT_NE(find("UIRoot/PopupCanvas/GateMapPopup(Clone)/Page/AreaItem10101"), nullptr);
    EXPECT_EQ(find("UIRoot/PopupCanvas/GateMapPopup(Clone)/Page/AreaItem10201"), nullptr);
    EXPECT_EQ(find("UIRoot/PopupCanvas/GateMapPopup(Clone)/Page")->transform().localPosition().x, 0);
    EXPECT_EQ(find("UIRoot/PopupCanvas/GateMapPopup(Clone)/GatePage2"), nullptr);
}

TEST_F(Paging, AVerticalDragScrollsAndNeverPages) {
    features::campaign::GateMapPopup* map = open(2);
    ASSERT_NE(map, nullptr);
    auto* page = find("UIRoot/PopupCanvas/GateMapPopup(Clone)/Page");
    const float y = page->transform().localPosition().y;
    drag({150, 300});
    frames(10);
    EXPECT_EQ(map->stageId(), 2);
    EXPECT_EQ(map->neighbourPage(-1), nullptr);
    EXPECT_EQ(page->transform().localPosition().x, 0);
    EXPECT_NE(page->transform().localPosition().y, y);
}

TEST_F(Paging, SlidesPastTheEndsToastOrWalkTheLockedStages) {
    features::campaign::GateMapPopup* map = open(1);
    ASSERT_NE(map, nullptr);
    map->onSlide(8);
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0], features::campaign::campaignServices().text("NoneStage"));
    map->onSlide(4);
    EXPECT_EQ(toasts.size(), 1u) << "stage 2 is next: nothing to say";

    // Stage 2 locked with its tip: a leftward slide from stage 1 walks 2 (toast, level 1 < 3
    // stops the walk).
    features::campaign::playerFbData().getStageInfoByStageId(2)->set_status(0);
    features::campaign::playerFbData().getStageInfoByStageId(3)->set_status(0);
    app::PlayerData::Instance().level = 1;
    map->onSlide(4);
    ASSERT_EQ(toasts.size(), 2u);
    EXPECT_EQ(toasts[1], "Clear Entering the Palace first");
    // Stage 3 has no table row and stage 2 is passed by level: the walk visits both.
    app::PlayerData::Instance().level = 5;
    features::campaign::playerFbData().getStageInfoByStageId(2)->set_status(8);
    map->onSlide(4);
    ASSERT_EQ(toasts.size(), 3u);
    EXPECT_EQ(toasts[2], features::campaign::campaignServices().text("Pvp_Lock_Level") + " 3");
}

}  // namespace
}  // namespace campaigntest

namespace campaigntest {
namespace {

// Page changes: the widgets of the pages go back to the map's pool and the next page takes
// them out again; the stage's entry story runs on each new current page and the stage music
// follows only a story that started.
class PageChange : public Paging {
protected:
    PageChange() {
        features::campaign::campaignServices().playMusic = [this](const std::string& path) {
            music.push_back(path);
        };
        features::guide::StoryManager::Instance().storyStarter =
            [this](const features::guide::StoryTrigger& t) {
                triggers.push_back(t.triggerValue);
                return t.triggerType == features::guide::eStoryTrigger::ENTER_STAGE &&
                       t.triggerValue == 1;
            };
    }
    static engine::GameObject* node(const std::string& page, int32_t battle) {
        return find("UIRoot/PopupCanvas/GateMapPopup(Clone)/" + page + "/AreaItem" +
                    std::to_string(battle));
    }
    std::vector<std::string> music;
    std::vector<int32_t> triggers;
};

TEST_F(PageChange, NodesComeBackFromThePoolAndTheNewStageRunsItsStory) {
    features::campaign::GateMapPopup* map = open(2);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(triggers, std::vector<int32_t>{2}) << "the first page asks for its story";
    EXPECT_FALSE(features::guide::StoryManager::Instance().pendingTrigger()) << "stage 2 has none";
    EXPECT_TRUE(music.empty()) << "no story, no music";
    features::campaign::GateMapPool* pool = features::campaign::GateMapPool::Instance();
    ASSERT_NE(pool, nullptr);
    const engine::Ref<engine::GameObject> before(node("Page", 10201));
    ASSERT_TRUE(before);

    drag({300, 0});
    frames(10);
    ASSERT_EQ(map->stageId(), 1);
    engine::GameObject* now = node("Page", 10101);
    ASSERT_NE(now, nullptr);
    ASSERT_TRUE(before) << "the node of the old page is kept, not destroyed";
    // Two nodes existed (the old page's and the neighbour's); the new page took one of them
    // and the other waits in the pool, inactive and under it.
    ASSERT_EQ(pool->gateItemsPool.size(), 1u);
    engine::GameObject* parked = pool->gateItemsPool[0]->gameObject();
    EXPECT_FALSE(parked->activeSelf());
    EXPECT_EQ(parked->transform().parent(), &pool->gameObject()->transform());
    EXPECT_TRUE(now == before.get() || parked == before.get());
    EXPECT_EQ(now->getComponent<features::campaign::GateItem>()->battleId, 10101);

    EXPECT_EQ(triggers, (std::vector<int32_t>{2, 1}));
    ASSERT_TRUE(features::guide::StoryManager::Instance().pendingTrigger());
    EXPECT_TRUE(music.empty()) << "the music waits for the story's end";
    features::guide::StoryManager::Instance().EndStory();
    EXPECT_EQ(music, std::vector<std::string>{"audio/music/gate"});

    ui::PanelManager::Instance().ClosePopup(map->gameObject());
    frames(2);
    EXPECT_EQ(features::campaign::GateMapPool::Instance(), nullptr) << "the pool goes with the map";
}

TEST_F(PageChange, NoStoryWhileTheGuideLeadsAndASecondTriggerIsAnsweredAtOnce) {
    features::campaign::campaignServices().guideJumping = [] { return true; };
    ASSERT_NE(open(1), nullptr);
    EXPECT_TRUE(triggers.empty());
    ui::PanelManager::Instance().ClosePopup("panels/GateMapPopup");
    frames(2);

    features::campaign::campaignServices().guideJumping = [] { return false; };
    int answered = 0;
    features::guide::StoryManager::Instance().storyStarter =
        [](const features::guide::StoryTrigger&) { return true; };
    EXPECT_TRUE(features::guide::StoryManager::Instance().TryToTrigger(
        {features::guide::eStoryTrigger::ENTER_STAGE, 9, [&answered] { ++answered; }}));
    ASSERT_NE(open(1), nullptr);
    EXPECT_EQ(features::guide::StoryManager::Instance().pendingTrigger()->triggerValue, 9)
        << "the story already running keeps its trigger";
    EXPECT_TRUE(music.empty()) << "the map's trigger was answered at once, without a story";
    features::guide::StoryManager::Instance().EndStory();
    EXPECT_EQ(answered, 1);
    EXPECT_TRUE(music.empty());
}

// The map closing over the pond ends the pond's entered state: it idles with every lantern.
TEST_F(PageChange, ClosingTheMapOverThePondResumesItsIdleWithEveryLantern) {
    auto* pond = makePond(find("UIRoot/ContentCanvas"), "Pond");
    pond->InitData({1, 2});
    pond->FocusGate(1);
    pond->SetToEnterStatus();
    ASSERT_FALSE(pond->GetHeDengByStageId(2)->gameObject()->activeSelf());
    ASSERT_NE(open(1), nullptr);
    ui::PanelManager::Instance().ClosePopup("panels/GateMapPopup");
    frames(2);
    EXPECT_EQ(pond->Status(), features::campaign::camera_status::em_looping);
    EXPECT_TRUE(pond->GetHeDengByStageId(2)->gameObject()->activeSelf());
}

// The guide points at a lantern through its key: every lantern of a stage the player has is
// keyed by its stage id.
TEST_F(PageChange, LanternsOfTheStagesThePlayerHasCarryTheirGuideKeys) {
    auto* pond = makePond(find("UIRoot/ContentCanvas"), "Pond");
    pond->InitData({1, 2});
    for (int32_t stage : {1, 2}) {
        SCOPED_TRACE(stage);
        EXPECT_EQ(ui::ButtonBase::GetBtn("hedeng_" + std::to_string(stage)),
                  pond->GetHeDengByStageId(stage)->gameObject());
    }
    // Built again, the lanterns are new objects and the keys follow them.
    pond->InitData({1});
    frames(1);
    EXPECT_EQ(ui::ButtonBase::GetBtn("hedeng_1"), pond->GetHeDengByStageId(1)->gameObject());
    EXPECT_EQ(ui::ButtonBase::GetBtn("hedeng_2"), nullptr);
    pond->UpdateNewGate(2);
    EXPECT_EQ(ui::ButtonBase::GetBtn("hedeng_2"), pond->GetHeDengByStageId(2)->gameObject());
}

// The currency bar and the task badge are made and refreshed through the campaign's slots.
TEST_F(PageChange, TheMapMakesItsMoneyBarAndRefreshesItAndTheTaskBadge) {
    std::vector<std::string> parents;
    std::array<int, 3> cells{};
    int redraws = 0, badges = 0;
    features::campaign::campaignServices().makeMoneyBar = [&](engine::Transform* parent,
                                                              std::array<int, 3> kinds) {
        parents.push_back(parent->gameObject()->name());
        cells = kinds;
        return features::campaign::CampaignServices::MoneyBarRedraw([&redraws] { ++redraws; });
    };
    features::campaign::campaignServices().refreshTaskBadge = [&](engine::GameObject* button) {
        if (button && button->name() == "BtnTask") ++badges;
    };
    ASSERT_NE(open(2), nullptr);
    EXPECT_EQ(parents, std::vector<std::string>{"MoneyBar"});
    EXPECT_EQ(cells, (std::array<int, 3>{3, 1, 2})) << "energy, silver, gold";
    EXPECT_EQ(badges, 1);
    core::MsgManager::Instance().SendMsg(core::MsgID::UPDATE_ROLE_BASE_INFO);
    core::MsgManager::Instance().SendMsg(core::MsgID::TASK_ICON_REFRESH);
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(badges, 2);
}

// The map's task button carries the task icon: its badge follows the task cache when the map
// opens and on every task icon refresh.
TEST_F(PageChange, TheTaskButtonsBadgeFollowsTheTaskCache) {
    auto tasks = [](module_task::eTaskStatu status) {
        module_task::PBRoleTaskList list;
        list.set_is_cover(1);
        module_task::PBTaskInfo* info = list.add_task_info();
        info->set_task_id(3);
        info->set_task_type(module_task::COMMON_TASK);
        info->set_task_statu(status);
        features::tasks::CachedTaskData::Instance().RefreshRoleTaskList(&list);
    };
    tasks(module_task::TASK_COMPLATE);
    ASSERT_NE(open(2), nullptr);
    engine::GameObject* badge = find("UIRoot/PopupCanvas/GateMapPopup(Clone)/Top/BtnTask/Badge");
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->activeSelf()) << "a complete task waits to be claimed";
    tasks(module_task::TASK_END);
    core::MsgManager::Instance().SendMsg(core::MsgID::TASK_ICON_REFRESH);
    EXPECT_FALSE(badge->activeSelf());
    features::tasks::CachedTaskData::clearInstance();
}

}  // namespace
}  // namespace campaigntest
