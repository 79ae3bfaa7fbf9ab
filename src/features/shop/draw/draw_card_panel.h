// The card-draw page of the goods shop, shared by its two draw tabs: the drifting showcase
// carousel, the single and ten draws with their costs, the free-draw countdown, the ticket count,
// the half-price offer and the diamond draw's guarantee count. A draw reply changes the scene
// to its result panel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/bundle.h"
#include "engine/component.h"
#include "engine/fields.h"
#include "engine/object.h"
#include "engine/subscription.h"
#include "net/pending_request.h"
#include "core/msg_id.h"

namespace engine {
class GameObject;
}
namespace gui {
class UILabel;
class UISprite;
}  // namespace gui

namespace features::shop {

// The carousel's ring of three cards over a showcase list: which hero each card shows and where
// it stands, moved by the drift and by drags. Plain, so tests drive it.
class DrawCarousel {
public:
    static constexpr int HeroItemNumber = 3;
    static constexpr float kHeroWidth = 460;

    // Fills the three cards from the list (index 1, 2, 3 of it, wrapping); false (with the
    // error logged) for a list shorter than three, which still fills the cards.
    bool initHeroList(const std::vector<int32_t>& heroIds);
    // Moves the cards left by `d` (negative: right), wrapping a card at most once each way.
    void moveCard(float d);
    bool ready() const { return m_init; }
    int heroAt(int card) const { return m_heroes[card]; }
    float xAt(int card) const { return m_x[card]; }
    // The cards whose hero changed since the last call.
    std::vector<int> takeChanged();

private:
    int at(int index) const;

    std::vector<int32_t> m_ids;
    int m_heroes[HeroItemNumber] = {-1, -1, -1};
    float m_x[HeroItemNumber] = {-kHeroWidth, 0, kHeroWidth};
    int _currentEdgeHeroIndex = 1;
    int _currentHeroPos = 1;
    float _moveDistance = 0;
    bool m_init = false;
    std::vector<int> m_changed;
};

class DrawCardPanel : public engine::Behaviour {
public:
    static constexpr float _normalSpeed = 40;
    static constexpr float _maxSpeed = 3000;

    void start() override;
    void update() override;
    void onDestroy() override;

    void refreshAllData();
    void RefreshTime();
    // The single (1) or ten (10) draw of the shown tab, after the package test.
    void OnDrawOne();
    void OnDrawTen();
    bool drawPending() const { return m_drawGuard.pending(); }
    const DrawCarousel& carousel() const { return m_carousel; }

    // "{0:00}:{1:00}:{2:00}" of hours, minutes and seconds; hours above 99 take more digits.
    static std::string countdownText(int32_t seconds);

    static void describe(engine::Fields& f);

private:
    void bind();
    void refreshDataGold();
    void refreshDataDimaond();
    void setCosts(int one, int ten, bool oneTicket, bool tenTicket, const std::string& oneSprite,
                  const std::string& tenSprite);
    void setTicketDot(int tickets, bool free);
    void setTimes(int times);
    void refreshConfigHeros();
    void showCards();
    void draw(int count, int normalType, int diamondType);
    void onDrawReply(const core::BundlePtr& bundle);

    engine::Ref<gui::UISprite> _spriteOneCost, _spriteTenCost;
    engine::Ref<gui::UILabel> _labelOneCost, _labelTenCost, _labelFreeCost, _labelOneFreeTime,
        _labelDotNum, _labelActive, _labelNotify, _labelZihuoban, _labelTimes;
    engine::Ref<engine::GameObject> _cost, _leftTime, _dot, _JiuZhe, _banjia, _drawTimes,
        _thisTimes, _leftTimes, _buttonOne, _buttonTen, _buttonCharge, _buttonSoulBox, _buttonTeam,
        _dragArea;
    std::vector<engine::Ref<engine::GameObject>> m_cards;

    DrawCarousel m_carousel;
    float _currentSpeed = _normalSpeed;
    double _startDragTime = 0;
    float _moveDis = 0;
    bool m_bound = false;
    // A draw on its way: both draw buttons wait for its reply or a refusal.
    net::PendingRequest m_drawGuard{{core::MsgID::DRAW_CARD_RES}, 10, "card draw"};
    engine::Subscriptions m_subs;
};

}  // namespace features::shop
