/*
 * Creates cards through the static creation calls and compares the exact order of calls that reach
 * a recording maker. The maker builds real card components on fresh game objects, so the tests
 * keep a world alive around it. Its log also carries a mark for the saturation state, which pins
 * down when the flags are set relative to the id call.
 */
#include "ui/widgets/card_creater.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"
#include "protocol/module_define.pb.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Notes every call with the saturation flags the card had at that moment.
class RecordingCardMaker : public ui::ICardMaker {
public:
    std::vector<std::string> calls;

    ui::CardBase* newSmallHeroCard() override { return make("hero"); }
    ui::CardBase* newSmallItemCard() override { return make("item"); }
    void setHeroId(ui::CardBase& c, int32_t id) override {
        note(c, "heroId " + std::to_string(id));
    }
    void setNpcId(ui::CardBase& c, int32_t id) override { note(c, "npcId " + std::to_string(id)); }
    void setItem(ui::CardBase& c, int32_t id, bool soul) override {
        note(c, "item " + std::to_string(id) + (soul ? " soul" : ""));
    }
    void setHeroCardFace(ui::CardBase& c, const module_define::PBRoleDisplay&) override {
        note(c, "face");
    }

private:
    ui::CardBase* make(const char* kind) {
        calls.emplace_back(std::string("new ") + kind);
        return engine::GameObject::create(kind)->addComponent<ui::CardBase>();
    }
    void note(ui::CardBase& c, const std::string& what) {
        // The mark needs both flags; a card with just one of them set is noted without it.
        calls.push_back(what + (c.frameSaturation && c.contentSaturation ? " [sat]" : ""));
    }
};

// The maker is installed process-wide. Members are built before the constructor body runs, so the
// maker exists when it is installed, and the destructor body removes it before the members go.
class CardCreaterTest : public ::testing::Test {
protected:
    CardCreaterTest() { ui::CardCreater::install(maker); }
    ~CardCreaterTest() override { ui::CardCreater::install(nullptr); }

    engine::LogCapture log;
    engine::World world;
    std::shared_ptr<RecordingCardMaker> maker = std::make_shared<RecordingCardMaker>();
};

TEST_F(CardCreaterTest, PropsTypesTable) {
    struct Case {
        int32_t type;
        bool saturation;
        std::vector<std::string> calls;
    };
    // Types 4, 8 and 17 take the first id as a hero, 5 and 105 the second as a soul item, and 2
    // the second as a plain item. For type 8 the log reads "heroId 11 [sat]", so both flags were
    // already set when the id arrived.
    const Case cases[] = {
        {4, false, {"new hero", "heroId 11"}},           {8, true, {"new hero", "heroId 11 [sat]"}},
        {17, false, {"new hero", "heroId 11"}},          {5, false, {"new item", "item 22 soul"}},
        {105, true, {"new item", "item 22 soul [sat]"}}, {2, false, {"new item", "item 22"}},
    };
    for (const Case& c : cases) {
        maker->calls.clear();
        ui::CardBase* card = ui::CardCreater::CreateCard(11, 22, c.type, c.saturation);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(maker->calls, c.calls) << c.type;
        EXPECT_EQ(card->transform().parent(), nullptr);
    }
}

TEST_F(CardCreaterTest, HeroNpcFaceAndUnknownTeam) {
    ui::CardCreater::CreateHeroCard(7, true);
    ui::CardCreater::CreateHeroFace(module_define::PBRoleDisplay(), true);
    ui::CardBase* empty = ui::CardCreater::CreateNpcCard(999, false);
    // The hero card goes through setNpcId and carries no mark although true was passed, unlike the
    // face. Id 999 still yields a card, but no id call follows, which leaves it not valid.
    EXPECT_EQ(maker->calls, (std::vector<std::string>{"new hero", "npcId 7", "new hero",
                                                      "face [sat]", "new hero"}));
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(empty->valid());
}

// Uses no fixture, so no maker is installed and the result is null instead of a card.
TEST(CardCreaterWithoutMaker, MakesNothing) {
    engine::World world;
    EXPECT_EQ(ui::CardCreater::CreateCard(1, 2, 4), nullptr);
    EXPECT_EQ(ui::CardCreater::CreateNpcCard(1, false), nullptr);
}

}  // namespace
