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

#include "core/bundle.h"
#include "core/mono_base.h"
#include "net/pending_request.h"
#include "core/singleton.h"
#include "engine/fields.h"
#include "engine/object.h"
#include "features/team/hero_team_popup.h"
#include "features/team/team_services.h"
#include "features/home/dot_sources.h"
#include "features/home/layer_services.h"

namespace engine {
class GameObject;
}
namespace app {
class PlayerData;
}

namespace features::home {

// The tabs of the hero team popup, by the popup's own numbering.
using HeroTeamType = team::HeroTeamPopup::HeroTeamType;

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
    using TeamPosStatus = features::team::TeamPosStatus;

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
    // The holiday-event dot of the home screen: whether the snowman or dumpling event is open
    // with a layout, is the dumpling event, and has a prop of its layout in the bag.
    void calcChristmasSnowmanDotStatus();
    // A free card draw is available.
    bool calcShopDotStatus();
    // The free diamond card draw has at least one draw waiting.
    bool diamondDrawAvailable();
    // The lucky cat's information has arrived (its notice): a later dot may ask again.
    void onLuckyCatInfo();
    // Sends the buy-silver information request without a panel change; tests replace it.
    std::function<void()> requestBuyMoneyInfo;

    // The better-item notices of the home screen: one suggestion of equipment, then keepsakes,
    // then jewels, posted as MAINMENU_EQUIPNOTIFY / TOKENNOTIFY / JEWELNOTIFY with "teamPos"
    // (-1: none), "packPos" and "equipPos". A bag change rescans and suggests again while the
    // home scene shows; keepsakes wait while an equipment suggestion shows, jewels while
    // either does.
    void onBagChangeRefresh();
    void onBagChangeRefershToken();
    void onBagChangeRefreshJewel();
    // With change set nothing is recomputed.
    void onEquipChangeRefresh(bool change = false);
    void onTokenChangeRefresh();
    void onJewelChangeRefresh();
    void onRefreshEquipBag();
    void onRefreshTokenBag();
    void onRefreshJewelBag();
    // The jewel slots unlocked in a row from slot 1 (0 to 4).
    int32_t checkJewelUnlockCount();
    void onSendMessageStatude(int teamPos, int packPos, int equipPos, int kind);
    // Set and cleared by the home menu icons while they show a suggestion.
    void setEquipNotify(bool showing) { m_equipNotify = showing; }
    void setTokenNotify(bool showing) { m_TokenNotify = showing; }
    bool equipNotify() const { return m_equipNotify; }
    bool tokenNotify() const { return m_TokenNotify; }

    // The item checks of a team position's dot record that screens call directly.
    // Spare equipment for a wear position, a spare keepsake for a keepsake slot.
    bool onCheckPos(int part);
    bool onCheckTokenPos(int slot);
    bool checkTokenUpgrade(int teamPos, int slot);
    bool checkTokenRefine(int teamPos, int slot);
    bool CalcJewelInlayByTeamPos(int teamPos);
    bool CalcJewelInlayByAllHero();
    bool CalcJewelCompose();
    // A map with keys startIndex to count - 1, each holding value.
    static std::map<int, bool> getDictionary(int count, bool value, int startIndex);

    // Whether an awakening item can be had: owned when it needs no composing, else when every
    // ingredient can be had in turn (a recipe that needs itself cannot).
    bool onCheckZbCombine(int itemId);

    bool isInitDot() const { return InitDot; }
    int32_t allExps() const { return mAllExps; }
    size_t cachedCount() const { return mDicTeamStatu.size(); }

    // Whether the mail button's dot showed at its last refresh (the mail sound plays on 0 -> n).
    bool mailHasDot = false;

private:
    friend class core::Singleton<RedDotManager>;
    RedDotManager() = default;

    std::map<std::string, bool> refreshHeroInfos(int p);
    // The families that belong to the equipment, jewel, scheme and awakening rules.
    std::map<int, bool> refresEquipAndTokens(int p);
    std::map<int, bool> refreshJewdls(int p);
    std::map<int, bool> refreshXinjis(int p);
    std::map<int, bool> refershAdvance(int p);
    std::map<int, bool> refershXiLian(int) { return {}; }
    // The team positions that take part in a suggestion: holding a hero, at the unlock level.
    std::vector<int> suggestionPositions(int unlockLevel);
    static void sendTrigger(int trigger, core::BundlePtr extra = nullptr);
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
    std::vector<int> mBagEquipQuality, mBagEquipPoses;
    std::vector<int> mBagTokenQuality, mBagTokenPoses;
    std::map<int, int> mDicTypeBagQuality, mDicTypeBagPoses;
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

// The home screen's mail button: its dot shows while there is unread mail, and the mail sound
// (audio 3012) plays each time the box goes from no unread mail to some.
class MailButton {
public:
    // Returns the unread count; plays the sound on the change from none.
    static int32_t RefreshRedDotStatus();
};

}  // namespace features::home
