// The equipment road against the test server's equipment world, driven by an input script on
// the shipped screens: the team panel's equipment tab, wear-all (the world checks the wear
// request's entries and the best hairpin goes on by colour), one piece upgraded from the detail
// popup with a critical step played on the driven clock, upgrade-all with its result popup
// (opened while the tab shows), and the slot's resonance rise announced. Refusals of the world
// open the guard again and change nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_status.h"
#include "config/db_configs.pb.h"  // the background table's records, before its loader
#include "assets/background_tex_config.h"
#include "app/player_data.h"
#include "app/session_handlers.h"
#include "config/db_configs.pb.h"
#include "config/module_unlock_config.h"
#include "config/properity_config.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "features/equipment/equip_change_popup.h"
#include "features/equipment/equip_compose_config.h"
#include "features/equipment/equip_config.h"
#include "features/equipment/equip_evo_config.h"
#include "features/equipment/equip_evolution.h"
#include "features/equipment/equip_jing_lian.h"
#include "features/equipment/equip_top_list.h"
#include "features/items/material_config.h"
#include "features/equipment/equip_fragment_compose_popup.h"
#include "features/equipment/equip_resonate_popup.h"
#include "features/equipment/equip_grow_config.h"
#include "features/equipment/equip_resonate_config.h"
#include "features/equipment/equip_team.h"
#include "features/equipment/equip_upgrade_cost_config.h"
#include "features/equipment/equip_detail_popup.h"
#include "features/equipment/equip_upgrate.h"
#include "features/equipment/equipment_item_services.h"
#include "features/equipment/equipment_net.h"
#include "features/equipment/equips_up_popup.h"
#include "features/equipment/tp_equip.h"
#include "features/growth/tp_xinji.h"
#include "features/heroes/hero_handlers.h"
#include "features/items/item_config.h"
#include "features/items/register_items.h"
#include "features/items/item_handlers.h"
#include "features/items/pack_data.h"
#include "features/jewels/tp_jewel.h"
#include "features/team/hero_team_popup.h"
#include "features/team/register_team.h"
#include "features/team/team_services.h"
#include "ui/framework/dialogs/frame_tpl.h"
#include "ui/framework/dialogs/toast.h"
#include "gui/dump.h"
#include "ui/widgets/button_base.h"
#include "gui/button.h"
#include "gui/label.h"
#include "gui/slider.h"
#include "features/items/item_card.h"
#include "ui/widgets/experience_bar.h"
#include "ui/widgets/ui_effect_config.h"
#include "ui/widgets/ui_sprites.h"
#include "gui/markup_escape.h"
#include "net/pending_request.h"
#include "protocol/err_code.pb.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_hero.pb.h"
#include "protocol/module_props.pb.h"
#include "testing/server/test_server.h"
#include "testing/server/world/equipment_world.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/world_modules.h"

#include "../growth/road_fixture.h"

namespace {

using namespace features::equipment;
using namespace features::growth;
using namespace features::heroes;
using namespace features::items;
using namespace features::jewels;
using namespace features::team;
namespace mp = module_props;

constexpr int kTeamPos = 0;

class EquipmentRoad : public growthroad::RoadTest {
protected:
    void SetUp() override {
        registerTeamComponents();
        registerGrowthTeamViews();
        registerEquipmentTeamViews();
        registerJewelTeamViews();
        installEquipmentHandlers();
        installEquipmentItemServices();
        installHeroHandlers();
        installItemHandlers();
        installEquipTeam();
        app::installSessionHandlers();
        core::LanguageUtil::clearInstance();
        core::LanguageUtil::Init(
            "Common_Num1OfNum2 = {0}/{1}\nEqyuos_Up5_bLevel = Lv.{0}\nEqyuos_Up5_aLevel = Lv.{0}\n"
            "Equips_Up5_ResonateLevel = Towards resonance {0}\nEquips_Up5_ResonateMax = Max\n"
            "JoinAndResonate_ResoTip = Resonance {0}: {1}\nEquipProps_PropsValue0 = {0}%\n"
            "HeroTeamPopup_Equip_EquipAllFaild1 = All worn\nHeroTeamPopup_Equip_EquipAllFaild2 = Nothing to wear\n"
            "Equip_WearNew = New\nEquip_WearOther = Worn by {0}\nEquip_CurLevel = Lv.{0}/{1}\n"
            "TeamPos_UnlockLevel = Opens at Lv.{0}\n");
        config::DBProtoManager::clearInstance();
        config::ProtoManager::clearInstance();
        ASSERT_NO_FATAL_FAILURE(copyShippedPackage());
        load();
        ASSERT_TRUE(store().isLoaded()) << store().failureReason();
        config::ProtoManager& protos = config::ProtoManager::Instance();
        protos.setProto(std::make_shared<ItemConfig>(), true);
        protos.setProto(std::make_shared<EquipConfig>(), true);
        protos.setProto(std::make_shared<EquipGrowConfig>(), true);
        protos.setProto(std::make_shared<EquipUpgradeCostConfig>(), true);
        protos.setProto(std::make_shared<EquipResonateConfig>(), true);
        protos.setProto(std::make_shared<config::ProperityConfig>(), true);
        protos.setProto(std::make_shared<config::ModuleUnlockConfig>(), true);
        protos.setProto(std::make_shared<EquipComposeConfig>(), true);
        protos.setProto(std::make_shared<ui::UIEffectConfig>(), true);

        world = testserver::GameWorld::create(server);
        testserver::PlayerState account = testserver::sampleAccount("smith", "Smith", 5170);
        testserver::addEquipmentSample(account);
        world->addAccount(account);
        world->bindNextConnection("smith");
        ASSERT_EQ(testserver::installWorlds(*world, "equipment"), "");
        holdRoleBase(account);
        module_core::PBMsgRoleBaseInfoRes base = account.roleBase(0);
        setCurrentEquipTeam(std::make_unique<EquipTeam>(base.all_hero_info().hero_team_list()));
        currentEquipTeam()->onUpdateResonate();  // the login's check records
        m_subs += core::MsgManager::Instance().subscribe(
            core::MsgID::EQUIP_RESONATE_NOTIFY,
            [this](int32_t, const core::BundlePtr& b) { announced.push_back(b->getValue<std::string>("content")); },
            nullptr, "EquipmentRoad");
        ASSERT_NO_FATAL_FAILURE(connectTo(server));
    }

