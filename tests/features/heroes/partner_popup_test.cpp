// The roster popup from its shipped template, opened through the panel manager and driven by
// taps through hit testing: the tab it opens on, the hero page's three groups and their layout,
// refreshes on team and bag messages, locked slots, where row and card taps lead, and the soul
// combine's road from the confirmation (read by the test server) back to the fragments tab.
#include "engine/services.h"
#include "features/heroes/partner_popup.h"

#include <algorithm>

#include "core/msg_id.h"
#include "engine/component_types.h"
#include "app/hero_data/hero_team.h"
#include "features/heroes/hero_card.h"
#include "features/heroes/hero_dot_hooks.h"
#include "features/heroes/hero_handlers.h"
#include "features/heroes/hero_join_widgets.h"
#include "features/heroes/partner_fragment_page.h"
#include "features/heroes/partner_hero_join.h"
#include "features/shop/draw_card_one_panel.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "net/net_game_receive.h"
#include "net/net_manager.h"
#include "net/net_services.h"
#include "protocol/module_hero.pb.h"
#include "testing/client/label_layout.h"
#include "testing/server/test_server.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/widgets/button_base.h"

#include "popup_fixture.h"

namespace {

using features::heroes::HeroStatus;
using features::heroes::PagePartner;
using features::heroes::PartnerGroup;
using features::heroes::PartnerItem;
using features::heroes::PartnerPopup;
using Tab = PartnerPopup::TabIndex;

// The home screen as far as the roster needs it: it runs the "callback" it is opened with.
class HomeStandIn : public ui::PanelBase {
public:
    void initialize(const core::BundlePtr& bundle) override {
        if (bundle && bundle->contains("callback")) {
            if (auto callback = bundle->getValue<core::FCallBack>("callback")) callback();
        }
        PanelBase::initialize(bundle);
    }
};

nlohmann::json standIn(const char* name, const char* type = "PanelBase") {
    return nlohmann::json{{"name", name}, {"components", {{{"type", "UIPanel"}}, {{"type", type}}}}};
}

class PartnerPopupTest : public herowidgetstest::PopupTest {
protected:
    PartnerPopupTest() {
        core::LanguageUtil::Init(
            "Common_Num1OfNum2 = {0}/{1}\nHero_In_Team = Team\nHero_In_Support = Support\n"
            "Hero_In_Idle = Idle\nHero_In_IdleCount = {0} idle\nHero_Name_Evolution = {0}+{1}\n"
            "HeroInfo_Aptitude = apt {0}\nArena_Power = power {0}\nHeroDetail_Fate = opens at {0}\n"
            "Battle_StageUnlockLevel = level {0} needed\nHero_Fragment_Alert = cost {0}\n"
            "Soul_Enough_Combine = combine\n");
        engine::ComponentTypes::add<HomeStandIn>("HomeStandIn");
        for (const char* path : {"panels/HeroTeamPopup", "panels/HeroSupportPopup", "panels/HeroDetailInfoPopup"})
            engine::Templates::registerTemplate(path, standIn("StandIn"));
        engine::Templates::registerTemplate("panels/MainMenuPanel", standIn("Home", "HomeStandIn"));
        app::PlayerData& player = app::PlayerData::Instance();
        player.roleName = "Mei";
        player.level = 100;  // every slot open (no unlock table: each key needs level 100)
        player.heroPackageLimit = 40;
        // 1 the heroine, 2 Li (evolution 2), 3 Wen in the team; 4 Li and 5 Wen idle.
        own(1, 300101, 30, 5);
        own(2, 1001, 20, 6);
        own(3, 1002, 20, 7);
        own(4, 1001, 20, 8);
        own(5, 1002, 20, 9);
        setTeam({1, 2, 3});
        setSupport({});
    }
    ~PartnerPopupTest() override {
        engine::resetAllServices();
    }
    static void own(int pos, int heroId, int level, int time) {
        module_hero::PBHero hero;
        hero.set_pack_pos(pos);
        hero.mutable_base_info()->set_hero_id(heroId);
        hero.mutable_base_info()->set_hero_level(level);
        hero.mutable_base_info()->set_get_time(time);
        hero.mutable_fight_info()->set_power(1000 + pos);
        app::PlayerData::Instance().heroPackage[pos] = hero;
    }
    // Main team slots 0, 1, ... take the pack positions in order.
    static void setTeam(const std::vector<int>& poses) {
        module_hero::PBHeroTeamList team;
        for (size_t slot = 0; slot < poses.size(); ++slot) {
            auto* m = team.add_hero_team();
            m->set_team_pos(static_cast<int>(slot));
            m->set_pack_pos(poses[slot]);
            m->mutable_join_list();  // no bond active yet
        }
        app::PlayerData& player = app::PlayerData::Instance();
        player.heroTeam = std::make_unique<app::hero_data::HeroTeam>(team, &player.heroPackage);
    }
    static void setSupport(const std::vector<int>& poses) {
        module_hero::PBHeroSupportTeamList support;
        for (size_t slot = 0; slot < poses.size(); ++slot) {
            auto* s = support.add_support_team();
            s->set_team_pos(static_cast<int>(slot));
            s->set_pack_pos(poses[slot]);
        }
        app::PlayerData& player = app::PlayerData::Instance();
        player.heroSupportTeam =
            std::make_unique<app::hero_data::HeroSupportTeam>(support, &player.heroPackage);
    }
    PartnerPopup* open(core::BundlePtr bundle = nullptr) {
        manager().ShowPopup(PartnerPopup::kPath, std::move(bundle));
        frames(3);
        return popup();
    }
    PartnerPopup* openOn(Tab tab) {
        auto bundle = core::Bundle::create();
        bundle->setValue("index", static_cast<int>(tab));
        return open(bundle);
    }
    static PartnerPopup* popup() { return dynamic_cast<PartnerPopup*>(manager().CheckPanelBase(PartnerPopup::kPath)); }
    static ui::PanelBase* openPanel(const char* path) { return manager().CheckPanelBase(path); }
    static bool checked(engine::GameObject* tab) { return tab->getComponent<ui::UIRadioButton>()->isChecked(); }
    static std::vector<int> positions(const std::vector<engine::Ref<PartnerItem>>& rows) {
        std::vector<int> out;
        for (const auto& r : rows) out.push_back(r->HeroPos());
        return out;
    }
    static float y(PartnerGroup* group) { return group->transform().localPosition().y; }
    static std::string text(const engine::Ref<gui::UILabel>& label) { return label->text(); }
};

TEST_F(PartnerPopupTest, OpensOnTheHeroPageUnlessTheBundleNamesATab) {
    PartnerPopup* p = open();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->tabIndex(), Tab::Partner);
    EXPECT_TRUE(checked(p->m_tabPartner.get()));
    EXPECT_FALSE(checked(p->m_tabLot.get()));
    EXPECT_TRUE(p->m_partnerPartner->mInited);
    EXPECT_FALSE(p->m_partnerFragment->gameObject()->activeSelf());  // never shown: not built
    EXPECT_FALSE(p->m_partnerLot->mInited);
    const int builds = p->m_partnerPartner->builds();

