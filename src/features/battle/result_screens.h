// The battle result screens: the victory screen "panels/BattleWinPopup", the defeat screen
// "panels/BattleLosePopup" and the sweep result "panels/BattleSweepResultPopup", with the team
// cards and drop cells they share. Every way out of a battle result posts FIGHT_END exactly once
// (the sweep result involves no battle and posts none), and each screen reaches its close also
// when a picture, a card or an effect is missing from the template.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "features/battle/fight_data.h"
#include "features/battle/result_rules.h"
#include "core/msg_manager.h"
#include "engine/object.h"
#include "gui/label.h"
#include "ui/framework/panel_base.h"
#include "ui/widgets/card_base.h"

namespace battle {

// What the result screens ask of features built above the battle presentation; inert by default.
struct ResultServices {
    // Shows the role's level-up result when the battle raised the level; true when it did.
    std::function<bool(int32_t a, int32_t b)> checkLevelUp;
    // The defeat screen's advice kinds (1 to 7), in the checks' order; default {1}.
    std::function<std::vector<int32_t>()> advices;
    std::function<bool()> guideRunning;
    std::function<void(const std::string& trigger, const core::BundlePtr& data)> sendTrigger;
    // Runs `then` at once when no story plays for the battle, else after the story.
    std::function<void(int32_t battleId, std::function<void()> then)> storyPassBattle;
    // The enter-again requests (campaign 5127, activity 13059).
    std::function<void(int32_t battleId)> enterBattle;
    std::function<void(int32_t battleId)> activeEnterBattle;
    std::function<void(const std::string& path)> playSound;
};
ResultServices& resultServices();
void resetResultServices();

// Paths of the three screens.
inline constexpr const char* kWinPopup = "panels/BattleWinPopup";
inline constexpr const char* kLosePopup = "panels/BattleLosePopup";
inline constexpr const char* kSweepPopup = "panels/BattleSweepResultPopup";

// ---- the open functions the battle-end routes and result replies call ----
// The victory screen for an ended battle; `drop` is the server's drop reply (may be null).
engine::GameObject* showVictory(const FightData::EndContext& ctx,
                                std::shared_ptr<const module_battle::PBMsgPassBattleDrop> drop,
                                core::BundlePtr extra = nullptr);
// The defeat screen for an ended battle; `extra` may carry "res" (arena) and "AudioId".
engine::GameObject* showDefeat(const FightData::EndContext& ctx, core::BundlePtr extra = nullptr);
// The sweep result: one battle drop per swept fight, in order; `battleType` 5 is the tower.
engine::GameObject* showSweepResult(std::vector<std::shared_ptr<module_battle::PBBattleDrop>> drops,
                                    int32_t battleType = 0);

// ---- shared widgets ----
// The card of one team slot: a heroine with her experience bar and level-up tag, or a slot code
// (-1 below the show level, -2 open and empty, -3 locked).
class BattleWinHeroItem : public engine::Behaviour {
public:
    std::function<void(BattleWinHeroItem&)> onHeroClick;

    // `fashionId` above 0: the player's own heroine, shown in that fashion.
    void setHeroId(int32_t id, int32_t fashionId = 0);
    int32_t heroId() const { return mCard ? m_heroId : -1; }
    int32_t slotCode() const { return m_heroId; }
    void setUnlockLevel(int32_t level);
    void setExpAdd(int64_t amount);
    void setLevel(int32_t level);
    void setLevelUp(bool up);
    bool levelUp() const { return m_levelUp; }
    void setExpBar(float val, float total);
    // Scrolls to val of total through `circles` full wraps over 2 s after `delay`; every wrap
    // sets the level-up tag.
    void scrollExpBar(float val, float total, int32_t circles, double delay);
    void finishScroll();
    float expFill() const { return m_fill; }

