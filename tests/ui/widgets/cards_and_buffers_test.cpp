/*
 * Covers colour lookup by quality, tinting of a card's parts, and fixed-capacity buffers. The card
 * tests build a small tree of widgets in a world and read the result back from the widgets
 * themselves. The buffers are singletons that outlive a test, so these tests clear them to get a
 * known state.
 */
#include "ui/widgets/buffer_singleton.h"
#include "ui/widgets/card_base.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "gui/sprite.h"
#include "gui/texture_widget.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using engine::Color;
using ui::GetCardColor;

// Compares channel by channel with a tolerance, because quotients such as 96 / 255 have no exact
// float value.
void expectColor(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-6f);
    EXPECT_NEAR(actual.g, expected.g, 1e-6f);
    EXPECT_NEAR(actual.b, expected.b, 1e-6f);
    EXPECT_NEAR(actual.a, expected.a, 1e-6f);
}

TEST(GetCardColor, QualitiesAndTheirFallBacks) {
    const Color offWhite{233 / 255.0f, 208 / 255.0f, 191 / 255.0f, 1};
    const Color grey{0.5f, 0.5f, 0.5f, 1};
    // Values outside the qualities fall back differently: the lookup by type gives grey, the
    // lookup by index gives off-white.
    for (int outside : {0, 7, -1}) {
        expectColor(GetCardColor::GetCardColorByType(GetCardColor::ColorType(outside)), grey);
        expectColor(GetCardColor::GetCardColorByIndex(outside), offWhite);
    }
    expectColor(GetCardColor::GetCardColorByType(GetCardColor::ColorType::write), offWhite);
    expectColor(GetCardColor::GetCardColorByIndex(3), Color(0, 96 / 255.0f, 1, 1));
    EXPECT_EQ(GetCardColor::GetCardColorByType(GetCardColor::ColorType::red), Color(1, 0, 0, 1));
}

class CardBaseTest : public ::testing::Test {
protected:
    // Without a frame the card's frame reference and frameWidget both stay unset, so a test that
    // passes false must not read frameWidget.
    ui::CardBase& makeCard(bool withFrame) {
        auto* go = engine::GameObject::create("card");
        card = go->addComponent<ui::CardBase>();
        bg = child(*go, "bg")->addComponent<gui::UISprite>();
        img = child(*go, "img")->addComponent<gui::UITexture>();
        card->background0 = bg;
        card->ItemImg = img;
        if (withFrame) {
            frameWidget = child(*go, "frame")->addComponent<gui::UISprite>();
            card->frame = frameWidget;
        }
        return *card;
    }
    static engine::GameObject* child(engine::GameObject& parent, const char* name) {
        auto* go = engine::GameObject::create(name);
        go->transform().setParent(&parent.transform());
        return go;
    }

    engine::LogCapture log;
    engine::World world;
    ui::CardBase* card = nullptr;
    gui::UISprite* bg = nullptr;
    gui::UITexture* img = nullptr;
    gui::UISprite* frameWidget = nullptr;
};

TEST_F(CardBaseTest, MixTintsOncePerRecordAndAgainAfterRestore) {
    auto& c = makeCard(true);
    bg->setColor({1, 1, 0.5f, 1});
    c.recordColor();
    const Color tint{0.5f, 0.5f, 0.5f, 1};
    c.mixColor(tint);
    // The second mix must change nothing: blue goes from 0.5 to 0.25 once, and a repeated tint
    // would leave 0.125.
    c.mixColor(tint);
    expectColor(bg->color(), {0.5f, 0.5f, 0.25f, 1});
    expectColor(frameWidget->color(), tint);
    c.restoreColor();
    expectColor(bg->color(), {1, 1, 0.5f, 1});
    // Restoring allows one more mix without a new recordColor call.
    c.mixColor(tint);
    expectColor(img->color(), tint);
}

TEST_F(CardBaseTest, ACardWithoutAFrameActsOnItsOtherParts) {
    auto& c = makeCard(false);
    c.recordColor();
    c.mixColor({0, 1, 0, 1});
    expectColor(bg->color(), {0, 1, 0, 1});
    c.setColor({1, 0, 0, 1});
    expectColor(img->color(), {1, 0, 0, 1});
    c.setBrighten(0.5f);
    EXPECT_EQ(bg->brighten(), 0.5f);
    c.setSaturation(0);
    EXPECT_EQ(img->saturation(), 0);
    // Switches off the objects of the parts, while the object that holds the card itself stays
    // active.
    c.setActive(false);
    EXPECT_FALSE(bg->gameObject()->activeSelf());
    EXPECT_TRUE(c.gameObject()->activeSelf());
    EXPECT_EQ(c.CardColor(), -1);
    EXPECT_FALSE(c.valid());
}

// Each buffer type passes itself to the base template, which gives it an instance of its own; the
// two capacities never share storage.
struct SmallBuffer final : ui::BufferSingleton<int, SmallBuffer> {
    int capacity() const override { return 8; }
};
struct OddBuffer final : ui::BufferSingleton<int, OddBuffer> {
    int capacity() const override { return 5; }
};

TEST(BufferSingleton, CountIndexAddAndClear) {
    SmallBuffer& b = SmallBuffer::Instance();
    EXPECT_EQ(&b, &SmallBuffer::Instance());
    // The instance may hold values from an earlier run in the same process, so it is emptied
    // first.
    b.Clear(true);
    b.setCount(8);
    // Caught by hand because the message is checked too; EXPECT_THROW looks at the type alone.
    try {
        b.setCount(9);
        FAIL() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "invalid buffer count : 9");
    }
    EXPECT_EQ(b.Count(), 8);
    // The buffer is full at 8, so Add throws and must leave the count as it was.
    EXPECT_THROW(b.Add(1), std::out_of_range);
    EXPECT_EQ(b.Count(), 8);
    for (int i = 0; i < 8; ++i) b[i] = i + 10;

    // Clearing with false drops the count but keeps the storage: element 7 still holds 7 + 10 =
    // 17, although the index operator now refuses even element 0.
    b.Clear(false);
    EXPECT_THROW(b[0], std::out_of_range);  // below the capacity but past the count
    EXPECT_EQ(b.buffer()[7], 17);
    b.Add(5);
    EXPECT_EQ(b[0], 5);
    // Just one element is in use here, yet element 7 is zeroed as well: clearing with true covers
    // the whole capacity, not only the count.
    b.Clear(true);
    EXPECT_EQ(b.buffer()[7], 0);
    EXPECT_EQ(b.buffer()[0], 0);
}

TEST(BufferSingleton, ClearOfACapacityThatIsNoPowerOfTwoStaysInside) {
    OddBuffer& b = OddBuffer::Instance();
    b.setCount(5);
    for (int i = 0; i < 5; ++i) b[i] = 7;
    b.Clear(true);  // the sanitizer sees any write past the five elements
    b.setCount(5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(b[i], 0);
    b.Clear(false);
}

}  // namespace
