// The player's own bond screen from its shipped templates against the test server's card-luck
// world, tapped through hit testing on the driven clock: the soul chosen from the selection
// popup, a drawn name, a double tap on create sending one request, the result popup after the
// hero notice, four slots full and a fifth bond waiting with its replacement confirmed, and a
// creation the server refuses (no cost item left) leaving the screen as it was.
#include <gtest/gtest.h>

#include "app/game_status.h"
#include "app/player_data.h"
#include "assets/scenes/scene_manager.h"
#include "config/properity_config.h"
#include "core/msg_manager.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "gui/markup_escape.h"
#include "protocol/module_card_luck.pb.h"
#include "config/db_configs.pb.h"
#include "core/language_util.h"
#include "engine/input.h"
#include "features/heroes/hero_handlers.h"
#include "features/items/item_config.h"
#include "features/team/create_join_finish_popup.h"
#include "features/team/define_join_cards.h"
#include "features/team/define_join_panel.h"
#include "features/wardrobe/pet_config.h"
#include "features/team/register_team.h"
#include "features/team/team_handlers.h"
#include "features/team/team_services.h"
#include "gui/label.h"
#include "protocol/module_props.pb.h"
#include "ui/framework/dialogs/alert_data.h"
#include "ui/widgets/ui_effect_config.h"
#include "ui/framework/widget_ops.h"
#include "testing/server/world/card_luck_world.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/world_modules.h"

#include "../heroes/popup_fixture.h"

namespace {

using features::team::DefineHeroSeletPopup;
using features::team::DefineJoinPanel;

// Drives the real panel, its popups and the server together. The client's package is filled by
// hand to match the server's account, because the panel reads the former and the server charges
// the latter.
class DefineJoinRoad : public herowidgetstest::PopupTest {
protected:
    DefineJoinRoad() {
        features::team::registerTeamComponents();
        features::heroes::installHeroHandlers();
        features::team::installTeamHandlers();
        // The comma-separated list gives three names to draw from. The other texts are kept short
        // so that the tests can compare whole strings.
        core::LanguageUtil::Init("DefineJoin_SetName = Twin Moons,Jade Pact,Last Vow\n"
                                 "DefineJoinPopup_SelectMasterTip = pick a master\n"
                                 "Common_Num1OfNum2 = {0}/{1}\n"
                                 "DefineJoinPopup_ChangeSure = {0} {1} then {2} {3}\n"
                                 "DefineJoinPopup_HeroNameInCenter = <{0}>\n");
        // The tables must be in place before a panel opens, since names, series and partners are
        // looked up in them.
        loadBondTables();
        // Replaces chance with the last valid index: for three names it returns 2, which is "Last
        // Vow". The recorded counts show the range that was asked for.
        features::team::teamServices().randomIndex = [this](int count) {
            drawCounts.push_back(count);
            return count - 1;
        };
        features::team::teamServices().showToast = [this](const std::string& t, double) {
            toasts.push_back(t);
        };
        world_ = testserver::GameWorld::create(server);
        testserver::PlayerState account = testserver::sampleAccount("bonds", "Bond Maker", 4242);
        // Six cost items cover five creations and one replacement, 6 - 5 - 1 = 0, so the creation
        // after that is refused.
        account.bag.push_back({90, module_props::DROP_TYPE_PROPS, 3002, 6});
        account.bag.push_back({91, module_props::DROP_TYPE_PROPS, testserver::kCardLuckCostItem, 6});
        world_->addAccount(account);
        world_->bindNextConnection("bonds");
        EXPECT_EQ(testserver::installWorlds(*world_, "cardluck"), "");
        connectTo(server);
        app::PlayerData& p = app::PlayerData::Instance();
        module_hero::PBHero& master = p.heroPackage[2];
        master.set_pack_pos(2);
        master.mutable_base_info()->set_hero_id(1002);
        // The client's own copy of the six souls. The selection popup and the soul card's "6/1"
        // are built from it, not from the server's bag.
        module_props::PBPropsGrid2& grid = p.soulPackage[1];
        grid.set_pos(1);
        grid.mutable_props()->mutable_props_info()->set_props_id(3002);
        grid.mutable_props()->mutable_props_info()->set_props_info_id(3002);
        grid.mutable_props()->mutable_props_info()->set_props_num(6);
    }

