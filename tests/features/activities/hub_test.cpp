// The two icon-strip hubs on their shipped templates over the shipped sample tables, with the
// registry fed by activity lists on a driven server clock: which award opens first, icons in
// the table's sort order, pages made once, hidden by scale and dropped with their activity,
// taps and arrows through hit testing, the slide guard, the lock rules of each hub, and the
// table conversions and the strip's scroll as tables.
#include <gtest/gtest.h>

#include <iterator>

#include <atomic>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include <unistd.h>

#include "activities_test_clock.h"
#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "config/module_unlock_config.h"
#include "config/proto_manager.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/services.h"
#include "engine/subscription.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/activities/active_battle_list_config.h"
#include "features/activities/active_battle_panel.h"
#include "features/activities/active_template_list.h"
#include "features/activities/active_coolpltaform_battle_config.h"
#include "features/activities/active_challenge_award_description_config.h"
#include "features/activities/cool_platform.h"
#include "features/activities/active_display_config.h"
#include "features/activities/qlt_award_description_config.h"
#include "features/items/item_card_maker.h"
#include "features/items/item_config.h"
#include "ui/widgets/button_common.h"
#include "ui/widgets/card_base.h"
#include "app/hero_data/hero_res_config.h"
#include "features/items/item_navigation.h"
#include "features/activities/active_battle_popup.h"
#include "features/activities/active_data.h"
#include "features/activities/active_icon_checker.h"
#include "features/activities/active_tab_wnd.h"
#include "app/app_state.h"
#include "core/time_util.h"
#include "features/activities/award_gain_popups.h"
#include "features/activities/award_popup.h"
#include "features/items/register_items.h"
#include "features/activities/notice_board_popup.h"
#include "ui/framework/dialogs/frame_tpl.h"
#include "gui/ui_root.h"
#include "testing/client/client_fixture.h"
#include "testing/clock/fake_clock.h"
#include "gui/label.h"
#include "gui/panel.h"
#include "gui/tweens.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"
#include "ui/widgets/button_base.h"
#include "ui/framework/screen_shot.h"
#include "ui/framework/ui_config.h"
#include "ui/widgets/register_controls.h"

