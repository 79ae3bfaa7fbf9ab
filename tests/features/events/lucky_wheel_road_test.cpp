// The lucky-wheel road: the award hub opened on the wheel against the test server's event
// world, driven by an input script. A double tap on the single roll sends one roll whose
// highlight runs to the server's cell and ends in the gains popup; a ten roll plays ten runs
// with a popup after each and the total at the end; a box the score opened is claimed. The ring
// cells carry their item cards (the precious cell item -24 with the count "1") whose press shows
// the item's tip, and a box keeps its sprite's aspect at its height.
#include "tests/features/events/event_hub_road.h"

#include "core/language_util.h"
#include "features/items/combined_card_maker.h"
#include "features/items/item_card.h"
#include "features/items/item_config.h"
#include "features/items/item_tips.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/sprite.h"

namespace {

namespace ma = module_active;

class LuckyWheelHubRoad : public eventroad::EventHubRoad {
protected:
    LuckyWheelHubRoad() : EventHubRoad({65}) {
        features::items::registerItemTipsComponents();
        features::items::installCombinedCardMaker();  // the tip's own card
        config::ProtoManager::Instance().setProto(std::make_shared<features::items::ItemConfig>(),
                                                  true);
    }
    int rollRequests() const { return sent(ma::ID_C2S_HAPPY_ROLL_START_ROLL_REQ); }
    void ItemCardsAndTips(features::events::AwardTemplateLuckyWheel& wheel,
                          const std::string& root) {
        for (int slot = 0; slot < 7; ++slot) {
            features::items::ItemCard* card = wheel.cellCard(slot);
            ASSERT_NE(card, nullptr) << slot;
            EXPECT_EQ(card->ItemId(), testserver::EventWorld::kCellItems[slot]);
            EXPECT_FALSE(card->contentSaturation || card->frameSaturation);
            EXPECT_EQ(card->transform().parent()->gameObject()->name(), "CardRoot");
        }
        EXPECT_EQ(engine::GameObject::find(root + "Ring/Cell2/Num")->getComponent<gui::UILabel>()->text(),
                  core::LanguageUtil::Get("Common_Num", {"3000"}));
        features::items::ItemCard* precious = wheel.cellCard(7);
        ASSERT_NE(precious, nullptr);
        EXPECT_EQ(precious->ItemId(), -24);
        EXPECT_FALSE(precious->IsSoul());
        EXPECT_EQ(engine::GameObject::find(root + "Ring/Cell7/Num")->getComponent<gui::UILabel>()->text(), "1");
        // Holding the precious card's root shows that item's tip.
        engine::GameObject* cardRoot = engine::GameObject::find(root + "Ring/Cell7/CardRoot");
        ASSERT_NE(cardRoot, nullptr);
        cardRoot->getComponent<gui::UIEventListener>()->onPress(true);
        features::items::TipBase* tip = features::items::TipManager::Instance().Tips();
        ASSERT_NE(tip, nullptr);
        ASSERT_TRUE(tip->m_TextName);
        testclient::frameUntil(world, [&] { return tip->m_TextName->text() == "Precious prize"; }, 30);
        EXPECT_EQ(tip->m_TextName->text(), "Precious prize");
        cardRoot->getComponent<gui::UIEventListener>()->onPress(false);
    }
};

TEST_F(LuckyWheelHubRoad, RollsPlayOnTheRingAndABoxIsClaimed) {
    features::activities::AwardPopup* hub = openHub();
    ASSERT_NE(hub, nullptr);
    engine::GameObject* pageGo = hub->pageObject(65);
    ASSERT_NE(pageGo, nullptr);
    auto* wheel = pageGo->getComponent<features::events::AwardTemplateLuckyWheel>();
    ASSERT_NE(wheel, nullptr);
    ASSERT_TRUE(testclient::frameUntil(world, [&] { return wheel->wheel().built(); }));
    const std::string root = wheel->gameObject()->path() + "/";

    // Cell i (1-based) holds the world's item of that cell with 1000 × i of it; cell 8 is the
    // precious cell.
    ItemCardsAndTips(*wheel, root);

    // A double tap sends one roll; the highlight runs to the server's cell 3 (slot 2).
    events->queueCells({3});
    ASSERT_TRUE(script("tap " + root + "BtnOne\ntap " + root + "BtnOne\nwait 60\n"));
    EXPECT_EQ(rollRequests(), 1);
    EXPECT_EQ(wheel->highlightCell(), 2);
    EXPECT_EQ(popups, std::vector<std::string>{"panels/award/AwardGainPropPopup:1"});
    // The result effect marks the stop cell; the score bar shows 10 of 100.
    ASSERT_NE(wheel->resultEffect(), nullptr);
    EXPECT_TRUE(wheel->resultEffect()->activeSelf());
    EXPECT_EQ(wheel->resultEffect()->transform().localPosition(),
              engine::GameObject::find(root + "Ring/Cell2")->transform().localPosition());
    EXPECT_NEAR(engine::GameObject::find(root + "Bar/Progress/Fill")->transform().localScale().x, 0.1f, 1e-4);
    EXPECT_EQ(engine::GameObject::find(root + "Bar/Boxes/Box1/Glow"), nullptr) << "no box is claimable yet";

    // A ten roll: ten runs, a gains popup after each and the total at the end. The second box,
    // made half as high, keeps its square sprite square when the reply redraws it.
    auto* box2 = engine::GameObject::find(root + "Bar/Boxes/Box2")->getComponent<gui::UISprite>();
    box2->setDimensions(80, 30);
    popups.clear();
    events->queueCells({2, 3, 4, 5, 6, 7, 8, 1, 2, 5});
    ASSERT_TRUE(script("tap " + root + "BtnTen\n"));
    ASSERT_TRUE(testclient::frameUntil(world, [&] { return popups.size() >= 11; }, 900));
    EXPECT_EQ(popups.front(), "panels/GainPropPopup:1");
    EXPECT_EQ(popups.back(), "panels/award/AwardGainPropPopup:10");
    EXPECT_EQ(wheel->highlightCell(), 4);
    EXPECT_EQ(events->score("me"), 110);
    EXPECT_FALSE(wheel->resultEffect()->transform().localPosition() == engine::Vec3{});
    EXPECT_NEAR(engine::GameObject::find(root + "Bar/Progress/Fill")->transform().localScale().x, 1.0f, 1e-4);
    ASSERT_NE(engine::GameObject::find(root + "Bar/Boxes/Box2/Glow"), nullptr) << "a claimable box glows";
    EXPECT_EQ(box2->width(), 30) << "56 x 56 at a height of 30";
    EXPECT_EQ(box2->spriteName(), "icon_baoxiang_silve");

    // The score opened the second box: a tap claims it.
    popups.clear();
    ASSERT_TRUE(script("tap " + root + "Bar/Boxes/Box2\nwait 20\n"));
    EXPECT_EQ(wheel->wheel().boxes()[1].state, ma::E_HAPPY_ROLL_BOX_STATE_RECEIVED);
    engine::Transform* glow = engine::GameObject::find(root + "Bar/Boxes/Box2")->transform().find("Glow");
    ASSERT_NE(glow, nullptr);
    EXPECT_FALSE(glow->gameObject()->activeSelf()) << "a claimed box no longer glows";
    EXPECT_EQ(popups, std::vector<std::string>{"panels/GainPropPopup:1"});
}

}  // namespace
