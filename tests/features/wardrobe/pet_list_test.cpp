// The pet list for a team position: the position's own pet left out, hero colour then level
// (highest first, a missing hero record counting as equal), and who carries each pet: the role
// name (as plain text) for the lead's position, the hero's name otherwise. The popup's fragment
// tab shows the fragment page in its pet mode, and a combine rebuilds the rows once. The detail
// screen on the shipped template: the soul view of a pet not owned, the feeding page's bar,
// level-up effect and floating amount, the talent tab, the picture's spring; the evolution
// widget's last form, its material tip and count.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <regex>

#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/game_object.h"
#include "engine/resources.h"
#include "engine/subscription.h"
#include "engine/transform.h"
#include "features/heroes/hero_widgets_install.h"
#include "features/heroes/partner_fragment_page.h"
#include "features/wardrobe/pet_change_popup.h"
#include "features/wardrobe/pet_detail_popup.h"
#include "features/wardrobe/pet_evo_widget.h"
#include "gui/label.h"
#include "gui/ui_root.h"
#include "protocol/module_hero.pb.h"
#include "script/register.h"
#include "testing/client/client_fixture.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/ui_config.h"
#include "ui/widgets/register_controls.h"
#include "ui/widgets/ui_effect_config.h"
#include "engine/templates.h"
#include "config/proto_manager.h"
#include "features/wardrobe/pets.h"
#include "engine/input.h"
#include "gui/markup_escape.h"
#include "protocol/module_core.pb.h"

#include "app/hero_data/hero_talent_config.h"
#include "app/hero_data/skill_desc_config.h"
#include "features/heroes/hero_detail_views.h"
#include "features/wardrobe/pet_config.h"
#include "features/wardrobe/pet_exp_config.h"
#include "core/const_define.h"
#include "gui/button.h"
#include "gui/sprite.h"

#include "../heroes/heroes_fixture.h"

