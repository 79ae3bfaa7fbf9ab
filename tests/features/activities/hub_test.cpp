// The two icon-strip hubs on their shipped templates over the shipped sample tables, with the
// registry fed by activity lists on a driven server clock: which award opens first, icons in
// the table's sort order, pages made once, hidden by scale and dropped with their activity,
// taps and arrows through hit testing, the slide guard, the lock rules of each hub, and the
// table conversions and the strip's scroll as tables.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "config/module_unlock_config.h"
#include "config/proto_manager.h"
#include "core/msg_manager.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/services.h"
#include "engine/subscription.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/activities/active_battle_popup.h"
#include "features/activities/active_data.h"
#include "features/activities/award_popup.h"
#include "gui/ui_root.h"
#include "testing/client/client_fixture.h"
#include "testing/clock/fake_clock.h"
#include "gui/label.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/screen_shot.h"
#include "ui/framework/ui_config.h"
#include "ui/widgets/register_controls.h"

namespace {

using features::ActiveBattlePopup;
using features::AwardConfig;
using features::AwardPopup;
using features::HubIcon;
using features::IconStripHub;

constexpr int64_t kNowMs = 1'700'000'000'000LL;
constexpr int32_t kNow = static_cast<int32_t>(kNowMs / 1000);

// A page that counts its set-ups.
class CountingAwardPage : public features::AwardTemplateBase {
public:
    int setups = 0;
    int awardId = 0;
    bool effect = false;
    void setData(const AwardPopup::AwardClass& info) override {
        ++setups;
        awardId = info.awardId;
    }
    void showFirstChargeEffect(bool show) override { effect = show; }
    static void describe(engine::Fields& f) { HubPage::describe(f); }
};

class CountingActivePage : public features::ActiveTemplateBase {
public:
    int setups = 0;
    void setData(const features::ActiveClass&) override { ++setups; }
    static void describe(engine::Fields& f) { HubPage::describe(f); }
};

class HubTest : public ::testing::Test {
protected:
    HubTest() : clock(kNowMs) {
        gui::registerComponents();
        ui::registerFrameworkComponents();
        ui::registerControlComponents();
        testclient::buildUiRoot(world, m_subs, "hub test");
        features::registerActiveBattleHub();
        features::registerAwardHub();
        engine::ComponentTypes::add<CountingAwardPage>("CountingAwardPage");
        engine::ComponentTypes::add<CountingActivePage>("CountingActivePage");
        // Pages for three award kinds and two activity kinds; the others have none.
        for (const char* page : {"panels/award/AwardTemplateLevel", "panels/award/ActiveNewHandGift",
                                 "panels/award/AwardTemplateMonthCard"})
            pageTemplate(page, "CountingAwardPage");
        for (const char* page : {"panels/activeBattle/ActiveTemplateList", "panels/activeBattle/ActiveWhereGoMap"})
            pageTemplate(page, "CountingActivePage");
        EXPECT_TRUE(testclient::loadShippedConfig(world, m_folder));
        testclient::loadShippedTexts();
        auto& protos = config::ProtoManager::Instance();
        protos.setProto(std::make_shared<AwardConfig>(), true);
        protos.setProto(std::make_shared<features::ActiveBattleConfig>(), true);
        protos.setProto(std::make_shared<config::ModuleUnlockConfig>(), true);
        app::PlayerData::Instance().level = 100;
        ui::ScreenShot::setShotable(false);
    }
    ~HubTest() override {
        m_subs.reset();
        engine::resetAllServices();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    static void pageTemplate(const std::string& path, const char* component) {
        engine::Templates::registerTemplate(
            path, {{"name", path.substr(path.rfind('/') + 1)},
                   {"layer", 5},
                   {"components", {{{"type", "UIPanel"}}, {{"type", component}}}}});
    }
    // Sends a list: each activity open now (window around now), or with the window given.
    struct Act {
        int id;
        int32_t start = kNow - 100;
        int32_t end = kNow + 3600;
        int open = 1;
        int red = 0;
    };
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
        features::ActiveData::Instance().RefreshData(notify);
    }
    void frames(int n = 4) {
        for (int i = 0; i < n; ++i) world.step(1.0 / 30);
    }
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
    static std::string lastToast() {
        const auto toasts = ui::ToastManager::Instance().toasts();
        return toasts.empty() ? std::string() : toasts.front()->getComponent<ui::ToastTemplate>()->mTextContent->text();
    }
    static bool shown(engine::GameObject* page) { return page && page->transform().localScale().x == 1.f; }
    void tap(const std::string& path) {
        std::string error;
        EXPECT_TRUE(testclient::runScript(world, "tap " + path + "\nwait 3\n", error)) << error;
    }
    static std::string awardIconPath(int id) {
        return "UIRoot/PopupCanvas/AwardPopup(Clone)/Strip/AwardPanel/IconRoot/AwardIcon" + std::to_string(id);
    }

