// The battle HUD over a battle scene, opened the way the battle hand-over opens it and driven
// through hit testing on a driven clock: the auto rule and its speeds, the skip rules and their
// countdown, the quit routing, the floating-number queue, buff and skill banners, the round,
// item and activity counters, the pause dialog and the layouts.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>

#include "app/player_data.h"
#include "features/battle/battle_deaths.h"
#include "features/battle/battle_hud.h"
#include "features/battle/fight_ui_popup.h"
#include "config/config_package_builder.h"
#include "config/db_configs.pb.h"
#include "config/module_unlock_config.h"
#include "config/proto_manager.h"
#include "core/back_key_manager.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "engine/preferences.h"
#include "engine/services.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/items/item_card.h"
#include "features/items/item_card_maker.h"
#include "features/items/item_config.h"
#include "features/items/register_items.h"
#include "gui/label.h"
#include "ui/widgets/card_creater.h"
#include "gui/sprite.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"
#include "screen_fixture.h"

namespace viewtest {
namespace {

using features::battle::FightData;
using features::battle::FightUIManager;
using features::battle::FightUIPopup;
using features::battle::NumberStyle;

constexpr const char* kHud = "UIRoot/PopupCanvas/FightUIPopup(Clone)";
constexpr const char* kSettings = "UIRoot/PopupCanvas/BattleSettingsPopup(Clone)";
constexpr int32_t kRole = 77;
constexpr int32_t kAutoLevel = 5;
constexpr int32_t kQltBattle = 20031;
constexpr int32_t kMogeBattle = 20032;

// A provider carrying the battle's skip control.
class SkipProvider : public FakeProvider {
public:
    explicit SkipProvider(std::optional<module_fight::PBFightPlayerControl> control) {
        m_SkipControl = std::move(control);
    }
};

module_fight::PBFightPlayerControl control(int32_t display, int32_t canSkip, int32_t wait,
                                           int32_t type) {
    module_fight::PBFightPlayerControl c;
    c.set_is_display(display);
    c.set_can_skip(canSkip);
    c.set_skip_wait_time(wait);
    c.set_fight_type(type);
    return c;
}

class HudTest : public ScreenTest {
protected:
    HudTest() {
        loadTables([](config::ConfigPackageBuilder& b) {
            db_configs::DBModuleUnlock unlock;
            unlock.set_modulekey("AUTO_FIGHT_UNLOCK_LEVEL");
            unlock.set_openlevel(kAutoLevel);
            ASSERT_TRUE(b.add(config::ConfigFile::module_unlock_config, unlock));
            auto buff = [&](int32_t id, const char* a, const char* c, int32_t status) {
                db_configs::buff_config row;
                row.set_bufftplid(id);
                row.set_attackedeffectname1(a);
                row.set_attackedeffectname2(c);
                row.set_status(status);
                ASSERT_TRUE(b.add(config::ConfigFile::buff_config, row));
            };
            buff(601, "txt_poison", "txt_slow", -1);
            buff(602, "", "txt_shield", 1);
            db_configs::battle_info_config info;
            info.set_battleid(10101);
            info.set_battlename("The Palace Gate");
            ASSERT_TRUE(b.add(config::ConfigFile::battle_info_config, info));
            for (int32_t kind : {31, 32}) {
                db_configs::active_coolpltaform_battle_config row;
                row.set_activebattleid(kind);
                row.set_battleid(kind == 31 ? kQltBattle : kMogeBattle);
                ASSERT_TRUE(b.add(config::ConfigFile::active_coolpltaform_battle_config, row));
            }
            db_configs::item_config tea;
            tea.set_itemid(20805);
            tea.set_itemtype(2);
            tea.set_itemcolor(3);
            tea.set_itemname("Tea leaves");
            tea.set_itemres("icon");
            ASSERT_TRUE(b.add(config::ConfigFile::item_config, tea));
            for (const char* goal : {"1000", "5000"}) {
                db_configs::active_challenge_award_description_config row;
                row.set_damage(goal);
                ASSERT_TRUE(b.add(config::ConfigFile::active_challenge_award_description_config, row));
            }
        });
        config::ProtoManager::Instance().setProto(std::make_shared<config::ModuleUnlockConfig>(), true);
        config::ProtoManager::Instance().setProto(std::make_shared<features::items::ItemConfig>(),
                                                  true);
        ui::CardCreater::install(std::make_shared<features::items::ItemCardMaker>());
        features::items::registerItemsComponents();
        core::LanguageUtil::Init(
            "Auto_Open = auto opens at level {0}\nFight_Skip_Delay = skip in {0} s\n"
            "QLT_Fight_Label = round {0}\nMoge_Fight_Label = damage {0}\n");
        engine::Preferences::deleteAll();
        features::battle::resetHudServices();
        app::PlayerData& player = app::PlayerData::Instance();
        player.roleId = kRole;
        player.level = 10;
        ui::PanelManager::Instance().ChangePanel(kStartScreen);
        frames(2);
        FightData::Instance().setEndRoute(FightData::Arena, [this](const FightData::EndContext& c) {
            routed.push_back(fmt::format("arena {}", c.isWin ? "won" : "lost"));
        });
        FightData::Instance().setEndRoute(FightData::Plunder, [this](const FightData::EndContext& c) {
            routed.push_back(fmt::format("plunder {}", c.isWin ? "won" : "lost"));
        });
    }
    ~HudTest() override {
        ui::PanelManager::Instance().ClosePopup(features::battle::kFightUiPopup);
        frames(1);
        engine::resetAllServices();
        engine::Preferences::deleteAll();
        engine::resetAllServices();
    }

