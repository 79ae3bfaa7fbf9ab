// The hero change popup opened through the panel manager: which heroes it offers for a main
// team slot and for a support slot, in which order and with which bond counts and tags, and the
// team change a tap sends (read by the test server), guarded until the server's new team.
#include "engine/services.h"
#include "features/heroes/partner_change_popup.h"

#include "core/msg_id.h"
#include "app/hero_data/hero_team.h"
#include "features/heroes/hero_card.h"
#include "gui/markup_escape.h"
#include "gui/panel.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "net/net_game_receive.h"
#include "net/net_manager.h"
#include "net/net_services.h"
#include "protocol/module_hero.pb.h"
#include "testing/server/test_server.h"
#include "ui/widgets/button_base.h"

#include "popup_fixture.h"

namespace {

using features::heroes::HeroStatus;
using features::heroes::PartnerChangeItem;
using features::heroes::PartnerChangePopup;

class PartnerChangePopupTest : public herowidgetstest::PopupTest {
protected:
    PartnerChangePopupTest() {
        core::LanguageUtil::Init(
            "PartnerChange_JoinActiveCount = completes {0}\nEM_WULI_ATC = physical\n"
            "EM_FASHU_ATC = magic\nPartnerChange_Title = Change\n");
        app::PlayerData& player = app::PlayerData::Instance();
        player.roleName = "Lan <b>Ruo";
        // Pack positions: 1 the heroine and 2 Li in the team, 3 Wen outside both teams, 4 and 5
        // two more Li obtained at 40 and 50, 6 a Li in the support team obtained at 30.
        own(1, 300101, 1);
        own(2, 1001, 10);
        own(3, 1002, 60);
        own(4, 1001, 40);
        own(5, 1001, 50);
        own(6, 1001, 30);
        module_hero::PBHeroTeamList team;
        for (auto [slot, pos] : {std::pair{0, 1}, std::pair{1, 2}}) {
            auto* m = team.add_hero_team();
            m->set_team_pos(slot);
            m->set_pack_pos(pos);
            m->set_square_pos(slot);
        }
        player.heroTeam = std::make_unique<app::hero_data::HeroTeam>(team, &player.heroPackage);
        module_hero::PBHeroSupportTeamList support;
        auto* s = support.add_support_team();
        s->set_team_pos(0);
        s->set_pack_pos(6);
        player.heroSupportTeam =
            std::make_unique<app::hero_data::HeroSupportTeam>(support, &player.heroPackage);
    }
    ~PartnerChangePopupTest() override {
        engine::resetAllServices();
    }
    static void own(int pos, int heroId, int time) {
        module_hero::PBHero hero;
        hero.set_pack_pos(pos);
        hero.mutable_base_info()->set_hero_id(heroId);
        hero.mutable_base_info()->set_hero_level(5);
        hero.mutable_base_info()->set_get_time(time);
        hero.mutable_fight_info()->set_power(100 + pos);
        app::PlayerData::Instance().heroPackage[pos] = hero;
    }
    PartnerChangePopup* open(HeroStatus state, int slot) {
        auto bundle = core::Bundle::create();
        bundle->setValue("hero", static_cast<int>(state));
        bundle->setValue("teamIndex", slot);
        manager().ShowPopup(PartnerChangePopup::kPath, bundle);
        frames(3);
        return popup();
    }
    PartnerChangePopup* popup() {
        return dynamic_cast<PartnerChangePopup*>(manager().CheckPanelBase(PartnerChangePopup::kPath));
    }
    static std::vector<int> rows(const PartnerChangePopup& p) {
        std::vector<int> out;
        for (const auto& item : p.items()) out.push_back(item->HeroPos());
        return out;
    }
};

TEST_F(PartnerChangePopupTest, AMainSlotOffersSupportHeroesTaggedAndBondCompletersFirst) {
    PartnerChangePopup* p = open(HeroStatus::Team, 2);
    ASSERT_NE(p, nullptr);
    // Wen completes the bonds of both members (21 with Li, 22 with the heroine); the three Li
    // tie on everything but the time obtained.
    EXPECT_EQ(rows(*p), (std::vector<int>{3, 6, 4, 5}));
    const PartnerChangeItem& wen = *p->items()[0];
    EXPECT_EQ(wen.m_joinLabel->text(), "completes 2");
    EXPECT_EQ(wen.m_nameLabel->text(), "Wen");
    EXPECT_EQ(wen.m_atkTypeLabel->text(), "magic");
    EXPECT_EQ(wen.m_powerLabel->text(), "103");
    EXPECT_EQ(wen.m_aptituteLabel->text(), "15");
    ASSERT_NE(wen.card(), nullptr);
    EXPECT_EQ(wen.card()->heroId(), 1002);
    const PartnerChangeItem& supportLi = *p->items()[1];
    EXPECT_EQ(supportLi.m_nameLabel->text(), "Li+2");  // evolution 2, no text key
    EXPECT_EQ(supportLi.m_joinLabel->text(), "");
    EXPECT_TRUE(supportLi.m_tagSprite->gameObject()->activeSelf());
    EXPECT_EQ(supportLi.m_tagSprite->spriteName(), "txt_yihouyuan");
    EXPECT_FALSE(p->items()[2]->m_tagSprite->gameObject()->activeSelf());
    EXPECT_EQ(p->items()[3]->transform().localPosition(), engine::Vec3(0, -450, 0));
    EXPECT_EQ(ui::ButtonBase::GetBtn("partnerchange_1"), wen.gameObject());
    EXPECT_EQ(ui::ButtonBase::GetBtn("partnerchange_2"), supportLi.gameObject());
}

TEST_F(PartnerChangePopupTest, ASupportSlotOffersNeitherTeamAndTheHeroineGoesByTheRoleName) {
    // The heroine leaves the team: she is offered under the player's name, shown as written.
    module_hero::PBHeroTeamList team;
    auto* m = team.add_hero_team();
    m->set_team_pos(1);
    m->set_pack_pos(2);
    app::PlayerData& player = app::PlayerData::Instance();
    player.heroTeam = std::make_unique<app::hero_data::HeroTeam>(team, &player.heroPackage);
    PartnerChangePopup* p = open(HeroStatus::SupportTeam, 1);
    ASSERT_NE(p, nullptr);
    // Every member counts for a support slot: Wen completes Li's bond 21.
    EXPECT_EQ(p->joins().at(1002), 1);
    const std::vector<int> shown = rows(*p);
    // Then Li's evolution 2 above the heroine's 0.
    EXPECT_EQ(shown, (std::vector<int>{3, 4, 5, 1}));
    EXPECT_EQ(p->items()[3]->m_nameLabel->text(), gui::escapeMarkup("Lan <b>Ruo"));
}

TEST_F(PartnerChangePopupTest, TheAreasAroundTheListAndTheBackKeyClose) {
    PartnerChangePopup* p = open(HeroStatus::Team, 2);
    ASSERT_NE(p, nullptr);
    // The list scrolls in its own clip, under the frame's title; the areas above and below it
    // lie outside that clip and still take their taps.
    engine::GameObject* list = p->gameObject()->findPath("List");
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->getComponent<gui::UIPanel>(), nullptr);
    EXPECT_TRUE(list->getComponent<gui::UIPanel>()->hasClipping());
    ASSERT_TRUE(tapAt(*p->gameObject(), "TopClick"));
    frames(3);
    EXPECT_EQ(popup(), nullptr);
    p = open(HeroStatus::Team, 2);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->onBackKey());
    frames(3);
    EXPECT_EQ(popup(), nullptr);
}