    // The tab already shown rebuilds nothing; another tab shows its page and hides the first.
    ASSERT_TRUE(tapAt(*p->gameObject(), "Tabs/Partner"));
    EXPECT_EQ(p->m_partnerPartner->builds(), builds);
    ASSERT_TRUE(tapAt(*p->gameObject(), "Tabs/Set"));
    EXPECT_EQ(p->tabIndex(), Tab::Set);
    EXPECT_TRUE(checked(p->m_tabSet.get()));
    EXPECT_FALSE(checked(p->m_tabPartner.get()));
    EXPECT_EQ(p->m_partnerPartner->transform().localScale().x, 0.0f);
    EXPECT_EQ(p->m_partnerSet->transform().localScale().x, 1.0f);

    // "index" 3 opens the bond page, with its team bonds shown first.
    ASSERT_TRUE(tapAt(*p->gameObject(), "Close"));
    EXPECT_EQ(popup(), nullptr);
    setTeam({1, 2});  // the heroine and Li: Wen (idle) would complete both their bonds
    engine::LogCapture log;
    p = openOn(Tab::Lot);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->tabIndex(), Tab::Lot);
    EXPECT_TRUE(checked(p->m_tabLot.get()));
    EXPECT_TRUE(p->m_partnerLot->mInited);
    EXPECT_EQ(p->m_partnerLot->tabIndex(), features::heroes::PartnerHeroJoin::TabIndex::TabJoin);
    EXPECT_EQ(p->m_partnerLot->joinSimples().size(), 2u);
    EXPECT_FALSE(p->m_partnerPartner->mInited);
    // The advice tab builds its rows from the shipped row template.
    ASSERT_TRUE(tapAt(*p->gameObject(), "Pages/Lot/Tabs/Advice"));
    frames(3);
    EXPECT_EQ(p->m_partnerLot->tabIndex(), features::heroes::PartnerHeroJoin::TabIndex::TabAdvice);
    ASSERT_EQ(p->m_partnerLot->adviceDatas().size(), 1u);
    EXPECT_EQ(p->m_partnerLot->adviceDatas()[0].heroId, 1002);
    auto rows = p->m_partnerLot->m_adviceParent->gameObject()
                    ->getComponentsInChildren<features::heroes::HeroJoinAdvice>();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->data().heroId, 1002);
    EXPECT_FALSE(log.contains(engine::LogLevel::Error, "")) << log.text();
}