    testserver::PlayerState server_() { return *world->account("smith"); }
    // Slot 0 wears the shoes (bag position 43) on part 4, as the world confirms.
    void wearShoes() {
        registerItemsComponents();
        module_hero::PBHeroPropsPos worn;
        worn.set_props_index(4);
        worn.set_props_pos(43);
        ASSERT_TRUE(EquipRequests::onWearEquip(kTeamPos, {worn}));
        ASSERT_TRUE(run("waitidle UIRoot\n"));
    }
    // Slot 0 wears the sample piece of each part (part p at bag position 39 + p), as the world
    // confirms.
    void wearSamples(std::initializer_list<int> parts) {
        std::vector<module_hero::PBHeroPropsPos> pieces;
        for (int part : parts) {
            module_hero::PBHeroPropsPos& e = pieces.emplace_back();
            e.set_props_index(part);
            e.set_props_pos(39 + part);
        }
        ASSERT_TRUE(EquipRequests::onWearEquip(kTeamPos, pieces));
        ASSERT_TRUE(run("waitidle UIRoot\n"));
    }
    // The team panel opened on its equipment tab by the bundle's type; null when it did not show.
    TpEquip* openEquipTab() {
        core::BundlePtr open = core::Bundle::create();
        open->setValue("teamPos", kTeamPos);
        open->setValue("type", static_cast<int>(HeroTeamPopup::HeroTeamType::Equip));
        manager().ShowPopup(HeroTeamPopup::kPath, open);
        frames(3);
        auto* team = dynamic_cast<HeroTeamPopup*>(manager().CheckPanelBase(HeroTeamPopup::kPath));
        return team ? dynamic_cast<TpEquip*>(team->mTpmanager->current()) : nullptr;
    }
    // A piece put into the client's bag (or changed there) as a bag notice brings it; the world
    // is not told.
    static void noticePiece(module_define::E_NOTIFY_TYPE type, int pos, int itemId, int level, int stars) {
        google::protobuf::RepeatedPtrField<module_props::PBMsgPropsNotifyInfo> notice;
        module_props::PBMsgPropsNotifyInfo* entry = notice.Add();
        entry->set_type(type);
        entry->set_pack_type(module_define::E_PLAYER_PACK);
        entry->mutable_props()->set_pos(pos);
        module_props::PBPropsInfo* info = entry->mutable_props()->mutable_props()->mutable_props_info();
        info->set_props_info_id(itemId);
        info->set_props_param1(level);
        info->set_props_param2(stars);
        PackData::Instance().RefreshData(notice);
    }
    // The detail popup of slot 0's piece at `index`, opened on `type`; null when it did not show.
    EquipDetailPopup* openDetail(EquipPartType type, int index) {
        core::BundlePtr bundle = core::Bundle::create();
        bundle->setValue("teamPos", kTeamPos);
        bundle->setValue("type", static_cast<int>(type));
        bundle->setValue("index", index);
        manager().ShowPopup(EquipDetailPopup::kPath, bundle);
        frames(3);
        return dynamic_cast<EquipDetailPopup*>(manager().CheckPanelBase(EquipDetailPopup::kPath));
    }
    static int levelAt(int part) {
        const int pos = currentEquipTeam()->getEquipPackPosAtTeamPos(kTeamPos, part);
        GridPtr grid = pos >= 1 ? PackData::Instance().GetPropByPos(pos) : nullptr;
        return grid ? grid->props().props_info().props_param1() : -1;
    }
    int serverLevel(int itemId) {
        for (const testserver::BagItem& item : server_().bag)
            if (item.itemId == itemId) return item.param1;
        return -1;
    }

    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> world;
    std::vector<std::string> announced;
    engine::Subscriptions m_subs;
};

TEST_F(EquipmentRoad, WearAllUpgradeOneAndAllThenTheResonanceRises) {
    core::BundlePtr open = core::Bundle::create();
    open->setValue("teamPos", kTeamPos);
    open->setValue("type", 1);
    manager().ShowPopup(HeroTeamPopup::kPath, open);
    frames(3);
    auto* team = dynamic_cast<HeroTeamPopup*>(manager().CheckPanelBase(HeroTeamPopup::kPath));
    ASSERT_NE(team, nullptr);
    const std::string panel = pathOf(team);
    ASSERT_TRUE(run("tap " + panel + "/Adapt/tpBottom/Tabs/Equip\nwaitidle UIRoot\n"));
    auto* tab = dynamic_cast<TpEquip*>(team->mTpmanager->current());
    ASSERT_NE(tab, nullptr) << "the equipment tab shows";
    const std::string view = tab->gameObject()->path();
    ASSERT_EQ(tab->mEquips.size(), 4u);
    EXPECT_EQ(tab->mEquips[0]->state(), EquipTabRules::SlotState::EmptyFree);

    // Wear all: the golden hairpin (colour 4, level 1) before the phoenix one (colour 3, 9).
    ASSERT_TRUE(run("tap " + view + "/BtnWearAll\nwaitidle UIRoot\n"));
    EXPECT_EQ(world->refusals().size(), 0u);
    const auto& worn = server_().equipWorn;
    ASSERT_EQ(worn.count(kTeamPos), 1u);
    ASSERT_EQ(worn.at(kTeamPos).props_list_size(), 4);
    EXPECT_EQ(server_().itemAt(worn.at(kTeamPos).props_list(0).props_pos())->itemId, 61005);
    for (int part = 1; part <= 4; ++part)
        EXPECT_EQ(tab->mEquips[static_cast<std::size_t>(part - 1)]->state(), EquipTabRules::SlotState::Worn) << part;
    EXPECT_EQ(tab->mEquips[0]->itemId(), 61005);
    ASSERT_TRUE(run("tap " + view + "/BtnWearAll\nwaitidle UIRoot\n"));
    EXPECT_EQ(world->refusals().size(), 0u) << "all worn: refused on the client, nothing sent";

    // Upgrade the hairpin once from its detail popup; the world's step is a critical one (+2).
    auto* equipWorld = dynamic_cast<testserver::EquipmentWorld*>(world->module("equipment"));
    ASSERT_NE(equipWorld, nullptr);
    equipWorld->scriptCrits({1});
    const std::int64_t silver = server_().value(mp::NUMERICAL_SILVER);
    ASSERT_TRUE(run("tap " + view + "/Equips/Equip1\nwaitidle UIRoot\n"));
    auto* detail = dynamic_cast<EquipDetailPopup*>(manager().CheckPanelBase(EquipDetailPopup::kPath));
    ASSERT_NE(detail, nullptr) << "a worn slot opens the detail popup";
    EXPECT_EQ(detail->view(), EquipPartType::Upgrade);
    const std::string card = pathOf(detail) + "/Offset";
    const std::string up = card + "/Upgrate";
    // The golden hairpin's cap is 60; the role's level 12 caps what is shown.
    ASSERT_TRUE(run("expecttext " + up + "/Level1 1/12\n"
                    "expecttext " + up + "/Level2 2/12\n"
                    "expecttext " + up + "/CostCoin 100\n"
                    "expecttext " + up + "/Descrip \"A hairpin of gold.\"\n"
                    "expecttext " + card + "/Level Lv.1/12\n"
                    "expecttext " + up + "/Resonate 1/10\n"));
    int refreshes = 0;
    engine::Subscriptions watch;
    watch += core::MsgManager::Instance().subscribe(
        core::MsgID::EQUIP_REFRESH_INFO, [&](int32_t, const core::BundlePtr&) { ++refreshes; }, nullptr, "test");
    // The reply moves the card at once; the step then plays for 0.8 s.
    ASSERT_TRUE(run("tap " + up + "/BtnUp\n"
                    "tap " + up + "/BtnUp\n"
                    "waitfortext " + card + "/Level Lv.3/12\n"));
    EXPECT_EQ(refreshes, 1) << "one card refresh for the one reply";
    EXPECT_TRUE(detail->mUpgrate->Uping()) << "the critical step is playing";
    ASSERT_NE(detail->mUpgrate->runningEffect(), nullptr) << "the step's effect";
    EXPECT_EQ(detail->mUpgrate->runningEffect()->transform().localPosition().z, 10.f);
    // The card follows the bag at once while the view still counts up.
    ASSERT_TRUE(run("expecttext " + card + "/Level Lv.3/12\n"
                    "expecttext " + up + "/Level1 1/12\n"
                    "waitfortext " + up + "/Level1 3/12\n"
                    "expecttext " + up + "/Level2 4/12\n"
                    "expecttext " + up + "/CostCoin 300\n"
                    "expecttext " + up + "/Resonate 3/10\n"));
    EXPECT_FALSE(detail->mUpgrate->Uping());
    EXPECT_EQ(detail->mUpgrate->runningEffect(), nullptr) << "gone with the last step";
    EquipUpEffectBo* badge = detail->mUpgrate->mEffectUpBoo.get();
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->mBao->activeSelf()) << "a critical step";
    EXPECT_TRUE(badge->mUp->activeSelf());
    EXPECT_EQ(badge->mCount->spriteNames(), (std::vector<std::string>{"bao_2"}));
    ASSERT_TRUE(run("waitidle UIRoot\n"));
    EXPECT_FALSE(badge->mUp->activeSelf()) << "reset after its stay";
    EXPECT_EQ(badge->gameObject()->transform().localScale(), engine::Vec3::zero());
    EXPECT_EQ(serverLevel(61005), 3);
    EXPECT_EQ(server_().value(mp::NUMERICAL_SILVER), silver - 100) << "the double tap upgraded once";
    manager().ClosePopup(detail->gameObject());
    frames(2);

    // Upgrade all: every piece to the role's level 12; the result popup lists the four rows
    // and the slot's resonance rises to level 1.
    ASSERT_TRUE(announced.empty());
    ASSERT_TRUE(run("tap " + view + "/BtnUpAll\ntap " + view + "/BtnUpAll\n"
                    "waitfor UIRoot/PopupCanvas/EquipsUpPopup(Clone)/Offset/Resonate/Progress 5\n"));
    EXPECT_EQ(world->refusals().size(), 0u);
    for (int part = 1; part <= 4; ++part) EXPECT_EQ(levelAt(part), 12) << part;
    auto* result = dynamic_cast<EquipsUpPopup*>(manager().CheckPanelBase(EquipsUpPopup::kPath));
    ASSERT_NE(result, nullptr) << "the result popup";
    ASSERT_TRUE(result->data());
    EXPECT_EQ(result->data()->rows.size(), 4u);
    EXPECT_NE(ui::ButtonBase::GetBtn(EquipsUpPopup::kCloseKey), nullptr) << "the frame's close, keyed";
    EXPECT_EQ(result->data()->rows[0].oldLevel, 3);
    EXPECT_EQ(result->data()->rows[0].newLevel, 12);
    EXPECT_EQ(result->data()->nextLevel, 2);
    ASSERT_TRUE(run("expecttext " + pathOf(result) + "/Offset/Resonate/Progress 48/80\n"));
    EXPECT_FLOAT_EQ(result->mResonateBar->bar->gameObject()->transform().localScale().x, 48.f / 80.f)
        << "the bar shows the progress";
    EXPECT_NE(result->mRowRoot->transform().find("EffectUp(Clone)"), nullptr) << "the effect plays";
    ASSERT_EQ(announced.size(), 1u) << "the rise announced once";
    EXPECT_EQ(announced[0].rfind("Resonance 1: ", 0), 0u) << announced[0];
    EXPECT_FALSE(tab->upAllGuard().pending());