    // Wen (1002, aptitude 15) is the master; Li (1001, series 2) is the partner whose soul
    // 3002 the world knows; 20856 is the cost item.
    void loadBondTables() {
        config::ConfigPackageBuilder b;
        // The ids must agree with the series and soul tables below: Wen is 1002, series 12, soul
        // 41002; Li is 1001, series 2, soul 3002; Cat is 1003, series 13, soul 3003.
        for (auto [id, series, aptitude] :
             {std::tuple{1002, 12, 15}, std::tuple{1001, 2, 12}, std::tuple{1003, 13, 20}}) {
            db_configs::hero_config r;
            r.set_heroid(id);
            r.set_heroname(id == 1002 ? "Wen" : id == 1001 ? "Li" : "Cat");
            r.set_color(5);
            r.set_seriesid(series);
            r.set_aptitude(aptitude);
            r.set_soulid(id == 1002 ? 41002 : id == 1001 ? 3002 : 3003);
            ASSERT_TRUE(b.add(config::ConfigFile::hero_config, r));
        }
        // 1003 is a pet: strong, but never a bond's master or partner.
        db_configs::pet_config pet;
        // The pet shares its id with the hero Cat. Cat's aptitude of 20 passes the threshold of
        // 15, so only this row can keep it out of the candidates.
        pet.set_petid(1003);
        ASSERT_TRUE(b.add(config::ConfigFile::pet_config, pet));
        db_configs::properity_config attack;
        attack.set_properityid(1);
        attack.set_properityname("Attack");
        // Marks the value as a percentage, shown in hundredths: 500 reads 5% and 1250 reads 12.5%.
        attack.set_percentage(1);
        ASSERT_TRUE(b.add(config::ConfigFile::properity_config, attack));
        db_configs::ui_effect_config swap;
        // The effect id leads to this path, and the template registered at the end of the function
        // answers to the same path; the two strings must stay equal.
        swap.set_effectid(DefineJoinPanel::kSwapEffect);
        swap.set_effecturl("effects/test_swap");
        ASSERT_TRUE(b.add(config::ConfigFile::ui_effect_config, swap));
        // A bond stores only a series. This table turns it into a hero, such as series 2 into Li,
        // 1001.
        for (auto [series, hero] : {std::pair{12, 1002}, std::pair{2, 1001}, std::pair{13, 1003}}) {
            db_configs::hero_series_config r;
            r.set_heroseriesid(series);
            r.add_heroids(hero);
            ASSERT_TRUE(b.add(config::ConfigFile::hero_series_config, r));
        }
        // 3002 is Li's soul; 41002 is the master Wen's own.
        for (auto [soulId, heroId] : {std::pair{3002, 1001}, std::pair{41002, 1002}, std::pair{3003, 1003}}) {
            db_configs::soul_config soul;
            soul.set_soulid(soulId);
            soul.set_heroid(heroId);
            soul.set_combinecount(1);
            ASSERT_TRUE(b.add(config::ConfigFile::soul_config, soul));
        }
        for (int id : {3002, testserver::kCardLuckCostItem}) {
            db_configs::item_config item;
            item.set_itemid(id);
            item.set_itemname(id == 3002 ? "Li soul" : "Bond seal");
            item.set_itemcolor(4);
            ASSERT_TRUE(b.add(config::ConfigFile::item_config, item));
        }
        // Both singletons are dropped before the new package is written and loaded, so no table
        // from an earlier test is still served.
        config::DBProtoManager::clearInstance();
        config::ProtoManager::clearInstance();
        writePackage(b.build());
        load();
        // A failed ASSERT leaves only this function; the constructor goes on and the tests then
        // fail on missing data.
        ASSERT_TRUE(store().isLoaded()) << store().failureReason();
        // Fetched after clearInstance, because a reference taken earlier would point to the
        // dropped instance.
        config::ProtoManager& protos = config::ProtoManager::Instance();
        // One typed config for each of the seven tables built above; a new table needs its entry
        // here too.
        protos.setProto(std::make_shared<app::hero_data::HeroConfig>(), true);
        protos.setProto(std::make_shared<app::hero_data::HeroSeriesConfig>(), true);
        protos.setProto(std::make_shared<app::hero_data::SoulConfig>(), true);
        protos.setProto(std::make_shared<features::items::ItemConfig>(), true);
        protos.setProto(std::make_shared<features::wardrobe::PetConfig>(), true);
        protos.setProto(std::make_shared<config::ProperityConfig>(), true);
        protos.setProto(std::make_shared<ui::UIEffectConfig>(), true);
        // The name matters: the swap test finds a running effect by looking for it among a card's
        // children.
        engine::Templates::registerTemplate("effects/test_swap", {{"name", "Swap"}, {"layer", 5}});
    }

