// The player's settings ("panels/PlayerSettingPopup", no bundle), opened from the profile: music
// and sound volumes, sound on or off, whether others see the player's VIP level and title (the
// server keeps these two: a change is a request, and its answer updates the settings manager),
// blurred popup backgrounds, one or two system banners at once, the home screen's mini chat and
// three local notifications. A regional row offers the platform's account services.
#pragma once

#include <functional>
#include <string>

#include "engine/object.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UISlider;
class UIToggle;
}  // namespace gui
namespace ui {
class RectFrame;
}

namespace features::social {

class PlayerSettingPopup : public ui::PanelBase {
public:
    static constexpr int kFrameHeight = 650;
    static constexpr const char* kPath = "panels/PlayerSettingPopup";
    static constexpr const char* switchOnSpt = "button_qiehuankai";
    static constexpr const char* switchOffSpt = "button_qiehuan";
    // The distribution setting naming the platform code whose players get the fan page.
    static constexpr const char* kFanPageCodeKey = "FansGroupPlatformCode";

    engine::Ref<gui::UIToggle> IsPlayMusic, IsHideVIP, IsShowTitle, IsShowEffect, IsShowGM, IsShowChatWindow,
        IsOpenRefresh22Push, IsOpenServerPush, IsOpenLunchPush;
    engine::Ref<gui::UISlider> mMusicSlider, mSoundSlider;
    engine::Ref<engine::GameObject> m_RegionTw, m_ButtonOfficialWebsite, m_ButtonFansGroup, m_ButtonBindAccount,
        m_RegionOthers, m_btnUserCenter, m_center;
    engine::Ref<ui::RectFrame> m_frame;

    bool onBackKey() override;
    void close();
    void InitBtnStatus();
    void OnClickOfficialWebsite();
    void OnClickFansGroup();
    void OnClickBindAccount();
    void OnClickUserCenter();
    // The switch's "Switcher" sprite for its state.
    static void showSwitch(gui::UIToggle* toggle);

    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;

private:
    void bindSwitch(gui::UIToggle* toggle, bool value, std::function<void(bool)> changed);
    static bool isFanPagePlatform();
};

}  // namespace features::social