namespace {

// Fixture for the pet screens. Five pets sit in the pack, picked so that one pet settles one rule:
// 11 (7002, level 9) is the lead's, 13 (7003, level 6) belongs to team position 1, 12 (7002, level
// 4) is carried by nobody, 14 (7001, level 1) has the best colour and the lowest level, and 15
// (7004, level 30) has the highest level but no hero record. Changing a position, level or colour
// here shifts the expected orders and row counts in several tests.
class PetListTest : public heroestest::HeroesTest {
protected:
    void SetUp() override {
        // Pet heroes: 7001 colour 5, 7002 and 7003 colour 3; 7004 has no record. 7002 (series
        // 70, talent 701) evolves into 7003 (talent 702).
        for (auto [id, color] : std::vector<std::pair<int, int>>{{7001, 5}, {7002, 3}, {7003, 3}}) {
            // The five fight values below are all different, so a label of the soul view bound to
            // the wrong field shows a wrong number. The soul view test reads them back as 950, 70,
            // 41, 42 and 250.
            db_configs::hero_config h;
            h.set_heroid(id);
            h.set_heroname("pet " + std::to_string(id));
            h.set_color(color);
            // Only 7002 has an evolution level. The evolve button's light compares the pet's level
            // with this 5: at level 9 it is lit, at level 3 it is not.
            h.set_evolevel(id == 7002 ? 5 : 0);
            h.set_seriesid(id == 7001 ? 71 : 70);
            h.set_talentid(id == 7002 ? 701 : id == 7003 ? 702 : 0);
            // The link from 7002 to 7003 and the evolution number of 7003 work together: the
            // widget shows "Form 0" for the pet at 11 and "Form 1" for what it becomes, and the
            // result popup receives hero 7003 with evolution 1.
            h.set_nextheroid(id == 7002 ? 7003 : 0);
            h.set_evolution(id == 7003 ? 1 : 0);
            h.set_hp(950);
            h.set_atk(70);
            h.set_wulidef(41);
            h.set_fashudef(42);
            h.set_power(250);
            builder.add(config::ConfigFile::hero_config, h);
            db_configs::pet_config pet;
            pet.set_petid(id);
            pet.set_petname("pet " + std::to_string(id));
            pet.set_petcolor(color);
            pet.set_skillid(8001);
            builder.add(config::ConfigFile::pet_config, pet);
        }
        // The series ties both forms together, so the talent tab for a 7002 finds two talents: 701
        // from its own record and 702 from the record of 7003.
        db_configs::hero_series_config series;
        series.set_heroseriesid(70);
        series.add_heroids(7002);
        series.add_heroids(7003);
        builder.add(config::ConfigFile::hero_series_config, series);
        for (auto [id, name] : std::vector<std::pair<int, std::string>>{{701, "Quick paws"}, {702, "Moon step"}}) {
            db_configs::talent_config talent;
            talent.set_talentid(id);
            talent.set_talentname(name);
            talent.set_desc(name + " helps");
            builder.add(config::ConfigFile::talent_config, talent);
        }
        db_configs::skill_desc_config skill;
        skill.set_seriesid(8001);
        skill.set_skilltype(2);
        skill.set_name("Silk claws");
        skill.set_desc("Scratches a row.");
        builder.add(config::ConfigFile::skill_desc_config, skill);
        // Levels up to 10: a pet of level 10 is at its last level.
        for (int level = 2; level <= 10; ++level) {
            // The row for level 10 holds 100 * 10 = 1000, the same figure the feeding test puts
            // into upgrade_exp for its level 9 pet. With no row for level 11, a pet that reaches
            // 10 has nothing further to fill.
            db_configs::pet_exp_config row;
            row.set_nextlevel(level);
            row.set_exp(100 * level);
            builder.add(config::ConfigFile::pet_exp_config, row);
        }
        // The three effect records share one template path, so a single registered
        // "effects/RerollFlash" serves the level-up, the reroll and the evolve button's light.
        // buildUi registers it; a test that lights the button without buildUi has to register it
        // itself.
        db_configs::ui_effect_config levelUp;
        levelUp.set_effectid(features::wardrobe::PetDetailPopup::kLevelUpEffect);
        levelUp.set_effecturl("effects/RerollFlash");
        builder.add(config::ConfigFile::ui_effect_config, levelUp);
        // The reroll's effect record.
        db_configs::ui_effect_config flash;
        flash.set_effectid(features::wardrobe::PetDetailPopup::kXilianEffect);
        flash.set_effecturl("effects/RerollFlash");
        builder.add(config::ConfigFile::ui_effect_config, flash);
        db_configs::ui_effect_config glow;
        glow.set_effectid(features::wardrobe::PetEvoWidght::kHighlightEffect);
        glow.set_effecturl("effects/RerollFlash");
        builder.add(config::ConfigFile::ui_effect_config, glow);
        // Tables are loaded once, after the last record is added to the builder. The wrapper is
        // needed because a fatal failure inside loadTables returns only from loadTables, and SetUp
        // would otherwise go on with tables that did not load.
        ASSERT_NO_FATAL_FAILURE(loadTables());
        config::ProtoManager& registry = config::ProtoManager::Instance();
        registry.setProto(std::make_shared<features::wardrobe::PetConfig>(), true);
        registry.setProto(std::make_shared<features::wardrobe::PetExpConfig>(), true);
        registry.setProto(std::make_shared<app::hero_data::SkillDescConfig>(), true);
        registry.setProto(std::make_shared<app::hero_data::HeroTalentConfig>(), true);
        registry.setProto(std::make_shared<ui::UIEffectConfig>(), true);
        // The pets arrive as they do from the server, in the role's base information. The message
        // is filled completely before Pets is built from it: the pack list, the lead's choice and
        // the pet of team position 1.
        module_core::PBMsgRoleBaseInfoRes res;
        auto* info = res.mutable_pet_list();
        // The lead's pet is named here by its pack position, while the pet of another team
        // position comes from that position's team entry below. The pet list has to consult both
        // to tell who carries a pet.
        info->set_choose_pet_pos(11);
        for (auto [pos, id, level] : std::vector<std::tuple<int, int, int>>{
                 {11, 7002, 9}, {12, 7002, 4}, {13, 7003, 6}, {14, 7001, 1}, {15, 7004, 30}}) {
            auto* pet = info->add_pet_list();
            pet->mutable_hero()->set_pack_pos(pos);
            pet->mutable_hero()->mutable_base_info()->set_hero_id(id);
            pet->mutable_hero()->mutable_base_info()->set_hero_level(level);
        }
        auto* entry = res.mutable_all_hero_info()->mutable_hero_team_list()->add_hero_team();
        entry->set_team_pos(1);
        entry->mutable_team_pet_info()->set_pet_pack_pos(13);
        features::wardrobe::playerPets() = std::make_unique<features::wardrobe::Pets>(res);
        // The brackets are deliberate test data: unescaped, "[b]" would be taken as label markup.
        // The list test expects the escaped form of the whole name.
        player().roleName = "Lan [b]Xi";
        player().heroPackage.emplace(1, hero(1, 1001));
        player().heroPackage.emplace(2, hero(2, 1002));
        // The team is given the address of the hero package, so the heroes go in first and the
        // package has to stay in place as long as the team is used. Pack position 2 is hero 1002
        // at team position 1, which makes "hero 1002" the carrier of pet 13.
        player().heroTeam = std::make_unique<app::hero_data::HeroTeam>(
            teamList({{0, 1, 0}, {1, 2, 1}}), &player().heroPackage);
    }
    // The screens' components and the UI root, for the tests that open the pet popups.
    // The evolution information of the pet at 11 as the detail screen hears it: level 5 wanted,
    // one material (3001) and the gains of 50 attack, 300 hit points and `powerGain`.
    static void sendEvoInfo(bool isMax, int needNum, int silver, int powerGain = 0) {
        core::BundlePtr b = core::Bundle::create();
        b->setValue("PetPos", 11);
        // Level 5 is below the 9 that the pet at 11 starts with, so the level check passes and the
        // click's outcome depends on the material. A test that lowers the pet below 5 would get
        // LevelShort from this information.
        b->setValue("nLevel", 5);
        b->setValue("IsMax", isMax);
        b->setValue("TongQian", silver);
        std::vector<module_hero::PBHeroEvoStuff> stuff(1);
        stuff[0].mutable_props_info()->set_props_info_id(3001);
        // A need of 0 means that no material is asked for, and the widget then shows its tip
        // instead of a count. With a need of 2 and none held the count reads 0/2.
        stuff[0].set_need_num(needNum);
        b->setValue("StuffList", stuff);
        // Defences are left unset and so count as 0. This lets the tests tell "current value plus
        // gain" from a copied gain: defences stay as they were, while attack grows by 50 and hit
        // points by 300.
        auto gains = std::make_shared<module_hero::PBHeroFightInfo>();
        gains->set_atk(50);
        gains->set_hp(300);
        gains->set_power(powerGain);
        b->setValue("Info", std::shared_ptr<const module_hero::PBHeroFightInfo>(gains));
        // The listeners run inside this call, so the tests read the widget's labels straight
        // afterwards without stepping a frame.
        core::MsgManager::Instance().SendMsg(core::MsgID::PET_EVOLUTION_INFO, b);
    }
    // Called by the tests that open popups; the row order test and the two that build the
    // evolution widget by hand run without it. Component types are registered before the UI root
    // and before any popup is opened, and the call relies on the tables SetUp has already loaded.
    void buildUi() {
        gui::registerComponents();
        script::registerScriptComponents();
        ui::registerFrameworkComponents();
        ui::registerControlComponents();
        features::heroes::registerHeroesComponents();
        features::wardrobe::registerWardrobeComponents();
        engine::Resources::setRoot(std::filesystem::path(VERMILION_CONTENT_DIR) / "resources");
        testclient::buildUiRoot(world, subs, "pet popups");
        features::heroes::installHeroCardServices();
        testclient::loadShippedTexts();
        engine::Templates::registerTemplate("effects/RerollFlash", {{"name", "RerollFlash"}, {"layer", 5}});
    }
    // The detail screen opened with the bundle's entries, once its labels are drawn.
    features::wardrobe::PetDetailPopup* openDetail(const std::string& key, int value) {
        // One entry decides which view opens: "teamPos" shows the pet carried at that position, so
        // 0 gives the pet at 11, while "petId" shows a pet that is not owned, drawn from its hero
        // record.
        core::BundlePtr bundle = core::Bundle::create();
        bundle->setValue(key, value);
        ui::PanelManager::Instance().ShowPopup(features::wardrobe::PetDetailPopup::kPath, bundle);
        // A non-fatal check, because GoogleTest's fatal ones can only be used in functions that
        // return void. If the popup never appears the function still returns, so callers assert
        // that the result is not null before using it.
        EXPECT_TRUE(testclient::frameUntil(world, [] {
            return ui::PanelManager::Instance().CheckPanelBase(
                       features::wardrobe::PetDetailPopup::kPath) != nullptr;
        }));
        world.step(1.0 / 30);
        world.step(1.0 / 30);
        return dynamic_cast<features::wardrobe::PetDetailPopup*>(
            ui::PanelManager::Instance().CheckPanelBase(features::wardrobe::PetDetailPopup::kPath));
    }
    // Inactive objects included.
    static engine::GameObject* at(const std::string& path) {
        // The lookup starts at the popup's offset node and goes on through the transform, so paths
        // in the tests are relative to that node. The result is null when the popup is not open or
        // the path does not exist.
        engine::GameObject* root = engine::GameObject::find("UIRoot/PopupCanvas/PetDetailPopup(Clone)/offset");
        engine::Transform* t = root ? root->transform().find(path) : nullptr;
        return t ? t->gameObject() : nullptr;
    }
    static std::string text(const std::string& path) {
        engine::GameObject* go = at(path);
        auto* label = go ? go->getComponent<gui::UILabel>() : nullptr;
        return label ? label->text() : "(no label)";
    }
    static bool active(const std::string& path) {
        engine::GameObject* go = at(path);
        // Only the object's own flag is read, not its parents', so a widget on a tab that is not
        // showing can still count as active. An object that does not exist counts as inactive.
        return go != nullptr && go->activeSelf();
    }
    void steps(double seconds) {
        // Time is rounded up to whole frames of 1/30 s: 0.25 s takes 8 frames, about 0.267 s, and
        // 0.85 s takes 26, about 0.867 s. Expected effect times need a margin of at least a frame.
        for (double t = 0; t < seconds; t += 1.0 / 30) world.step(1.0 / 30);
    }
    engine::Subscriptions subs;
};

TEST_F(PetListTest, OwnPetLeftOutThenColourThenLevel) {
    std::vector<int> order;
    for (const features::wardrobe::PetRow& row : features::wardrobe::PetListPage::rowsFor(0))
        order.push_back(row.packPos);
    // 14 leads by colour 5 in spite of level 1; 13 and 12 share colour 3, so level 6 goes before
    // level 4. 15 has no record to compare, counts as equal and keeps its place at the end,
    // although its level 30 is the highest.
    EXPECT_EQ(order, (std::vector<int>{14, 13, 12, 15})) << "11 is the lead's own";
    order.clear();
    const auto rows = features::wardrobe::PetListPage::rowsFor(1);
    for (const features::wardrobe::PetRow& row : rows) order.push_back(row.packPos);
    // For position 1 its own pet 13 drops out and the lead's 11 comes in: colour 3 like 12, but
    // level 9 against 4, so it stands second.
    EXPECT_EQ(order, (std::vector<int>{14, 11, 12, 15}));
    // 11 is carried by the lead: the role name as plain text; nobody carries 12.
    EXPECT_NE(rows[1].user.find(gui::escapeMarkup("Lan [b]Xi")), std::string::npos) << rows[1].user;
    EXPECT_TRUE(rows[2].user.empty());
    const auto forLead = features::wardrobe::PetListPage::rowsFor(0);
    EXPECT_NE(forLead[1].user.find("hero 1002"), std::string::npos) << forLead[1].user;
}

TEST_F(PetListTest, FragmentTabShowsThePetFragmentsAndACombineRebuildsTheRowsOnce) {
    buildUi();
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("teamPos", 0);
    // Opening on the fragment tab first shows that the two tabs are built separately: the fragment
    // page is ready while the pet list is hidden and has no rows. The rows appear only when the
    // list tab is chosen.
    bundle->setValue("index", static_cast<int>(features::wardrobe::PetTabIndex::Fragment));
    ui::PanelManager::Instance().ShowPopup(features::wardrobe::PetChangePopup::kPath, bundle);
    ASSERT_TRUE(testclient::frameUntil(world, [] {
        return ui::PanelManager::Instance().CheckPanelBase(
                   features::wardrobe::PetChangePopup::kPath) != nullptr;
    }));
    world.step(1.0 / 30);
    auto* popup = dynamic_cast<features::wardrobe::PetChangePopup*>(
        ui::PanelManager::Instance().CheckPanelBase(features::wardrobe::PetChangePopup::kPath));
    ASSERT_NE(popup, nullptr);
    const std::string root = "UIRoot/PopupCanvas/PetChangePopup(Clone)/offset/";
    engine::GameObject* fragment = engine::GameObject::find(root + "Fragment");
    ASSERT_NE(fragment, nullptr);
    auto* page = fragment->getComponent<features::heroes::PartnerFragmentPage>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->mFragType, features::heroes::PartnerFragmentPage::FragType::Pet);
    EXPECT_TRUE(page->mInited) << "the fragment tab builds its page";
    engine::Transform* list = popup->gameObject()->transform().find("offset/List");
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->gameObject()->activeSelf());
    EXPECT_EQ(popup->rowCount(), 0u);

    popup->SetTabIndex(features::wardrobe::PetTabIndex::PetList);
    // Five pets less the lead's own at 11, since the popup was opened for team position 0.
    EXPECT_EQ(popup->rowCount(), 4u);
    // A combined pet plays its obtain display (the shop fills the slot); the melt button goes
    // into the smithy's pet melting.
    std::vector<std::pair<int, int>> obtained;
    int meltModes = 0;
    features::wardrobe::petHooks().showObtainPet = [&](int heroId, int packPos,
                                                       std::function<void()> call) {
        obtained.push_back({heroId, packPos});
        EXPECT_TRUE(static_cast<bool>(call));
    };
    features::wardrobe::petHooks().setSmithMeltPet = [&] { ++meltModes; };
    // Imitates the reply to a combine: it carries only the pack position of the new pet, and the
    // popup looks the pet up there to learn its hero id. The pet must therefore be in the player's
    // pets before the message is sent.
    auto combined = [](int heroPos) {
        auto res = std::make_shared<module_hero::PBMsgHeroComposeRes>();
        res->set_hero_pos(heroPos);
        core::BundlePtr b = core::Bundle::create();
        b->setValue("res", std::shared_ptr<const module_hero::PBMsgHeroComposeRes>(res));
        core::MsgManager::Instance().SendMsg(core::MsgID::SOUL_COMBINE_FINISHED, b);
    };
    combined(14);
    world.step(1.0 / 30);
    EXPECT_EQ(popup->rowCount(), 4u) << "the earlier rows went first";
    // The row count alone would not show leftovers. Counting the grid's children after a frame
    // proves that the old row objects are gone and that the rebuild did not leave eight.
    EXPECT_EQ(list->find("Grid")->childCount(), 4);
    ASSERT_EQ(obtained.size(), 1u);
    EXPECT_EQ(obtained[0].first,
              features::wardrobe::playerPets()->getPetHero(14)->hero().base_info().hero_id());
    EXPECT_EQ(obtained[0].second, 14);
    // No pet stands at 99. The popup logs the position, keeps its four rows and does not call the
    // obtain display a second time.
    combined(99);
    EXPECT_TRUE(log.contains(" the heroPos is Error : 99"));
    EXPECT_EQ(popup->rowCount(), 4u);
    EXPECT_EQ(obtained.size(), 1u);
    engine::GameObject* melt = engine::GameObject::find(root + "BtnMelt");
    ASSERT_NE(melt, nullptr);
    ASSERT_TRUE(engine::tap(*melt));
    world.step(1.0 / 30);
    world.step(1.0 / 30);
    EXPECT_EQ(meltModes, 1);
}

