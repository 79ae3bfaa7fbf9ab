/*
 * Builds one row per suit that a team position's pieces form and shows the bonuses and cards of
 * each. The popup takes the team position from its bundle, measures the row template for the
 * spacing, then copies that template once per group and lets SuitItem::setData fill the copy from
 * the prefix table, the hero data and the bag. The position and the spacing must be known before
 * refresh, since it builds the rows a single time.
 */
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
#include "features/items/item_card.h"
#include "features/items/pack_data.h"
#include "features/jewels/jewel_texts.h"
#include "features/jewels/xi_lian_popup.h"
#include "features/jewels/xi_lian_prefix_config.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "protocol/module_hero.pb.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"
#include "ui/widgets/ui_widget_depth_fixer.h"

namespace features::jewels {

namespace {

constexpr int kLeadPackPos = 1;

// A bonus text with [attribute name, value text]; empty without an attribute row.
std::string bonusText(const char* key, int type, int value) {
    auto attrs = config::ProtoManager::Instance().getProto<config::ProperityConfig>();
    auto attr = attrs ? attrs->getProperity(type) : nullptr;
    return attr ? core::LanguageUtil::Get(key, {attr->properityName, xiLianValueText(type, value)})
                : std::string();
}

// Also hands the pack position back through packPos, -1 without a team, because the caller needs
// it to tell the lead from the other heroes. Positions of 0 or below count as no hero.
const module_hero::PBHero* heroAt(int teamPos, int& packPos) {
    const app::PlayerData& player = app::PlayerData::Instance();
    packPos = player.heroTeam ? player.heroTeam->getHeroPosAtTeamIndex(teamPos) : -1;
    return packPos > 0 ? player.getHeroPkgInfoAt(packPos) : nullptr;
}

}  // namespace

std::string suitHeroName(int teamPos) {
    int packPos = -1;
    const module_hero::PBHero* hero = heroAt(teamPos, packPos);
    auto heroes = config::ProtoManager::Instance().getProto<app::hero_data::HeroConfig>();
    auto row = hero && heroes ? heroes->getHeroConfigData(hero->base_info().hero_id()) : nullptr;
    // The lead still needs a hero row: without one the name is empty even though the role name is
    // known.
    if (!row) return {};
    return packPos == kLeadPackPos ? app::PlayerData::Instance().roleName : row->heroName;
}

void SuitItem::setData(int teamPos, int suitId, const SuitGroup& info) {
    auto prefixes = config::ProtoManager::Instance().getProto<XiLianPrefixConfig>();
    auto prefix = prefixes ? prefixes->GetXiLianPrefixConfig(suitId) : nullptr;
    // Both exits come before the first widget is written, so a missing prefix or name does not
    // leave the row half filled.
    if (!prefix) return;
    const std::string heroName = suitHeroName(teamPos);
    if (heroName.empty()) return;
    // The role name is the player's own, chosen freely: drawn as plain text.
    ui::setText(mTitle, core::LanguageUtil::Get("SuitInfoPopup_ItemTitle",
                                                {gui::escapeMarkup(heroName), prefix->prefixname(),
                                                 std::to_string(info.pieces.size()), "4"}));
    ui::setText(mProperty2, bonusText("SuitInfoPopup_ItemProperty2", prefix->property1type(),
                                      prefix->property1value()));
    ui::setText(mProperty4, bonusText("SuitInfoPopup_ItemProperty4", prefix->property2type(),
                                      prefix->property2value()));
    const std::vector<int> ids = suitCardIds(info);
    // Stops at the shorter of the two lists, so a template with fewer anchors drops the last
    // cards.
    for (std::size_t k = 0; k < mCards.size() && k < ids.size(); ++k) {
        engine::GameObject* anchor = mCards[k].get();
        if (!anchor) continue;
        items::ItemCard* card = items::ItemCard::createItemCard(items::ItemCard::CardSize::Small);
        if (!card) continue;
        // The local position and scale are set after the parent, since they are relative to it.
        card->gameObject()->setParent(anchor, false);
        card->gameObject()->transform().setLocalPosition(engine::Vec3(1, 1, 1));
        card->gameObject()->transform().setLocalScale(engine::Vec3::one());
        ui::UIWidgetDepthFixer::setBaseDepth(*card->gameObject(), kCardDepth);
        // A suit piece by its bag record; a position outside the suit shows its empty slot.
        items::GridPtr piece =
            ids[k] > 0 ? items::PackData::Instance().GetPropByPos(ids[k]) : nullptr;
        // The negative id picks the empty slot's picture by position: k = 0 gives -2 and k = 3
        // gives -5. A piece no longer found in the bag falls back to the same id.
        card->setItemId(piece ? piece->props().props_info().props_info_id()
                              : -static_cast<int>(k + 2));
        // Cards are added and not replaced, so setData should run once per row.
        mItemCards.emplace_back(card);
    }
}

std::vector<int> SuitItem::cardItemIds() const {
    std::vector<int> ids;
    for (const auto& card : mItemCards)
        if (card) ids.push_back(card->ItemId());
    return ids;
}

void SuitItem::describe(engine::Fields& f) {
    f.ref("mTitle", &SuitItem::mTitle)
        .ref("mProperty2", &SuitItem::mProperty2)
        .ref("mProperty4", &SuitItem::mProperty4)
        .refs("mCards", &SuitItem::mCards);
}

void SuitInfoPopup::initialize(const core::BundlePtr& bundle) {
    // The type lookup serves as a presence check; without the key mTeamPos stays 0.
    if (bundle && bundle->getTypeOf("TeamPos")) mTeamPos = bundle->getValue<int>("TeamPos");
}

void SuitInfoPopup::bindEvents() {
    engine::Ref<SuitInfoPopup> self(this);
    m_frame = engine::Ref<ui::ScrollFrame>(makeStoneScreenFrame(
        mFrameRoot ? *mFrameRoot : *gameObject(), "HeroTeamPopup_XiLian_Btn1", [self] {
            if (self) self->onBackKey();
        }));
    // The template's collider height becomes the row spacing; without a collider the default of
    // 170 stays.
    if (mItemProto)
        if (auto* box = mItemProto->gameObject()->getComponent<engine::BoxCollider>())
            mPitch = box->size().y;
}

void SuitInfoPopup::refresh() {
    if (mBuilt || !mItemProto || !mItemRoot) return;
    mBuilt = true;
    // The template is hidden here, which is why each copy is switched on again below.
    mItemProto->gameObject()->setActive(false);
    const std::vector<SuitGroup> groups = suitGroups(mTeamPos);
    for (std::size_t k = 0; k < groups.size(); ++k) {
        engine::GameObject* copy = engine::instantiate(*mItemProto->gameObject(), mItemRoot.get());
        auto* item = copy ? copy->getComponent<SuitItem>() : nullptr;
        if (!item) continue;
        copy->setActive(true);
        // With a spacing of 170 the third row sits at y -340.
        copy->transform().setLocalPosition(engine::Vec3(0, -mPitch * static_cast<float>(k), 0));
        copy->transform().setLocalScale(engine::Vec3::one());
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
    f.ref("mFrameRoot", &SuitInfoPopup::mFrameRoot)
        .ref("mItemProto", &SuitInfoPopup::mItemProto)
        .ref("mItemRoot", &SuitInfoPopup::mItemRoot);
}

}  // namespace features::jewels
