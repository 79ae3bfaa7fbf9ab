// The battle information popup's enemy and drop slots: at most four of each, spaced by the
// scaled template width, each holding the card of its enemy or drop above the slot's frame,
// the boss mark only on the boss; and the popup filling them from the battle table.
#include <gtest/gtest.h>

#include <functional>

#include "campaign_fixture.h"
#include "features/campaign/battle_config.h"
#include "features/campaign/gate_info_slots.h"
#include "features/items/item_tips.h"
#include "gui/event_listener.h"
#include "gui/widget.h"
#include "ui/widgets/card_base.h"
#include "ui/widgets/card_creater.h"

namespace campaigntest {
namespace {

// Cards that remember what they show: "npc:<id>" or "item:<id>".
class FakeCards : public ui::ICardMaker {
public:
    ui::CardBase* newSmallHeroCard() override { return make("HeroCard"); }
    ui::CardBase* newSmallItemCard() override { return make("ItemCard"); }
    // The three setters leave their trace in the object's name, which lets a test read both the
    // kind of card and its id without any icon being loaded.
    void setHeroId(ui::CardBase& card, int32_t id) override { tag(card, "hero:", id); }
    void setNpcId(ui::CardBase& card, int32_t id) override { tag(card, "npc:", id); }
    void setItem(ui::CardBase& card, int32_t id, bool) override { tag(card, "item:", id); }
    void setHeroCardFace(ui::CardBase&, const module_define::PBRoleDisplay&) override {}

private:
    // The widget starts at depth 0 so that a later depth of 5 can only come from the slot code
    // that places the card.
    static ui::CardBase* make(const char* name) {
        auto* go = engine::GameObject::create(name);
        go->addComponent<gui::UIWidget>()->setDepth(0);
        return go->addComponent<ui::CardBase>();
    }
    static void tag(ui::CardBase& card, const char* kind, int32_t id) {
        card.gameObject()->engine::Object::setName(kind + std::to_string(id));
    }
};

// Installs the fake card maker for the length of one test. Slots ask CardCreater for their cards,
// so it has to be in place before the first slot is built.
class Slots : public CampaignTest {
protected:
    Slots() {
        features::campaign::registerCampaignComponents();
        ui::CardCreater::install(std::make_shared<FakeCards>());
    }
    // The maker is held statically and would outlive the fixture; clearing it keeps the fake out
    // of the tests that run next.
    ~Slots() override { ui::CardCreater::install(nullptr); }

