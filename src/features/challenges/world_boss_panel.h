// The world boss panel: the boss shared by every player, its hit points and the player's fight
// controls while the event is under way (fight, automatic fighting, the two inspirations and the
// cooldown with its paid clearing), the next opening while it is not, and the damage ranking's
// top ten with the player's own row. The rules the panel applies (cooldown, the fight button's
// decision, the opening text, the stored "ask again" answers) are plain functions tests drive.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/mono_base.h"
#include "core/msg_id.h"
#include "engine/object.h"
#include "net/pending_request.h"
#include "ui/framework/dialogs/alert_common.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UIButton;
class UILabel;
class UITexture;
class UISprite;
class UIToggle;
}  // namespace gui
namespace module_boss {
class PBMsgEnterWorldBossRes;
class PBWorldBossDamageRank;
class PBBossDamage;
}  // namespace module_boss

namespace features::challenges {

namespace world_boss_rules {

// The player's cooldown at a server time: the fight opens again at (waiting_cd + 1) s. Less than
// a whole second left counts as no cooldown, so a countdown that never shows cannot leave the
// player "cooling down" and offer a paid clearing of nothing.
struct Cooldown {
    bool inCd = false;
    int64_t secondsLeft = 0;
};
Cooldown cooldownAt(int32_t waitingCd, int64_t nowMs);

enum class FightAction {
    Ignore,        // a second tap within the guard's second
    BossDead,      // toast "World_Boss_ZZZZ_Boss_Die"
    ActivityOver,  // toast "World_Boss_ZZZZ_Over"
    OfferClear,    // the clearing prompt with its price
    ClearNow,      // the clearing without asking
    Fight,
};
struct FightInput {
    bool guarded = false;  // the last accepted tap was less than a second ago
    int32_t bossHp = 0;
    int32_t activityOpen = 0;  // activity 54's `open`
    bool inCd = false;
    bool askClear = true;  // the clearing prompt is not switched off
};
FightAction decideFight(const FightInput& in);

// Whether two Unix-millisecond times fall on the same local date (year, month and day).
bool sameLocalDay(int64_t aMs, int64_t bMs);
// The next opening's text: "World_Boss_Next_OpenTime" on the same local day, else
// "World_Boss_Next_OpenTime2", with the local hour and minute of `openSeconds`.
std::string nextOpenText(int64_t openSeconds, int64_t nowMs);
// The rank row's colour flag: 1 to 3 for the podium, -2 for other ranks.
int32_t colorFlag(int32_t rank);
// The value-up sprites of an inspiration reply; none when the reply counts no inspiration.
std::vector<std::string> inspireSprites(int32_t buff, int32_t num);
// "hh:mm:ss" of a countdown; a negative count shows zero.
std::string countdownText(int64_t seconds);

}  // namespace world_boss_rules

// One rank row: the rank, the name and the damage, coloured by `colorFlag`.
class WorldBossPowerRankItem : public core::MonoBase {
public:
    engine::Ref<gui::UILabel> _rank;
    engine::Ref<gui::UILabel> _name;
    engine::Ref<gui::UILabel> _damage;
    engine::Ref<gui::UISprite> _lightBg;
    int32_t colorFlag = -2;

    // `flag` -1 marks the player's own row. The name is another player's text: escaped.
    void setData(int32_t rank, const std::string& name, int64_t damage, int32_t flag);
    static void describe(engine::Fields& f);
};

// The value-up banner's five sprites rising and sinking one after another.
class WorldBossSpriteMove : public core::MonoBase {
public:
    static constexpr int kSprites = 5;
    static constexpr double kStepSeconds = 0.5;
    static constexpr float kRise = 10;
    void start() override;
    void update() override;
    int current() const { return m_current; }

private:
    double m_elapsed = 0;
    int m_current = 0;
};

// The prompt before a paid inspiration or a cooldown clearing, with "don't ask again".
class WorldBossInspirePopup : public ui::AlertCommon {
public:
    static constexpr const char* kPath = "panels/WorldBossInspirePopup";
    enum class ButtonType : int32_t { None = 0, Inspire = 1, ClearCD = 2 };
    ButtonType type = ButtonType::None;
    engine::Ref<gui::UIToggle> _dontAsk;
    bool dontAskAgain() const;
    static void describe(engine::Fields& f);
};

class WorldBossPanel : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/WorldBossPanel";
    static constexpr const char* kPvpPath = "panels/PvpPanel";
    static constexpr const char* kNoticePath = "panels/SevenDayNoticePopup";
    static constexpr const char* kValueUpPath = "panels/ValueUpEffectPopup";
    static constexpr int kActivity = 54;  // the world boss activity
    static constexpr int kInspireToken = 21542;
    static constexpr int kRankRows = 10;
    static constexpr float kRankPitch = 34;
    static constexpr float kRankOpenX = 170, kRankClosedX = 464;
    static constexpr double kRankSlideSeconds = 0.3;
    static constexpr double kFightGuardSeconds = 1.0;
    // The server's status values (E_WORLD_BOSS_STATUS).
    enum ActivityStatus : int32_t { Close = 0, Underway = 1, Killed = 2 };
    enum FlagType : int32_t { GoldInspire = 0, ClearCD = 1 };

