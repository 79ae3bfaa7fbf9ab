/*
 * Runs the draw panel: a ring of showcase cards that drifts and can be dragged, and the prices,
 * countdown and buttons of the tab chosen in DrawCardInfo. DrawCarousel holds positions and heroes
 * as plain numbers; showCards() carries them over to the card objects after each move. The panel
 * redraws on messages and by polling the state's flags every frame. A draw button sends a request,
 * and the reply's card type decides which result panel opens. bind() has to come before any use of
 * the widgets, so the entry points call it themselves.
 */
#include "features/shop/draw/draw_card_panel.h"

#include "features/shop/draw/soul_box.h"

#include "config/db_configs.pb.h"

#include <fmt/format.h>

#include "app/game_status.h"
#include "app/hero_data/hero_config.h"
#include "features/shop/draw/draw_card_hero_item.h"
#include "app/player_data.h"
#include "config/proto_manager.h"
#include "core/const_define.h"
#include "core/language_util.h"
#include "core/msg_manager.h"
#include "core/time_util.h"
#include "engine/game_object.h"
#include "engine/templates.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/shop/draw/draw_card_info.h"
#include "features/shop/draw/draw_card_util.h"
#include "features/shop/shop_requests.h"
#include "features/shop/shops/shop_popup.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "net/net_game_request.h"
#include "net/net_manager.h"
#include "protocol/module_active.pb.h"
#include "protocol/module_shop.pb.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"
#include "ui/widgets/sprites_name_tool.h"
#include "ui/widgets/ui_sprites.h"

