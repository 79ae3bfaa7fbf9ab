// The card draw's single-card result screen: the drawn hero or item of a single draw (bundle
// "Info", the draw reply) with its name, draw again and return to the shop's draw tab; and, as
// other features reach it, one obtained hero (or pet) with the caller's own return road (the
// roster after a soul combine).
#pragma once

#include "core/bundle.h"
#include "core/callback.h"
#include "engine/fields.h"
#include "engine/object.h"
#include "net/pending_request.h"
#include "core/msg_id.h"
#include "engine/math.h"
#include "features/shop/draw/draw_card_result_panel.h"
#include "features/shop/draw/draw_card_name_show.h"
#include "features/shop/draw/draw_result.h"
#include "features/shop/draw/draw_gold_ten_anim.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace gui {
class UILabel;
class UISprite;
}  // namespace gui
namespace features::heroes {
class HeroCard;
}  // namespace features::heroes
namespace features::items {
class ItemCtrlBase;
}  // namespace features::items

namespace features::shop {

class DrawCardOnePanel : public DrawCardResultPanel {  // the component's template name
public:
    static constexpr const char* kPath = "panels/DrawCardOnePanel";

    engine::Ref<engine::Transform> m_cardParent;
    engine::Ref<gui::UILabel> m_nameLabel;
    engine::Ref<engine::GameObject> m_btnReturn;

    // Changes the scene to this screen showing the hero (or pet) just obtained; its return
    // button then calls `call` (the home screen when there is none).
    static void showObtainCardAnim(int heroId, core::FCallBack call, int heroPos, bool isPet);

    // Set by leaving a draw result for the shop: its diamond tab then opens silently once.
    static inline bool isDrawcardBack = false;

    // Bundle: "Info" (a single draw's reply), or the obtain display's "heroId", "heroPos"
    // (ints), "isPet" (bool), "callback" (core::FCallBack).
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;

    int heroId() const { return mHeroId; }
    bool isDrawResult() const { return mCardType != 0; }
    // Draws the same single draw again (after the hero package test).
    void onDrawAgain();
    int heroPos() const { return mHeroPos; }
    // Skips the draw's sequence while it runs (a double tap on the screen's area): the
    // sequence stops at its end state and the controls come.
    void skip();
    // The drawn entry's details (the card's control), also while the sequence runs.
    void onDetial();
    // Back: the caller's road for an obtain display; for a draw result nothing while the
    // sequence runs, else the guide's hero triggers and the shop's draw tab.
    void onReturnControl();
    // The drawn item flies into the slot (a diamond single draw of anything but a hero or pet).
    bool cardChangeToSoul() const { return _cardChangeToSoul; }
    const CommonItem& drawnItem() const { return m_drawn; }

    // The controls away while the sequence plays (the bottom bar slid down) or back with the
    // price of another draw, the slot, the orange effect and the notice.
    void ShowWindow(bool show) override;
    features::heroes::HeroCard* card() const { return mCard.get(); }

    static void describe(engine::Fields& f);

protected:
    ISceneAnimation* attachAnimation(engine::GameObject& instance) override;
    void bindWidgets() override;
    void bindEvents() override;
    // The card and name of the hero obtained (the card made on the first drawing).
    void refresh() override;

private:
    void onReturn();

    core::FCallBack mCall;
    int mHeroId = 0;
    int mHeroPos = 0;
    bool mIsPet = false;
    bool mReturned = false;
    void onDrawReply(const core::BundlePtr& bundle);
    int mCardType = 0;  // the single draw shown (eCardShopType), 0 for an obtain display
    int mItemId = 0;
    int mItemType = 0;
    // The controls' fields cross their names: _buttonReturn (the card) opens the details,
    // _buttonDetial (the screen's area) returns, or skips on a double tap.
    engine::Ref<engine::GameObject> _buttonReturn, _buttonDetial, m_btnAgain, m_soulNotify, _costWnd,
        _labelDrawNotify, _buttom, _backGroundWnd, _buttonMask, _chengkaEffect;
    engine::Ref<gui::UILabel> _laberCost;
    engine::Ref<gui::UISprite> _spriteCostIcon;
    engine::Ref<features::items::ItemCtrlBase> _itemSoul;
    engine::Vec3 m_bottomPos{0, 0, 0};
    bool _cardChangeToSoul = false;
    bool m_showButton = true;  // false on an obtain display: no draw again, no price
    engine::Ref<DrawCardNameShow> m_cardName;
    engine::Ref<DrawOneAnim> m_anim;
    void playDrawAnim();
    void showControls();
    // The single draw shown: what the draw showed, what was granted (more souls for a hero
    // already owned), and whether the reply named what was granted.
    CommonItem m_drawn, m_granted;
    bool m_hasGranted = false;
    engine::Ref<features::heroes::HeroCard> mCard;
    net::PendingRequest m_drawGuard{{core::MsgID::DRAW_CARD_RES}, 10, "card draw"};
};

// Registers the screen with the component types; safe to call again.
void registerDrawCardOnePanel();
// The hero roster's ways into the shop: the obtain animation after a soul combine, and the
// smithy's hero melting.
void installPartnerPopupServices();

}  // namespace features::shop
