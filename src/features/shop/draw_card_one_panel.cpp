/*
 * Runs one screen in two modes, told apart by mCardType: nonzero for the result of a single draw,
 * zero for the display of a hero or pet just obtained. initialize picks the mode from the bundle;
 * for a draw, onDrawReply stores the result and playDrawAnim hands it to the sequence. The
 * controls return through showControls or skip, both by way of ShowWindow(true). Drawing again
 * sends a request whose reply enters onDrawReply once more, so one panel object serves repeated
 * draws. refresh, ShowWindow and onDetial read the fields onDrawReply leaves, so it has to run
 * before them.
 */
#include "features/shop/draw_card_one_panel.h"

#include "features/shop/smithy/cache_smith_data.h"
#include "features/wardrobe/pets.h"

#include "assets/audio_manager.h"
#include "core/language_util.h"
#include "core/msg_manager.h"
#include "features/items/item_config.h"
#include "app/hero_data/soul_config.h"
#include "engine/log.h"
#include "features/items/guide_triggers.h"
#include "features/items/item_controls.h"
#include "features/shop/draw/draw_card_info.h"
#include "features/shop/draw/draw_card_name_show.h"
#include "features/shop/draw/draw_card_scene.h"
#include "features/shop/draw/draw_card_util.h"
#include "gui/sprite.h"
#include "script/tweeners.h"
#include "features/shop/draw/draw_result.h"
#include "gui/event_listener.h"
#include "features/shop/shop_requests.h"
#include "features/shop/shops/shop_type.h"
#include "protocol/module_shop.pb.h"
#include "ui/framework/widget_ops.h"

#include "app/hero_data/hero_config.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/const_define.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "features/shop/draw/draw_stage_anim.h"
#include "features/heroes/hero_card.h"
#include "features/heroes/partner_popup.h"
#include "gui/label.h"
#include "ui/framework/panel_manager.h"

