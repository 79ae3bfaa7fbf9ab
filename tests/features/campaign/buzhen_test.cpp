// The formation popup driven by touches through the toolkit's hit testing on a driven clock:
// a card dragged onto another square swaps the two holders and the formation request the test
// server reads carries the team's arrays (a full team, a team with a gap); a refused change
// redraws the squares from the player's team; a drop out of reach slides home and sends
// nothing; a second finger is refused; the guided lesson; the shared destroy counter.
#include <gtest/gtest.h>

#include "campaign_fixture.h"
#include "engine/input.h"
#include "config/db_configs.pb.h"
#include "features/campaign/buzhen_popup.h"
#include "app/hero_data/hero_config.h"
#include "app/hero_data/hero_team.h"
#include "features/heroes/hero_card.h"
#include "features/heroes/hero_widgets_install.h"
#include "gui/button.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_hero.pb.h"
#include "testing/server/test_server.h"
#include "ui/widgets/ui_widget_depth_fixer.h"
#include "../team/team_list.h"

namespace campaigntest {
namespace {

using features::campaign::BuZhenItem;
using features::campaign::BuZhenPopup;

using teamtest::teamList;

struct Submitted {
    std::vector<int> heroposes;
    std::vector<int> squareposes;
};

class BuZhenTest : public CampaignTest {
protected:
    void SetUp() override {
        buildUi();
        features::heroes::registerHeroesComponents();
        config::ProtoManager::Instance().setProto(std::make_shared<app::hero_data::HeroConfig>(),
                                                  true);
        features::campaign::BuZhenPopup::resetClearCount();
        app::PlayerData& player = app::PlayerData::Instance();
        player.roleName = "[ff0000]Mei";
        // Pack positions 1 to 4 hold heroes 1001 to 1004.
        for (int pos = 1; pos <= 4; ++pos) {
            module_hero::PBHero hero;
            hero.set_pack_pos(pos);
            hero.mutable_base_info()->set_hero_id(1000 + pos);
            hero.mutable_base_info()->set_hero_level(10 * pos);
            player.heroPackage.emplace(pos, hero);
        }
        features::campaign::campaignServices().playSound = [this](const std::string& path) {
            sounds.push_back(path);
        };
        m_subs += core::MsgManager::Instance().subscribe(
            core::MsgID::GUIDE_COMPLETE_BUZHEN,
            [this](int32_t, const core::BundlePtr&) { ++guideCompletes; });
        m_subs += core::MsgManager::Instance().subscribe(
            core::MsgID::UPDATE_BUZHEN_BUTTON,
            [this](int32_t, const core::BundlePtr&) { ++buttonUpdates; });
    }

    static void setTeam(const module_hero::PBHeroTeamList& list) {
        app::PlayerData::Instance().heroTeam = std::make_unique<app::hero_data::HeroTeam>(list);
    }
    // Opens the popup, with the caller's team and submit routine when `team` is given.
    BuZhenPopup* open(const module_hero::PBHeroTeamList* team = nullptr) {
        core::BundlePtr bundle;
        if (team) {
            auto data = std::make_shared<app::hero_data::BuZhenData>();
            data->team = std::make_shared<const app::hero_data::HeroTeam>(*team);
            data->submit = [this](const std::vector<int>& h, const std::vector<int>& s) {
                submitted.push_back({h, s});
            };
            bundle = core::Bundle::create();
            bundle->setValue("data", data);
        }
        engine::GameObject* go = ui::PanelManager::Instance().ShowPopup(BuZhenPopup::kPath, bundle);
        frames(2);
        return go ? go->getComponent<BuZhenPopup>() : nullptr;
    }