    // Template and boss mark both start inactive, so an active slot or a visible mark in a test
    // proves that the code under test switched it on.
    engine::GameObject* slotTemplate() {
        auto* go = engine::GameObject::create("SlotTemplate");
        go->addComponent<features::campaign::GateInfoItem>();
        engine::GameObject::create("Boss", go)->setActive(false);
        go->setActive(false);
        return go;
    }
    // Returns the name of the first child that isn't the boss mark, which is the card's tag, or an
    // empty string for a slot without a card. Any further child added to the template would have
    // to be skipped here as well.
    static std::string cardOf(engine::GameObject& slot) {
        for (int i = 0; i < slot.transform().childCount(); ++i) {
            const std::string& name = slot.transform().child(i)->gameObject()->name();
            if (name != "Boss") return name;
        }
        return "";
    }
};

TEST_F(Slots, FourAtMostSpacedByTheScaledWidthWithTheBossMarked) {
    features::campaign::BattleConfigData row;
    // Five enemies, one over the limit, so the count of 4 below shows that the last is dropped.
    // The boss 903 is third, at index 2.
    row.npcHeroIds = {901, 902, 903, 904, 905};
    row.BossId = 903;
    row.drops = {{40001, 1}, {2001, 4}};
    engine::GameObject* enemies = engine::GameObject::create("Enemies");
    engine::GameObject* drops = engine::GameObject::create("Drops");
    // A leftover from an earlier fill. No frame passes before the children are counted, so it must
    // be gone from the parent as soon as the call returns.
    engine::GameObject::create("Old", drops);
    features::campaign::createGateInfoSlots(row, *slotTemplate(), 120, enemies, drops);
    // Fatal on purpose: the loop below indexes four children and would dereference a missing one.
    ASSERT_EQ(enemies->transform().childCount(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        engine::GameObject* slot = enemies->transform().child(i)->gameObject();
        EXPECT_TRUE(slot->activeSelf());
        // The scaled width is 120 * 0.85 = 102, which puts the slots at 0, 102, 204 and 306.
        EXPECT_FLOAT_EQ(slot->transform().localPosition().x, i * 120 * 0.85f);
        EXPECT_FLOAT_EQ(slot->transform().localScale().x, 0.85f);
        EXPECT_EQ(cardOf(*slot), "npc:" + std::to_string(901 + i));
        // The flag on the component and the visible mark are checked separately, since one could
        // be set without the other.
        EXPECT_EQ(slot->getComponent<features::campaign::GateInfoItem>()->boss(), i == 2);
        EXPECT_EQ(slot->transform().find("Boss")->gameObject()->activeSelf(), i == 2);
    }
    ASSERT_EQ(drops->transform().childCount(), 2) << "the old slot is gone";
    // Drops keep the order of the row. The first, of type 1, becomes an item card and the second,
    // of type 4, a hero card.
    EXPECT_EQ(cardOf(*drops->transform().child(0)->gameObject()), "item:40001");
    EXPECT_EQ(cardOf(*drops->transform().child(1)->gameObject()), "hero:2001")
        << "hero props make a hero card";
    auto* card = drops->transform().child(0)->find("item:40001");
    ASSERT_NE(card, nullptr);
    // The fake made the card at depth 0; the slot has to raise it to 5 so it draws over the frame.
    EXPECT_EQ(card->gameObject()->getComponent<gui::UIWidget>()->depth(), 5);
    EXPECT_EQ(card->localPosition().x, 0);
}

// Runs the whole path: the popup gets nothing but a battle id, looks up the row in the table and
// fills both slot lists from it.
TEST_F(Slots, ThePopupShowsTheBattlesEnemies) {
    buildUi();
    // The tip components are registered before the popup opens because the press near the end of
    // the test builds a tip card.
    features::items::registerItemTipsComponents();
    auto bundle = core::Bundle::create();
    bundle->setValue("BattleId", 10102);
    ui::PanelManager::Instance().ShowPopup("panels/GateInfoPopup", bundle);
    // Gives the popup a few frames to open and fill its slots before the hierarchy is read.
    frames(3);
    auto* enemies = find("UIRoot/PopupCanvas/GateInfoPopup(Clone)/Center/Enemies");
    ASSERT_NE(enemies, nullptr);
    ASSERT_EQ(enemies->transform().childCount(), 2);
    // The table names the battle's two non-player teams (102, 103): each slot shows the team's
    // leader, and the second's is the battle's boss.
    EXPECT_EQ(cardOf(*enemies->transform().child(0)->gameObject()), "npc:1002002");
    EXPECT_EQ(cardOf(*enemies->transform().child(1)->gameObject()), "npc:1002003");
    auto* slot = enemies->transform().child(1)->gameObject();
    EXPECT_FALSE(enemies->transform().child(0)->gameObject()->getComponent<features::campaign::GateInfoItem>()->boss());
    EXPECT_TRUE(slot->getComponent<features::campaign::GateInfoItem>()->boss());
    // Its drops, "item id,type" entries: the silk thread and the gold ingot.
    auto* drops = find("UIRoot/PopupCanvas/GateInfoPopup(Clone)/Center/Drops");
    ASSERT_NE(drops, nullptr);
    ASSERT_EQ(drops->transform().childCount(), 2);
    EXPECT_EQ(cardOf(*drops->transform().child(0)->gameObject()), "item:40001");
    EXPECT_EQ(cardOf(*drops->transform().child(1)->gameObject()), "item:10002");
    // Pressing an enemy shows the tip card of that non-player hero.
    slot->getComponent<gui::UIEventListener>()->onPress(true);
    // The log is printed on failure because a null tip alone doesn't say why it could not be
    // built.
    features::items::TipBase* tip = features::items::TipManager::Instance().Tips();
    ASSERT_NE(tip, nullptr) << log.text();
    // Depth-first search by name, so the test doesn't depend on where the tip places its card. It
    // is a std::function because the lambda calls itself through the captured variable.
    std::function<bool(engine::Transform&)> holds = [&holds](engine::Transform& t) {
        if (t.gameObject()->name() == "npc:1002003") return true;
        for (int i = 0; i < t.childCount(); ++i)
            if (holds(*t.child(i))) return true;
        return false;
    };
    EXPECT_TRUE(holds(tip->transform())) << "the tip's card";
    slot->getComponent<gui::UIEventListener>()->onPress(false);
}

}  // namespace
}  // namespace campaigntest
