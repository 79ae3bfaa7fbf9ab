/*
 * Fills the settings screen's toggles and sliders from the settings manager and passes the
 * player's changes back to it. bindWidgets finds the widgets by path, then bindEvents gives them
 * their stored values, subscribes to their changes, builds the frame and wires the buttons. Most
 * switches are written straight to the manager, while the VIP and title switches go out as
 * requests. InitBtnStatus picks which account buttons the platform gets, and the click handlers
 * test the region again before they call the platform.
 */
#include "features/social/player_setting_popup.h"

#include "assets/switch_mnager.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "gui/slider.h"
#include "gui/sprite.h"
#include "gui/toggle.h"
#include "platform/plat_form_interface.h"
#include "ui/framework/dialogs/frame_tpl.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"

namespace features::social {

namespace {

using Switch = assets::SwitchMnager::SwitchType;

assets::SwitchMnager& switches() { return assets::SwitchMnager::Instance(); }

}  // namespace

void PlayerSettingPopup::describe(engine::Fields& f) { PanelBase::describe(f); }

// Runs before the widgets are used: the switch and slider code in bindEvents tests these
// references for null, so a toggle or slider that was not found is skipped there.
void PlayerSettingPopup::bindWidgets() {
    IsPlayMusic = bind<gui::UIToggle>("offset/IsPlayMusic");
    IsHideVIP = bind<gui::UIToggle>("offset/IsHideVIP");
    IsShowTitle = bind<gui::UIToggle>("offset/IsShowTitle");
    IsShowEffect = bind<gui::UIToggle>("offset/IsShowEffect");
    IsShowGM = bind<gui::UIToggle>("offset/IsShowGM");
    IsShowChatWindow = bind<gui::UIToggle>("offset/IsShowChatWindow");
    IsOpenRefresh22Push = bind<gui::UIToggle>("offset/IsOpenRefresh22Push");
    IsOpenServerPush = bind<gui::UIToggle>("offset/IsOpenServerPush");
    IsOpenLunchPush = bind<gui::UIToggle>("offset/IsOpenLunchPush");
    mMusicSlider = bind<gui::UISlider>("offset/mMusicSlider");
    mSoundSlider = bind<gui::UISlider>("offset/mSoundSlider");
    // The three buttons below are children of this region, so InitBtnStatus hides them together by
    // hiding the region and then chooses among them.
    m_RegionTw = bindObject("offset/RegionTw");
    m_ButtonOfficialWebsite = bindObject("offset/RegionTw/ButtonOfficialWebsite");
    m_ButtonFansGroup = bindObject("offset/RegionTw/ButtonFansGroup");
    m_ButtonBindAccount = bindObject("offset/RegionTw/ButtonBindAccount");
    m_RegionOthers = bindObject("offset/RegionOthers");
    m_btnUserCenter = bindObject("offset/RegionOthers/ButtonUserCenter");
    m_center = bindObject("offset/Center");
}

// Draws the state by swapping the sprite name on the toggle's "Switcher" child. A toggle without
// that child, or a child without a sprite, is left as it is.
void PlayerSettingPopup::showSwitch(gui::UIToggle* toggle) {
    if (!toggle) return;
    engine::Transform* child = toggle->transform().find("Switcher");
    gui::UISprite* sprite = child ? child->gameObject()->getComponent<gui::UISprite>() : nullptr;
    if (sprite) sprite->setSpriteName(toggle->value() ? switchOnSpt : switchOffSpt);
}

// Shared wiring of one switch: puts in the starting value, draws it, then reports later changes
// through `changed`.
void PlayerSettingPopup::bindSwitch(gui::UIToggle* toggle, bool value, std::function<void(bool)> changed) {
    if (!toggle) return;
    // The value is set before the subscription below exists, so filling the popup does not run
    // `changed` and send the stored value back as if the player had chosen it. For the same reason
    // the sprite has to be drawn by hand here.
    toggle->setValue(value);
    showSwitch(toggle);
    m_subs += toggle->onChange.subscribe(
        [toggle, changed = std::move(changed)] {
            // The sprite is redrawn from the toggle after the callback, so a switch that only
            // sends a request also shows its new position at once, without waiting for the
            // server's answer.
            changed(toggle->value());
            showSwitch(toggle);
        },
        this);
}

void PlayerSettingPopup::bindEvents() {
    assets::SwitchMnager& s = switches();
    if (mMusicSlider) {
        // As with the switches, the stored volume goes in before the subscription, so opening the
        // popup does not write it back.
        mMusicSlider->setValue(s.MusicVolumn());
        gui::UISlider* slider = mMusicSlider.get();
        m_subs += slider->onChange.subscribe(
            [slider] { switches().setSliderData(Switch::MusicVolumn, slider->value()); }, this);
    }
    if (mSoundSlider) {
        // The same order as for the music volume; the two sliders differ only in the setting they
        // read and write.
        mSoundSlider->setValue(s.SoundEffectVolumn());
        gui::UISlider* slider = mSoundSlider.get();
        m_subs += slider->onChange.subscribe(
            [slider] { switches().setSliderData(Switch::SoundEffectVolumn, slider->value()); }, this);
    }
    // The getter and the setter's key do not always share a name in the lines below, so a new
    // switch needs both checked against the settings manager.
    bindSwitch(IsPlayMusic.get(), s.IsPlaysound(), [](bool on) { switches().setSwichData(Switch::IsPlaysound, on); });
    // The two visibility switches ask the server; its answer updates the settings manager.
    bindSwitch(IsHideVIP.get(), !s.IsShowVIP(), [](bool hide) { switches().IsShowVIPReq(!hide); });
    // The toggle and the setting have the same sense here, unlike the VIP toggle above, which is
    // inverted both ways: a stored "show" of true gives a toggle that is off, and turning it on
    // requests "show" as false.
    bindSwitch(IsShowTitle.get(), s.IsShowTitle(), [](bool on) { switches().IsShowTitleReq(on); });
    bindSwitch(IsShowEffect.get(), s.IsShowEffect(), [](bool on) { switches().setSwichData(Switch::IsShowEffect, on); });
    // The setting is read as a number and written as a bool: the toggle is on only when the number
    // is 2, and any other number shows it off.
    bindSwitch(IsShowGM.get(), s.ShowGMNum() == 2, [](bool on) { switches().setSwichData(Switch::IsShowGM, on); });
    bindSwitch(IsShowChatWindow.get(), s.IsShowChatWindow(),
               [](bool on) { switches().setSwichData(Switch::IsShowChatWindow, on); });
    bindSwitch(IsOpenRefresh22Push.get(), s.IsOpenRefresh22Push(),
               [](bool on) { switches().setSwichData(Switch::Refresh22, on); });
    // The key is PalaceServer although the toggle and the getter speak of a server push; the pair
    // must stay together for the switch to read back what it wrote.
    bindSwitch(IsOpenServerPush.get(), s.IsOpenServerPush(),
               [](bool on) { switches().setSwichData(Switch::PalaceServer, on); });
    bindSwitch(IsOpenLunchPush.get(), s.IsOpenLunchPush(), [](bool on) { switches().setSwichData(Switch::Lunch, on); });

    if (m_center) {
        // The frame is built in code under the centre object; if it cannot be made, the popup goes
        // on without a title or close button and the back key still closes it.
        m_frame = ui::RectFrame::Create(&m_center->transform());
        if (m_frame) {
            m_frame->OnButtonCloseClick([this](engine::GameObject&) { close(); });
            m_frame->SetTitleKey("Label_Setting");
            // Tall enough for every row the popup shows: the switches, the two volume sliders
            // and the region's buttons (the frame's own size holds the switches alone).
            m_frame->ResizeHeight(kFrameHeight);
            // The close button keeps its place at the frame's top corner (10 below the edge).
            if (engine::GameObject* closeButton = m_frame->m_btnClose.get()) {
                // Only the height is moved: x and z stay as the frame set them.
                engine::Vec3 at = closeButton->transform().localPosition();
                // With the frame's origin at its middle, the top edge is at 650 / 2 = 325, so the
                // button sits at y = 315. Needed because the height was changed just above.
                at.y = static_cast<float>(kFrameHeight) / 2 - 10;
                closeButton->transform().setLocalPosition(at);
            }
        }
    }
    onClick(m_ButtonOfficialWebsite.get(), [this] { OnClickOfficialWebsite(); });
    onClick(m_ButtonBindAccount.get(), [this] { OnClickBindAccount(); });
    onClick(m_ButtonFansGroup.get(), [this] { OnClickFansGroup(); });
    onClick(m_btnUserCenter.get(), [this] { OnClickUserCenter(); });
    // Last, once the buttons are wired; visibility does not affect the wiring.
    InitBtnStatus();
}

// Tells whether this platform's code is the one named in the distribution settings. Used both to
// choose the visible buttons and to guard the fan page click, so the two agree.
bool PlayerSettingPopup::isFanPagePlatform() {
    platform::PlatFormInterface& pf = platform::PlatFormInterface::Instance();
    const std::string code = pf.getValueOfKey(kFanPageCodeKey);
    // An empty setting means no platform has the fan page; without this test it would match an
    // empty platform code.
    return !code.empty() && pf.gamePlatformCode() == code;
}

// Shows at most one of the two regions. The user centre is considered only outside the Taiwan
// branch, so a platform with both flags gets the Taiwan row.
void PlayerSettingPopup::InitBtnStatus() {
    platform::PlatFormInterface& pf = platform::PlatFormInterface::Instance();
    // Both start hidden, so a platform that matches neither branch below shows no account buttons.
    ui::setShown(m_RegionTw.get(), false);
    ui::setShown(m_RegionOthers.get(), false);
    if (pf.isTaiwanSpecial()) {
        ui::setShown(m_RegionTw.get(), true);
        // Tested before the shielding flag and wins over it: the fan page button is then the only
        // one of the three left on.
        if (isFanPagePlatform()) {
            ui::setShown(m_ButtonFansGroup.get(), true);
            ui::setShown(m_ButtonOfficialWebsite.get(), false);
            ui::setShown(m_ButtonBindAccount.get(), false);
        } else if (pf.isTaiwanShielding()) {
            // The account binding button is not touched here and keeps its state from the panel.
            // With neither condition true, all three buttons keep theirs.
            ui::setShown(m_ButtonOfficialWebsite.get(), false);
            ui::setShown(m_ButtonFansGroup.get(), false);
        }
    } else if (pf.hasUserCenter) {
        ui::setShown(m_RegionOthers.get(), true);
    }
}

void PlayerSettingPopup::OnClickOfficialWebsite() {
    platform::PlatFormInterface& pf = platform::PlatFormInterface::Instance();
    if (pf.isTaiwanSpecial()) {
        pf.enterGuanWang();
    } else {
        engine::Log::error("Only region TaiWan can call : OnClickOfficialWebsite.");
    }
}

void PlayerSettingPopup::OnClickFansGroup() {
    platform::PlatFormInterface& pf = platform::PlatFormInterface::Instance();
    // Stricter than the other two Taiwan handlers: the platform code must match as well, or the
    // click only logs an error.
    if (pf.isTaiwanSpecial() && isFanPagePlatform()) {
        pf.enterFBUrl();
    } else {
        engine::Log::error("Only region TaiWan can call : OnClickFansGroup.");
    }
}

void PlayerSettingPopup::OnClickBindAccount() {
    platform::PlatFormInterface& pf = platform::PlatFormInterface::Instance();
    if (pf.isTaiwanSpecial()) {
        pf.onBindAccount();
    } else {
        engine::Log::error("Only region TaiWan can call : OnClickBindAccount.");
    }
}

void PlayerSettingPopup::OnClickUserCenter() { platform::PlatFormInterface::Instance().enterUserCenter(); }

void PlayerSettingPopup::close() { ui::PanelManager::Instance().ClosePopup(gameObject()); }

// Returns true to report the key as handled, after closing this popup.
bool PlayerSettingPopup::onBackKey() {
    close();
    return true;
}

}  // namespace features::social
