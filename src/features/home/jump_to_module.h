// Navigation to a game module by key: tasks, the seven-day event, title links, the level-up
// unlock list and the debug console name a module ("MODULE_BAG"), and the key's handler opens
// it: a screen by path, a request whose reply opens the screen, the feature's own entry
// routine, or a toast for modules that are not available. Keys are compared exactly; a key
// outside the table does nothing.
//
// A module whose screen template or entry routine is not in this build is not opened: its
// handler logs "<key>: the module is not available" and shows nothing.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/bundle.h"

namespace google::protobuf {
class Message;
}

namespace features::home {

// What the handlers do to the world; the default acts through the panel manager, the network
// client and the module entry registry, and tests record instead.
struct NavigationActions {
    std::function<void(const std::string& path, core::BundlePtr)> showPopup;
    std::function<void(const std::string& path, core::BundlePtr)> changePanel;
    std::function<void(const std::string& text, float seconds)> showToast;
    std::function<void(int id, const google::protobuf::Message&)> sendRequest;
    std::function<std::string()> currentScenePath;
    // Whether a screen template exists at the path.
    std::function<bool(const std::string& path)> screenExists;
};

NavigationActions& navigationActions();
void resetNavigationActions();

// The entry routines features install for navigation ("chat", "palace", "task", "kungfu"):
// a feature's own way into its module.
class ModuleEntries {
public:
    using Entry = std::function<void(core::BundlePtr)>;
    static void set(const std::string& name, Entry entry);
    static bool run(const std::string& name, core::BundlePtr bundle);
    static void clear();
};

// A popup or a scene-panel change through the navigation actions, or the "not available" line
// when the screen is not in the build; the HUD and the home screen open their screens so too.
void openPopup(const std::string& path, core::BundlePtr bundle = nullptr);
void changePanel(const std::string& path, core::BundlePtr bundle = nullptr);

class JumpToModuleClass {
public:
    // Runs the key's handler with the caller's bundle; an empty or unknown key does nothing.
    static void JumpTo(const std::string& jumpStr, core::BundlePtr bundle);
    // The keys in handler order (0 to 31).
    static const std::vector<std::string>& keys();

    static void onChat(core::BundlePtr bundle);
    static void OnClickRisk(core::BundlePtr bundle);
    static void OnMail(core::BundlePtr bundle);
    static void OnClickHeroTeam(core::BundlePtr bundle);
    static void OnClickMusic(core::BundlePtr bundle);
    static void OnClickBaoshi(core::BundlePtr bundle);
    static void onClickZhenBao(core::BundlePtr bundle);
    static void OnClickFriend(core::BundlePtr bundle);
    static void OnClickGuild(core::BundlePtr bundle);
    static void onEnterRanks(core::BundlePtr bundle);
    static void onClickLevelAward(core::BundlePtr bundle);
    static void onFirstCharge(core::BundlePtr bundle);
    static void onOnlineGift(core::BundlePtr bundle);
    static void onNewHandGift(core::BundlePtr bundle);
    static void onClickBag(core::BundlePtr bundle);
    static void onClickDrawcard(core::BundlePtr bundle);
    static void OnClickShop(core::BundlePtr bundle);
    static void onClickPalace(core::BundlePtr bundle);
    static void onClickTask(core::BundlePtr bundle);
    static void onEnterCat(core::BundlePtr bundle);
    static void onEnterVip(core::BundlePtr bundle);
    static void onPlayerInfo(core::BundlePtr bundle);
    static void onmeltPopup(core::BundlePtr bundle);
    static void onClickCard(core::BundlePtr bundle);
    static void onClickUpgrade(core::BundlePtr bundle);
    static void Plunder(core::BundlePtr bundle);
    static void Arena(core::BundlePtr bundle);
    static void Kungfu(core::BundlePtr bundle);
    static void ImperialExamination(core::BundlePtr bundle);
    static void NeiWuFu(core::BundlePtr bundle);
    static void YuShanFang(core::BundlePtr bundle);
    static void WhereGo(core::BundlePtr bundle);
};

}  // namespace features::home