    void start() override;
    void update() override;

private:
    engine::GameObject* child(const char* path) const;
    int32_t m_heroId = 0;
    ui::CardBase* mCard = nullptr;
    int32_t m_cardFor = 0;
    bool m_levelUp = false;
    float m_fill = 0;
    // The scroll: progress through wraps + the final fraction, over 2 s after the delay.
    bool m_scrolling = false;
    double m_wait = 0;
    double m_elapsed = 0;
    float m_from = 0;
    float m_to = 0;
    int32_t m_wrapsDone = 0;
    int32_t m_wraps = 0;
    engine::Subscriptions m_subs;
};

// A drop cell: the props card and its amount.
class BattleWinDropItem : public engine::Behaviour {
public:
    void SetPropsInfo(const module_props::PBPropsInfo& props, float cardScale);
    const module_props::PBPropsInfo& props() const { return m_props; }
    bool hasCard() const { return mCard != nullptr; }

private:
    module_props::PBPropsInfo m_props;
    ui::CardBase* mCard = nullptr;
};

// ---- the victory screen ----
class BattleWinPopup : public ui::PanelBase, public core::IMsgHandler {
public:
    ~BattleWinPopup() override;
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void HandleMessage(int32_t msgID, const core::BundlePtr& bundle) override;

    int32_t endAni() const { return m_endAni; }
    int32_t hasWaitLevelUp() const { return m_hasWaitLevelUp; }
    int32_t shownStars() const { return m_shownStars; }
    const std::vector<module_props::PBPropsInfo>& strip() const { return m_strip; }
    bool fightEndPosted() const { return m_closing; }
    void onEndAni();
    void onBack(int32_t jump = 0, core::BundlePtr jumpData = nullptr);
    void onEnterAgain();

protected:
    void bindWidgets() override;

private:
    void buildHeroRow(const module_drop::PBDropDetail& detail);
    void fillStrip();
    void later(double delay, std::function<void()> fn);
    void finishAll();
    void setMaskTap(bool on);

    int32_t battleId = -1;
    int32_t m_stars = 3;
    bool isShowFlower = true;
    bool islevelup = false;
    bool mEnteringAgain = false;
    bool m_closing = false;
    int32_t m_endAni = 0;
    int32_t m_hasWaitLevelUp = 0;
    int32_t m_shownStars = 0;
    int32_t m_teamSize = 0;
    std::vector<module_props::PBPropsInfo> m_strip;
    bool m_stripFilled = false;
    // The opening animation's pending steps, so that a tap can run them all at once.
    std::vector<std::pair<int, std::function<void()>>> m_pending;
    int m_seq = 0;
    std::vector<BattleWinHeroItem*> m_heroes;
};

// ---- the defeat screen ----
class BattleLosePopup : public ui::PanelBase {
public:
    ~BattleLosePopup() override;
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void jumpToAndBack(int32_t jump);
    const std::vector<engine::GameObject*>& shownAdvice() const { return btnGos; }
    bool fightEndCalled() const { return m_FightEndCalled; }

protected:
    void bindWidgets() override;

private:
    std::vector<engine::GameObject*> btnGos;
    int32_t _star = 3;
    bool m_FightEndCalled = false;
};

// ---- the sweep result ----
class BattleSweepResultPopup : public ui::PanelBase {
public:
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void onClickBg();
    void onBack();
    int32_t shownEntries() const { return static_cast<int32_t>(m_entries.size()); }
    int32_t queuedEntries() const { return static_cast<int32_t>(mSweepDatas.size()); }
    bool draggable() const { return m_draggable; }
    int64_t playerAddExp = 0;
    int64_t heroAddExp = 0;

protected:
    void bindWidgets() override;

private:
    struct Entry {
        engine::GameObject* go = nullptr;
        std::shared_ptr<module_battle::PBBattleDrop> drop;
        int32_t ranking = 0;
        int32_t height = 0;
    };
    void appendNext(double delay);
    void showEntry(Entry entry);
    void onSweepItemFinish();

    int32_t mBattleType = 0;
    std::deque<Entry> mSweepDatas;
    std::vector<Entry> m_entries;
    int32_t m_clickTimes = 0;
    double appendDeltaTime = 0.2;
    double m_durationTime = 0.1;       // flight time of one drop
    double m_noDropFinishDelty = 0.5;  // wait of an entry without drops
    bool m_draggable = false;
    bool m_closing = false;
    std::vector<BattleWinHeroItem*> m_heroes;
};

// Registers the result screens' component types (and the battle drop cards', the HUD's and the
// word effect's).
void registerResultComponents();

}  // namespace battle
