// Currency cells and bars from the shipped bar template: what each bound currency shows and
// whether its "add" button shows, the bar's cell types, text cells, limits and alignment, the
// value bar and the currency names.
#include <gtest/gtest.h>

#include "gui/label.h"
#include "gui/event_listener.h"
#include "gui/panel.h"
#include "engine/physics.h"
#include "engine/input.h"
#include "gui/sprite.h"
#include "home_screens_fixture.h"
#include "engine/world.h"
#include "features/campaign/campaign_services.h"
#include "features/home/campaign_money_bar_install.h"
#include "features/home/home_least_forms.h"
#include "features/home/money_cells.h"
#include "features/shop/shop_services.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"

namespace {

using features::home::MoneyCell;
using features::home::NewMoneyBar;
using MC = NewMoneyBar::MCType;

class MoneyCellsTest : public hometest::HomeScreensTest {
protected:
    MoneyCellsTest() {
        app::PlayerData& p = app::PlayerData::Instance();
        p.silver = 123456;
        p.gold = 880;
        p.energy = 12;
        p.energyMax = 60;
        p.soulValue = 45;
        p.xinjiExp = 700;
        p.reiki = 99;
    }
    ~MoneyCellsTest() override {
        features::home::bagItemCount() = [](int) { return 0; };
    }

    NewMoneyBar& bar() {
        if (!m_bar) {
            m_bar = NewMoneyBar::Create(&uiRoot->transform());
            EXPECT_NE(m_bar, nullptr) << log.text();
            frames(1);
        }
        return *m_bar;
    }
    MoneyCell& cell(int i) { return *bar().m_moneyCells.at(static_cast<size_t>(i)); }
    static std::string text(MoneyCell& c) { return c.m_label->text(); }
    static bool button(MoneyCell& c) { return c.m_btn->transform().localScale().x > 0; }

private:
    NewMoneyBar* m_bar = nullptr;
};

struct CellCase {
    const char* name;
    features::home::ENumericalValueType type;
    const char* shown;  // the amount text, "" when left as it was
    bool button;
};

class BoundCurrency : public MoneyCellsTest, public ::testing::WithParamInterface<CellCase> {};

TEST_P(BoundCurrency, ShowsItsAmountAndButton) {
    const CellCase& c = GetParam();
    MoneyCell& m = cell(0);
    m.m_label->setText("before");
    m.Init(c.type);
    EXPECT_EQ(text(m), std::string(c.shown).empty() ? "before" : c.shown);
    EXPECT_EQ(button(m), c.button);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BoundCurrency,
    ::testing::Values(CellCase{"Silver", features::home::NUMERICAL_SILVER, "120k", true},
                      CellCase{"Gold", features::home::NUMERICAL_GOLD, "880", true},
                      CellCase{"Stamina", features::home::NUMERICAL_ENERGY, "12/60", true},
                      CellCase{"SoulEssence", features::home::NUMERICAL_HERO_SOUL_X, "45", true},
                      CellCase{"SchemeExperience", features::home::NUMERICAL_XINJI_EXP, "700",
                               false},
                      // Reiki is not shown: the amount stays and the button stays hidden.
                      CellCase{"ReikiLeftAsItWas", features::home::NUMERICAL_REIKI, "", false}),
    [](const ::testing::TestParamInfo<CellCase>& info) { return std::string(info.param.name); });

TEST_F(MoneyCellsTest, ShowBarSetsUpCellsByTypeAndKeepsTextCells) {
    NewMoneyBar& b = bar();
    b.SetMoneyCells(MC::gold, MC::silver, MC::energy);
    b.SetMoneyCellbyString(1, "3 tickets");
    b.ShowBar();
    EXPECT_EQ(text(cell(0)), "880");
    EXPECT_EQ(text(cell(1)), "3 tickets");
    EXPECT_FALSE(cell(1).m_icon->gameObject()->activeSelf());
    EXPECT_EQ(text(cell(2)), "12/60");

    // An endurance cell is left as it was: it keeps its binding (and shows it again).
    b.SetMoneyCellbyIndex(0, MC::endurance);
    app::PlayerData::Instance().gold = 881;
    b.ShowBar();
    EXPECT_EQ(cell(0).mValueType, features::home::NUMERICAL_GOLD);
    EXPECT_EQ(text(cell(0)), "881");
}

// A bar made on a screen that is already shown at its depth (a popup over the home screen) is
// drawn above that screen's background and takes its own touches: its add button answers a tap
// through hit testing, though the screen's full-screen background lies behind it.
TEST_F(MoneyCellsTest, ABarOnAShownPopupLiesAboveThePopupsBackground) {
    engine::GameObject* popup = engine::GameObject::create("Popup", uiRoot);
    popup->setLayer(5);
    popup->addComponent<gui::UIPanel>()->setDepth(120);
    engine::GameObject* background = engine::GameObject::create("Background", popup);
    background->setLayer(5);
    background->addComponent<engine::BoxCollider>()->setSize({640, 960, 0});
    NewMoneyBar* made = NewMoneyBar::Create(&popup->transform());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject()->getComponent<gui::UIPanel>()->depth(), 125);
    made->SetMoneyCells(MC::gold, MC::silver, MC::energy);
    made->ShowBar();
    MoneyCell& gold = *made->m_moneyCells.at(0);
    gold.m_btn->transform().setLocalScale({1, 1, 1});
    frames(1);  // the cell starts and binds its button
    int clicks = 0;
    gui::UIEventListener::Get(*gold.m_btn)->setOnClick([&clicks](engine::GameObject&) { ++clicks; });
    ASSERT_TRUE(engine::tap(*gold.m_btn));
    frames(2);
    EXPECT_EQ(clicks, 1) << "the touch went to the popup's background";
}