    // All at the top: refused on the client, nothing sent.
    manager().ClosePopup(result->gameObject());
    frames(2);
    ASSERT_TRUE(run("tap " + view + "/BtnUpAll\nwaitidle UIRoot\n"));
    EXPECT_EQ(world->refusals().size(), 0u);
}

// The automatic upgrade plays one step per level the server made, 0.8 s apart, each with its
// badge; leaving the view drops the rest. A piece at its quality level shows no next level.
TEST_F(EquipmentRoad, AutomaticUpgradePlaysEachStepAndACappedPieceShowsNoNextLevel) {
    std::vector<module_hero::PBHeroPropsPos> pieces(3);
    for (int part = 1; part <= 3; ++part) {
        pieces[static_cast<std::size_t>(part - 1)].set_props_index(part);
        pieces[static_cast<std::size_t>(part - 1)].set_props_pos(part == 1 ? 44 : 39 + part);
    }
    ASSERT_TRUE(EquipRequests::onWearEquip(kTeamPos, pieces));
    ASSERT_TRUE(run("waitidle UIRoot\n"));
    auto* equipWorld = dynamic_cast<testserver::EquipmentWorld*>(world->module("equipment"));
    ASSERT_NE(equipWorld, nullptr);
    equipWorld->scriptCrits({0, 1, 0});
    EquipDetailPopup* detail = openDetail(EquipPartType::Upgrade, 1);
    ASSERT_NE(detail, nullptr);
    EquipUpgrate& view = *detail->mUpgrate;
    const std::string up = pathOf(detail) + "/Offset/Upgrate";
    EXPECT_EQ(view.minLevel(), 1) << "three pieces: resonance counts from level 1";
    ASSERT_TRUE(run("expecttext " + up + "/Resonate 1/10\n"
                    "tap " + up + "/BtnAutoUp\n"));
    ASSERT_TRUE(frameUntil([&] { return view.Uping(); })) << "the reply starts the steps";
    EXPECT_EQ(view.steps().upCount(), 10) << "ten levels: 1 to 12 with one critical step";
    struct Step {
        int level;
        const char* sprite;
        bool critical;
    };
    for (const Step& step : {Step{2, "bao_1", false}, Step{4, "bao_2", true}, Step{5, "bao_1", false}}) {
        ASSERT_TRUE(frameUntil([&] { return view.currentLevel() >= step.level; }));
        EXPECT_EQ(view.currentLevel(), step.level);
        EXPECT_EQ(view.mEffectUpBoo->mCount->spriteNames(), std::vector<std::string>{step.sprite}) << step.level;
        EXPECT_EQ(view.mEffectUpBoo->mBao->activeSelf(), step.critical) << step.level;
    }
    ASSERT_TRUE(run("tap " + up + "/BtnUp\n"));
    EXPECT_FALSE(view.guard().pending()) << "a tap during the steps sends nothing";
    // Leaving for the information view drops the effect and the steps still to play.
    ASSERT_TRUE(run("tap " + pathOf(detail) + "/Offset/Tabs/BtnInfos\nwaitidle UIRoot\n"));
    EXPECT_EQ(view.runningEffect(), nullptr);
    EXPECT_EQ(view.currentLevel(), 5) << "no step played while away";
    ASSERT_TRUE(run("tap " + pathOf(detail) + "/Offset/Tabs/BtnUpgrade\nwaitidle UIRoot\n"
                    "expecttext " + up + "/Level1 12/12\n"));
    EXPECT_FALSE(view.Uping()) << "shown again: the buttons work";
    EXPECT_FALSE(view.mEffectBtn1->activeSelf()) << "at the role's level: no glow";

    // A piece at its quality level (the jade hairpin's cap is 3), put on the next position.
    noticePiece(module_define::E_NOTIFY_ADD, 60, 60001, 3, 0);
    module_hero::PBHeroPropsPos capped;
    capped.set_props_index(4);
    capped.set_props_pos(60);
    currentEquipTeam()->onSetEquip(kTeamPos, capped);
    core::MsgManager::Instance().SendMsg(core::MsgID::EQUIP_CHANGE_REFRESH, nullptr);
    frames(1);
    ASSERT_TRUE(run("tap " + pathOf(detail) + "/Offset/BtnPrev\nwaitidle UIRoot\n"));
    ASSERT_EQ(detail->index(), 4);
    ASSERT_TRUE(run("expecttext " + up + "/Level1 3/3\n"
                    "expecttext " + up + "/Level2 -\n"
                    "expecttext " + up + "/CostCoin 0\n"));
    EXPECT_EQ(view.mLabelFirst2->text(), "");
    EXPECT_EQ(view.mLabelFirstValue2->text(), "");
    EXPECT_FALSE(view.mEffectBtn1->activeSelf());
    EXPECT_FALSE(view.mEffectBtn2->activeSelf());
    // The comparison row: the title in its default colour, the value now, no next value.
    EquipProBar& bar = *view.mProBar;
    EXPECT_EQ(bar.mTitle->text().rfind(EquipProBar::kTitleColor, 0), 0u) << bar.mTitle->text();
    // The attribute's name with one colon, though the name handed over ends in one.
    EXPECT_EQ(bar.mTitle->text(), std::string(EquipProBar::kTitleColor) + view.mLabelFirst1->text());
    EXPECT_EQ(bar.mTitle->text().find("::"), std::string::npos) << bar.mTitle->text();
    EXPECT_EQ(bar.mStart->text(), " " + view.mLabelFirstValue1->text());
    EXPECT_FALSE(bar.mEnd->gameObject()->activeSelf()) << "nothing to compare at the cap";
    EXPECT_FALSE(bar.mArrow->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(bar.mStart->transform().localPosition().x,
                    bar.mTitle->transform().localPosition().x + bar.mTitle->printedSize().x - 10);

    // The change button opens the change popup for the piece's position.
    ASSERT_TRUE(run("tap " + up + "/BtnChange\nwaitidle UIRoot\n"));
    auto* change = dynamic_cast<EquipChangePopup*>(manager().CheckPanelBase(EquipChangePopup::kPath));
    ASSERT_NE(change, nullptr);
    ASSERT_EQ(change->shown().size(), 1u) << "the unworn shoes, not the jade hairpin worn there";
    EXPECT_EQ(change->shown()[0].itemId, 61004);
}

TEST_F(EquipmentRoad, TheDetailPopupSwipesUnderItsFrameBarAndBackground) {
    config::ProtoManager::Instance().setProto(std::make_shared<assets::BackgroundTexConfig>(), true);
    // The home's money bar maker, watched: the cells asked and the redraws.
    std::vector<std::array<int, 3>> bars;
    int redraws = 0;
    teamServices().makeMoneyBar = [&](engine::Transform*, std::array<int, 3> cells) {
        bars.push_back(cells);
        return std::function<void()>([&redraws] { ++redraws; });
    };
    ASSERT_NO_FATAL_FAILURE(wearSamples({1, 3}));
    EquipDetailPopup* detail = openDetail(EquipPartType::Infos, 1);
    ASSERT_NE(detail, nullptr);
    const std::string root = pathOf(detail) + "/Offset";

    // The frame under the centre, keyed for the tutorial and titled by the view.
    ASSERT_NE(detail->frame(), nullptr);
    EXPECT_EQ(detail->frame()->gameObject()->transform().parent(), &detail->mTranCenterRoot->transform());
    engine::GameObject* close = ui::ButtonBase::GetBtn(EquipDetailPopup::kCloseKey);
    ASSERT_NE(close, nullptr) << "the close button is found by its key";
    ASSERT_TRUE(detail->frame()->m_textTitle);
    EXPECT_EQ(detail->frame()->m_textTitle->text(), core::LanguageUtil::Get("EquipPart_Title_Up"));
    // The frame's title is the popup's only one (the buttons' captions aside), at its top: above
    // the piece's name and level, not over the level line.
    std::vector<const gui::UILabel*> titles;
    for (const gui::UILabel* label : detail->gameObject()->getComponentsInChildren<gui::UILabel>()) {
        const engine::Transform* parent = label->transform().parent();
        if (parent && parent->gameObject()->getComponent<gui::UIButton>()) continue;
        if (label->text() == detail->frame()->m_textTitle->text()) titles.push_back(label);
    }
    ASSERT_EQ(titles.size(), 1u) << "one title shown";
    EXPECT_EQ(titles[0], detail->frame()->m_textTitle.get());
    const auto worldY = [](const engine::Component* c) { return c->transform().position().y; };
    EXPECT_GT(worldY(titles[0]), worldY(detail->mLabelName.get()));
    EXPECT_GT(worldY(detail->mLabelName.get()), worldY(detail->mLabelLevel.get()));
    // The bar: energy, silver and gold; the role values' notice redraws it.
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0], (std::array<int, 3>{3, 1, 2}));
    core::MsgManager::Instance().SendMsg(core::MsgID::UPDATE_ROLE_BASE_INFO, nullptr);
    frames(1);
    EXPECT_EQ(redraws, 1);
    // Background 101 is asked of the texture loader; here no downloaded picture answers, and a
    // failed load hides the background.
    ASSERT_TRUE(run("waitidle UIRoot\n"));
    EXPECT_EQ(detail->background(), nullptr);
    EXPECT_EQ(detail->mTexBackGround->transform().localScale().x, 0.f) << "a failed load hides it";

    // A left swipe over the card shows the next worn piece, skipping the empty part; a right one
    // goes back; an upward one does nothing.
    ASSERT_TRUE(run("drag " + root + "/SlideRoot -200 0 0.2\nwaitidle UIRoot\n"));
    EXPECT_EQ(detail->index(), 3);
    EXPECT_TRUE(detail->mEquipTop->items()[2]->StateSelect()) << "the strip follows";
    ASSERT_TRUE(run("drag " + root + "/SlideRoot 200 0 0.2\nwaitidle UIRoot\n"));
    EXPECT_EQ(detail->index(), 1);
    ASSERT_TRUE(run("drag " + root + "/SlideRoot 0 200 0.2\nwaitidle UIRoot\n"));
    EXPECT_EQ(detail->index(), 1);

    // The close button (the popup's own, over the frame's, which closes the same way) posts the
    // tab refresh and closes 0.1 s later.
    int refreshes = 0;
    m_subs += core::MsgManager::Instance().subscribe(
        core::MsgID::TP_EQUIP_REFRESH, [&refreshes](int32_t, const core::BundlePtr&) { ++refreshes; }, nullptr,
        "EquipmentRoad");
    ASSERT_TRUE(detail->mBtnClose);
    ASSERT_TRUE(run("tap " + detail->mBtnClose->path() + "\nwaitidle UIRoot\n"));
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(manager().CheckPanelBase(EquipDetailPopup::kPath), nullptr);
}

