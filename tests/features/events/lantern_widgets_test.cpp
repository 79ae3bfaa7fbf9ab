// The second lantern layout's widgets on small in-memory templates: the task bar's one- and
// two-line layouts and its button, and the lamp's reveal with and without something to show.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/services.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/events/lantern_widgets.h"
#include "features/items/item_toast.h"
#include "features/items/register_items.h"
#include "gui/button.h"
#include "gui/sprite.h"
#include "gui/ui_root.h"
#include "script/register.h"
#include "ui/framework/ui_config.h"
#include "ui/widgets/register_controls.h"

namespace {

using nlohmann::json;

// Builds one template node as JSON. The UISprite always comes first and the entries of `extra` are
// appended behind it, so `extra` must be an array of component objects; the default empty array
// leaves a plain 80 by 80 sprite.
json sprite(const std::string& name, json extra = json::array()) {
    json comps = json::array({{{"type", "UISprite"}, {"atlas", "atlases/Events"}, {"spriteName", "icon_word_yx1"}, {"width", 80}, {"height", 80}}});
    for (auto& c : extra) comps.push_back(c);
    return {{"name", name}, {"components", comps}};
}

// Registers the component types and two hand-written templates for each test, so the widgets run
// without shipped assets. The template fields name their components by string, which is why
// registration has to come before a test calls make().
class LanternWidgetsTest : public ::testing::Test {
protected:
    LanternWidgetsTest() {
        engine::Log::setConsoleOutput(false);
        engine::resetAllServices();
        gui::registerComponents();
        ui::registerFrameworkComponents();
        ui::registerControlComponents();
        script::registerScriptComponents();
        features::items::registerItemsComponents();
        features::events::registerLanternWidgets();
        // Shared by both templates: appended through sprite(), it turns a sprite node into one
        // that also has a collider and a UIButton.
        json button = json::array({{{"type", "BoxCollider"}, {"size", {100, 50, 0}}}, {{"type", "UIButton"}}});
        // A value starting with "@" is a node path below the template's root. The three word
        // sprites are split two on Line1 and one on Line2, so a task's third word lands on the
        // second line. Info starts inactive, which lets the press test see it switched on.
        engine::Templates::registerTemplate(
            "test/Bar", {{"name", "Bar"},
                         {"components", {{{"type", "BoxCollider"}, {"size", {500, 120, 0}}},
                                         {{"type", "LanternExchangeBar"}, {"mSpriteBg", "@Bg"}, {"mButtonExchange", "@Btn"},
                                          {"mWordList1", "@Line1"}, {"mWordList2", "@Line2"},
                                          {"mSprites", {"@Line1/W0", "@Line1/W1", "@Line2/W2"}}, {"cItemInfo", "@Info"}}}},
                         {"children", {sprite("Bg"), sprite("Btn", button),
                                       {{"name", "Info"}, {"active", false}, {"components", {{{"type", "ChooseBattleItemInfo"}}}}},
                                       {{"name", "Line1"}, {"children", {sprite("W0"), sprite("W1")}}},
                                       {{"name", "Line2"}, {"children", {sprite("W2")}}}}}});
        // mGoLamp and mGoLantern are bound to the same Lamp node, so hiding one hides the other.
        engine::Templates::registerTemplate(
            "test/Lamp", {{"name", "Lamp"},
                          {"components", {{{"type", "DengLongItem"}, {"mGoLamp", "@Lamp"}, {"mGoLantern", "@Lamp"},
                                           {"mGoCard", "@Card"}, {"mGoWordItem", "@Word"}, {"mSpriteWord", "@Word/Sprite"},
                                           {"mGoBoxCollider", "@Btn"}}}},
                          {"children", {sprite("Lamp"), {{"name", "Card"}}, {{"name", "Word"}, {"children", {sprite("Sprite")}}},
                                        sprite("Btn", button)}}});
    }
    // Takes the two test templates out again so that they do not stay registered for later tests.
    ~LanternWidgetsTest() override {
        engine::Templates::clearRegistered();
        engine::resetAllServices();
        engine::Log::setConsoleOutput(true);
    }
    // Each line that the template check returns becomes a non-fatal failure, and instantiation
    // still goes ahead. The result is null when nothing was instantiated or the root lacks a T, so
    // callers assert on it before use.
    template <typename T>
    T* make(const char* path) {
        for (auto& line : engine::Templates::check(path)) ADD_FAILURE() << line;
        engine::GameObject* go = engine::Templates::instantiate(path);
        return go ? go->getComponent<T>() : nullptr;
    }
    // As a member it exists before the constructor body runs and outlives the destructor body, so
    // it spans both service resets.
    engine::World world;
};

TEST_F(LanternWidgetsTest, BarLayoutsAndTheExchangeButton) {
    auto* bar = make<features::events::LanternExchangeBar>("test/Bar");
    ASSERT_NE(bar, nullptr);
    module_active::PBWordCollectTask task;
    task.set_task_id(1);
    for (int w : {4, 5}) task.add_word_id(w);
    // The task wants words 4 and 5 and only 4 is held: the sprite for 5 loses its colour and the
    // exchange stays disabled.
    bar->InitInfo(task, {4});
    EXPECT_EQ(bar->mSpriteBg->height(), 120);
    EXPECT_FLOAT_EQ(bar->mWordList1->transform().localPosition().y, 65);
    EXPECT_FALSE(bar->mWordList2->activeSelf());
    EXPECT_EQ(bar->mSprites[1]->spriteName(), "icon_word_yx5");
    EXPECT_FLOAT_EQ(bar->mSprites[1]->saturation(), 0.0f);
    auto* button = bar->mButtonExchange->getComponent<gui::UIButton>();
    EXPECT_FALSE(button->isEnabled());
    // The held words come in the opposite order to the task's, so the match must not depend on
    // order.
    bar->refreshInfo({5, 4});
    EXPECT_TRUE(button->isEnabled());

    // Two lines; more words than sprites leaves the button as it was.
    bar->setWordLine(2);
    // Words are added to the same task, which now wants 4, 5, 6 and 7: four words for three
    // sprites.
    for (int w : {6, 7}) task.add_word_id(w);
    bar->InitInfo(task, {});
    EXPECT_EQ(bar->mSpriteBg->height(), 170);
    EXPECT_FLOAT_EQ(bar->mWordList1->transform().localPosition().y, 125);
    EXPECT_FLOAT_EQ(bar->mWordList2->transform().localPosition().y, 50);
    // The collider has to follow the background from 120 to 170, otherwise the taller bar would
    // take presses only on part of its area.
    auto* box = bar->gameObject()->getComponent<engine::BoxCollider>();
    EXPECT_FLOAT_EQ(box->size().y, 170);
    EXPECT_FLOAT_EQ(box->center().y, 80);
    EXPECT_TRUE(button->isEnabled()) << "the fourth word has no sprite: the button keeps its state";
    EXPECT_EQ(bar->mSprites[2]->spriteName(), "icon_word_yx6");

    // Holding the bar shows its reward's bubble; letting go hides it.
    task.mutable_drop_list()->add_props_list()->set_props_info_id(20803);
    // The task is handed over again because the reward was added after the last InitInfo.
    bar->InitInfo(task, {});
    engine::deliver(*bar->gameObject(), engine::Message::press(true));
    EXPECT_TRUE(bar->cItemInfo->gameObject()->activeSelf());
    engine::deliver(*bar->gameObject(), engine::Message::press(false));
    EXPECT_FALSE(bar->cItemInfo->gameObject()->activeSelf());
}

TEST_F(LanternWidgetsTest, LampRevealsAWordWithTwoTurnsAndNothingWithOne) {
    auto* lamp = make<features::events::DengLongItem>("test/Lamp");
    ASSERT_NE(lamp, nullptr);
    lamp->setIsOpen(true);
    // Word 0 with an empty list is the reveal that has nothing to show.
    lamp->onOpenLantern(0, {}, 3);
    // Twelve frames of 0.05 s give 0.6 s, more than the 0.4 s in which the second lamp below has
    // already swapped to its word.
    world.runFrames(12, 0.05);
    EXPECT_FALSE(lamp->mGoLamp->activeSelf());
    EXPECT_TRUE(lamp->mGoCard->activeSelf());
    EXPECT_FALSE(lamp->secondTurnStarted()) << "an empty reveal has no second turn";

    auto* other = make<features::events::DengLongItem>("test/Lamp");
    ASSERT_NE(other, nullptr);
    other->onOpenLantern(9, {}, 3);
    // After 0.15 s the lamp must still be visible; the five frames below bring the total to 0.4 s,
    // so the swap to the word has to fall between those two times.
    world.runFrames(3, 0.05);
    EXPECT_TRUE(other->mGoLamp->activeSelf()) << "the lamp turns first";
    world.runFrames(5, 0.05);
    EXPECT_FALSE(other->mGoLamp->activeSelf());
    EXPECT_TRUE(other->mGoWordItem->activeSelf());
    EXPECT_EQ(other->mSpriteWord->spriteName(), "icon_word_yx9");
    EXPECT_TRUE(other->secondTurnStarted());
    EXPECT_EQ(other->GoLamp(), other->mGoLantern.get());
}

}  // namespace
