#include "features/jewels/suit_info_popup.h"

#include "app/hero_data/hero_config.h"
#include "app/hero_data/hero_team.h"
#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "config/properity_config.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "engine/game_object.h"
#include "engine/physics.h"
#include "engine/templates.h"
#include "features/items/item_config.h"
#include "features/items/pack_data.h"
#include "features/jewels/xi_lian_prefix_config.h"
#include "gui/button.h"
#include "features/jewels/jewel_texts.h"
#include "gui/label.h"
#include "protocol/module_hero.pb.h"
#include "ui/framework/panel_manager.h"

namespace features {

namespace {

constexpr int kLeadPackPos = 1;

std::string bonusText(const char* key, int type, int value) {
    auto attrs = config::ProtoManager::Instance().getProto<config::ProperityConfig>();
    auto attr = attrs && type > 0 ? attrs->getProperity(type) : nullptr;
    return attr ? core::LanguageUtil::Get(key, {attr->properityName, xiLianValueText(type, value)}) : std::string();
}

}  // namespace

std::string suitHeroName(int teamPos) {
    const app::PlayerData& player = app::PlayerData::Instance();
    const int packPos = player.heroTeam ? player.heroTeam->getHeroPosAtTeamIndex(teamPos) : -1;
    if (packPos == kLeadPackPos) return player.roleName;
    const module_hero::PBHero* hero = packPos > 0 ? player.getHeroPkgInfoAt(packPos) : nullptr;
    auto heroes = config::ProtoManager::Instance().getProto<HeroConfig>();
    auto row = hero && heroes ? heroes->getHeroConfigData(hero->base_info().hero_id()) : nullptr;
    return row ? row->heroName : std::string();
}

void SuitItem::setData(int teamPos, int suitId, const SuitGroup& info) {
    (void)teamPos;
    mCardIds = suitCardIds(info);
    auto prefixes = config::ProtoManager::Instance().getProto<XiLianPrefixConfig>();
    auto prefix = prefixes && suitId > 0 ? prefixes->GetXiLianPrefixConfig(suitId) : nullptr;
    setLabelText(mTitle, core::LanguageUtil::Get("SuitInfoPopup_ItemTitle",
                                            {prefix ? prefix->prefixname() : std::string(),
                                             std::to_string(info.pieces.size())}));
    setLabelText(mProperty2, prefix ? bonusText("SuitInfoPopup_ItemProperty2", prefix->property1type(), prefix->property1value())
                               : std::string());
    setLabelText(mProperty4, prefix ? bonusText("SuitInfoPopup_ItemProperty4", prefix->property2type(), prefix->property2value())
                               : std::string());
    auto items = config::ProtoManager::Instance().getProto<ItemConfig>();
    for (std::size_t k = 0; k < mCards.size() && k < mCardIds.size(); ++k) {
        GridPtr piece = mCardIds[k] > 0 ? PackData::Instance().GetPropByPos(mCardIds[k]) : nullptr;
        auto item = piece && items ? items->getItemConfigData(piece->props().props_info().props_info_id()) : nullptr;
        setLabelText(mCards[k], item ? item->ItemName : std::string());
    }
}

void SuitItem::describe(engine::Fields& f) {
    f.ref("mTitle", &SuitItem::mTitle)
        .ref("mProperty2", &SuitItem::mProperty2)
        .ref("mProperty4", &SuitItem::mProperty4)
        .refs("mCards", &SuitItem::mCards);
}

void SuitInfoPopup::initialize(const core::BundlePtr& bundle) {
    if (bundle && bundle->getTypeOf("TeamPos")) mTeamPos = bundle->getValue<int>("TeamPos");
}

void SuitInfoPopup::bindEvents() {
    onClick(mBtnClose.get(), [] { ui::PanelManager::Instance().ClosePopup(kPath); });
}

void SuitInfoPopup::refresh() {
    if (mBuilt || !mItemProto || !mItemRoot) return;
    mBuilt = true;
    mItemProto->gameObject()->setActive(false);
    setLabelText(mTitle, core::LanguageUtil::Get("HeroTeamPopup_XiLian_Btn1"));
    setLabelText(mHeroName, suitHeroName(mTeamPos));
    float pitch = kDefaultPitch;
    if (auto* box = mItemProto->gameObject()->getComponent<engine::BoxCollider>(); box && box->size().y > 0)
        pitch = box->size().y;
    const std::vector<SuitGroup> groups = suitGroups(mTeamPos);
    for (std::size_t k = 0; k < groups.size(); ++k) {
        engine::GameObject* copy = engine::instantiate(*mItemProto->gameObject(), mItemRoot.get());
        auto* item = copy ? copy->getComponent<SuitItem>() : nullptr;
        if (!item) continue;
        copy->setActive(true);
        copy->transform().setLocalPosition(engine::Vec3(0, -pitch * static_cast<float>(k), 0));
        item->setData(mTeamPos, groups[k].prefixId, groups[k]);
        mItems.emplace_back(item);
    }
}

bool SuitInfoPopup::onBackKey() {
    ui::PanelManager::Instance().ClosePopup(kPath);
    return true;
}

void SuitInfoPopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    f.ref("mItemProto", &SuitInfoPopup::mItemProto)
        .ref("mItemRoot", &SuitInfoPopup::mItemRoot)
        .ref("mTitle", &SuitInfoPopup::mTitle)
        .ref("mHeroName", &SuitInfoPopup::mHeroName)
        .ref("mBtnClose", &SuitInfoPopup::mBtnClose);
}

}  // namespace features