TEST_F(EquipmentRoad, TheEquipmentScreensKeyTheirButtonsForTheTutorial) {
    TpEquip* tab = openEquipTab();
    ASSERT_NE(tab, nullptr);
    for (int part = 1; part <= 4; ++part) {
        engine::GameObject* slot = ui::ButtonBase::GetBtn("heroteam_equiproot_" + std::to_string(part));
        ASSERT_NE(slot, nullptr) << part;
        EXPECT_EQ(slot, tab->mEquips[static_cast<std::size_t>(part - 1)]->gameObject()) << part;
    }
    // The change popup keys each wear button by its row number.
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("teamPos", kTeamPos);
    bundle->setValue("index", 1);
    manager().ShowPopup(EquipChangePopup::kPath, bundle);
    frames(3);
    auto* change = dynamic_cast<EquipChangePopup*>(manager().CheckPanelBase(EquipChangePopup::kPath));
    ASSERT_NE(change, nullptr);
    ASSERT_GE(change->shown().size(), 2u);
    for (std::size_t c = 0; c < change->shown().size(); ++c)
        EXPECT_EQ(ui::ButtonBase::GetBtn("equipchange_btnequip_" + std::to_string(c + 1)),
                  change->rows()[c]->mBtnEquip.get())
            << c;
}

TEST_F(EquipmentRoad, TheWorldRefusesWhatAServerWouldAndTheGuardOpens) {
    net::PendingRequest guard({core::MsgID::EQUIP_UPGRATE_FINISH}, 10, "road");
    auto entry = [](int index, int pos) {
        module_hero::PBHeroPropsPos e;
        e.set_props_index(index);
        e.set_props_pos(pos);
        return e;
    };
    struct Case {
        const char* what;
        std::function<bool()> send;
        int code;
    };
    const Case cases[] = {
        {"a piece on the wrong part", [&] { return EquipRequests::onWearEquip(kTeamPos, {entry(2, 40)}, &guard); },
         err_code::ERR_EQUIP_TYPE},
        {"no equipment at the position", [&] { return EquipRequests::onWearEquip(kTeamPos, {entry(1, 1)}, &guard); },
         err_code::ERR_EQUIP_NOT_IN_PACK},
        {"a team position without a hero", [&] { return EquipRequests::onWearEquip(4, {entry(1, 40)}, &guard); },
         err_code::ERR_EQUIP_CANNOT_WEAR_NO_HERO},
        {"an upgrade of nothing worn", [&] { return EquipRequests::EquipUpgrate(kTeamPos, 1, 1, guard); },
         err_code::ERR_HERO_NO_EQUIP},
        {"upgrade all of nothing worn", [&] { return EquipRequests::EquipUpAll(kTeamPos, guard); },
         err_code::ERR_HERO_NO_EQUIP},
    };
    for (const Case& c : cases) {
        const size_t before = world->refusals().size();
        ASSERT_TRUE(c.send()) << c.what;
        EXPECT_FALSE(c.send()) << c.what << ": a second request waits for the first";
        ASSERT_TRUE(run("waitidle UIRoot\n"));
        EXPECT_FALSE(guard.pending()) << c.what << ": the refusal frees the guard";
        ASSERT_EQ(world->refusals().size(), before + 1) << c.what;
        EXPECT_EQ(world->refusals().back().code, c.code) << c.what;
    }
    EXPECT_TRUE(server_().equipWorn.empty()) << "refusals change nothing";
}

TEST_F(EquipmentRoad, APieceMovedBetweenSlotsStaysMappedToItsNewSlot) {
    // The world lists the new slot's entry before the old slot's clearing entry.
    ASSERT_TRUE(EquipRequests::onWearEquip(0, {[] {
        module_hero::PBHeroPropsPos e;
        e.set_props_index(2);
        e.set_props_pos(41);
        return e;
    }()}));
    ASSERT_TRUE(run("waitidle UIRoot\n"));
    ASSERT_EQ(currentEquipTeam()->getEquipTeamPosAtPackPos(41), 0);
    module_hero::PBHeroPropsPos move;
    move.set_props_index(2);
    move.set_props_pos(41);
    ASSERT_TRUE(EquipRequests::onWearEquip(1, {move}));
    ASSERT_TRUE(run("waitidle UIRoot\n"));
    EXPECT_EQ(world->refusals().size(), 0u);
    EXPECT_EQ(currentEquipTeam()->getEquipTeamPosAtPackPos(41), 1);
    EXPECT_EQ(currentEquipTeam()->getEquipPackPosAtTeamPos(1, 2), 41);
    EXPECT_LT(currentEquipTeam()->getEquipPackPosAtTeamPos(0, 2), 1) << "the old slot is cleared";
    EXPECT_EQ(PackData::Instance().GetPropNumById(61002, false), 0) << "still counted as worn";
}

TEST_F(EquipmentRoad, TheChangePopupOrdersThePiecesAndMovesOneFromAnotherSlot) {
    app::PlayerData::Instance().roleName = "Sm[b]ith";
    // Slot 0 wears the golden hairpin; slot 1's change popup for the hairpin position.
    module_hero::PBHeroPropsPos golden;
    golden.set_props_index(1);
    golden.set_props_pos(44);
    ASSERT_TRUE(EquipRequests::onWearEquip(0, {golden}));
    ASSERT_TRUE(run("waitidle UIRoot\n"));
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("teamPos", 1);
    bundle->setValue("index", 1);
    bundle->setValue("type", static_cast<int>(HeroBagType::Equip));
    manager().ShowPopup(EquipChangePopup::kPath, bundle);
    frames(2);
    auto* change = dynamic_cast<EquipChangePopup*>(manager().CheckPanelBase(EquipChangePopup::kPath));
    ASSERT_NE(change, nullptr);
    ASSERT_EQ(change->shown().size(), 2u);
    EXPECT_EQ(change->shown()[0].itemId, 61001) << "the unworn piece before the worn golden one";
    EXPECT_EQ(change->shown()[1].itemId, 61005);
    ASSERT_EQ(change->rows().size(), 2u);
    EXPECT_EQ(change->rows()[1]->gameObject()->transform().localPosition().y, 320 - 160);
    EXPECT_GT(change->rows()[1]->gameObject()->transform().localPosition().x, 0.f) << "still sliding in";
    ASSERT_TRUE(run("waitidle UIRoot\n"));
    for (const auto& row : change->rows())
        EXPECT_EQ(row->gameObject()->transform().localPosition().x, 0.f) << "slid in from 640";
    EXPECT_EQ(change->rows()[1]->mLabelWearer->text(), "Worn by " + gui::escapeMarkup("Sm[b]ith"))
        << "the role's name, escaped";
    EXPECT_EQ(change->rows()[0]->mLabelWearer->text(), "New");

    // Wearing the golden hairpin on slot 1: one entry; the world moves it from slot 0.
    ASSERT_TRUE(run("tap " + change->rows()[1]->mBtnEquip->path() + "\nwaitidle UIRoot\n"));
    EXPECT_EQ(manager().CheckPanelBase(EquipChangePopup::kPath), nullptr) << "closed at once";
    EXPECT_EQ(world->refusals().size(), 0u);
    EXPECT_EQ(currentEquipTeam()->getEquipTeamPosAtPackPos(44), 1);
    EXPECT_LT(currentEquipTeam()->getEquipPackPosAtTeamPos(0, 1), 1);
    EXPECT_EQ(server_().equipWorn.at(1).props_list(0).props_pos(), 44);
}