namespace {

using features::activities::ActiveBattlePopup;
using features::activities::AwardConfig;
using features::activities::AwardPopup;
using features::activities::HubIcon;
using features::activities::IconStripHub;

using activitiestest::kNowMs;
// The registry's windows are in seconds while the driven clock is in milliseconds, so
// 1'700'000'000'000 / 1000 gives 1'700'000'000. That still fits a signed 32-bit number, whose top
// is 2'147'483'647, and so do the offsets of a few thousand seconds added below.
constexpr int32_t kNow = static_cast<int32_t>(kNowMs / 1000);

// A page that counts its set-ups.
class CountingAwardPage : public features::activities::AwardTemplateBase {
public:
    // Goes up with each setData call. A page that is hidden and shown again must keep the count at
    // 1, which is how the tests tell a reused page from one that was filled a second time.
    int setups = 0;
    int awardId = 0;
    bool effect = false;
    // Keeps the id next to the count and touches nothing else in the award record, so the page
    // works for any row of the table.
    void setData(const AwardPopup::AwardClass& info) override {
        ++setups;
        awardId = info.awardId;
    }
    // Holds the last value the hub passed: true while the first-charge award is the chosen one,
    // false once another is tapped.
    void showFirstChargeEffect(bool show) override { effect = show; }
    static void describe(engine::Fields& f) { HubPage::describe(f); }
};

// The battle hub's counterpart of the page above. It derives from another base and takes another
// data type, so one counting class could not serve both hubs.
class CountingActivePage : public features::activities::ActiveTemplateBase {
public:
    int setups = 0;
    void setData(const features::activities::ActiveClass&) override { ++setups; }
    static void describe(engine::Fields& f) { HubPage::describe(f); }
};

// The base of nearly all the tests here. It builds the UI root, the two hubs, the shipped tables
// and a player of level 100. Later sections give it other names with using, so that their tests
// are reported under suites of their own while sharing this set-up.
class HubTest : public ::testing::Test {
protected:
    // The order matters: component types come first, then the UI root made of them, then the
    // templates and tables. Failures are reported with EXPECT because a fatal assertion cannot be
    // used in a constructor. The members, m_folder included, are already initialised when this
    // body runs.
    HubTest() : clock(kNowMs) {
        gui::registerComponents();
        ui::registerFrameworkComponents();
        ui::registerControlComponents();
        testclient::buildUiRoot(world, m_subs, "hub test");
        features::activities::registerActiveBattleHub();
        features::activities::registerAwardHub();
        // The templates made below name their components as strings, so both page classes are
        // registered under exactly those strings. A different spelling on either side would leave
        // a page without its component, and pageOf would return null.
        engine::ComponentTypes::add<CountingAwardPage>("CountingAwardPage");
        engine::ComponentTypes::add<CountingActivePage>("CountingActivePage");
        // Pages for three award kinds and two activity kinds; the others have none.
        for (const char* page : {"panels/award/AwardTemplateLevel", "panels/award/ActiveNewHandGift",
                                 "panels/award/AwardTemplateMonthCard", "panels/award/AwardSignInGift"})
            pageTemplate(page, "CountingAwardPage");
        // These two pages serve the battle activities the tests choose by tapping or by id. The
        // attempts test of the list page later throws these registrations away to get the shipped
        // template.
        for (const char* page : {"panels/activeBattle/ActiveTemplateList", "panels/activeBattle/ActiveWhereGoMap"})
            pageTemplate(page, "CountingActivePage");
        EXPECT_TRUE(testclient::loadShippedConfig(world, m_folder));
        testclient::loadShippedTexts();
        auto& protos = config::ProtoManager::Instance();
        // The hubs look these tables up by type through the manager, as the tests do with
        // getProto, so they are set before any popup opens. They come after the shipped
        // configuration has been loaded into the test's folder.
        protos.setProto(std::make_shared<AwardConfig>(), true);
        protos.setProto(std::make_shared<features::activities::ActiveBattleConfig>(), true);
        protos.setProto(std::make_shared<config::ModuleUnlockConfig>(), true);
        // High enough to pass the module levels of the hubs, so that a lock seen in a test comes
        // from the activity's time window. Tests of the level lock set it to 0 themselves.
        app::PlayerData::Instance().level = 100;
        // With this switch off, a choice changes the page at once and leaves no slide running, so
        // consecutive taps are not refused. The slide test turns it on again before opening its
        // hub.
        ui::ScreenShot::setShotable(false);
    }
    // The subscriptions go before the services they may refer to, and both go while the world
    // still exists, since members are destroyed after this body. The error_code form of remove_all
    // reports a failed delete without throwing, as an exception leaving a destructor would end the
    // whole run.
    ~HubTest() override {
        m_subs.reset();
        engine::resetAllServices();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    // Registers a minimal panel under the path the hub will ask for. The object's name is the part
    // after the last slash: "panels/award/AwardTemplateLevel" becomes "AwardTemplateLevel". A path
    // without a slash would be used whole, because npos + 1 wraps to 0.
    static void pageTemplate(const std::string& path, const char* component) {
        engine::Templates::registerTemplate(
            path, {{"name", path.substr(path.rfind('/') + 1)},
                   {"layer", 5},
                   {"components", {{{"type", "UIPanel"}}, {{"type", component}}}}});
    }
    // Sends a list: each activity open now (window around now), or with the window given.
    struct Act {
        // Just the id is required; the defaults describe an activity running now. So {9} is open,
        // {27, kNow + 100, kNow + 3600} has yet to start, and {9, kNow - 7200, kNow - 3600} is
        // over.
        int id;
        int32_t start = kNow - 100;
        int32_t end = kNow + 3600;
        // The tests send 1 for a listed activity and -1 to take one out of the registry, after
        // which the hubs drop its icon and page.
        int open = 1;
        // Sent as the red point. For battle activities the tests read it back as the attempts
        // left: 2 is shown as "Attempts: 2/3".
        int red = 0;
    };
    // Goes in by the same call that takes a server notification. An activity the list does not
    // name keeps its state: sending {9} alone leaves 8 in the strip, so a removal has to be sent
    // explicitly with open set to -1.
    static void list(std::vector<Act> acts) {
        module_core::PBMsgActiveListNotify notify;
        for (const Act& a : acts) {
            auto* r = notify.add_active_list();
            r->set_active_id(a.id);
            r->set_start_time(a.start);
            r->set_end_time(a.end);
            r->set_open(a.open);
            r->set_red_point(a.red);
        }
        features::activities::ActiveData::Instance().RefreshData(notify);
    }
    // Steps the world by a thirtieth of a second at a time. The default 4 frames cover about 0.13
    // s, enough for a refresh to reach the pages; closing popups and slides are given 10 to 30
    // frames.
    void frames(int n = 4) {
        for (int i = 0; i < n; ++i) world.step(1.0 / 30);
    }
    // Shows a popup and returns its hub component. The instance is looked up by scene path, the
    // last part of the template path plus "(Clone)". Null comes back when the popup did not appear
    // or carries another component, so callers assert on it. Without a key the bundle pointer
    // stays empty, which is how the tests open a hub with nothing asked.
    template <typename Hub>
    Hub* open(const char* path, const char* key = nullptr, int id = 0) {
        core::BundlePtr bundle;
        if (key) {
            bundle = core::Bundle::create();
            bundle->setValue(key, id);
        }
        ui::PanelManager::Instance().ShowPopup(path, bundle);
        frames(6);
        const std::string p(path);
        engine::GameObject* root =
            engine::GameObject::find("UIRoot/PopupCanvas/" + p.substr(p.rfind('/') + 1) + "(Clone)");
        return root ? root->getComponent<Hub>() : nullptr;
    }
    // Keeps the hub's own order of icons, so comparing the result with a vector checks the sorting
    // as well as the membership.
    std::vector<int> iconIds(const IconStripHub& hub) {
        std::vector<int> ids;
        for (HubIcon* icon : hub.icons()) ids.push_back(icon->awardId);
        return ids;
    }
    template <typename Page>
    Page* pageOf(const IconStripHub& hub, int id) {
        engine::GameObject* go = hub.pageObject(id);
        return go ? go->getComponent<Page>() : nullptr;
    }
    // Reads the toast at the front of the manager's list and gives an empty string when there is
    // none, so that a missing toast fails the comparison instead of crashing.
    static std::string lastToast() {
        const auto toasts = ui::ToastManager::Instance().toasts();
        return toasts.empty() ? std::string() : toasts.front()->getComponent<ui::ToastTemplate>()->mTextContent->text();
    }
    // Hidden pages stay active and have their scale changed, so activeSelf cannot tell them apart;
    // the x scale can. A null page counts as not shown, which lets the tests pass pageObject
    // results in directly.
    static bool shown(engine::GameObject* page) { return page && page->transform().localScale().x == 1.f; }
    // Goes through the scripted client and its hit testing, so a control that is covered or
    // missing fails here with the script's message. The wait lets the tap take effect before the
    // caller looks at the hub.
    void tap(const std::string& path) {
        std::string error;
        EXPECT_TRUE(testclient::runScript(world, "tap " + path + "\nwait 3\n", error)) << error;
    }
    // Icons are named after their award id and not after their place in the strip, so a path stays
    // valid when icons before it come or go.
    static std::string awardIconPath(int id) {
        return "UIRoot/PopupCanvas/AwardPopup(Clone)/Strip/AwardPanel/IconRoot/AwardIcon" + std::to_string(id);
    }

    // Declared first so that it exists before the world and outlives it: members are built in this
    // order and destroyed in reverse.
    testkit::FakeClock clock;
    engine::LogCapture log;
    engine::World world;
    engine::Subscriptions m_subs;

private:
    // The process id separates test programs running side by side, and the counter separates the
    // tests within one process. Process 4321 would use vermilion-hubs-4321-0 for its first fixture
    // and vermilion-hubs-4321-1 for its second.
    std::filesystem::path m_folder = [] {
        static std::atomic<int> counter{0};
        return std::filesystem::temp_directory_path() /
               ("vermilion-hubs-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    }();
};

// A picture name made of digits alone becomes a plain number without leading zeros, so "007" gives
// "7" and "0" stays "0". One other character makes it a file name: "12a" gets the texture folder
// in front. An empty background stays empty instead of turning into a bare folder path.
TEST(AwardConfigRows, ConvertTexturesAndBackgrounds) {
    struct Case {
        const char* main;
        const char* background;
        const char* mainOut;
        const char* backgroundOut;
    };
    const Case cases[] = {
        {"007", "bg", "7", "textures/backgrounds/bg"},
        {"pic", "", "textures/award/pic", ""},
        {"12a", "x", "textures/award/12a", "textures/backgrounds/x"},
        {"0", "", "0", ""},
    };
    for (const Case& c : cases) {
        db_configs::award_config row;
        row.set_awardid(8);
        row.set_awardtype(12);
        row.set_awardmaintexture(c.main);
        row.set_awardbackground(c.background);
        const AwardConfig::AwardData d = AwardConfig::convert(row);
        EXPECT_EQ(d.AwardMainTexture, c.mainOut) << c.main;
        EXPECT_EQ(d.AwardBackground, c.backgroundOut) << c.background;
        EXPECT_EQ(d.awardType, AwardConfig::AwardType::NewHand);
    }
    // An empty name is the answer for a kind without a page template. Such an award can still have
    // an icon, so callers must be ready for a choice that yields no page.
    EXPECT_EQ(AwardConfig::getAwardTemplateName(AwardConfig::AwardType::ChrismasTree), "");
    EXPECT_EQ(AwardConfig::getAwardTemplateName(AwardConfig::AwardType::FairTemple), "");
    EXPECT_EQ(AwardConfig::getAwardTemplateName(AwardConfig::AwardType::LuckyWheel), "");
    EXPECT_EQ(AwardConfig::getAwardTemplateName(AwardConfig::AwardType::Cornucopia), "AwardTemplateCornucopia");
    EXPECT_EQ(features::activities::ActiveBattleConfig::getActiveTemplateName(32),
              "ActiveCoolPlatform");
    EXPECT_EQ(features::activities::ActiveBattleConfig::getActiveTemplateName(29), "");
}

// The target follows from the icon's two edges in the clip. The left edge is sort * 120 plus the
// distance scrolled from -205, and the right edge lies 120 further. No target means that the icon
// is already fully in view and the strip should stay put.
TEST(IconStripScroll, TargetsKeepTheChosenIconInView) {
    // Icons of 120 in a 520 clip, the strip starting at -205.
    struct Case {
        float x;
        int sort;
        std::optional<float> target;
    };
    // Two rows worked through: at -525 the strip has moved by -320, so icon 1 starts at 120 - 320
    // = -200 and the strip must go to -205 - 120 = -325. At -445 it has moved by -240, so icon 2
    // starts at exactly 240 - 240 = 0, which still counts as in view.
    const Case cases[] = {
        {-205, 0, std::nullopt},  // in view
        {-205, 3, std::nullopt},  // its right edge at 480 <= 520
        {-205, 4, -205 - 80},     // 600 > 520: scroll left by 80
        {-525, 1, -325},          // left of the view: back until it shows at the left edge
        {-300, 0, -205},          // the first icon: back to the start
        {-445, 2, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto t = IconStripHub::scrollTarget({120, c.x, -205, 520}, c.sort);
        EXPECT_EQ(t.has_value(), c.target.has_value()) << c.x << " " << c.sort;
        // Whether a target exists was compared just above. This guard keeps a mismatch there from
        // reading an empty optional, so the remaining cases still run.
        if (t && c.target) {
            EXPECT_FLOAT_EQ(*t, *c.target) << c.x << " " << c.sort;
        }
    }
}

// The four ids are sent out of order on purpose: the strip must come out by the table's sort and
// not by arrival. Asking for an award that is not running, or not listed, falls back to the first
// open one, which is 8 with sort 3.
TEST_F(HubTest, TheAwardHubOpensOnTheAskedAwardOrTheFirstOpenOneInStripOrder) {
    // Sorts in the table: 8 → 3, 27 → 4, 9 → 6, 37 → 8. Award 27 is not yet running.
    list({{37}, {9}, {8}, {27, kNow + 100, kNow + 3600}});
    struct Case {
        const char* what;
        const char* key;
        int asked;
        int shown;
    };
    const Case cases[] = {
        {"a listed, open award", "AwardId", 9, 9},
        {"a listed award not yet running", "AwardId", 27, 8},
        {"an unlisted award", "AwardId", 40, 8},
        {"no award asked", nullptr, 0, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case opens a new popup and closes it at the end, because the asked id is read from
        // the bundle given at opening. A hub left over from the case before would still show its
        // own choice.
        AwardPopup* hub = open<AwardPopup>(AwardPopup::kPath, c.key, c.asked);
        ASSERT_NE(hub, nullptr);
        EXPECT_EQ(iconIds(*hub), (std::vector<int>{8, 27, 9, 37}));
        EXPECT_EQ(hub->curAwardId(), c.shown);
        // The second half accepts an award whose kind has no page template, where there is nothing
        // to show.
        EXPECT_TRUE(shown(hub->shownPage()) || hub->pageObject(c.shown) == nullptr);
        // Four awards: the strip starts at -205.
        EXPECT_FLOAT_EQ(hub->iconRoot()->localPosition().x, AwardPopup::kFewIconsX);
        // A not-yet-running award shows the lock sprite but its icon stays choosable.
        EXPECT_EQ(hub->icon(27)->shownSprite(), HubIcon::kLockSprite);
        ui::PanelManager::Instance().ClosePopup(AwardPopup::kPath);
        frames();
    }
}

// The online gift (40) has its own home icon and popup; the award table leaves it out, so the
// hub shows no second sign-in grid for it.
TEST_F(HubTest, TheOnlineGiftIsNoAwardOfTheHub) {
    // The registry holds 40 as a running activity, so its absence from the strip can come only
    // from the award table. Asking for it at opening then behaves like asking for an unlisted
    // award and falls back to 8.
    list({{8}, {40}, {9}});
    EXPECT_FALSE(config::ProtoManager::Instance().getProto<AwardConfig>()->CheckIsAward(40));
    AwardPopup* hub = open<AwardPopup>(AwardPopup::kPath, "AwardId", 40);
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(iconIds(*hub), (std::vector<int>{8, 9}));
    EXPECT_EQ(hub->icon(40), nullptr);
    EXPECT_EQ(hub->curAwardId(), 8);
    // Looks in the scene as well as in the hub's own list, so that an icon object made but left
    // out of the list would also be caught.
    EXPECT_EQ(engine::GameObject::find(awardIconPath(40)), nullptr);
}

// Follows one page through its life: made at the first choice, hidden when another award is
// chosen, shown again without a new set-up, and destroyed when its award leaves the registry.
TEST_F(HubTest, AwardPagesAreMadeOnceHiddenByScaleAndDroppedWithTheirAward) {
    list({{8}, {9}, {37}});
    AwardPopup* hub = open<AwardPopup>(AwardPopup::kPath);
    ASSERT_NE(hub, nullptr);
    ASSERT_EQ(hub->curAwardId(), 8);
    // The pointer is kept so that the page found after going away and back can be compared by
    // identity. A page rebuilt with equal contents would not pass.
    auto* first = pageOf<CountingAwardPage>(*hub, 8);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->setups, 1);
    // Taps through hit testing: 9's page is made, 8's hidden by scale, not deactivated.
    tap(awardIconPath(9));
    EXPECT_EQ(hub->curAwardId(), 9);
    EXPECT_FALSE(shown(hub->pageObject(8)));
    EXPECT_TRUE(hub->pageObject(8)->activeSelf());
    EXPECT_TRUE(shown(hub->pageObject(9)));
    EXPECT_FALSE(pageOf<CountingAwardPage>(*hub, 37)) << "a page is made only when chosen";
    // Tapping the current award changes nothing; back to 8 reuses its page.
    tap(awardIconPath(9));
    tap(awardIconPath(8));
    EXPECT_EQ(pageOf<CountingAwardPage>(*hub, 8), first);
    // Still 1 after leaving and returning: neither the second tap on 9 nor the way back to 8
    // filled this page again.
    EXPECT_EQ(first->setups, 1);
    // The first-charge effect follows the choice of award 37.
    tap(awardIconPath(37));
    EXPECT_TRUE(pageOf<CountingAwardPage>(*hub, 37)->effect);
    tap(awardIconPath(9));
    EXPECT_FALSE(pageOf<CountingAwardPage>(*hub, 37)->effect);
    // 9 (current) and 37 leave in one list: both icons and pages go, the first award shows.
    list({{9, kNow - 100, kNow + 3600, -1}, {37, kNow - 100, kNow + 3600, -1}});
    frames();
    EXPECT_EQ(iconIds(*hub), (std::vector<int>{8}));
    EXPECT_EQ(hub->pageObject(9), nullptr);
    EXPECT_EQ(hub->pageObject(37), nullptr);
    EXPECT_EQ(hub->curAwardId(), 8);
    EXPECT_TRUE(shown(hub->pageObject(8)));
}

// The strip holds 8, 9 and 37 at indexes 0, 1 and 2. Left from index 0 and right from index 2
// change nothing; there is no wrap to the other end. The two taps to the right can follow each
// other because the fixture has the slide switched off.
TEST_F(HubTest, ArrowsStepAlongTheStripAndStopAtItsEnds) {
    list({{8}, {9}, {37}});
    AwardPopup* hub = open<AwardPopup>(AwardPopup::kPath);
    ASSERT_NE(hub, nullptr);
    const std::string root = "UIRoot/PopupCanvas/AwardPopup(Clone)/";
    tap(root + "BtnLeft");
    EXPECT_EQ(hub->curAwardId(), 8) << "nothing left of the first";
    tap(root + "BtnRight");
    tap(root + "BtnRight");
    EXPECT_EQ(hub->curAwardId(), 37);
    EXPECT_EQ(hub->curIndex(), 2);
    tap(root + "BtnRight");
    EXPECT_EQ(hub->curAwardId(), 37) << "nothing right of the last";
}

TEST_F(HubTest, WithTheEffectsSwitchOnATapSlidesAndBlocksChoicesUntilTheSlideEnds) {
    // Set before the hub opens and before any choice is made, since the fixture turned it off.
    ui::ScreenShot::setShotable(true);
    list({{8}, {9}, {37}});
    AwardPopup* hub = open<AwardPopup>(AwardPopup::kPath);
    ASSERT_NE(hub, nullptr);
    HubIcon* nine = hub->icon(9);
    HubIcon* last = hub->icon(37);
    ASSERT_TRUE(nine && last);
    // Calls the hub directly instead of tapping. A scripted tap also waits, and those frames would
    // move the slide before its first position and the guard could be checked.
    EXPECT_TRUE(hub->onAwardClick(*nine, true));
    EXPECT_TRUE(hub->setDataing());
    EXPECT_FLOAT_EQ(hub->pageObject(9)->transform().localPosition().x, IconStripHub::kSlideX);
    // The refusal shows in the return value and must not be queued: after the slide the page of 9
    // is in place and the choice has not moved on to 37.
    EXPECT_FALSE(hub->onAwardClick(*last, true)) << "a slide blocks the next choice";
    // Twelve frames are 0.4 s, long enough for the slide to end. The guard is then released, the
    // new page rests at x 0 and the old one is hidden.
    frames(12);
    EXPECT_FALSE(hub->setDataing());
    EXPECT_FLOAT_EQ(hub->pageObject(9)->transform().localPosition().x, 0);
    EXPECT_FALSE(shown(hub->pageObject(8)));
    EXPECT_TRUE(shown(hub->pageObject(9)));
}

// One ended activity is tried in each hub. The award hub still opens its page, as a choice there
// is not refused for time alone; the battle hub refuses it and shows a toast. The player level at
// the end locks both kinds.
TEST_F(HubTest, LockRulesDifferBetweenTheHubsAndIconsFollowTheRegistryOnEveryFill) {
    // 8 runs, 9 ended: the award hub opens 9's page anyway.
    list({{8}, {9, kNow - 7200, kNow - 3600}});
    AwardPopup* awards = open<AwardPopup>(AwardPopup::kPath);
    ASSERT_NE(awards, nullptr);
    EXPECT_TRUE(awards->onAwardClick(*awards->icon(9), true));
    EXPECT_NE(awards->pageObject(9), nullptr);
    // 9 opens again while the hub is open: its lock sprite goes at the next fill.
    EXPECT_EQ(awards->icon(9)->shownSprite(), HubIcon::kLockSprite);
    // A second notification for 9 with the default window makes it running again. The icon keeps
    // its lock sprite until the hub refills, hence the frames before the next check.
    list({{9}});
    frames();
    EXPECT_NE(awards->icon(9)->shownSprite(), HubIcon::kLockSprite);
    ui::PanelManager::Instance().ClosePopup(AwardPopup::kPath);
    frames();

    // The battle hub refuses a running-out activity with its opening times.
    list({{3}, {4, kNow - 7200, kNow - 3600}});
    // Asks for the ended activity at opening. The hub picks 3 instead, and the refused click that
    // follows must return false and leave no page behind for 4.
    ActiveBattlePopup* battles = open<ActiveBattlePopup>(ActiveBattlePopup::kPath, "ActiveId", 4);
    ASSERT_NE(battles, nullptr);
    EXPECT_EQ(iconIds(*battles), (std::vector<int>{3, 4}));
    EXPECT_EQ(battles->curAwardId(), 3) << "the asked activity is not open";
    EXPECT_FALSE(battles->onAwardClick(*battles->icon(4), true));
    EXPECT_EQ(battles->pageObject(4), nullptr);
    EXPECT_EQ(lastToast(), "Daily") << "the table's opening times";
    ui::PanelManager::Instance().ClosePopup(ActiveBattlePopup::kPath);
    frames();

    // Below the module level both hubs answer with the open level and make nothing.
    app::PlayerData::Instance().level = 0;
    awards = open<AwardPopup>(AwardPopup::kPath);
    ASSERT_NE(awards, nullptr);
    EXPECT_EQ(awards->curAwardId(), -1) << "no award is open: icons, no page";
    EXPECT_EQ(awards->shownPage(), nullptr);
    EXPECT_FALSE(awards->onAwardClick(*awards->icon(9), true));
    EXPECT_EQ(lastToast(), "New-player gift opens at Lv.1");
}

// The registry holds six activities here, and the strip is expected to keep 3, 4 and 24. The rest
// of the test moves the choice both by clicks and by refreshes, and checks after each that the
// earlier page does not stay visible.
TEST_F(HubTest, TheBattleHubListsTheTablesShownActivitiesAndKeepsOnePageVisible) {
    // 1 is not shown in the hub, 29 is the lucky cat, 40 is no battle activity.
    list({{1}, {29}, {40}, {24}, {3}, {4}});
    ActiveBattlePopup* hub = open<ActiveBattlePopup>(ActiveBattlePopup::kPath, "ActiveId", 24);
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(iconIds(*hub), (std::vector<int>{3, 4, 24}));
    EXPECT_EQ(hub->curAwardId(), 24);
    ASSERT_NE(hub->page(24), nullptr);
    // Four or fewer: the strip panel goes back to its place.
    EXPECT_FLOAT_EQ(hub->gameObject()->transform().find("Strip/AwardPanel")->localPosition().x, 0);
    // 24 closes: the next fill moves to the first listed one and hides 24's page.
    list({{24, kNow - 100, kNow + 3600, -1}});
    frames();
    EXPECT_EQ(hub->curAwardId(), 3);
    // The page of a closed activity is destroyed and not just hidden, so choosing 24 after its
    // return has to make a new one.
    EXPECT_EQ(hub->page(24), nullptr);
    EXPECT_TRUE(shown(hub->pageObject(3)));
    list({{24}});
    frames();
    hub->onAwardClick(*hub->icon(24), true);
    EXPECT_FALSE(shown(hub->pageObject(3)));
    // A refresh that moves the choice without a tap hides the page shown before.
    list({{24, kNow - 100, kNow + 3600, -1}});
    frames();
    // Counts over the three ids instead of asking about one, so two pages lying on top of each
    // other would be noticed. Ids without a page add 0.
    int visible = 0;
    for (int id : {3, 4, 24}) visible += shown(hub->pageObject(id)) ? 1 : 0;
    EXPECT_EQ(visible, 1);
}

// Touches on a hub where neither its strip nor its page has a control (a page's empty space,
// a greyed claim whose button takes no touch) land on the hub's veil: the screen below never
// gets them, and the hub stays on its activity.
TEST_F(HubTest, TouchesBesideTheHubsControlsNeverReachTheScreenBelow) {
    // One list feeds both hubs, as each takes from the registry just what its own table knows: 8
    // and 9 for the awards, 3, 4 and 24 for the battles.
    list({{8}, {9}, {24}, {3}, {4}});
    const std::shared_ptr<int> below = testclient::countClicksBelowScreens();
    const engine::Vec2 points[] = {{20, 20}, {320, 120}, {560, 560}, {100, 700}, {20, 940}};
    // The touches are queued first and played afterwards. Each point takes a press and a release,
    // split by frame breaks so that they fall into separate frames: five points need 2 * 5 = 10
    // frames, and 2 more let the last click arrive.
    auto touchAll = [&] {
        engine::Input& input = engine::Input::of(world);
        for (engine::Vec2 p : points) {
            input.touchDown(0, p);
            input.frameBreak();
            input.touchUp(0, p);
            input.frameBreak();
        }
        frames(2 * static_cast<int>(std::size(points)) + 2);
    };
    // Each hub on one of its activities: it keeps that activity through the touches.
    auto touchHub = [&](auto* hub, const char* path, int id) {
        ASSERT_NE(hub, nullptr) << path;
        touchAll();
        EXPECT_EQ(*below, 0) << path << " let a touch through";
        EXPECT_EQ(hub->curAwardId(), id) << path;
        ui::PanelManager::Instance().ClosePopup(path);
        // A whole second of frames, so that the closed popup and its veil are gone before the next
        // hub or the final check.
        frames(30);
    };
    touchHub(open<AwardPopup>(AwardPopup::kPath, "AwardId", 9), AwardPopup::kPath, 9);
    touchHub(open<ActiveBattlePopup>(ActiveBattlePopup::kPath, "ActiveId", 24), ActiveBattlePopup::kPath, 24);
    // With the hubs gone the same touches reach the screen below.
    touchAll();
    // The counterpart that gives the zeros above their meaning: the same five points do reach the
    // counter when no hub lies over them, so the hubs were what held the touches back.
    EXPECT_EQ(*below, static_cast<int>(std::size(points)));
}

}  // namespace

namespace {

// The notice popup on its shipped template.
using NoticePopup = HubTest;

// Each row opens the popup with a different mix of texts and closes it a different way, then
// requires the object to be gone. That last check also protects the next row, which looks the
// popup up by the same path.
TEST_F(NoticePopup, ShowsItsTextsVerbatimAndClosesEveryWay) {
    // The shared fixture registers the two hubs but not this popup, so the test adds it before
    // showing it.
    features::activities::registerNoticeBoardPopup();
    const std::string root = "UIRoot/PopupCanvas/SevenDayNoticePopup(Clone)";
    struct Case {
        const char* what;
        bool bundle;
        const char* notice;
        const char* title;
        const char* closeBy;  // a path below the popup, or "" for the back key
    };
    const Case cases[] = {
        {"no bundle: an empty frame that the confirm button closes", false, nullptr, nullptr, "/ButtonOk"},
        {"the notice alone: an empty title, closed by the back key", true, "[ff0000]Rules[-]", nullptr, ""},
        {"both texts, closed by the frame's button", true, "Rules", "Title", "frame"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Left empty in the first row. The popup has to open without a bundle and show empty
        // texts, which differs from a bundle that lacks one of the two values.
        core::BundlePtr bundle;
        if (c.bundle) {
            bundle = core::Bundle::create();
            if (c.notice) bundle->setValue("notice", std::string(c.notice));
            if (c.title) bundle->setValue("title", std::string(c.title));
        }
        ui::PanelManager::Instance().ShowPopup(features::activities::NoticeBoardPopup::kPath,
                                               bundle);
        frames(6);
        engine::GameObject* go = engine::GameObject::find(root);
        ASSERT_NE(go, nullptr);
        auto* popup = go->getComponent<features::activities::NoticeBoardPopup>();
        ASSERT_NE(popup, nullptr);
        ASSERT_NE(popup->frame(), nullptr);
        // The label must return the text with its colour marks still in it: "[ff0000]Rules[-]"
        // comes back unchanged.
        EXPECT_EQ(go->findPath("Center/NoticeText")->getComponent<gui::UILabel>()->text(),
                  c.notice ? c.notice : "");
        EXPECT_EQ(popup->frame()->m_textTitle ? popup->frame()->m_textTitle->text() : "",
                  c.title ? c.title : "");
        // Three ways to close share one column. The word "frame" stands for the close button
        // inside the frame, whose object name is read at run time; other non-empty text is a path
        // below the popup; an empty string means the back key, which the popup must report as
        // handled.
        if (std::string(c.closeBy) == "frame") {
            tap(root + "/Center/" + popup->frame()->gameObject()->name() + "/Top/ButtonClose");
            frames(10);
        } else if (*c.closeBy) {
            tap(root + c.closeBy);
            frames(10);
        } else {
            EXPECT_TRUE(popup->onBackKey());
            frames();
        }
        EXPECT_EQ(engine::GameObject::find(root), nullptr);
    }
}

}  // namespace

namespace {

// Runs the text rule by itself, without panels or tables. It shows that an activity with special
// numbers falls back to the plain text when those numbers are absent, while a stage that cannot be
// found gives no text at all.
TEST(ActiveBattleCount, TextByActivity) {
    // Takes the place of the stage table and knows a single entry: stage 205 of chapter 2 is
    // number 5. So the parameters {2, 205} turn into "2", "5" in the text, and {2, 999} gets no
    // answer.
    auto stage = [](int32_t chapter, int32_t stageId) -> std::optional<int32_t> {
        if (chapter == 2 && stageId == 205) return 5;
        return std::nullopt;
    };
    struct Case {
        const char* what;
        int32_t id;
        std::vector<int32_t> params;
        std::optional<features::activities::ActiveCountText> text;
    };
    using T = features::activities::ActiveCountText;
    // The calls pass 2 and 3 as the two counts. The plain text shows both, while the rows for
    // activity 59 show "2" followed by "0", so the second count is not taken from the argument
    // there. Activity 24 needs two parameters for its longer text; with {4} alone it uses the
    // plain one.
    const Case cases[] = {
        {"a plain battle", 3, {}, T{"ActiveBattlePanel_Count", {"2", "3"}}},
        {"the where-go map with its progress", 24, {4, 9}, T{"ActiveBattlePanel_Count_Where", {"4", "9", "2", "3"}}},
        {"the where-go map without it", 24, {4}, T{"ActiveBattlePanel_Count", {"2", "3"}}},
        {"the tower not climbed", 59, {0, 0}, T{"Tower_ActiveBattleItem_None", {"0", "0", "2", "0"}}},
        {"the tower at a stage", 59, {2, 205}, T{"Tower_ActiveBattleItem", {"2", "5", "2", "0"}}},
        {"the tower at a stage the table lacks", 59, {2, 999}, std::nullopt},
        {"the tower without numbers", 59, {}, T{"ActiveBattlePanel_Count", {"2", "0"}}},
    };
    for (const Case& c : cases) {
        const auto got = features::activities::activeCountText(c.id, 2, 3, c.params, stage);
        // Whether there is a text is settled first. When both sides agree that there is none, the
        // row is done and the optional must not be read.
        ASSERT_EQ(got.has_value(), c.text.has_value()) << c.what;
        if (!got) continue;
        EXPECT_EQ(got->key, c.text->key) << c.what;
        EXPECT_EQ(got->args, c.text->args) << c.what;
    }
}

using ActiveBattlePanelTest = HubTest;

// Covers a row from filling to opening: the order by the table's sort although 4 is sent before 3,
// the attempts as they change, the hub opened at the row's own activity, and the refusal under the
// level.
TEST_F(ActiveBattlePanelTest, RowsInSortOrderOpenTheHubOrAnswerWithTheOpenLevel) {
    features::activities::registerActiveBattlePanel();
    list({{4, kNow - 100, kNow + 3600, 1, 2}, {3, kNow - 100, kNow + 3600, 1, 1}, {40}});
    ui::PanelManager::Instance().ChangePanel(features::activities::ActiveBattlePanel::kPath);
    frames(20);
    const auto panels = world.findObjectsOfType<features::activities::ActiveBattlePanel>();
    ASSERT_EQ(panels.size(), 1u);
    features::activities::ActiveBattlePanel* panel = panels.front();
    ASSERT_EQ(panel->rows().size(), 2u) << "only battle activities get a row";
    EXPECT_EQ(panel->rows()[0]->activeId(), 3);
    EXPECT_EQ(panel->rows()[1]->activeId(), 4);
    EXPECT_EQ(panel->rows()[1]->_count->text(), "Attempts: 2/3");
    // Row 1 lies at -160, so rows are laid downwards from 0 with 160 between them.
    EXPECT_FLOAT_EQ(panel->rows()[1]->transform().localPosition().y, -160);
    // The attempts follow the registry.
    list({{4, kNow - 100, kNow + 3600, 1, 0}});
    frames();
    EXPECT_EQ(panel->rows()[1]->_count->text(), "Attempts: 0/3");
    // An open row opens the hub at its activity.
    panel->rows()[1]->OnClick();
    frames(6);
    auto* hubGo = engine::GameObject::find("UIRoot/PopupCanvas/ActiveBattlePopup(Clone)");
    ASSERT_NE(hubGo, nullptr);
    EXPECT_EQ(hubGo->getComponent<ActiveBattlePopup>()->curAwardId(), 4);
    ui::PanelManager::Instance().ClosePopup(ActiveBattlePopup::kPath);
    frames();
    // Below the level: the lock label and a toast with the open level.
    app::PlayerData::Instance().level = 0;
    // Changing the level alone sends nothing. This list makes the panel refill, and the rows are
    // judged against the new level then.
    list({{3}});
    frames();
    EXPECT_FALSE(panel->rows()[0]->IsOpen());
    EXPECT_TRUE(panel->rows()[0]->_LockLabel->gameObject()->activeSelf());
    panel->rows()[0]->OnClick();
    frames();
    EXPECT_EQ(lastToast(), "Inner office opens at Lv.1");
    EXPECT_EQ(engine::GameObject::find("UIRoot/PopupCanvas/ActiveBattlePopup(Clone)"), nullptr);
}

// More rows than the list's window holds scroll inside its clip: a drag on a row moves the list,
// and the rows stay in the window above the home's bottom bar.
TEST_F(ActiveBattlePanelTest, ARowsDragScrollsTheListInItsWindow) {
    features::activities::registerActiveBattlePanel();
    list({{1}, {3}, {4}, {24}, {31}, {33}, {38}, {52}, {59}});
    ui::PanelManager::Instance().ChangePanel(features::activities::ActiveBattlePanel::kPath);
    frames(20);
    const auto panels = world.findObjectsOfType<features::activities::ActiveBattlePanel>();
    ASSERT_EQ(panels.size(), 1u);
    features::activities::ActiveBattlePanel* panel = panels.front();
    ASSERT_GE(panel->rows().size(), 4u);
    // From here on this name hides the fixture's list function, so activities must be sent before
    // this line.
    engine::GameObject* list = panel->gameObject()->findPath("List");
    ASSERT_NE(list, nullptr);
    auto* window = list->getComponent<gui::UIPanel>();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->hasClipping()) << "the rows lie in a clipped window";
    const float before = list->transform().localPosition().y;
    ASSERT_TRUE(engine::drag(*panel->rows()[0]->gameObject(), {0, 200}, 8));
    frames(30);
    // Asks for more than 50 of the 200 units dragged, not for an exact distance, which leaves room
    // for the scroll view's own threshold and settling.
    EXPECT_GT(list->transform().localPosition().y, before + 50) << "the drag on a row scrolled the list";
}

}  // namespace

namespace {

// The award grid has four columns, so rows are the count divided by 4 and rounded up: 9 awards
// take 3 rows and a frame of 3 * 150 = 450. A single short row is shifted to look centred, by 195
// divided by the count in these cases; a full row of four and the grid of nine have no shift.
TEST(AwardGainGrid, CellsRowsLiftAndRowOffset) {
    struct Case {
        int n;
        int rows;
        float lift;
        std::optional<float> parentX;
    };
    for (const Case& c : {Case{1, 1, 0, 195.f}, Case{2, 1, 0, 97.5f}, Case{3, 1, 0, 65.f}, Case{4, 1, 0, std::nullopt},
                          Case{9, 3, 100, std::nullopt}}) {
        const features::activities::GainGrid g = features::activities::gainGrid(c.n);
        EXPECT_EQ(g.rows, c.rows) << c.n;
        EXPECT_FLOAT_EQ(g.frameHeight, 150.f * c.rows) << c.n;
        EXPECT_FLOAT_EQ(g.lift, c.lift) << c.n;
        EXPECT_EQ(g.parentX, c.parentX) << c.n;
    }
    // Columns run from -195 to 195 in steps of 130. Cell 8 opens the third row, so it is back at
    // -195 and two rows down, at -300.
    const features::activities::GainGrid nine = features::activities::gainGrid(9);
    EXPECT_FLOAT_EQ(nine.cells[0].x, -195);
    EXPECT_FLOAT_EQ(nine.cells[3].x, 195);
    EXPECT_FLOAT_EQ(nine.cells[8].x, -195);
    EXPECT_FLOAT_EQ(nine.cells[8].y, -300);
    // The arguments are the number of cards and the index of one of them. The third of three cards
    // lies at 360, the same value the selection popup is checked for below.
    EXPECT_FLOAT_EQ(features::activities::selectCardX(1, 0), 180);
    EXPECT_FLOAT_EQ(features::activities::selectCardX(2, 1), 300);
    EXPECT_FLOAT_EQ(features::activities::selectCardX(3, 2), 360);
    EXPECT_FLOAT_EQ(features::activities::selectCardX(4, 3), 0);
}

using AwardGainPopups = HubTest;

// Five awards go in, with hero experience at index 1. The others keep the cells of their own
// indexes instead of closing up, so item 4 is still the first of the second row, at y -150.
TEST_F(AwardGainPopups, TheGainPopupLeavesAGapForHeroExperienceAndRunsItsCallbackOnClose) {
    features::items::registerItemsComponents();
    features::activities::registerAwardGainPopups();
    std::vector<module_props::PBPropsInfo> props(5);
    for (int i = 0; i < 5; ++i) {
        props[i].set_props_type(2);
        props[i].set_props_id(i == 1 ? features::activities::AwardGainPropPopup::kHeroExpId : 3);
        props[i].set_props_info_id(1001);
        props[i].set_props_num(i + 1);
    }
    int closed = 0;
    auto bundle = core::Bundle::create();
    bundle->setValue("props", props);
    // Wrapped in the popup's own callback type, which is the type it looks for in the bundle; a
    // bare lambda would be stored as a different type.
    bundle->setValue("callback",
                     features::activities::AwardGainPropPopup::FCallBack([&] { ++closed; }));
    ui::PanelManager::Instance().ShowPopup(features::activities::AwardGainPropPopup::kPath, bundle);
    frames(6);
    auto* go = engine::GameObject::find("UIRoot/PopupCanvas/AwardGainPropPopup(Clone)");
    ASSERT_NE(go, nullptr);
    auto* popup = go->getComponent<features::activities::AwardGainPropPopup>();
    EXPECT_EQ(go->findPath("Root/ItemParent/Item1"), nullptr) << "hero experience leaves its cell empty";
    ASSERT_NE(go->findPath("Root/ItemParent/Item4"), nullptr);
    EXPECT_FLOAT_EQ(go->findPath("Root/ItemParent/Item4")->transform().localPosition().y, -150);
    EXPECT_FALSE(go->findPath("Root/CloseText")->activeSelf());
    tap("UIRoot/PopupCanvas/AwardGainPropPopup(Clone)/Root/CloseButton");
    frames(10);
    // Exactly one call after the close button: a callback run both by the tap and by the
    // destruction of the popup would count twice.
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(engine::GameObject::find("UIRoot/PopupCanvas/AwardGainPropPopup(Clone)"), nullptr);
    (void)popup;
}

// The popup reports the drop index that came with the offer, not the card's position. The cards at
// positions 0, 1 and 2 carry 10, 11 and 99, so tapping Card1 must yield 11.
TEST_F(AwardGainPopups, TheSelectionRunsItsCallbackOnlyAfterAChoiceAndTheClose) {
    features::items::registerItemsComponents();
    features::activities::registerAwardGainPopups();
    module_drop::PBMultiDropList offer;
    for (int i = 0; i < 2; ++i) {
        auto* choice = offer.add_drop_list();
        choice->set_drop_index(10 + i);
        auto* prop = choice->mutable_drop_list()->add_props_list();
        prop->set_props_type(i == 0 ? 4 : 5);
        prop->set_props_info_id(1001);
        prop->set_props_num(3);
    }
    offer.add_drop_list()->set_drop_index(99);  // an empty choice: a card left unfilled
    std::vector<int> chosen;
    // Starts as true so that the last check also fails when the callback did not run at all.
    bool openAtCallback = true;
    const std::string path = "UIRoot/PopupCanvas/AwardSelectPopup(Clone)";
    auto bundle = core::Bundle::create();
    bundle->setValue("HeroList", offer);
    bundle->setValue("callback",
                     features::activities::AwardSelectPopup::FCallBackInt([&](int index) {
                         chosen.push_back(index);
                         // Open means that the object is in the scene and the manager still knows
                         // the panel. Both are looked at from inside the callback, because looking
                         // after the frames below could not tell which came first.
                         openAtCallback = engine::GameObject::find(path) != nullptr &&
                                          ui::PanelManager::Instance().CheckPanelBase(
                                              features::activities::AwardSelectPopup::kPath);
                     }));
    ui::PanelManager::Instance().ShowPopup(features::activities::AwardSelectPopup::kPath, bundle);
    frames(8);
    auto* go = engine::GameObject::find(path);
    ASSERT_NE(go, nullptr);
    auto* popup = go->getComponent<features::activities::AwardSelectPopup>();
    ASSERT_EQ(popup->cards().size(), 3u);
    EXPECT_FLOAT_EQ(popup->cards()[2]->transform().localPosition().x, 360);
    // Confirming first only shows the toast; the popup stays.
    popup->confirm();
    frames();
    EXPECT_TRUE(chosen.empty());
    EXPECT_EQ(lastToast(), "Choose one first");
    ASSERT_NE(engine::GameObject::find(path), nullptr);
    tap(path + "/Center/Cards/Card1");
    EXPECT_EQ(popup->selectIndex(), 11);
    EXPECT_TRUE(popup->cards()[1]->chosen());
    EXPECT_FALSE(popup->cards()[0]->chosen());
    tap(path + "/Center/Cards/Card2");
    // Card2 has no award in it. The tap lands but leaves the earlier choice of 11 standing, so it
    // neither becomes the choice nor clears it.
    EXPECT_EQ(popup->selectIndex(), 11) << "an unfilled card cannot be chosen";
    popup->confirm();
    frames(10);
    EXPECT_EQ(chosen, (std::vector<int>{11}));
    EXPECT_FALSE(openAtCallback) << "the popup closes before the callback runs";
}

}  // namespace

namespace {

// Level and power are reached when the player's value is equal or higher, and the earlier state
// plays no part: level 21 closes a battle that was open for a player of 20. Without a condition
// the earlier state is kept as it was.
TEST(ActiveBattleList, UnlockRulesAndThePageHeight) {
    using R = features::activities::ListBattle::ReconmendType;
    struct Case {
        R type;
        int32_t value;
        bool wasOpen;
        bool open;
    };
    // The player: level 20, best power 800.
    for (const Case& c : {Case{R::Level, 20, false, true}, Case{R::Level, 21, true, false}, Case{R::Power, 800, false, true},
                          Case{R::Power, 801, false, false}, Case{R::None, 0, false, false}, Case{R::None, 0, true, true}}) {
        features::activities::ListBattle b{1, c.value, c.type, ""};
        EXPECT_EQ(b.unlocked(20, 800, c.wasOpen), c.open) << static_cast<int>(c.type) << " " << c.value;
    }
    // Taller pages put the list further down; the three heights give -110, -140 and -170.
    EXPECT_FLOAT_EQ(features::activities::listContentY(960), -110);
    EXPECT_FLOAT_EQ(features::activities::listContentY(1048), -140);
    EXPECT_FLOAT_EQ(features::activities::listContentY(1300), -170);
}

using ActiveBattleListPage = HubTest;

// Runs the shipped list page inside the battle hub. Role updates change which battles are
// unlocked, and activity lists change the attempts; the page has to refill on either while it
// stays open.
TEST_F(ActiveBattleListPage, ABattleOpensItsInformationWhileAttemptsAreLeftElseThePurchase) {
    features::activities::registerActiveTemplateList();
    // Drops the templates registered by the fixture too, so templates a test needs, like the gate
    // popup here, have to be registered after this line.
    engine::Templates::clearRegistered();  // the shipped list page instead of the counting one
    auto& protos = config::ProtoManager::Instance();
    protos.setProto(std::make_shared<features::activities::ActiveBattleListConfig>(), true);
    protos.setProto(std::make_shared<app::hero_data::HeroResConfig>(), true);
    // A bare panel with the base component is enough: the test checks which values the page puts
    // in the bundle, not what the real popup does with them.
    engine::Templates::registerTemplate("panels/GateInfoPopup", {{"name", "GateInfoPopup"}, {"layer", 5},
                                                                 {"components", {{{"type", "UIPanel"}}, {{"type", "PanelBase"}}}}});
    std::vector<std::string> entered;
    // Records each request for the purchase as "type/param", so one string comparison covers both
    // values and the vector also shows how many requests were made.
    features::items::ItemEntries::set(features::items::entry::VipBuyInfo, [&](core::BundlePtr b) {
        entered.push_back(std::to_string(b->getValue<int>("type")) + "/" + std::to_string(b->getValue<int>("param")));
    });
    app::PlayerData::Instance().maxPower = 900;
    app::PlayerData::Instance().level = 100;
    list({{3, kNow - 100, kNow + 3600, 1, 2}});
    ActiveBattlePopup* hub = open<ActiveBattlePopup>(ActiveBattlePopup::kPath, "ActiveId", 3);
    ASSERT_NE(hub, nullptr);
    auto* page = dynamic_cast<features::activities::ActiveTemplateList*>(hub->page(3));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->num(), 2);
    EXPECT_EQ(page->gameObject()->findPath("Content/Num")->getComponent<gui::UILabel>()->text(),
              "Attempts: [ffce5f]2[-]/3");
    ASSERT_TRUE(page->item(1) && page->item(2));
    EXPECT_TRUE(page->item(1)->isOpen()) << "level 100 reaches 1";
    EXPECT_TRUE(page->item(2)->isOpen()) << "power 900 reaches 800";
    app::PlayerData::Instance().maxPower = 700;
    // Assigning the player's fields informs nobody. This message is what makes the page judge its
    // battles again, so it follows each change of power in this test.
    core::MsgManager::Instance().SendMsg(core::MsgID::UPDATE_ROLE_BASE_INFO);
    frames();
    EXPECT_FALSE(page->item(2)->isOpen()) << "the role update refills the page";
    // The picture's pulse runs on an open battle only; the locked one's rests at its first scale.
    auto pulse = [&](int i) { return page->item(i)->gameObject()->findPath("Tex")->getComponent<gui::TweenScale>(); };
    ASSERT_TRUE(pulse(1) && pulse(2));
    frames();
    EXPECT_TRUE(pulse(1)->enabled());
    EXPECT_FALSE(pulse(2)->enabled());
    // The tween has to rest at its first scale and not wherever it was when the battle got locked,
    // or the locked picture would stay slightly enlarged.
    EXPECT_EQ(pulse(2)->transform().localScale(), engine::Vec3::one());
    app::PlayerData::Instance().maxPower = 900;
    core::MsgManager::Instance().SendMsg(core::MsgID::UPDATE_ROLE_BASE_INFO);
    frames();
    EXPECT_TRUE(pulse(2)->enabled()) << "unlocked again, it pulses again";
    app::PlayerData::Instance().maxPower = 700;
    core::MsgManager::Instance().SendMsg(core::MsgID::UPDATE_ROLE_BASE_INFO);
    frames();
    // Each battle is named from the battle table, and its item is where the guide points for it.
    for (auto [i, id, name] : {std::tuple{1, 10101, "At the gate"}, std::tuple{2, 10102, "The inner courtyard"},
                               std::tuple{3, 10201, "Eternal Spring"}}) {
        ASSERT_NE(page->item(i), nullptr) << i;
        engine::GameObject* label = page->item(i)->gameObject()->findPath("Name");
        ASSERT_NE(label, nullptr) << i;
        EXPECT_EQ(label->getComponent<gui::UILabel>()->text(), name);
        EXPECT_EQ(ui::ButtonBase::GetBtn("active_bttle_" + std::to_string(id)), page->item(i)->gameObject()) << id;
    }
    page->onItemClick(10101);
    frames();
    ui::PanelBase* gate = ui::PanelManager::Instance().CheckPanelBase("panels/GateInfoPopup");
    ASSERT_NE(gate, nullptr);
    // The gate popup gets the battle, the attempts left (2 from the list) and the base count (3
    // from the table), all under keys and types that have to match exactly.
    EXPECT_EQ(gate->bundle()->getValue<int32_t>("BattleId"), 10101);
    EXPECT_EQ(gate->bundle()->getValue<int32_t>("BattleType"), 2);
    EXPECT_EQ(gate->bundle()->getValue<int32_t>("BattleNum"), 2);
    EXPECT_EQ(gate->bundle()->getValue<int32_t>("BattleBaseNum"), 3);
    ui::PanelManager::Instance().ClosePopup("panels/GateInfoPopup");
    frames();
    // No attempts left: the page refills and a choice asks for the purchase instead.
    list({{3, kNow - 100, kNow + 3600, 1, 0}});
    frames();
    EXPECT_EQ(page->gameObject()->findPath("Content/Num")->getComponent<gui::UILabel>()->text(),
              "Attempts: [fedab4]0[-]/3");
    page->onItemClick(10101);
    frames();
    EXPECT_EQ(ui::PanelManager::Instance().CheckPanelBase("panels/GateInfoPopup"), nullptr);
    EXPECT_EQ(entered, (std::vector<std::string>{"40/3"}));
    // The entry holds a reference to the local vector above, so it must be removed before the test
    // returns.
    features::items::ItemEntries::clear();
}

}  // namespace

namespace {

using Checker = features::activities::ActiveIconChecker;

// Tests the time rules on fixed numbers, mostly at their borders. The quiz shows from exactly
// 300000 ms before its start, not 1 ms earlier, and is over once its end equals the current time.
TEST(ActiveIconRules, QuizWindowWholeDateAndSingleArena) {
    const int64_t start = kNowMs + 300000;
    EXPECT_TRUE(Checker::examDue(start, start + 3600000, kNowMs)) << "shows at exactly five minutes";
    EXPECT_FALSE(Checker::examDue(start + 1, start + 3600000, kNowMs));
    EXPECT_FALSE(Checker::examDue(kNowMs - 7200000, kNowMs, kNowMs)) << "ended";
    // The world boss's day is the whole local date: the same day of another month is not it.
    EXPECT_TRUE(Checker::sameLocalDate(kNow, kNowMs));
    // Goes back 31 days, which gives the same day number in a neighbouring month of 31 days, so a
    // comparison by day alone would wrongly accept it.
    EXPECT_FALSE(Checker::sameLocalDate(kNow - 31 * 86400, kNowMs));
    const int32_t n = kNow;
    // With two numbers the first is the start and the second the end, in seconds, and the arena is
    // due from 900 s before the start. A single number is refused, while none or three are
    // accepted without a test of time.
    EXPECT_FALSE(Checker::singleArenaDue({n}, kNowMs)) << "one number: never";
    EXPECT_TRUE(Checker::singleArenaDue({n + 900, n + 10}, kNowMs)) << "from 900 s before the start";
    EXPECT_FALSE(Checker::singleArenaDue({n + 901, n + 10}, kNowMs));
    EXPECT_FALSE(Checker::singleArenaDue({n - 100, n - 1}, kNowMs)) << "after the end";
    EXPECT_TRUE(Checker::singleArenaDue({}, kNowMs)) << "no numbers: no time test";
    EXPECT_TRUE(Checker::singleArenaDue({1, 2, 3}, kNowMs));
}

using ActiveIcons = HubTest;

// Begins with nothing due, then makes two checks due at once, then one. After each call the icon
// must match the returned kind.
TEST_F(ActiveIcons, TheFirstDueCheckWinsAndReplacesTheIcon) {
    features::activities::installActiveIconChecker();
    // Sets the game's clock to the same moment the windows below are built around.
    core::TimeUtil::init(kNowMs);
    engine::GameObject* root = engine::GameObject::create("IconRoot");
    Checker& checker = Checker::Instance();
    EXPECT_EQ(checker.CreateIcon(root), Checker::EActiveType::None);
    EXPECT_EQ(checker.iconObj(), nullptr);
    // The quiz in four minutes and the guild match under way: the quiz comes first.
    module_core::PBMsgActiveListNotify notify;
    // Built by hand because list() cannot carry parameters, and the guild match is judged by them:
    // it gets a 3 and a time, and no start or end.
    auto* quiz = notify.add_active_list();
    quiz->set_active_id(56);
    quiz->set_open(1);
    quiz->set_start_time(kNow + 240);
    quiz->set_end_time(kNow + 3600);
    auto* match = notify.add_active_list();
    match->set_active_id(53);
    match->set_open(1);
    match->add_param(3);
    match->add_param(kNow + 60);
    features::activities::ActiveData::Instance().RefreshData(notify);
    EXPECT_EQ(checker.CreateIcon(root), Checker::EActiveType::Exam);
    engine::GameObject* first = checker.iconObj();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->findPath("Text")->getComponent<gui::UILabel>()->text(), "Quiz soon");
    // The quiz ends: the guild match's icon replaces it.
    list({{56, kNow - 7200, kNow - 1}});
    EXPECT_EQ(checker.CreateIcon(root), Checker::EActiveType::GuildMatch);
    // No frame has run since the call, so the old icon has to be off its parent by the time
    // CreateIcon returns.
    EXPECT_EQ(root->transform().childCount(), 1) << "one icon at a time";
    EXPECT_EQ(checker.iconObj()->findPath("Text")->getComponent<gui::UILabel>()->text(), "Match on");
    // Logout drops it.
    app::runLogoutHooks(app::LogoutStage::Caches);
    EXPECT_EQ(checker.nowActive(), Checker::EActiveType::None);
    EXPECT_EQ(checker.iconObj(), nullptr);
}

}  // namespace

namespace {

using ActiveTabStrip = HubTest;

// Steps and clicks share the same limits: a target outside the tabs or a disabled tab leaves the
// index alone. A refused step does not jump on to the next enabled tab either.
TEST_F(ActiveTabStrip, ChoicesStayWithinTheTabsAndSkipDisabledOnes) {
    features::activities::registerActiveTabWnd();
    // The pattern for one tab. The strip makes Tab0, Tab1 and so on from it and switches the three
    // marks by name, so they begin inactive under exactly these names.
    nlohmann::json tab = {{"name", "Tab"}, {"layer", 5},
                          {"components", {{{"type", "ActiveTabItem"}}, {{"type", "BoxCollider"}, {"size", {100, 100, 0}}}}},
                          {"children", {{{"name", "Select"}, {"layer", 5}, {"active", false}},
                                        {{"name", "RedDot"}, {"layer", 5}, {"active", false}},
                                        {{"name", "Finish"}, {"layer", 5}, {"active", false}}}}};
    engine::Templates::registerTemplate(
        "test/TabStrip", {{"name", "TabStrip"}, {"layer", 5}, {"components", {{{"type", "ActiveTabWnd"}}}},
                          {"children", {{{"name", "Panel"}, {"layer", 5}, {"children", {{{"name", "DragRoot"}, {"layer", 5}, {"children", {tab}}}}}}}}});
    engine::GameObject* go = engine::Templates::instantiate("test/TabStrip");
    ASSERT_NE(go, nullptr);
    auto* strip = go->getComponent<features::activities::ActiveTabWnd>();
    std::vector<int32_t> changes;
    // Set before the data, since the first choice made while filling is reported as well: that is
    // the 0 at the head of the expected changes.
    strip->changeCallback = [&](int32_t i) { changes.push_back(i); };
    using S = features::activities::UIIconChangeData::Status;
    strip->initData({{0, "Day 1", S::Finished, true}, {1, "Day 2", S::Dot, false}, {2, "Day 3", S::Dot, true}});
    ASSERT_EQ(strip->count(), 3u);
    EXPECT_EQ(strip->Index(), 0);
    EXPECT_TRUE(go->findPath("Panel/DragRoot/Tab0/Finish")->activeSelf());
    EXPECT_TRUE(go->findPath("Panel/DragRoot/Tab2/RedDot")->activeSelf());
    strip->selectItem(-1);
    EXPECT_EQ(strip->Index(), 0) << "nothing left of the first";
    // The argument is a step from the current tab, not an index: 1 from tab 0 leads to tab 1,
    // which is disabled, so the strip stays at 0.
    strip->selectItem(1);
    EXPECT_EQ(strip->Index(), 0) << "a disabled tab cannot be chosen";
    go->findPath("Panel/DragRoot/Tab1")
        ->getComponent<features::activities::ActiveTabItem>()
        ->onClick();
    EXPECT_EQ(strip->Index(), 0);
    go->findPath("Panel/DragRoot/Tab2")
        ->getComponent<features::activities::ActiveTabItem>()
        ->onClick();
    EXPECT_EQ(strip->Index(), 2);
    strip->selectItem(1);
    EXPECT_EQ(strip->Index(), 2) << "nothing right of the last";
    // Two reports in all: the initial choice and the click on tab 2. The refused steps and the
    // refused click on Tab1 reported nothing.
    EXPECT_EQ(changes, (std::vector<int32_t>{0, 2}));
    EXPECT_TRUE(go->findPath("Panel/DragRoot/Tab2/Select")->activeSelf());
    EXPECT_FALSE(go->findPath("Panel/DragRoot/Tab0/Select")->activeSelf());
    // The scroll: a tab left of the view comes back, one past half the panel moves in.
    EXPECT_EQ(features::activities::ActiveTabWnd::scrollTarget(-300, 0, 100, 400, 1),
              std::optional<float>(-100));
    EXPECT_EQ(features::activities::ActiveTabWnd::scrollTarget(0, 0, 100, 400, 1), std::nullopt);
    // In a panel of 250, tab 3 runs from 300 to 400, so the strip moves by 250 - 400 = -150 and
    // the tab ends at the right edge.
    EXPECT_EQ(features::activities::ActiveTabWnd::scrollTarget(0, 0, 100, 250, 3),
              std::optional<float>(-150));
}

}  // namespace

namespace {

// Hero cards for the award rows: named after the hero id they show; items through the item
// maker.
class NamedHeroCard : public ui::CardBase {
public:
    int32_t heroId = 0;
    // The ladder rows take their caption from here, so a caption beginning with "Hero" shows that
    // the name came from the card and not from the item table.
    std::string CardName() const override { return "Hero " + std::to_string(heroId); }
    static void describe(engine::Fields& f) { ui::CardBase::describe(f); }
};

// Replaces just the making of hero cards; item cards keep the behaviour of the base class, so a
// row can hold both kinds.
class RowCardMaker : public features::items::ItemCardMaker {
public:
    ui::CardBase* newSmallHeroCard() override {
        return engine::GameObject::create("HeroCard")->addComponent<NamedHeroCard>();
    }
    void setHeroId(ui::CardBase& card, int32_t id) override {
        // The maker is handed cards by their base type. One that is not a NamedHeroCard is left
        // alone.
        if (auto* named = dynamic_cast<NamedHeroCard*>(&card)) named->heroId = id;
    }
};

// Adds the tables, components and card maker of the platform pages to the hub fixture, whose
// constructor has already loaded the configuration these tables read.
class CoolPlatformPage : public HubTest {
protected:
    CoolPlatformPage() {
        features::activities::registerCoolPlatformComponents();
        features::items::registerItemsComponents();
        engine::ComponentTypes::add<NamedHeroCard>("NamedHeroCard");
        ui::CardCreater::install(std::make_shared<RowCardMaker>());
        auto& protos = config::ProtoManager::Instance();
        protos.setProto(std::make_shared<features::activities::ActiveCoolpltaformBattleConfig>(),
                        true);
        protos.setProto(std::make_shared<features::activities::QltAwardDescriptionConfig>(), true);
        protos.setProto(
            std::make_shared<features::activities::ActiveChallengeAwardDescriptionConfig>(), true);
        protos.setProto(std::make_shared<app::hero_data::HeroResConfig>(), true);
        protos.setProto(std::make_shared<features::items::ItemConfig>(), true);
        engine::Templates::registerTemplate("panels/GateInfoPopup", {{"name", "GateInfoPopup"}, {"layer", 5},
                                                                     {"components", {{{"type", "UIPanel"}}, {{"type", "PanelBase"}}}}});
    }
    // Opens the battle hub at the activity and returns its page. Null stands for no hub, no page
    // or a page of another class, so one assertion in the test covers the three.
    features::activities::ActiveCoolPlatform* openPage(int id) {
        ActiveBattlePopup* hub = open<ActiveBattlePopup>(ActiveBattlePopup::kPath, "ActiveId", id);
        return hub ? dynamic_cast<features::activities::ActiveCoolPlatform*>(hub->page(id))
                   : nullptr;
    }
    static std::string text(const engine::Ref<gui::UILabel>& label) { return label ? label->text() : "<none>"; }
};

// An activity without a battle gives -1, which callers must check before starting anything. The
// ladder keeps the order of its table rows, so "11-20" stays last.
TEST_F(CoolPlatformPage, TheTablesAnswerByActivityAndKeepTheLadderInTableOrder) {
    auto& protos = config::ProtoManager::Instance();
    auto battles = protos.getProto<features::activities::ActiveCoolpltaformBattleConfig>();
    ASSERT_TRUE(battles);
    EXPECT_EQ(battles->getBattleId(31), 3101);
    EXPECT_EQ(battles->getBattleId(32), 3201);
    EXPECT_EQ(battles->getBattleId(77), -1);
    auto ladder =
        protos.getProto<features::activities::QltAwardDescriptionConfig>()->getAllAwardData();
    ASSERT_EQ(ladder.size(), 3u);
    EXPECT_EQ(ladder[0].RoundNum, "1-5");
    EXPECT_EQ(ladder[2].RoundNum, "11-20");
}

// Goes through the conditions of the start button one at a time: attempts left, none left, and
// attempts left but no battle to start.
TEST_F(CoolPlatformPage, TheStartGoesThroughTheBattleInformationWhileAttemptsAreLeft) {
    app::PlayerData::Instance().power = 4321;
    list({{31, kNow - 100, kNow + 3600, 1, 2}, {32, kNow - 100, kNow + 3600, 1, 0}});
    features::activities::ActiveCoolPlatform* page = openPage(31);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->battleId, 3101);
    EXPECT_EQ(text(page->_num), "Attempts: [ffce5f]2[-]/3");
    EXPECT_NE(text(page->_zhanli).find("4321"), std::string::npos) << text(page->_zhanli);
    EXPECT_EQ(text(page->_promisebtnText), "Hold the platform") << "the caption as it stands";
    EXPECT_EQ(text(page->_topTips), "Survive as many rounds as you can.");
    EXPECT_TRUE(page->startEnabled());
    ASSERT_TRUE(engine::tap(*page->_promiseBtn));
    frames();
    ui::PanelBase* gate = ui::PanelManager::Instance().CheckPanelBase("panels/GateInfoPopup");
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->bundle()->getValue<int32_t>("BattleId"), 3101);
    EXPECT_EQ(gate->bundle()->getValue<int32_t>("BattleType"), 2);
    EXPECT_EQ(gate->bundle()->getValue<int32_t>("BattleNum"), 2);
    // The value must be asked for with the exact type the page stored, a shared pointer to a
    // function taking an int32_t.
    EXPECT_TRUE(gate->bundle()->getValue<std::shared_ptr<std::function<void(int32_t)>>>("fightCall"));
    ui::PanelManager::Instance().ClosePopup("panels/GateInfoPopup");
    frames();