namespace features::shop {

namespace {
constexpr const char* kMainMenuPanel = "panels/MainMenuPanel";
}  // namespace

// Only packs the bundle; initialize reads it back, so the keys and value types must match there.
// It holds no "Info", and that absence is what leads initialize to the obtain display.
void DrawCardOnePanel::showObtainCardAnim(int heroId, core::FCallBack call, int heroPos, bool isPet) {
    auto bundle = core::Bundle::create();
    bundle->setValue("heroId", heroId);
    bundle->setValue("heroPos", heroPos);
    bundle->setValue("isPet", isPet);
    bundle->setValue("callback", std::move(call));
    ui::PanelManager::Instance().ChangePanel(kPath, bundle);
}

void DrawCardOnePanel::bindWidgets() {
    _buttonReturn = bindObject("Card");
    _buttonDetial = bindObject("Detial");
    _buttom = bindObject("Bottom");
    m_btnAgain = bindObject("Bottom/Again");
    _costWnd = bindObject("Bottom/Cost");
    _laberCost = engine::Ref<gui::UILabel>(bind<gui::UILabel>("Bottom/Cost/Amount"));
    _spriteCostIcon = engine::Ref<gui::UISprite>(bind<gui::UISprite>("Bottom/Cost/Icon"));
    _labelDrawNotify = bindObject("Bottom/DrawNotify");
    m_soulNotify = bindObject("SoulNotify");
    _backGroundWnd = bindObject("Background");
    _buttonMask = bindObject("Mask");
    _itemSoul =
        engine::Ref<features::items::ItemCtrlBase>(bind<features::items::ItemCtrlBase>("ItemSoul"));
    _chengkaEffect = bindObject("ChengkaEffect");
    m_cardName = engine::Ref<DrawCardNameShow>(bind<DrawCardNameShow>("Name"));
    setDrawButton(m_btnAgain.get());
    ui::setShown(_backGroundWnd, false);
    ui::setShown(_buttonMask, false);
    ui::setShown(_chengkaEffect, false);
    if (_itemSoul) _itemSoul->gameObject()->setActive(false);
    // The resting place is kept once, before any slide. ShowWindow computes both its targets from
    // it, so repeated hiding and showing does not make the bar drift, even when a slide is cut
    // short.
    if (_buttom) m_bottomPos = _buttom->transform().localPosition();
}

void DrawCardOnePanel::bindEvents() {
    onClick(m_btnReturn.get(), [this] { onReturnControl(); });
    onClick(_buttonDetial.get(), [this] { onReturnControl(); });
    onClick(_buttonReturn.get(), [this] { onDetial(); });
    onClick(m_btnAgain.get(), [this] { onDrawAgain(); });
    subscribeResultEvents();
    // The reply to a draw made from this screen arrives here. refresh comes second because it
    // reads m_drawn, m_granted and mHeroId, which onDrawReply has just set.
    subscribe(core::MsgID::DRAW_CARD_RES, [this](int32_t, const core::BundlePtr& b) {
        onDrawReply(b);
        refresh();
    });
    // Acts only while the sequence runs: ShowWindow(true) also lets the heroes speak, so a message
    // outside the sequence would repeat the voices.
    subscribe(core::MsgID::SHOW_DRAW_CARD_UI, [this](int32_t, const core::BundlePtr&) {
        if (_isPlayAnim) showControls();
    });
    if (_buttonDetial) {
        // The same object also returns on a single click. While a draw's sequence runs
        // onReturnControl ignores that click, so the first tap of a double tap does not leave the
        // screen.
        m_subs += gui::UIEventListener::Get(*_buttonDetial)->subscribeDoubleClick(
            [this](engine::GameObject&) { skip(); }, gameObject());
    }
}

// A missing reply, or one of a card type other than the two single draws, leaves the screen as it
// is.
void DrawCardOnePanel::onDrawReply(const core::BundlePtr& bundle) {
    auto res = bundle ? bundle->getValue<std::shared_ptr<const module_shop::PBMsgShopBuyCardRes>>("Info")
                      : nullptr;
    if (!res) return;
    if (res->card_type() != module_shop::SHOP_CARD_SILVER_ONE &&
        res->card_type() != module_shop::SHOP_CARD_GOLD_ONE)
        return;
    // From here on isDrawResult() is true, and the price, the draw again button and the return
    // road follow this type.
    mCardType = res->card_type();
    _panelType = mCardType;
    CommonItem drawn, granted;
    bool found = false;
    if (!singleResult(*res, drawn, granted, &found)) return;
    m_drawn = drawn;
    m_granted = granted;
    m_hasGranted = found;
    mItemId = drawn.itemId;
    mItemType = drawn.itemType;
    mHeroId = drawn.isHeroCard() ? drawn.itemId : 0;
    const bool diamond = mCardType == module_shop::SHOP_CARD_GOLD_ONE;
    // A diamond draw of a soul shows its hero, which then lands in the slot as the soul.
    if (diamond && drawn.itemType == 5) {
        auto souls = config::ProtoManager::Instance().getProto<app::hero_data::SoulConfig>();
        if (auto soul = souls ? souls->getSoulConfigDataBySoulId(drawn.itemId) : nullptr) mHeroId = soul->HeroId;
    }
    // Types 4 and 17 are a hero and a pet, which stay cards. Example: a diamond draw of type 5, a
    // soul, has set mHeroId to the soul's hero and sets this flag, so the hero appears and then
    // flies into the slot. The same soul from a silver draw skips the lookup and leaves the flag
    // false.
    _cardChangeToSoul = diamond && drawn.itemType != 4 && drawn.itemType != 17;
    playDrawAnim();
}

// Reuses the component when the instance already carries one, so a second call on the same
// instance adds no duplicate. m_anim keeps the concrete type because setCardId, chengKa and start
// are called on it later.
ISceneAnimation* DrawCardOnePanel::attachAnimation(engine::GameObject& instance) {
    DrawOneAnim* anim = instance.getComponent<DrawOneAnim>();
    if (!anim) anim = instance.addComponent<DrawOneAnim>();
    m_anim = engine::Ref<DrawOneAnim>(anim);
    return anim;
}

void DrawCardOnePanel::playDrawAnim() {
    PlayDrawAnim();
    const bool diamond = mCardType == module_shop::SHOP_CARD_GOLD_ONE;
    if (!m_anim) return;
    // The ordinary draw never flies into the slot; a diamond draw's card lands on the slot.
    const bool change = diamond && _cardChangeToSoul;
    const engine::Vec3 slot = _itemSoul ? _itemSoul->transform().position() : engine::Vec3{0, 0, 0};
    // A hero goes in as type 4 with a count of 1, even when souls were drawn. For 10 souls from a
    // diamond draw the sequence gets the hero's id, 4 and 1, while m_drawn keeps the soul's id and
    // the 10 for the slot.
    if (mHeroId != 0) {
        m_anim->setCardId(mHeroId, 4, 1, change, slot);
    } else {
        m_anim->setCardId(m_drawn.itemId, m_drawn.itemType, m_drawn.itemNum, change, slot);
    }
    m_anim->chengKa(commonItemColorIndex(m_drawn) == kOrangeColor);
    // Comes last, so the sequence starts with its card, slot position and orange mark already set.
    m_anim->start(diamond, mHeroId != 0, change);
}

void DrawCardOnePanel::showControls() {
    _isPlayAnim = false;
    ShowWindow(true);
}

void DrawCardOnePanel::ShowWindow(bool show) {
    ui::setShown(_backGroundWnd, show);
    if (!show) {
        if (_buttom) {
            // Finish callbacks the tween may still hold are cleared, so the end of this slide
            // triggers nothing.
            if (auto* slide = script::TweenerPosition::To(*_buttom, 0.5f, m_bottomPos - engine::Vec3{0, 300, 0}))
                slide->onFinish().clear();
        }
        if (_itemSoul) _itemSoul->gameObject()->setActive(false);
        ui::setShown(_chengkaEffect, false);
        ui::setShown(m_btnReturn, false);
        return;
    }
    if (_buttom) {
        if (auto* slide = script::TweenerPosition::To(*_buttom, 0.5f, m_bottomPos)) slide->onFinish().clear();
    }
    ui::setShown(m_btnReturn, true);
    // Both tests are needed: an obtain display has no draw to repeat, and a draw result opened
    // with "showbutton" must not offer one either.
    ui::setShown(m_btnAgain, isDrawResult() && m_showButton);
    ui::setShown(_costWnd, isDrawResult() && m_showButton);
    if (isDrawResult()) {
        const DrawCardInfo& info = DrawCardInfo::Instance();
        const bool diamond = mCardType == module_shop::SHOP_CARD_GOLD_ONE;
        if (_laberCost) {
            // A ticket price gets the "×" prefix: a diamond draw costing 1 ticket reads "×1", one
            // costing 280 without a ticket reads "280". The normal price goes through
            // getShowNumber, the diamond price is written in full.
            _laberCost->setText(diamond ? (info._isDiamondTicket ? "×" : "") + std::to_string(info._diamondOneCost)
                                        : (info._isNormalTicket ? "×" : "") +
                                              DrawCardUtil::getShowNumber(info._normalOneCost));
        }
        if (_spriteCostIcon) _spriteCostIcon->setSpriteName(diamond ? info._diamondOneSprite : info._normalOneSprite);
        if (!diamond) ui::setShown(_labelDrawNotify, false);
        if (_cardChangeToSoul && diamond && _itemSoul) {
            _itemSoul->setType(m_drawn.itemType);
            _itemSoul->setItemId(m_drawn.itemId);
            _itemSoul->setItemNum(m_drawn.itemNum);
            _itemSoul->gameObject()->setActive(true);
        }
        ui::setShown(_chengkaEffect, commonItemColorIndex(m_drawn) == kOrangeColor);
        // The granted hero speaks; a hero already owned comes as more souls than the draw
        // shows, and then the drawn hero speaks too.
        if (m_hasGranted) {
            speakWrod(m_granted);
            if (m_granted.itemNum > m_drawn.itemNum) speakWrod(m_drawn);
        }
    }
    // Releases the button that onDrawAgain disabled. The hiding branch returns before this, so the
    // button keeps its state while the sequence plays.
    enableDrawButton(true);
}

// Does nothing once the sequence is over; otherwise each later double tap would show the controls
// and play the voices again.
void DrawCardOnePanel::skip() {
    if (!_isPlayAnim) return;
    ShowWindow(true);
    StopDrawAnimForOne();
}

void DrawCardOnePanel::onDetial() {
    auto bundle = core::Bundle::create();
    // For a draw the details follow the drawn entry, not mHeroId: after a diamond draw of a soul
    // the type is 5 and the hero is looked up again below. An obtain display knows only a pet (17)
    // or a hero (4).
    const int type = isDrawResult() ? m_drawn.itemType : (mIsPet ? 17 : 4);
    const int id = isDrawResult() ? m_drawn.itemId : mHeroId;
    if (type == 17) {
        bundle->setValue("petPos", mHeroPos);
        ui::PanelManager::Instance().ShowPopup("panels/PetDetailPopup", bundle);
        return;
    }
    int heroId = id;
    if (type == 5) {
        auto souls = config::ProtoManager::Instance().getProto<app::hero_data::SoulConfig>();
        auto soul = souls ? souls->getSoulConfigDataBySoulId(id) : nullptr;
        // Without a record there is no hero to show; the soul's own id must not go on as a hero
        // id, so no popup opens.
        if (!soul) {
            engine::Log::error("not found soul ID:" + std::to_string(id));
            return;
        }
        heroId = soul->HeroId;
    }
    if (type == 4 || type == 5) {
        bundle->setValue("heroId", heroId);
        bundle->setValue("btntype", 1);  // the detail popup's back button
        ui::PanelManager::Instance().ShowPopup("panels/HeroDetailInfoPopup", bundle);
        return;
    }
    if (id == 0) return;
    bundle->setValue("itemId", id);
    bundle->setValue("type", type);
    bundle->setValue("number", m_drawn.itemNum);
    ui::PanelManager::Instance().ShowPopup("panels/CheckDetailPopup", bundle);
}

void DrawCardOnePanel::onReturnControl() {
    if (!isDrawResult()) {
        onReturn();
        return;
    }
    // A draw result cannot be left by this control until its sequence has ended or been skipped;
    // an obtain display has already returned above.
    if (_isPlayAnim) return;
    // Only a drawn hero card sends the guide triggers, and they go out before onReturn starts
    // leaving the screen.
    if (m_drawn.itemType == 4) {
        features::items::sendGuideTrigger(features::items::GuideTrigger::hero_to_team_index,
                                          m_drawn.itemId);
        features::items::sendGuideTrigger(features::items::GuideTrigger::hero_support_avilabe);
    }
    onReturn();
}

void DrawCardOnePanel::onDrawAgain() {
    // checkDrawCard stands last, so it runs only when a draw is possible here at all; a click
    // during the sequence does not reach it.
    if (_isPlayAnim || !isDrawResult() || !m_showButton || !checkDrawCard(1)) return;
    const int type = mCardType;
    // The type is captured by value, so the request does not depend on the panel's fields. The
    // button is disabled only when the guard reports the request as sent; ShowWindow(true) enables
    // it again after the next result.
    if (m_drawGuard.send([type] { ShopRequests::DrawCard(type, type == module_shop::SHOP_CARD_GOLD_ONE); }))
        enableDrawButton(false);
}

void DrawCardOnePanel::initialize(const core::BundlePtr& bundle) {
    ui::setShown(m_btnAgain, false);
    ui::setShown(_costWnd, false);
    // The presence of the key decides; its value is not read.
    if (bundle && bundle->contains("showbutton")) {
        // Another feature's display of a drawn card: no draw again and no price.
        m_showButton = false;
        mCall = bundle->getValue<core::FCallBack>("call");
        if (bundle->contains("heroPos")) mHeroPos = bundle->getValue<int>("heroPos");
        if (bundle->contains("isPet")) mIsPet = bundle->getValue<bool>("isPet");
    }
    if (bundle && bundle->contains("Info")) {
        onDrawReply(bundle);
    } else if (bundle) {
        mHeroId = bundle->getValue<int>("heroId");
        mHeroPos = bundle->getValue<int>("heroPos");
        mIsPet = bundle->getValue<bool>("isPet");
        mCall = bundle->getValue<core::FCallBack>("callback");
        // The obtained hero or pet comes in by the diamond single animation.
        _panelType = module_shop::SHOP_CARD_GOLD_ONE;
        PlayDrawAnim();
        if (m_anim) {
            // The arguments follow playDrawAnim: type, a count of 1, and no change into a soul.
            // With nothing flying into the slot, a zero position is passed. start then gets
            // diamond and hero shown as true, change as false.
            m_anim->setCardId(mHeroId, mIsPet ? 17 : 4, 1, false, {0, 0, 0});
            m_anim->start(true, true, false);
        }
    }
}

void DrawCardOnePanel::refresh() {
    // Example: the draw shows 1 of a hero and the reply grants 30 souls. Since 30 > 1 the notice
    // appears with the drawn name and 30, and by the same test both entries speak in ShowWindow.
    // With equal numbers, or no named grant, it stays hidden.
    const bool converted = isDrawResult() && m_hasGranted && m_granted.itemNum > m_drawn.itemNum;
    ui::setShown(m_soulNotify, converted);
    if (converted && m_soulNotify) {
        if (auto* label = m_soulNotify->getComponent<gui::UILabel>())
            label->setText(core::LanguageUtil::Get(
                "DrawCard_SoulNotify", {commonItemName(m_drawn), std::to_string(m_granted.itemNum)}));
    }
    if (isDrawResult()) {
        // The name line shows what was granted (the drawn entry when the reply names nothing).
        if (m_cardName) {
            m_cardName->show(m_hasGranted ? m_granted : m_drawn);
        } else if (m_nameLabel) {
            m_nameLabel->setText(commonItemName(m_drawn));
        }
        if (mHeroId == 0) return;  // an item or soul drawn: no hero card
    }
    // Pets have no card of their own here: only heroes are drawn.
    if (mIsPet || !m_cardParent) return;
    // The card is created once and kept; later refreshes only give it another hero id. If creation
    // fails, the next refresh tries again.
    if (!mCard) {
        mCard = engine::Ref<features::heroes::HeroCard>(features::heroes::HeroCard::createHeroCard(
            features::heroes::HeroCard::CardSize::Large));
        if (mCard) {
            engine::Transform& t = mCard->transform();
            t.setParent(m_cardParent.get(), false);
            t.setLocalPosition({0, 0, 0});
            t.setLocalScale({1, 1, 1});
        }
    }
    if (mCard) mCard->heroId(mHeroId);
    // A draw result has its name line written above, from the granted or drawn entry; writing the
    // hero's name here would replace it.
    if (isDrawResult()) return;
    auto heroes = config::ProtoManager::Instance().getProto<app::hero_data::HeroConfig>();
    auto record = heroes ? heroes->getHeroConfigData(mHeroId) : nullptr;
    if (record && m_nameLabel) {
        m_nameLabel->setText(record->heroName);
        m_nameLabel->setColor(core::ConstDefine::GetColor(record->color));
    }
}

// For an obtain display the flag stays set, so the caller's callback runs at most once.
void DrawCardOnePanel::onReturn() {
    if (mReturned) return;  // one return, however often the button is pressed
    mReturned = true;
    if (isDrawResult()) {
        // Back to the shop's draw tab; the shop returns to the home when it closes.
        isDrawcardBack = true;
        if (auto* audio = assets::AudioManager::existing()) audio->PlayMusic(std::string("audio/music/ui"));
        // The tab matches the kind of draw just shown, so a diamond draw leads back to the diamond
        // tab and a silver one to the normal tab.
        const ShopType tab = mCardType == module_shop::SHOP_CARD_GOLD_ONE ? ShopType::HardDrawCard
                                                                          : ShopType::NormalDrawCard;
        ShopRequests::shopGetInfo(module_shop::SHOP_TYPE_COMMON, static_cast<int>(tab), 1);
        // This branch only asks for the shop's data and does not change the panel itself. Clearing
        // the flag keeps the return button usable while this screen is still open.
        mReturned = false;
        return;
    }
    if (mCall) {
        mCall();
    } else {
        ui::PanelManager::Instance().ChangePanel(kMainMenuPanel);
    }
}

// Calls onReturn directly, so neither the wait for the sequence nor the guide triggers of
// onReturnControl apply. A running sequence is stopped first.
bool DrawCardOnePanel::onBackKey() {
    // The back key leaves also while the draw's sequence runs.
    if (_isPlayAnim) StopDrawAnimForOne();
    onReturn();
    return true;
}

void DrawCardOnePanel::describe(engine::Fields& f) {
    PanelBase::describe(f);
    // These three references are described by field name, while the other widgets are looked up by
    // path in bindWidgets.
    f.ref("m_cardParent", &DrawCardOnePanel::m_cardParent)
        .ref("m_nameLabel", &DrawCardOnePanel::m_nameLabel)
        .ref("m_btnReturn", &DrawCardOnePanel::m_btnReturn);
}

void registerDrawCardOnePanel() {
    engine::ComponentTypes::add<DrawCardOnePanel>("DrawCardOnePanel");
    // What its template and the draw stage carry.
    registerDrawCardNameShow();
    registerDrawCardScene();
}

}  // namespace features::shop