TEST_F(PartnerPopupTest, GroupsStackBelowEachOtherAndFollowTeamAndBagMessages) {
    PartnerPopup* p = open();
    ASSERT_NE(p, nullptr);
    PagePartner& page = *p->m_partnerPartner;
    EXPECT_EQ(text(page.m_heroPackSize), "4/40");  // the heroine is not counted
    ASSERT_NE(page.teamGroup(), nullptr);
    EXPECT_EQ(page.teamGroup()->gameObject()->name(), "TeamGroup");
    EXPECT_EQ(positions(page.teamRows()), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(page.teamGroup()->GroupHeight(), 337);
    EXPECT_EQ(page.teamGroup()->m_frame->height(), 337);
    EXPECT_EQ(text(page.teamGroup()->m_num), "3/6");  // level 100 opens all six slots
    EXPECT_EQ(page.teamRows()[1]->transform().localPosition(), engine::Vec3(145, 0, 0));
    EXPECT_EQ(page.teamRows()[2]->transform().localPosition(), engine::Vec3(-145, -155, 0));
    EXPECT_EQ(page.supportGroup(), nullptr);
    // Idle: Wen (colour 4) before Li (colour 3), 377 below the team group.
    ASSERT_NE(page.idleGroup(), nullptr);
    EXPECT_EQ(positions(page.idleRows()), (std::vector<int>{5, 4}));
    EXPECT_EQ(text(page.idleGroup()->m_num), "2 idle");
    EXPECT_EQ(y(page.idleGroup()), 30 - 377);

    const PartnerItem& heroine = *page.teamRows()[0];
    EXPECT_EQ(text(heroine.m_nameLabel), "Mei");
    EXPECT_EQ(text(heroine.m_levelLabel), "30");
    EXPECT_EQ(text(heroine.m_powerLabel), "power 1001");
    EXPECT_EQ(text(heroine.m_aptitudeLabel), "apt 12");
    EXPECT_EQ(text(page.teamRows()[1]->m_nameLabel), "Li+2");
    ASSERT_NE(page.teamRows()[2]->card(), nullptr);
    EXPECT_EQ(page.teamRows()[2]->card()->heroId(), 1002);

    // A support member appears: its group stands between the two.
    setSupport({4});
    core::MsgManager::Instance().SendMsg(core::MsgID::UPDATE_HERO_SUPPORTTEAM);
    ASSERT_NE(page.supportGroup(), nullptr);
    EXPECT_TRUE(page.supportGroup()->gameObject()->activeSelf());
    EXPECT_EQ(positions(page.supportRows()), (std::vector<int>{4}));
    EXPECT_EQ(y(page.supportGroup()), 30 - 377);
    EXPECT_EQ(y(page.idleGroup()), 30 - 377 - 40 - 182);
    EXPECT_EQ(text(page.idleGroup()->m_num), "1 idle");

    // The main team changes (UPDATE_HERO_TEAM alone): the rows follow, the support group goes.
    setSupport({});
    setTeam({1, 2});
    core::MsgManager::Instance().SendMsg(core::MsgID::UPDATE_HERO_TEAM);
    EXPECT_EQ(positions(page.teamRows()), (std::vector<int>{1, 2}));
    EXPECT_EQ(page.teamGroup()->GroupHeight(), 182);
    EXPECT_FALSE(page.supportGroup()->gameObject()->activeSelf());
    EXPECT_EQ(positions(page.idleRows()), (std::vector<int>{3, 5, 4}));  // Wen 3 obtained first
    EXPECT_EQ(text(page.idleGroup()->m_num), "3 idle");
    EXPECT_EQ(y(page.idleGroup()), 30 - 40 - 182);
    EXPECT_EQ(static_cast<int>(page.teamGroup()->m_itemRoot->gameObject()->getComponentsInChildren<PartnerItem>().size()), 2);

    // A bag change with every hero in the team: no idle group.
    app::PlayerData::Instance().heroPackage.erase(4);
    app::PlayerData::Instance().heroPackage.erase(5);
    setTeam({1, 2, 3});
    core::MsgManager::Instance().SendMsg(core::MsgID::HERO_BAG_UPDATE);
    EXPECT_FALSE(page.idleGroup()->gameObject()->activeSelf());
    EXPECT_EQ(text(page.m_heroPackSize), "2/40");
}

TEST_F(PartnerPopupTest, GroupTitlesAndRowTextsDoNotCoverEachOther) {
    // The shipped texts, whose title and count are longer than the test's own.
    core::LanguageUtil::clearInstance();
    core::LanguageUtil::Init(
        "Common_Num1OfNum2 = {0}/{1}\nHero_In_Team = In the team\nHero_In_Idle = Resting\n"
        "Hero_In_IdleCount = {0}\nHero_Name_Evolution = {0} +{1}\nHeroInfo_Aptitude = Aptitude {0}\n"
        "Arena_Power = Power {0}\n");
    app::PlayerData::Instance().roleName = "Noble Consort Zhen";  // the longest sample name
    PartnerPopup* p = open();
    ASSERT_NE(p, nullptr);
    PagePartner& page = *p->m_partnerPartner;
    ASSERT_NE(page.teamGroup(), nullptr);
    frames(2);
    EXPECT_EQ(testclient::overlappingTexts(*p->gameObject()), std::vector<std::string>{});
    // Each group's rows hang below its title bar.
    for (PartnerGroup* group : {page.teamGroup(), page.idleGroup()}) {
        ASSERT_NE(group, nullptr);
        const auto title = testclient::drawnText(*group->m_numLabel, p->transform());
        ASSERT_TRUE(title) << group->gameObject()->name();
        // The title and its count read as two words apart.
        const auto count = testclient::drawnText(*group->m_num, p->transform());
        ASSERT_TRUE(count);
        EXPECT_GE(count->left - title->right, 10) << title->text << " / " << count->text;
        for (const PartnerItem* row : group->m_itemRoot->gameObject()->getComponentsInChildren<PartnerItem>()) {
            const auto name = testclient::drawnText(*row->m_nameLabel, p->transform());
            ASSERT_TRUE(name);
            EXPECT_LT(name->top, title->bottom) << row->gameObject()->path();
            // The title line stands above the rows' cards, not across them.
            const gui::Corners card =
                row->gameObject()->getComponent<gui::UIWidget>()->worldCorners();
            const float cardTop = p->transform().inverseTransformPoint(card[2]).y;
            EXPECT_GE(title->bottom, cardTop) << row->gameObject()->path();
            EXPECT_GE(count->bottom, cardTop) << row->gameObject()->path();
            // The orientation mark stands beside the name, not over it.
            engine::GameObject* mark = row->gameObject()->findPath("Filled/Orientation/Ring");
            const gui::Corners ring = mark->getComponent<gui::UIWidget>()->worldCorners();
            EXPECT_LE(name->right, p->transform().inverseTransformPoint(ring[0]).x) << name->text;
        }
    }
}

TEST_F(PartnerPopupTest, RowAndCardTapsLeadToTheTeamPanelTheSupportPopupOrTheDetails) {
    setSupport({4});
    PartnerPopup* p = open();
    ASSERT_NE(p, nullptr);
    PagePartner& page = *p->m_partnerPartner;

    // The card of a team row: the details of that hero; the roster stays.
    ASSERT_TRUE(tapAt(*page.teamRows()[1]->gameObject(), "Card"));
    ui::PanelBase* details = openPanel("panels/HeroDetailInfoPopup");
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->bundle()->getValue<int>("packpos"), 2);
    EXPECT_EQ(details->bundle()->getValue<int>("btntype"), 1);
    EXPECT_NE(popup(), nullptr);
    manager().ClosePopup("panels/HeroDetailInfoPopup");
    frames(2);

    // A support row: the support popup, without a bundle, over the roster.
    ASSERT_TRUE(engine::tap(*page.supportRows()[0]->gameObject()));
    frames(2);
    ui::PanelBase* support = openPanel("panels/HeroSupportPopup");
    ASSERT_NE(support, nullptr);
    EXPECT_EQ(support->bundle(), nullptr);
    EXPECT_NE(popup(), nullptr);
    manager().ClosePopup("panels/HeroSupportPopup");
    frames(2);

    // An idle row: the team panel on its information view, no slot, and the roster closes.
    ASSERT_TRUE(engine::tap(*page.idleRows()[0]->gameObject()));
    frames(2);
    ui::PanelBase* team = openPanel("panels/HeroTeamPopup");
    ASSERT_NE(team, nullptr);
    EXPECT_FALSE(team->bundle()->contains("teamPos"));
    EXPECT_EQ(team->bundle()->getValue<int>("type"), 1);
    EXPECT_EQ(popup(), nullptr);
    manager().ClosePopup("panels/HeroTeamPopup");
    frames(2);

    // A team row: the team panel at the row's slot.
    p = open();
    ASSERT_TRUE(engine::tap(*p->m_partnerPartner->teamRows()[2]->gameObject()));
    frames(2);
    team = openPanel("panels/HeroTeamPopup");
    ASSERT_NE(team, nullptr);
    EXPECT_EQ(team->bundle()->getValue<int>("teamPos"), 2);
    EXPECT_EQ(popup(), nullptr);
}