// Each reroll result shows its effect once: the copy goes when its run is over.
TEST_F(PetListTest, RerollEffectCopiesAreDestroyedAfterTheirRun) {
    config::ProtoManager::Instance().setProto(std::make_shared<ui::UIEffectConfig>(), true);
    engine::Templates::registerTemplate("effects/RerollFlash", {{"name", "RerollFlash"}, {"layer", 5}});
    buildUi();
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("teamPos", 0);
    ui::PanelManager::Instance().ShowPopup(features::wardrobe::PetDetailPopup::kPath, bundle);
    ASSERT_TRUE(testclient::frameUntil(world, [] {
        return ui::PanelManager::Instance().CheckPanelBase(
                   features::wardrobe::PetDetailPopup::kPath) != nullptr;
    }));
    auto* popup =
        ui::PanelManager::Instance().CheckPanelBase(features::wardrobe::PetDetailPopup::kPath);
    engine::Transform* page = popup->gameObject()->transform().find("offset/Pages/Xilian");
    ASSERT_NE(page, nullptr);
    // Counts copies by the "(Clone)" name among the page's direct children. An effect attached
    // deeper in the page, or to another parent, would not be counted.
    auto flashes = [page] {
        int n = 0;
        for (int i = 0; i < page->childCount(); ++i) n += page->child(i)->gameObject()->name() == "RerollFlash(Clone)";
        return n;
    };
    for (int i = 0; i < 3; ++i) world.step(1.0 / 30);
    // Two replies arrive before the next frame and each starts its own copy, so the second does
    // not replace the first. The 40 frames that follow last about 1.33 s, longer than one run of
    // the effect.
    core::MsgManager::Instance().SendMsg(core::MsgID::PET_XILIAN_RES);
    core::MsgManager::Instance().SendMsg(core::MsgID::PET_XILIAN_RES);
    world.step(1.0 / 30);
    EXPECT_EQ(flashes(), 2);
    for (int i = 0; i < 40; ++i) world.step(1.0 / 30);
    EXPECT_EQ(flashes(), 0) << "no copy outlives its run";
    engine::Templates::clearRegistered();
}

