// The arena screen ("panels/ArenaPanel"): the own rank, power, fights left, the next token
// refill and the fight cooldown over the ladder of opponents, and the fight sequence (cooldown
// price, paid clearing, token check and purchase, the fight, its replay) behind one guard, so a
// tap pays once and fights once. The opponent list and its rows are here too.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/bundle.h"
#include "core/mono_base.h"
#include "core/msg_id.h"
#include "engine/object.h"
#include "net/pending_request.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UILabel;
class UISprite;
class UIButton;
}  // namespace gui
namespace ui {
class CardBase;
class UIDragableObject;
}
namespace module_arena {
class PBArenaRankInfo;
class PBMsgEnterArenaRes;
class PBRoleArenaInfo;
class PBMsgArenaRefreshRes;
class PBMsgArenaFightRes;
}  // namespace module_arena

namespace features::pvp {

class ArenaItem;

// The height and layout rules of the list, kept apart so they can be checked alone.
struct ArenaLayout {
    static constexpr int WIDGET_SPACE = 10;
    static constexpr int ITEM_SPACE = 10;
    static constexpr int DROPBG_MIN_HEIGHT = 150;
    static constexpr int DROPBG_MAX_HEIGHT = 300;
    // The y of each row from the first row's y and each row's drop-background height.
    static std::vector<float> rowYs(float firstY, const std::vector<int>& dropHeights);
};

// One hero of an expanded row.
class ArenaHeroCard : public core::MonoBase {
public:
    void SetHeroSimpleInfo(bool npc, int heroId, int faceId, int level);
};

class ArenaItem : public core::MonoBase {
public:
    using OnConsume = std::function<void(const module_arena::PBArenaRankInfo&)>;

    void SetArenaRankInfo(const module_arena::PBArenaRankInfo& info, std::function<void()> tweenEnd,
                          OnConsume onConsume);
    std::function<void(ArenaItem&)> mClickItemCallback;

    bool isSelf() const { return m_isSelf; }
    bool isNpc() const { return m_IsNpc; }
    bool IsShowDetail() const { return mIsShowDetail; }
    void setShowDetail(bool show);
    int ItemHeight() const;
    bool tweening() const { return m_tweenLeft > 0; }
    const module_arena::PBArenaRankInfo& info() const { return *mArenaRankInfo; }
    int rank() const;
    // Presses and drags on the row, its fight button and its detail button go on to the list's
    // draggable, so the ladder scrolls from anywhere on it; taps stay the row's and buttons'.
    void forwardDragsTo(engine::GameObject& receiver);
    // VIP marks: the month mark, the VIP root, its digits.
    void ShowVIP();
    bool vipShown() const;
    bool vipDigitsShown() const;
    bool monthShown() const;

protected:
    void update() override;

private:
    void InitDetail();
    void onTweenEnd();
    gui::UISprite* dropBg();

    std::shared_ptr<module_arena::PBArenaRankInfo> mArenaRankInfo;
    std::function<void()> mTweenEndCallback;
    OnConsume mOnConsume;
    engine::Ref<ui::CardBase> mHeroCard;
    engine::Ref<engine::GameObject> m_dragReceiver;
    engine::Subscriptions m_subs;
    bool m_isSelf = false;
    bool m_IsNpc = false;
    int roleId = 0;
    int VIPLevel = 0;
    bool isHasMonthCard = false;
    bool mInitDetail = false;
    bool mIsShowDetail = false;
    double m_tweenLeft = 0;
    int m_tweenFrom = 0, m_tweenTo = 0;
};

// The ladder: rows sorted by rank, laid out under each other, one row expanded at a time.
class ArenaPageArena : public core::MonoBase {
public:
    // The first row's fight button, for the tutorial guide.
    static constexpr const char* kFirstFightKey = "arena_btn_fight_1";

