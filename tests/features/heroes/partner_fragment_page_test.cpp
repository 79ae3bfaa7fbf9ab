// The soul fragments page: the order of the souls, the tiles' places and progress, the
// heroine's own soul, refreshes that fit the tiles (also during the first build), and the
// guarded combine confirmed in the alert and read by the test server.
#include "engine/services.h"
#include "features/heroes/partner_fragment_page.h"

#include "core/msg_id.h"
#include "features/heroes/hero_card.h"
#include "features/wardrobe/pets.h"
#include "ui/framework/dialogs/toast.h"
#include "gui/label.h"
#include "net/net_game_receive.h"
#include "net/net_manager.h"
#include "net/net_services.h"
#include "testing/server/test_server.h"
#include "ui/widgets/button_base.h"
#include "ui/widgets/experience_bar.h"

#include "popup_fixture.h"

namespace {

using features::heroes::PartnerFragmentPage;
using features::heroes::PFragItem;

// A fixture that owns one page and fills the PlayerData singleton the page reads. A test adds
// souls, calls SetVisiable(true) to start the build, runs frames until the tiles exist, and then
// inspects items() or clicks. After a later data change it calls RefreshData. The destructor
// resets the services, since the singletons would otherwise carry heroes, souls and panels into
// the next test.
class FragmentPageTest : public herowidgetstest::PopupTest {
protected:
    FragmentPageTest() {
        core::LanguageUtil::Init(
            "Common_Num1OfNum2 = {0}/{1}\nSoul_Enough_Combine = combine\n"
            "Soul_Enough_Evolution = evolve\nHero_Fragment_Alert = cost {0}\n"
            "Hero_Evo_Team_Limit = team only\nHero_Name_Evolution = {0}+{1}\n");
        // With these two heroes, Li (1001, souls 41001) counts as owned, while Wen (souls 41002)
        // does not.
        ownHero(1, 300101);
        ownHero(5, 1001);
        page = makePage();
    }
    ~FragmentPageTest() override {
        engine::resetAllServices();
    }
    // Stores the hero under the same number it carries as pack_pos, so a second call with that
    // position replaces the first hero.
    static void ownHero(int pos, int heroId) {
        module_hero::PBHero hero;
        hero.set_pack_pos(pos);
        hero.mutable_base_info()->set_hero_id(heroId);
        app::PlayerData::Instance().heroPackage[pos] = hero;
    }
    // The position is both the map key and the grid's own pos, and a later call for it overwrites
    // the grid. With pos 7 the instance id is 907, so code that mixes up the two ids finds no soul
    // configuration.
    static void soul(int pos, int soulId, int count) {
        module_props::PBPropsGrid2 grid;
        grid.set_pos(pos);
        auto* info = grid.mutable_props()->mutable_props_info();
        info->set_props_id(900 + pos);  // the instance id, never a configuration id
        info->set_props_info_id(soulId);
        info->set_props_num(count);
        app::PlayerData::Instance().soulPackage[pos] = grid;
    }
    // Replaces the whole package, so n is the exact number of tiles to expect. souls(3) leaves
    // positions 1 to 3 holding 1, 2 and 3 of the same unowned soul, all short of the 30 a combine
    // needs.
    static void souls(int n) {
        app::PlayerData::Instance().soulPackage.clear();
        for (int i = 1; i <= n; ++i) soul(i, 41002, i);
    }
    // Builds the smallest tree the page works with. The tile template hangs under the page object
    // and not under Root, so counting the tiles below Root does not include it. Each call gives an
    // independent page, which the refresh test uses to start a second build.
    PartnerFragmentPage* makePage() {
        engine::GameObject* go = engine::GameObject::create("Fragments", popupLayer());
        auto* p = go->addComponent<PartnerFragmentPage>();
        engine::GameObject* tpl = engine::GameObject::create("Tile", go);
        // The template is switched off so that it does not show up as a tile itself.
        tpl->setActive(false);
        auto* tile = tpl->addComponent<PFragItem>();
        tile->m_itemParent = &engine::GameObject::create("Card", tpl)->transform();
        tile->m_nameLabel = engine::GameObject::create("Name", tpl)->addComponent<gui::UILabel>();
        tile->m_progressLabel = engine::GameObject::create("Progress", tpl)->addComponent<gui::UILabel>();
        tile->m_redDot = engine::GameObject::create("Dot", tpl);
        p->m_item = tile;
        p->m_itemRoot = &engine::GameObject::create("Root", go)->transform();
        return p;
    }
    engine::GameObject* popupLayer() { return nullptr; }
    // Pack positions identify the souls in an expected order, because several grids in a test
    // share one soul id.
    std::vector<int> shownOrder() const {
        std::vector<int> out;
        for (const auto& g : page->souls()) out.push_back(g.pos());
        return out;
    }
    // Counts what hangs under the root instead of reading items(), so a tile dropped from the list
    // but left in the tree is noticed.
    int liveTiles() const {
        return static_cast<int>(page->m_itemRoot->gameObject()->getComponentsInChildren<PFragItem>(true).size());
    }