TEST_F(EquipmentRoad, TheResonancePopupListsThePiecesByPosition) {
    registerResonateRows();
    core::LanguageUtil::clearInstance();
    core::LanguageUtil::Init("Common_Num1OfNum2 = {0}/{1}\nEquipProps_PropsValue0 = {0}%\n"
                             "Equip_Resonate_level1 = Lv.{0}\nEquip_Resonate_level2 = Next Lv.{0}\n"
                             "Equio_All_Resonate1 = All at {0}\nEquio_All_Resonate2 = All need {0}\n");
    // The weapon is put on last.
    module_hero::PBHeroPropsPos e;
    std::vector<module_hero::PBHeroPropsPos> all;
    for (int part : {4, 3, 2, 1}) {
        e.set_props_index(part);
        e.set_props_pos(39 + part);
        all.push_back(e);
    }
    ASSERT_TRUE(EquipRequests::onWearEquip(0, all));
    ASSERT_TRUE(run("waitidle UIRoot\n"));
    engine::LogCapture log;
    auto open = [this] {
        core::BundlePtr bundle = core::Bundle::create();
        bundle->setValue("teamPos", kTeamPos);
        manager().ShowPopup(EquipResonatePopup::kPath, bundle);
        frames(2);
        return dynamic_cast<EquipResonatePopup*>(manager().CheckPanelBase(EquipResonatePopup::kPath));
    };
    auto text = [](const engine::Ref<gui::UILabel>& label) { return label ? label->text() : std::string("<none>"); };
    EquipResonatePopup* popup = open();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->bindMisses().empty());
    // Four pieces at level 9, below the first row (level 1 at 10): no resonance yet, the first
    // level is the next one.
    EXPECT_EQ(text(popup->mLabelTitle1), "Lv.0");
    EXPECT_EQ(text(popup->mLabelTitleValue1), "All at 0");
    EXPECT_EQ(text(popup->mLabelTitle2), "Next Lv.1");
    EXPECT_EQ(text(popup->mLabelTitleValue2), "All need 10");
    EXPECT_FALSE(log.contains(engine::LogLevel::Error, "mResoLevel is Errow")) << "level 0 is no table gap";
    ASSERT_EQ(popup->mResonateItems.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        ResonateItem* row = popup->mResonateItems[k].get();
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->mIndex, k + 1) << "by wear position";
        EXPECT_EQ(row->equipId(), 61001 + k);
        EXPECT_EQ(text(row->mLabelBarLevel), "9/10");
        EXPECT_EQ(text(row->mLabelLevel), "9");
        EXPECT_FLOAT_EQ(row->mLevelBar->value(), 0.9f);
        ASSERT_NE(row->mItemCard, nullptr);
        EXPECT_EQ(row->mItemCard->ItemId(), 61001 + k);
        EXPECT_EQ(row->mItemCard->gameObject()->parent(), row->mTransCardRoot.get());
    }
    EXPECT_EQ(popup->mResonateItems[0]->gameObject()->name(), "Item1") << "the road reads the rows by these paths";
    // Level 1's attributes against nothing now.
    ASSERT_EQ(popup->valueRows().size(), 2u);
    auto* life = popup->valueRows()[0]->getComponent<ResonateValues>();
    ASSERT_NE(life, nullptr);
    EXPECT_EQ(text(life->mLabelPropety1), "Life:");
    EXPECT_EQ(text(life->mLabelValue1), "0");
    EXPECT_EQ(text(life->mLabelPropety2), "Life:");
    EXPECT_EQ(text(life->mLabelValue2), "100");
    EXPECT_FLOAT_EQ(popup->valueRows()[1]->transform().localPosition().y, -30.f);
    // An attribute without its record is said and changes nothing; a next value of 0 empties
    // the second half.
    life->onInitValue(999, 10, 20);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "the propetyId is Errow : 999"));
    EXPECT_EQ(text(life->mLabelValue1), "0");
    life->onInitValue(2, 10, 0);
    EXPECT_EQ(std::vector<std::string>({text(life->mLabelPropety1), text(life->mLabelValue1), text(life->mLabelPropety2),
                                        text(life->mLabelValue2)}),
              (std::vector<std::string>{"Attack:", "10", "", ""}));

    // A row opens the piece's upgrade view and the popup closes a moment later.
    ASSERT_TRUE(run("tap " + popup->mResonateItems[2]->gameObject()->path() + "\nwaitidle UIRoot\n"));
    auto* detail = dynamic_cast<EquipDetailPopup*>(manager().CheckPanelBase(EquipDetailPopup::kPath));
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->index(), 3);
    EXPECT_EQ(manager().CheckPanelBase(EquipResonatePopup::kPath), nullptr);
    manager().ClosePopup(EquipDetailPopup::kPath);
    frames(2);

    // At the highest level (all at 35, level 3 at 30): the current part only, the rest as the
    // template has it.
    world->editAccount("smith", [](testserver::PlayerState& p) {
        for (testserver::BagItem& item : p.bag)
            if (item.pos >= 40 && item.pos <= 43) item.param1 = 35;
    });
    const module_core::PBMsgRoleBaseInfoRes base = server_().roleBase(0);
    PackData::Instance().InitPackData(&base.props_pack().player_pack_().grid_list());
    popup = open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(text(popup->mLabelTitle1), "Lv.3");
    EXPECT_EQ(text(popup->mLabelTitleValue1), "All at 30");
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "it over  max Level : 4"));
    EXPECT_EQ(text(popup->mLabelTitle2), "");
    EXPECT_EQ(text(popup->mResonateItems[0]->mLabelBarLevel), "");
    EXPECT_TRUE(popup->valueRows().empty());
    EXPECT_TRUE(popup->onBackKey());
    ASSERT_TRUE(run("waitidle UIRoot\n"));
    EXPECT_EQ(manager().CheckPanelBase(EquipResonatePopup::kPath), nullptr) << "the back key closes it";
}


TEST_F(EquipmentRoad, TheFragmentPopupReadsItsCountFromTheBagAndComposesOnce) {
    // 25 fragments at bag position 30, ten to a piece.
    google::protobuf::RepeatedPtrField<module_props::PBMsgPropsNotifyInfo> notice;
    module_props::PBMsgPropsNotifyInfo* entry = notice.Add();
    entry->set_type(module_define::E_NOTIFY_ADD);
    entry->set_pack_type(module_define::E_PLAYER_PACK);
    entry->mutable_props()->set_pos(30);
    module_props::PBPropsInfo* info = entry->mutable_props()->mutable_props()->mutable_props_info();
    info->set_props_id(99);  // not the item id: the recipe is found by the item id
    info->set_props_info_id(50001);
    info->set_props_num(25);
    PackData::Instance().RefreshData(notice);
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("infofragment", *info);
    bundle->setValue("fragmentPos", 30);
    manager().ShowPopup(EquipFragmentComposePopup::kPath, bundle);
    frames(2);
    auto* popup = dynamic_cast<EquipFragmentComposePopup*>(manager().CheckPanelBase(EquipFragmentComposePopup::kPath));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->numLb->text(), "25/10");
    EXPECT_EQ(popup->_fragment->ItemId(), 50001) << "the fragment's card";
    EXPECT_EQ(popup->_compose->ItemId(), 60001) << "the card of the piece it makes";
    popup->onClickCompose();
    popup->onClickCompose();
    EXPECT_TRUE(popup->guard().pending()) << "the second tap waits for the first";
    // The bag notice of the compose, then the reply.
    info->set_props_num(15);
    entry->set_type(module_define::E_NOTIFY_MODIFY);
    PackData::Instance().RefreshData(notice);
    EXPECT_EQ(popup->numLb->text(), "15/10") << "read again from the bag";
    auto res = std::make_shared<module_hero::PBMsgEquipFragmentComposeRes>();
    module_props::PBPropsInfo* made = res->mutable_drop_list()->add_props_list();
    made->set_props_info_id(60001);
    made->set_props_num(1);
    EquipReceive::OnEquipCompoundRes(module_hero::ID_EQUIP_FRAGMENT_COMPOSE_RES, res);
    EXPECT_FALSE(popup->guard().pending());
    engine::Ref<engine::GameObject> first(popup->effect());
    ASSERT_TRUE(first) << "the compose effect plays under its root";
    EXPECT_EQ(first->parent(), popup->mEffectRoot.get());
    // A second success removes the first effect at once.
    EquipReceive::OnEquipCompoundRes(module_hero::ID_EQUIP_FRAGMENT_COMPOSE_RES, res);
    frames(1);
    EXPECT_FALSE(first) << "replaced at once";
    ASSERT_NE(popup->effect(), nullptr);
    // The effect is destroyed once its 0.8 s have passed, which no script line waits for.
    ASSERT_TRUE(frameUntil([&] { return popup->effect() == nullptr; }, 60)) << "the effect ends after 0.8 s";
}