    void SetArenaRankList(std::vector<module_arena::PBArenaRankInfo> list, ArenaItem::OnConsume onFight);
    void OnClickArenaItem(ArenaItem& item);
    void TweeningEnd();
    bool tweening() const { return mTweening; }
    const std::vector<engine::Ref<ArenaItem>>& rows() const { return mRankItems; }
    void layout();
    ui::UIDragableObject* dragObject() const { return m_dragObj.get(); }

protected:
    void awake() override;
    void lateUpdate() override;

private:
    std::vector<engine::Ref<ArenaItem>> mRankItems;
    // The list's draggable on the page's own object: moves the rows under the list's clip.
    engine::Ref<ui::UIDragableObject> m_dragObj;
    bool mTweening = false;
};

class ArenaPanel : public ui::PanelBase {
public:
    // Sends the entry request; the reply opens the screen. `isShop` is not used.
    static void EnterPanel(bool isShop);
    // The card to show for an arena face id: a non-player team's leader or a player's hero;
    // -1 when nothing is found.
    static int GetIdByFaceId(int type, int faceId);
    // The own row, or none (logged) without a hero in main-team slot 0.
    static std::shared_ptr<module_arena::PBArenaRankInfo> SelfArenaRankInfo(
        const module_arena::PBRoleArenaInfo& roleInfo);
    // Seconds to the cooldown's end, rounded to the nearest second; 0 when none.
    static int getCDTime();

    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void SetPanelVisiableByScale(bool value) override;
    void SetContent(const module_arena::PBMsgEnterArenaRes& res);
    void RefreshSelfInfo();
    void MoneyRefresh();
    void OnClickFight(const module_arena::PBArenaRankInfo& info);
    void ArenaFightHandler();
    void OnClickAlert(int yuanbaoNum, int fightFlag);
    void CDclear(int consume);
    void checkRefreshTime(int time, bool isRed);
    void ShowBestAwardAlert();

    ArenaPageArena* page() const { return _pageArena.get(); }
    bool fightPending() const { return m_fightGuard.pending(); }
    bool delayRefresh() const { return mDelayRefresh; }
    bool clearedCD() const { return isClearCD; }

protected:
    // Draws over the plain scene: the build waits until it has loaded.
    void awake() override;
    void bindWidgets() override;
    void bindEvents() override;
    void update() override;
    // The scene panel is deactivated while a battle plays and activated again after it.
    void onDisable() override;
    void onEnable() override;

private:
    void onShown();
    void bestAwardDue();
    void setNextTime(const std::string& text);

    engine::Ref<gui::UIButton> m_btnShop, m_btnRank, m_btnReport, m_btnReward, m_btnRefresh,
        m_buttonBuzhen, m_btnClose, m_btnBuyToken;
    engine::Ref<gui::UILabel> m_textRank, m_textPower, m_textTimes, m_textRefresh, m_textNextTime;
    engine::Ref<ArenaPageArena> _pageArena;
    std::shared_ptr<module_arena::PBRoleArenaInfo> mRoleInfo;
    std::shared_ptr<const module_arena::PBMsgArenaRefreshRes> mRefreshRes;
    std::shared_ptr<const module_arena::PBMsgArenaFightRes> mFightRes;
    std::shared_ptr<module_arena::PBArenaRankInfo> mArenaRankInfo;
    bool mDelayRefresh = false;
    // The best-rank notice waits half a second of game time; the rank it shows, -1 for none.
    double m_bestAlertLeft = 0;
    int m_bestRank = -1;
    bool isClearCD = false;
    bool m_shown = true;
    // The countdown of the cooldown line: the second shown last, -1 when none runs.
    std::int64_t m_cdEndMs = 0;
    std::int64_t m_cdShown = -1;
    // One guard for the whole fight sequence (price, clearing, fight) and one for the token
    // purchase: released by the fight reply, the token price, a refusal or a declined dialog.
    net::PendingRequest m_fightGuard{
        {core::MsgID::ARENA_FIGHT_RES, core::MsgID::ARENA_TOKEN_PRICE}, 0, "arena fight"};
    net::PendingRequest m_tokenGuard{{core::MsgID::ARENA_TOKEN_REFRESH}, 0, "arena token"};
};

}  // namespace features::pvp