TEST_F(PartnerPopupTest, SlotsAboveThePlayersLevelAreLockedAndRowsWithoutAHeroOpenNothing) {
    app::PlayerData::Instance().level = 50;
    PartnerPopup* p = open();
    ASSERT_NE(p, nullptr);
    PagePartner& page = *p->m_partnerPartner;
    const PartnerItem& open0 = *page.teamRows()[0];
    PartnerItem& locked = *page.teamRows()[1];
    EXPECT_FALSE(open0.locked());
    EXPECT_TRUE(locked.locked());
    EXPECT_EQ(locked.unlockLevel(), 100);
    EXPECT_FALSE(page.idleRows()[0]->locked());  // idle rows never lock
    // Both taps on a locked row only toast the level it needs.
    ASSERT_TRUE(engine::tap(*locked.gameObject()));
    frames(2);
    locked.onClick();
    frames(2);
    EXPECT_EQ(ui::ToastManager::Instance().toasts().size(), 2u);
    bool said = false;
    for (auto* label : ui::ToastManager::Instance().toasts()[0]->getComponentsInChildren<gui::UILabel>())
        said = said || label->text() == "level 100 needed";
    EXPECT_TRUE(said);
    EXPECT_EQ(openPanel("panels/HeroTeamPopup"), nullptr);
    EXPECT_EQ(openPanel("panels/HeroDetailInfoPopup"), nullptr);

    // A row whose hero left the package shows the empty slot and opens nothing.
    app::PlayerData::Instance().heroPackage.erase(2);
    core::MsgManager::Instance().SendMsg(core::MsgID::HERO_BAG_UPDATE);
    EXPECT_TRUE(locked.m_emptyGo->activeSelf());
    EXPECT_EQ(text(locked.m_descLabel), "opens at 100");
    EXPECT_EQ(locked.m_emptyIcon->spriteName(), "icon_suo");
    EXPECT_EQ(locked.m_emptyIcon->width(), 64);
    EXPECT_EQ(locked.HeroPos(), -1);
    app::PlayerData::Instance().level = 100;
    core::MsgManager::Instance().SendMsg(core::MsgID::HERO_BAG_UPDATE);
    EXPECT_FALSE(locked.locked());
    EXPECT_EQ(locked.m_emptyIcon->spriteName(), "icon_huang_jiahao");
    EXPECT_EQ(text(locked.m_descLabel), "");
    page.ClickTeamItem(locked);
    page.ClickHeroItem(locked);
    frames(2);
    EXPECT_EQ(openPanel("panels/HeroTeamPopup"), nullptr);
    EXPECT_EQ(openPanel("panels/HeroDetailInfoPopup"), nullptr);
    EXPECT_NE(popup(), nullptr);
}

