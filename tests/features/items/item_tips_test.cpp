// The press tips through real touches on a 640 x 960 screen: placement beside the finger by the
// screen edges, the item view's content per item kind, the detail popups of known heroes, souls
// and pets, the placement cancelled by an early release, the gem type, and unknown items.
#include <gtest/gtest.h>

#include "app/app_services.h"
#include "core/const_define.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/services.h"
#include "engine/templates.h"
#include "app/hero_data/hero_config.h"
#include "app/hero_data/soul_config.h"
#include "features/items/combined_card_maker.h"
#include "features/items/item_tips.h"
#include "gui/panel.h"
#include "items_fixture.h"

namespace itemstest {
namespace {

using features::items::TipManager;
using TipType = TipManager::TipType;

// A hero card that says which id it was given.
class FakeHeroCard : public ui::CardBase {
public:
    // Written by the maker below and returned by CardName, which carries it into the name label of
    // the tip.
    std::string name;
    std::string CardName() const override { return name; }
    std::string CardDetail() const override { return "a court lady"; }
    int CardColor() const override { return 3; }
};

// Names a card after the setter that was called: "hero 101" or "npc 777". The text in the tip
// therefore shows both which way was taken and with which id.
class FakeHeroMaker : public ui::ICardMaker {
public:
    ui::CardBase* newSmallHeroCard() override {
        return engine::GameObject::create("HeroCard")->addComponent<FakeHeroCard>();
    }
    // No item cards come from here. The tests that need one get it through the combined maker
    // installed in SetUp.
    ui::CardBase* newSmallItemCard() override { return nullptr; }
    void setHeroId(ui::CardBase& card, int32_t id) override { name(card, "hero ", id); }
    void setNpcId(ui::CardBase& card, int32_t id) override { name(card, "npc ", id); }
    void setItem(ui::CardBase&, int32_t, bool) override {}
    void setHeroCardFace(ui::CardBase&, const module_define::PBRoleDisplay&) override {}

private:
    static void name(ui::CardBase& card, const char* kind, int32_t id) {
        // The cast holds because the only cards this maker creates are FakeHeroCards.
        static_cast<FakeHeroCard&>(card).name = kind + std::to_string(id);
    }
};

// Fixture that sends touches through the input to a real icon and reads the one shared tip view.
// Time moves in steps of 1/30 s, so waits are given as frame counts.
class ItemTipsTest : public ItemsTest {
protected:
    void SetUp() override {
        builder.add(config::ConfigFile::item_config, itemRecord(50001, 5, 4, "Soul of Lin"));
        builder.add(config::ConfigFile::item_config, itemRecord(50002, 105, 3, "Pet soul"));
        // Pet soul 50003 gets no soul record below, so no hero can be found for it. Souls 50001
        // and 50002 lead to heroes 101 and 102.
        builder.add(config::ConfigFile::item_config, itemRecord(50003, 105, 3, "Stray pet soul"));
        db_configs::soul_config soul;
        soul.set_soulid(50001);
        soul.set_heroid(101);
        builder.add(config::ConfigFile::soul_config, soul);
        // The same message is filled again for the next record. Fields that are not set anew keep
        // their earlier values.
        soul.set_soulid(50002);
        soul.set_heroid(102);
        builder.add(config::ConfigFile::soul_config, soul);
        db_configs::hero_config hero;
        hero.set_heroid(101);
        hero.set_aptitude(14);
        builder.add(config::ConfigFile::hero_config, hero);
        hero.set_heroid(102);
        hero.set_aptitude(16);
        builder.add(config::ConfigFile::hero_config, hero);
        useScreens();
        loadConfig();
        config::ProtoManager::Instance().setProto(std::make_shared<app::hero_data::HeroConfig>(),
                                                  true);
        config::ProtoManager::Instance().setProto(std::make_shared<app::hero_data::SoulConfig>(),
                                                  true);
        // Only the tips' texts.
        core::LanguageUtil::clearInstance();
        core::LanguageUtil::Init("ItemTipNode_ItemNum = owned {0}\nTip_Aptitude = aptitude {0}\n");
        // The fake goes in before the combined maker. Hero and NPC cards still reach it, as the
        // name "npc 777" in a test below shows.
        ui::CardCreater::install(std::make_shared<FakeHeroMaker>());
        features::items::installCombinedCardMaker();
        for (const char* path : {"panels/HeroDetailInfoPopup", "panels/PetDetailPopup"}) {
            engine::Templates::registerTemplate(
                path, {{"name", path},
                       {"layer", 5},
                       {"components", {{{"type", "UIPanel"}}, {{"type", "PanelBase"}}}}});
        }
        TipManager::Instance().InitTrans(manager().alertRoot());
        // One icon over the whole screen, so a touch anywhere presses it.
        icon = engine::GameObject::create("Icon", manager().sceneRoot()->gameObject());
        icon->setLayer(5);
        icon->addComponent<engine::BoxCollider>()->setSize({640, 960, 1});
    }
    void TearDown() override {
        engine::resetAllServices();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(1.0 / 30);
    }
    // Puts the finger down, closes that input frame and steps the world once. The finger stays
    // down until release is called.
    void press(engine::Vec2 p) {
        engine::Input& input = engine::Input::of(world);
        input.touchDown(0, p);
        input.frameBreak();
        frames(1);
    }
    void release(engine::Vec2 p) {
        engine::Input& input = engine::Input::of(world);
        input.touchUp(0, p);
        input.frameBreak();
        frames(1);
    }
    features::items::TipBase* view() { return TipManager::Instance().Tips(); }
    engine::Vec3 viewPosition() { return view()->gameObject()->transform().localPosition(); }
    float viewAlpha() { return view()->getComponent<gui::UIPanel>()->alpha(); }
    std::string text(engine::Ref<gui::UILabel>& label) { return label->text(); }
    // The id is given as a function, to be asked for when it is needed. Registering the icon again
    // replaces the earlier handler: the gem test registers twice and still counts one report for
    // each press and release.
    void registerIcon(TipType type, int id) {
        TipManager::Instance().RegisterTipEvent(
            icon, [id] { return id; }, type,
            [this](engine::GameObject&, bool pressed) { presses.push_back(pressed); },
            [this](engine::GameObject&) { ++clicks; });
    }
    std::string popupPath() { return manager().mCurPopupPath(); }
    // Gives -1 when the popup has no panel or no bundle, which matches none of the ids the tests
    // expect. A popup must be open, so the tests check its path first.
    int popupInt(const char* key) {
        PanelBase* panel = manager().currentPopup()->getComponent<ui::PanelBase>();
        return panel && panel->bundle() ? panel->bundle()->getValue<int>(key) : -1;
    }
    using PanelBase = ui::PanelBase;