    // A negative position opens the panel with a null bundle, that is, without a master. Otherwise
    // the bundle carries the position in heroPackage.
    DefineJoinPanel* open(int heroPos) {
        core::BundlePtr bundle;
        if (heroPos >= 0) {
            bundle = core::Bundle::create();
            bundle->setValue("heroPos", heroPos);
        }
        // Kept in the fixture because label() and the taps work on this object even while another
        // popup lies on top.
        panelGo = manager().ShowPopup(DefineJoinPanel::kPath, bundle);
        frames(2);
        return panelGo ? panelGo->getComponent<DefineJoinPanel>() : nullptr;
    }
    // Null when the top popup is of another type. With the panel back on top, a null selection
    // popup therefore means that it has closed.
    template <typename T>
    T* current() {
        engine::GameObject* go = manager().currentPopup();
        return go ? go->getComponent<T>() : nullptr;
    }
    bool pumpUntil(const std::function<bool()>& pred) {
        for (int i = 0; i < 80 && !pred(); ++i) {
            net::NetManager::Instance().socket().waitReadable(25);
            net::NetManager::Instance().Update(0.05);
            // A frame follows each net step so that popups opened by a message are built before
            // the predicate looks for them.
            frames(1);
        }
        return pred();
    }
    // Taps the soul card and the first row of the selection popup.
    void chooseSoul() {
        // The helper's ASSERTs return only from the helper, so a caller carries on after a failure
        // here.
        ASSERT_TRUE(tapAt(*panelGo, "Soul"));
        frames(2);
        auto* select = current<DefineHeroSeletPopup>();
        ASSERT_NE(select, nullptr);
        // The message after << is evaluated only when the check fails, so front() is never called
        // on an empty list.
        EXPECT_TRUE(select->bindMisses().empty()) << select->bindMisses().front();
        // One row, because the client's package holds just soul 3002 in the tests that call this.
        ASSERT_EQ(select->mSelectItems.size(), 1u);
        EXPECT_EQ(select->mSelectItems[0].mItemId, 3002);
        ASSERT_TRUE(engine::tap(*select->mSelectItems[0].go));
        frames(2);
        EXPECT_EQ(current<DefineHeroSeletPopup>(), nullptr) << "closed after the choice";
    }
    const module_hero::PBHero& master() { return app::PlayerData::Instance().heroPackage[2]; }
    std::string label(const char* path) {
        engine::Transform* t = panelGo->transform().find(path);
        // A wrong path yields "?", which no expected text equals, so it fails as a readable
        // mismatch. An object that is found must carry a UILabel.
        return t ? t->gameObject()->getComponent<gui::UILabel>()->text() : "?";
    }
    int serverCount(int itemId) { return world_->account("bonds")->itemCount(itemId); }

    // Declared before world_, which is created on it, so world_ releases its share before the
    // server is destroyed.
    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> world_;
    engine::GameObject* panelGo = nullptr;
    // Written by the randomIndex stub, one entry for each draw with the number of names offered.
    std::vector<int> drawCounts;
    std::vector<std::string> toasts;
};

// One long run, because each stage needs the state the previous one left: one bond, four bonds,
// one waiting, replaced, and finally no cost item.
TEST_F(DefineJoinRoad, CreateFillAndReplaceThroughTaps) {
    DefineJoinPanel* p = open(2);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->bindMisses().empty()) << p->bindMisses().front();
    EXPECT_EQ(p->mMasterHeroId, 1002);
    EXPECT_EQ(label("Master/Name"), "Wen");

    chooseSoul();
    EXPECT_EQ(p->mSoulId, 3002);
    EXPECT_EQ(label("Soul/Count"), "6/1");
    // The draw is uniform over all three names: the last one can come.
    EXPECT_EQ(drawCounts, std::vector<int>{3});
    EXPECT_EQ(label("JoinName"), "Last Vow");