TEST_F(PartnerPopupTest, TheFragmentsDotAndPageFollowTheirMessagesOnlyOnceShown) {
    features::heroes::heroDotHooks().getSoulCombineState = [] { return true; };
    module_props::PBPropsGrid2 grid;
    grid.set_pos(7);
    grid.mutable_props()->mutable_props_info()->set_props_info_id(41002);
    grid.mutable_props()->mutable_props_info()->set_props_num(3);
    app::PlayerData::Instance().soulPackage[7] = grid;
    PartnerPopup* p = open();
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->redDotFragment(), nullptr);
    EXPECT_TRUE(p->redDotFragment()->activeSelf());
    auto dot = core::Bundle::create();
    dot->setValue("mainmenu", false);
    core::MsgManager::Instance().SendMsg(core::MsgID::MAINMENU_HEROS_DOT, dot);
    EXPECT_FALSE(p->redDotFragment()->activeSelf());
    core::MsgManager::Instance().SendMsg(core::MsgID::MAINMENU_HEROS_DOT);  // no bundle: kept
    EXPECT_FALSE(p->redDotFragment()->activeSelf());

    // A bag change before the fragments tab was shown builds nothing; the first showing then
    // makes one tile per soul.
    app::PlayerData::Instance().soulPackage[8] = grid;
    app::PlayerData::Instance().soulPackage[8].set_pos(8);
    core::MsgManager::Instance().SendMsg(core::MsgID::PACK_UPDATE);
    EXPECT_TRUE(p->m_partnerFragment->items().empty());
    ASSERT_TRUE(tapAt(*p->gameObject(), "Tabs/Fragment"));
    frames(4);
    EXPECT_EQ(p->m_partnerFragment->items().size(), 2u);
    app::PlayerData::Instance().soulPackage.erase(8);
    core::MsgManager::Instance().SendMsg(core::MsgID::PACK_UPDATE);
    EXPECT_EQ(p->m_partnerFragment->items().size(), 1u);
}