    // ---- stored answers, per role ----
    // True: ask before spending (the default).
    static bool getWorldBossFlag(FlagType type);
    static void setWorldBossFlag(FlagType type, bool ask);
    static int getWorldBossVersion();
    static void setWorldBossVersion(int version);
    // Both prompts back to "ask".
    static void setFlagDefult();  // spelled as the callers know it
    static bool CheckDayIsToday(int64_t ms);

    // ---- state, fields as the panel keeps them ----
    int32_t status = Close;
    int32_t bossId = 0;
    int32_t bossCurHp = 0;
    int32_t bossMaxHp = 0;
    int32_t waitingCd = 0;
    int32_t clearCdCost = 0;
    int32_t goldInspireCost = 0;
    int32_t goldInspireNum = 0, goldInspireMax = 0, goldInspireBuff = 0;
    int32_t propsInspireNum = 0, propsInspireMax = 0, propsInspireBuff = 0;
    static constexpr int32_t perPropsInspire = 1;
    bool isInCd = false;
    int64_t cdSecondsLeft = 0;
    bool isAutoFight = false;
    bool rankOpen = false;
    int32_t myRank = 0;
    int64_t myDamage = 0;

    void SetData(const module_boss::PBMsgEnterWorldBossRes& res);
    void UpdateRank(const module_boss::PBWorldBossDamageRank& rank);
    void CreateRank(const module_boss::PBWorldBossDamageRank& rank);
    void RankStatus(bool open);
    void UIChangeActive();
    void OnClickFight();
    void OnClickClearCD();
    void OnClickGoldInspire();
    void OnClickTokenInspire();
    void OnClickAuto(bool on);
    void OnClickBack();
    void resetBtnStatus();
    // Label markup of a buff in hundredths of a per cent.
    // The bonus of the inspirations bought, in whole per cent.
    static std::string BuffText(int32_t buff);
    // What the player holds against a price: coloured as nothing held when below 1, then
    // "held/price".
    static std::string BuildSupportLabelColor(int64_t now, int64_t max);
    // The player's own lines: the damage dealt, and the rank or "not ranked" below 1.
    static std::string myDamageText(int64_t damage);
    static std::string myRankText(int32_t rank);
    static constexpr const char* kMusic = "audio/music/ui";

    const std::vector<engine::Ref<WorldBossPowerRankItem>>& rankRows() const { return m_rows; }
    const net::PendingRequest& fightGuard() const { return m_fightGuard; }
    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void initialize(const core::BundlePtr& bundle) override;
    void refresh() override;
    void update() override;
    bool onBackKey() override;
    void onEnable() override;
    void onDestroy() override;

private:
    void refreshCooldown();
    void refreshMine();
    void fight();
    void clearCd();
    void showPrompt(WorldBossInspirePopup::ButtonType type, const std::string& text,
                    std::function<void()> onOk);
    void onFightReply(const core::BundlePtr& bundle);
    void onInspireReply(const core::BundlePtr& bundle);

    engine::Ref<gui::UILabel> m_bossName, m_bossHp, m_cdLabel, m_escapeLabel, m_nextOpen;
    engine::Ref<gui::UILabel> m_goldBuff, m_tokenBuff, m_goldCount, m_tokenCount, m_tokenHeld;
    engine::Ref<gui::UILabel> m_goldPrice, m_tokenPrice, m_totalBonus, m_myDamage, m_myRankLabel;
    engine::Ref<gui::UITexture> m_bossPicture;
    bool m_sceneReady = false;
    engine::Ref<gui::UISprite> m_hpBar;
    engine::Ref<engine::GameObject> m_fighting, m_nextOpenRoot, m_cdRoot, m_rankRoot, m_rowTemplate,
        m_rowParent, m_valueUp;
    engine::Ref<gui::UIButton> m_btnFight, m_btnClearCd, m_btnGold, m_btnToken, m_btnBack,
        m_btnRank, m_btnRule;
    engine::Ref<gui::UIToggle> m_auto;
    engine::Ref<WorldBossPowerRankItem> m_myRow;
    std::vector<engine::Ref<WorldBossPowerRankItem>> m_rows;
    std::shared_ptr<const module_boss::PBMsgEnterWorldBossRes> m_res;
    // Each spending button waits for its reply (or a refusal) before it sends again.
    net::PendingRequest m_fightGuard{{core::MsgID::WORLD_BOSS_ENTER_FIGHT}, 0, "world boss fight"};
    net::PendingRequest m_clearGuard{{core::MsgID::WORLD_BOSS_CLEARCD}, 0, "world boss clear"};
    net::PendingRequest m_goldGuard{{core::MsgID::WORLD_BOSS_INSPIRE}, 0, "world boss gold"};
    net::PendingRequest m_tokenGuard{{core::MsgID::WORLD_BOSS_INSPIRE}, 0, "world boss token"};
    double m_lastFightTap = -1e9;
    int64_t m_escapeSeconds = 0;
    bool m_escapeAsked = false;
    float m_hpBarWidth = 0;
};

void registerWorldBossScreens();

}  // namespace features::challenges