// The evolution button lights by the hero record's evolution level, whatever level the server
// asks for the click; the light goes when the pet falls short of it.
TEST_F(PetListTest, EvolutionButtonLightsByTheHeroRecordsLevel) {
    config::ProtoManager::Instance().setProto(std::make_shared<ui::UIEffectConfig>(), true);
    engine::Templates::registerTemplate("effects/RerollFlash", {{"name", "RerollFlash"}, {"layer", 5}});
    auto* root = engine::GameObject::create("Evo");
    // A bare tree instead of the popup's template: the widget works with just the button that
    // carries the light and the line whose colour shows whether the level suffices.
    engine::GameObject::create("BtnEvo", root);
    engine::GameObject* line = engine::GameObject::create("LevelLine", root);
    auto* label = line->addComponent<gui::UILabel>();
    auto* widget = root->addComponent<features::wardrobe::PetEvoWidght>();
    world.step(0.02);
    core::BundlePtr info = core::Bundle::create();
    info->setValue("PetPos", 11);  // hero 7002 at level 9, its record's evolution level 5
    // 20 is above the pet's level 9, while the record's level 5 is below it. The two sources
    // disagree on purpose: light and green line follow the record, the click follows the server.
    info->setValue("nLevel", 20);
    info->setValue("IsMax", false);
    info->setValue("TongQian", 0);
    widget->InitInfos(info);
    EXPECT_TRUE(widget->highlighted());
    // rfind with position 0 tests whether the text begins with the colour tag, whatever follows
    // it.
    EXPECT_EQ(label->text().rfind("[16a117]", 0), 0u) << label->text();
    EXPECT_EQ(widget->onClickEvo(), features::wardrobe::PetEvoCheck::LevelShort)
        << "the server's level decides the click";
    widget->InitInfos(info);
    EXPECT_TRUE(widget->highlighted()) << "one light, kept";
    // Level 3 is below the record's 5. The pet is changed in place, and the widget notices only
    // when it is given its information again.
    features::wardrobe::playerPets()
        ->getPetHero(11)
        ->mutable_hero()
        ->mutable_base_info()
        ->set_hero_level(3);
    widget->InitInfos(info);
    EXPECT_FALSE(widget->highlighted());
    EXPECT_EQ(label->text().rfind("[ec3f3f]", 0), 0u) << label->text();
    engine::Templates::clearRegistered();
}