TEST_F(EquipmentRoad, SlotWidgetStatesAndWhatAClickOpens) {
    ASSERT_NO_FATAL_FAILURE(wearShoes());
    app::PlayerData& p = app::PlayerData::Instance();
    struct Case {
        const char* what;
        int level;
        int index;
        bool emptyBag;
        EquipTabRules::SlotState state;
        const char* opens;  // null: nothing
    };
    using S = EquipTabRules::SlotState;
    // Equipment opens at level 5 (the shipped unlock rows).
    const Case cases[] = {
        {"below the open level", 4, 1, false, S::Locked, nullptr},
        {"empty with a free piece", 12, 1, false, S::EmptyFree, EquipChangePopup::kPath},
        {"worn", 12, 4, false, S::Worn, EquipDetailPopup::kPath},
        {"empty without a piece", 12, 3, true, S::EmptyNone, "panels/ItemCollectPopup"},
    };
    for (const Case& c : cases) {
        p.level = c.level;
        if (c.emptyBag) PackData::Instance().InitPackData(nullptr);
        // A slot widget reads its open level once: one widget a slot, as on the tab.
        auto* show = engine::GameObject::create(std::string("Slot ") + c.what)->addComponent<EquiPLevelShow>();
        show->onInitEquip(kTeamPos, c.index);
        EXPECT_EQ(show->state(), c.state) << c.what;
        manager().CloseAllPopups();
        frames(2);
        show->onClick();
        frames(2);
        for (const char* path : {EquipChangePopup::kPath, EquipDetailPopup::kPath, "panels/ItemCollectPopup"})
            EXPECT_EQ(manager().CheckPanelBase(path) != nullptr, c.opens && std::string(c.opens) == path)
                << c.what << ": " << path;
    }
}

TEST_F(EquipmentRoad, SlotWidgetsShowNamesStarsTheEvolutionMarkAndEmptyKinds) {
    config::ProtoManager::Instance().setProto(std::make_shared<EquipEvoConfig>(), true);
    config::ProtoManager::Instance().setProto(std::make_shared<MaterialConfig>(), true);
    ASSERT_NO_FATAL_FAILURE(wearSamples({1, 4}));
    // The shoes (level 9) carry seven refine stars, as a bag notice brings them.
    noticePiece(module_define::E_NOTIFY_MODIFY, 43, 61004, 9, 7);
    TpEquip* tab = openEquipTab();
    ASSERT_NE(tab, nullptr);
    ASSERT_EQ(tab->mEquips.size(), 4u);
    EquiPLevelShow& hairpin = *tab->mEquips[0];
    EquiPLevelShow& shoes = *tab->mEquips[3];
    EXPECT_EQ(hairpin.mLabelName->text(), "Phoenix hairpin");
    EXPECT_EQ(shoes.mLabelName->text(), "Embroidered shoes");
    EXPECT_TRUE(hairpin.mSpriteStar->spriteNames().empty());
    EXPECT_EQ(shoes.mSpriteStar->spriteNames(), (std::vector<std::string>{"icon_sun1", "icon_xin1", "icon_xin1"}));
    // The phoenix hairpin's chips are all in the bag: its mark in full colour; the shoes have no
    // evolution.
    EXPECT_TRUE(hairpin.canEvo->gameObject()->activeSelf());
    EXPECT_EQ(hairpin.canEvo->saturation(), 1.f);
    EXPECT_FALSE(shoes.canEvo->gameObject()->activeSelf());
    EXPECT_EQ(hairpin.cardId(), 61001);
    // A worn piece's click runs the widget's own action when one is given, instead of the popup.
    int ownClicks = 0;
    hairpin.onInitEquip(kTeamPos, 1, [&](EquiPLevelShow& clicked) { ownClicks += &clicked == &hairpin; });
    hairpin.onClick();
    frames(2);
    EXPECT_EQ(ownClicks, 1);
    EXPECT_EQ(manager().CheckPanelBase(EquipDetailPopup::kPath), nullptr);
    for (std::size_t k : {1u, 2u}) {
        const EquiPLevelShow& empty = *tab->mEquips[k];
        EXPECT_EQ(empty.state(), EquipTabRules::SlotState::EmptyFree) << k;
        EXPECT_EQ(empty.cardId(), -static_cast<int>(k + 2)) << "the empty kind of the position";
        EXPECT_TRUE(empty.mGoPlus->activeSelf()) << k;
        EXPECT_FALSE(empty.mGoNone->activeSelf()) << k;
        EXPECT_FALSE(empty.mLabelName->gameObject()->activeSelf()) << k;
        EXPECT_FALSE(empty.spriteBg->gameObject()->activeSelf()) << k;
    }

    // Below the open level every slot is locked, named nothing and shows its empty kind; wear
    // all toasts the open level and sends nothing.
    app::PlayerData::Instance().level = 4;
    tab->InitInfos(kTeamPos);
    for (std::size_t k = 0; k < 4; ++k) {
        const EquiPLevelShow& slot = *tab->mEquips[k];
        EXPECT_EQ(slot.state(), EquipTabRules::SlotState::Locked) << k;
        EXPECT_EQ(slot.cardId(), -static_cast<int>(k + 2)) << k;
        EXPECT_EQ(slot.mLabelName->text(), "") << k;
        EXPECT_TRUE(slot.mGoLock->activeSelf()) << k;
    }
    const std::size_t toasts = ui::ToastManager::Instance().toasts().size();
    ASSERT_TRUE(run("tap " + tab->mBtnWearAll->path() + "\nwaitidle UIRoot/PopupCanvas\n"));
    const std::vector<engine::GameObject*> shown = ui::ToastManager::Instance().toasts();
    ASSERT_GT(shown.size(), toasts);
    EXPECT_NE(gui::dumpTree(*shown.front()).find("Opens at Lv.5"), std::string::npos) << gui::dumpTree(*shown.front());
    EXPECT_EQ(gui::dumpTree(*shown.front()).find("Opens soon"), std::string::npos);
    EXPECT_EQ(server_().equipWorn.at(kTeamPos).props_list_size(), 2) << "nothing sent";
}

TEST_F(EquipmentRoad, WithFashionShieldedTheResonanceButtonSitsAtTheOrigin) {
    const bool shielded = app::GameStatus::IsAppStoreShielding;
    app::GameStatus::IsAppStoreShielding = true;
    TpEquip* tab = openEquipTab();
    app::GameStatus::IsAppStoreShielding = shielded;
    ASSERT_NE(tab, nullptr) << "the equipment tab opened by the bundle's type";
    EXPECT_FALSE(tab->mBtnFashion->activeSelf());
    EXPECT_EQ(tab->mBtnResonate->transform().localPosition(), engine::Vec3::zero());
}

TEST_F(EquipmentRoad, TheResultPopupClosesItselfWhenTheLevelsDoNotMatch) {
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("teamPos", kTeamPos);
    bundle->setValue("levels", std::vector<int>{3, 4});  // nothing is worn
    engine::LogCapture log;
    manager().ShowPopup(EquipsUpPopup::kPath, bundle);
    frames(3);
    EXPECT_EQ(manager().CheckPanelBase(EquipsUpPopup::kPath), nullptr);
    EXPECT_TRUE(log.contains("upgrade-all result: 2 old levels for 0 worn pieces")) << log.text();
}

}  // namespace