TEST_F(PartnerChangePopupTest, ATapSendsTheChangeOnceUntilTheNewTeamWhichCloses) {
    testserver::TestServer server;
    connectTo(server);
    if (HasFatalFailure()) return;
    net::NetManager& net = net::NetManager::Instance();
    int triggers = 0;
    auto counter = core::MsgManager::Instance().subscribe(
        core::MsgID::GUIDE_TRIGGER, [&](int32_t, const core::BundlePtr& b) {
            if (b && b->getValue<int>("trigger") == 50) ++triggers;
        });

    PartnerChangePopup* p = open(HeroStatus::Team, 2);
    ASSERT_NE(p, nullptr);
    engine::GameObject* wen = ui::ButtonBase::GetBtn("partnerchange_1");
    ASSERT_NE(wen, nullptr);
    ASSERT_TRUE(engine::tap(*wen));
    frames(2);
    ASSERT_TRUE(engine::tap(*wen));  // before the reply: nothing more goes out
    frames(2);
    EXPECT_EQ(triggers, 2);
    ASSERT_TRUE(server.waitForFrames(1));
    // A refusal keeps the popup open and lets the player try again.
    core::MsgManager::Instance().SendMsg(core::MsgID::ON_SERVER_ERROR);
    frames(2);
    ASSERT_EQ(popup(), p);
    EXPECT_FALSE(p->changePending());
    ASSERT_TRUE(engine::tap(*ui::ButtonBase::GetBtn("partnerchange_2")));
    frames(2);
    EXPECT_TRUE(p->changePending());
    ASSERT_TRUE(server.waitForFrames(2));
    net.Update(0.1);
    auto sent = server.frames();
    ASSERT_EQ(sent.size(), 2u);
    auto first = sent[0].as<module_hero::PBMsgSetHeroTeamReq>();
    auto second = sent[1].as<module_hero::PBMsgSetHeroTeamReq>();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(std::pair(first->pack_pos(), first->team_pos()), std::pair(3, 2));
    EXPECT_EQ(std::pair(second->pack_pos(), second->team_pos()), std::pair(6, 2));

    core::MsgManager::Instance().SendMsg(core::MsgID::UPDATE_HERO_TEAM);
    frames(3);
    EXPECT_EQ(popup(), nullptr);
}

TEST_F(PartnerChangePopupTest, NoTeamOrNoSlotSendsNothing) {
    testserver::TestServer server;
    connectTo(server);
    if (HasFatalFailure()) return;
    net::NetManager& net = net::NetManager::Instance();
    engine::LogCapture log;

    // No "hero": the rows are there, a tap only logs and the popup stays.
    manager().ShowPopup(PartnerChangePopup::kPath, core::Bundle::create());
    frames(3);
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(popup()->heroState(), HeroStatus::Idle);
    ASSERT_TRUE(engine::tap(*ui::ButtonBase::GetBtn("partnerchange_1")));
    frames(2);
    EXPECT_TRUE(log.contains("Only can set hero to team or support team."));
    ASSERT_NE(popup(), nullptr);
    popup()->onBackKey();
    frames(3);

    // A slot outside the team: refused and closed.
    ASSERT_NE(open(HeroStatus::Team, 6), nullptr);
    ASSERT_TRUE(engine::tap(*ui::ButtonBase::GetBtn("partnerchange_1")));
    frames(3);
    EXPECT_EQ(popup(), nullptr);
    net.Update(0.1);
    EXPECT_EQ(server.frameCount(), 0u);
}

}  // namespace
