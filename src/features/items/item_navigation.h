// Where the item screens lead: the detail popup's right-hand actions and the where-to-get
// guide's sources open other features' screens, change the scene panel, show a toast or run a
// feature's own entry (a request whose reply opens its screen). Screens and panels go through
// the panel manager by default; feature entries are registered by their owners under a name,
// and an entry nobody registered logs "<name>: the module is not available" and does nothing.
#pragma once

#include <functional>
#include <string>

#include "core/bundle.h"

namespace features::items {

struct ItemNavigation {
    std::function<void(const std::string& path, core::BundlePtr)> showPopup;
    // A scene-panel change behind the loading notice.
    std::function<void(const std::string& path, core::BundlePtr)> changePanel;
    std::function<void(const std::string& text, float seconds)> showToast;
    // The feature entries by name; the bundle carries the entry's parameters.
    std::function<void(const std::string& name, core::BundlePtr)> enter;
};

ItemNavigation& itemNavigation();
// Back to the panel manager and the registered entries.
void resetItemNavigation();

// The feature entries the item screens call, by name ("plunder", "palace", ...).
class ItemEntries {
public:
    using Entry = std::function<void(core::BundlePtr)>;
    static void set(const std::string& name, Entry entry);
    // False (with the log line) when nobody registered the name.
    static bool run(const std::string& name, core::BundlePtr bundle);
    static void clear();
};

// The entry names the item screens use.
namespace entry {
inline constexpr const char* Plunder = "plunder";              // "item" (int, 0 none)
inline constexpr const char* Palace = "palace";                // no target
inline constexpr const char* KungfuShop = "kungfuShop";
inline constexpr const char* ArenaShop = "arenaShop";
inline constexpr const char* GuildShop = "guildShop";
inline constexpr const char* GemShop = "gemShop";
inline constexpr const char* MusicScore = "musicScore";
inline constexpr const char* HeroTraining = "heroTraining";
inline constexpr const char* SnowMan = "snowman";              // the snowman event's information
inline constexpr const char* Dumpling = "dumpling";            // the dumpling event's information
inline constexpr const char* CampaignBattleInfo = "campaignBattleInfo";  // "battleId", popup flag
inline constexpr const char* LuckyCatBuy = "luckyCatBuy";      // "value" 1
inline constexpr const char* TaskList = "taskList";            // "tabIndex"
inline constexpr const char* Charge = "charge";
inline constexpr const char* Vip = "vip";                      // "value" -9999
inline constexpr const char* OnlineGift = "onlineGift";        // "value" 0
inline constexpr const char* Kungfu = "kungfu";
inline constexpr const char* Arena = "arena";
inline constexpr const char* WorldBoss = "worldBoss";          // "value" 0
inline constexpr const char* Quiz = "quiz";
inline constexpr const char* TeamMission = "teamMission";
inline constexpr const char* SingleArena = "singleArena";
inline constexpr const char* FaceChange = "faceChange";        // the face-change page
inline constexpr const char* Guild = "guild";                  // the guild, or the guild search
inline constexpr const char* GuildBuild = "guildBuild";        // the guild's building, or the search
inline constexpr const char* GuildBoss = "guildBoss";          // the guild boss's entry request
inline constexpr const char* VipBuyInfo = "vipBuyInfo";        // "type" (privilege), "param"
inline constexpr const char* GuildMatch = "guildMatch";        // the guild match's information
inline constexpr const char* GuildGlobalMatch = "guildGlobalMatch";  // the cross-server match's
inline constexpr const char* RedPacketSend = "redPacketSend";  // "vipLvl": the packets to send
inline constexpr const char* FriendPalace = "friendPalace";    // "RoleId": a friend's palace
}  // namespace entry

// Shortcuts through itemNavigation().
void navShowPopup(const std::string& path, core::BundlePtr bundle = nullptr);
void navChangePanel(const std::string& path, core::BundlePtr bundle = nullptr);
void navToast(const std::string& text, float seconds);
void navEnter(const std::string& name, core::BundlePtr bundle = nullptr);

}  // namespace features::items
