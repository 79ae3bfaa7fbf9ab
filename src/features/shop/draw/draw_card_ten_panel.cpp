/*
 * Runs the ten-draw result screen: it turns a draw reply into a row of result widgets, plays a
 * reveal over them and then brings the buttons back for another draw. A reply enters through
 * DrawCardRes, either from the opening bundle or from a message, and sets up the widgets before
 * the animation starts. The animation then reports its progress through messages that show cards,
 * names and the row, and the handlers for these act only while _isPlayAnim is set. The reveal ends
 * through SHOW_DRAW_CARD_UI or through a double click that skips it; both show every card and
 * restore the bottom bar. The two file-level item functions supply the name and colour that the
 * results are drawn with.
 */
#include "features/shop/draw/draw_card_ten_panel.h"

#include <algorithm>

#include "config/db_configs.pb.h"

#include "app/hero_data/hero_config.h"
#include "app/hero_data/soul_config.h"
#include "config/proto_manager.h"
#include "core/msg_manager.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/items/item_config.h"
#include "features/items/item_controls.h"
#include "features/shop/draw/draw_card_name_show.h"
#include "features/shop/draw/draw_diamond_ten_anim.h"
#include "features/shop/draw/draw_gold_ten_anim.h"
#include "gui/event_listener.h"
#include "features/shop/draw/draw_card_info.h"
#include "features/shop/draw/draw_card_util.h"
#include "features/shop/draw_card_one_panel.h"
#include "features/shop/shop_requests.h"
#include "features/shop/shops/shop_type.h"
#include "gui/label.h"
#include "gui/tweens.h"
#include "gui/widget.h"
#include "script/tweeners.h"
#include "gui/sprite.h"
#include "protocol/module_shop.pb.h"
#include "ui/framework/widget_ops.h"

