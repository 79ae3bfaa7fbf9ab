#include "features/shop/draw_card_one_panel.h"

#include "features/shop/smithy/cache_smith_data.h"
#include "features/wardrobe/pets.h"

#include "assets/audio_manager.h"
#include "core/language_util.h"
#include "core/msg_manager.h"
#include "features/items/item_config.h"
#include "features/shop/draw/draw_card_util.h"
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
#include "features/heroes/hero_card.h"
#include "features/heroes/partner_popup.h"
#include "gui/label.h"
#include "ui/framework/panel_manager.h"

namespace shop {

namespace {
constexpr const char* kMainMenuPanel = "panels/MainMenuPanel";
}  // namespace

void DrawCardOnePanel::showObtainCardAnim(int heroId, core::FCallBack call, int heroPos, bool isPet) {
    auto bundle = core::Bundle::create();
    bundle->setValue("heroId", heroId);
    bundle->setValue("heroPos", heroPos);
    bundle->setValue("isPet", isPet);
    bundle->setValue("callback", std::move(call));
    ui::PanelManager::Instance().ChangePanel(kPath, bundle);
}

void DrawCardOnePanel::bindWidgets() {
    m_btnAgain = bindObject("Again");
    m_skipArea = bindObject("Card");
    m_soulNotify = bindObject("SoulNotify");
}

void DrawCardOnePanel::bindEvents() {
    onClick(m_btnReturn.get(), [this] { onReturn(); });
    onClick(m_btnAgain.get(), [this] { onDrawAgain(); });
    subscribe(core::MsgID::DRAW_CARD_RES, [this](int32_t, const core::BundlePtr& b) {
        onDrawReply(b);
        refresh();
    });
    subscribe(core::MsgID::SHOW_DRAW_CARD_UI, [this](int32_t, const core::BundlePtr&) {
        if (_isPlayAnim) showControls();
    });
    if (m_skipArea) {
        m_subs += gui::UIEventListener::Get(*m_skipArea)->subscribeDoubleClick(
            [this](engine::GameObject&) { skip(); }, gameObject());
    }
}

void DrawCardOnePanel::onDrawReply(const core::BundlePtr& bundle) {
    auto res = bundle ? bundle->getValue<std::shared_ptr<const module_shop::PBMsgShopBuyCardRes>>("Info")
                      : nullptr;
    if (!res) return;
    if (res->card_type() != module_shop::SHOP_CARD_SILVER_ONE &&
        res->card_type() != module_shop::SHOP_CARD_GOLD_ONE)
        return;
    mCardType = res->card_type();
    CommonItem drawn, granted;
    bool found = false;
    if (!singleResult(*res, drawn, granted, &found)) return;
    m_drawn = drawn;
    m_granted = granted;
    m_hasGranted = found;
    // The granted hero speaks; a hero already owned comes as more souls than the draw shows,
    // and then the drawn hero speaks too.
    if (found) {
        speakWrod(granted);
        if (granted.itemNum > drawn.itemNum) speakWrod(drawn);
    }
    mItemId = drawn.itemId;
    mItemType = drawn.itemType;
    mHeroId = drawn.isHeroCard() ? drawn.itemId : 0;
    playDrawAnim();
}

void DrawCardOnePanel::playDrawAnim() {
    if (!m_anim) {
        engine::GameObject* host = engine::GameObject::create("DrawAnimation", gameObject());
        m_anim = engine::Ref<DrawOneAnim>(host->addComponent<DrawOneAnim>());
    }
    const bool diamond = mCardType == module_shop::SHOP_CARD_GOLD_ONE;
    // A diamond draw of something that is not a hero or pet turns into souls on the way.
    const bool changeAnim = diamond && !m_drawn.isHeroCard();
    _isPlayAnim = true;
    ui::setShown(m_btnReturn, false);
    ui::setShown(m_btnAgain, false);
    m_anim->start(diamond, m_drawn.itemType == 4, changeAnim);
}

void DrawCardOnePanel::showControls() {
    _isPlayAnim = false;
    ui::setShown(m_btnReturn, true);
    ui::setShown(m_btnAgain, isDrawResult());
}

void DrawCardOnePanel::skip() {
    if (!_isPlayAnim) return;
    if (m_anim) m_anim->skip();
    showControls();
}

void DrawCardOnePanel::onDrawAgain() {
    if (_isPlayAnim || !isDrawResult() || !DrawCardUtil::checkHeroPackage(1)) return;
    const int type = mCardType;
    m_drawGuard.send([type] { ShopRequests::DrawCard(type, type == module_shop::SHOP_CARD_GOLD_ONE); });
}

void DrawCardOnePanel::initialize(const core::BundlePtr& bundle) {
    ui::setShown(m_btnAgain, false);
    if (bundle && bundle->contains("Info")) {
        onDrawReply(bundle);
    } else if (bundle) {
        mHeroId = bundle->getValue<int>("heroId");
        mHeroPos = bundle->getValue<int>("heroPos");
        mIsPet = bundle->getValue<bool>("isPet");
        mCall = bundle->getValue<core::FCallBack>("callback");
    }
}

void DrawCardOnePanel::refresh() {
    const bool converted = isDrawResult() && m_hasGranted && m_granted.itemNum > m_drawn.itemNum;
    ui::setShown(m_soulNotify, converted);
    if (converted && m_soulNotify) {
        if (auto* label = m_soulNotify->getComponent<gui::UILabel>())
            label->setText(core::LanguageUtil::Get(
                "DrawCard_SoulNotify", {commonItemName(m_drawn), std::to_string(m_granted.itemNum)}));
    }
    if (isDrawResult() && mHeroId == 0) {
        // An item or soul drawn: its name from the item table.
        auto record = features::itemRecordOf(mItemId);
        if (record && m_nameLabel) m_nameLabel->setText(record->ItemName);
        return;
    }
    // Pets have no card of their own here: only heroes are drawn.
    if (mIsPet || !m_cardParent) return;
    if (!mCard) {
        mCard = engine::Ref<features::HeroCard>(features::HeroCard::createHeroCard(features::HeroCard::CardSize::Large));
        if (mCard) {
            engine::Transform& t = mCard->transform();
            t.setParent(m_cardParent.get(), false);
            t.setLocalPosition({0, 0, 0});
            t.setLocalScale({1, 1, 1});
        }
    }
    if (mCard) mCard->heroId(mHeroId);
    auto heroes = config::ProtoManager::Instance().getProto<features::HeroConfig>();
    auto record = heroes ? heroes->getHeroConfigData(mHeroId) : nullptr;
    if (record && m_nameLabel) {
        m_nameLabel->setText(record->heroName);
        m_nameLabel->setColor(core::ConstDefine::GetColor(record->color));
    }
}

void DrawCardOnePanel::onReturn() {
    if (mReturned) return;  // one return, however often the button is pressed
    mReturned = true;
    if (isDrawResult()) {
        // Back to the shop's draw tab; the shop returns to the home when it closes.
        isDrawcardBack = true;
        if (auto* audio = assets::AudioManager::existing()) audio->PlayMusic(std::string("audio/music/ui"));
        const ShopType tab = mCardType == module_shop::SHOP_CARD_GOLD_ONE ? ShopType::HardDrawCard
                                                                          : ShopType::NormalDrawCard;
        ShopRequests::shopGetInfo(module_shop::SHOP_TYPE_COMMON, static_cast<int>(tab), 1);
        mReturned = false;
        return;
    }
    if (mCall) {
        mCall();
    } else {
        ui::PanelManager::Instance().ChangePanel(kMainMenuPanel);
    }
}

bool DrawCardOnePanel::onBackKey() {
    // The back key leaves also while the draw's sequence runs.
    if (m_anim) m_anim->skip();
    _isPlayAnim = false;
    onReturn();
    return true;
}

void DrawCardOnePanel::describe(engine::Fields& f) {
    PanelBase::describe(f);
    f.ref("m_cardParent", &DrawCardOnePanel::m_cardParent)
        .ref("m_nameLabel", &DrawCardOnePanel::m_nameLabel)
        .ref("m_btnReturn", &DrawCardOnePanel::m_btnReturn);
}

void registerDrawCardOnePanel() {
    engine::ComponentTypes::add<DrawCardOnePanel>("DrawCardOnePanel");
}

}  // namespace shop

namespace shop {

void installPartnerPopupServices() {
    features::partnerPopupServices().showObtainCardAnim = DrawCardOnePanel::showObtainCardAnim;
    features::partnerPopupServices().setSmithMeltHero = [] {
        CacheSmithData::Instance().setType(CacheSmithData::SmithType::MeltHero);
    };
    // Pets deleted by a pet notice leave the smithy's melting lists.
    features::petHooks().setSmithMeltPet = [] {
        CacheSmithData::Instance().setType(CacheSmithData::SmithType::MeltPet);
    };
    features::petHooks().showObtainPet = [](int heroId, int packPos, std::function<void()> call) {
        DrawCardOnePanel::showObtainCardAnim(heroId, std::move(call), packPos, true);
    };
    features::petHooks().refreshSmithy = [] {
        if (CacheSmithData::isInstance()) CacheSmithData::Instance().refreshData();
    };
}

}  // namespace shop