    // A double tap sends one request; the hero notice brings the bond before the result.
    ASSERT_TRUE(tapAt(*panelGo, "BtnCreate"));
    // No reply is pumped between the taps, so the second meets a closed guard; the cost count of
    // 5, not 4, confirms it.
    ASSERT_TRUE(tapAt(*panelGo, "BtnCreate"));
    ASSERT_TRUE(
        pumpUntil([&] { return current<features::team::CreateJoinFinishPopup>() != nullptr; }));
    EXPECT_EQ(serverCount(testserver::kCardLuckCostItem), 5) << "one request";
    ASSERT_EQ(master().luck_info().card_luck_size(), 1);
    EXPECT_EQ(master().luck_info().card_luck(0).luck_name(), "Last Vow");
    // Slot 1 is index 0 here. Its bond holds series 2, which the tables resolve to hero 1001.
    EXPECT_EQ(p->mSlotHeroes[0], 1001);
    EXPECT_TRUE(p->mJoinActives[0]);
    EXPECT_EQ(p->mSoulId, -1) << "the soul card is emptied after a result";
    EXPECT_EQ(p->mCostItem, DefineJoinPanel::kDefaultCostItem);
    // The result popup has to go before the next round, since chooseSoul taps the panel beneath
    // it.
    manager().ClosePopup(manager().currentPopup());
    frames(2);

    for (int i = 2; i <= 5; ++i) {
        // Needed in each round, because a result empties the soul card.
        chooseSoul();
        const int before = serverCount(testserver::kCardLuckCostItem);
        ASSERT_TRUE(tapAt(*panelGo, "BtnCreate"));
        // Waits for the guard and not for the result popup, as the fifth creation succeeds without
        // showing one.
        ASSERT_TRUE(pumpUntil([&] { return !p->mPending.pending(); }));
        EXPECT_EQ(serverCount(testserver::kCardLuckCostItem), before - 1);
        // After the fifth creation the panel itself is the current popup, so closing the current
        // one would close the screen under test.
        if (i < 5) {
            manager().ClosePopup(manager().currentPopup());
            frames(2);
        }
    }
    // The fifth waits to replace slot 1: no result popup, the change group and its button.
    EXPECT_EQ(current<features::team::CreateJoinFinishPopup>(), nullptr);
    // The slot that is to be replaced, counted from 1; it goes back to -1 once nothing waits.
    EXPECT_EQ(p->mIndex, 1);
    EXPECT_TRUE(ui::shown(ui::findChild(panelGo, "BtnReplace")));
    EXPECT_FALSE(ui::shown(ui::findChild(panelGo, "Default")));
    EXPECT_TRUE(ui::shown(ui::findChild(panelGo, "Lines/LineRight")));

    // Replacing asks first, naming both bonds' partners; OK sends the replacement once.
    std::vector<std::shared_ptr<ui::AlertData>> alerts;
    // The alert is caught and not shown, so the test can check it first and then press OK through
    // its handler.
    features::team::teamServices().showAlert = [&](std::shared_ptr<ui::AlertData> a) {
        alerts.push_back(a);
    };
    ASSERT_TRUE(tapAt(*panelGo, "BtnReplace"));
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_TRUE(alerts[0]->containsCancel);
    EXPECT_EQ(alerts[0]->title, "");
    // The angle brackets come from the name text set in the constructor. Both bonds were made with
    // soul 3002, so Li is the partner on either side.
    EXPECT_NE(alerts[0]->content.find("<Li>"), std::string::npos) << alerts[0]->content;
    EXPECT_EQ(serverCount(testserver::kCardLuckCostItem), 1) << "nothing sent before OK";
    ASSERT_NE(alerts[0]->okHandler, nullptr);
    alerts[0]->okHandler->notify();
    alerts[0]->okHandler->notify();  // a second OK finds the guard closed
    ASSERT_TRUE(
        pumpUntil([&] { return current<features::team::CreateJoinFinishPopup>() != nullptr; }));
    EXPECT_EQ(serverCount(testserver::kCardLuckCostItem), 0) << "the replacement's cost, once";
    // With nothing waiting any more, the index and the button return to their normal state
    // together.
    EXPECT_EQ(p->mIndex, -1);
    EXPECT_FALSE(ui::shown(ui::findChild(panelGo, "BtnReplace")));
    manager().ClosePopup(manager().currentPopup());
    frames(2);

