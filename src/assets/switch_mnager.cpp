/*
 * Reads the device's settings from the preference store and pushes changes on to the audio player
 * and to the hooks that act on them. A getter refreshes its mirrored field from the store on each
 * call, so the store is the authority and the field only holds the last value read or written.
 * Setters write first and apply second, and IniData replays part of the stored state at start-up.
 * The VIP and title flags bypass the store and live in memory only.
 */
#include "assets/switch_mnager.h"

#include "assets/assets_hooks.h"
#include "assets/audio_manager.h"
#include "engine/preferences.h"

namespace assets {

namespace {
using engine::Preferences;
constexpr int kShowVipSetting = 1;    // the player-settings type of the VIP level
constexpr int kShowTitleSetting = 2;  // the player-settings type of the title
}  // namespace

float SwitchMnager::MusicVolumn() { return m_Music = Preferences::getFloat("MusicVolumn", 1); }
float SwitchMnager::SoundEffectVolumn() {
    return m_SoundEffect = Preferences::getFloat("SoundEffectVolumn", 1);
}
// Only a stored 1 counts as on. A key never written gives on here, while the effects, server and
// lunch switches start off.
bool SwitchMnager::IsPlaysound() { return (m_IsPlaysound = Preferences::getInt("IsPlaysound", 1)) == 1; }
bool SwitchMnager::IsShowEffect() {
    return (m_IsShowEffect = Preferences::getInt("IsShowEffect", 0)) == 1;
}
bool SwitchMnager::IsShowChatWindow() {
    return (m_IsShowChatWindow = Preferences::getInt("IsShowChatWindow", 1)) == 1;
}
bool SwitchMnager::IsOpenRefresh22Push() {
    return (m_IsOpenRefresh22Push = Preferences::getInt("IsOpenRefresh22Push", 1)) == 1;
}
bool SwitchMnager::IsOpenServerPush() {
    return (m_IsOpenServerPush = Preferences::getInt("IsOpenServerPush", 0)) == 1;
}
bool SwitchMnager::IsOpenLunchPush() {
    return (m_IsOpenLunchPush = Preferences::getInt("IsOpenLunchPush", 0)) == 1;
}
int SwitchMnager::ShowGMNum() { return m_showGmNum = Preferences::getInt("GMNum", 2); }

// Rereads both volumes instead of using the fields, which start at 0 and would mute the player
// before the first read. The sound switch is not looked at here, so callers decide that first.
void SwitchMnager::giveStoredVolumes() {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->SetMusicVolumn(MusicVolumn());
        audio->SetSoundVolumn(SoundEffectVolumn());
    }
}

// Writes exactly 1 or 0, the form the readers compare with.
void SwitchMnager::storeSwitch(const char* key, int& field, bool value) {
    field = value ? 1 : 0;
    Preferences::setInt(key, field);
}

// The value is stored even while sound is off: a slider moved to 0.4 then is silent, and switching
// sound on later applies 0.4 through giveStoredVolumes. Other types are ignored.
void SwitchMnager::setSliderData(SwitchType type, float value) {
    if (type == SwitchType::SoundEffectVolumn) {
        m_SoundEffect = value;
        Preferences::setFloat("SoundEffectVolumn", value);
        // Without this test, moving a slider would make a muted player audible again.
        if (IsPlaysound())
            if (AudioManager* audio = AudioManager::Instance()) audio->SetSoundVolumn(value);
    } else if (type == SwitchType::MusicVolumn) {
        m_Music = value;
        Preferences::setFloat("MusicVolumn", value);
        if (IsPlaysound())
            if (AudioManager* audio = AudioManager::Instance()) audio->SetMusicVolumn(value);
    }
}

void SwitchMnager::setSwichData(SwitchType type, bool value) {
    AssetsHooks& hooks = assetsHooks();
    switch (type) {
        case SwitchType::IsPlaysound:
            storeSwitch("IsPlaysound", m_IsPlaysound, value);
            if (value) {
                giveStoredVolumes();
            } else if (AudioManager* audio = AudioManager::Instance()) {
                // Only the player goes to 0. The stored volumes stay, which is what lets switching
                // back on restore them.
                audio->SetMusicVolumn(0);
                audio->SetSoundVolumn(0);
            }
            break;
        // Neither stored nor sent: this is the path that records a visibility flag, and it must
        // not ask the server again.
        case SwitchType::IsShowVIP: m_IsShowVIP = value ? 1 : 0; break;
        case SwitchType::IsShowTitle: m_IsShowTitle = value ? 1 : 0; break;
        case SwitchType::IsShowEffect:
            storeSwitch("IsShowEffect", m_IsShowEffect, value);
            hooks.setShotable(value);
            break;
        case SwitchType::IsShowGM:
            // The count is the stored value: two lines or one, never none.
            m_showGmNum = value ? 2 : 1;
            Preferences::setInt("GMNum", m_showGmNum);
            hooks.setBroadcastMaxCount(m_showGmNum);
            break;
        case SwitchType::IsShowChatWindow:
            storeSwitch("IsShowChatWindow", m_IsShowChatWindow, value);
            hooks.isShowMiniWindow(value);
            break;
        // The notification managers read the switch back, so it is stored before they run.
        case SwitchType::Refresh22:
            storeSwitch("IsOpenRefresh22Push", m_IsOpenRefresh22Push, value);
            hooks.setRefreshNotification();
            break;
        case SwitchType::PalaceServer:
            storeSwitch("IsOpenServerPush", m_IsOpenServerPush, value);
            hooks.setPalaceNotification();
            break;
        case SwitchType::Lunch:
            storeSwitch("IsOpenLunchPush", m_IsOpenLunchPush, value);
            hooks.setKitchenNotification();
            break;
        default: break;
    }
}

void SwitchMnager::IniData() {
    if (IsPlaysound()) giveStoredVolumes();
    assetsHooks().setShotable(IsShowEffect());
    assetsHooks().setBroadcastMaxCount(ShowGMNum());
}

void SwitchMnager::PlayChatVoice(bool isPlay) {
    if (isPlay) {
        if (AudioManager* audio = AudioManager::Instance()) {
            audio->SetMusicVolumn(0);
            audio->SetSoundVolumn(0);
        }
    } else if (IsPlaysound()) {
        // Volumes come back from the store, and only while the sound switch is on, so a muted
        // player stays muted after the message.
        giveStoredVolumes();
    }
}

// Sends the request and leaves m_IsShowVIP alone, so IsShowVIP() keeps its old answer until
// setSwichData records a new one.
void SwitchMnager::IsShowVIPReq(bool isShow) { assetsHooks().isShowSettingReq(kShowVipSetting, isShow); }

void SwitchMnager::IsShowTitleReq(bool isShow) {
    assetsHooks().isShowSettingReq(kShowTitleSetting, isShow);
}

}  // namespace assets
