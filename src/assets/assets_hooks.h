// What the asset and settings code needs of subsystems built above it (the platform bridge,
// the UI framework, chat, the profile requests). Each owner installs its part at start-up;
// until then the inert default answers empty and does nothing. Tests install the recording
// fake to see the calls.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace assets {

class AssetsHooks {
public:
    virtual ~AssetsHooks() = default;

    // Platform bridge: the settings value "DubPath" as read at start-up; empty when absent.
    virtual std::string getDubPath() { return {}; }
    // Platform bridge: reschedule the local notifications after their switch changed.
    virtual void setRefreshNotification() {}
    virtual void setPalaceNotification() {}
    virtual void setKitchenNotification() {}
    // UI framework: whether popups capture the screen behind them.
    virtual void setShotable(bool shotable) {}
    // Chat: how many broadcast lines show at once, and the home-screen mini chat window.
    virtual void setBroadcastMaxCount(int count) {}
    virtual void isShowMiniWindow(bool show) {}
    // Profile: the player-settings request (1: show the VIP level, 2: show the title).
    virtual void isShowSettingReq(int settingsType, bool show) {}
};

// Records every call as one line ("setShotable 1", "isShowSettingReq 1 0", ...).
class RecordingAssetsHooks : public AssetsHooks {
public:
    std::string dubPath;
    std::vector<std::string> calls;

    std::string getDubPath() override { return dubPath; }
    void setRefreshNotification() override { calls.push_back("setRefreshNotification"); }
    void setPalaceNotification() override { calls.push_back("setPalaceNotification"); }
    void setKitchenNotification() override { calls.push_back("setKitchenNotification"); }
    void setShotable(bool shotable) override {
        calls.push_back("setShotable " + std::to_string(int(shotable)));
    }
    void setBroadcastMaxCount(int count) override {
        calls.push_back("setBroadcastMaxCount " + std::to_string(count));
    }
    void isShowMiniWindow(bool show) override {
        calls.push_back("isShowMiniWindow " + std::to_string(int(show)));
    }
    void isShowSettingReq(int settingsType, bool show) override {
        calls.push_back("isShowSettingReq " + std::to_string(settingsType) + " " +
                        std::to_string(int(show)));
    }
};

// The installed hooks (the inert default when none is installed).
AssetsHooks& assetsHooks();
// Installs hooks; null puts the inert default back.
void installAssetsHooks(std::shared_ptr<AssetsHooks> hooks);

}  // namespace assets