    // No cost item left: the server refuses, the guard frees, the screen stays as it was.
    chooseSoul();
    // The client still sends the request although the account has no cost item left; it is the
    // server that turns it down.
    ASSERT_TRUE(tapAt(*panelGo, "BtnCreate"));
    ASSERT_TRUE(pumpUntil([&] { return !p->mPending.pending(); }));
    // After a result this would be -1. A refusal keeps the chosen soul, so the player need not
    // pick it again.
    EXPECT_EQ(p->mSoulId, 3002);
    EXPECT_EQ(current<features::team::CreateJoinFinishPopup>(), nullptr);
    ASSERT_FALSE(world_->refusals().empty());
}

TEST_F(DefineJoinRoad, WithoutAMasterNothingIsSent) {
    DefineJoinPanel* p = open(-1);
    ASSERT_NE(p, nullptr);
    // Each of the two taps must raise its own toast, which is why the expected list holds the text
    // twice.
    ASSERT_TRUE(tapAt(*panelGo, "Soul"));
    ASSERT_TRUE(tapAt(*panelGo, "BtnCreate"));
    EXPECT_EQ(toasts, (std::vector<std::string>{"pick a master", "pick a master"}));
    EXPECT_EQ(current<DefineHeroSeletPopup>(), nullptr);
    // The guard was never closed, so the missing master is noticed before anything is sent.
    EXPECT_FALSE(p->mPending.pending());
}

TEST_F(DefineJoinRoad, CandidatesLeaveOutTheMastersOwnAndTheWeak) {
    app::PlayerData& pd = app::PlayerData::Instance();
    module_hero::PBHero& li = pd.heroPackage[3];
    li.set_pack_pos(3);
    li.mutable_base_info()->set_hero_id(1001);
    // The mutable accessor makes the empty message present, so a hero cannot drop out here merely
    // for having no luck_info.
    li.mutable_luck_info();
    pd.heroPackage[2].mutable_luck_info();
    // Nine of Wen's own soul: there are plenty, so only the rule against the master's own soul can
    // leave it out.
    module_props::PBPropsGrid2& own = pd.soulPackage[2];
    own.set_pos(2);
    own.mutable_props()->mutable_props_info()->set_props_id(41002);
    own.mutable_props()->mutable_props_info()->set_props_info_id(41002);
    own.mutable_props()->mutable_props_info()->set_props_num(9);
    // Cat has the highest aptitude and, below, twenty souls, so neither weakness nor a lack of
    // souls could explain its absence.
    module_hero::PBHero& cat = pd.heroPackage[4];
    cat.set_pack_pos(4);
    cat.mutable_base_info()->set_hero_id(1003);
    cat.mutable_luck_info();
    module_props::PBPropsGrid2& catSoul = pd.soulPackage[3];
    catSoul.set_pos(3);
    catSoul.mutable_props()->mutable_props_info()->set_props_id(3003);
    catSoul.mutable_props()->mutable_props_info()->set_props_info_id(3003);
    catSoul.mutable_props()->mutable_props_info()->set_props_num(20);
    DefineJoinPanel* p = open(2);
    ASSERT_NE(p, nullptr);
    // Li's aptitude 12 is below the master's threshold of 15; the pet Cat is left out.
    std::vector<module_hero::PBHero> masters = p->masterCandidates();
    // Wen's aptitude equals the threshold of 15, so the bound is inclusive.
    ASSERT_EQ(masters.size(), 1u);
    EXPECT_EQ(masters[0].base_info().hero_id(), 1002);
    // The master's own soul and a pet's are never partners.
    std::vector<module_props::PBPropsGrid2> souls = p->soulCandidates();
    // Li's soul stays although Li is too weak to be a master: souls are measured against a
    // threshold of their own.
    ASSERT_EQ(souls.size(), 1u);
    EXPECT_EQ(souls[0].props().props_info().props_info_id(), 3002);

    // A list of one name always yields it.
    p->mJoinNames = {"Only"};
    // The stub answers 1 - 1 = 0 for a single name, the only valid index.
    p->drawName();
    EXPECT_EQ(label("JoinName"), "Only");
}