    testkit::FakeClock clock;
    engine::LogCapture log;
    engine::World world;
    engine::Subscriptions m_subs;

private:
    std::filesystem::path m_folder = [] {
        static std::atomic<int> counter{0};
        return std::filesystem::temp_directory_path() /
               ("vermilion-hubs-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    }();
};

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
    EXPECT_EQ(AwardConfig::getAwardTemplateName(AwardConfig::AwardType::ChrismasTree), "");
    EXPECT_EQ(AwardConfig::getAwardTemplateName(AwardConfig::AwardType::FairTemple), "");
    EXPECT_EQ(AwardConfig::getAwardTemplateName(AwardConfig::AwardType::LuckyWheel), "");
    EXPECT_EQ(AwardConfig::getAwardTemplateName(AwardConfig::AwardType::Cornucopia), "AwardTemplateCornucopia");
    EXPECT_EQ(features::ActiveBattleConfig::getActiveTemplateName(32), "ActiveCoolPlatform");
    EXPECT_EQ(features::ActiveBattleConfig::getActiveTemplateName(29), "");
}

TEST(IconStripScroll, TargetsKeepTheChosenIconInView) {
    // Icons of 120 in a 520 clip, the strip starting at -205.
    struct Case {
        float x;
        int sort;
        std::optional<float> target;
    };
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
        if (t && c.target) {
            EXPECT_FLOAT_EQ(*t, *c.target) << c.x << " " << c.sort;
        }
    }
}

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
        AwardPopup* hub = open<AwardPopup>(AwardPopup::kPath, c.key, c.asked);
        ASSERT_NE(hub, nullptr);
        EXPECT_EQ(iconIds(*hub), (std::vector<int>{8, 27, 9, 37}));
        EXPECT_EQ(hub->curAwardId(), c.shown);
        EXPECT_TRUE(shown(hub->shownPage()) || hub->pageObject(c.shown) == nullptr);
        // Four awards: the strip starts at -205.
        EXPECT_FLOAT_EQ(hub->iconRoot()->localPosition().x, AwardPopup::kFewIconsX);
        // A not-yet-running award shows the lock sprite but its icon stays choosable.
        EXPECT_EQ(hub->icon(27)->shownSprite(), HubIcon::kLockSprite);
        ui::PanelManager::Instance().ClosePopup(AwardPopup::kPath);
        frames();
    }
}

TEST_F(HubTest, AwardPagesAreMadeOnceHiddenByScaleAndDroppedWithTheirAward) {
    list({{8}, {9}, {37}});
    AwardPopup* hub = open<AwardPopup>(AwardPopup::kPath);
    ASSERT_NE(hub, nullptr);
    ASSERT_EQ(hub->curAwardId(), 8);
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
    ui::ScreenShot::setShotable(true);
    list({{8}, {9}, {37}});
    AwardPopup* hub = open<AwardPopup>(AwardPopup::kPath);
    ASSERT_NE(hub, nullptr);
    HubIcon* nine = hub->icon(9);
    HubIcon* last = hub->icon(37);
    ASSERT_TRUE(nine && last);
    EXPECT_TRUE(hub->onAwardClick(*nine, true));
    EXPECT_TRUE(hub->setDataing());
    EXPECT_FLOAT_EQ(hub->pageObject(9)->transform().localPosition().x, IconStripHub::kSlideX);
    EXPECT_FALSE(hub->onAwardClick(*last, true)) << "a slide blocks the next choice";
    frames(12);
    EXPECT_FALSE(hub->setDataing());
    EXPECT_FLOAT_EQ(hub->pageObject(9)->transform().localPosition().x, 0);
    EXPECT_FALSE(shown(hub->pageObject(8)));
    EXPECT_TRUE(shown(hub->pageObject(9)));
}

TEST_F(HubTest, LockRulesDifferBetweenTheHubsAndIconsFollowTheRegistryOnEveryFill) {
    // 8 runs, 9 ended: the award hub opens 9's page anyway.
    list({{8}, {9, kNow - 7200, kNow - 3600}});
    AwardPopup* awards = open<AwardPopup>(AwardPopup::kPath);
    ASSERT_NE(awards, nullptr);
    EXPECT_TRUE(awards->onAwardClick(*awards->icon(9), true));
    EXPECT_NE(awards->pageObject(9), nullptr);
    // 9 opens again while the hub is open: its lock sprite goes at the next fill.
    EXPECT_EQ(awards->icon(9)->shownSprite(), HubIcon::kLockSprite);
    list({{9}});
    frames();
    EXPECT_NE(awards->icon(9)->shownSprite(), HubIcon::kLockSprite);
    ui::PanelManager::Instance().ClosePopup(AwardPopup::kPath);
    frames();

    // The battle hub refuses a running-out activity with its opening times.
    list({{3}, {4, kNow - 7200, kNow - 3600}});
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
    EXPECT_EQ(hub->page(24), nullptr);
    EXPECT_TRUE(shown(hub->pageObject(3)));
    list({{24}});
    frames();
    hub->onAwardClick(*hub->icon(24), true);
    EXPECT_FALSE(shown(hub->pageObject(3)));
    // A refresh that moves the choice without a tap hides the page shown before.
    list({{24, kNow - 100, kNow + 3600, -1}});
    frames();
    int visible = 0;
    for (int id : {3, 4, 24}) visible += shown(hub->pageObject(id)) ? 1 : 0;
    EXPECT_EQ(visible, 1);
}

}  // namespace
