// The palace main screen ("panels/palace/PalacePlayerPopup"): the player's own palaces (host
// mode) or a visited player's (target mode) on five palace buttons, the operation summary, the
// plunder cooldown and the search. `EnterPalace` is the one way into the palace feature.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"
#include "features/palace/palace_display.h"
#include "features/palace/palace_model.h"
#include "features/palace/palace_services.h"
#include "net/pending_request.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UIButton;
class UILabel;
}
namespace ui {
class UILabelCountDown;
class UISprites;
}
namespace features::social {
class TitleSpt;
}  // namespace features::social

namespace features::palace {

class RoomInfo;
class TargetPlayerHead;
class TargetRoomInfo;

// The plunder buff: its percentage, the uses left and the buy button (which asks the price).
class PalaceBuff : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> useStateSpt;
    engine::Ref<gui::UILabel> resultLB;
    engine::Ref<gui::UILabel> numLb;
    engine::Ref<gui::UIButton> addBtn;

    void start() override;
    void setData(const module_palace::PBPalacePlunderBuffInfo* info);
    static void describe(engine::Fields& f);

private:
    engine::Subscriptions m_subs;
};

// The price alert of the plunder buff, shown only when the reply names both the price and what
// the buff gives; OK buys it. Returns whether it was shown.
bool showBuffPriceAlert(const module_palace::PBMsgBuyPlunderBuffInfoRes& res);

// The refusal of a tap on a visited palace, checked in this order; None opens the palace.
enum class TargetTapRefusal { None, Shielded, NothingToRob, AlreadyRobbed, NotProducing };
TargetTapRefusal targetTapRefusal(const CPalace& palace, EPalaceTargetType from);

class PanelPalacePlayerPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/palace/PalacePlayerPopup";
    static constexpr const char* kServePopup = "panels/palace/PalaceServePopup";
    static constexpr const char* kTargetPopup = "panels/palace/PalaceTargetPopup";
    static constexpr const char* kLogPopup = "panels/palace/PalaceLogPopup";
    static constexpr int kHostPalacesShown = 3;

    engine::Ref<gui::UIButton> _btnClose;
    engine::Ref<gui::UIButton> _btnPlace1, _btnPlace2, _btnPlace3, _btnPlace4, _btnPlace5;
    engine::Ref<engine::GameObject> PanelChangeRoot;
    engine::Ref<engine::GameObject> HostPalaceTopRoot, HostPalaceInfoRoot, HostPalaceBottomRoot;
    engine::Ref<gui::UIButton> buttonLog, buttonGoldStorage, buttonShiqin;
    engine::Ref<engine::GameObject> HostMiniLogShow;
    engine::Ref<gui::UILabel> HostMiniLogContent;
    engine::Ref<engine::GameObject> HostPalaceInfo;
    engine::Ref<gui::UIButton> _btnSearchTarget;
    // The keepsake tab of the hero team, and the palace secret realm's battle.
    engine::Ref<gui::UIButton> buttonXinji, _btnSecret;
    engine::Ref<engine::GameObject> TargetPalaceTopRoot, TargetPalaceInfoRoot, TargetPalaceBottomRoot;
    engine::Ref<gui::UILabel> _labelAttackPlayerName, _labelAttackPlayerGuildName,
        _labelAttackPlayerPower, _labelOperationNum;
    engine::Ref<engine::GameObject> TargetPalaceInfo;
    engine::Ref<gui::UIButton> _btnSearchNextTarget, _btnReturnToOwnPalace;
    engine::Ref<gui::UILabel> _labelSearchNextConsume;
    engine::Ref<gui::UILabel> _labelRobTimer;
    engine::Ref<PalaceBuff> _blessBuff;
    // Where the currency bar (xinji, silver, gold) is made.
    engine::Ref<engine::GameObject> _moneyBar;
    // The visited player's VIP row and month-card mark.
    engine::Ref<ui::UISprites> _labelAttackPlayerVip;
    engine::Ref<engine::GameObject> _labelAttackPlayerYueka;
    // The transition: the animation's holder and the cover's mask whose alpha is tweened.
    engine::Ref<engine::GameObject> HaremAnimRoot, PanelChangeMask;
    // The visited player's portrait (its card under the child "CardRoot") and the holder of
    // their title.
    engine::Ref<TargetPlayerHead> _targetPlayerHeadImage;
    engine::Ref<engine::GameObject> _targetTitle;

    static constexpr int kTransitionFace = 70408;
    static constexpr float kTransitionScale = 0.7f;
    static constexpr double kCoverSeconds = 0.2;
    static constexpr float kCoverAlpha = 0.95f;
    static constexpr int kGoldPalaceEffect = 7000000;
    // The palace secret realm: its activity, the key item one entry costs and the hero team's
    // keepsake tab.
    static constexpr int kSecretActivity = 38;
    static constexpr int kSecretKeyItem = 20818;
    static constexpr int kBattleTypeActivity = 2;
    static constexpr int kTeamTypeToken = 4;

    // The way into the feature: `type` NONE opens the own palaces; FRIEND needs "RoleId",
    // HELP_LINEK needs "LinkData" (a PalaceLinkData); below the unlock level a toast only.
    static void EnterPalace(int type, core::BundlePtr bundle);

    PanelPalacePlayerPopup();
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void update() override;
    // The transition animation and the own room widgets go, and the assets nothing holds any
    // more are released.
    void onDestroy() override;
    static void describe(engine::Fields& f);

    EPalaceTargetType mode() const { return bFlagFrom; }
    features::social::TitleSpt* targetTitle() const { return mTargetTitle.get(); }
    bool searchPending() const { return m_search.pending(); }
    // Host mode: the palace buttons' tap; target mode: the target palace's tap.
    void onPalaceTap(int palaceId);
    void onSearch();
    void onSearchNext();
    void onBack();
    void onXinji();
    // Only while the secret realm's activity is listed and its battle record exists; false
    // when nothing opened.
    bool onSecret();
    // Button n shown; button 1 takes the gold-storage look (and its effect) when `special`.
    void ActiveThePalaceButton(int palaceId, bool special);
    engine::GameObject* goldPalaceEffect() const { return mEffectGoldPalace.get(); }
    engine::GameObject* transitionAnimation() const { return m_InstantiatedFaceAnim.get(); }

protected:
    void bindEvents() override;
    void refresh() override;

private:
    void EntryPanel();
    void FillPalaceMainShowData();
    void FillTargetShowData();
    void MiniLogShow();
    void setPlunderCdInfo();
    void hideButtons();
    gui::UIButton* button(int palaceId) const;
    void destroyTargetWidgets();
    void showCover(bool on);
    void makeTransitionAnimation();
    void redrawMoney();

    EPalaceTargetType bFlagFrom = module_palace::E_PALACE_TARGET_TYPE_NONE;
    bool mIsShowPlunderPlayer = false;
    std::map<int, engine::Ref<RoomInfo>> HostPalaceInfoDic;
    std::map<int, engine::Ref<TargetRoomInfo>> TargetPalaceInfoDic;
    engine::Ref<ui::UILabelCountDown> mCd;
    PalaceServices::MoneyBarRedraw m_redrawMoney;
    engine::Ref<engine::GameObject> m_InstantiatedFaceAnim;
    engine::Ref<engine::GameObject> mEffectGoldPalace;
    bool m_coverFading = false;
    // The VIP row is laid beside the month-card mark or the name in the third and fourth frame
    // after a fill.
    VipRowAnchor m_vipAnchor{3, 4, 5};
    engine::Ref<features::social::TitleSpt> mTargetTitle;
    // The searches are awaited replies: no second one until 15183/15202 or a refusal.
    net::PendingRequest m_search;
};

}  // namespace features::palace
