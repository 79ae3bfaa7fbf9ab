#include "features/equipment/equip_resonate_popup.h"

#include "features/growth/growth_screens.h"

#include <algorithm>

#include "app/hero_data/hero_team.h"
#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "features/equipment/equip_resonate_config.h"
#include "features/equipment/equip_team.h"
#include "features/equipment/equip_detail_popup.h"
#include "features/equipment/equip_upgrate.h"
#include "features/items/item_config.h"
#include "features/items/pack_data.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "ui/framework/panel_manager.h"

namespace features {

ResonateValues ResonateValues::build(const module_hero::PBHeroPropsPosList* list,
                                     const std::function<std::optional<Piece>(int)>& pieceAt,
                                     const std::vector<Row>& rows) {
    ResonateValues v;
    std::optional<int> lowest;
    if (list)
        for (const module_hero::PBHeroPropsPos& e : list->props_list()) {
            if (e.props_pos() < 1) continue;
            std::optional<Piece> piece = pieceAt ? pieceAt(e.props_pos()) : std::nullopt;
            if (!piece) continue;
            lowest = lowest ? std::min(*lowest, piece->level) : piece->level;
            v.items.push_back({ResoItemData::resonateType::Equip, e.props_index(), e.props_pos(), piece->itemId,
                               piece->level, 0});
        }
    std::sort(v.items.begin(), v.items.end(),
              [](const ResoItemData& a, const ResoItemData& b) { return a.mIndex < b.mIndex; });
    v.lowest = lowest.value_or(0);
    const Row* current = nullptr;
    for (const Row& row : rows)
        if (row.equipLevel <= v.lowest) current = &row;
    v.currentLevel = current ? current->resonateLevel : 0;
    const Row* next = nullptr;
    for (const Row& row : rows)
        if (row.resonateLevel == v.currentLevel + 1) next = &row;
    v.top = next == nullptr;
    if (v.top) engine::Log::error("it over  max Level : " + std::to_string(v.currentLevel));
    v.nextLevel = next ? next->resonateLevel : v.currentLevel;
    // At the top the pieces stand against the threshold they reached.
    const int threshold = next ? next->equipLevel : current ? current->equipLevel : 0;
    for (ResoItemData& item : v.items) item.threshold = threshold;
    const std::size_t n = std::max(current ? current->attrPairs.size() : 0, next ? next->attrPairs.size() : 0);
    for (std::size_t i = 0; i < n; ++i) {
        AttrPair now = current && i < current->attrPairs.size() ? current->attrPairs[i] : AttrPair{};
        AttrPair then = next && i < next->attrPairs.size() ? next->attrPairs[i] : AttrPair{};
        if (now.type == 0) now.type = then.type;  // a missing current pair shows 0 of the type
        v.values.emplace_back(now, then);
    }
    return v;
}

std::string ResonateValues::half(const AttrPair& pair) {
    if (pair.value < 1) return {};
    return EquipTeam::GetValueProper(pair.type, pair.value).value_or("");
}

// ---- rows ------------------------------------------------------------------------------------

void ResonateItem::describe(engine::Fields& f) {
    f.ref("mLabelName", &ResonateItem::mLabelName).ref("mLabelLevel", &ResonateItem::mLabelLevel);
}

void ResonateItem::setData(const ResoItemData& data) {
    mData = data;
    auto items = config::ProtoManager::Instance().getProto<ItemConfig>();
    auto record = data.itemId > 0 && items ? items->getItemConfigData(data.itemId) : nullptr;
    if (gui::UILabel* name = mLabelName.get()) name->setText(record ? record->ItemName : std::string());
    if (gui::UILabel* level = mLabelLevel.get())
        level->setText(data.itemId > 0 ? core::LanguageUtil::Get("Common_Num1OfNum2", {std::to_string(data.level),
                                                                                      std::to_string(data.threshold)})
                                       : std::string());
}

void ResonateItem::onClick() {
    if (mCallback && mData.itemId > 0) mCallback(mData);
}

// ---- popup -----------------------------------------------------------------------------------

void EquipResonatePopup::describe(engine::Fields& f) {
    ui::PanelBase::describe(f);
    f.ref("mLabelTitle1", &EquipResonatePopup::mLabelTitle1)
        .ref("mLabelTitle2", &EquipResonatePopup::mLabelTitle2)
        .refs("mItems", &EquipResonatePopup::mItems)
        .refs("mLabelValues", &EquipResonatePopup::mLabelValues)
        .refs("mLabelNextValues", &EquipResonatePopup::mLabelNextValues)
        .ref("mGoNext", &EquipResonatePopup::mGoNext)
        .ref("mBtnClose", &EquipResonatePopup::mBtnClose);
}

void EquipResonatePopup::initialize(const core::BundlePtr& bundle) {
    mTeamPos = bundle ? bundle->getValue<int>("teamPos") : -1;
    const app::PlayerData& player = app::PlayerData::Instance();
    mHeroPos = player.heroTeam ? player.heroTeam->getHeroPosAtTeamIndex(mTeamPos) : -1;
}

void EquipResonatePopup::bindEvents() {
    onClick(mBtnClose.get(), [this] { ui::PanelManager::Instance().ClosePopup(gameObject()); });
    attachScrollFrame(*gameObject(), "EquipResonatePopup_title",
                      [this] { ui::PanelManager::Instance().ClosePopup(gameObject()); });
    for (const auto& item : mItems) {
        if (!item) continue;
        item->mCallback = [self = engine::Ref<EquipResonatePopup>(this)](const ResoItemData& data) {
            if (self) self->onClickItem(data);
        };
        m_subs += gui::UIEventListener::Get(*item->gameObject())->subscribeClick(
            [ref = engine::Ref<ResonateItem>(item.get())](engine::GameObject&) {
                if (ref) ref->onClick();
            },
            this);
    }
}

void EquipResonatePopup::refresh() {
    // Nothing is filled for a slot without a hero.
    if (mHeroPos < 0) return;
    std::vector<ResonateValues::Row> rows;
    if (auto table = config::ProtoManager::Instance().getProto<EquipResonateConfig>()) {
        table->getResonateLevel(0);  // reads the rows
        for (const auto& row : table->rows())
            if (row) rows.push_back({row->resonateLevel, row->equipLevel, row->attrPairs});
    }
    const EquipTeam* team = currentEquipTeam();
    mValues = ResonateValues::build(team ? team->getEquipPosAtTeamIndex(mTeamPos) : nullptr,
                                    [](int pos) -> std::optional<ResonateValues::Piece> {
                                        GridPtr grid = PackData::isInstance() ? PackData::Instance().GetPropByPos(pos) : nullptr;
                                        if (!grid) return std::nullopt;
                                        const auto& info = grid->props().props_info();
                                        return ResonateValues::Piece{info.props_info_id(), info.props_param1()};
                                    },
                                    rows);
    if (gui::UILabel* t = mLabelTitle1.get())
        t->setText(core::LanguageUtil::Get("Equip_Resonate_level1", {std::to_string(mValues.currentLevel)}));
    if (gui::UILabel* t = mLabelTitle2.get())
        t->setText(mValues.top ? std::string()
                               : core::LanguageUtil::Get("Equip_Resonate_level2", {std::to_string(mValues.nextLevel)}));
    for (std::size_t i = 0; i < mItems.size(); ++i)
        if (ResonateItem* item = mItems[i].get())
            item->setData(i < mValues.items.size() ? mValues.items[i] : ResoItemData{});
    for (std::size_t i = 0; i < mLabelValues.size(); ++i)
        if (gui::UILabel* l = mLabelValues[i].get()) {
            std::string text;
            if (i < mValues.values.size()) {
                const AttrPair& now = mValues.values[i].first;
                text = now.value < 1 ? EquipTeam::GetValueProper(now.type, 0).value_or("") : ResonateValues::half(now);
            }
            l->setText(text);
        }
    for (std::size_t i = 0; i < mLabelNextValues.size(); ++i)
        if (gui::UILabel* l = mLabelNextValues[i].get())
            l->setText(!mValues.top && i < mValues.values.size() ? ResonateValues::half(mValues.values[i].second)
                                                                 : std::string());
    if (mGoNext) mGoNext->setActive(!mValues.top);
}

void EquipResonatePopup::onClickItem(const ResoItemData& data) {
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("teamPos", mTeamPos);
    bundle->setValue("type", static_cast<int>(EquipPartType::Upgrade));
    bundle->setValue("index", data.mIndex);
    ui::PanelManager::Instance().ShowPopup(EquipDetailPopup::kPath, bundle);
    engine::Ref<EquipResonatePopup> self(this);
    invoke(kCloseDelay, [self] {
        if (self) ui::PanelManager::Instance().ClosePopup(self->gameObject());
    });
}

}  // namespace features