// The detail popup's evolution and refining views against the world: a double tap evolves once,
// the finishing animation keeps the upgrade and refining tabs shut until it ends on the driven
// clock, refining with nothing picked sends nothing, and the picks (by tap and by holding a
// tile) are spent as the world counts them. Composing from fragments takes the requirement.
TEST_F(EquipmentRoad, EvolveThenRefineFromTheDetailPopupAndComposeAPiece) {
    config::ProtoManager& protos = config::ProtoManager::Instance();
    protos.setProto(std::make_shared<EquipEvoConfig>(), true);
    protos.setProto(std::make_shared<MaterialConfig>(), true);
    ASSERT_NO_FATAL_FAILURE(wearSamples({1, 2}));
    const std::int64_t silver = server_().value(mp::NUMERICAL_SILVER);
    ASSERT_GT(silver, 2000);

    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("teamPos", kTeamPos);
    bundle->setValue("type", static_cast<int>(EquipPartType::Evolution));
    bundle->setValue("index", 1);
    manager().ShowPopup(EquipDetailPopup::kPath, bundle);
    frames(3);
    auto* detail = dynamic_cast<EquipDetailPopup*>(manager().CheckPanelBase(EquipDetailPopup::kPath));
    ASSERT_NE(detail, nullptr);
    ASSERT_EQ(detail->view(), EquipPartType::Evolution);
    EquipEvolution* evo = detail->mEvolution.get();
    ASSERT_EQ(detail->activeView(), evo);
    const std::string root = pathOf(detail) + "/Offset";
    ASSERT_EQ(evo->materials().size(), 4u);
    EXPECT_EQ(evo->materials()[0]->ItemId(), 40101);
    EXPECT_EQ(evo->materials()[0]->_numLabel->text(), "3/2");
    EXPECT_EQ(evo->materials()[1]->ItemId(), MaterialItem::kEmptyId);
    EXPECT_TRUE(evo->materials()[0]->_nameLabel->gameObject()->activeSelf()) << "a material's name on its plate";
    EXPECT_FALSE(evo->materials()[1]->_nameLabel->gameObject()->activeSelf()) << "an empty slot shows no plate";
    EXPECT_TRUE(evo->m_btnEffect->activeSelf()) << "materials held and silver above the cost";
    EXPECT_EQ(evo->m_cost->text(), "500");
    EXPECT_EQ(evo->mLabelEquipName2->text(), "Golden hairpin");

    // The strip: two worn positions, the first selected; a tap on the second moves the popup.
    EquipTopList* top = detail->mEquipTop.get();
    ASSERT_EQ(top->items().size(), 4u);
    EXPECT_FALSE(top->items()[0]->posEmpty());
    EXPECT_FALSE(top->items()[1]->posEmpty());
    EXPECT_TRUE(top->items()[2]->posEmpty());
    EXPECT_TRUE(top->items()[0]->StateSelect());
    ASSERT_TRUE(run("tap " + top->items()[1]->gameObject()->path() + "\nwaitidle UIRoot\n"));
    EXPECT_EQ(detail->index(), 2);
    EXPECT_TRUE(top->items()[1]->StateSelect());
    EXPECT_FALSE(top->items()[0]->StateSelect());
    ASSERT_TRUE(run("tap " + root + "/BtnNext\nwaitidle UIRoot\n"));
    EXPECT_EQ(detail->index(), 1) << "next wraps over the empty positions";
    EXPECT_TRUE(top->items()[0]->StateSelect());
    EXPECT_EQ(evo->materials()[0]->ItemId(), 40101);

    evo->random().seed(7);
    ASSERT_TRUE(run("tap " + root + "/Evolution/BtnEvo\n"));
    evo->onClickEvo();  // a second tap before the reply
    ASSERT_TRUE(frameUntil([&] { return evo->isAnimation; })) << "the reply starts the evolution";
    EXPECT_EQ(world->refusals().size(), 0u);
    EXPECT_EQ(server_().itemAt(40)->itemId, 61005);
    EXPECT_EQ(server_().value(mp::NUMERICAL_SILVER), silver - 500) << "the double tap evolved once";
    EXPECT_EQ(server_().itemCount(40101), 1);
    EXPECT_TRUE(evo->isAnimation);
    EXPECT_FALSE(evo->m_btnEvo->activeSelf());
    EXPECT_EQ(evo->dotsInFlight(), 1) << "one material, one dot";
    // Upgrade and refining are refused while the evolution plays; the view stays.
    detail->onClickTab(EquipPartType::Upgrade);
    detail->onClickTab(EquipPartType::JingLian);
    EXPECT_EQ(detail->view(), EquipPartType::Evolution);
    EXPECT_EQ(detail->activeView(), evo);
    // The dot lands within 1 s, then the new piece fades in for 1.5 s.
    ASSERT_TRUE(frameUntil([&] { return evo->dotsInFlight() == 0; }, 60));
    EXPECT_TRUE(evo->isAnimation);
    ASSERT_TRUE(run("waitidle UIRoot\n"));
    EXPECT_FALSE(evo->isAnimation);
    EXPECT_TRUE(evo->m_btnEvo->activeSelf());
    EXPECT_FALSE(evo->nextExist()) << "the golden hairpin is the line's last step";
    EXPECT_EQ(evo->mLabelEquipName2->text(), "");
    EXPECT_EQ(detail->mLabelName->text(), "Golden hairpin");

    // Refining: tiles by experience, 40001 (5 each) before 40002 (15 each).
    detail->onClickTab(EquipPartType::JingLian);
    frames(2);
    ASSERT_EQ(detail->view(), EquipPartType::JingLian);
    EquipJingLian* jl = detail->mJingLian.get();
    ASSERT_EQ(detail->activeView(), jl);
    ASSERT_EQ(jl->tiles().size(), 2u);
    EXPECT_EQ(jl->tiles()[0]->ItemId(), 40001);
    EXPECT_EQ(jl->tiles()[1]->ItemId(), 40002);
    EXPECT_EQ(jl->tiles()[1]->gameObject()->transform().localPosition().x, 92);
    EXPECT_EQ(ui::ButtonBase::GetBtn("material_2"), jl->tiles()[1]->gameObject()) << "the tutorial's key of a tile";
    EXPECT_EQ(jl->mLabelExp->text(), "0/100");
    const std::string tiles = root + "/JingLian/DragPanel/Tiles/";
    ASSERT_TRUE(run("tap " + root + "/JingLian/BtnJingl\nwaitidle UIRoot\n"));
    EXPECT_FALSE(jl->guard().pending()) << "nothing picked: nothing sent";
    EXPECT_EQ(server_().value(mp::NUMERICAL_SILVER), silver - 500);

    ASSERT_TRUE(run("tap " + jl->tiles()[0]->gameObject()->path() + "\ntap " + jl->tiles()[0]->gameObject()->path() +
                    "\nwaitidle UIRoot\n"));
    EXPECT_EQ(jl->picks().count(40001), 2);
    EXPECT_EQ(jl->mLabelCoin->text(), "1500");
    EXPECT_EQ(jl->mLabelExp->text(), "10/100");
    EXPECT_EQ(jl->tiles()[0]->ItemNum(), 10);
    // Holding the pearl tile: after 1 s one unit a frame until none is left (three).
    ASSERT_TRUE(run("press " + jl->tiles()[1]->gameObject()->path() + " 1.5\nwaitidle UIRoot\n"));
    EXPECT_EQ(jl->picks().count(40002), 3);
    EXPECT_EQ(jl->tiles()[1]->ItemNum(), 0);
    EXPECT_EQ(jl->mLabelExp->text(), "55/100");
    ASSERT_TRUE(run("tap " + root + "/JingLian/BtnJingl\ntap " + root + "/JingLian/BtnJingl\nwaitidle UIRoot\n"));
    EXPECT_EQ(world->refusals().size(), 0u);
    EXPECT_EQ(server_().itemCount(40001), 10);
    EXPECT_EQ(server_().itemCount(40002), 0);
    EXPECT_EQ(server_().itemAt(40)->extend.equip().refine_degree(), 55);
    EXPECT_EQ(server_().value(mp::NUMERICAL_SILVER), silver - 500 - 55 * 150) << "refined once";
    EXPECT_EQ(jl->mLabelExp->text(), "55/100") << "read again from the bag";
    EXPECT_EQ(jl->picks().picks().size(), 0u);
    ASSERT_EQ(jl->tiles().size(), 2u);
    EXPECT_TRUE(jl->tiles()[0]->gameObject()->activeSelf());
    EXPECT_FALSE(jl->tiles()[1]->gameObject()->activeSelf()) << "no pearls left";

    // The back key (as the key manager hands it over) closes the popup a moment later and tells
    // the tab to refresh.
    int tabRefreshes = 0;
    engine::Subscription refreshed = core::MsgManager::Instance().subscribe(
        core::MsgID::TP_EQUIP_REFRESH, [&](int32_t, const core::BundlePtr&) { ++tabRefreshes; }, nullptr, "road");
    EXPECT_TRUE(detail->onBackKey()) << "always consumed";
    EXPECT_NE(manager().CheckPanelBase(EquipDetailPopup::kPath), nullptr) << "closed a moment later";
    ASSERT_TRUE(run("waitidle UIRoot\n"));
    EXPECT_EQ(manager().CheckPanelBase(EquipDetailPopup::kPath), nullptr);
    EXPECT_EQ(tabRefreshes, 1);

    // Compose: twelve fragments at 45, ten make a piece.
    net::PendingRequest guard({core::MsgID::COMPOSE_EQUIP}, 10, "road");
    ASSERT_TRUE(EquipRequests::EquipCompoundReq(45, guard));
    ASSERT_TRUE(run("waitidle UIRoot\n"));
    EXPECT_FALSE(guard.pending());
    EXPECT_EQ(server_().itemCount(50001), 2);
    EXPECT_EQ(server_().itemCount(60001), 1);
    EXPECT_EQ(PackData::Instance().GetPropNumById(50001, true), 2);
    ASSERT_TRUE(EquipRequests::EquipCompoundReq(45, guard));
    ASSERT_TRUE(run("waitidle UIRoot\n"));
    ASSERT_EQ(world->refusals().size(), 1u) << "too few fragments";
    EXPECT_EQ(world->refusals().back().code, err_code::ERR_PROPS_NOT_ENOUGH);
}