TEST_F(DefineJoinRoad, ThresholdsComeFromTheLoadedProgramSettings) {
    app::PlayerData& pd = app::PlayerData::Instance();
    module_hero::PBHero& li = pd.heroPackage[3];
    li.set_pack_pos(3);
    li.mutable_base_info()->set_hero_id(1001);
    li.mutable_luck_info();
    pd.heroPackage[2].mutable_luck_info();
    app::ProgramConfig settings;
    // Chosen around Li's aptitude of 12: it just reaches 12 as a master, beside Wen's 15, and
    // misses 13 as a soul. Mixing up the two settings would change both results.
    settings.DefineJoinMasterCardApt = 12;
    settings.DefineJoinSoulCardApt = 13;
    app::setProgramConfig(settings);
    DefineJoinPanel* p = open(2);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->masterCandidates().size(), 2u) << "Li's 12 now reaches the master's threshold";
    EXPECT_TRUE(p->soulCandidates().empty()) << "Li's soul is below 13";
    // The settings are shared beyond this panel, so the defaults are put back for the tests that
    // follow.
    app::setProgramConfig(app::ProgramConfig{});
}

TEST_F(DefineJoinRoad, OpeningAndTheSelectionsCloseHideTheBarsOnThePlainScene) {
    std::vector<int> hidden;
    // Holds the subscriptions for the whole test; the callbacks write to hidden, which is declared
    // first and so outlives them.
    engine::Subscriptions subs;
    for (int id : {core::MsgID::HIDE_BASE_UI_BOTTOM, core::MsgID::HIDE_BASE_UI_TOP})
        subs += core::MsgManager::Instance().subscribe(
            id, [&](int32_t msg, const core::BundlePtr&) { hidden.push_back(msg); }, nullptr, "bars");
    // Opened only after subscribing, otherwise the messages sent during opening would be missed.
    DefineJoinPanel* p = open(2);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(assets::SceneManager::currentScene(), assets::SceneManager::SCENE_CLEAR);
    EXPECT_EQ(hidden, (std::vector<int>{core::MsgID::HIDE_BASE_UI_BOTTOM, core::MsgID::HIDE_BASE_UI_TOP}));
    EXPECT_EQ(p->mMasterCard->HeroId(), 1002) << "filled once the scene is in place";
    // The selection popup's close, chosen or not, hides them again after the close showed them.
    for (bool choose : {true, false}) {
        SCOPED_TRACE(choose ? "chosen" : "closed");
        // Cleared in each turn, so the list compared at the end holds just what this opening and
        // closing of the selection popup sent.
        hidden.clear();
        if (choose) {
            chooseSoul();
        } else {
            ASSERT_TRUE(tapAt(*panelGo, "Soul"));
            frames(2);
            auto* select = current<DefineHeroSeletPopup>();
            ASSERT_NE(select, nullptr);
            // Leaves the popup without a choice, the second way out; it must hide the bars just as
            // a chosen row does.
            EXPECT_TRUE(select->onBackKey());
            frames(2);
        }
        EXPECT_EQ(hidden, (std::vector<int>{core::MsgID::HIDE_BASE_UI_BOTTOM, core::MsgID::HIDE_BASE_UI_TOP}));
    }
}

TEST_F(DefineJoinRoad, ItemCardsShowOwnedOverNeededInColour) {
    DefineJoinPanel* p = open(2);
    ASSERT_NE(p, nullptr);
    struct Case {
        int item;
        bool soul;
        int need;
        bool countShown;
        std::string text;
        bool red;
    };
    // The player owns six of soul 3002.
    for (const Case& c : {Case{3002, true, 6, true, "6/6", false}, Case{3002, true, 7, true, "6/7", true},
                          Case{testserver::kCardLuckCostItem, false, 0, false, "", false}}) {
        SCOPED_TRACE(c.text);
        // The same card is refilled for each case, so text, colour and visibility must be set anew
        // each time. Six owned against a need of 6 is enough, against 7 it is not, and a need of 0
        // hides the count.
        p->mSoulCard->setItemInfo(c.item, c.soul, c.need);
        gui::UILabel* count = p->mSoulCard->mLabelCount.get();
        EXPECT_EQ(count->gameObject()->activeSelf(), c.countShown);
        if (!c.countShown) continue;
        EXPECT_EQ(count->text(), c.text);
        // The green channel tells the two colours apart: it is 0 when the count is red and 1
        // otherwise.
        EXPECT_EQ(count->color().g, c.red ? 0.0f : 1.0f);
    }
    // An id of -1 empties the card: the default picture returns and the count goes away, whatever
    // was shown before.
    p->mSoulCard->setItemInfo(-1, true, 0);
    EXPECT_TRUE(p->mSoulCard->mDefault->activeSelf());
    EXPECT_FALSE(p->mSoulCard->mLabelCount->gameObject()->activeSelf());
}