    // A battle scene with one fighter a side, the battle record and the HUD opened over it.
    FightUIPopup& open(int32_t type = FightData::Normal, bool replay = false,
                       std::optional<module_fight::PBFightPlayerControl> skip = std::nullopt,
                       int32_t battleId = 10101) {
        // A HUD and a battle scene of an earlier battle go first.
        ui::PanelManager::Instance().ClosePopup(features::battle::kFightUiPopup);
        frames(1);
        if (features::battle::Battle3DRoot* root = features::battle::Battle3DRoot::Instance())
            engine::destroyNow(root->gameObject());
        stage({fighter(0, 1, 1), fighter(1, -1, 1), fighter(2, 1, 6)});  // 2: an adviser
        FightData::Instance().SetFightData(core::Bundle::create(), battleId, type, replay);
        features::battle::BattleView::Instance().reportProvider =
            std::make_shared<SkipProvider>(skip);
        ui::PanelManager::Instance().ShowPopup(features::battle::kFightUiPopup,
                                               core::Bundle::create());
        frames(2);
        hooks().setHudAlpha(1);  // as the battle's start does outside the first battle
        EXPECT_NE(FightUIPopup::Instance(), nullptr);
        return *FightUIPopup::Instance();
    }
    double speed() const { return core::TimeScaleManager::Instance()->fightSpeed; }
    double timeScale() { return world.time().timeScale(); }
    std::string text(const std::string& path) {
        engine::GameObject* go = findPath(path);
        auto* label = go ? go->getComponent<gui::UILabel>() : nullptr;
        return label ? label->text() : "<none>";
    }
    // The texts of the toasts on screen.
    std::vector<std::string> toasts() {
        std::vector<std::string> out;
        for (engine::GameObject* root : world.roots()) {
            for (auto* toast : root->getComponentsInChildren<ui::ToastTemplate>(true)) {
                for (auto* label : toast->gameObject()->getComponentsInChildren<gui::UILabel>(true))
                    if (!label->text().empty()) out.push_back(label->text());
            }
        }
        return out;
    }
    // The floating copies under the HUD: "glyphs|status@y" in creation order.
    std::vector<std::string> effects() {
        std::vector<std::string> out;
        engine::GameObject* hud = findPath(kHud);
        if (!hud) return out;
        for (auto* e : hud->getComponentsInChildren<features::battle::HudEffect>()) {
            std::string glyphs;
            for (const auto& g : e->glyphs) glyphs += g;
            out.push_back(fmt::format("{}|{}@{}", glyphs, e->status,
                                      e->transform().localPosition().y));
        }
        return out;
    }
    bool skipped() {
        features::battle::Fight* fight = features::battle::Fight::current();
        return fight && fight->SkipFight();
    }
    int storedAuto() {
        const std::string key = features::battle::autoPrefKey(kRole);
        return engine::Preferences::hasKey(key) ? engine::Preferences::getInt(key) : -1;
    }