    engine::GameObject* icon = nullptr;
    std::vector<bool> presses;
    int clicks = 0;
};

// The touch and the expected position of the view's pivot, both in screen units with y growing
// upwards.
struct PlacementCase {
    const char* name;
    engine::Vec2 touch;
    engine::Vec2 expected;
};

class TipPlacementTest : public ItemTipsTest,
                         public ::testing::WithParamInterface<PlacementCase> {};

// The view's background is 300 x 160 with its pivot at the bottom centre.
TEST_P(TipPlacementTest, TheViewStaysOnTheScreenBesideTheFinger) {
    registerIcon(TipType::Item, 20001);
    press(GetParam().touch);
    // Together with the frame inside press this gives the placement the frames it needs, since it
    // does not happen on the frame of the press itself.
    frames(3);
    // The touch point comes back from world space: a rounding error of the transforms.
    EXPECT_NEAR(viewPosition().x, GetParam().expected.x, 1e-3);
    EXPECT_NEAR(viewPosition().y, GetParam().expected.y, 1e-3);
    // mIsShow is back at -1 once the view is placed. It is 0 while a filled view still waits for
    // that.
    EXPECT_EQ(view()->mIsShow, -1);
    frames(6);
    EXPECT_FLOAT_EQ(viewAlpha(), 1.0f);
}

// The gap to the finger is 20: 100 + 20 = 120 above it, and 900 - 20 - 160 = 720 below it. At the
// sides half the width, 150, and a margin of 10 must fit, so x is held between 160 and 640 - 160 =
// 480. A touch at 630 therefore gives 480 and one at 20 gives 160.
INSTANTIATE_TEST_SUITE_P(
    Edges, TipPlacementTest,
    ::testing::Values(
        // Low on the screen the tip goes above the finger (bottom pivot: the gap alone).
        PlacementCase{"LowGoesAbove", {320, 100}, {320, 120}},
        // Near the top it goes below (bottom pivot: height and gap).
        PlacementCase{"HighGoesBelow", {320, 900}, {320, 720}},
        PlacementCase{"RightEdge", {630, 500}, {480, 520}},
        PlacementCase{"LeftEdge", {20, 500}, {160, 520}}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return info.param.name; });

TEST_F(ItemTipsTest, TheItemViewShowsNameCountAndAptitudeByKind) {
    // Tea leaves lie in two grids, so the count in the tip must be their sum, 7 + 5 = 12.
    fill({grid(1, 20001, 7), grid(2, 20001, 5), grid(3, 30001, 1, 3)});
    registerIcon(TipType::Item, 20001);
    press({320, 300});
    features::items::TipBase* tip = view();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(text(tip->m_TextName), "Tea leaves");
    EXPECT_EQ(tip->m_TextName->color(), core::ConstDefine::GetColor(3));
    EXPECT_EQ(text(tip->m_TextNum), "owned 12");
    EXPECT_FALSE(tip->m_TextSoulAptitude->gameObject()->activeSelf());
    // This reference does not keep the card alive. It turns null when the next tip replaces the
    // card, which is checked below.
    engine::Ref<engine::GameObject> firstCard = tip->mCardBase->gameObject();
    EXPECT_EQ(firstCard->parent(), tip->m_ItemParent.get());
    release({320, 300});

    // Equipment shows no count; the previous card is gone.
    TipManager::Instance().ShowItemTips(30001);
    // Gives the old card a frame to be destroyed before the reference is read.
    frames(1);
    EXPECT_EQ(text(tip->m_TextNum), "");
    EXPECT_NE(tip->mCardBase->gameObject(), nullptr);
    EXPECT_EQ(firstCard.get(), nullptr);

    // A pet soul shows its hero's aptitude.
    TipManager::Instance().ShowItemTips(50002);
    EXPECT_TRUE(tip->m_TextSoulAptitude->gameObject()->activeSelf());
    // Soul 50002 leads to hero 102, whose aptitude is 16.
    EXPECT_EQ(text(tip->m_TextSoulAptitude), "aptitude 16");
    // The view is filled but not yet placed, as no frame has run since the call.
    EXPECT_EQ(tip->mIsShow, 0);
}

TEST_F(ItemTipsTest, APetSoulWithoutItsHeroAndAnUnknownItemShowNothing) {
    TipManager::Instance().ShowItemTips(50003);
    // Without a hero there is no aptitude to show, so the view is not armed and stays invisible in
    // the frames that follow.
    EXPECT_EQ(view()->mIsShow, -1);
    frames(4);
    EXPECT_FLOAT_EQ(viewAlpha(), 0.0f);

    // Emptied first, so that the message must come from the next call.
    log.clear();
    TipManager::Instance().ShowItemTips(99999);
    EXPECT_TRUE(log.contains("Can not find the item : 99999"));
    // The tip does not show the common item in place of an unknown one, unlike the lookup in the
    // item table.
    EXPECT_EQ(view()->mIsShow, -1);
}

TEST_F(ItemTipsTest, KnownHeroesSoulsAndPetsOpenTheirDetailPopups) {
    registerIcon(TipType::Hero, 101);
    press({320, 300});
    EXPECT_EQ(popupPath(), "panels/HeroDetailInfoPopup");
    EXPECT_EQ(popupInt("heroId"), 101);
    release({320, 300});
    // The popup is closed before the next case, so that the path read there belongs to a newly
    // opened one.
    manager().CloseAllPopups();

    // A soul item opens its hero and arms no tip.
    registerIcon(TipType::Item, 50001);
    press({320, 300});
    EXPECT_EQ(popupPath(), "panels/HeroDetailInfoPopup");
    EXPECT_EQ(popupInt("heroId"), 101);
    EXPECT_EQ(view()->mIsShow, -1);
    release({320, 300});
    manager().CloseAllPopups();

    registerIcon(TipType::Pet, 3);
    press({320, 300});
    EXPECT_EQ(popupPath(), "panels/PetDetailPopup");
    // The id of a pet tip is a position in the team and is handed on as such, not as a hero id.
    EXPECT_EQ(popupInt("teamPos"), 3);
}

TEST_F(ItemTipsTest, AHeroWithoutARecordShowsAnNpcCard) {
    registerIcon(TipType::Hero, 777);
    press({320, 300});
    // Hero 777 is not in the table, so no detail popup opens and the tip view takes over with an
    // NPC card.
    EXPECT_EQ(popupPath(), "");
    EXPECT_EQ(text(view()->m_TextName), "npc 777");
    EXPECT_EQ(text(view()->m_TextDesc), "a court lady");
    frames(3);
    // The touch at y = 300 plus the gap of 20.
    EXPECT_NEAR(viewPosition().y, 320, 1e-3);
}

// The finger goes down and up in two successive input frames, before the view has been placed. The
// waiting placement must be dropped, or the tip would appear after the finger has left.
TEST_F(ItemTipsTest, ReleasingBeforeTheSecondFrameCancelsThePlacement) {
    registerIcon(TipType::Item, 20001);
    const engine::Vec3 before = viewPosition();
    engine::Input& input = engine::Input::of(world);
    input.touchDown(0, {320, 300});
    input.frameBreak();
    input.touchUp(0, {320, 300});
    input.frameBreak();
    frames(8);
    // Compared exactly: the view must not have been moved at all, so there is no rounding to allow
    // for.
    EXPECT_EQ(viewPosition().y, before.y);
    EXPECT_FLOAT_EQ(viewAlpha(), 0.0f);
    EXPECT_EQ(presses, (std::vector<bool>{true, false}));
    // Cancelling the tip does not swallow the click.
    EXPECT_EQ(clicks, 1);
}

TEST_F(ItemTipsTest, AGemShowsNothingButStillHidesAndCallsBack) {
    registerIcon(TipType::Item, 20001);
    press({320, 300});
    // A full item tip comes first, so that the alpha of 0 at the end shows a view that was hidden
    // and not one that never appeared.
    frames(10);
    ASSERT_FLOAT_EQ(viewAlpha(), 1.0f);
    release({320, 300});

    registerIcon(TipType::Gem, 20001);
    press({320, 300});
    // A gem arms nothing, even though its id belongs to an item that has a tip.
    EXPECT_EQ(view()->mIsShow, -1);
    release({320, 300});
    frames(12);
    EXPECT_FLOAT_EQ(viewAlpha(), 0.0f);
    EXPECT_EQ(presses, (std::vector<bool>{true, false, true, false}));
}

TEST_F(ItemTipsTest, TheBagSlotAndTheBackKeyReachTheTips) {
    // Connects the tips to the two service tables used below. It must run before the calls, which
    // go through those hooks and not to TipManager.
    features::items::installItemTips();
    // Kind 0 is the plain item tip. No press or click callbacks are given, and the tip must work
    // without them.
    features::items::itemsServices().registerTipEvent(
        icon, [] { return 20001; }, 0);
    press({320, 300});
    frames(10);
    ASSERT_FLOAT_EQ(viewAlpha(), 1.0f);
    // The finger is still down here: the view must fade through this call alone, without a
    // release.
    app::appServices().hideTips();
    frames(12);
    EXPECT_FLOAT_EQ(viewAlpha(), 0.0f);
    // Hiding keeps the view under its own parent and at its depth, ready for the next tip.
    EXPECT_EQ(view()->gameObject()->parent(), TipManager::Instance().mTipsParent()->gameObject());
    EXPECT_EQ(view()->getComponent<gui::UIPanel>()->depth(), TipManager::kTipsDepth);
}

}  // namespace
}  // namespace itemstest