// The master Wen holds a bond with Li in slot 1 (5 %, at most 10 %) and a pending bond with his
// own series waiting to replace it (12.5 %, at most 20 %).
TEST_F(DefineJoinRoad, PendingReplacementShowsBothGainsTipsAndSwapEffects) {
    // Drops the constructor's texts first, so this test works with the ones given here and not
    // with the earlier set.
    core::LanguageUtil::clearInstance();
    core::LanguageUtil::Init("DefineJoinPopup_ChangeProperty = {0} {1} (max {2})\n"
                             "DefineJoinPopup_PropertyAdd = {0} up\nEquipProps_PropsValue0 = {0}%\n"
                             "DefineJoinPopup_Introduce = how\nDefineJoinPopup_IntroduceTitle = About\n");
    module_card_luck::PBCardLuckInfo* info = app::PlayerData::Instance().heroPackage[2].mutable_luck_info();
    module_card_luck::PBCardLuck* held = info->add_card_luck();
    held->set_index(1);
    held->set_hero_series_id(2);
    held->set_luck_name("Old [b]Pact");
    held->set_attr_type(1);
    held->set_attr_value(500);
    held->set_attr_max_value(1000);
    // The waiting bond points at slot 1, the one held above, and that pairing puts the two side by
    // side on the change cards.
    info->mutable_luck_replace_info()->set_index(1);
    module_card_luck::PBCardLuck* next = info->mutable_luck_replace_info()->mutable_card_luck();
    next->set_index(1);
    // Series 12 leads to Wen himself, so the right card must show 1002 while the left one shows
    // Li, 1001.
    next->set_hero_series_id(12);
    next->set_attr_type(1);
    next->set_attr_value(1250);
    next->set_attr_max_value(2000);
    struct Shown {
        std::string path;
        core::BundlePtr bundle;
    };
    std::vector<Shown> shown;
    // Popups are recorded and not opened, so the panel stays on top and the size of shown can
    // prove that no further popup was asked for.
    features::team::teamServices().showPopup = [&](const std::string& path, core::BundlePtr b) {
        shown.push_back({path, b});
    };
    std::vector<int> sounds;
    features::team::teamServices().playAudio = [&](int id) { sounds.push_back(id); };
    // Opened only after the bonds are in the package, so the change cards are filled during
    // opening without any message from the server.
    DefineJoinPanel* p = open(2);
    ASSERT_NE(p, nullptr);
    // Built in layers: "Attack" becomes "Attack up", 500 becomes "5%" and 1000 becomes "10%", and
    // the three go into the change text.
    EXPECT_EQ(label("Change/LeftProperty"), "Attack up 5% (max 10%)");
    EXPECT_EQ(label("Change/RightProperty"), "Attack up 12.5% (max 20%)");
    EXPECT_EQ(p->mChangeLeft->HeroId(), 1001);
    EXPECT_EQ(p->mChangeRight->HeroId(), 1002);
    EXPECT_EQ(p->mSlotCards[0]->JoinIndex(), 1);
    EXPECT_EQ(p->mSlotCards[1]->JoinIndex(), -1);
    EXPECT_EQ(label("Slots/Slot1/Name"), "Li") << "the slot names its partner hero";
    EXPECT_TRUE(p->mSlotCards[1]->mDefault->activeSelf());

    // Holding slot 1 shows its bond; releasing hides the tips; an empty slot shows nothing.
    p->onPressSlot(1, true);
    EXPECT_TRUE(p->mTips->gameObject()->activeSelf());
    // Bond names are chosen by players, so markup in them is escaped and shown as plain text.
    EXPECT_EQ(p->mTips->mLabelName->text(), gui::escapeMarkup("Old [b]Pact"));
    EXPECT_EQ(p->mTips->mLabelDesc->text(), "Attack up 5% (max 10%)");
    p->onPressSlot(1, false);
    EXPECT_FALSE(p->mTips->gameObject()->activeSelf());
    p->onPressSlot(2, true);
    EXPECT_FALSE(p->mTips->gameObject()->activeSelf());

    p->onClickIntroduce();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].path, DefineJoinPanel::kIntroducePopup);
    EXPECT_EQ(shown[0].bundle->getValue<std::string>("notice"), "how");
    EXPECT_EQ(shown[0].bundle->getValue<std::string>("title"), "About");

    // A result while the replacement still waits: the swap on both change cards 0.2 s apart,
    // the sound at once, no result popup.
    auto result = core::Bundle::create();
    result->setValue("pos", 2);
    result->setValue("seriesId", 12);
    // Called directly, without a server. The package still holds the waiting bond, so the panel
    // takes the swap branch and not the one that opens the result popup.
    p->onJoinResult(result);
    // Looks for a child of the card with the swap template's name; leaving out the first letter
    // makes the match independent of its case.
    auto effects = [](features::team::DefineJoinCards& card) {
        engine::Transform& t = card.transform();
        for (int i = 0; i < t.childCount(); ++i)
            if (t.child(i)->gameObject()->name().find("wap") != std::string::npos) return true;
        return false;
    };
    // Exactly one sound for the pair of effects, played before any frame has passed.
    EXPECT_EQ(sounds, std::vector<int>{DefineJoinPanel::kSwapSound});
    EXPECT_TRUE(effects(*p->mChangeLeft));
    EXPECT_FALSE(effects(*p->mChangeRight));
    frames(3);  // 0.3 s
    EXPECT_TRUE(effects(*p->mChangeRight));
    // By now 1.1 s have passed. The left effect ended at about 0.8 s, and the right one, begun
    // about 0.2 s later, has had its 0.8 s as well.
    frames(8);
    EXPECT_FALSE(effects(*p->mChangeLeft)) << "each effect goes after 0.8 s";
    EXPECT_FALSE(effects(*p->mChangeRight));
    // The one entry is still the introduction from above.
    EXPECT_EQ(shown.size(), 1u) << "no result popup";
}