    // A refresh that names another activity leaves the page; its own refreshes it.
    list({{32, kNow - 100, kNow + 3600, 1, 0}});
    frames();
    EXPECT_EQ(page->mNum, 2) << "a refresh of 32 only";
    list({{31, kNow - 100, kNow + 3600, 1, 0}});
    frames();
    EXPECT_EQ(page->mNum, 0);
    EXPECT_FALSE(page->startEnabled()) << "no attempts: the button is off";
    EXPECT_EQ(page->_openStateTex->color().r, 1.f);
    EXPECT_EQ(page->_openStateTex->color().g, 0.f);
    // Calls the handler past the disabled button, which shows that the handler checks the attempts
    // itself.
    page->OnPromiseBtnClick();
    frames();
    EXPECT_EQ(ui::PanelManager::Instance().CheckPanelBase("panels/GateInfoPopup"), nullptr);

    // Without a battle for the activity nothing starts even with attempts left.
    list({{31, kNow - 100, kNow + 3600, 1, 3}});
    frames();
    // Set after the frames, so the refresh with 3 attempts is over and the missing battle is the
    // one reason left to refuse.
    page->battleId = features::activities::ActiveCoolPlatform::kNoBattle;
    page->OnPromiseBtnClick();
    frames();
    EXPECT_EQ(ui::PanelManager::Instance().CheckPanelBase("panels/GateInfoPopup"), nullptr);
}

// Activities 31 and 32 use the same template, so their objects would share one name and a path
// could find just one of them. The page made first keeps the plain name and the later one gets its
// id added.
TEST_F(CoolPlatformPage, TwoPagesOfOneTemplateEachHaveAPathOfTheirOwn) {
    list({{31, kNow - 100, kNow + 3600, 1, 1}, {32, kNow - 100, kNow + 3600, 1, 1}});
    ActiveBattlePopup* hub = open<ActiveBattlePopup>(ActiveBattlePopup::kPath, "ActiveId", 31);
    ASSERT_NE(hub, nullptr);
    const std::string root = "UIRoot/PopupCanvas/ActiveBattlePopup(Clone)/";
    tap(root + "Strip/AwardPanel/IconRoot/AwardIcon32");
    frames();
    ASSERT_NE(hub->pageObject(31), nullptr);
    ASSERT_NE(hub->pageObject(32), nullptr);
    EXPECT_EQ(hub->pageObject(31)->name(), "ActiveCoolPlatform(Clone)");
    EXPECT_EQ(hub->pageObject(32)->name(), "ActiveCoolPlatform(Clone)_32") << "the later page carries its activity";
    EXPECT_EQ(engine::GameObject::find(root + "Pages/ActiveCoolPlatform(Clone)_32"), hub->pageObject(32));
}

// The shadow's place and size are set for activity 32 by the page itself. The award button must
// open the ladder of this activity: a single row by damage, not the three rows by rounds that 31
// has.
TEST_F(CoolPlatformPage, TheChallengeMovesItsShadowAndTheAwardButtonOpensItsLadder) {
    list({{31, kNow - 100, kNow + 3600, 1, 1}, {32, kNow - 100, kNow + 3600, 1, 1}});
    features::activities::ActiveCoolPlatform* page = openPage(32);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->_roleShadow->transform().localPosition().x, 30.f);
    EXPECT_EQ(page->_roleShadow->transform().localPosition().y, -254.f);
    EXPECT_EQ(page->_roleShadow->width(), 352);
    EXPECT_EQ(page->_roleShadow->height(), 146);
    ASSERT_TRUE(engine::tap(*page->_awardDescription));
    frames(6);
    auto* go = engine::GameObject::find("UIRoot/PopupCanvas/AwardDescriptionPopup(Clone)");
    ASSERT_NE(go, nullptr);
    auto* popup = go->getComponent<features::activities::AwardDescriptionPopup>();
    ASSERT_EQ(popup->rows().size(), 1u);
    EXPECT_EQ(text(popup->rows()[0]->_round), "Damage 10000");
}