    PartnerFragmentPage* page = nullptr;
};

TEST_F(FragmentPageTest, SoulsSortFinishedFirstThenNotOwnedThenColourCountAndAptitude) {
    soul(1, 41002, 29);  // Wen, not owned, 29 of 30
    soul(2, 41001, 30);  // Li, owned, finished
    soul(3, 41001, 0);
    soul(4, 41001, 5);   // owned, unfinished
    soul(5, 41002, 12);
    soul(6, 45000, 30);  // a pet soul: not on the hero page
    // Sorting needs neither a visible page nor tiles, so the list is filled directly and no frames
    // are run.
    page->SetAllSoul();
    // Position 2 leads as finished. Of the unfinished, Wen's souls come first with 29 before 12
    // (1, 5), then Li's with 5 before 0 (4, 3). Position 6 drops out.
    EXPECT_EQ(shownOrder(), (std::vector<int>{2, 1, 5, 4, 3}));
}

TEST_F(FragmentPageTest, TilesStandTwoToALineAndTellCombineFromEvolution) {
    // The index counts from zero: 3 is the right tile of the second line, one step of 155 down,
    // and 4 begins the third line at twice that.
    EXPECT_EQ(PartnerFragmentPage::tilePosition(3), engine::Vec3(143.5f, -155, 0));
    EXPECT_EQ(PartnerFragmentPage::tilePosition(4), engine::Vec3(-143.5f, -310, 0));
    soul(1, 41002, 30);  // not owned, enough: combine
    soul(2, 41001, 25);  // owned (needs 20 to evolve): evolve
    soul(3, 41002, 3);
    soul(4, 40010, 1);   // the heroine's own soul
    page->SetVisiable(true);
    // Tiles are made two at a time over several frames, so the build has to end before the items
    // can be indexed.
    frames(4);
    ASSERT_EQ(page->items().size(), 4u);
    auto text = [&](int i) { return page->items()[static_cast<size_t>(i)]->m_progressLabel->text(); };
    auto dot = [&](int i) { return page->items()[static_cast<size_t>(i)]->m_redDot->activeSelf(); };
    EXPECT_EQ(text(0), "combine");
    EXPECT_TRUE(dot(0));
    // Unfinished: the not-owned Wen first, then the owned ones by item colour.
    EXPECT_EQ(text(1), "3/30");
    EXPECT_EQ(text(2), "1/20");  // the heroine's soul counts towards her evolution
    // 25 souls pass the 20 needed to evolve, which sets the text, yet the tile stays behind the
    // unfinished ones and gets no red dot. Having enough to evolve is therefore not what the sort
    // calls finished; in the sorting test 30 of this soul come first.
    EXPECT_EQ(text(3), "evolve");
    EXPECT_FALSE(dot(3));
    // The heroine is male (300101, gender 1): her soul shows him, and the table stays as read.
    const PFragItem* heroine = page->items()[2].get();
    EXPECT_EQ(heroine->HeroID(), 300101);
    auto table = config::ProtoManager::Instance().getProto<app::hero_data::SoulConfig>();
    // The table is shared through the singleton, so writing the swapped hero id into its record
    // would change it for other readers too.
    EXPECT_EQ(table->getRecord(40010)->heroid(), 300201);
    EXPECT_NE(ui::ButtonBase::GetBtn("partner_fragment_item_4"), nullptr);
}

TEST_F(FragmentPageTest, RefreshesFitTheTilesAlsoDuringTheFirstBuild) {
    souls(5);
    page->SetVisiable(true);
    frames(4);
    ASSERT_EQ(page->items().size(), 5u);
    // Kept to compare identity: a refresh has to reuse the tiles that still fit instead of
    // rebuilding them.
    const auto first = page->items()[0];
    souls(3);
    page->RefreshData();
    // No frames run between RefreshData and the checks: once the first build is over, both
    // shrinking and growing take effect at once.
    EXPECT_EQ(page->items().size(), 3u);
    EXPECT_EQ(page->items()[0], first);
    EXPECT_EQ(liveTiles(), 3);
    souls(6);
    page->RefreshData();
    EXPECT_EQ(page->items().size(), 6u);
    EXPECT_EQ(liveTiles(), 6);
    // Index 5 is the last of the tiles added by growing from 3 to 6, so this shows that added
    // tiles are placed as well.
    EXPECT_EQ(page->items()[5]->transform().localPosition(), PartnerFragmentPage::tilePosition(5));

    // A refresh while the first build still makes tiles: one tile per soul in the end.
    auto* other = makePage();
    souls(7);
    other->SetVisiable(true);  // two tiles now, the rest two a frame
    souls(4);
    // Two of seven tiles exist when the list shrinks to four. The running build must neither stop
    // at two nor go on to seven.
    other->RefreshData();
    // The old build would need three more frames for its five missing tiles, so six are enough for
    // any surplus tile to appear.
    frames(6);
    EXPECT_EQ(other->items().size(), 4u);
    EXPECT_EQ(static_cast<int>(other->m_itemRoot->gameObject()->getComponentsInChildren<PFragItem>(true).size()), 4);
}

TEST_F(FragmentPageTest, ACombineIsConfirmedSentOnceAndCancelSendsNothing) {
    testserver::TestServer server;
    connectTo(server);
    // A fatal failure inside connectTo returns from that helper alone, so the test has to stop
    // itself here.
    if (HasFatalFailure()) return;

    soul(7, 41002, 30);
    page->SetVisiable(true);
    frames(2);
    ASSERT_EQ(page->items().size(), 1u);
    PFragItem* tile = page->items()[0].get();

    // The alert on screen, if any.
    auto alert = [&]() -> ui::PanelBase* {
        // Panels nested inside an alert are found too; the parent check keeps the one standing
        // directly under the alert root.
        for (auto* panel : manager().alertRoot()->gameObject()->getComponentsInChildren<ui::PanelBase>())
            if (panel->gameObject()->transform().parent() == manager().alertRoot()) return panel;
        return nullptr;
    };
    tile->onClick();
    frames(6);
    ASSERT_NE(alert(), nullptr);
    ASSERT_TRUE(tapAt(*alert()->gameObject(), "offset/ButtonCancel"));
    frames(8);
    // Opening and cancelling the alert must leave the guard unset, or the next click would be
    // refused.
    EXPECT_FALSE(page->combinePending());

    tile->onClick();
    frames(6);
    ASSERT_NE(alert(), nullptr);
    ASSERT_TRUE(tapAt(*alert()->gameObject(), "offset/ButtonOK"));
    frames(8);
    // The guard is set by the confirmation and holds until the finish message, not just until the
    // request is sent.
    EXPECT_TRUE(page->combinePending());
    tile->onClick();  // refused while the combine is on its way: no second alert
    frames(6);
    EXPECT_EQ(alert(), nullptr);
    ASSERT_TRUE(server.waitForFrames(1));
    frames(2);
    auto sent = server.frames();
    // One frame in total proves that neither the cancelled alert nor the refused click sent a
    // request.
    ASSERT_EQ(sent.size(), 1u);
    auto combine = sent[0].as<module_hero::PBMsgHeroComposeReq>();
    ASSERT_NE(combine, nullptr);
    // The request names the pack position 7, not the instance id 907 or the soul id 41002.
    EXPECT_EQ(combine->soul_pos(), 7);
    EXPECT_EQ(combine->compose_type(), 1);
    // The test server has no answer set up here, so the finish message is sent by hand to release
    // the guard.
    core::MsgManager::Instance().SendMsg(core::MsgID::SOUL_COMBINE_FINISHED);
    EXPECT_FALSE(page->combinePending());
}

TEST_F(FragmentPageTest, AnOwnedHeroWithEnoughSoulsEvolvesOnlyFromTheTeam) {
    soul(1, 41001, 25);
    page->SetVisiable(true);
    frames(2);
    page->items()[0]->onClick();
    frames(2);
    // Li is owned and 25 souls are enough, but no team has been set, so the click ends in a toast
    // instead of a panel.
    EXPECT_EQ(ui::ToastManager::Instance().toasts().size(), 1u);  // "Hero_Evo_Team_Limit"
    EXPECT_EQ(manager().CheckPanelBase("panels/HeroDetailInfoPopup"), nullptr);
    ui::ToastManager::clearInstance();

    // In the team: the roster closes and the team panel opens at the member's slot.
    engine::Templates::registerTemplate(
        "panels/HeroTeamPopup",
        nlohmann::json{{"name", "HeroTeamPopup"}, {"components", {{{"type", "UIPanel"}}, {{"type", "PanelBase"}}}}});
    module_hero::PBHeroTeamList list;
    auto* member = list.add_hero_team();
    // Slot 3 and pack position 5 differ on purpose: passing the wrong one on would show in the
    // teamPos check below.
    member->set_team_pos(3);
    member->set_pack_pos(5);
    app::PlayerData::Instance().heroTeam = std::make_unique<app::hero_data::HeroTeam>(list);
    page->RefreshData();
    page->items()[0]->onClick();
    frames(2);
    ui::PanelBase* team = manager().CheckPanelBase("panels/HeroTeamPopup");
    ASSERT_NE(team, nullptr);
    EXPECT_EQ(team->bundle()->getValue<int>("teamPos"), 3);
    EXPECT_EQ(team->bundle()->getValue<int>("type"), 1);
}

// The pet kind lists the pet souls only; the pets' heroes count as owned, and the chosen pet
// stands at team position 0, so an owned pet's souls lead to its evolution and an unowned
// one's combine with the pet type.
TEST_F(FragmentPageTest, ThePetKindReadsThePetsAndCombinesWithThePetType) {
    // The pet kind reads its own alert and limit texts, which the fixture's table lacks.
    core::LanguageUtil::Init("Common_Num1OfNum2 = {0}/{1}\nSoul_Enough_Combine = combine\n"
                             "Soul_Enough_Evolution = evolve\nPet_Fragment_Alert = cost {0}\n"
                             "Pet_Evo_Team_Limit = team only\n");
    engine::Templates::registerTemplate(
        "panels/PetDetailPopup",
        nlohmann::json{{"name", "PetDetailPopup"}, {"components", {{{"type", "UIPanel"}}, {{"type", "PanelBase"}}}}});
    // The kind is chosen before the page is first shown, so the first list already holds the pet
    // souls alone.
    page->mFragType = PartnerFragmentPage::FragType::Pet;
    soul(1, 41002, 30);
    soul(2, 45000, 30);
    // Both lookups must cope with the pets not being set yet, giving an empty list and null.
    EXPECT_EQ(features::wardrobe::Pets::GetPetInfos().size(), 0u) << "no pets before the role base";
    EXPECT_EQ(features::wardrobe::Pets::getPetHeroByTeamPos(0), nullptr);

    module_core::PBMsgRoleBaseInfoRes res;
    res.mutable_pet_list()->set_choose_pet_pos(3);
    for (int pos : {3, 4}) {
        module_hero::PBHero* hero = res.mutable_pet_list()->add_pet_list()->mutable_hero();
        hero->set_pack_pos(pos);
        hero->mutable_base_info()->set_hero_id(pos == 3 ? 1002 : 1001);
    }
    module_hero::PBHeroTeam* member = res.mutable_all_hero_info()->mutable_hero_team_list()->add_hero_team();
    member->set_team_pos(2);
    member->set_pack_pos(5);
    member->mutable_team_pet_info()->set_pet_pack_pos(4);
    features::wardrobe::playerPets() = std::make_unique<features::wardrobe::Pets>(res);
    EXPECT_EQ(features::wardrobe::Pets::GetPetInfos().size(), 2u);
    EXPECT_EQ(features::wardrobe::Pets::getPetHeroByTeamPos(0)->hero().pack_pos(), 3)
        << "the chosen pet";
    // Slot 2 leads to the pet its member carries (4), not to the member's own pack position 5.
    EXPECT_EQ(features::wardrobe::Pets::getPetHeroByTeamPos(2)->hero().pack_pos(), 4);
    EXPECT_EQ(features::wardrobe::Pets::getPetHeroByTeamPos(1), nullptr);
    // Slots outside the team, on either side, give null instead of an error.
    EXPECT_EQ(features::wardrobe::Pets::getPetHeroByTeamPos(6), nullptr);
    EXPECT_EQ(features::wardrobe::Pets::getPetHeroByTeamPos(-1), nullptr);

    page->SetVisiable(true);
    frames(2);
    ASSERT_EQ(page->items().size(), 1u);
    EXPECT_EQ(page->souls()[0].pos(), 2) << "only the pet soul";
    page->items()[0]->onClick();
    frames(2);
    ui::PanelBase* detail = manager().CheckPanelBase("panels/PetDetailPopup");
    ASSERT_NE(detail, nullptr) << "the chosen pet's series is owned and in the pets' team";
    EXPECT_EQ(detail->bundle()->getValue<int>("teamPos"), 0);
    EXPECT_TRUE(detail->bundle()->getValue<bool>("isJinJie"));
    manager().ClosePopup("panels/PetDetailPopup");
    frames(2);

    // Without the pets the pet soul combines, sent with the pet type.
    testserver::TestServer server;
    connectTo(server);
    if (HasFatalFailure()) return;
    // Dropping the pets turns the same 30 souls from an evolution into a combine; the refresh then
    // lets the page see it.
    features::wardrobe::playerPets().reset();
    page->RefreshData();
    page->items()[0]->onClick();
    frames(6);
    ui::PanelBase* alert = nullptr;
    for (auto* panel : manager().alertRoot()->gameObject()->getComponentsInChildren<ui::PanelBase>())
        if (panel->gameObject()->transform().parent() == manager().alertRoot()) alert = panel;
    ASSERT_NE(alert, nullptr);
    ASSERT_TRUE(tapAt(*alert->gameObject(), "offset/ButtonOK"));
    ASSERT_TRUE(server.waitForFrames(1));
    frames(2);
    auto sent = server.frames();
    ASSERT_EQ(sent.size(), 1u);
    auto combine = sent[0].as<module_hero::PBMsgHeroComposeReq>();
    ASSERT_NE(combine, nullptr);
    EXPECT_EQ(combine->soul_pos(), 2);
    // Pets send compose type 2, where the hero page sends 1 for the same request.
    EXPECT_EQ(combine->compose_type(), 2);
}

}  // namespace