// The tab's detail rows: locked, empty with and without a free piece, worn with its attributes,
// an empty keepsake slot, and a team slot without a hero, which clears a row that showed
// another slot; each with the door a click opens.
TEST_F(EquipmentRoad, SlotRowsShowTheirStateAndOpenTheirDoor) {
    ASSERT_NO_FATAL_FAILURE(wearShoes());
    app::PlayerData& p = app::PlayerData::Instance();
    using K = TpEquipDragItem::EquipType;
    struct Case {
        const char* what;
        int level;
        K kind;
        int teamPos, index;
        bool emptyBag;
        std::string tip, name;
        const char* opens;  // null: nothing
    };
    const Case cases[] = {
        {"below the open level", 4, K::Equip, kTeamPos, 1, false, "HeroTeamPopup_Common_Unlock", "", nullptr},
        {"empty with a free piece", 12, K::Equip, kTeamPos, 1, false, "HeroTeamPopup_Equip_EquipHave", "",
         EquipChangePopup::kPath},
        {"worn", 12, K::Equip, kTeamPos, 4, false, "", "Embroidered shoes", EquipDetailPopup::kPath},
        {"an empty keepsake slot", 20, K::Token, kTeamPos, 1, false, "HeroTeamPopup_Token_TokenNone", "",
         "panels/ItemCollectPopup"},
        {"empty without a piece", 12, K::Equip, kTeamPos, 3, true, "HeroTeamPopup_Equip_EquipNone", "",
         "panels/ItemCollectPopup"},
    };
    auto* row = engine::GameObject::create("Row")->addComponent<TpEquipDragItem>();
    auto label = [&](const char* name) {
        return engine::Ref<gui::UILabel>(engine::GameObject::create(name, row->gameObject())->addComponent<gui::UILabel>());
    };
    row->mLabelTip = label("Tip");
    row->mLabelName = label("Name");
    row->mLabelProty1 = label("Proty1");
    row->mLabelValue1 = label("Value1");
    row->mTranItem = engine::GameObject::create("Item", row->gameObject());
    for (const Case& c : cases) {
        p.level = c.level;
        if (c.emptyBag) PackData::Instance().InitPackData(nullptr);
        row->onInitEquip(c.kind, c.teamPos, c.index);
        EXPECT_EQ(row->mLabelTip->text().rfind(c.tip, 0), 0u) << c.what << ": " << row->mLabelTip->text();
        EXPECT_EQ(row->mLabelName->text(), c.name) << c.what;
        if (!c.name.empty()) {
            EXPECT_EQ(row->mLabelValue1->text().substr(0, 1), "+") << c.what;
        }
        manager().CloseAllPopups();
        frames(2);
        row->onClick();
        frames(2);
        for (const char* path : {EquipChangePopup::kPath, EquipDetailPopup::kPath, "panels/ItemCollectPopup"})
            EXPECT_EQ(manager().CheckPanelBase(path) != nullptr, c.opens && std::string(c.opens) == path)
                << c.what << ": " << path;
    }
    // A slot without a hero: the row that showed the shoes is cleared and ignores clicks.
    PackData::Instance().InitPackData(nullptr);
    holdRoleBase(server_());
    row->onInitEquip(K::Equip, kTeamPos, 4);
    ASSERT_EQ(row->mLabelName->text(), "Embroidered shoes");
    row->onInitEquip(K::Equip, 5, 4);
    EXPECT_EQ(row->mLabelName->text(), "");
    EXPECT_EQ(row->mLabelProty1->text(), "");
    EXPECT_EQ(row->mLabelTip->text(), "");
    EXPECT_TRUE(row->clickTarget().first.empty());
}

TEST_F(EquipmentRoad, TheTabBuildsSixRows) {
    TpEquip* tab = openEquipTab();
    ASSERT_NE(tab, nullptr);
    ASSERT_EQ(tab->rows().size(), 6u);
    EXPECT_EQ(tab->rows()[5]->gameObject()->transform().localPosition().y, -105 * 5);
    // The rows scroll in a clipped list: a drag on a row carries the list up to the last rows.
    engine::Transform* list = tab->rows()[0]->gameObject()->transform().parent();
    ASSERT_NE(list, nullptr);
    const float top = list->localPosition().y;
    ASSERT_TRUE(run("drag " + tab->rows()[1]->gameObject()->path() + " 0 200 0.3\nwaitidle UIRoot\n"));
    EXPECT_GT(list->localPosition().y, top + 50) << "the list follows the drag";
    ASSERT_TRUE(run("tap " + tab->gameObject()->path() + "/BtnWearAll\nwaitidle UIRoot\n"));
    EXPECT_EQ(tab->rows()[0]->itemId(), 61005) << "the rows follow the wear";
    EXPECT_EQ(tab->rows()[0]->mLabelName->text(), "Golden hairpin");
    tab->rows()[0]->onClick();
    frames(3);
    auto* detail = dynamic_cast<EquipDetailPopup*>(manager().CheckPanelBase(EquipDetailPopup::kPath));
    ASSERT_NE(detail, nullptr) << "a worn row opens the detail popup";
    EXPECT_EQ(detail->index(), 1);
}

TEST(TpEquipDragItemText, PercentagesInHundredths) {
    struct Case {
        bool percent;
        int value;
        const char* text;
    };
    const Case cases[] = {{true, 5, "0.05%"},   {true, 30, "0.3%"},    {true, 100, "1%"},
                          {true, 1250, "12.5%"}, {true, 1234, "12.34%"}, {false, 1234, "1234"}};
    for (const Case& c : cases) EXPECT_EQ(TpEquipDragItem::calcValue(c.percent, c.value), c.text) << c.value;
    EXPECT_EQ(TpEquipDragItem::onGetItemIdByIndex(3), 13200);
    EXPECT_EQ(TpEquipDragItem::onGetItemIdByIndex(5), 0);
}

// Another player's rows: an empty hero shows the "none" tip of each kind; a worn piece its name
// and attributes; nothing is read from the local bag (the local bag is emptied first).
TEST_F(EquipmentRoad, AnotherPlayersRowsShowTheRecordOnly) {
    PackData::Instance().InitPackData(nullptr);
    auto* view = engine::GameObject::create("UserEquips")->addComponent<UserEquips>();
    engine::GameObject* proto = engine::GameObject::create("Row", view->gameObject());
    auto* row = proto->addComponent<UserEquipDragItem>();
    auto label = [&](const char* name) {
        return engine::Ref<gui::UILabel>(engine::GameObject::create(name, proto)->addComponent<gui::UILabel>());
    };
    row->mLabelTip = label("Tip");
    row->mLabelName = label("Name");
    row->mLabelProty1 = label("Proty1");
    row->mLabelValue1 = label("Value1");
    row->mTranItem = engine::GameObject::create("Item", proto);
    view->mEquipProto = row;
    frames(1);
    view->InitInfos(module_hero::PBHeroDetailInfo{});
    ASSERT_EQ(view->rows().size(), 6u);
    for (std::size_t k = 0; k < 6; ++k)
        EXPECT_EQ(view->rows()[k]->mLabelTip->text(),
                  k < 4 ? "HeroTeamPopup_Equip_EquipNone" : "HeroTeamPopup_Token_TokenNone") << k;
    EXPECT_EQ(view->rows()[5]->gameObject()->transform().localPosition().y, -105 * 5);

    module_hero::PBHeroDetailInfo info;
    module_hero::PBHeroPropsInfo* e = info.mutable_equip_list()->add_props_info();
    e->set_type(3);
    e->mutable_props_info()->set_props_info_id(61003);
    e->mutable_props_info()->set_props_param1(20);
    view->InitInfos(info);
    UserEquipDragItem* necklace = view->rows()[2].get();
    EXPECT_EQ(necklace->mLabelTip->text(), "");
    EXPECT_EQ(necklace->mLabelName->text(), "Pearl necklace");
    EXPECT_EQ(necklace->mLabelValue1->text().substr(0, 1), "+");
    EXPECT_FALSE(necklace->mLabelProty1->text().empty());
    EXPECT_EQ(view->rows()[0]->mLabelTip->text(), "HeroTeamPopup_Equip_EquipNone");
}
