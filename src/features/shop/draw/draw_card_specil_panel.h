// The soul box screen ("panels/DrawCardSpecilPanel"), reached from the draw panel's soul-box
// button: up to four offered heroes as flipping cards, a single roll that runs a highlight
// around the cards and turns the drawn one into its souls, a roll of ten revealed item by item,
// a paid refresh that flips every card, and a box timer that asks for the box again when the
// server changes it. Rolls and the refresh hold one pending-request guard; the animations keep
// the buttons locked until they end.
#pragma once

#include <functional>
#include <vector>

#include "core/msg_id.h"
#include "engine/component.h"
#include "engine/fields.h"
#include "engine/object.h"
#include "features/shop/draw/draw_card_result_panel.h"
#include "features/shop/draw/draw_result.h"
#include "net/pending_request.h"
#include "protocol/module_active.pb.h"
#include "ui/framework/panel_base.h"

namespace engine {
class GameObject;
}
namespace gui {
class UILabel;
class UISprite;
}  // namespace gui
namespace features::items {
class ItemCtrlBase;
}  // namespace features::items

namespace features::heroes {
class HeroOrientation;
}  // namespace features::heroes

namespace features::shop {

class DrawGoldTenAnim;

// One offered hero: frame by quality, name, picture and the card's back for the flip.
class SpecilCardItem : public engine::Behaviour {
public:
    static constexpr int kFlipEffect = 8100011;
    static constexpr double kFlipEffectLife = 0.8;

    engine::Ref<gui::UISprite> _frameBg;
    engine::Ref<engine::GameObject> _texRole;
    engine::Ref<gui::UILabel> _labelRoleName;
    engine::Ref<engine::GameObject> _goBg;
    engine::Ref<features::heroes::HeroOrientation> _heroOrientaion;  // optional

    int HeroId() const { return mHeroId; }
    // A new value redraws the card.
    void setHeroId(int heroId);
    int SoulId() const { return mSoulId; }
    // The flip to another hero: a quarter turn, the back with the flip effect while the hero
    // changes, the back half turn, the last quarter; then `onRotateComplete`.
    void onRefersh(int heroId, std::function<void()> onRotateComplete);
    void onPlayEffect();
    bool flipping() const { return m_flipping; }

    void onDestroy() override;
    static void describe(engine::Fields& f);

private:
    void RefreshCard();

    int mHeroId = 0;
    int mSoulId = 0;
    bool m_flipping = false;
    bool destroy = false;
};

// Derives the draw results' base for the roll of ten: its animation on the draw stage (the
// ten draw's, type SHOP_CARD_GOLD_TEN, which also keeps item 21402 out of the results), the
// playing flag and the hero package check. The screen covers the whole display: the home's
// bars stay away while it shows, also after a popup over it closes.
class DrawCardSpecilPanel : public DrawCardResultPanel {
public:
    DrawCardSpecilPanel();

    static constexpr const char* kPath = "panels/DrawCardSpecilPanel";
    static constexpr const char* kTimerName = "SpecialDrawCard";
    static constexpr int REFRESHDELAY = 2;  // seconds, added twice to the box's remaining time
    static constexpr int kMaxCards = 4;

    // Bundle "res": the enter reply (std::shared_ptr<const PBMsgEnterSecretSoulBoxRes>).
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;

    void onClickDrawOne();
    void onClickDrawTen();
    void onClickRefresh();
    void onClickDrawTenAgain();
    void onClickAward();
    void onClickReset();
    void onClickIntroduce();
    void onDuoubleWindow();

    // Locked while a roll or refresh is on its way or an animation of one runs.
    bool locked() const { return mAnimation || m_guard.pending(); }
    bool playingTen() const { return _isPlayAnim; }
    DrawGoldTenAnim* tenAnimation() const { return m_anim.get(); }
    const std::vector<module_active::PBSecretBoxGoodsInfo>& goods() const { return mGoods; }
    const std::vector<SpecilCardItem*> cards() const;
    const std::vector<CommonItem>& tenItems() const { return _itemCommonArray; }
    int tenRevealed() const { return m_revealed; }
    int selectIndex() const { return mSelectIndex; }
    int oneCost() const { return mOneCost; }
    int tenCost() const { return mTenCost; }
    int refreshCost() const { return mRefreshCost; }

    // Hides the home's bars, then starts the screen.
    void start() override;
    void ShowWindow(bool show) override;

    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void refresh() override {}
    ISceneAnimation* attachAnimation(engine::GameObject& instance) override;

private:
    void HandleMessage(int32_t msgId, const core::BundlePtr& bundle);
    void InitEffect();
    void RefereshCard();
    void refreshCardAnimation();
    void onCheckCardState();
    void onTimeRefersh(int seconds);
    void onDrawOne(const module_props::PBPropsInfo& info);
    void onHighlightStep();
    void onHighlightEnd(int drawnIndex, module_props::PBPropsInfo info);
    void onDrawTen(const module_drop::PBDropList& list);
    void DrawCardRes(const module_drop::PBDropList& list);
    void CreateItem();
    void playTenAnim();
    void ShowItemCard(int index);
    void onClickHeroCard(int index);
    void unlock() { mAnimation = false; }
    void setGoods(const module_active::PBSecretBoxGoodsList& list);

    std::vector<engine::Ref<SpecilCardItem>> mSelectCards;
    std::vector<engine::Vec3> mItemPoses;
    std::vector<module_active::PBSecretBoxGoodsInfo> mGoods;
    int mSelectIndex = 0;
    std::vector<CommonItem> _itemCommonArray;
    std::vector<int> _CardHeroIds;
    std::vector<engine::Ref<engine::GameObject>> m_resultWidgets;
    int m_revealed = 0;
    bool mAnimation = false;
    int mOneCost = 0, mTenCost = 0, mRefreshCost = 0;
    engine::Ref<DrawGoldTenAnim> m_anim;
    net::PendingRequest m_guard{{core::MsgID::DRAW_CARD_SPECIAL_ONE, core::MsgID::DRAW_CARD_SPECIAL_TEN,
                                 core::MsgID::DRAW_CARD_SPECIAL_REFRESH},
                                10, "soul box"};

    engine::Ref<engine::GameObject> mBarTrans;
    std::function<void()> mMoneyBar;  // redraws the currency bar
    engine::Ref<engine::GameObject> _tranRoot, _protoSpecilItem, wndItemRoot, _itemTemplate, _goBackbg,
        _goWnd, _goBottom, _btnSelectOne, _btnSelectTen, _btnRefresh, _btnIntroduce, _btnTenAgain,
        _btnReturn, _btnBack, mEffectMaster, mEffectSelect, UICardEffect;
    engine::Ref<features::items::ItemCtrlBase> _itemBase;
    engine::Ref<gui::UILabel> _labelOneCost, _labelTenCost, _labelTenCostAgain, _labelRefreshCost;
};

// Registers the screen and its card with the component types; safe to call again.
void registerSoulBoxComponents();

}  // namespace features::shop