    BusLog ends{{core::MsgID::FIGHT_END}};
    std::vector<std::string> routed;
};

// ---- the number rules ----

TEST(HudRules, NumberLooksByStyle) {
    struct Row {
        NumberStyle style;
        int32_t value;
        const char* glyphs;
        const char* status;
        bool level;
        int followUp;  // -1 none
        const char* animation;
    };
    const Row rows[] = {
        {NumberStyle::AddHP, 120, "+ green_1 green_2 green_0", "", true, -1, "fight_damage"},
        {NumberStyle::SubHP, 35, "- red_3 red_5", "", true, -1, "fight_damage"},
        {NumberStyle::SubHP, 0, "", "", true, -1, "fight_damage"},
        {NumberStyle::Dodge, 0, "", "shanbi", true, -1, "fight_damage"},
        {NumberStyle::Dodge, 7, "_ red_7", "shanbi", false, -1, "fight_damage"},
        {NumberStyle::Critical, 48, "bao_- bao_4 bao_8", "baoji", false, -1, "fight_crit"},
        {NumberStyle::Block, 9, "", "gedang", false, 1, ""},
        {NumberStyle::CritBlock, 9, "", "gedang", false, 3, ""},
        {NumberStyle::BuQu, 0, "", "buqu", false, -1, ""},
        {NumberStyle::JianRen, 4, "", "jianren", false, 1, ""},
        {NumberStyle::Fanji, 0, "", "fanji", false, 1, ""},
        {NumberStyle::Lianji, 0, "", "lianji", false, 1, ""},
        {NumberStyle::Wudi, 0, "", "mianyi", false, 1, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(fmt::format("style {} value {}", static_cast<int>(r.style), r.value));
        const features::battle::NumberLook look = features::battle::numberLook(r.style, r.value);
        std::string glyphs;
        for (const auto& g : look.glyphs) glyphs += (glyphs.empty() ? "" : " ") + g;
        EXPECT_TRUE(look.shown);
        EXPECT_EQ(glyphs, r.glyphs);
        EXPECT_EQ(look.status, r.status);
        EXPECT_EQ(look.level, r.level);
        EXPECT_EQ(look.followUp ? static_cast<int>(*look.followUp) : -1, r.followUp);
        EXPECT_EQ(look.animation, r.animation);
    }
    EXPECT_FALSE(features::battle::numberLook(static_cast<NumberStyle>(11), 5).shown);
    EXPECT_FALSE(features::battle::numberLook(static_cast<NumberStyle>(-1), 5).shown);
    EXPECT_EQ(features::battle::queuedOffset(0).y, 50);
    EXPECT_EQ(features::battle::queuedOffset(2).y, 150);
    EXPECT_EQ(features::battle::queuedOffset(3).y, 50);
    EXPECT_EQ(features::battle::autoPrefKey(77), "77isAuto");
}

// ---- the auto rule ----

struct AutoCase {
    const char* name;
    int32_t type;
    int stored;  // -1 nothing stored
    int32_t level;
    int32_t vip;
    bool isAuto;
    bool buttonShown;
    int storedAfter;
};

class HudAuto : public HudTest, public ::testing::WithParamInterface<AutoCase> {};

TEST_P(HudAuto, TheAutoRuleOnStart) {
    const AutoCase& c = GetParam();
    app::PlayerData::Instance().level = c.level;
    app::PlayerData::Instance().vipLevel = c.vip;
    if (c.stored >= 0) engine::Preferences::setInt(features::battle::autoPrefKey(kRole), c.stored);
    FightUIPopup& hud = open(c.type);
    EXPECT_EQ(hud.isAuto, c.isAuto);
    EXPECT_EQ(hud.autoButtonShown(), c.buttonShown);
    EXPECT_EQ(storedAuto(), c.storedAfter);
    EXPECT_EQ(features::battle::Fight::getAutoOfBattle(), c.isAuto && c.buttonShown);
    EXPECT_DOUBLE_EQ(speed(), 2.0);  // both default speeds are double speed
    EXPECT_TRUE(toasts().empty());   // no toast without a click
}

INSTANTIATE_TEST_SUITE_P(
    Hud, HudAuto,
    ::testing::Values(
        AutoCase{"CampaignFirstTime", FightData::Normal, -1, 10, 0, true, true, 1},
        AutoCase{"CampaignStoredOff", FightData::Normal, 0, 10, 0, false, true, 0},
        AutoCase{"CampaignStoredOn", FightData::Normal, 1, 10, 0, true, true, 1},
        AutoCase{"ArenaStoredOffPlaysItself", FightData::Arena, 0, 10, 0, true, false, 0},
        AutoCase{"BelowTheUnlockLevel", FightData::Normal, -1, 3, 0, false, true, -1},
        AutoCase{"BelowTheUnlockLevelWithVip", FightData::Normal, -1, 3, 1, true, true, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HudTest, AutoClicksSwitchStoreAndRedrawAndBelowTheLevelAToastExplains) {
    FightUIPopup& hud = open();
    const std::string button = std::string(kHud) + "/buttonAuto";
    ASSERT_TRUE(hud.isAuto);
    EXPECT_TRUE(active(button + "/open"));
    run("tap " + button + "\n");
    EXPECT_FALSE(hud.isAuto);
    EXPECT_FALSE(features::battle::Fight::getAutoOfBattle());
    EXPECT_TRUE(active(button + "/close"));
    EXPECT_FALSE(active(button + "/open"));
    EXPECT_EQ(storedAuto(), 0);
    // A faster auto speed from the console applies to auto only.
    FightUIPopup::timescale_step = 1.0f;
    run("tap " + button + "\n");
    EXPECT_DOUBLE_EQ(speed(), 3.0);
    run("tap " + button + "\n");
    EXPECT_DOUBLE_EQ(speed(), 2.0);

    app::PlayerData::Instance().level = 3;
    run("tap " + button + "\nwaitidle UIRoot\n");
    EXPECT_FALSE(hud.isAuto);
    EXPECT_EQ(toasts(), std::vector<std::string>{"auto opens at level 5"});
}

// ---- skip and quit ----

TEST_F(HudTest, TheSkipButtonShowsByTheControlAndForReplays) {
    EXPECT_TRUE(open(FightData::Normal, false, control(1, 1, 0, 1)).gameObject() != nullptr);
    EXPECT_TRUE(active(std::string(kHud) + "/buttomSkip"));
    ui::PanelManager::Instance().ClosePopup(features::battle::kFightUiPopup);
    frames(1);
    EXPECT_EQ(FightUIManager::Instance().FightUIEffect.get(), nullptr);
    open(FightData::Normal, false, control(0, 1, 0, 1));
    EXPECT_FALSE(active(std::string(kHud) + "/buttomSkip"));
    ui::PanelManager::Instance().ClosePopup(features::battle::kFightUiPopup);
    frames(1);
    open(FightData::Normal, false, std::nullopt);
    EXPECT_FALSE(active(std::string(kHud) + "/buttomSkip"));
    ui::PanelManager::Instance().ClosePopup(features::battle::kFightUiPopup);
    frames(1);
    open(FightData::ServerFight, true, std::nullopt);
    EXPECT_TRUE(active(std::string(kHud) + "/buttomSkip"));
}

TEST_F(HudTest, ASkipPressBeforeTheWaitEndsCountsDownThenSkips) {
    FightUIPopup& hud = open(FightData::Normal, false, control(1, 1, 5, 1));
    const std::string skip = "tap " + std::string(kHud) + "/buttomSkip\n";
    // 2.4 s before the wait ends (the wait runs on battle time: the game's own countdown).
    run("wait 1.2s\n");
    EXPECT_NEAR(hud.skipSeconds(), 2.4, 0.15);
    run(skip + "waitidle UIRoot\n");
    EXPECT_EQ(toasts(), std::vector<std::string>{"skip in 2 s"});
    EXPECT_FALSE(skipped());
    // Past the end of the countdown.
    run("wait 1.5s\n" + skip);
    EXPECT_TRUE(skipped());  // the rest is computed and the battle ends by its own route
}

TEST_F(HudTest, WithoutSkipRightsThePressShowsTheRowsTipOrLogs) {
    open(FightData::Normal, false, control(1, 0, 0, 1));
    run("tap " + std::string(kHud) + "/buttomSkip\nwaitidle UIRoot\n");
    EXPECT_EQ(toasts(), std::vector<std::string>{"tip 1"});
    EXPECT_FALSE(skipped());
    ui::PanelManager::Instance().ClosePopup(features::battle::kFightUiPopup);
    frames(1);
    // A type without a row: only the log.
    open(FightData::Normal, false, control(1, 0, 0, 9));
    core::MsgManager::Instance().SendMsg(core::MsgID::AUTO_SKIP);  // acts as a click
    frames(2);
    EXPECT_FALSE(skipped());
    EXPECT_TRUE(ends.ids.empty());
}

TEST_F(HudTest, AnAutoSkipRowQuitsACampaignBattleAsLostAndAnArenaBattleAsWon) {
    // Type 3's row says IsAuto: the skip quits instead of computing the rest.
    open(FightData::Normal, false, control(1, 1, 0, 3));
    core::MsgManager::Instance().SendMsg(core::MsgID::AUTO_SKIP);
    frames(2);
    ASSERT_EQ(ends.ids.size(), 1u);
    EXPECT_FALSE(ends.bundles[0]->getValue<bool>("win"));
    EXPECT_TRUE(features::battle::Battle3DRoot::Instance()->IsQuitFight);
    EXPECT_DOUBLE_EQ(speed(), 1.0);
    EXPECT_FALSE(skipped());

    open(FightData::Arena, false, control(1, 1, 0, 3));
    core::MsgManager::Instance().SendMsg(core::MsgID::AUTO_SKIP);
    frames(2);
    EXPECT_EQ(routed, std::vector<std::string>{"arena won"});
    EXPECT_EQ(ends.ids.size(), 1u);  // nothing more posted

    // A plunder replay is quit at once and routes as won too.
    open(FightData::Plunder, true);
    run("tap " + std::string(kHud) + "/buttomSkip\n");
    EXPECT_EQ(routed, (std::vector<std::string>{"arena won", "plunder won"}));
}

// ---- numbers and banners ----

TEST_F(HudTest, QueuedNumbersAppearATenthApartAtThreeHeightsAndGoAfterOneAndAHalfSeconds) {
    FightUIPopup::default_fight_timescale = 1.0f;  // battle time runs as the clock
    open();
    const engine::Vec3 point{100, 200, 0};
    // The damage path hands lists; four values.
    hooks().playFightUIEffect(NumberStyle::SubHP, {11, 22, 33, 44}, point);
    frames(1);
    EXPECT_EQ(effects(), std::vector<std::string>{"-red_1red_1|@150"});
    // The queue and the numbers' life run on battle time: the waits are the game's own.
    run("wait 0.11s\n");
    EXPECT_EQ(effects().size(), 2u);
    run("wait 0.2s\n");
    EXPECT_EQ(effects(), (std::vector<std::string>{"-red_1red_1|@150", "-red_2red_2|@100",
                                                   "-red_3red_3|@50", "-red_4red_4|@150"}));
    EXPECT_EQ(FightUIPopup::Instance()->queuedNumbers(), 0u);
    run("wait 1.5s\n");
    EXPECT_TRUE(effects().empty());
}

TEST_F(HudTest, ImmediateNumbersShowAtThePointWithTheirFollowUps) {
    FightUIPopup::default_fight_timescale = 1.0f;  // battle time runs as the clock
    open();
    const engine::Vec3 point{0, 300, 0};
    hooks().playFightUIEffect(NumberStyle::Dodge, {}, point);  // a dodge: only its word
    hooks().playFightUIEffect(NumberStyle::AddHP, {25}, point);
    frames(1);
    EXPECT_EQ(effects(), (std::vector<std::string>{"|shanbi@300", "+green_2green_5|@300"}));
    engine::GameObject* dodge = findPath(std::string(kHud) + "/StatusEffect(Clone)");
    ASSERT_NE(dodge, nullptr);
    EXPECT_FALSE(dodge->transform().find("Offset/NumEffect")->gameObject()->activeSelf());
    EXPECT_EQ(dodge->transform().find("Offset/StatusEffect")->gameObject()->getComponent<gui::UISprite>()->spriteName(),
              "shanbi");
    run("wait 1.6s\n");  // the numbers' life on screen, timed by the game
    // A block shows its word, then the amount 0.3 s later.
    FightUIManager::Instance().PlayFightUIEffect(point, NumberStyle::CritBlock, 70);
    frames(1);
    EXPECT_EQ(effects(), std::vector<std::string>{"|gedang@300"});
    run("wait 0.35s\n");
    EXPECT_EQ(effects(), (std::vector<std::string>{"|gedang@300", "bao_-bao_7bao_0|baoji@300"}));
    auto all = findPath(kHud)->getComponentsInChildren<features::battle::HudEffect>();
    EXPECT_EQ(all.back()->animation, "fight_crit");
}

TEST_F(HudTest, BuffBannersShowTheRowsSpritesAndSkillBannersTheSkill) {
    FightUIPopup::default_fight_timescale = 1.0f;  // battle time runs as the clock
    open();
    auto* hud = FightUIPopup::Instance();
    hud->playBuffEffect({0, 0, 0}, {601});
    hud->playBuffEffect({0, 0, 0}, {999});  // no display row: nothing
    frames(1);
    auto banners = findPath(kHud)->getComponentsInChildren<features::battle::HudEffect>();
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_EQ(banners[0]->glyphs, (std::vector<std::string>{"txt_poison", "txt_slow"}));
    EXPECT_TRUE(banners[0]->grey);
    EXPECT_EQ(banners[0]->animation, "fight_crit");
    run("wait 1.6s\n");  // the banner's life on screen, timed by the game
    // A list: one after another, stepping down.
    hud->playBuffEffect({0, 0, 0}, {602, 601});
    frames(1);
    EXPECT_EQ(effects(), std::vector<std::string>{"txt_shield|@-50"});
    run("wait 0.1s\n");  // the list's step, timed by the game
    EXPECT_EQ(effects(), (std::vector<std::string>{"txt_shield|@-50", "txt_poisontxt_slow|@-100"}));

    hooks().playSkillAnim(10000, 5, 3001);
    hooks().playSkillAnim(4242, 5, 3001);  // no skill row: logged, nothing shown
    frames(1);
    engine::GameObject* skill = findPath(std::string(kHud) + "/Parent/SkillEffect(Clone)");
    ASSERT_NE(skill, nullptr);
    EXPECT_EQ(skill->transform().localPosition().y, 200);
    EXPECT_EQ(skill->getComponent<features::battle::HudEffect>()->heroResId, 3001);
    EXPECT_EQ(skill->getComponent<features::battle::HudEffect>()->skillSprite, "sprite_10000");
    // The copy's banner component has the hero and the skill, and the template's two pictures.
    auto* banner = skill->getComponent<features::battle::SkillUIEffect>();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->ResId, 3001);
    EXPECT_EQ(banner->SkillSpriteName, "sprite_10000");
    EXPECT_TRUE(banner->TexHero);
    EXPECT_TRUE(banner->TexSkillName);
    EXPECT_EQ(findPath(kHud)->transform().find("Parent")->childCount(), 1);
}

// ---- counters ----

TEST_F(HudTest, TheRoundItemAndTitleLabelsAndTheAdvisersBars) {
    open();
    EXPECT_EQ(text(std::string(kHud) + "/textBattleTitle"), "The Palace Gate");
    FightUIManager::Instance().switchUI(FightUIManager::BattleUIType::BattleUI);
    EXPECT_EQ(text(std::string(kHud) + "/battleUIs/textLoop"), "0/30");
    hooks().updateLoopData(7);
    EXPECT_EQ(text(std::string(kHud) + "/battleUIs/textLoop"), "7/30");
    EXPECT_EQ(FightData::Instance().loop, 7);
    EXPECT_FALSE(active(std::string(kHud) + "/LoopOrDamage"));
    // Dropped items count up; silver alone shows nothing.
    hooks().addAwards(1, 0);
    hooks().addAwards(0, 500);
    hooks().addAwards(3, 0);
    run("wait 1.1s\n");  // the counter rolls up over a second of the game's time
    EXPECT_EQ(text(std::string(kHud) + "/battleUIs/textItems"), "4");
    EXPECT_EQ(FightUIPopup::Instance()->mAmountItems, 4);
    // Items flying to the counter arrive and count; the silver flies but is not counted.
    module_props::PBPropsInfo item, silver;
    item.set_props_type(2);
    item.set_props_id(20805);
    item.set_props_info_id(20805);
    item.set_props_num(3);
    silver.set_props_type(1);
    silver.set_props_info_id(2);
    silver.set_props_num(100);
    FightUIManager::Instance().FightBoxItemsAnimation({item, silver});
    frames(1);
    // Each flying icon shows the card of its own record, read from the item table.
    engine::GameObject* flying = findPath(std::string(kHud) + "/_proto(Clone)");
    ASSERT_NE(flying, nullptr);
    auto* card = flying->getComponentInChildren<features::items::ItemCard>(true);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->CardName(), "Tea leaves");
    run("wait 2.5s\n");  // the flights and the counter's roll, timed by the game
    EXPECT_EQ(findPath(std::string(kHud) + "/_proto(Clone)"), nullptr);
    // The icon counts a numerical record (the silver) as one picked-up item.
    EXPECT_EQ(FightUIPopup::Instance()->mAmountItems, 8);
    EXPECT_EQ(text(std::string(kHud) + "/battleUIs/textItems"), "8");
    // The advisers' bars are the HUD's, by hero index.
    hooks().createPet({2});
    hooks().updatePetMoral(2, 3);
    ASSERT_NE(FightUIPopup::Instance()->GetPetByIndex(2), nullptr);
    EXPECT_EQ(FightUIPopup::Instance()->GetPetByIndex(2)->lit, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(FightUIPopup::Instance()->GetPetByIndex(0), nullptr);
}

TEST_F(HudTest, TheActivityCountersShowRoundsOrRollTheDamageToTheGoal) {
    open(FightData::Active, false, std::nullopt, kQltBattle);
    hooks().updateLoopData(4);
    EXPECT_TRUE(active(std::string(kHud) + "/LoopOrDamage"));
    EXPECT_EQ(text(std::string(kHud) + "/LoopOrDamage/LoopOrDamageLabel"), "round 4");
    ui::PanelManager::Instance().ClosePopup(features::battle::kFightUiPopup);
    frames(1);

    int64_t dealt = 0;
    features::battle::hudServices().enemyDamage = [&dealt] { return dealt; };
    FightUIPopup& hud = open(FightData::Active, false, std::nullopt, kMogeBattle);
    hooks().updateLoopData(1);
    EXPECT_EQ(hud.maxValue, "5000");  // the last award row's damage
    dealt = 1200;
    run("wait 1.2s\n");  // the damage label rolls on the game's time
    EXPECT_EQ(hud.damage, 1200);
    EXPECT_EQ(text(std::string(kHud) + "/LoopOrDamage/LoopOrDamageLabel"), "damage 1200/5000");
}

// ---- pause, layouts, names ----

TEST_F(HudTest, ThePauseDialogStopsTimeAndItsButtonsResumeOrQuit) {
    open(FightData::Military);
    FightUIManager::Instance().switchUI(FightUIManager::BattleUIType::BattleUI);
    ASSERT_TRUE(active(std::string(kHud) + "/buttonSettings"));
    run("tap " + std::string(kHud) + "/buttonSettings\n");
    ASSERT_NE(findPath(kSettings), nullptr);
    EXPECT_DOUBLE_EQ(timeScale(), 0.0);
    // The dialog's name switch starts from the stored choice and flips every name plate.
    ASSERT_EQ(app::PlayerData::Instance().BattleIsShowName(), 1);
    run("tap " + std::string(kSettings) + "/switcherName\n");
    EXPECT_EQ(app::PlayerData::Instance().BattleIsShowName(), 0);
    // An adviser's empty card has no name plate.
    int plates = 0;
    for (const auto& card : features::battle::FCardTable::getAllCardHeros()) {
        if (auto* model = modelOf(card)) {
            EXPECT_FALSE(model->nameShown());
            ++plates;
        }
    }
    EXPECT_GT(plates, 0);
    run("tap " + std::string(kSettings) + "/buttonOK\nwaitidle UIRoot\n");
    EXPECT_EQ(findPath(kSettings), nullptr);
    EXPECT_DOUBLE_EQ(timeScale(), 2.0);
    EXPECT_NE(std::find(hud.begin(), hud.end(), "sound audio/sound/dj_anniu"), hud.end());

    // The back key pauses too; quitting ends the battle as lost, back to the exam.
    core::BackKeyManager::Instance().onBackKey();
    frames(1);
    ASSERT_NE(findPath(kSettings), nullptr);
    run("tap " + std::string(kSettings) + "/buttonQuit\nwaitidle UIRoot\n");
    ASSERT_EQ(ends.ids.size(), 1u);
    EXPECT_FALSE(ends.bundles[0]->getValue<bool>("win"));
    EXPECT_EQ(ends.bundles[0]->getValue<int>("jump"), 6);
    EXPECT_DOUBLE_EQ(timeScale(), 1.0);
    EXPECT_TRUE(features::battle::Battle3DRoot::Instance()->IsQuitFight);
}

TEST_F(HudTest, TheHomeHudStaysHiddenUnderTheBattleHudUntilItCloses) {
    std::vector<bool> states;
    ui::PanelManagerHooks panelHooks = ui::PanelManager::Instance().hooks();
    panelHooks.hudSetAllState = [&states](bool shown) { states.push_back(shown); };
    ui::PanelManager::Instance().setHooks(std::move(panelHooks));
    open(FightData::Military);
    ASSERT_FALSE(states.empty());
    EXPECT_FALSE(states.back()) << "the home HUD's bars go as the battle HUD opens";
    // A dialog over the battle opens and closes: the bars stay hidden.
    states.clear();
    FightUIManager::Instance().switchUI(FightUIManager::BattleUIType::BattleUI);
    run("tap " + std::string(kHud) + "/buttonSettings\n");
    ASSERT_NE(findPath(kSettings), nullptr);
    run("tap " + std::string(kSettings) + "/buttonOK\nwaitidle UIRoot\n");
    EXPECT_EQ(findPath(kSettings), nullptr);
    EXPECT_EQ(std::count(states.begin(), states.end(), true), 0);
    // The battle HUD's own close brings them back.
    ui::PanelManager::Instance().ClosePopup(features::battle::kFightUiPopup);
    frames(1);
    ASSERT_FALSE(states.empty());
    EXPECT_TRUE(states.back());
}

TEST_F(HudTest, LayoutsDecideTheButtonsAndTheNameSwitchFlipsTheNames) {
    open(FightData::Normal);
    const std::string root = kHud;
    EXPECT_FALSE(active(root + "/buttonSettings"));  // no layout yet
    FightUIManager::Instance().switchUI(FightUIManager::BattleUIType::WalkingUI);
    EXPECT_TRUE(active(root + "/walkingUIs"));
    EXPECT_FALSE(active(root + "/battleUIs"));
    EXPECT_FALSE(active(root + "/buttonSettings"));
    FightUIPopup::Instance()->onSettings();  // hidden: nothing opens
    frames(1);
    EXPECT_EQ(findPath(kSettings), nullptr);
    FightUIManager::Instance().switchUI(FightUIManager::BattleUIType::BattleUI);
    EXPECT_TRUE(active(root + "/battleUIs"));
    EXPECT_TRUE(active(root + "/buttonSettings"));
    // The name switch hides every name plate, and shows them again.
    const int before = app::PlayerData::Instance().BattleIsShowName();
    run("tap " + root + "/nameSwitch\n");
    EXPECT_NE(app::PlayerData::Instance().BattleIsShowName(), before);
    for (const auto& card : features::battle::FCardTable::getAllCardHeros()) {
        if (auto* model = modelOf(card)) {
            EXPECT_EQ(model->nameShown(), app::PlayerData::Instance().BattleIsShowName() == 1);
        }
    }
    ui::PanelManager::Instance().ClosePopup(features::battle::kFightUiPopup);
    frames(1);

    // The first battle and self-playing battles never show the pause button.
    for (int32_t type : {static_cast<int32_t>(FightData::FirstBattle), static_cast<int32_t>(FightData::Arena)}) {
        SCOPED_TRACE(type);
            open(type);
        FightUIManager::Instance().switchUI(FightUIManager::BattleUIType::BattleUI);
        EXPECT_FALSE(active(root + "/buttonSettings"));
        EXPECT_EQ(active(root + "/nameSwitch"), type != FightData::FirstBattle);
        ui::PanelManager::Instance().ClosePopup(features::battle::kFightUiPopup);
        frames(1);
    }
}

// The playback may switch the view before the HUD has built itself (it builds on its first
// frame): the HUD keeps the switch and shows it once built.
TEST_F(HudTest, AViewSwitchedBeforeTheHudIsBuiltShowsOnceItIs) {
    stage({fighter(0, 1, 1), fighter(1, -1, 1)});
    FightData::Instance().SetFightData(core::Bundle::create(), 10101, FightData::Normal, false);
    ui::PanelManager::Instance().ShowPopup(features::battle::kFightUiPopup, core::Bundle::create());
    FightUIManager::Instance().switchUI(FightUIManager::BattleUIType::WalkingUI);
    EXPECT_EQ(FightUIPopup::Instance()->initCount(), 1) << "not built yet";
    frames(2);
    EXPECT_EQ(FightUIPopup::Instance()->uiType(), FightUIManager::BattleUIType::WalkingUI);
    EXPECT_TRUE(active(std::string(kHud) + "/walkingUIs"));
    EXPECT_FALSE(active(std::string(kHud) + "/battleUIs"));
    EXPECT_FALSE(active(std::string(kHud) + "/buttonSettings"));
    FightUIManager::Instance().switchUI(FightUIManager::BattleUIType::BattleUI);
    EXPECT_FALSE(active(std::string(kHud) + "/walkingUIs"));
    EXPECT_TRUE(active(std::string(kHud) + "/battleUIs"));
    EXPECT_EQ(text(std::string(kHud) + "/battleUIs/textLoop"), "0/30");
}

TEST_F(HudTest, ClosingTheHudRestoresSpeedAndHooksAndTheManagerDoesNothing) {
    open();
    hooks().updateLoopData(2);
    EXPECT_TRUE(hud.empty());  // the HUD took the hook
    ui::PanelManager::Instance().ClosePopup(features::battle::kFightUiPopup);
    frames(1);
    EXPECT_EQ(FightUIPopup::Instance(), nullptr);
    EXPECT_EQ(FightUIManager::Instance().FightUIEffect.get(), nullptr);
    EXPECT_DOUBLE_EQ(speed(), 1.0);
    hooks().updateLoopData(3);
    EXPECT_EQ(hud, std::vector<std::string>{"loop 3"});  // the earlier hook again
    // Without a HUD every manager call is a no-op; the round still reaches the record.
    FightUIManager& m = FightUIManager::Instance();
    m.PlayFightUIEffect({0, 0, 0}, NumberStyle::SubHP, std::vector<int32_t>{1, 2});
    m.playBuffEffect({0, 0, 0}, {601});
    m.addAwards(3, 0);
    m.PlaySkillAnim(10000, 1, 1);
    m.switchUI(FightUIManager::BattleUIType::BattleUI);
    m.CreatePet({6});
    m.UpdatePetMoral(6, 2);
    m.SetAlpha(1);
    m.updateLoopData(9);
    EXPECT_EQ(FightData::Instance().loop, 9);
}

}  // namespace
}  // namespace viewtest
