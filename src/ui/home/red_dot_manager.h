// The notification-dot engine: the server sends no dots, so the client computes them from the
// cached player state, the bag and the tables, and posts them as local messages. One record per
// team position holds that position's dictionaries (hero information, equipment and keepsakes,
// jewels, schemes, awakening, refining); the team dots are broadcast after every recomputation.
// Reply handlers call the entry points of dot_calls.h; screens read the queries here.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/mono_base.h"
#include "net/pending_request.h"
#include "core/singleton.h"
#include "engine/fields.h"
#include "engine/object.h"
#include "features/team/team_services.h"
#include "ui/home/dot_sources.h"
#include "ui/home/layer_services.h"

namespace engine {
class GameObject;
}
namespace app {
class PlayerData;
}

namespace ui::home {

// The tabs of the hero team popup (its HeroTeamType values).
enum class HeroTeamType : int { Infos = 1, Equip = 2, Jewel = 3, Token = 4, Advance = 5, XiLian = 6 };

// Guide triggers posted by the hero-information rule.
constexpr int hero_to_team_index = 100;
constexpr int hero_evolution_avaliable = 101;
constexpr int soul_combine_avaliable = 38;

class RedDotManager : public core::Singleton<RedDotManager> {
public:
    struct EquipPartData {
        int32_t mIndex = 0;
        bool canWear = false;
        bool canUp = false;
        bool canEvo = false;
        bool canJl = false;
    };

    // The dot record of one team position (the team popup's views read it as it is).
    using TeamPosStatus = features::TeamPosStatus;

    static constexpr std::array<int32_t, 4> expBooKIds{21401, 21402, 21403, 21404};
    static constexpr std::array<int32_t, 4> expCounts{500, 2000, 10000, 50000};
    static constexpr const char* kHomeScene = "map_zhuye_01";

    // The caches the rules read; the live source unless a test set another.
    DotSources& sources();
    void setSources(std::shared_ptr<DotSources> sources) { m_sources = std::move(sources); }

    // The cached record of a team position, built (with its side effects) when missing.
    TeamPosStatus& getStatusByTeam(int team);
    void InitRedDot();
    // Recomputes every family of every cached position and broadcasts; unless forced, only
    // while the home scene is the current 3D scene. Nothing without both teams.
    void onRefreshAll(bool force);
    void onRefreshInfo();
    void onRefreshEquip();
    void onRefreshJewel();
    void onRefreshXinji();
    void onRefreshAdvance();
    // For positions 0 to 5: whether the tab's dictionary holds a dot; empty for a type
    // outside 1 to 6 (the records are still built).
    std::vector<bool> getTabRedDot(HeroTeamType type);
    // The equipment-part data of a position, null when none was computed.
    const std::map<int, EquipPartData>* getEquipIndexData(int teamPos) const;
    void calExpBook();
    // Posts `msgId` at once with a bundle whose bool "active" is `red`.
    void sendMessage(int32_t msgId, bool red);

    // The other feature dots and the better-item notices the reply handlers call (their rules
    // are not computed yet: each is a named entry point that posts nothing).
    // The PvP hub's dot: any of plunder, arena, military, world boss, team PvE, guild match
    // and global guild match has something to do (the imperial exam takes no part).
    void calcPvpDotStatus();
    // The count behind a PvP mode's entry (PvpConfig::PvpType values; 0 for others).
    int32_t pvpDotStatus(int type);
    // The bag's dot: on while the bag holds a box and at least one item that opens it (worn
    // items counted).
    void calcBagDotStatus();
    // Whether a soul stack can become a hero of a series the player has not got: posts the
    // heroes' dot and, when it can, the tutorial's soul-combine trigger.
    void setSoulCombine();
    bool getSoulCombineState() const { return canSoulCombine; }
    // The activity-battle dot (the draw-card button). Meeting a lucky cat with a red point
    // before its information has arrived asks for that information, at most once until the
    // answer or a server error.
    void calcActiveBattleDotStatus();
    // Whether the player meets the recommendation of an activity battle's first battle.
    bool checkAvtiveBattleListDotStatus(int activeId);
    void calcPalaceDotStatus();
    void calcPalaceShiqinDotStatus();
    void calcFriendDotStatus();
    void calcGuildBossFightNumDotStatus();
    void calcGuildBossAwardDotStatus();
    void calcGainEneryDotStatus();
    void calcChristmasSnowmanDotStatus() {}
    // A free card draw is available.
    bool calcShopDotStatus();
    // The free diamond card draw has at least one draw waiting.
    bool diamondDrawAvailable();
    // The lucky cat's information has arrived (its notice): a later dot may ask again.
    void onLuckyCatInfo();
    // Sends the buy-silver information request without a panel change; tests replace it.
    std::function<void()> requestBuyMoneyInfo;
    void onBagChangeRefresh() {}
    void onBagChangeRefershToken() {}
    void onBagChangeRefreshJewel() {}
    void onEquipChangeRefresh() {}

    // Whether an awakening item can be had: owned when it needs no composing, else when every
    // ingredient can be had in turn (a recipe that needs itself cannot).
    bool onCheckZbCombine(int itemId);

    bool isInitDot() const { return InitDot; }
    int32_t allExps() const { return mAllExps; }
    size_t cachedCount() const { return mDicTeamStatu.size(); }

private:
    friend class core::Singleton<RedDotManager>;
    RedDotManager() = default;

    std::map<std::string, bool> refreshHeroInfos(int p);
    // The families that belong to the equipment, jewel, scheme and awakening rules.
    std::map<int, bool> refreshEquipAndTokens(int p);
    std::map<int, bool> refreshJewels(int p);
    std::map<int, bool> refreshXinjis(int p);
    std::map<int, bool> refreshAdvances(int p);
    TeamPosStatus buildRecord(int p);
    bool checkCombine(int itemId, std::set<int>& visiting);
    template <typename Fn>
    void refreshFamily(Fn&& replace);
    void onrefreshStatus();

    // A manager left from an earlier login (its player state was dropped at logout) starts
    // over empty before it computes anything.
    void checkPlayer();

    std::weak_ptr<app::PlayerData> mPlayer;
    bool m_playerSeen = false;
    std::shared_ptr<DotSources> m_sources;
    std::map<int, std::map<int, EquipPartData>> mDicEquips;
    bool m_equipNotify = false;
    bool m_TokenNotify = false;
    std::map<int, TeamPosStatus> mDicTeamStatu;
    int32_t mAllExps = 0;
    bool InitDot = false;
    bool canSoulCombine = false;
    std::unique_ptr<net::PendingRequest> mLuckyCatAsk;
};

// A button with a red dot: `RedDotVisiable` shows or hides the dot object.
class RedDotButtonBase : public core::MonoBase {
public:
    engine::Ref<engine::GameObject> m_RedDot;

    // The count behind the dot; the base counts nothing and changes nothing.
    virtual int32_t RefreshRedDotStatus() { return 0; }
    bool RedDotVisiable() const { return m_RedDotVisiable; }
    void setRedDotVisiable(bool value);

    static void describe(engine::Fields& f);

private:
    bool m_RedDotVisiable = false;
};

}  // namespace ui::home