// The evolve button's guard: a refusal opens it, a result only once it has played.
TEST_F(PetListTest, EvolutionGuardOpensOnAnErrorNoticeAndAfterTheResult) {
    features::wardrobe::playerPets()
        ->getPetHero(11)
        ->mutable_hero()
        ->mutable_base_info()
        ->set_hero_level(5);
    // The widget stands alone, without button, labels or effect template. The guard depends only
    // on clicks, messages and elapsed frames.
    auto* widget =
        engine::GameObject::create("Evo")->addComponent<features::wardrobe::PetEvoWidght>();
    world.step(0.02);
    core::BundlePtr info = core::Bundle::create();
    info->setValue("PetPos", 11);
    // This information has no material list and costs no silver, so the level is the only thing
    // that can stop the click: 5 is enough for 3, and later 2 is not.
    info->setValue("nLevel", 3);
    info->setValue("IsMax", false);
    info->setValue("TongQian", 0);
    widget->InitInfos(info);
    EXPECT_EQ(widget->onClickEvo(), features::wardrobe::PetEvoCheck::Send);
    EXPECT_TRUE(widget->IsSendPetEvo());
    // The return value tells only that the conditions for evolving are met. Whether a request is
    // still pending has to be read from IsSendPetEvo.
    EXPECT_EQ(widget->onClickEvo(), features::wardrobe::PetEvoCheck::Send);  // refused by the guard
    core::MsgManager::Instance().SendMsg(core::MsgID::ON_SERVER_ERROR);
    EXPECT_FALSE(widget->IsSendPetEvo()) << "a refusal opens it";

    widget->onClickEvo();
    ASSERT_TRUE(widget->IsSendPetEvo());
    widget->onEvolution(core::Bundle::create());
    // 20 frames of 0.02 s are 0.4 s, within the result's run; 30 more make 1.0 s, when it is over.
    // A longer run of the result would need a larger second count.
    for (int i = 0; i < 20; ++i) world.step(0.02);
    EXPECT_TRUE(widget->IsSendPetEvo()) << "the result plays first";
    for (int i = 0; i < 30; ++i) world.step(0.02);
    EXPECT_FALSE(widget->IsSendPetEvo());

    // Level short: a toast, nothing sent.
    features::wardrobe::playerPets()
        ->getPetHero(11)
        ->mutable_hero()
        ->mutable_base_info()
        ->set_hero_level(2);
    widget->InitInfos(info);
    EXPECT_EQ(widget->onClickEvo(), features::wardrobe::PetEvoCheck::LevelShort);
    EXPECT_FALSE(widget->IsSendPetEvo());
}

