// The player's settings from the shipped template: each switch shows the stored value and its
// sprite, device switches store and apply at once, the two visibility switches ask the server
// and only its answer changes the settings manager (and refills the profile), every switch and
// slider answers real touches under the popup's frame, the regional row by platform, and the
// profile's settings button.
#include <gtest/gtest.h>

#include <memory>

#include "assets/assets_hooks.h"
#include "assets/switch_mnager.h"
#include "core/msg_id.h"
#include "engine/input.h"
#include "engine/preferences.h"
#include "features/social/player_info_popup.h"
#include "features/social/player_setting_popup.h"
#include "features/social/player_settings_handlers.h"
#include "gui/slider.h"
#include "gui/toggle.h"
#include "gui/ui_camera.h"
#include "net/net_manager.h"
#include "platform/plat_form_interface.h"
#include "protocol/module_core.pb.h"
#include "social_fixture.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/title_world.h"
#include "ui/framework/dialogs/frame_tpl.h"

namespace socialtest {
namespace {

using features::social::PlayerSettingPopup;
using Switch = assets::SwitchMnager::SwitchType;

std::string spriteOf(gui::UIToggle* toggle) {
    engine::Transform* child = toggle ? toggle->transform().find("Switcher") : nullptr;
    auto* sprite = child ? child->gameObject()->getComponent<gui::UISprite>() : nullptr;
    return sprite ? sprite->spriteName() : "(none)";
}

class PlayerSettingsTest : public SocialTest {
protected:
    PlayerSettingsTest() {
        assets::SwitchMnager::clearInstance();
        hooks = std::make_shared<assets::RecordingAssetsHooks>();
        assets::installAssetsHooks(hooks);
    }
    ~PlayerSettingsTest() override {
        assets::installAssetsHooks(nullptr);
        assets::SwitchMnager::clearInstance();
        platform::PlatFormInterface::Instance().hasUserCenter = true;
    }
    PlayerSettingPopup& open() {
        ui::PanelManager::Instance().ShowPopup(PlayerSettingPopup::kPath);
        frames(2);
        auto* popup = dynamic_cast<PlayerSettingPopup*>(ui::PanelManager::Instance().CheckPanelBase(PlayerSettingPopup::kPath));
        if (!popup) throw std::runtime_error("no settings popup:\n" + log.text());
        return *popup;
    }
    static void flip(gui::UIToggle* toggle) { toggle->setValue(!toggle->value()); }
    std::shared_ptr<assets::RecordingAssetsHooks> hooks;
};

TEST_F(PlayerSettingsTest, SwitchesShowTheStoredValuesAndDeviceSwitchesApplyAtOnce) {
    engine::Preferences::setInt("IsShowChatWindow", 0);
    PlayerSettingPopup& popup = open();
    EXPECT_TRUE(popup.IsPlayMusic->value());
    EXPECT_EQ(spriteOf(popup.IsPlayMusic.get()), "button_qiehuankai");
    EXPECT_FALSE(popup.IsShowChatWindow->value());
    EXPECT_EQ(spriteOf(popup.IsShowChatWindow.get()), "button_qiehuan");
    EXPECT_TRUE(popup.IsShowGM->value()) << "two banners by default";
    EXPECT_FLOAT_EQ(popup.mMusicSlider->value(), 1);
    EXPECT_TRUE(hooks->calls.empty());

    hooks->calls.clear();
    flip(popup.IsShowGM.get());
    EXPECT_EQ(engine::Preferences::getInt("GMNum", 2), 1);
    flip(popup.IsShowChatWindow.get());
    EXPECT_EQ(spriteOf(popup.IsShowChatWindow.get()), "button_qiehuankai");
    flip(popup.IsShowEffect.get());
    flip(popup.IsOpenServerPush.get());
    EXPECT_EQ(hooks->calls, (std::vector<std::string>{"setBroadcastMaxCount 1", "isShowMiniWindow 1", "setShotable 1",
                                                      "setPalaceNotification"}));

    // Sound off keeps the stored volumes; a slider moved meanwhile is stored.
    popup.mMusicSlider->setValue(0.5f);
    flip(popup.IsPlayMusic.get());
    EXPECT_EQ(engine::Preferences::getInt("IsPlaysound", 1), 0);
    EXPECT_FLOAT_EQ(engine::Preferences::getFloat("MusicVolumn", 1), 0.5f);
    popup.mSoundSlider->setValue(0.25f);
    EXPECT_FLOAT_EQ(engine::Preferences::getFloat("SoundEffectVolumn", 1), 0.25f);
}

// Real touches through hit testing: each of the nine switches flips at a tap, a slider follows a
// press and a drag along its bar, and the frame made over them still takes a touch on its
// background between them.
TEST_F(PlayerSettingsTest, EverySwitchAndSliderAnswersATouchAndTheFrameTakesTheRest) {
    PlayerSettingPopup& popup = open();
    frames(30);  // the opening's scale tween
    for (gui::UIToggle* toggle :
         {popup.IsPlayMusic.get(), popup.IsHideVIP.get(), popup.IsShowTitle.get(), popup.IsShowEffect.get(),
          popup.IsShowGM.get(), popup.IsShowChatWindow.get(), popup.IsOpenRefresh22Push.get(),
          popup.IsOpenServerPush.get(), popup.IsOpenLunchPush.get()}) {
        ASSERT_NE(toggle, nullptr);
        const bool before = toggle->value();
        ASSERT_TRUE(engine::tap(*toggle->gameObject()));
        frames(2);
        EXPECT_NE(toggle->value(), before) << toggle->gameObject()->name() << " did not answer the tap";
    }
    EXPECT_EQ(engine::Preferences::getInt("IsPlaysound", 1), 0) << "the sound switched off";
    EXPECT_EQ(engine::Preferences::getInt("IsShowEffect", 0), 1) << "the effects switched on";

    // A press at the bar's centre sets half; a drag to the left lowers the value, and both are
    // stored.
    gui::UISlider* music = popup.mMusicSlider.get();
    ASSERT_NE(music->foreground(), nullptr);
    engine::Input& input = engine::Input::of(world);
    engine::Vec2 centre;
    ASSERT_TRUE(engine::screenPointOf(*music->gameObject(), centre));
    input.touchDown(0, centre);
    frames(1);
    EXPECT_NEAR(music->value(), 0.5f, 0.02f);
    for (int i = 1; i <= 5; ++i) {
        input.touchMove(0, centre + engine::Vec2{-20.0f * static_cast<float>(i), 0});
        frames(1);
    }
    input.touchUp(0, centre + engine::Vec2{-100, 0});
    frames(2);
    EXPECT_LT(music->value(), 0.3f);
    EXPECT_FLOAT_EQ(engine::Preferences::getFloat("MusicVolumn", 1), music->value());
    ASSERT_TRUE(engine::drag(*popup.mSoundSlider->gameObject(), {60, 0}, 4));
    frames(8);  // one frame for each queued touch
    EXPECT_GT(popup.mSoundSlider->value(), 0.6f);
    EXPECT_FLOAT_EQ(engine::Preferences::getFloat("SoundEffectVolumn", 1), popup.mSoundSlider->value());

    // Between two switches' rows, left of the switches: the frame's own touch box.
    ASSERT_NE(popup.m_frame, nullptr);
    engine::Vec2 between;
    ASSERT_TRUE(engine::screenPointOf(*popup.IsShowTitle->gameObject(), between));
    between.x -= 120;
    gui::UICamera::Hit hit;
    ASSERT_TRUE(gui::UICamera::raycast(between, hit));
    EXPECT_EQ(hit.object, popup.m_frame->gameObject()) << hit.object->path();
    // Beside each volume slider the frame lies under the row too: the sliders stand inside the
    // frame, not below it over the screen under the popup.
    for (gui::UISlider* slider : {popup.mMusicSlider.get(), popup.mSoundSlider.get()}) {
        engine::Vec2 beside;
        ASSERT_TRUE(engine::screenPointOf(*slider->gameObject(), beside));
        beside.x -= 170;
        ASSERT_TRUE(gui::UICamera::raycast(beside, hit));
        EXPECT_EQ(hit.object, popup.m_frame->gameObject()) << slider->gameObject()->name() << ": " << hit.object->path();
    }
    // The frame's close button stands above the first switch's row, not over a switch.
    engine::Vec2 closeAt, firstRow;
    ASSERT_TRUE(engine::screenPointOf(*popup.m_frame->m_btnClose, closeAt));
    ASSERT_TRUE(engine::screenPointOf(*popup.IsPlayMusic->gameObject(), firstRow));
    EXPECT_GT(closeAt.y, firstRow.y + 40) << "screen y grows upwards";
}

TEST_F(PlayerSettingsTest, VisibilitySwitchesAskTheServerAndTheManagerWaitsForItsAnswer) {
    PlayerSettingPopup& popup = open();
    EXPECT_TRUE(popup.IsHideVIP->value()) << "nothing known from the server: hidden";
    flip(popup.IsHideVIP.get());  // show the VIP level
    flip(popup.IsShowTitle.get());
    EXPECT_EQ(hooks->calls, (std::vector<std::string>{"isShowSettingReq 1 1", "isShowSettingReq 2 1"}));
    EXPECT_FALSE(assets::SwitchMnager::Instance().IsShowVIP()) << "only the answer changes it";
}

TEST_F(PlayerSettingsTest, TheRegionalRowFollowsThePlatform) {
    struct Case {
        bool userCenter;
        bool others;
    };
    for (const Case& c : {Case{true, true}, Case{false, false}}) {
        platform::PlatFormInterface::Instance().hasUserCenter = c.userCenter;
        PlayerSettingPopup& popup = open();
        EXPECT_FALSE(popup.m_RegionTw->activeSelf());
        EXPECT_EQ(popup.m_RegionOthers->activeSelf(), c.others);
        popup.OnClickBindAccount();
        EXPECT_TRUE(log.contains("Only region TaiWan can call : OnClickBindAccount."));
        popup.close();
        frames(2);
    }
}

// Sends the settings request as the client's chat hooks do.
class SendingHooks : public assets::AssetsHooks {
public:
    void isShowSettingReq(int type, bool show) override {
        module_core::PBMsgPlayerSettingsReq req;
        req.set_settings_type(type);
        req.set_param(show ? 1 : 0);
        net::NetManager::Instance().SendPbNetMessage(module_core::ID_C2S_PLAYER_SETTINGS_REQ, req);
    }
};

class PlayerSettingsRoad : public SocialTest {
protected:
    PlayerSettingsRoad() {
        assets::SwitchMnager::clearInstance();
        assets::installAssetsHooks(std::make_shared<SendingHooks>());
        features::social::installPlayerSettingsHandlers();
        game = testserver::GameWorld::create(server);
        game->addAccount(testserver::sampleAccount("me", "Lan Xi", 7001));
        auto module = std::make_unique<testserver::TitleWorld>(*game);
        titles = module.get();
        game->addModule(std::move(module));
        game->bindNextConnection("me");
        server.awaitConnection();
        EXPECT_TRUE(testclient::connectClient(world, m_subs, server.port()));
    }
    ~PlayerSettingsRoad() override {
        assets::installAssetsHooks(nullptr);
        assets::SwitchMnager::clearInstance();
    }
    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> game;
    testserver::TitleWorld* titles = nullptr;
};

TEST_F(PlayerSettingsRoad, TheProfileOpensTheSettingsAndHidingTheTitleReachesTheServer) {
    int refills = 0;
    m_subs += core::MsgManager::Instance().subscribe(core::MsgID::UPDATE_ROLE_BASE_INFO,
                                                     [&](int32_t, const core::BundlePtr&) { ++refills; });
    assets::SwitchMnager::Instance().setSwichData(Switch::IsShowTitle, true);
    ui::PanelManager::Instance().ShowPopup(features::social::PlayerInfoPopup::kPath);
    const std::string popup = "UIRoot/PopupCanvas/PlayerSettingPopup(Clone)/offset/";
    ASSERT_TRUE(run("waitfor UIRoot/PopupCanvas/PlayerInfoPopup(Clone)/offset/BtnSetting 5\n"
                    "tap UIRoot/PopupCanvas/PlayerInfoPopup(Clone)/offset/BtnSetting\n"
                    "waitfor " + popup + "IsShowTitle 5\n"
                    "tap " + popup + "IsShowTitle\n"));
    for (int i = 0; i < 300 && assets::SwitchMnager::Instance().IsShowTitle(); ++i) frames(1);
    EXPECT_FALSE(assets::SwitchMnager::Instance().IsShowTitle());
    EXPECT_EQ(titles->setting("me", module_core::E_PLAYER_SETTINGS_IS_SHOW_TITLE), 0);
    EXPECT_GE(refills, 1) << "the profile refills on the answer";
}

}  // namespace
}  // namespace socialtest
