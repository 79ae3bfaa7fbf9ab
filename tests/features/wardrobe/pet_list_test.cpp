// The pet list for a team position: the position's own pet left out, hero colour then level
// (highest first, a missing hero record counting as equal), and who carries each pet: the role
// name (as plain text) for the lead's position, the hero's name otherwise. The popup's fragment
// tab shows the fragment page in its pet mode, and a combine rebuilds the rows once.
#include <gtest/gtest.h>

#include <filesystem>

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

#include "../heroes/heroes_fixture.h"

namespace {

class PetListTest : public heroestest::HeroesTest {
protected:
    void SetUp() override {
        // Pet heroes: 7001 colour 5, 7002 and 7003 colour 3; 7004 has no record.
        for (auto [id, color] : std::vector<std::pair<int, int>>{{7001, 5}, {7002, 3}, {7003, 3}}) {
            db_configs::hero_config h;
            h.set_heroid(id);
            h.set_heroname("pet " + std::to_string(id));
            h.set_color(color);
            h.set_evolevel(id == 7002 ? 5 : 0);
            builder.add(config::ConfigFile::hero_config, h);
        }
        // The reroll's effect record.
        db_configs::ui_effect_config flash;
        flash.set_effectid(features::PetDetailPopup::kXilianEffect);
        flash.set_effecturl("effects/RerollFlash");
        builder.add(config::ConfigFile::ui_effect_config, flash);
        db_configs::ui_effect_config glow;
        glow.set_effectid(features::PetEvoWidght::kHighlightEffect);
        glow.set_effecturl("effects/RerollFlash");
        builder.add(config::ConfigFile::ui_effect_config, glow);
        ASSERT_NO_FATAL_FAILURE(loadTables());
        module_core::PBMsgRoleBaseInfoRes res;
        auto* info = res.mutable_pet_list();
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
        features::playerPets() = std::make_unique<features::Pets>(res);
        player().roleName = "Lan [b]Xi";
        player().heroPackage.emplace(1, hero(1, 1001));
        player().heroPackage.emplace(2, hero(2, 1002));
        player().heroTeam =
            std::make_unique<features::HeroTeam>(teamList({{0, 1, 0}, {1, 2, 1}}), &player().heroPackage);
    }
    // The screens' components and the UI root, for the tests that open the pet popups.
    void buildUi() {
        gui::registerComponents();
        script::registerScriptComponents();
        ui::registerFrameworkComponents();
        ui::registerControlComponents();
        features::registerHeroesComponents();
        features::registerWardrobeComponents();
        engine::Resources::setRoot(std::filesystem::path(VERMILION_CONTENT_DIR) / "resources");
        testclient::buildUiRoot(world, subs, "pet popups");
    }
    engine::Subscriptions subs;
};

TEST_F(PetListTest, OwnPetLeftOutThenColourThenLevel) {
    std::vector<int> order;
    for (const features::PetRow& row : features::PetListPage::rowsFor(0)) order.push_back(row.packPos);
    EXPECT_EQ(order, (std::vector<int>{14, 13, 12, 15})) << "11 is the lead's own";
    order.clear();
    const auto rows = features::PetListPage::rowsFor(1);
    for (const features::PetRow& row : rows) order.push_back(row.packPos);
    EXPECT_EQ(order, (std::vector<int>{14, 11, 12, 15}));
    // 11 is carried by the lead: the role name as plain text; nobody carries 12.
    EXPECT_NE(rows[1].user.find(gui::escapeMarkup("Lan [b]Xi")), std::string::npos) << rows[1].user;
    EXPECT_TRUE(rows[2].user.empty());
    const auto forLead = features::PetListPage::rowsFor(0);
    EXPECT_NE(forLead[1].user.find("hero 1002"), std::string::npos) << forLead[1].user;
}

TEST_F(PetListTest, FragmentTabShowsThePetFragmentsAndACombineRebuildsTheRowsOnce) {
    buildUi();
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("teamPos", 0);
    bundle->setValue("index", static_cast<int>(features::PetTabIndex::Fragment));
    ui::PanelManager::Instance().ShowPopup(features::PetChangePopup::kPath, bundle);
    ASSERT_TRUE(testclient::frameUntil(world, [] {
        return ui::PanelManager::Instance().CheckPanelBase(features::PetChangePopup::kPath) != nullptr;
    }));
    world.step(1.0 / 30);
    auto* popup = dynamic_cast<features::PetChangePopup*>(
        ui::PanelManager::Instance().CheckPanelBase(features::PetChangePopup::kPath));
    ASSERT_NE(popup, nullptr);
    const std::string root = "UIRoot/PopupCanvas/PetChangePopup(Clone)/offset/";
    engine::GameObject* fragment = engine::GameObject::find(root + "Fragment");
    ASSERT_NE(fragment, nullptr);
    auto* page = fragment->getComponent<features::PartnerFragmentPage>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->mFragType, features::PartnerFragmentPage::FragType::Pet);
    EXPECT_TRUE(page->mInited) << "the fragment tab builds its page";
    engine::Transform* list = popup->gameObject()->transform().find("offset/List");
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->gameObject()->activeSelf());
    EXPECT_EQ(popup->rowCount(), 0u);

    popup->SetTabIndex(features::PetTabIndex::PetList);
    EXPECT_EQ(popup->rowCount(), 4u);
    // A combined pet plays its obtain display (the shop fills the slot); the melt button goes
    // into the smithy's pet melting.
    std::vector<std::pair<int, int>> obtained;
    int meltModes = 0;
    features::petHooks().showObtainPet = [&](int heroId, int packPos, std::function<void()> call) {
        obtained.push_back({heroId, packPos});
        EXPECT_TRUE(static_cast<bool>(call));
    };
    features::petHooks().setSmithMeltPet = [&] { ++meltModes; };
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
    EXPECT_EQ(list->find("Grid")->childCount(), 4);
    ASSERT_EQ(obtained.size(), 1u);
    EXPECT_EQ(obtained[0].first, features::playerPets()->getPetHero(14)->hero().base_info().hero_id());
    EXPECT_EQ(obtained[0].second, 14);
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
    ui::PanelManager::Instance().ShowPopup(features::PetDetailPopup::kPath, bundle);
    ASSERT_TRUE(testclient::frameUntil(world, [] {
        return ui::PanelManager::Instance().CheckPanelBase(features::PetDetailPopup::kPath) != nullptr;
    }));
    auto* popup = ui::PanelManager::Instance().CheckPanelBase(features::PetDetailPopup::kPath);
    engine::Transform* page = popup->gameObject()->transform().find("offset/Pages/Xilian");
    ASSERT_NE(page, nullptr);
    auto flashes = [page] {
        int n = 0;
        for (int i = 0; i < page->childCount(); ++i) n += page->child(i)->gameObject()->name() == "RerollFlash(Clone)";
        return n;
    };
    for (int i = 0; i < 3; ++i) world.step(1.0 / 30);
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
    engine::GameObject::create("BtnEvo", root);
    engine::GameObject* line = engine::GameObject::create("LevelLine", root);
    auto* label = line->addComponent<gui::UILabel>();
    auto* widget = root->addComponent<features::PetEvoWidght>();
    world.step(0.02);
    core::BundlePtr info = core::Bundle::create();
    info->setValue("PetPos", 11);  // hero 7002 at level 9, its record's evolution level 5
    info->setValue("nLevel", 20);
    info->setValue("IsMax", false);
    info->setValue("TongQian", 0);
    widget->InitInfos(info);
    EXPECT_TRUE(widget->highlighted());
    EXPECT_EQ(label->text().rfind("[16a117]", 0), 0u) << label->text();
    EXPECT_EQ(widget->onClickEvo(), features::PetEvoCheck::LevelShort) << "the server's level decides the click";
    widget->InitInfos(info);
    EXPECT_TRUE(widget->highlighted()) << "one light, kept";
    features::playerPets()->getPetHero(11)->mutable_hero()->mutable_base_info()->set_hero_level(3);
    widget->InitInfos(info);
    EXPECT_FALSE(widget->highlighted());
    EXPECT_EQ(label->text().rfind("[ec3f3f]", 0), 0u) << label->text();
    engine::Templates::clearRegistered();
}

