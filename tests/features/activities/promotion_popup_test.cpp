// The promotion popup on its shipped template: the pages of the adverts in the advert list's
// order, next and back through real taps, a tap during a slide ignored, the ends closing it and
// no page for an advert leaving it out; and the gift-check popup's OK states and card row.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/player_data.h"
#include "core/bundle.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/resources.h"
#include "engine/services.h"
#include "engine/subscription.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/activities/promotion_popup.h"
#include "features/activities/welfare_gifts_install.h"
#include "features/items/register_items.h"
#include "gui/button.h"
#include "gui/ui_root.h"
#include "protocol/module_core.pb.h"
#include "script/register.h"
#include "testing/client/client_fixture.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/ui_config.h"
#include "ui/widgets/register_controls.h"

namespace {

using features::activities::PromotionPopup;

// Runs the popups in a UI root built for the test and drives them through the panel manager. Both
// kinds are found by their object path, so a popup that has closed shows up as a null lookup.
class PromotionTest : public ::testing::Test {
protected:
    // The resource root is process-wide state. It is saved before the body points it at the
    // shipped content, and the destructor puts it back for the tests that follow.
    PromotionTest() : m_root(engine::Resources::root()) {
        engine::resetAllServices();
        gui::registerComponents();
        script::registerScriptComponents();
        ui::registerFrameworkComponents();
        ui::registerControlComponents();
        features::items::registerItemsComponents();
        features::activities::registerWelfareGiftComponents();
        engine::Resources::setRoot(std::filesystem::path(VERMILION_CONTENT_DIR) / "resources");
        testclient::buildUiRoot(world, subs, "promotion");
    }
    ~PromotionTest() override {
        // The subscriptions are released first, while the services they were made on have not yet
        // been reset.
        subs.reset();
        engine::resetAllServices();
        engine::Resources::setRoot(m_root);
    }
    // Replaces the player's whole advert list. It must run before the popup is opened, since the
    // pages are built for the list held at that time.
    void adverts(std::vector<int> ids) {
        module_core::PBRoleAdvert advert;
        for (int id : ids) advert.add_advert_id(id);
        app::PlayerData::Instance().AdvertData = advert;
    }
    PromotionPopup* open() {
        ui::PanelManager::Instance().ShowPopup(PromotionPopup::kPath);
        // Gives the popup three frames to appear and build its pages. The result is null if it is
        // not there by then, as when it has closed itself.
        steps(3);
        return popup();
    }
    static PromotionPopup* popup() {
        engine::GameObject* go = engine::GameObject::find("UIRoot/PopupCanvas/PromotionPopup(Clone)");
        return go ? go->getComponent<PromotionPopup>() : nullptr;
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) world.step(1.0 / 30);
    }
    // Until the slide has ended.
    void settle() { testclient::frameUntil(world, [] { return !popup() || !popup()->sliding(); }, 60); }
    // Finds the page at rest in the middle, by an active object at exactly x 0. The exact
    // comparison makes it useful after settle(), when no page is between two positions. It returns
    // 0 when no page matches.
    static int shownId(PromotionPopup& p) {
        for (const auto& page : p.pages())
            if (page && page->gameObject()->activeSelf() && page->transform().localPosition().x == 0) return page->_promotionId;
        return 0;
    }

    std::filesystem::path m_root;
    engine::World world;
    engine::Subscriptions subs;
};

