// The lantern page from its shipped template, fed the replies the handlers post: the lantern
// grid, the task rows and their layouts, the held words across info, open and exchange replies,
// the opening flow through the cost reply, the shake, and the poem's columns.
#include <gtest/gtest.h>

#include "gui/scroll_view.h"

#include "core/bundle.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/services.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/events/festival_light_page.h"
#include "event_test_helpers.h"
#include "features/items/register_items.h"
#include "gui/button.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "gui/ui_root.h"
#include "protocol/module_active.pb.h"
#include "script/register.h"
#include "testing/client/client_fixture.h"
#include "ui/framework/ui_config.h"
#include "ui/widgets/register_controls.h"

namespace {

namespace ma = module_active;
using Page = features::events::AwardTemplateFestivalLight;

// Hand-built replies go to the lantern page through MsgManager, with no server, and the tests read
// back its widgets and held words. open() comes first, so that a live page is there to receive
// what info() and post() send. info() delivers the whole state, lanterns and tasks together, while
// post() delivers the single replies for cost, open and exchange that change it step by step. The
// poem popup and the digit sprites are tested directly, without the page.
class FestivalLightTest : public ::testing::Test {
protected:
    FestivalLightTest() {
        engine::Log::setConsoleOutput(false);
        engine::resetAllServices();
        gui::registerComponents();
        ui::registerFrameworkComponents();
        ui::registerControlComponents();
        features::items::registerItemsComponents();
        features::events::registerFestivalLightPage();
        testclient::loadShippedTexts();
        // The held words belong to the page class, not to one page, so words left by an earlier
        // test would count toward this one's tasks.
        Page::clearHeldWords();
    }
    ~FestivalLightTest() override {
        Page::clearHeldWords();
        engine::resetAllServices();
        engine::Log::setConsoleOutput(true);
    }
    // Reports each problem found in the template as a failure of its own, yet still tries to
    // instantiate it. Gives null when there is no object or it lacks the page component, so
    // callers assert on the result. One frame runs before the page is handed out.
    Page* open() {
        for (auto& line : engine::Templates::check(Page::kPath)) ADD_FAILURE() << line;
        engine::GameObject* go = engine::Templates::instantiate(Page::kPath);
        if (!go) return nullptr;
        world.runFrames(1, 0.05);
        return go->getComponent<Page>();
    }
    // Sends a copy of the reply, so a test can go on changing `r` and send it again.
    void info(const ma::PBMsgLanternInfoRes& r) {
        auto res = std::make_shared<ma::PBMsgLanternInfoRes>(r);
        auto b = core::Bundle::create();
        // An aliasing shared_ptr: it points at the lantern list but shares ownership of the whole
        // reply, so the list stays valid for as long as a receiver holds it. The task list below
        // works the same way.
        b->setValue("lantern", std::shared_ptr<const google::protobuf::RepeatedPtrField<ma::PBLantern>>(res, &res->lanterns()));
        b->setValue("word", std::shared_ptr<const google::protobuf::RepeatedPtrField<ma::PBWordCollectTask>>(res, &res->tasks()));
        core::MsgManager::Instance().SendMsg(core::MsgID::YUANXIAO_LANTERN_ENTER, b);
    }
    // Each post sends its own copy under "res", which lets a test reuse one reply object and alter
    // it between posts.
    template <typename T>
    void post(int32_t id, const T& res) {
        auto b = core::Bundle::create();
        b->setValue("res", std::shared_ptr<const T>(std::make_shared<T>(res)));
        core::MsgManager::Instance().SendMsg(id, b);
    }
    // Repeated word ids are kept as separate entries, in the order given. The drop list gets one
    // prop so that the task has a reward.
    static void addTask(ma::PBMsgLanternInfoRes& r, int id, std::vector<int> words) {
        auto* t = r.add_tasks();
        t->set_task_id(id);
        for (int w : words) t->add_word_id(w);
        t->mutable_drop_list()->add_props_list()->set_props_num(1);
    }
    // An opened lantern holding a word; `used` marks the word as already spent. A closed lantern
    // is simply an entry with nothing set, as add_lanterns() makes it.
    static ma::PBLantern word(int id, bool used = false) {
        ma::PBLantern l;
        l.set_is_opened(true);
        l.set_word_id(id);
        l.set_has_used(used);
        return l;
    }
    engine::World world;
};

TEST_F(FestivalLightTest, GridAndRowLayouts) {
    // The capture starts before the page opens, so the sprite check further down also covers
    // messages logged while the template is built.
    engine::LogCapture log;
    Page* page = open();
    ASSERT_NE(page, nullptr);
    ma::PBMsgLanternInfoRes r;
    for (int i = 0; i < 9; ++i) r.add_lanterns();
    addTask(r, 1, {1, 2, 3, 4, 5});
    addTask(r, 2, {1, 2, 3, 4});
    addTask(r, 3, {6});
    info(r);
    ASSERT_EQ(page->lanterns().size(), 9u);
    const engine::Vec3 ninth = page->lanterns()[8]->transform().localPosition();
    // Index 8 in rows of four is column 0 of row 2. Four columns 130 apart and centred start at
    // -1.5 * 130 = -195, and two rows down at 150 each gives -300.
    EXPECT_FLOAT_EQ(ninth.x, -1.5f * 130);
    EXPECT_FLOAT_EQ(ninth.y, -2 * 150);
    EXPECT_EQ(page->lanterns()[0]->lightSprite->spriteName(), "icon_denglong");
    ASSERT_EQ(page->tasks().size(), 3u);
    // Rows differ in height: the five-word row takes 260 and the four-word row 130, so the second
    // row starts at -260 and the third at -260 - 130 = -390.
    EXPECT_FLOAT_EQ(page->tasks()[1]->transform().localPosition().y, -260);
    EXPECT_FLOAT_EQ(page->tasks()[2]->transform().localPosition().y, -390);
    const auto& five = *page->tasks()[0];
    ASSERT_EQ(five.wordSpts.size(), 5u);
    EXPECT_FLOAT_EQ(five.wordSpts[4]->transform().localPosition().y, -88);
    EXPECT_FLOAT_EQ(five.wordSpts[3]->transform().localPosition().x, 264);
    EXPECT_FLOAT_EQ(five._bottomxian->transform().localPosition().y, -148);
    // The two-line row moves its button down to -37, while a one-line row keeps it at 0.
    EXPECT_FLOAT_EQ(five._exchangeButton->transform().localPosition().y, -37);
    EXPECT_FLOAT_EQ(page->tasks()[1]->_exchangeButton->transform().localPosition().y, 0);
    EXPECT_EQ(five.wordSpts[0]->spriteName(), "txt_word1");
    EXPECT_EQ(page->lanterns()[0]->cardDepth(), Page::kLanternCardDepth);
    EXPECT_FALSE(log.contains("has no sprite")) << log.text();

    // Presses and drags on a lantern reach the object behind the grid.
    engine::GameObject* behind = page->lanterns()[0]->_dragObject.get();
    ASSERT_NE(behind, nullptr);
    EXPECT_NE(behind->getComponent<gui::UIScrollView>(), nullptr) << "the grid scrolls behind its lanterns";
    auto* recorder = behind->addComponent<eventtest::TouchRecorder>();
    engine::GameObject& lantern = *page->lanterns()[3]->gameObject();
    engine::deliver(lantern, engine::Message::press(true));
    engine::deliver(lantern, engine::Message::drag({0, -12}));
    engine::deliver(lantern, engine::Message::press(false));
    // The recorder writes only the y part of a drag, cut to an integer, so {0, -12} reads "drag
    // -12". The vector also pins the order of delivery.
    EXPECT_EQ(recorder->seen, (std::vector<std::string>{"press", "drag -12", "release"}));

    // A later info with more lanterns refills only the existing widgets.
    r.add_lanterns();
    info(r);
    EXPECT_EQ(page->lanterns().size(), 9u);
    EXPECT_EQ(page->tasks().size(), 3u);
}

TEST_F(FestivalLightTest, HeldWordsAcrossInfoOpenAndExchange) {
    Page* page = open();
    ASSERT_NE(page, nullptr);
    ma::PBMsgLanternInfoRes r;
    *r.add_lanterns() = word(7);
    *r.add_lanterns() = word(8, true);  // spent in an earlier exchange
    r.add_lanterns();
    r.add_lanterns();
    addTask(r, 11, {7, 7});  // the same word twice is complete with one copy
    addTask(r, 12, {7, 9});
    info(r);
    // Only opened lanterns with an unspent word count: 7 is held, 8 is spent, and the two closed
    // lanterns add nothing.
    EXPECT_EQ(Page::myHasWorlds(), std::vector<int>{7});
    EXPECT_TRUE(page->tasks()[0]->exchangeEnabled());
    EXPECT_FALSE(page->tasks()[1]->exchangeEnabled());
    // Within an incomplete task each word is shown by itself: the missing 9 is drained of colour
    // while the held 7 keeps it.
    EXPECT_FLOAT_EQ(page->tasks()[1]->wordSpts[1]->saturation(), 0.0f);
    EXPECT_FLOAT_EQ(page->tasks()[1]->wordSpts[0]->saturation(), 1.0f);
    EXPECT_TRUE(page->lanterns()[0]->isOpen);
    EXPECT_EQ(page->lanterns()[0]->lightSprite->spriteName(), "txt_word7");

    ma::PBMsgOpenLanternRes opened;
    opened.set_index(2);
    *opened.mutable_lantern() = word(9);
    post(core::MsgID::YUANXIAO_LANTERN_OPEN, opened);
    EXPECT_EQ(Page::myHasWorlds(), (std::vector<int>{7, 9}));
    // The open reply alone re-evaluates the tasks: with 9 added to 7, task 12 is complete without
    // a new info.
    EXPECT_TRUE(page->tasks()[1]->exchangeEnabled());
    opened.set_index(3);
    *opened.mutable_lantern() = word(7, true);  // already used: nothing added
    post(core::MsgID::YUANXIAO_LANTERN_OPEN, opened);
    EXPECT_EQ(Page::myHasWorlds(), (std::vector<int>{7, 9}));
    opened.set_index(40);  // no widget at that index: skipped
    *opened.mutable_lantern() = word(5);
    post(core::MsgID::YUANXIAO_LANTERN_OPEN, opened);
    // Only the widget update is skipped for index 40; its word 5 still joins the held words.
    EXPECT_EQ(Page::myHasWorlds(), (std::vector<int>{7, 9, 5}));

    // Exchanging task 11 uses one copy per word entry: both 7s would go, here the one held.
    ma::PBMsgLanternExchangeAwardRes ex;
    ex.set_words_collect_task_id(11);
    post(core::MsgID::YUANXIAO_LANTERN_EXCHANGE, ex);  // no rewards: no words used
    EXPECT_EQ(Page::myHasWorlds(), (std::vector<int>{7, 9, 5}));
    ex.mutable_drop_list()->add_props_list()->set_props_num(3);
    post(core::MsgID::YUANXIAO_LANTERN_EXCHANGE, ex);
    // Task 11 lists 7 twice but one copy was held, so that one goes and the second entry finds
    // nothing to remove. 9 and 5 keep their order.
    EXPECT_EQ(Page::myHasWorlds(), (std::vector<int>{9, 5}));
    EXPECT_FALSE(page->tasks()[0]->exchangeEnabled());
    // Task 12 needs 7 as well, so spending it on task 11 disables both rows.
    EXPECT_FALSE(page->tasks()[1]->exchangeEnabled());
}

TEST_F(FestivalLightTest, OpeningFlowShakeAndTheCollider) {
    Page* page = open();
    ASSERT_NE(page, nullptr);
    ma::PBMsgLanternInfoRes r;
    // One lantern more than the 16 that shake, to show where the limit falls.
    for (int i = 0; i < 17; ++i) r.add_lanterns();
    info(r);
    for (size_t i = 0; i < 16; ++i) EXPECT_TRUE(page->shaking(i)) << i;
    EXPECT_FALSE(page->shaking(16)) << "the 17th lantern stays still";

    // A cost reply without entries opens nothing; the lantern stays tappable.
    ma::PBMsgOpenLanternConsumeRes cost;
    cost.set_index(2);
    post(core::MsgID::YUANXIAO_LANTERN_COST, cost);
    EXPECT_FALSE(page->lanterns()[2]->isOpen);

    ma::PBMsgOpenLanternRes opened;
    opened.set_index(2);
    opened.mutable_lantern()->set_is_opened(true);
    // A lantern can hold props instead of a word; the drop of 4 is what makes its card number show
    // below.
    opened.mutable_lantern()->mutable_drop_list()->add_props_list()->set_props_num(4);
    post(core::MsgID::YUANXIAO_LANTERN_OPEN, opened);
    // Opening lantern 2 stops the shake of all sixteen, not only its own.
    for (size_t i = 0; i < 16; ++i) EXPECT_FALSE(page->shaking(i)) << i;
    auto* box = page->lanterns()[2]->gameObject()->getComponent<engine::BoxCollider>();
    EXPECT_FALSE(box->enabled());
    EXPECT_TRUE(page->lanterns()[2]->CardNumRoot->activeSelf());

    // The daily refill closes every lantern again: tappable again, and the shake returns.
    info(r);
    // `r` still describes 17 closed lanterns, so sending it again acts as the refill. `box` was
    // fetched before it, so the check covers the same widget being reset: collider on, card number
    // hidden.
    EXPECT_TRUE(box->enabled());
    EXPECT_FALSE(page->lanterns()[2]->CardNumRoot->activeSelf());
    EXPECT_TRUE(page->shaking(0));
}

// The popup is instantiated straight from its template and initialised by hand with the poem's id,
// so no page or message takes part.
TEST_F(FestivalLightTest, PoemLinesEachInTheirOwnColumn) {
    engine::GameObject* go = engine::Templates::instantiate("panels/award/AwardTemplateLightPoetryPopup");
    ASSERT_NE(go, nullptr);
    auto* poem = go->getComponent<features::events::AwardTemplateLightPoetryPopup>();
    ASSERT_NE(poem, nullptr);
    auto b = core::Bundle::create();
    b->setValue("poetryId", 1);
    poem->initialize(b);
    ASSERT_EQ(poem->columns().size(), 3u);
    EXPECT_EQ(poem->columns()[0][0]->transform().parent(), &poem->_itemrightRoot->transform());
    EXPECT_EQ(poem->columns()[0][1]->getComponent<gui::UILabel>()->text(), "a");
    // Each entry in a column sits below the one before; the third is at -140, two steps of 70.
    EXPECT_FLOAT_EQ(poem->columns()[0][2]->transform().localPosition().y, -140);
    EXPECT_FLOAT_EQ(poem->columns()[1][0]->transform().localPosition().x, 0);
    // Only the first line hangs under the right-hand root. The later lines count their offset from
    // the second, which is at 0, so the third stands 70 to its left.
    EXPECT_FLOAT_EQ(poem->columns()[2][0]->transform().localPosition().x, -70) << "a later line does not overlap the one before";
}

// One sprite per digit, tens before units, and no leading zero for 7. At most the last two digits
// are kept: 345 gives 4 and 5, and the hundreds are dropped.
TEST(LanternDigits, SpriteNames) {
    using features::events::AwardlanternItem;
    EXPECT_EQ(AwardlanternItem::getSpriteName(7), std::vector<std::string>{"sl_7"});
    EXPECT_EQ(AwardlanternItem::getSpriteName(12), (std::vector<std::string>{"sl_1", "sl_2"}));
    EXPECT_EQ(AwardlanternItem::getSpriteName(345), (std::vector<std::string>{"sl_4", "sl_5"}));
}

}  // namespace