namespace features::shop {

// Fills function slots owned by the hero and wardrobe code, which can then reach the shop through
// them. Running it again assigns the same functions once more.
void installPartnerPopupServices() {
    features::heroes::partnerPopupServices().showObtainCardAnim =
        DrawCardOnePanel::showObtainCardAnim;
    features::heroes::partnerPopupServices().setSmithMeltHero = [] {
        CacheSmithData::Instance().setType(CacheSmithData::SmithType::MeltHero);
    };
    // Pets deleted by a pet notice leave the smithy's melting lists.
    features::wardrobe::petHooks().setSmithMeltPet = [] {
        CacheSmithData::Instance().setType(CacheSmithData::SmithType::MeltPet);
    };
    features::wardrobe::petHooks().showObtainPet = [](int heroId, int packPos,
                                                      std::function<void()> call) {
        // The order of the arguments changes here: the callback moves to second place and the pack
        // position to third. With isPet true the id is shown as type 17, and packPos ends up as
        // the "petPos" of the detail popup.
        DrawCardOnePanel::showObtainCardAnim(heroId, std::move(call), packPos, true);
    };
    features::wardrobe::petHooks().refreshSmithy = [] {
        // Refreshes only a cache that already exists; without one there are no lists to bring up
        // to date.
        if (CacheSmithData::isInstance()) CacheSmithData::Instance().refreshData();
    };
    features::wardrobe::petHooks().openPetShop = [] { ShopRequests::PetShopReq(); };
}

}  // namespace features::shop
