// The HUD's VIP fields, silver pulse, stamina tip and portrait, from its shipped template.
#include <gtest/gtest.h>

#include <filesystem>

#include "assets/textures/texture_loader.h"
#include "core/msg_id.h"
#include "core/qm_time.h"
#include "core/time_util.h"
#include "engine/filesystem.h"
#include "engine/render/texture.h"
#include "engine/services.h"
#include "engine/web_request.h"
#include "features/heroes/hero_photo.h"
#include "gui/label.h"
#include "gui/tweens.h"
#include "fake_dot_sources.h"
#include "home_screens_fixture.h"
#include "platform/plat_form_interface.h"
#include "platform/platform_services.h"
#include "features/home/home_least_forms.h"
#include "features/home/red_dot_manager.h"
#include "protocol/module_hero.pb.h"
#include "ui/widgets/ui_widget_polygon_clip.h"

namespace {

namespace fs = std::filesystem;
using core::MsgID;
using features::home::BaseUIPanel;

class HudFieldsTest : public hometest::HomeScreensTest {
protected:
    HudFieldsTest() {
        folder = fs::temp_directory_path() /
                 ("vermilion-hud-fields-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        previousData = engine::FileSystem::dataFolder();
        engine::FileSystem::setDataFolder(folder);
    }
    ~HudFieldsTest() override {
        engine::resetAllServices();
        if (auto* facade = platform::PlatFormInterface::existing())
            engine::destroyNow(facade->gameObject());
        engine::resetAllServices();
        engine::FileSystem::setDataFolder(previousData);
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // The player shows an uploaded photo of server 12, role 34, face version 7.
    void ownPhoto() {
        app::PlayerData& p = app::PlayerData::Instance();
        p.isPhotoDataOpen = true;
        p.roleId = 34;
        p.Face_Version = 7;
        platform::PlatFormInterface::Instance().setServerId(12);
    }
    static void writePicture(const fs::path& path, int w, int h) {
        fs::create_directories(path.parent_path());
        ASSERT_TRUE(engine::FileSystem::writeBytes(path, engine::Texture2D(w, h).encodeToPNG()));
    }
    // The download address of photos: a folder of this test.
    void photoAddress() {
        core::LanguageUtil::clearInstance();
        core::LanguageUtil::Init("PhotoUrl = file://" + (folder / "remote").string() + "/{0}-{1}-{2}.png\n");
    }
    int shownWidth() {
        auto tex = hud().heroImage->mainTexture();
        return tex ? tex->width() : 0;
    }

    fs::path folder;
    fs::path previousData;
};

TEST_F(HudFieldsTest, VipButtonRewardDotAndMonthCardFollowThePlayerState) {
    BaseUIPanel& h = hud();
    app::PlayerData& p = app::PlayerData::Instance();
    send(MsgID::UPDATE_ROLE_BASE_INFO);
    EXPECT_FALSE(h.buttonVip->activeSelf()) << "the VIP feature is closed until the server opens it";
    EXPECT_FALSE(h.vipPoint->activeSelf());
    p.isVipOpen = true;
    send(MsgID::VIP_CONTROL);
    EXPECT_TRUE(h.buttonVip->activeSelf());
    EXPECT_FALSE(h.mMonthCard->activeSelf()) << "no month card known";
    features::home::monthCardUsed() = [] { return true; };
    send(MsgID::ACTIVE_DATA_REFRESH);
    EXPECT_TRUE(h.mMonthCard->activeSelf());
    p.VipAwardNum = 2;
    send(MsgID::VIP_NOTIFY);
    EXPECT_TRUE(h.vipPoint->activeSelf());
    p.VipAwardNum = 0;
    send(MsgID::VIP_NOTIFY);
    EXPECT_FALSE(h.vipPoint->activeSelf());
}

TEST_F(HudFieldsTest, SilverPulsesForThreeSecondsThenStandsAtFullAlpha) {
    BaseUIPanel& h = hud();
    send(MsgID::SHOW_BASE_UI_TOP);
    send(MsgID::BASE_GET_MONERY);
    auto fade = [&h] { return h.textSilver->gameObject()->getComponent<gui::TweenAlpha>(); };
    ASSERT_NE(fade(), nullptr);
    EXPECT_EQ(fade()->style(), gui::TweenStyle::PingPong);
    EXPECT_EQ(fade()->method(), gui::TweenMethod::EaseInOut);
    EXPECT_FLOAT_EQ(fade()->to(), 0.1f);
    frames(12);  // 0.4 s: fading
    EXPECT_LT(h.textSilver->alpha(), 1.0f);
    frames(75);  // 2.9 s: still pulsing
    EXPECT_NE(fade(), nullptr);
    frames(6);   // past 3 s
    EXPECT_FLOAT_EQ(h.textSilver->alpha(), 1.0f);
    EXPECT_EQ(fade(), nullptr);
    // A second gain pulses again; the first pulse's end does not touch it later.
    send(MsgID::BASE_GET_MONERY);
    frames(12);
    EXPECT_LT(h.textSilver->alpha(), 1.0f);
    frames(84);
    EXPECT_FLOAT_EQ(h.textSilver->alpha(), 1.0f);
    EXPECT_EQ(fade(), nullptr);
}

TEST_F(HudFieldsTest, StaminaTipShowsTheTimeToTheNextPointWhileHeld) {
    BaseUIPanel& h = hud();
    send(MsgID::SHOW_BASE_UI_TOP);
    app::PlayerData& p = app::PlayerData::Instance();
    p.energy = 10;
    p.energyMax = 60;
    p.energyRefreshTime = core::TimeUtil::getUTCTimeNow() + 125 * 1000;
    EXPECT_FALSE(h.mTiliTip->activeSelf());
    h.onPressTili(true);
    frames(1);
    EXPECT_TRUE(h.mTiliTip->activeSelf());
    const std::string text = h.textNextTili->text();
    EXPECT_TRUE(text == "Next stamina in 02:05" || text == "Next stamina in 02:04") << text;
    h.onPressTili(false);
    EXPECT_FALSE(h.mTiliTip->activeSelf());
    // Full stamina: no countdown; a refresh time already passed counts as 0, never negative.
    p.energy = 60;
    h.onPressTili(true);
    frames(1);
    EXPECT_EQ(h.textNextTili->text(), "Stamina is full");
    p.energy = 59;
    p.energyRefreshTime = 1;
    h.onPressTili(true);
    frames(1);
    EXPECT_EQ(h.textNextTili->text(), "Next stamina in 00:00");
}

// The next point's ask waits for a point to come: below the cap at the time the server named;
// at or above the cap, whose notices name no next point, none, so that a time kept from below the
// cap (now past) does not ask at every answer.
TEST_F(HudFieldsTest, TheStaminaAskWaitsOnlyForAPointToCome) {
    BaseUIPanel& h = hud();
    app::PlayerData& p = app::PlayerData::Instance();
    const std::int64_t past = core::TimeUtil::getUTCTimeNow() - 1000;
    const struct {
        const char* what;
        int energy, energyMax;
        std::int64_t refresh;
        bool asks;
    } cases[] = {
        {"below the cap, a point to come", 10, 60, core::TimeUtil::getUTCTimeNow() + 60'000, true},
        {"at the cap, the old time past", 60, 60, past, false},
        {"above the cap after a purchase", 156, 120, past, false},
        {"below the cap, no time named", 10, 60, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        core::QMTime::Unregister("RefreshEnergy");
        p.energy = c.energy;
        p.energyMax = c.energyMax;
        p.energyRefreshTime = c.refresh;
        features::home::registerEnergyTimer(h.gameObject());
        EXPECT_EQ(core::QMTime::GetTimeMeter("RefreshEnergy") != nullptr, c.asks);
    }
    core::QMTime::Unregister("RefreshEnergy");
}

TEST_F(HudFieldsTest, PortraitWithoutAPhotoIsTheLeadHeroAndLogsWhatIsMissing) {
    BaseUIPanel& h = hud();
    send(MsgID::PHOTOCHANGE_NOTIFY);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, " the HeroTem is not Init "));
    app::PlayerData::Instance().heroTeam =
        std::make_unique<app::hero_data::HeroTeam>(module_hero::PBHeroTeamList());
    send(MsgID::Fashion_Change);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, " Role Hero Load is null "));
    EXPECT_EQ(h.mResId, -1);
    EXPECT_EQ(h.heroImage->mainTexture(), nullptr);
}

TEST_F(HudFieldsTest, StoredPhotoIsShownAndADownloadIsStoredUnderItsNumericName) {
    ownPhoto();
    BaseUIPanel& h = hud();
    const fs::path stored = folder / "photo" / "12_34_7.png";
    writePicture(stored, 32, 32);
    send(MsgID::LOCALPHOTO_CHANGE);
    frames(2);
    EXPECT_EQ(shownWidth(), 32) << log.text();
    EXPECT_EQ(h.heroImage->uvRect(), engine::Rect(0, 0, 1, 1));

    // Without the stored file the picture comes from the address and is stored.
    fs::remove(stored);
    const fs::path remote = folder / "remote" / "12-34-7.png";
    writePicture(remote, 16, 16);
    photoAddress();
    send(MsgID::PHOTOCHANGE_NOTIFY);
    frames(2);
    EXPECT_EQ(shownWidth(), 16) << log.text();
    EXPECT_TRUE(fs::exists(stored));
}

TEST_F(HudFieldsTest, APhotoThatCannotBeNamedOrLoadedFallsBackToTheLeadHero) {
    ownPhoto();
    hud();
    photoAddress();
    // Nothing at the address: the default portrait is asked for and nothing is stored.
    send(MsgID::PHOTOCHANGE_NOTIFY);
    frames(2);
    EXPECT_TRUE(log.contains(" the HeroTem is not Init "));
    EXPECT_EQ(shownWidth(), 0);
    EXPECT_FALSE(fs::exists(folder / "photo"));
    // A face version that is not a plain number gives no file name at all.
    log.clear();
    app::PlayerData::Instance().Face_Version = -3;
    send(MsgID::PHOTOCHANGE_NOTIFY);
    frames(2);
    EXPECT_TRUE(log.contains("the photo's name is not made of numbers"));
    EXPECT_TRUE(log.contains(" the HeroTem is not Init "));
}

TEST_F(HudFieldsTest, ActivityDataRefreshesTheShopDotAndOffersTheFreeDiamondDraw) {
    auto fake = std::make_shared<hometest::FakeDotSources>();
    features::home::RedDotManager::Instance().setSources(fake);
    BaseUIPanel& h = hud();
    std::vector<int> triggers;
    engine::Subscriptions subs;
    subs += core::MsgManager::Instance().subscribe(
        MsgID::GUIDE_TRIGGER,
        [&triggers](int32_t, const core::BundlePtr& b) { triggers.push_back(b->getValue<int>("trigger")); });
    engine::GameObject* shopDot = h.buttonShop->gameObject()->findPath("Dot");
    ASSERT_NE(shopDot, nullptr);
    send(MsgID::ACTIVE_DATA_REFRESH);
    EXPECT_FALSE(shopDot->activeSelf());
    EXPECT_TRUE(triggers.empty());
    fake->actives[25] = {1, 1, 1};  // a free common draw: the dot only
    send(MsgID::ACTIVE_DATA_REFRESH);
    EXPECT_TRUE(shopDot->activeSelf());
    EXPECT_TRUE(triggers.empty());
    fake->actives[26] = {1, 1, 1};  // a free diamond draw: the tutorial hears of it
    send(MsgID::ACTIVE_DATA_REFRESH);
    EXPECT_EQ(triggers, std::vector<int>{31});
}

}  // namespace