// The adverts 3 and 1 give page 0 the id 3 and page 1 the id 1. The first part walks forward, back
// and out at the end; the second reverses the list and leaves at the start.
TEST_F(PromotionTest, PagesFollowTheAdvertOrderAndTheEndsClose) {
    adverts({3, 1});
    PromotionPopup* p = open();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->pages().size(), 2u);
    settle();
    EXPECT_EQ(shownId(*p), 3);
    // The back button of the first page closes; first try next, then back again.
    ASSERT_TRUE(engine::tap(*p->pages()[0]->_btnNext->gameObject()));
    steps(2);
    EXPECT_TRUE(p->sliding());
    // The tap does reach the button, so tap() returns true, but the popup must ignore it. This
    // button sits on the last page, where an accepted tap would close the popup, so the popup
    // still being there is the proof.
    ASSERT_TRUE(engine::tap(*p->pages()[1]->_btnNext->gameObject())) << "a tap during the slide";
    steps(2);
    settle();
    ASSERT_NE(popup(), nullptr) << "the tap during the slide was ignored";
    EXPECT_EQ(shownId(*p), 1);
    // _btnForward leads to the page before, here from id 1 back to id 3; _btnNext leads to the
    // page after.
    ASSERT_TRUE(engine::tap(*p->pages()[1]->_btnForward->gameObject()));
    steps(2);
    settle();
    EXPECT_EQ(shownId(*p), 3);
    ASSERT_TRUE(engine::tap(*p->pages()[0]->_btnNext->gameObject()));
    steps(2);
    settle();
    ASSERT_TRUE(engine::tap(*p->pages()[1]->_btnNext->gameObject()));
    steps(3);
    EXPECT_EQ(popup(), nullptr) << "next on the last page closes";

    adverts({1, 3});
    p = open();
    ASSERT_NE(p, nullptr);
    settle();
    EXPECT_EQ(shownId(*p), 1);
    ASSERT_TRUE(engine::tap(*p->pages()[0]->_btnForward->gameObject()));
    steps(3);
    EXPECT_EQ(popup(), nullptr) << "back on the first page closes";
}

// Advert 7 has no page in the template. Beside advert 1 it is skipped and one page remains; alone
// it leaves nothing to show.
TEST_F(PromotionTest, AnAdvertWithoutAPageIsLeftOutAndNoneMatchedCloses) {
    adverts({7, 1});
    PromotionPopup* p = open();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->pages().size(), 1u);
    settle();
    EXPECT_EQ(shownId(*p), 1);
    ui::PanelManager::Instance().ClosePopup(PromotionPopup::kPath);
    steps(2);
    adverts({7});
    // Calls the panel manager directly and waits one frame more than open() does, as the popup is
    // expected to be gone again.
    ui::PanelManager::Instance().ShowPopup(PromotionPopup::kPath);
    steps(4);
    EXPECT_EQ(popup(), nullptr);
}

TEST_F(PromotionTest, TheGiftCheckShowsItsStateAndCentresItsCards) {
    // Status 1 shows an enabled OK button, 2 hides it and shows the taken mark, and 0 shows the
    // button disabled. Each round opens a new popup with its own bundle.
    for (int status : {1, 2, 0}) {
        auto bundle = core::Bundle::create();
        bundle->setValue("status", status);
        std::vector<module_props::PBPropsInfo> props(3);
        for (auto& p : props) {
            p.set_props_type(module_props::DROP_TYPE_PROPS);
            p.set_props_info_id(40001);
            p.set_props_num(2);
        }
        bundle->setValue("props", props);
        ui::PanelManager::Instance().ShowPopup("panels/CheckGiftPopup", bundle);
        steps(3);
        engine::GameObject* go = engine::GameObject::find("UIRoot/PopupCanvas/CheckGiftPopup(Clone)");
        ASSERT_NE(go, nullptr);
        auto* gift = go->getComponent<features::activities::CheckGiftPopup>();
        EXPECT_EQ(gift->_OkBtn->gameObject()->activeSelf(), status != 2) << status;
        EXPECT_EQ(gift->_OkBtn->isEnabled(), status == 1) << status;
        EXPECT_EQ(gift->_spriteTaked->activeSelf(), status == 2) << status;
        ASSERT_EQ(gift->cards().size(), 3u);
        // Three cards are centred on x 0 with a step of 130, so the first lies at -130 and the
        // last at 130.
        EXPECT_FLOAT_EQ(gift->cards()[0]->transform().localPosition().x, -130);
        EXPECT_FLOAT_EQ(gift->cards()[2]->transform().localPosition().x, 130);
        ASSERT_TRUE(gift->_itemTips);
        for (const auto& card : gift->cards()) EXPECT_EQ(card->bubble(), gift->_itemTips.get()) << "the popup's own tip panel";
        // The popup is closed and given two frames to go, so that the lookup by name in the next
        // round cannot find the old one.
        ui::PanelManager::Instance().ClosePopup(go);
        steps(2);
    }
}

}  // namespace