// On the template: a material short shows its sentence; an evolution sent and played hands the
// result popup the pet before and after, as the last information drew them.
TEST_F(PetListTest, EvolutionShowsTheMaterialSentenceAndHandsTheResultBothSides) {
    buildUi();
    // The fixture leaves the pet's own fight values unset. They are given here before the popup
    // opens, all different, so that a mixed-up field shows in the comparison of both sides.
    auto* fight = features::wardrobe::playerPets()->getPetHero(11)->mutable_hero()->mutable_fight_info();
    fight->set_atk(90);
    fight->set_hp(800);
    fight->set_wuli_def(40);
    fight->set_fashu_def(41);
    fight->set_power(200);
    features::wardrobe::PetDetailPopup* popup = openDetail("teamPos", 0);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(engine::tap(*at("Tabs/TabTrain")));
    for (int i = 0; i < 3; ++i) world.step(1.0 / 30);
    // The evolution page lies behind a button of the training tab, so it is reached with two taps,
    // with a few frames after each for the page to change before the widget is looked up.
    ASSERT_TRUE(engine::tap(*at("Pages/Train/Buttons/BtnJinjie")));
    for (int i = 0; i < 3; ++i) world.step(1.0 / 30);
    auto* widget = at("Pages/Train/Evo")->getComponent<features::wardrobe::PetEvoWidght>();
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(widget->gameObject()->activeInHierarchy()) << "the evolution page is shown";
    std::vector<std::pair<features::wardrobe::PetEvoSide, features::wardrobe::PetEvoSide>> results;
    features::wardrobe::petHooks().showEvolutionResult = [&results](const features::wardrobe::PetEvoSide& before,
                                                                     const features::wardrobe::PetEvoSide& after) {
        results.emplace_back(before, after);
    };
    auto info = [](int needNum) { sendEvoInfo(false, needNum, 0, 20); };
    info(2);  // none held
    // The level name gives the level the evolution asks for, its placeholder filled.
    auto* levelName = at("Pages/Train/Evo/LevelName")->getComponent<gui::UILabel>();
    ASSERT_NE(levelName, nullptr);
    EXPECT_TRUE(std::regex_match(levelName->text(), std::regex("Lv\\.[0-9]+"))) << levelName->text();
    // Level 9 meets the 5 asked for, so the check gets as far as the material: 2 are needed and
    // none are held.
    EXPECT_EQ(widget->onClickEvo(), features::wardrobe::PetEvoCheck::MaterialShort);
    world.step(1.0 / 30);
    world.step(1.0 / 30);
    const auto toasts = ui::ToastManager::Instance().toasts();
    ASSERT_FALSE(toasts.empty());
    EXPECT_EQ(toasts.front()->getComponent<ui::ToastTemplate>()->mTextContent->text(),
              "You do not have enough materials to evolve.");

    // The same information without a material need, so the click goes through. It is also the last
    // information drawn, and the one from which the result's second side is worked out.
    info(0);
    ASSERT_EQ(widget->onClickEvo(), features::wardrobe::PetEvoCheck::Send);
    widget->onEvolution(core::Bundle::create());
    // Waits up to a second for the result to play and stops at the first call of the hook.
    for (int i = 0; i < 30 && results.empty(); ++i) world.step(1.0 / 30);
    ASSERT_EQ(results.size(), 1u) << "once, after the result has played";
    const auto& [before, after] = results[0];
    // Hero id, evolution, attack, hit points, physical and magic defence, power.
    auto values = [](const features::wardrobe::PetEvoSide& side) {
        return std::array<int, 7>{side.heroId, side.evolution, side.atk, side.hp, side.wuliDef, side.fashuDef, side.power};
    };
    EXPECT_EQ(values(before), (std::array<int, 7>{7002, 0, 90, 800, 40, 41, 200})) << "the pet as it stands";
    // Attack 90 + 50 = 140, hit points 800 + 300 = 1100, power 200 + 20 = 220; the defences have
    // no gain and stay at 40 and 41.
    EXPECT_EQ(values(after), (std::array<int, 7>{7003, 1, 140, 1100, 40, 41, 220})) << "the next form with the gains";
    EXPECT_FALSE(before.atkName.empty());
    EXPECT_EQ(after.atkName, before.atkName);
}

// A pet not owned yet: the hero record's values, the skill, the way to the pet shop, and
// nothing of feeding, rerolls or the change.
TEST_F(PetListTest, SoulViewShowsTheHeroRecordAndLeadsToThePetShop) {
    buildUi();
    int shops = 0;
    features::wardrobe::petHooks().openPetShop = [&shops] { ++shops; };
    // 7003 is opened by hero id, so the values come from its record even though a pet of the same
    // hero stands at 13 in the pack.
    ASSERT_NE(openDetail("petId", 7003), nullptr);
    EXPECT_EQ(text("Pages/Info/Hp"), "950");
    EXPECT_EQ(text("Pages/Info/Atk"), "70");
    EXPECT_EQ(text("Pages/Info/WuliDef"), "41");
    EXPECT_EQ(text("Pages/Info/FashuDef"), "42");
    EXPECT_EQ(text("Pages/Info/Power"), "250");
    EXPECT_EQ(text("Pages/Info/Skill/Title"), "[Skill] Silk claws");
    EXPECT_EQ(text("Pages/Info/Skill/Desc"), "Scratches a row.");
    for (const char* hidden : {"Tabs/TabTrain", "Tabs/TabXilian", "Tabs/TabTalent", "BtnChange", "BtnTip"})
        EXPECT_FALSE(active(hidden)) << hidden;
    EXPECT_TRUE(active("Tabs/TabInfo"));
    EXPECT_TRUE(active("BtnGetSoul"));
    // Not "(no label)": the label exists on the hidden page but nothing has been written into it.
    EXPECT_EQ(text("Pages/Train/Feed/Exp"), "") << "no feeding page is drawn";
    ASSERT_TRUE(engine::tap(*at("BtnGetSoul")));
    steps(0.1);
    EXPECT_EQ(shops, 1);
    // Both buttons lead to the same hook, which the count of 2 shows.
    ASSERT_TRUE(engine::tap(*at("BtnPetShop")));
    steps(0.1);
    EXPECT_EQ(shops, 2);
}