TEST_F(DefineJoinRoad, SelectionRowsPassTheirDragsToTheList) {
    std::vector<module_hero::PBHero> heroes;
    // The rows can all hold the same hero, as only their number matters: there must be enough of
    // them for the list to scroll.
    for (int i = 0; i < 7; ++i) {
        module_hero::PBHero h;
        h.set_pack_pos(i + 1);
        h.mutable_base_info()->set_hero_id(1002);
        heroes.push_back(h);
    }
    auto bundle = core::Bundle::create();
    bundle->setValue("type", static_cast<int>(DefineHeroSeletPopup::Hero));
    bundle->setValue("heros", heroes);
    int called = 0;
    // Counts choices. The popup is opened here without the panel, so this callback is the only
    // place where a choice would show.
    bundle->setValue("callback", DefineHeroSeletPopup::onSelectDeleteBack([&](int, int) { ++called; }));
    manager().ShowPopup(DefineHeroSeletPopup::kPath, bundle);
    frames(2);
    auto* select = current<DefineHeroSeletPopup>();
    ASSERT_NE(select, nullptr);
    EXPECT_TRUE(select->bindMisses().empty()) << select->bindMisses().front();
    ASSERT_EQ(select->mSelectItems.size(), 7u);
    EXPECT_FLOAT_EQ(select->mSelectItems[6].go->transform().localPosition().y, -810);
    engine::Transform* list = select->gameObject()->transform().find("Frame/Scroll");
    ASSERT_NE(list, nullptr);
    const float before = list->localPosition().y;
    // The drag starts on a row and not on the background, so the row must hand the movement on to
    // the list while giving up its own tap.
    ASSERT_TRUE(engine::drag(*select->mSelectItems[1].go, {0, 200}, 5));
    frames(2);
    EXPECT_GT(list->localPosition().y, before) << "a drag on a row scrolls the list";
    EXPECT_EQ(called, 0) << "a drag is no choice";
}

}  // namespace