// The tiles cover nearly the whole list: a drag that begins on one scrolls the list.
TEST_F(PartnerPopupTest, ADragThatBeginsOnASoulTileScrollsTheSoulList) {
    for (int pos = 1; pos <= 12; ++pos) {
        module_props::PBPropsGrid2 grid;
        grid.set_pos(pos);
        grid.mutable_props()->mutable_props_info()->set_props_info_id(41002);
        grid.mutable_props()->mutable_props_info()->set_props_num(pos);
        app::PlayerData::Instance().soulPackage[pos] = grid;
    }
    PartnerPopup* p = openOn(Tab::Fragment);
    ASSERT_NE(p, nullptr);
    frames(8);
    ASSERT_EQ(p->m_partnerFragment->items().size(), 12u);
    engine::Transform* content = p->m_partnerFragment->m_itemRoot.get();
    const float before = content->localPosition().y;
    ASSERT_TRUE(engine::drag(*p->m_partnerFragment->items()[2]->gameObject(), {0, 120}, 4));
    frames(6);  // the queued touches play out
    EXPECT_GT(content->localPosition().y, before + 50);
}

TEST_F(PartnerPopupTest, ASoulCombineShowsTheNewHeroAndComesBackOnTheFragmentsTab) {
    testserver::TestServer server;
    features::heroes::installHeroHandlers();
    // The server answers the combine with the new hero (Wen at 9) and the combine's result.
    server.answer(module_hero::ID_HERO_COMPOSE_REQ, [](const testserver::ClientFrame&) {
        module_hero::PBMsgHeroNotify notice;
        auto* entry = notice.add_notify();
        entry->set_type(module_define::E_NOTIFY_ADD);
        entry->mutable_hero()->set_pack_pos(9);
        entry->mutable_hero()->mutable_base_info()->set_hero_id(1002);
        module_hero::PBMsgHeroComposeRes res;
        res.set_hero_pos(9);
        return std::vector<std::string>{testserver::TestServer::frame(module_hero::ID_HERO_NOTIFY, notice),
                                        testserver::TestServer::frame(module_hero::ID_HERO_COMPOSE_RES, res)};
    });
    connectTo(server);
    if (HasFatalFailure()) return;
    // The card draw's single-card screen plays the obtain animation, as in the game.
    features::shop::registerDrawCardOnePanel();
    bool shown = false;
    features::heroes::partnerPopupServices().showObtainCardAnim =
        [&shown](int heroId, core::FCallBack call, int heroPos, bool isPet) {
            shown = true;
            features::shop::DrawCardOnePanel::showObtainCardAnim(heroId, std::move(call), heroPos,
                                                                 isPet);
        };
    setTeam({1});
    app::PlayerData::Instance().heroPackage.erase(3);
    app::PlayerData::Instance().heroPackage.erase(5);
    module_props::PBPropsGrid2 grid;  // 30 of Wen's 30 souls, and no Wen owned
    grid.set_pos(7);
    grid.mutable_props()->mutable_props_info()->set_props_info_id(41002);
    grid.mutable_props()->mutable_props_info()->set_props_num(30);
    app::PlayerData::Instance().soulPackage[7] = grid;

    manager().ChangePanel("panels/MainMenuPanel");  // the roster opens over the home screen
    frames(3);
    PartnerPopup* p = open();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(tapAt(*p->gameObject(), "Tabs/Fragment"));
    frames(2);
    ASSERT_EQ(p->m_partnerFragment->items().size(), 1u);
    ASSERT_TRUE(engine::tap(*p->m_partnerFragment->items()[0]->gameObject()));
    frames(6);
    ui::PanelBase* alert = nullptr;
    for (auto* panel : manager().alertRoot()->gameObject()->getComponentsInChildren<ui::PanelBase>())
        if (panel->transform().parent() == manager().alertRoot()) alert = panel;
    ASSERT_NE(alert, nullptr);
    ASSERT_TRUE(tapAt(*alert->gameObject(), "offset/ButtonOK"));
    ASSERT_TRUE(server.waitForFrames(1));
    auto combine = server.frames()[0].as<module_hero::PBMsgHeroComposeReq>();
    ASSERT_NE(combine, nullptr);
    EXPECT_EQ(combine->soul_pos(), 7);
    EXPECT_EQ(combine->compose_type(), 1);
    app::PlayerData::Instance().soulPackage.clear();  // the server's bag notice, as the bag applies it
    ASSERT_TRUE(server.waitIdle());
    for (int i = 0; i < 20; ++i) {
        net::NetManager::Instance().Update(0.05);
        if (shown) break;
        frames(1);
    }
    ASSERT_TRUE(shown) << "no obtain animation";
    // Both pages were refreshed before the scene changes (which closes the roster).
    EXPECT_TRUE(p->m_partnerFragment->items().empty());
    EXPECT_EQ(positions(p->m_partnerPartner->idleRows()), (std::vector<int>{9, 2, 4}));
    frames(12);
    EXPECT_EQ(popup(), nullptr);
    auto* obtained = manager().currentScene()->getComponent<features::shop::DrawCardOnePanel>();
    ASSERT_NE(obtained, nullptr);
    EXPECT_EQ(obtained->heroId(), 1002);
    EXPECT_EQ(obtained->heroPos(), 9);
    ASSERT_NE(obtained->card(), nullptr);
    EXPECT_EQ(obtained->card()->heroId(), 1002);

    // Its return button: the home screen, which reopens the roster on the fragments tab.
    ASSERT_TRUE(tapAt(*obtained->gameObject(), "Return"));
    frames(12);
    PartnerPopup* again = popup();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->tabIndex(), Tab::Fragment);
    EXPECT_TRUE(checked(again->m_tabFragment.get()));
}