// The feeding page: the bar within a level, a rise that plays the level-up effect once, the last
// level's full bar, and each result's amount floating up from below the template.
TEST_F(PetListTest, FeedResultsMoveTheBarPlayTheLevelUpOnceAndFloatTheAmount) {
    buildUi();
    module_pet::PBPet* pet = features::wardrobe::playerPets()->getPetHero(11);  // 7002 at level 9
    pet->set_upgrade_exp(1000);
    pet->mutable_hero()->mutable_base_info()->set_hero_exp(50);
    features::wardrobe::PetDetailPopup* popup = openDetail("teamPos", 0);
    ASSERT_NE(popup, nullptr);
    popup->SetTabIndex(features::wardrobe::PetTabType::PetTrain);
    world.step(1.0 / 30);
    EXPECT_EQ(text("Pages/Train/Feed/Exp"), "50/1000");
    engine::GameObject* amount = at("Pages/Train/Feed/wndMoney");
    ASSERT_NE(amount, nullptr);
    const engine::Vec3 home = amount->transform().localPosition();
    auto copies = [amount] {
        std::vector<engine::GameObject*> out;
        engine::Transform* parent = amount->transform().parent();
        for (int i = 0; i < parent->childCount(); ++i)
            if (parent->child(i)->gameObject()->name() == "wndMoney(Clone)") out.push_back(parent->child(i)->gameObject());
        return out;
    };
    // As the feed reply's handler posts it: the new total and the gain worked out from it.
    auto feed = [](int gain, int critical) {
        // The reply carries the total and the gain but no level. The page takes level and
        // experience from the pet's record, so a test changes the record first and sends the
        // message afterwards, as below.
        core::BundlePtr b = core::Bundle::create();
        b->setValue("exp", 1000 + gain);
        b->setValue("gain", gain);
        b->setValue("parm", critical);
        core::MsgManager::Instance().SendMsg(core::MsgID::PET_ADDEXP_NOTIFY, b);
    };

    pet->mutable_hero()->mutable_base_info()->set_hero_exp(80);
    feed(30, 0);
    EXPECT_EQ(text("Pages/Train/Feed/Exp"), "80/1000");
    EXPECT_FALSE(popup->levelUpPlaying()) << "within the level the bar only scrolls";
    ASSERT_EQ(copies().size(), 1u);
    EXPECT_FALSE(copies()[0]->activeSelf()) << "the amount waits 0.2 s";
    steps(0.25);
    ASSERT_EQ(copies().size(), 1u);
    // Refers to the first copy, which is destroyed when its 0.8 s are over. Neither it nor the
    // sprite helper may be used after the longer wait further down.
    engine::Transform& shown = copies()[0]->transform();
    EXPECT_TRUE(copies()[0]->activeSelf());
    EXPECT_LT(shown.localPosition().y, home.y) << "rising from below";
    EXPECT_GT(shown.localPosition().y,
              home.y - features::wardrobe::PetDetailPopup::kAmountRise - 1);
    auto sprite = [&shown](const char* digit) {
        engine::Transform* d = shown.find(digit);
        return d && d->gameObject()->activeSelf() ? d->gameObject()->getComponent<gui::UISprite>()->spriteName() : "(hidden)";
    };
    // The gain of 30 is spelled one digit per sprite from the left, a 3 and then a 0, and the
    // digits left over are hidden. The critical mark stays hidden because the reply's "parm" is 0.
    EXPECT_EQ(sprite("Digit0"), "bao_3");
    EXPECT_EQ(sprite("Digit1"), "bao_0");
    EXPECT_EQ(sprite("Digit2"), "(hidden)");
    EXPECT_FALSE(shown.find("BaoJi")->gameObject()->activeSelf());
    // About 1.13 s have passed since the reply, more than the 0.2 s wait and the 0.8 s rise
    // together.
    steps(0.85);
    EXPECT_TRUE(copies().empty()) << "gone after its 0.8 s";

    // A rise to the last level: the effect once, a full bar, the experience twice.
    pet->mutable_hero()->mutable_base_info()->set_hero_level(10);
    pet->mutable_hero()->mutable_base_info()->set_hero_exp(20);
    // The level went from 9, as last drawn, to 10, which starts the effect. At the last level
    // there is no next amount to reach, so the bar shows the experience of 20 on both sides.
    feed(60, 1);
    EXPECT_TRUE(popup->levelUpPlaying());
    EXPECT_EQ(text("Pages/Train/Feed/Exp"), "20/20");
    // The level is still 10, so this reply adds an amount but no second effect. Both replies are
    // critical, and their copies show the mark.
    feed(60, 1);
    steps(0.25);
    for (engine::GameObject* copy : copies())
        EXPECT_TRUE(copy->transform().find("BaoJi")->gameObject()->activeSelf()) << "critical";
    steps(1.5);
    EXPECT_FALSE(popup->levelUpPlaying()) << "1.6 s, then gone";
    feed(60, 0);
    EXPECT_FALSE(popup->levelUpPlaying()) << "no rise, no effect";
    // An empty bundle: the missing gain is read as -1, which the page reports in the log.
    core::BundlePtr noFigure = core::Bundle::create();
    core::MsgManager::Instance().SendMsg(core::MsgID::PET_ADDEXP_NOTIFY, noFigure);
    EXPECT_TRUE(log.contains("the addExp is Error , addExp :  -1"));
}

// The talent tab lists the pet's series at its evolution; the picture springs back into bounds.
TEST_F(PetListTest, TalentTabAndThePicturesSpring) {
    buildUi();
    features::wardrobe::PetDetailPopup* popup = openDetail("teamPos", 0);
    ASSERT_NE(popup, nullptr);
    popup->SetTabIndex(features::wardrobe::PetTabType::PetTalent);
    world.step(1.0 / 30);
    auto* talents = at("Pages/Talent")->getComponent<features::heroes::TpTeamTalent>();
    ASSERT_NE(talents, nullptr);
    ASSERT_EQ(talents->talents().size(), 2u);
    EXPECT_EQ(talents->talents()[0].name, "Quick paws");
    // Evolution 1 is the form after the pet's own 0. The list shows it although the pet has not
    // reached it.
    EXPECT_EQ(talents->talents()[1].evolution, 1) << "the next form's talent is still locked";

    auto* drag = at("PetRoot")->getComponent<features::wardrobe::PetDragManager>();
    ASSERT_NE(drag, nullptr);
    engine::Transform& picture = drag->mGoPet->transform();
    EXPECT_FALSE(drag->onRelease()) << "inside its bounds it stays";
    // Puts the picture outside on both axes, 80 past the right edge and 30 past the bottom one.
    // Release reports that a spring is needed, and within 0.3 s it has to end on the edges
    // themselves, not just near them.
    picture.setLocalPosition({drag->_RightEdge + 80, drag->_BottomEdge - 30, 0});
    EXPECT_TRUE(drag->onRelease());
    steps(0.3);
    EXPECT_FLOAT_EQ(picture.localPosition().x, drag->_RightEdge);
    EXPECT_FLOAT_EQ(picture.localPosition().y, drag->_BottomEdge);
}