    engine::Camera* camera() const {
        return find("UIRoot/Camera")->getComponent<engine::Camera>();
    }
    engine::Vec2 screenOf(engine::Vec3 world) const {
        const engine::Vec3 p = camera()->worldToScreenPoint(world);
        return {p.x, p.y};
    }
    engine::Vec2 cardOn(BuZhenPopup& popup, int square) const {
        return screenOf(popup.itemAt(square)->cardRoot()->position());
    }
    engine::Vec2 anchor(BuZhenPopup& popup, int square) const {
        return screenOf(popup.points[static_cast<size_t>(square)]->position());
    }
    engine::Input& input() { return engine::Input::of(world); }
    // A drag from one screen point to another in steps, one frame each, then the release.
    // The drag behaviour takes the first move as the start of the drag, so the card trails the
    // finger by one step.
    void dragTo(engine::Vec2 from, engine::Vec2 to, int touch = 0, bool release = true) {
        constexpr int kSteps = 10;
        input().touchDown(touch, from);
        frames(1);
        for (int i = 1; i <= kSteps; ++i) {
            input().touchMove(touch, from + (to - from) * (static_cast<float>(i) / kSteps));
            frames(1);
        }
        if (!release) return;
        input().touchUp(touch, to);
        frames(1);
    }
    // The 2053 frames the server has read.
    static std::vector<Submitted> squareRequests(const testserver::TestServer& server) {
        std::vector<Submitted> out;
        for (const auto& f : server.frames()) {
            auto req = f.as<module_hero::PBMsgSetHeroSquareReq>();
            if (f.id != module_hero::ID_SET_HERO_SQUARE_REQ || !req) continue;
            Submitted s;
            for (const auto& e : req->hero_square().hero_team()) {
                EXPECT_EQ(e.team_pos(), static_cast<int>(s.heroposes.size()));
                s.heroposes.push_back(e.pack_pos());
                s.squareposes.push_back(e.square_pos());
            }
            out.push_back(s);
        }
        return out;
    }

