// The ten-draw result: up to ten results revealed card by card by the ten sequence on the scaled
// clock (with the name of the card on show), or for a diamond ten draw by the crystal movie with
// the list-style result coming in beside it, then the price of another ten draw with the
// controls to draw again and to return to the shop.
#pragma once

#include <vector>

#include "core/msg_id.h"
#include "engine/fields.h"
#include "engine/object.h"
#include "engine/math.h"
#include "features/shop/draw/draw_card_animation.h"
#include "features/shop/draw/draw_card_result_panel.h"
#include "features/shop/draw/draw_diamond_ten_anim.h"
#include "features/shop/draw/draw_gold_ten_anim.h"
#include "features/shop/draw/draw_result.h"
#include "net/pending_request.h"
#include "ui/framework/panel_base.h"

namespace engine {
class GameObject;
}
namespace gui {
class UILabel;
class UISprite;
}  // namespace gui

namespace features::shop {

class DrawCardTenPanel : public DrawCardResultPanel {
public:
    static constexpr const char* kPath = "panels/DrawCardTenPanel";

    // Bundle "Info" (the draw reply) or, without one, "type" (eCardShopType).
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;

    const std::vector<CommonItem>& items() const { return _itemCommonArray; }
    int revealed() const { return m_revealed; }
    // The result widgets in display order (an orange one carries its own orange effect).
    const std::vector<engine::Ref<engine::GameObject>>& widgets() const { return m_widgets; }
    void onDrawCard();
    void onReturn();
    // Shows every result at once and ends the reveal (a double tap on the area over the screen
    // while it plays).
    void skip();
    // A tap on a result once the reveal is over: its details.
    void onClickHeroCard(int index);

    // The window away while the reveal plays (the bottom bar slides down, then the objects
    // hidden during the reveal go), or back with the price of another ten draw.
    void ShowWindow(bool show) override;
    void OnBeginDrawAnim() override;
    void ShowAnimHidenWnd(bool show);

    static void describe(engine::Fields& f);

    // The list that fills while the crystal movie of a diamond ten draw plays.
    DrawCardAnimation* cardList() const { return m_list.get(); }
    // The crystal movie plays this draw's reveal.
    bool crystalReveal() const { return static_cast<bool>(m_crystal); }

protected:
    // A diamond ten draw reveals its heroes with the crystal movie.
    std::string animTemplate() const override;
    ISceneAnimation* attachAnimation(engine::GameObject& instance) override;
    void bindWidgets() override;
    void bindEvents() override;
    void refresh() override;

private:
    void DrawCardRes(const core::BundlePtr& bundle);
    void ShowItemCard(int index);
    void ShowHeroName(int itemId, bool show);
    void finishReveal();
    // The end of the reveal (its last message or a skip): every result shows, the crystal
    // movie's list goes.
    void revealAll();

    void DestroyAllItemCard();

    std::vector<CommonItem> _itemCommonArray;
    std::vector<engine::Ref<engine::GameObject>> m_widgets;
    int m_revealed = 0;
    engine::Ref<DrawGoldTenAnim> m_anim;
    engine::Ref<DrawDiamondTenAnim> m_crystal;
    engine::Ref<DrawCardAnimation> m_list;
    bool m_listPlayed = false;
    net::PendingRequest m_drawGuard{{core::MsgID::DRAW_CARD_RES}, 10, "card draw"};

    engine::Ref<engine::GameObject> wndItemRoot, itemTemplate, buttonDrawCard, buttonReturn,
        buttonWndArea, buttomWnd, costWnd, cardNameWnd, _spriteEvolution, _backGroundWnd, _chengkaEffect;
    std::vector<engine::Ref<engine::GameObject>> wndHidenArray;
    engine::Vec3 m_bottomPos{0, 0, 0};
    engine::Vec3 m_itemRootPos{0, 0, 0};
    engine::Ref<gui::UILabel> laberCost, labelCardName;
    engine::Ref<gui::UISprite> spriteConstIcon;
};

}  // namespace features::shop