// The evolution widget on the template: the last form keeps its button but disables it; a
// material needing none shows the tip; a short count is red with its background sized to it.
TEST_F(PetListTest, EvolutionWidgetLastFormTipAndCount) {
    buildUi();
    features::wardrobe::PetDetailPopup* popup = openDetail("teamPos", 0);
    ASSERT_NE(popup, nullptr);
    popup->SetTabIndex(features::wardrobe::PetTabType::PetTrain);
    world.step(1.0 / 30);
    const std::string evo = "Pages/Train/Evo/";
    auto info = [](bool isMax, int needNum) { sendEvoInfo(isMax, needNum, 12000); };
    auto* widget = at("Pages/Train/Evo")->getComponent<features::wardrobe::PetEvoWidght>();
    ASSERT_NE(widget, nullptr);
    // IsMax decides here, not the records: 7002 does have a next form and the level is sufficient,
    // yet the next form, its talent, the cost and the light are all blank or off. The cost reads 0
    // although the message carries 12000.
    info(true, 2);
    EXPECT_TRUE(active(evo + "BtnEvo")) << "kept in place";
    EXPECT_FALSE(at(evo + "BtnEvo")->getComponent<gui::UIButton>()->isEnabled());
    EXPECT_EQ(text(evo + "Talent"), "No talent");
    EXPECT_EQ(text(evo + "TalentTitle"), "");
    EXPECT_EQ(text(evo + "Cost"), "0");
    EXPECT_FALSE(widget->highlighted());
    EXPECT_EQ(text(evo + "CurEvo"), "Form 0");
    EXPECT_EQ(text(evo + "NextEvo"), "");
    EXPECT_EQ(text(evo + "Atk2"), "") << "no next form";

    info(false, 0);
    EXPECT_TRUE(at(evo + "BtnEvo")->getComponent<gui::UIButton>()->isEnabled());
    EXPECT_EQ(text(evo + "NextEvo"), "Form 1");
    // This test gives the pet no fight values, so the current attack is 0 and the second column
    // shows the bare gain: 0 + 50, 0 + 300, and 0 for a defence without a gain.
    EXPECT_EQ(text(evo + "Atk1"), "0");
    EXPECT_EQ(text(evo + "Atk2"), "50") << "the current value plus the gain";
    EXPECT_EQ(text(evo + "Hp2"), "300");
    EXPECT_EQ(text(evo + "WuliDef2"), "0");
    EXPECT_TRUE(active(evo + "Tip"));
    EXPECT_FALSE(active(evo + "Material"));
    EXPECT_EQ(text(evo + "TalentTitle"), "Moon step") << "the next form's talent";
    EXPECT_NE(text(evo + "Talent").find("Moon step helps"), std::string::npos) << text(evo + "Talent");

    info(false, 2);
    EXPECT_FALSE(active(evo + "Tip"));
    ASSERT_TRUE(active(evo + "Material"));
    EXPECT_EQ(text(evo + "Material"), "[ec3f3f]0/2");
    auto* count = at(evo + "Material")->getComponent<gui::UILabel>();
    // The background is measured from the text as printed, so the colour tag in front of 0/2 adds
    // nothing to its width.
    EXPECT_EQ(at(evo + "MaterialBg")->getComponent<gui::UISprite>()->width(),
              features::wardrobe::PetEvoRules::countBackgroundWidth(
                  static_cast<int>(count->printedSize().x)));
    EXPECT_FALSE(widget->rules().materialEnough);
}

// Each row: the pet's small card under its card area and its name in its colour; the card area
// opens the pet's information alone, and only the give button sends the choose request.
TEST_F(PetListTest, RowsCarryTheCardAndTheColouredName) {
    buildUi();
    core::BundlePtr bundle = core::Bundle::create();
    // No tab is named, and the popup opens on the pet list. Row0 is the pet at 14, first by its
    // colour 5.
    bundle->setValue("teamPos", 0);
    ui::PanelManager::Instance().ShowPopup(features::wardrobe::PetChangePopup::kPath, bundle);
    ASSERT_TRUE(testclient::frameUntil(world, [] {
        return engine::GameObject::find("UIRoot/PopupCanvas/PetChangePopup(Clone)/offset/List/Grid/Row0") != nullptr;
    }));
    world.step(1.0 / 30);
    const std::string row = "UIRoot/PopupCanvas/PetChangePopup(Clone)/offset/List/Grid/Row0/";
    engine::GameObject* root = engine::GameObject::find(row + "ItemRoot");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->transform().childCount(), 1) << "one small card";
    auto* name = engine::GameObject::find(row + "PetName")->getComponent<gui::UILabel>();
    EXPECT_EQ(name->text(), core::ConstDefine::GetColoredString("pet 7001", 5));
    ASSERT_TRUE(engine::tap(*root));
    steps(0.2);
    auto* detail = dynamic_cast<features::wardrobe::PetDetailPopup*>(
        ui::PanelManager::Instance().CheckPanelBase(features::wardrobe::PetDetailPopup::kPath));
    ASSERT_NE(detail, nullptr);
    // The detail screen is opened by pack position, not by team position, and in its
    // information-only form, so looking at a pet from the list does not offer to change the one
    // carried.
    EXPECT_EQ(detail->opened().petPos, 14);
    EXPECT_TRUE(detail->opened().infoOnly());
}

}  // namespace
