// The player's personal settings on this device: volumes, the sound and effects switches, the
// broadcast line count, the mini chat window and three local notifications, kept in the stored
// preferences and applied at once to what they govern. The VIP-level and title visibility live
// on the server and are only mirrored here.
#pragma once

#include "assets/layer_services.h"
#include "core/singleton.h"

namespace assets {

class SwitchMnager : public core::Singleton<SwitchMnager> {  // the name other code uses
public:
    enum class SwitchType {
        MusicVolumn = 0,
        SoundEffectVolumn = 1,
        IsPlaysound = 2,
        IsShowVIP = 3,
        IsShowTitle = 4,
        IsShowEffect = 5,
        IsShowGM = 6,
        IsShowChatWindow = 7,
        Refresh22 = 8,
        PalaceServer = 9,
        Lunch = 10,
    };

    // Readers: each reads the store (its default when the key is absent) and keeps the value.
    float MusicVolumn();
    float SoundEffectVolumn();
    bool IsPlaysound();
    bool IsShowEffect();
    bool IsShowChatWindow();
    bool IsOpenRefresh22Push();
    bool IsOpenServerPush();
    bool IsOpenLunchPush();
    int ShowGMNum();
    // From the server's answers only.
    bool IsShowVIP() const { return m_IsShowVIP == 1; }
    bool IsShowTitle() const { return m_IsShowTitle == 1; }

    // Volumes: stored, and applied to the audio player while sound is on.
    void setSliderData(SwitchType type, float value);
    // Switches: stored (except the server-side ones) and applied.
    void setSwichData(SwitchType type, bool value);
    // Applies the stored state at start-up, right after the audio player exists.
    void IniData();
    // Mutes the audio while a chat voice message records or plays, without touching the store.
    void PlayChatVoice(bool isPlay);
    // Asks the server to change the visibility; the reply sets the flag.
    void IsShowVIPReq(bool isShow);
    void IsShowTitleReq(bool isShow);

private:
    friend class core::Singleton<SwitchMnager>;
    SwitchMnager() = default;
    void giveStoredVolumes();
    void storeSwitch(const char* key, int& field, bool value);

    float m_Music = 0;
    float m_SoundEffect = 0;
    int m_IsPlaysound = 0;
    int m_IsShowVIP = 0;
    int m_IsShowTitle = 0;
    int m_IsShowEffect = 0;
    int m_showGmNum = 2;
    int m_IsShowChatWindow = 0;
    int m_IsOpenRefresh22Push = 0;
    int m_IsOpenServerPush = 0;
    int m_IsOpenLunchPush = 0;
};

}  // namespace assets