    std::vector<Submitted> submitted;
    std::vector<std::string> sounds;
    int guideCompletes = 0;
    int buttonUpdates = 0;
};

TEST_F(BuZhenTest, ASwapThroughTouchesSendsTheFullTeamsArraysAtOnce) {
    testserver::TestServer server;
    server.awaitConnection();
    connect(server.port());
    setTeam(teamList({{0, 1, 0}, {1, 2, 1}, {2, 3, 2}}));
    BuZhenPopup* popup = open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(buttonUpdates, 1);
    // The leader shows the role name as plain text; the others their hero names, in order.
    EXPECT_EQ(popup->itemAt(0)->_textName->text(), gui::escapeMarkup("[ff0000]Mei"));
    EXPECT_EQ(popup->itemAt(1)->_textName->text(), "Lady Hua");
    EXPECT_EQ(popup->itemAt(2)->order(), 3);
    EXPECT_EQ(popup->itemAt(2)->level(), 30);
    EXPECT_FALSE(popup->itemAt(4)->valid());

    // Square 1's card onto the empty square 4: the holders trade squares.
    BuZhenItem* moved = popup->itemAt(1);
    BuZhenItem* empty = popup->itemAt(4);
    dragTo(cardOn(*popup, 1), anchor(*popup, 4), 0, false);
    EXPECT_TRUE(moved->magnified());
    EXPECT_EQ(popup->board().targetIndex(), 4);
    input().touchUp(0, anchor(*popup, 4));
    frames(1);
    EXPECT_EQ(popup->itemAt(4), moved);
    EXPECT_EQ(popup->itemAt(1), empty);
    frames(10);
    EXPECT_FALSE(moved->magnified());
    const engine::Vec3 home = moved->cardRoot()->localPosition();
    EXPECT_NEAR(home.x, 0, 0.5);
    EXPECT_NEAR(home.y, 0, 0.5);

    // Square 0's card onto square 2: a swap of two heroes.
    dragTo(cardOn(*popup, 0), anchor(*popup, 2));
    frames(10);
    ASSERT_TRUE(frameUntil([&] { return squareRequests(server).size() >= 2; }))
        << server.frameCount() << " frames";
    const std::vector<Submitted> sent = squareRequests(server);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].heroposes, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(sent[0].squareposes, (std::vector<int>{0, 4, 2}));
    EXPECT_EQ(sent[1].heroposes, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(sent[1].squareposes, (std::vector<int>{2, 4, 0}));
    EXPECT_EQ(sounds, (std::vector<std::string>(2, "audio/sound/kp_luoxia")));
    EXPECT_EQ(popup->submitsInFlight(), 2);
}

TEST_F(BuZhenTest, ATeamWithAGapSendsItsPositionsWithMinusOneBetween) {
    testserver::TestServer server;
    server.awaitConnection();
    connect(server.port());
    setTeam(teamList({{0, 1, 0}, {3, 4, 5}}));
    BuZhenPopup* popup = open();
    ASSERT_NE(popup, nullptr);
    dragTo(cardOn(*popup, 5), anchor(*popup, 1));
    EXPECT_EQ(popup->itemAt(1)->heroPos, 4);
    ASSERT_TRUE(frameUntil([&] { return !squareRequests(server).empty(); }))
        << server.frameCount() << " frames";
    const Submitted sent = squareRequests(server).front();
    EXPECT_EQ(sent.heroposes, (std::vector<int>{1, -1, -1, 4}));
    EXPECT_EQ(sent.squareposes, (std::vector<int>{0, -1, -1, 1}));
}

TEST_F(BuZhenTest, ARefusedChangeRedrawsFromThePlayersTeam) {
    testserver::TestServer server;
    server.answer(module_hero::ID_SET_HERO_SQUARE_REQ, [](const testserver::ClientFrame&) {
        module_core::PBMsgCommonErrorCode refusal;
        refusal.set_err_code(-9999);
        return std::vector<std::string>{
            testserver::TestServer::frame(module_core::ID_ERR_CODE_NOTICE, refusal)};
    });
    server.awaitConnection();
    connect(server.port());
    setTeam(teamList({{0, 1, 0}, {1, 2, 1}}));
    BuZhenPopup* popup = open();
    ASSERT_NE(popup, nullptr);
    dragTo(cardOn(*popup, 1), anchor(*popup, 4));
    ASSERT_TRUE(frameUntil([&] { return popup->submitsInFlight() == 0; }));
    EXPECT_EQ(sounds.size(), 1u) << "the swap was committed";
    // The server still has pack position 2 on square 1: so do the squares.
    EXPECT_EQ(popup->itemAt(1)->heroPos, 2);
    EXPECT_TRUE(popup->itemAt(1)->valid());
    EXPECT_EQ(popup->itemAt(4)->heroPos, -1);
    EXPECT_FALSE(popup->itemAt(4)->valid());
    EXPECT_EQ(buttonUpdates, 2);
}

TEST_F(BuZhenTest, ADropOutOfReachSlidesHomeAndSubmitsNothing) {
    const auto team = teamList({{0, 1, 0}, {1, 2, 1}, {2, 3, 3}});
    BuZhenPopup* popup = open(&team);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(log.contains("run here"));
    BuZhenItem* item = popup->itemAt(1);
    // Halfway between squares 1 and 4 (230 apart): 115 from each.
    const engine::Vec2 between = (anchor(*popup, 1) + anchor(*popup, 4)) * 0.5f;
    dragTo(cardOn(*popup, 1), between);
    EXPECT_EQ(popup->itemAt(1), item);
    frames(3);  // 0.1 s: still on its way home
    EXPECT_GT(std::abs(item->cardRoot()->localPosition().y), 1.0f);
    frames(6);
    EXPECT_NEAR(item->cardRoot()->localPosition().y, 0, 0.5);
    EXPECT_TRUE(submitted.empty());
    EXPECT_EQ(popup->board().current(), nullptr);

    // Hovering over an occupied square previews the swap, and leaving it takes that back.
    BuZhenItem* other = popup->itemAt(3);
    dragTo(cardOn(*popup, 1), anchor(*popup, 3), 0, false);
    frames(15);
    const engine::Vec3 preview = other->cardRoot()->position();
    const engine::Vec3 square1 = popup->points[1]->position();
    EXPECT_NEAR(preview.x, square1.x, 1);
    EXPECT_NEAR(preview.y, square1.y, 1);
    input().touchMove(0, between);
    frames(15);
    EXPECT_NEAR(other->cardRoot()->localPosition().y, 0, 0.5);
    input().touchUp(0, between);
    frames(10);
    EXPECT_TRUE(submitted.empty());
}

TEST_F(BuZhenTest, ACallersTeamIsSubmittedThroughItsOwnRoutine) {
    const auto team = teamList({{0, 1, 0}, {1, 2, 1}, {2, 3, 3}});
    BuZhenPopup* popup = open(&team);
    ASSERT_NE(popup, nullptr);
    dragTo(cardOn(*popup, 3), anchor(*popup, 0));
    ASSERT_EQ(submitted.size(), 1u);
    EXPECT_EQ(submitted[0].heroposes, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(submitted[0].squareposes, (std::vector<int>{3, 1, 0}));
}

TEST_F(BuZhenTest, ASecondFingerIsRefused) {
    gui::UICamera::setAllowMultiTouch(true);
    const auto team = teamList({{0, 1, 0}, {1, 2, 1}, {2, 3, 2}});
    BuZhenPopup* popup = open(&team);
    ASSERT_NE(popup, nullptr);
    BuZhenItem* first = popup->itemAt(0);
    BuZhenItem* second = popup->itemAt(2);
    input().touchDown(0, cardOn(*popup, 0));
    frames(1);
    const engine::Vec3 before = second->cardRoot()->localPosition();
    dragTo(cardOn(*popup, 2), anchor(*popup, 5), 1, false);
    EXPECT_EQ(popup->board().current(), first);
    EXPECT_FALSE(second->magnified());
    EXPECT_NEAR(second->cardRoot()->localPosition().y, before.y, 0.01);
    input().touchUp(1, anchor(*popup, 5));
    frames(1);
    EXPECT_EQ(popup->board().current(), first) << "the other finger's release changes nothing";
    input().touchUp(0, cardOn(*popup, 0));
    frames(10);
    EXPECT_EQ(popup->board().current(), nullptr);
    EXPECT_TRUE(submitted.empty());
}

TEST_F(BuZhenTest, TheGuidedLessonTakesSquareTwosCardOntoSquareFourOnce) {
    features::campaign::campaignServices().guideRunning = [] { return true; };
    features::campaign::campaignServices().guideTriggerType = [] {
        return BuZhenPopup::kGuideTrigger;
    };
    const auto team = teamList({{0, 1, 0}, {1, 2, 1}, {2, 3, 2}});
    BuZhenPopup* popup = open(&team);
    ASSERT_NE(popup, nullptr);
    // Another card does not move.
    BuZhenItem* first = popup->itemAt(0);
    dragTo(cardOn(*popup, 0), anchor(*popup, 4));
    EXPECT_EQ(popup->itemAt(0), first);
    EXPECT_FALSE(first->magnified());
    // Square 2's card dropped elsewhere comes home.
    BuZhenItem* lesson = popup->itemAt(2);
    dragTo(cardOn(*popup, 2), anchor(*popup, 5));
    frames(10);
    EXPECT_EQ(popup->itemAt(2), lesson);
    EXPECT_TRUE(submitted.empty());
    EXPECT_EQ(guideCompletes, 0);
    // Onto square 4: the swap is committed and the guide hears of it once; no preview slid
    // the card there, and both cards stand on their holders at once.
    dragTo(cardOn(*popup, 2), anchor(*popup, 4));
    EXPECT_EQ(popup->itemAt(4), lesson);
    EXPECT_EQ(submitted.size(), 1u);
    EXPECT_EQ(guideCompletes, 1);
    EXPECT_NEAR(lesson->cardRoot()->localPosition().x, 0, 0.01);
    // Nothing more can be dragged until the popup closes, the lesson's card included.
    dragTo(cardOn(*popup, 4), anchor(*popup, 2));
    dragTo(cardOn(*popup, 1), anchor(*popup, 5));
    EXPECT_EQ(popup->itemAt(4), lesson);
    EXPECT_EQ(submitted.size(), 1u);
    EXPECT_EQ(guideCompletes, 1);
}

TEST_F(BuZhenTest, TheSharedCounterClearsTheAtlasOnEveryFourthClose) {
    setTeam(teamList({{0, 1, 0}}));
    std::vector<int> counts;
    for (int i = 0; i < 8; ++i) {
        BuZhenPopup* popup = open();
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(popup->onBackKey());
        frames(2);
        counts.push_back(BuZhenPopup::clearCount());
    }
    EXPECT_EQ(counts, (std::vector<int>{2, 1, 0, -1, 2, 1, 0, -1}));
}

TEST_F(BuZhenTest, APressedCardRisesAndGrowsAndSettlesBackOnRelease) {
    const auto team = teamList({{0, 1, 0}, {1, 2, 1}});
    BuZhenPopup* popup = open(&team);
    ASSERT_NE(popup, nullptr);
    engine::GameObject& root = *popup->itemAt(1)->cardRoot()->gameObject();
    const int depth = ui::UIWidgetDepthFixer::getMinDepth(root);
    input().touchDown(0, cardOn(*popup, 1));
    frames(2);  // inside the start delay: depth raised, not yet grown
    EXPECT_EQ(ui::UIWidgetDepthFixer::getMinDepth(root), depth + 30);
    EXPECT_NEAR(root.transform().localScale().x, 1, 0.01);
    frames(12);
    EXPECT_NEAR(root.transform().localScale().x, 1.2, 0.01);
    input().touchUp(0, cardOn(*popup, 1));
    frames(8);
    EXPECT_EQ(ui::UIWidgetDepthFixer::getMinDepth(root), depth);
    EXPECT_NEAR(root.transform().localScale().x, 1, 0.01);
}

TEST_F(BuZhenTest, TeamMessagesRedrawAndTheButtonsClose) {
    setTeam(teamList({{0, 1, 0}, {1, 2, 1}}));
    BuZhenPopup* popup = open();
    ASSERT_NE(popup, nullptr);
    // A team handed in under "team" is shown; the player's team comes back with 33.
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue(
        "team", std::make_shared<const app::hero_data::HeroTeam>(teamList({{0, 1, 2}, {1, 3, 5}})));
    core::MsgManager::Instance().SendMsg(core::MsgID::UPDATE_BUZHEN_POPUP, bundle);
    EXPECT_EQ(popup->itemAt(5)->heroPos, 3);
    EXPECT_EQ(popup->itemAt(2)->heroPos, 1);
    EXPECT_EQ(popup->itemAt(0)->heroPos, -1);
    core::MsgManager::Instance().SendMsg(core::MsgID::UPDATE_HERO_TEAM);
    EXPECT_EQ(popup->itemAt(1)->heroPos, 2);
    EXPECT_EQ(popup->itemAt(5)->heroPos, -1);
    EXPECT_EQ(buttonUpdates, 3);

    // OK during a guide closes and moves the guide on; the mask closes after 0.1 s.
    features::campaign::campaignServices().guideRunning = [] { return true; };
    int guideNext = 0;
    m_subs += core::MsgManager::Instance().subscribe(
        core::MsgID::GUIDE_NEXT, [&](int32_t, const core::BundlePtr&) { ++guideNext; });
    popup->buttonOK->getComponent<gui::UIButton>()->onClick();
    frames(2);
    EXPECT_EQ(find("UIRoot/PopupCanvas/BuZhenPopup(Clone)"), nullptr);
    EXPECT_EQ(guideNext, 1);
    popup = open();
    ASSERT_NE(popup, nullptr);
    popup->_mask->getComponent<gui::UIButton>()->onClick();
    frames(1);
    EXPECT_NE(find("UIRoot/PopupCanvas/BuZhenPopup(Clone)"), nullptr);
    frames(5);
    EXPECT_EQ(find("UIRoot/PopupCanvas/BuZhenPopup(Clone)"), nullptr);
    EXPECT_EQ(guideNext, 1);
}

TEST_F(BuZhenTest, TheBattlePopupsFormationButtonOpensIt) {
    setTeam(teamList({{0, 1, 0}}));
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("BattleId", 10101);
    ASSERT_NE(ui::PanelManager::Instance().ShowPopup("panels/GateInfoPopup", bundle), nullptr);
    frames(2);
    engine::GameObject* button = find("UIRoot/PopupCanvas/GateInfoPopup(Clone)/Center/BtnFormation");
    ASSERT_NE(button, nullptr);
    input().touchDown(0, screenOf(button->transform().position()));
    frames(1);
    input().touchUp(0, screenOf(button->transform().position()));
    frames(2);
    engine::GameObject* popup = find("UIRoot/PopupCanvas/BuZhenPopup(Clone)");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getComponent<BuZhenPopup>()->itemAt(0)->heroPos, 1);
}

}  // namespace
}  // namespace campaigntest