namespace features::shop {

namespace ms = module_shop;

namespace {

// Without a key the message goes out with a null bundle, so a handler for such a message must not
// read from it.
void post(int32_t id, const char* key = nullptr, int value = 0) {
    core::BundlePtr bundle;
    if (key) {
        bundle = core::Bundle::create();
        bundle->setValue(key, value);
    }
    core::MsgManager::Instance().SendMsg(id, bundle);
}

}  // namespace

// A soul (type 5) is named after the hero it belongs to, found through the soul table. If that
// lookup fails, heroId stays 0 and the item table gives the name instead. A hero card never falls
// through to the item table: an unknown hero gives an empty string.
std::string commonItemName(const CommonItem& item) {
    int heroId = item.isHeroCard() ? item.itemId : 0;
    if (item.itemType == 5) {
        auto souls = config::ProtoManager::Instance().getProto<app::hero_data::SoulConfig>();
        auto soul = souls ? souls->getSoulConfigDataBySoulId(item.itemId) : nullptr;
        heroId = soul ? soul->HeroId : 0;
    }
    if (heroId != 0 || item.isHeroCard()) {
        auto heroes = config::ProtoManager::Instance().getProto<app::hero_data::HeroConfig>();
        auto hero = heroes ? heroes->getHeroConfigData(heroId) : nullptr;
        return hero ? hero->heroName : std::string();
    }
    auto record = features::items::itemRecordOf(item.itemId);
    return record ? record->ItemName : std::string();
}

// Types 4 and 17 take their colour from the hero table, everything else, souls included, from the
// item table.
int commonItemColorIndex(const CommonItem& item) {
    int color = 0;
    if (item.itemType == 4 || item.itemType == 17) {
        auto heroes = config::ProtoManager::Instance().getProto<app::hero_data::HeroConfig>();
        auto hero = heroes ? heroes->getHeroConfigData(item.itemId) : nullptr;
        color = hero ? hero->color : 0;
    } else if (auto record = features::items::itemRecordOf(item.itemId)) {
        color = record->ItemColor;
    }
    // The result is held to 1 to 6: a colour of 6 stays 6, while 0 from a failed lookup or a 7
    // from the table becomes 1, so callers can use it without a check of their own.
    return color >= 1 && color <= 6 ? color : 1;
}

void DrawCardTenPanel::bindWidgets() {
    wndItemRoot = bindObject("Items");
    itemTemplate = bindObject("ItemTemplate");
    buttomWnd = bindObject("Bottom");
    buttonDrawCard = bindObject("Bottom/BtnDraw");
    buttonReturn = bindObject("Bottom/BtnReturn");
    costWnd = bindObject("Bottom/Cost");
    laberCost = engine::Ref<gui::UILabel>(bind<gui::UILabel>("Bottom/Cost/Amount"));
    spriteConstIcon = engine::Ref<gui::UISprite>(bind<gui::UISprite>("Bottom/Cost/Icon"));
    buttonWndArea = bindObject("WndArea");
    cardNameWnd = bindObject("CardName");
    labelCardName = engine::Ref<gui::UILabel>(bind<gui::UILabel>("CardName/Label"));
    _spriteEvolution = bindObject("CardName/Evolution");
    _backGroundWnd = bindObject("Background");
    _chengkaEffect = bindObject("ChengkaEffect");
    // The crystal movie's list; a template without one gets one over the result row.
    if (engine::GameObject* list = bindObject("CardList")) {
        m_list = engine::Ref<DrawCardAnimation>(list->getComponent<DrawCardAnimation>());
    } else if (itemTemplate) {
        // The list made here shares the result widgets' template, so this must run after
        // itemTemplate has been bound.
        engine::GameObject* made = engine::GameObject::create("CardList", gameObject());
        auto* anim = made->addComponent<DrawCardAnimation>();
        anim->_itemTemplate = itemTemplate;
        m_list = engine::Ref<DrawCardAnimation>(anim);
    }
    // The bottom bar's controls leave once the bar has slid away.
    wndHidenArray = {buttonDrawCard, buttonReturn, costWnd};
    setDrawButton(buttonDrawCard.get());
    ui::setShown(itemTemplate, false);
    ui::setShown(cardNameWnd, false);
    ui::setShown(_chengkaEffect, false);
    ui::setShown(_backGroundWnd, false);
    // Both rest positions are taken once, before anything moves. Later slides aim at these stored
    // values and not at the current position, so repeated draws or an interrupted slide don't let
    // the bar or the row drift.
    if (buttomWnd) m_bottomPos = buttomWnd->transform().localPosition();
    if (wndItemRoot) m_itemRootPos = wndItemRoot->transform().localPosition();
}

void DrawCardTenPanel::bindEvents() {
    onClick(buttonDrawCard.get(), [this] { onDrawCard(); });
    onClick(buttonReturn.get(), [this] { onReturn(); });
    if (buttonWndArea) {
        // The area is shown when a reveal begins and hidden when it ends, so it takes double
        // clicks just for that time.
        m_subs += gui::UIEventListener::Get(*buttonWndArea)->subscribeDoubleClick(
            [this](engine::GameObject&) { skip(); }, gameObject());
    }
    subscribeResultEvents();
    subscribe(core::MsgID::DRAW_CARD_RES, [this](int32_t, const core::BundlePtr& b) { DrawCardRes(b); });
    // What the reveal shows, card by card, and its end.
    subscribe(core::MsgID::DRAW_CARD_SHOW_CARD_LIST_ITEM, [this](int32_t, const core::BundlePtr& b) {
        if (_isPlayAnim && b && b->contains("index")) ShowItemCard(b->getValue<int>("index"));
    });
    subscribe(core::MsgID::DRAW_CARD_SHOW_CARD_LIST, [this](int32_t, const core::BundlePtr& b) {
        if (_isPlayAnim && b && b->contains("show") && wndItemRoot) wndItemRoot->setActive(b->getValue<bool>("show"));
    });
    subscribe(core::MsgID::DRAW_CARD_SHOW_ONE_CARD, [this](int32_t, const core::BundlePtr& b) {
        if (!_isPlayAnim || !b || !b->contains("item_id")) return;
        const bool show = b->contains("show") && b->getValue<bool>("show");
        ShowHeroName(b->getValue<int>("item_id"), show);
        // The list comes in from the first card's name on: widget i as card i leaves the stage.
        if (show && m_crystal && m_list && !m_listPlayed) {
            m_listPlayed = true;
            m_list->play();
        }
    });
    // The reveal's regular end. The flag is checked first, so a message that arrives after a skip
    // doesn't run the closing steps again, and it is cleared last.
    subscribe(core::MsgID::SHOW_DRAW_CARD_UI, [this](int32_t, const core::BundlePtr&) {
        if (!_isPlayAnim) return;
        revealAll();
        ShowWindow(true);
        ui::setShown(buttonWndArea, false);
        _isPlayAnim = false;
    });
}

// With "Info" the screen opens straight into a reveal of that reply; otherwise the bundle only
// chooses which ten draw the screen offers. The price is drawn at once when no reveal runs; after
// a reveal, ShowWindow(true) draws it.
void DrawCardTenPanel::initialize(const core::BundlePtr& bundle) {
    if (bundle && bundle->contains("Info")) {
        DrawCardRes(bundle);
    } else if (bundle) {
        _panelType = bundle->getValue<int>("type");
    }
    ui::setShown(cardNameWnd, false);
    if (!_isPlayAnim) refresh();
}

// Widgets and items are cleared together because they are paired by index: widget i shows item i,
// and clicks and reveal messages address both by that number.
void DrawCardTenPanel::DestroyAllItemCard() {
    for (auto& widget : m_widgets)
        if (widget) engine::destroyNow(widget.get());
    m_widgets.clear();
    _itemCommonArray.clear();
}

// Replies for other card types are ignored before anything is touched, so the current results stay
// on screen. For a ten draw the old row is removed first, then the new one is built, the animation
// started and the cards handed to it.
void DrawCardTenPanel::DrawCardRes(const core::BundlePtr& bundle) {
    auto res = bundle ? bundle->getValue<std::shared_ptr<const ms::PBMsgShopBuyCardRes>>("Info") : nullptr;
    if (!res) return;
    if (res->card_type() != ms::SHOP_CARD_SILVER_TEN && res->card_type() != ms::SHOP_CARD_GOLD_TEN) return;
    _panelType = res->card_type();
    DestroyAllItemCard();
    _itemCommonArray = tenResults(*res);
    if (wndItemRoot && itemTemplate) {
        // The row is built switched off, so no result can be seen before the animation or
        // ShowAnimHidenWnd turns it on.
        wndItemRoot->setActive(false);
        for (size_t i = 0; i < _itemCommonArray.size(); ++i) {
            const ResultPos pos = tenResultPos(static_cast<int>(i));
            engine::GameObject* go = makeResultWidget(*itemTemplate, wndItemRoot.get(), _itemCommonArray[i],
                                                      "Item" + std::to_string(i + 1), pos);
            // An orange result carries its own copy of the orange effect.
            if (_chengkaEffect && commonItemColorIndex(_itemCommonArray[i]) == kOrangeColor) {
                engine::GameObject* effect = engine::instantiate(*_chengkaEffect, go);
                effect->setName("ChengkaEffect");
                effect->transform().setLocalPosition({0, 0, 0});
                effect->transform().setLocalEulerAngles({0, 0, 0});
                effect->transform().setLocalScale({1, 1, 1});
                effect->setActive(true);
            }
            // The handler captures the index by value, since it runs long after the loop has
            // ended.
            const int index = static_cast<int>(i);
            onClick(go, [this, index] { onClickHeroCard(index); });
            m_widgets.emplace_back(go);
        }
    }
    m_revealed = 0;
    // Both references are emptied before the animation starts, because attachAnimation fills just
    // one of them and the steps below choose by whichever is set. A reference left from the
    // previous draw would send the new cards to the wrong movie.
    m_anim = engine::Ref<DrawGoldTenAnim>();
    m_crystal = engine::Ref<DrawDiamondTenAnim>();
    m_listPlayed = false;
    PlayDrawAnim();
    if (m_list) {
        if (m_crystal) {
            m_list->setData(*res);
        } else {
            m_list->DestroyAllItemCard();
        }
    }
    // A result with nothing to show ends the reveal at once instead of waiting for a skip.
    if (_itemCommonArray.empty()) {
        finishReveal();
        return;
    }
    // Each card flies onto its result widget.
    std::vector<engine::Vec3> places;
    // A missing widget still adds a zero position, which keeps place i in line with item i.
    for (const auto& widget : m_widgets) places.push_back(widget ? widget->transform().position() : engine::Vec3{});
    if (m_anim) m_anim->setHerosId(_itemCommonArray, places);
    if (m_crystal) {
        std::vector<int> heroes;
        // The crystal movie is given the heroes of type 4 only, so its list can be shorter than
        // the results: seven items and three heroes make a list of three.
        for (const CommonItem& item : _itemCommonArray)
            if (item.itemType == 4) heroes.push_back(item.itemId);
        m_crystal->setHerosId(heroes);
    }
}

// The gold ten type plays the diamond template; the silver ten keeps the base panel's choice.
std::string DrawCardTenPanel::animTemplate() const {
    if (_panelType == ms::SHOP_CARD_GOLD_TEN) return kDiamondTenTemplate;
    return DrawCardResultPanel::animTemplate();
}

ISceneAnimation* DrawCardTenPanel::attachAnimation(engine::GameObject& instance) {
    // A template that carries the crystal movie plays it instead of the box.
    if (auto* crystal = instance.getComponent<DrawDiamondTenAnim>()) {
        m_crystal = engine::Ref<DrawDiamondTenAnim>(crystal);
        return crystal;
    }
    // A template without a box animation gets one added, so a reveal has a component to drive it
    // in either case.
    DrawGoldTenAnim* anim = instance.getComponent<DrawGoldTenAnim>();
    if (!anim) anim = instance.addComponent<DrawGoldTenAnim>();
    m_anim = engine::Ref<DrawGoldTenAnim>(anim);
    return anim;
}

void DrawCardTenPanel::OnBeginDrawAnim() {
    ui::setShown(buttonWndArea, true);
    // The row is raised by 220 for the reveal, from a rest height of 0 to 220 for example;
    // ShowWindow(true) slides it back. The background's alpha starts at 0 here so that the fade
    // there has something to rise from.
    if (wndItemRoot) wndItemRoot->transform().setLocalPosition(m_itemRootPos + engine::Vec3{0, 220, 0});
    if (_backGroundWnd) {
        if (auto* widget = _backGroundWnd->getComponent<gui::UIWidget>()) widget->setAlpha(0);
    }
}

// The flag applies to the bottom controls only. The row itself is turned on in both cases, and the
// single cards are switched on by ShowItemCard.
void DrawCardTenPanel::ShowAnimHidenWnd(bool show) {
    for (auto& go : wndHidenArray) ui::setShown(go, show);
    if (wndItemRoot) wndItemRoot->setActive(true);
}

// Hiding slides the bar 300 down and switches its controls off only when the slide ends, so they
// stay visible on the way. Showing works in the opposite order: controls on first, then the slide
// up, the price, the row's return, the fade and the draw button.
void DrawCardTenPanel::ShowWindow(bool show) {
    ui::setShown(_backGroundWnd, show);
    if (!show) {
        if (!buttomWnd) {
            ShowAnimHidenWnd(false);
            return;
        }
        auto* slide = script::TweenerPosition::To(*buttomWnd, 0.5f, m_bottomPos - engine::Vec3{0, 300, 0});
        if (!slide) return;
        // Old finish callbacks are dropped first, so the hide step isn't queued twice when the bar
        // is sent down again.
        slide->onFinish().clear();
        slide->onFinish().push_back([this](script::TweenerBase&) { ShowAnimHidenWnd(false); });
        return;
    }
    ShowAnimHidenWnd(true);
    if (buttomWnd) {
        // Clearing the callbacks matters here too: a hide step left from the slide down would
        // remove the controls just after the bar has come back.
        if (auto* slide = script::TweenerPosition::To(*buttomWnd, 0.5f, m_bottomPos)) slide->onFinish().clear();
    }
    refresh();
    if (wndItemRoot) script::TweenerPositionY::To(*wndItemRoot, 0.5f, m_itemRootPos.y);
    if (_backGroundWnd) gui::TweenAlpha::Begin(*_backGroundWnd, 0.5, 1.0f);
    ui::setShown(cardNameWnd, false);
    enableDrawButton(true);
}

void DrawCardTenPanel::ShowItemCard(int index) {
    if (index < 0 || index >= static_cast<int>(m_widgets.size())) return;
    if (m_widgets[index]) m_widgets[index]->setActive(true);
    // The count follows the highest card shown and never falls within a draw: index 6 makes it 7,
    // and a later index 2 leaves it at 7. This lets revealAll run over cards that are already
    // showing.
    m_revealed = std::max(m_revealed, index + 1);
}

// The message carries only an id, so the item is looked up among the results to get its real type;
// an id that isn't there is treated as a hero card of type 4. With duplicates the last match is
// used.
void DrawCardTenPanel::ShowHeroName(int itemId, bool show) {
    ui::setShown(cardNameWnd, show);
    if (!show || !labelCardName) return;
    CommonItem item{itemId, 4, 1};
    for (const CommonItem& shown : _itemCommonArray)
        if (shown.itemId == itemId) item = shown;
    labelCardName->setText(commonItemName(item));
    // The evolution level in sprites beside the name, from the row's first sprite; hidden at 0.
    int evolution = 0;
    if (item.isHeroCard()) {
        auto heroes = config::ProtoManager::Instance().getProto<app::hero_data::HeroConfig>();
        if (auto hero = heroes ? heroes->getHeroConfigData(item.itemId) : nullptr) evolution = hero->evolution;
    }
    showSpriteRow(_spriteEvolution.get(), evolutionSprites(evolution));
}

// The message is posted while _isPlayAnim is still set, because its handler does nothing once the
// flag is down.
void DrawCardTenPanel::finishReveal() {
    if (m_anim) m_anim->stopAll();
    if (_isPlayAnim) post(core::MsgID::SHOW_DRAW_CARD_UI);
    _isPlayAnim = false;
    ui::setShown(cardNameWnd, false);
}

void DrawCardTenPanel::revealAll() {
    for (int i = 0; i < static_cast<int>(m_widgets.size()); ++i) ShowItemCard(i);
    if (m_list) m_list->DestroyAllItemCard();
}

// The window and all cards are put in their final state first. The animation references are then
// emptied before StopDrawAnim, so nothing here keeps pointing at a stopped movie.
void DrawCardTenPanel::skip() {
    if (!_isPlayAnim) return;
    ShowWindow(true);
    revealAll();
    m_anim = engine::Ref<DrawGoldTenAnim>();
    m_crystal = engine::Ref<DrawDiamondTenAnim>();
    StopDrawAnim();
    ui::setShown(buttonWndArea, false);
}

// Clicks on cards are ignored during a reveal, and the index is checked against the widgets, since
// there can be items without widgets when the row or its template wasn't bound.
void DrawCardTenPanel::onClickHeroCard(int index) {
    if (_isPlayAnim || index < 0 || index >= static_cast<int>(m_widgets.size()) || !m_widgets[index]) return;
    if (auto* item = m_widgets[index]->getComponent<features::items::ItemCtrlBase>())
        item->showDetialPopup();
}

// A draw paid with tickets gets a "×" before its number: a cost of 10 reads "×10" with tickets and
// "10" without. Only the normal draw's number goes through getShowNumber.
void DrawCardTenPanel::refresh() {
    const DrawCardInfo& info = DrawCardInfo::Instance();
    const bool diamond = _panelType == ms::SHOP_CARD_GOLD_TEN;
    if (laberCost) {
        if (diamond) {
            laberCost->setText((info._isDiamondTicketTen ? "×" : "") + std::to_string(info._diamondTenCost));
        } else {
            laberCost->setText((info._isNormalTicketTen ? "×" : "") +
                               DrawCardUtil::getShowNumber(info._normalTenCost));
        }
    }
    if (spriteConstIcon) spriteConstIcon->setSpriteName(diamond ? info._diamondTenSprite : info._normalTenSprite);
    ui::setShown(costWnd, true);
}

// A panel type of 0, meaning no reply or type has set it yet, draws as the silver ten. The button
// is disabled only if the guard really sent the request; otherwise it would stay locked with no
// reply coming to bring it back.
void DrawCardTenPanel::onDrawCard() {
    if (!checkDrawCard(10)) return;
    const int type = _panelType == 0 ? ms::SHOP_CARD_SILVER_TEN : _panelType;
    if (m_drawGuard.send([type] { ShopRequests::DrawCard(type, type == ms::SHOP_CARD_GOLD_TEN); }))
        enableDrawButton(false);
}

// The back flag is set before the shop info is requested, so it is already in place when the
// answer arrives. The tab matches the draw type, with everything but the gold ten going to the
// normal tab.
void DrawCardTenPanel::onReturn() {
    DrawCardOnePanel::isDrawcardBack = true;
    const ShopType tab = _panelType == ms::SHOP_CARD_GOLD_TEN ? ShopType::HardDrawCard : ShopType::NormalDrawCard;
    ShopRequests::shopGetInfo(ms::SHOP_TYPE_COMMON, static_cast<int>(tab), 1);
}

bool DrawCardTenPanel::onBackKey() {
    onReturn();
    return true;
}

void DrawCardTenPanel::describe(engine::Fields& f) { PanelBase::describe(f); }

}  // namespace features::shop