TEST_F(MoneyCellsTest, IndexLimitsAndAlignment) {
    NewMoneyBar& b = bar();
    const std::vector<int32_t> before = b.mvalue;
    b.SetMoneyCellbyIndex(3, MC::gold);
    b.SetMoneyCellbyString(-1, "x");
    EXPECT_EQ(log.count("Money cell limit!"), 2);
    EXPECT_EQ(b.mvalue, before);
    for (auto [style, x] : {std::pair{NewMoneyBar::AlignStyle::left, 220.0f},
                            std::pair{NewMoneyBar::AlignStyle::center, 280.0f},
                            std::pair{NewMoneyBar::AlignStyle::right, 340.0f}}) {
        b.setAlignStyle(style);
        b.ShowBar();
        EXPECT_FLOAT_EQ(b.m_pos->transform().localPosition().x, x);
    }
}

TEST_F(MoneyCellsTest, ItemCellsAndInactiveCells) {
    features::home::bagItemCount() = [](int id) { return id == 21401 ? 250000 : 0; };
    MoneyCell& m = cell(0);
    m.Init(21401);
    EXPECT_EQ(text(m), "250k");
    EXPECT_EQ(m.mValueType, features::home::NUMERICAL_NON);
    // An inactive cell keeps what it shows until it is refreshed while shown.
    m.gameObject()->setActive(false);
    features::home::bagItemCount() = [](int) { return 7; };
    m.RefreshData();
    m.gameObject()->setActive(true);
    EXPECT_EQ(text(m), "250k");
    m.RefreshData();
    EXPECT_EQ(text(m), "7");
    m.ResetData();
    EXPECT_FALSE(button(m));
}

TEST_F(MoneyCellsTest, ACellBoundToAnItemBeforeItStartsKeepsTheBinding) {
    engine::GameObject* go = engine::Templates::instantiate(NewMoneyBar::kPath, uiRoot);
    MoneyCell& m = *go->getComponent<NewMoneyBar>()->m_moneyCells.at(0);
    features::home::bagItemCount() = [](int) { return 3; };
    m.Init(21402);
    frames(1);  // the cell starts now
    EXPECT_EQ(m.mPropsId, 21402);
    EXPECT_EQ(text(m), "3");
}

TEST_F(MoneyCellsTest, ValueBarAndCurrencyNames) {
    using features::home::ConsumeIcon;
    EXPECT_EQ(ConsumeIcon::getConsumeName(features::home::NUMERICAL_BIND_GOLD),
              ConsumeIcon::getConsumeName(features::home::NUMERICAL_GOLD));
    EXPECT_EQ(ConsumeIcon::getConsumeName(features::home::NUMERICAL_GOLD), "Gold");
    EXPECT_EQ(ConsumeIcon::getConsumeName(features::home::NUMERICAL_EXP), "");
    // Without the item table there is no icon name.
    EXPECT_EQ(ConsumeIcon::getIconName(features::home::NUMERICAL_GOLD), "");

    auto* go = engine::GameObject::create("ValueBar", uiRoot);
    auto* bar = go->addComponent<features::home::NumericalValueBar>();
    auto* value = engine::GameObject::create("Value", go)->addComponent<gui::UILabel>();
    bar->m_textValue = value;
    bar->SetTypeValue(features::home::NUMERICAL_GOLD, -1);
    EXPECT_EQ(value->text(), "Unlimited");
    bar->SetTypeValue(features::home::NUMERICAL_GOLD, 0);
    EXPECT_EQ(value->text(), "0");
    bar->SetTypeValue(features::home::NUMERICAL_SILVER, std::int64_t{5000000000});
    EXPECT_EQ(value->text(), "5000000000");
}

}  // namespace

