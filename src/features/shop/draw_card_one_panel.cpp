#include "features/shop/draw_card_one_panel.h"
#include "features/wardrobe/pets.h"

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

void DrawCardOnePanel::bindEvents() { onClick(m_btnReturn.get(), [this] { onReturn(); }); }

void DrawCardOnePanel::initialize(const core::BundlePtr& bundle) {
    if (bundle) {
        mHeroId = bundle->getValue<int>("heroId");
        mHeroPos = bundle->getValue<int>("heroPos");
        mIsPet = bundle->getValue<bool>("isPet");
        mCall = bundle->getValue<core::FCallBack>("callback");
    }
}

void DrawCardOnePanel::refresh() {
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
    if (mCall) {
        mCall();
    } else {
        ui::PanelManager::Instance().ChangePanel(kMainMenuPanel);
    }
}

bool DrawCardOnePanel::onBackKey() {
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
        CacheSmithData::setType(CacheSmithData::SmithType::MeltHero);
    };
    // Pets deleted by a pet notice leave the smithy's melting lists.
    features::petHooks().refreshSmithy = [] { CacheSmithData::refreshData(); };
}

}  // namespace shop