// The evolve button's guard: a refusal opens it, a result only once it has played.
TEST_F(PetListTest, EvolutionGuardOpensOnAnErrorNoticeAndAfterTheResult) {
    features::playerPets()->getPetHero(11)->mutable_hero()->mutable_base_info()->set_hero_level(5);
    auto* widget = engine::GameObject::create("Evo")->addComponent<features::PetEvoWidght>();
    world.step(0.02);
    core::BundlePtr info = core::Bundle::create();
    info->setValue("PetPos", 11);
    info->setValue("nLevel", 3);
    info->setValue("IsMax", false);
    info->setValue("TongQian", 0);
    widget->InitInfos(info);
    EXPECT_EQ(widget->onClickEvo(), features::PetEvoCheck::Send);
    EXPECT_TRUE(widget->IsSendPetEvo());
    EXPECT_EQ(widget->onClickEvo(), features::PetEvoCheck::Send);  // refused by the guard
    core::MsgManager::Instance().SendMsg(core::MsgID::ON_SERVER_ERROR);
    EXPECT_FALSE(widget->IsSendPetEvo()) << "a refusal opens it";

    widget->onClickEvo();
    ASSERT_TRUE(widget->IsSendPetEvo());
    widget->onEvolution(core::Bundle::create());
    for (int i = 0; i < 20; ++i) world.step(0.02);
    EXPECT_TRUE(widget->IsSendPetEvo()) << "the result plays first";
    for (int i = 0; i < 30; ++i) world.step(0.02);
    EXPECT_FALSE(widget->IsSendPetEvo());

    // Level short: a toast, nothing sent.
    features::playerPets()->getPetHero(11)->mutable_hero()->mutable_base_info()->set_hero_level(2);
    widget->InitInfos(info);
    EXPECT_EQ(widget->onClickEvo(), features::PetEvoCheck::LevelShort);
    EXPECT_FALSE(widget->IsSendPetEvo());
}

}  // namespace