namespace {

// The campaign screens make their bars through the campaign's slot, which the home install
// points at NewMoneyBar: a bar under the given parent, shown, and a redraw that follows the
// player's values and does nothing once the bar is gone.
TEST_F(MoneyCellsTest, TheCampaignMakerBuildsAShownBarAndRedrawsIt) {
    features::home::installCampaignMoneyBar();
    auto* holder = engine::GameObject::create("MoneyBar", uiRoot);
    auto redraw =
        features::campaign::campaignServices().makeMoneyBar(&holder->transform(), {3, 1, 2});
    ASSERT_TRUE(redraw);
    frames(1);
    auto* bar = holder->transform().find("NewMoneyBar(Clone)");
    ASSERT_NE(bar, nullptr) << log.text();
    auto& made = *bar->gameObject()->getComponent<NewMoneyBar>();
    EXPECT_EQ(made.mvalue, (std::vector<int32_t>{3, 1, 2}));
    EXPECT_EQ(made.m_moneyCells[0]->m_label->text(), "12/60");
    app::PlayerData::Instance().silver = 5;
    redraw();
    EXPECT_EQ(made.m_moneyCells[1]->m_label->text(), "5");
    engine::destroyNow(holder);
    redraw();
    features::campaign::resetCampaignServices();
}

}  // namespace

namespace {

// The shop's draw tabs turn the first cell of their bar into a ticket count through the shop's
// slot: the cell shows the owned count of the item, follows the bag's updates by itself, and goes
// back to a currency when asked; a bar that is gone, or a parent without one, is left alone.
TEST_F(MoneyCellsTest, AnItemCellCountsTheBagItemAndFollowsTheBag) {
    features::home::installCampaignMoneyBar();
    int tickets = 4;
    features::home::bagItemCount() = [&tickets](int id) { return id == 20803 ? tickets : 0; };
    auto* holder = engine::GameObject::create("MoneyBar", uiRoot);
    auto redraw = features::shop::shopServices().makeMoneyBar(&holder->transform(), {5, 1, 2});
    ASSERT_TRUE(redraw);
    frames(1);
    auto& made = *holder->transform().find("NewMoneyBar(Clone)")->gameObject()->getComponent<NewMoneyBar>();
    MoneyCell& first = *made.m_moneyCells.at(0);
    EXPECT_EQ(text(first), "45");

    features::shop::shopServices().setMoneyBarCell(
        &holder->transform(), 0, features::shop::ShopServices::kMoneyCellItem, 20803);
    EXPECT_EQ(made.mvalue[0], static_cast<int32_t>(MC::item));
    EXPECT_EQ(first.mPropsId, 20803);
    EXPECT_EQ(text(first), "4");
    EXPECT_FALSE(button(first)) << "an item cell has no add button";
    tickets = 3;
    core::MsgManager::Instance().SendMsg(core::MsgID::PACK_UPDATE);
    EXPECT_EQ(text(first), "3") << "refreshed on the bag's update";
    redraw();
    EXPECT_EQ(text(first), "3") << "a redraw keeps the item binding";

    features::shop::shopServices().setMoneyBarCell(&holder->transform(), 0, 5, 0);
    EXPECT_EQ(first.mPropsId, 0);
    EXPECT_EQ(text(first), "45");
    tickets = 9;
    core::MsgManager::Instance().SendMsg(core::MsgID::PACK_UPDATE);
    EXPECT_EQ(text(first), "45") << "a currency cell again";

    made.SetMoneyCellbyItem(3, 20803);
    EXPECT_EQ(log.count("Money cell limit!"), 1);
    auto* bare = engine::GameObject::create("NoBar", uiRoot);
    features::shop::shopServices().setMoneyBarCell(
        &bare->transform(), 0, features::shop::ShopServices::kMoneyCellItem, 20802);
    engine::destroyNow(holder);
    core::MsgManager::Instance().SendMsg(core::MsgID::PACK_UPDATE);
    features::shop::resetShopServices();
}

}  // namespace