namespace features::shop {

namespace ms = module_shop;
using core::LanguageUtil;

namespace {
// In C++ the remainder keeps the sign of value, so n is added back: -1 with n 3 gives 2. An n of 0
// gives 0 rather than a division by zero.
int positiveMod(int value, int n) { return n > 0 ? ((value % n) + n) % n : 0; }
constexpr float kCanvasWidth = 640;
}  // namespace

// ---- carousel ----

int DrawCarousel::at(int index) const {
    // Any index is wrapped into the list, so callers may step past either end; -1 stands for an
    // empty list.
    return m_ids.empty() ? -1 : m_ids[positiveMod(index, static_cast<int>(m_ids.size()))];
}

bool DrawCarousel::initHeroList(const std::vector<int32_t>& heroIds) {
    m_ids = heroIds;
    // An empty showcase leaves the ring still (the panel hides its cards).
    m_init = !m_ids.empty();
    // _currentEdgeHeroIndex is the list entry on the leftmost card and _currentHeroPos the card in
    // the middle. The three cards start at minus one width, 0 and plus one width with entries 1, 2
    // and 3, and moveCard() relies on this match.
    _currentEdgeHeroIndex = 1;
    _currentHeroPos = 1;
    _moveDistance = 0;
    for (int i = 0; i < HeroItemNumber; ++i) {
        m_x[i] = (i - 1) * kHeroWidth;
        m_heroes[i] = at(1 + i);
        m_changed.push_back(i);
    }
    // A list shorter than the ring is reported but still turns, because at() repeats its entries:
    // with 2 heroes the cards show entries 1, 0 and 1.
    if (static_cast<int>(m_ids.size()) < HeroItemNumber) {
        engine::Log::error("hero id is too small!!!!");
        return false;
    }
    return true;
}

// Shifts the cards left by d, or right when d is negative. Once the shift passes one card width,
// the card that has left on one side is moved to the other and given the next hero there. At most
// one card is moved over to the right in a call; what remains of the distance stays in
// _moveDistance.
void DrawCarousel::moveCard(float d) {
    if (!m_init) return;
    const int n = static_cast<int>(m_ids.size());
    _moveDistance -= d;
    for (float& x : m_x) x -= d;
    if (_moveDistance < -kHeroWidth) {
        _moveDistance += kHeroWidth;
        _currentEdgeHeroIndex = positiveMod(_currentEdgeHeroIndex + 1, n);
        // With three cards and card 1 in the middle this picks (1 + 2) % 3 = 0, the leftmost. It
        // stands just beyond minus two widths, so adding three puts it near plus one. If the edge
        // entry went from 1 to 2, the card takes entry 4, and card 2 becomes the middle.
        const int card = positiveMod(_currentHeroPos + 2, HeroItemNumber);
        m_x[card] += HeroItemNumber * kHeroWidth;
        m_heroes[card] = at(_currentEdgeHeroIndex + 2);
        m_changed.push_back(card);
        _currentHeroPos = positiveMod(_currentHeroPos + 1, HeroItemNumber);
    }
    if (_moveDistance > kHeroWidth) {
        _moveDistance -= kHeroWidth;
        _currentEdgeHeroIndex = positiveMod(_currentEdgeHeroIndex - 1, n);
        // The mirror case: with card 1 in the middle, -1 wraps to card 2, the rightmost. It goes
        // from about plus two widths to minus one and takes the new edge entry itself.
        const int card = positiveMod(_currentHeroPos - 2, HeroItemNumber);
        m_x[card] -= HeroItemNumber * kHeroWidth;
        m_heroes[card] = at(_currentEdgeHeroIndex);
        m_changed.push_back(card);
        _currentHeroPos = positiveMod(_currentHeroPos - 1, HeroItemNumber);
    }
}

// Hands the list over and leaves it empty, so a change is passed on once.
std::vector<int> DrawCarousel::takeChanged() { return std::exchange(m_changed, {}); }

// ---- panel ----

std::string DrawCardPanel::countdownText(int32_t seconds) {
    // A countdown that has run below zero reads 00:00:00. 3725 seconds give 01:02:05, and hours do
    // not roll over into days: 90000 give 25:00:00.
    if (seconds < 0) seconds = 0;
    return fmt::format("{:02}:{:02}:{:02}", seconds / 3600, seconds % 3600 / 60, seconds % 60);
}

void DrawCardPanel::bind() {
    // Several entry points call this; a second run would clone the cards again.
    if (m_bound) return;
    m_bound = true;
    engine::GameObject* root = gameObject();
    // These three lookups leave an empty Ref where the template lacks the child or component, so
    // the widgets are tested before they are used.
    auto obj = [root](std::string_view path) {
        return engine::Ref<engine::GameObject>(ui::findChild(root, path));
    };
    auto label = [root](std::string_view path) {
        engine::GameObject* go = ui::findChild(root, path);
        return engine::Ref<gui::UILabel>(go ? go->getComponent<gui::UILabel>() : nullptr);
    };
    auto sprite = [root](std::string_view path) {
        engine::GameObject* go = ui::findChild(root, path);
        return engine::Ref<gui::UISprite>(go ? go->getComponent<gui::UISprite>() : nullptr);
    };
    _buttonOne = obj("BtnOne");
    _buttonTen = obj("BtnTen");
    _cost = obj("BtnOne/Cost");
    _spriteOneCost = sprite("BtnOne/Cost/Icon");
    _labelOneCost = label("BtnOne/Cost/Amount");
    _labelFreeCost = label("BtnOne/Free");
    _spriteTenCost = sprite("BtnTen/Cost/Icon");
    _labelTenCost = label("BtnTen/Cost/Amount");
    _leftTime = obj("LeftTime");
    _labelOneFreeTime = label("LeftTime/Label");
    _dot = obj("BtnOne/Dot");
    _labelDotNum = label("BtnOne/Dot/Num");
    _JiuZhe = obj("JiuZhe");
    _banjia = obj("Banjia");
    _labelActive = label("Active");
    _labelNotify = label("Notify");
    _labelZihuoban = label("Zihuoban");
    _drawTimes = obj("DrawTimes");
    _thisTimes = obj("DrawTimes/This");
    _leftTimes = obj("DrawTimes/Left");
    _labelTimes = label("DrawTimes/Left/Label");
    _buttonCharge = obj("BtnCharge");
    _buttonSoulBox = obj("BtnSoulBox");
    _buttonTeam = obj("BtnTeam");
    _dragArea = obj("DragArea");
    engine::GameObject* proto = ui::findChild(root, "Heroes/Hero");
    // The cards are copies of the template's hero, placed beside it under the same parent. The
    // pattern itself is switched off at the end, which is why each copy is switched on. Without a
    // pattern m_cards stays empty and the panel works without a showcase.
    if (proto) {
        for (int i = 0; i < DrawCarousel::HeroItemNumber; ++i) {
            engine::GameObject* card = engine::instantiate(*proto, proto->transform().parent()
                                                                       ? proto->transform().parent()->gameObject()
                                                                       : root);
            card->setName("Hero" + std::to_string(i + 1));
            card->setActive(true);
            card->transform().setLocalPosition({(i - 1) * DrawCarousel::kHeroWidth, 0, 0});
            m_cards.emplace_back(card);
            if (!card->getComponent<DrawCardHeroItem>()) card->addComponent<DrawCardHeroItem>();
        }
        proto->setActive(false);
    }
}

void DrawCardPanel::start() {
    bind();
    // Buttons missing from the template are skipped. The subscriptions gather in m_subs, since the
    // handlers hold this panel and must end with it.
    auto clicks = [this](const engine::Ref<engine::GameObject>& go, std::function<void()> fn) {
        if (go)
            m_subs += gui::UIEventListener::Get(*go)->subscribeClick(
                [fn = std::move(fn)](engine::GameObject&) { fn(); }, this);
    };
    clicks(_buttonOne, [this] { OnDrawOne(); });
    clicks(_buttonTen, [this] { OnDrawTen(); });
    clicks(_buttonCharge, [] { DrawCardUtil::onPay(); });
    clicks(_buttonSoulBox, [] { SoulBoxRequests::onEnterSpecialDraw(); });
    clicks(_buttonTeam, [] { ui::PanelManager::Instance().ShowPopup("panels/partner/PartnerPopup"); });
    if (_dragArea) {
        gui::UIEventListener* listener = gui::UIEventListener::Get(*_dragArea);
        m_subs += listener->subscribePress(
            [this](engine::GameObject&, bool pressed) {
                const double now = engine::World::current().time().unscaledTime();
                if (pressed) {
                    _startDragTime = now;
                    _moveDis = 0;
                    return;
                }
                // The small addend keeps the division defined when press and release carry the
                // same time. A throw that averages at least _maxSpeed in the direction of the
                // drift spins the ring fast; any other release falls back to the normal drift.
                const double moveTime = now - _startDragTime + 0.0001;
                _currentSpeed = _moveDis / moveTime >= _maxSpeed ? _maxSpeed : _normalSpeed;
            },
            this);
        m_subs += listener->subscribeDrag(
            [this](engine::GameObject&, engine::Vec2 delta) {
                // Screen pixels to interface units of the design canvas.
                const float width = static_cast<float>(engine::World::current().screenWidth());
                // On a screen 1280 pixels wide a drag of 20 pixels is 20 / 1280 * 640 = 10 units.
                // With no known width the pixels are taken as they are.
                const float units = width > 0 ? delta.x / width * kCanvasWidth : delta.x;
                // moveCard() subtracts its argument, so the sign is turned to make the cards
                // follow the pointer. _moveDis gathers the same sign, which makes it comparable
                // with the drift speed.
                m_carousel.moveCard(-units);
                _moveDis -= units;
                showCards();
            },
            this);
    }
    core::MsgManager& bus = core::MsgManager::Instance();
    using M = core::MsgID;
    m_subs += bus.subscribe(M::DRAW_CARD_INFO_REFALSH, [this](int32_t, const core::BundlePtr&) { refreshAllData(); }, this, "DrawCardPanel");
    m_subs += bus.subscribe(M::DRAW_CARD_RES, [this](int32_t, const core::BundlePtr& b) { onDrawReply(b); }, this, "DrawCardPanel");
    m_subs += bus.subscribe(M::DRAW_CARD_REFRESH_CONFIG_HEROS, [this](int32_t, const core::BundlePtr&) { refreshConfigHeros(); }, this, "DrawCardPanel");
    m_subs += bus.subscribe(M::DRAW_CARD_SPECIAL_ENTER, [](int32_t, const core::BundlePtr& b) {
        ui::PanelManager::Instance().ChangePanel("panels/DrawCardSpecilPanel", b);
    }, this, "DrawCardPanel");
    // A shop opened straight at a draw tab posted the showcase before this panel listened.
    if (!m_carousel.ready()) refreshConfigHeros();
    // The state may have been filled before this panel subscribed, so it is drawn now and not at
    // the next message.
    refreshAllData();
}

void DrawCardPanel::onDestroy() { m_subs.reset(); }

void DrawCardPanel::update() {
    const double dt = engine::World::current().time().deltaTime();
    // A fast spin loses 3000 units per second each second, so 600 above the normal speed are gone
    // in 0.2 seconds. The next line stops the braking at the normal drift.
    if (_currentSpeed > _normalSpeed) _currentSpeed -= static_cast<float>(3000 * dt);
    if (_currentSpeed < _normalSpeed) _currentSpeed = _normalSpeed;
    if (m_carousel.ready()) {
        m_carousel.moveCard(static_cast<float>(dt * _currentSpeed));
        showCards();
    }
    const DrawCardInfo& info = DrawCardInfo::Instance();
    // _sceondChange holds for a single frame, so the time label is rewritten about once a second;
    // _changeFlag asks for the full redraw.
    if (info._sceondChange) RefreshTime();
    if (info._changeFlag) refreshAllData();
}

void DrawCardPanel::refreshAllData() {
    bind();
    ui::setShown(_buttonSoulBox,
                 app::PlayerData::Instance().vipLevel >= app::programConfig().ShopSoulBoxVipLevel);
    // Has to come before the tab's own refresh: it lifts a negative countdown to 0, and
    // refreshDataDimaond() tests for exactly 0.
    RefreshTime();
    if (DrawCardInfo::Instance().curShowType == DrawCardInfo::ShowType::Diamond) {
        refreshDataDimaond();
    } else {
        refreshDataGold();
    }
    // Without this update() would redraw the whole panel on every frame after a change.
    DrawCardInfo::Instance().RestChange();
}

void DrawCardPanel::RefreshTime() {
    DrawCardInfo& info = DrawCardInfo::Instance();
    // A reference, so the clamp below changes the shared state and not a copy.
    int32_t& shown = info.curShowType == DrawCardInfo::ShowType::Diamond ? info._diamondFreeTime
                                                                         : info._normalFreeTime;
    if (shown < 0) shown = 0;
    if (_labelOneFreeTime) _labelOneFreeTime->setText(countdownText(shown));
}

void DrawCardPanel::setCosts(int one, int ten, bool oneTicket, bool tenTicket,
                             const std::string& oneSprite, const std::string& tenSprite) {
    // Ticket counts are written out in full, other prices in the form getShowNumber gives.
    auto text = [](int amount, bool ticket) {
        return "×" + (ticket ? std::to_string(amount) : DrawCardUtil::getShowNumber(amount));
    };
    if (_labelOneCost) _labelOneCost->setText(text(one, oneTicket));
    if (_labelTenCost) _labelTenCost->setText(text(ten, tenTicket));
    if (_spriteOneCost) _spriteOneCost->setSpriteName(oneSprite);
    if (_spriteTenCost) _spriteTenCost->setSpriteName(tenSprite);
}

void DrawCardPanel::setTicketDot(int tickets, bool free) {
    // A free draw lights the dot even without tickets; the number is then left empty.
    ui::setShown(_dot, tickets > 0 || free);
    if (_labelDotNum) _labelDotNum->setText(tickets > 0 ? std::to_string(tickets) : std::string());
}

void DrawCardPanel::refreshDataGold() {
    const DrawCardInfo& info = DrawCardInfo::Instance();
    ui::setShown(_JiuZhe, true);
    // The tabs share one set of widgets, so this tab has to hide what the diamond tab may have
    // left showing, here and at the end.
    ui::setShown(_banjia, false);
    setCosts(info._normalOneCost, info._normalTenCost, info._isNormalTicket, info._isNormalTicketTen,
             info._normalOneSprite, info._normalTenSprite);
    const bool free = info._normalFreeTime < 1 && info._normalFreeTimes >= 1;
    if (_labelFreeCost) _labelFreeCost->setText(free ? LanguageUtil::Get("DrawCard_MianFei") : "");
    ui::setShown(_cost, !free);
    // The countdown shows just while a free draw is left to wait for. With none left, neither the
    // free text nor the time appears, and the price stays.
    ui::setShown(_leftTime, info._normalFreeTimes >= 1 && info._normalFreeTime > 0);
    setTicketDot(DrawCardUtil::getNormalCardTicketNum(), free);
    ui::setShown(_labelZihuoban, false);
    ui::setShown(_drawTimes, false);
}

void DrawCardPanel::refreshDataDimaond() {
    const DrawCardInfo& info = DrawCardInfo::Instance();
    ui::setShown(_JiuZhe, true);
    ui::setShown(_banjia, info._isHalfActive);
    if (info._activeLeftTime > 0) {
        ui::setShown(_labelActive, true);
        if (_labelActive) _labelActive->setText(LanguageUtil::Get("DrawCard_HalfCost"));
        // The end time is 64-bit Unix seconds; the notice shows the last second of the offer.
        const auto end = core::TimeUtil::getDateTime((info._activeEndTime - 1) * 1000);
        if (_labelNotify)
            _labelNotify->setText(LanguageUtil::Get("FestivalActive_EndTime") +
                                  LanguageUtil::FormatTime(end, LanguageUtil::Get("Common_Data_YM")));
    } else {
        ui::setShown(_labelActive, false);
        if (_labelNotify) _labelNotify->setText(LanguageUtil::Get("DrawCard_ObtainCion"));
    }
    setCosts(info._diamondOneCost, info._diamondTenCost, info._isDiamondTicket,
             info._isDiamondTicketTen, info._diamondOneSprite, info._diamondTenSprite);
    // Relies on the clamp in RefreshTime(): a countdown that jumped from 1 to -1 is 0 by now.
    // There is no count of free draws on this tab, so the time alone decides.
    const bool free = info._diamondFreeTime == 0;
    if (_labelFreeCost) _labelFreeCost->setText(free ? LanguageUtil::Get("DrawCard_MianFei") : "");
    ui::setShown(_cost, !free);
    ui::setShown(_leftTime, !free);
    setTicketDot(DrawCardUtil::getDiamondCardTicketNum(), info._diamondFreeTime < 1);
    ui::setShown(_drawTimes, true);
    setTimes(info._diamondTimes);
    ui::setShown(_labelZihuoban, true);
}

// The guarantee count (the diamond tab's orange heroine): the next draw is the guaranteed one,
// or so many draws to go, the number as the VIP digit sprites.
void DrawCardPanel::setTimes(int times) {
    engine::GameObject* root = _drawTimes.get();
    auto label = [root](std::string_view path) {
        engine::GameObject* go = ui::findChild(root, path);
        return go ? go->getComponent<gui::UILabel>() : nullptr;
    };
    if (auto* benci = label("This/Label")) benci->setText(LanguageUtil::Get("DrawCard_ThisChengsehuoban"));
    if (auto* zaici = label("Left/Kind")) zaici->setText(LanguageUtil::Get("DrawCard_Chengsehuoban"));
    ui::setShown(_thisTimes, times < 1);
    ui::setShown(_leftTimes, times >= 1);
    // The digits belong to the part just hidden, so they are left as they were.
    if (times < 1) return;
    if (_labelTimes) _labelTimes->setText(LanguageUtil::Get("DrawCard_Zaichou"));
    // One digit sprite a decimal digit: the atlas holds the digits 0 to 9 only.
    engine::GameObject* digits = ui::findChild(root, "Left/Times");
    if (auto* sprites = digits ? digits->getComponent<ui::UISprites>() : nullptr)
        sprites->setSpriteNames(ui::SpritesNameTool::GetNumStrings(times));
}

// Starts the ring again from the current tab's list. initHeroList() marks the cards as changed, so
// showCards() hands them all their heroes again; with an empty list they are hidden.
void DrawCardPanel::refreshConfigHeros() {
    bind();
    m_carousel.initHeroList(DrawCardInfo::Instance().getCurConfigHeroIds());
    for (auto& card : m_cards) ui::setShown(card, m_carousel.ready());
    showCards();
}

void DrawCardPanel::showCards() {
    // Runs every frame while the carousel turns: only a card that changed its hero is handed it.
    const std::vector<int> changed = m_carousel.takeChanged();
    for (int card : changed) {
        // The carousel counts its cards even when bind() found no pattern to clone, so the index
        // may lie beyond m_cards.
        if (card >= static_cast<int>(m_cards.size()) || !m_cards[card]) continue;
        // A filled carousel loads its three cards (name, orientation, picture) on three
        // successive frames; a wrapped card loads its new hero on the next frame.
        if (auto* item = m_cards[card]->getComponent<DrawCardHeroItem>())
            item->setHero(m_carousel.heroAt(card), changed.size() > 1 ? card : 0);
    }
    for (size_t i = 0; i < m_cards.size(); ++i)
        if (m_cards[i]) m_cards[i]->transform().setLocalPosition({m_carousel.xAt(static_cast<int>(i)), 0, 0});
}

// count serves the hero room check alone; the request carries just the type, which stands for both
// the tab and the number of draws. The type is settled here and captured by value, so a later
// change of tab does not affect it.
void DrawCardPanel::draw(int count, int normalType, int diamondType) {
    if (!DrawCardUtil::checkHeroPackage(count)) return;
    const int type =
        DrawCardInfo::Instance().curShowType == DrawCardInfo::ShowType::Diamond ? diamondType : normalType;
    m_drawGuard.send([type] { ShopRequests::DrawCard(type, true); });
}

void DrawCardPanel::OnDrawOne() {
    if (shopGuiding()) core::MsgManager::Instance().SendMsg(core::MsgID::GUIDE_NEXT);
    // The names cross over: the SILVER types belong to the tab called Gold in ShowType, and the
    // GOLD types to the Diamond tab.
    draw(1, ms::SHOP_CARD_SILVER_ONE, ms::SHOP_CARD_GOLD_ONE);
}

void DrawCardPanel::OnDrawTen() { draw(10, ms::SHOP_CARD_SILVER_TEN, ms::SHOP_CARD_GOLD_TEN); }

// The number of draws picks the result panel, whichever tab paid. The bundle is passed on whole,
// so that panel gets the same reply under "Info". A reply that is absent or of another type
// returns before the popups are closed and leaves the screen as it is.
void DrawCardPanel::onDrawReply(const core::BundlePtr& bundle) {
    auto res = bundle ? bundle->getValue<std::shared_ptr<const ms::PBMsgShopBuyCardRes>>("Info") : nullptr;
    if (!res) return;
    const char* path = nullptr;
    switch (res->card_type()) {
        case ms::SHOP_CARD_SILVER_ONE:
        case ms::SHOP_CARD_GOLD_ONE: path = "panels/DrawCardOnePanel"; break;
        case ms::SHOP_CARD_SILVER_TEN:
        case ms::SHOP_CARD_GOLD_TEN: path = "panels/DrawCardTenPanel"; break;
        default: return;
    }
    ui::PanelManager& panels = ui::PanelManager::Instance();
    panels.HideAllPopups();
    panels.ChangePanel(path, bundle);
}

// Nothing to declare, since bind() finds the widgets by their paths.
void DrawCardPanel::describe(engine::Fields&) {}

}  // namespace features::shop
