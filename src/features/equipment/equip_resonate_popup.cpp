/*
 * Draws the set resonance popup and the item and value rows it is made of. `initialize` turns the
 * bundle's team slot into a hero position, and `refresh`, which reads both, has
 * `EquipResonance::build` gather the worn pieces, their lowest level and the current and next
 * resonance records. The result stays in `m_data`, and the titles, item rows and value rows are
 * all filled from it, so they agree with each other. `build` reaches the bag only through its
 * `pieceAt` callback.
 */
#include "features/equipment/equip_resonate_popup.h"

#include <algorithm>

#include "app/hero_data/hero_team.h"
#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "config/properity_config.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/const_define.h"
#include "core/language_util.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "features/equipment/equip_detail_popup.h"
#include "features/equipment/equip_resonate_config.h"
#include "features/equipment/equip_team.h"
#include "features/items/item_card.h"
#include "features/items/item_config.h"
#include "features/items/items_services.h"
#include "features/items/pack_data.h"
#include "gui/label.h"
#include "gui/slider.h"
#include "protocol/module_hero.pb.h"
#include "protocol/module_props.pb.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"
#include "ui/widgets/ui_widget_depth_fixer.h"

namespace features::equipment {

namespace {

std::string num(int value) {
    return std::to_string(value);
}

}  // namespace

// ---- the item row ----------------------------------------------------------------------------

void ResonateItem::describe(engine::Fields& f) {
    f.ref("mTransCardRoot", &ResonateItem::mTransCardRoot)
        .ref("mLevelBar", &ResonateItem::mLevelBar)
        .ref("mLabelName", &ResonateItem::mLabelName)
        .ref("mLabelLevel", &ResonateItem::mLabelLevel)
        .ref("mLabelBarLevel", &ResonateItem::mLabelBarLevel);
}

// Can be called again on the same row: the card is created once and afterwards only gets a new
// item id. Card, bar and level texts are set before the item record is looked up, so an unknown
// item still shows those while the name label stays as it was. Level 30 against a needed 40 sets
// the bar to 0.75.
void ResonateItem::onInitEquip(const ResoItemData& d, int nextLevel, resonateType type) {
    // Kept for `onClick`, which runs later and no longer has the row's data.
    mHeroPos = d.heroPos;
    mIndex = d.mIndex;
    reType = type;
    m_equipId = d.equipId;
    if (!mItemCard) {
        if (items::ItemCard* card =
                items::ItemCard::createItemCard(items::ItemCard::CardSize::Small)) {
            // Without a card root the card hangs under the row itself. Position and scale are
            // local, so they are set once the parent is known.
            card->gameObject()->setParent(mTransCardRoot ? mTransCardRoot.get() : gameObject(), false);
            card->gameObject()->transform().setLocalPosition(engine::Vec3::zero());
            card->gameObject()->transform().setLocalScale(engine::Vec3::one());
            ui::UIWidgetDepthFixer::setBaseDepth(*card->gameObject(), kCardDepth);
            mItemCard = engine::Ref<items::ItemCard>(card);
        }
    }
    if (items::ItemCard* card = mItemCard.get()) card->setItemId(d.equipId);
    // A threshold of 0 or less is met by any level.
    if (gui::UIProgressBar* bar = mLevelBar.get())
        bar->setValue(nextLevel > 0 ? static_cast<float>(d.level) / static_cast<float>(nextLevel) : 1.f);
    ui::setText(mLabelLevel, num(d.level));
    ui::setText(mLabelBarLevel, core::LanguageUtil::Get("Common_Num1OfNum2", {num(d.level), num(nextLevel)}));
    auto items = config::ProtoManager::Instance().getProto<items::ItemConfig>();
    auto record = items ? items->getItemConfigData(d.equipId) : nullptr;
    // The table hands out its common item for an unknown id; that name would be wrong.
    if (!record || record->ItemId != d.equipId) {
        engine::Log::error("can not find item by itemId : " + num(d.equipId));
        return;
    }
    ui::setText(mLabelName, core::ConstDefine::GetColoredString(record->ItemName, record->ItemColor));
    if (type == resonateType::Jewel) {
        // Copied so that the callback owns its id; capturing `d` would leave it with a reference
        // to the caller's data.
        const int id = d.equipId;
        items::callItemsSlot(items::itemsServices().registerTipEvent, gameObject(),
                             std::function<int()>([id] { return id; }), 0);
    }
}

void ResonateItem::onClick() {
    // A row that was never filled still has type None and ignores clicks.
    if (reType == resonateType::None) return;
    ui::PanelManager& panels = ui::PanelManager::Instance();
    if (reType == resonateType::Equip) {
        const app::PlayerData& player = app::PlayerData::Instance();
        core::BundlePtr bundle = core::Bundle::create();
        // The row keeps a hero position but the detail popup takes a team slot, so it is mapped
        // back here; without a hero team the slot is -1.
        bundle->setValue("teamPos", player.heroTeam ? player.heroTeam->getTeamIndex(mHeroPos) : -1);
        bundle->setValue("type", static_cast<int>(EquipPartType::Upgrade));
        bundle->setValue("index", mIndex);
        panels.ShowPopup(EquipDetailPopup::kPath, bundle);
    }
    panels.ClosePopup(EquipResonatePopup::kPath, kCloseDelay);
}

// ---- the value row ---------------------------------------------------------------------------

void ResonateValues::describe(engine::Fields& f) {
    f.ref("mLabelPropety1", &ResonateValues::mLabelPropety1)
        .ref("mLabelValue1", &ResonateValues::mLabelValue1)
        .ref("mLabelPropety2", &ResonateValues::mLabelPropety2)
        .ref("mLabelValue2", &ResonateValues::mLabelValue2);
}

std::string ResonateValues::valueText(bool percentage, int value) {
    return percentage ? core::LanguageUtil::Get("EquipProps_PropsValue0", {EquipTeam::getProperity(value)}) : num(value);
}

// An attribute without a property record logs an error and leaves all four labels as they were.
void ResonateValues::onInitValue(int propetyId, int value1, int value2) {
    auto table = config::ProtoManager::Instance().getProto<config::ProperityConfig>();
    auto property = table ? table->getProperity(propetyId) : nullptr;
    if (!property) {
        engine::Log::error("the propetyId is Errow : " + num(propetyId));
        return;
    }
    const bool percentage = property->properityPercentage != 0;
    const std::string name = property->properityName + ":";
    ui::setText(mLabelPropety1, name);
    ui::setText(mLabelValue1, valueText(percentage, value1));
    // Name and value of the next level go blank together: values 300 and 0 show only the current
    // half. The current value is written even when it is 0.
    ui::setText(mLabelPropety2, value2 < 1 ? std::string() : name);
    ui::setText(mLabelValue2, value2 < 1 ? std::string() : valueText(percentage, value2));
}

// ---- what the popup reads --------------------------------------------------------------------

EquipResonance EquipResonance::build(const module_hero::PBHeroPropsPosList& list, int heroPos,
                                     const std::function<std::optional<Piece>(int)>& pieceAt,
                                     EquipResonateConfig& table) {
    EquipResonance r;
    // Unset until a piece is found, so a start value of 0 cannot win the minimum.
    std::optional<int> lowest;
    for (const module_hero::PBHeroPropsPos& entry : list.props_list()) {
        std::optional<Piece> piece = pieceAt ? pieceAt(entry.props_pos()) : std::nullopt;
        // An entry whose piece cannot be looked up is left out of both the item list and the
        // minimum.
        if (!piece) continue;
        // The first piece is compared with itself and so seeds the minimum: levels 30, 25 and 40
        // give 30, 25 and 25.
        lowest = std::min(lowest.value_or(piece->level), piece->level);
        r.mListDatas.push_back({heroPos, entry.props_index(), piece->itemId, piece->level});
    }
    // Stable, so two entries of one position keep the order they came in.
    std::stable_sort(r.mListDatas.begin(), r.mListDatas.end(),
                     [](const jewels::ResoItemData& a, const jewels::ResoItemData& b) {
                         return a.mIndex < b.mIndex;
                     });
    // With no piece found the level is 0, and the table lookup below still runs with it.
    r.mCenterLevel = lowest.value_or(0);
    r.mResoLevel = table.getResonateLevel(r.mCenterLevel);
    r.mNextResoLevel = r.mResoLevel + 1;
    // Copies the row's level and pairs, so the result does not point into the table.
    auto recordOf = [&table](int level) -> std::optional<Record> {
        auto row = table.GetEquipResonateData(level);
        if (!row) return std::nullopt;
        return Record{row->equipLevel, row->attrPairs};
    };
    r.current = recordOf(r.mResoLevel);
    // Only level 0 gets the empty record. Any other level without a row stays unset, which makes
    // `refresh` log an error and stop.
    if (!r.current && r.mResoLevel == 0) r.current = Record{};
    r.next = recordOf(r.mNextResoLevel);
    return r;
}

// The next level decides how many rows there are. Current values 100 against next values 150 and
// 20 give the rows 100 to 150 and 0 to 20. Pairing goes by place alone and the attribute id comes
// from the next level, so both table rows must list their attributes in the same order.
std::vector<EquipResonance::Value> EquipResonance::values() const {
    std::vector<Value> rows;
    if (!next) return rows;
    for (std::size_t i = 0; i < next->attrPairs.size(); ++i) {
        const int now = current && i < current->attrPairs.size() ? current->attrPairs[i].value : 0;
        rows.push_back({next->attrPairs[i].type, now, next->attrPairs[i].value});
    }
    return rows;
}

// ---- the popup -------------------------------------------------------------------------------

void EquipResonatePopup::describe(engine::Fields& f) {
    ui::PanelBase::describe(f);
    f.ref("mGoValues", &EquipResonatePopup::mGoValues)
        .ref("mTransRoot", &EquipResonatePopup::mTransRoot)
        .ref("mLabelTitle1", &EquipResonatePopup::mLabelTitle1)
        .ref("mLabelTitleValue1", &EquipResonatePopup::mLabelTitleValue1)
        .ref("mLabelTitle2", &EquipResonatePopup::mLabelTitle2)
        .ref("mLabelTitleValue2", &EquipResonatePopup::mLabelTitleValue2)
        .refs("mResonateItems", &EquipResonatePopup::mResonateItems);
}

void EquipResonatePopup::bindEvents() {
    // The callback may run long after this call, so it holds a Ref and tests it before closing.
    engine::Ref<EquipResonatePopup> self(this);
    jewels::attachResonateFrame(
        *gameObject(), "EquipResonatePopup_title",
        [self] {
            if (self) self->close();
        },
        kFrameHeight);
}

void EquipResonatePopup::initialize(const core::BundlePtr& bundle) {
    // A missing bundle or key gives slot -1; a missing hero team gives hero position -1, at which
    // `refresh` stops.
    mTeamPos = bundle && bundle->contains("teamPos") ? bundle->getValue<int>("teamPos") : -1;
    const app::PlayerData& player = app::PlayerData::Instance();
    mHeroPos = player.heroTeam ? player.heroTeam->getHeroPosAtTeamIndex(mTeamPos) : -1;
}

void EquipResonatePopup::refresh() {
    const EquipTeam* team = currentEquipTeam();
    const module_hero::PBHeroPropsPosList* list = team ? team->getEquipPosAtTeamIndex(mTeamPos) : nullptr;
    auto table = config::ProtoManager::Instance().getProto<EquipResonateConfig>();
    // Leaves the popup as it is when the slot has no hero, no equipment entries or no table to
    // read.
    if (mHeroPos < 0 || !list || list->props_list_size() == 0 || !table) return;
    m_data = EquipResonance::build(
        *list, mHeroPos,
        [](int pos) -> std::optional<EquipResonance::Piece> {
            // Without a bag instance each position counts as having no piece.
            items::GridPtr grid = items::PackData::isInstance()
                                      ? items::PackData::Instance().GetPropByPos(pos)
                                      : nullptr;
            if (!grid) return std::nullopt;
            const module_props::PBPropsInfo& info = grid->props().props_info();
            // The piece's level is read from `props_param1`, the same field
            // `EquipTeam::resonateInput` uses.
            return EquipResonance::Piece{info.props_info_id(), info.props_param1()};
        },
        *table);
    ui::setText(mLabelTitle1, core::LanguageUtil::Get("Equip_Resonate_level1", {num(m_data.mResoLevel)}));
    // The title above already shows the level number; without its record nothing further is drawn.
    if (!m_data.current) {
        engine::Log::error("mResoLevel is Errow :  " + num(m_data.mResoLevel));
        return;
    }
    ui::setText(mLabelTitleValue1, core::LanguageUtil::Get("Equio_All_Resonate1", {num(m_data.current->equipLevel)}));
    // At the last table level the function ends here, so item rows, the second title and the value
    // rows are not filled. They all need the next record.
    if (!m_data.next) {
        engine::Log::error("it over  max Level : " + num(m_data.mNextResoLevel));
        return;
    }
    const int needed = m_data.next->equipLevel;
    // Rows are filled from the front in sorted order, not by wear position: with pieces at 1, 3
    // and 4, the first three rows hold them. Widgets beyond the list are not touched.
    for (std::size_t k = 0; k < mResonateItems.size() && k < m_data.mListDatas.size(); ++k)
        if (ResonateItem* row = mResonateItems[k].get())
            row->onInitEquip(m_data.mListDatas[k], needed, jewels::resonateType::Equip);
    ui::setText(mLabelTitle2, core::LanguageUtil::Get("Equip_Resonate_level2", {num(m_data.mNextResoLevel)}));
    ui::setText(mLabelTitleValue2, core::LanguageUtil::Get("Equio_All_Resonate2", {num(needed)}));
    // Each pair goes to the row at its own index; an index for which no row comes back is skipped.
    const std::vector<EquipResonance::Value> values = m_data.values();
    for (std::size_t i = 0; i < values.size(); ++i)
        if (jewels::IResonateValues* row =
                jewels::resonateValueRow(mValues, mGoValues.get(), mTransRoot.get(), i))
            row->onInitValue(values[i].propetyId, values[i].value1, values[i].value2);
}

void EquipResonatePopup::close() {
    ui::PanelManager::Instance().ClosePopup(kPath);
}

bool EquipResonatePopup::onBackKey() {
    close();
    return true;
}

void registerResonateRows() {
    engine::ComponentTypes::add<ResonateValues>("ResonateValues");
}

}  // namespace features::equipment