// Runs the popup for 31, where the rows are checked one by one, and then for 77, where it must
// open with no rows. The id 77 comes last because its branch leaves the loop.
TEST_F(CoolPlatformPage, LadderRowsKeepTableOrderAndShowEachAwardByItsType) {
    for (int id : {31, 77}) {
        auto bundle = core::Bundle::create();
        bundle->setValue("activeBattleId", id);
        ui::PanelManager::Instance().ShowPopup(features::activities::AwardDescriptionPopup::kPath,
                                               bundle);
        frames(6);
        auto* go = engine::GameObject::find("UIRoot/PopupCanvas/AwardDescriptionPopup(Clone)");
        ASSERT_NE(go, nullptr);
        auto* popup = go->getComponent<features::activities::AwardDescriptionPopup>();
        if (id == 77) {
            EXPECT_TRUE(popup->rows().empty()) << "other ids show no rows";
            break;
        }
        const auto& rows = popup->rows();
        ASSERT_EQ(rows.size(), 3u);
        for (std::size_t i = 0; i < rows.size(); ++i)
            EXPECT_FLOAT_EQ(rows[i]->transform().localPosition().y, -static_cast<float>(i) * popup->mItemSize.y);
        EXPECT_EQ(text(rows[0]->_round), "\u00b7round 1-5");
        // Row 0: one item award, the second award's count 0 hides it.
        EXPECT_TRUE(rows[0]->card(1));
        EXPECT_FALSE(rows[0]->card(2));
        EXPECT_FALSE(rows[0]->_award2NameCount->gameObject()->activeSelf());
        EXPECT_FALSE(rows[0]->_award2IconRoot->gameObject()->activeSelf());
        EXPECT_FALSE(rows[0]->_award1IconSprite->gameObject()->activeSelf()) << "the card replaces the sprite";
        EXPECT_EQ(rows[0]
                      ->_award1IconRoot->gameObject()
                      ->getComponent<features::activities::ActiveQltAwardTip>()
                      ->getItemId(),
                  10001);
        // Row 2: the hero award is a hero card named by the hero, not by the item table.
        ASSERT_TRUE(rows[2]->card(2));
        EXPECT_NE(dynamic_cast<NamedHeroCard*>(rows[2]->card(2)), nullptr);
        // The two literals join into "Hero 10011": the card's name, "Hero 1001", followed directly
        // by the count 1.
        EXPECT_EQ(text(rows[2]->_award2NameCount), "Hero 1001" "1");
        EXPECT_FLOAT_EQ(rows[2]->card(2)->transform().localScale().x, 0.5f);
        EXPECT_FALSE(popup->_awardItem->gameObject()->activeSelf()) << "the row template is hidden";
        ui::PanelManager::Instance().ClosePopup(features::activities::AwardDescriptionPopup::kPath);
        frames(4);
    }
}

}  // namespace

namespace {

using ActiveDisplayTable = HubTest;

// Uses a table of its own, made here and not handed to the manager, so its cache starts empty and
// the first lookup really reads the row.
TEST_F(ActiveDisplayTable, ARecordComesWithItsPicturePathAndAMissIsNotKept) {
    auto table = std::make_shared<features::activities::ActiveDisplayConfig>();
    auto row = table->getActiveDisplayConfigData(1);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->activetex(), "active/textures/act_sign");
    EXPECT_EQ(row->activedesc(), "Sign in every day.");
    // Compares pointers and not contents: the second lookup must return the same record. A row
    // read again with equal values would fail.
    EXPECT_EQ(table->getActiveDisplayConfigData(1), row) << "served from the cache";
    EXPECT_EQ(table->getActiveDisplayConfigData(999), nullptr);
}

}  // namespace