TEST_F(PartnerPopupTest, ACombineResultForAnUnknownPositionOnlyRefreshes) {
    PartnerPopup* p = open();
    ASSERT_NE(p, nullptr);
    bool shown = false;
    features::heroes::partnerPopupServices().showObtainCardAnim =
        [&shown](int, core::FCallBack, int, bool) { shown = true; };
    auto res = std::make_shared<module_hero::PBMsgHeroComposeRes>();
    res->set_hero_pos(42);
    auto bundle = core::Bundle::create();
    bundle->setValue("res", std::shared_ptr<const module_hero::PBMsgHeroComposeRes>(res));
    core::MsgManager::Instance().SendMsg(core::MsgID::SOUL_COMBINE_FINISHED, bundle);
    core::MsgManager::Instance().SendMsg(core::MsgID::SOUL_COMBINE_FINISHED);  // no bundle at all
    EXPECT_FALSE(shown);
    EXPECT_NE(popup(), nullptr);
}

TEST(PartnerIdleOrder, ColourThenLevelThenTimeThenPackPosition) {
    // Without hero records every colour is the lowest: level, time and position decide.
    auto hero = [](int pos, int level, int time) {
        module_hero::PBHero h;
        h.set_pack_pos(pos);
        h.mutable_base_info()->set_hero_id(999999);
        h.mutable_base_info()->set_hero_level(level);
        h.mutable_base_info()->set_get_time(time);
        return h;
    };
    std::vector<module_hero::PBHero> heroes{hero(4, 10, 5), hero(2, 20, 9), hero(3, 10, 5), hero(1, 10, 1)};
    for (const auto& a : heroes) EXPECT_FALSE(PagePartner::idleBefore(a, a));
    std::sort(heroes.begin(), heroes.end(), PagePartner::idleBefore);
    std::vector<int> order;
    for (const auto& h : heroes) order.push_back(h.pack_pos());
    EXPECT_EQ(order, (std::vector<int>{2, 1, 3, 4}));
}

}  // namespace
