/*
 * Turns the bag contents of one wear position into a sorted list of rows and sends the chosen
 * piece off to be worn. The fields set by initialize select what candidates reads from the bag;
 * rowsFor then filters and sorts that, and refresh keeps the result in mShown. Row objects are
 * pooled in mRows: entry c draws mShown[c] and holds its own copy of the data, which is what a
 * click passes to onClickWear. Slot, position and kind must therefore be set before refresh runs.
 */
#include "features/equipment/equip_change_popup.h"

#include <algorithm>

#include "app/hero_data/hero_config.h"
#include "app/hero_data/hero_team.h"
#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/world.h"
#include "features/equipment/equip_team.h"
#include "features/equipment/equipment_net.h"
#include "features/items/hero_picture.h"
#include "features/items/item_config.h"
#include "features/items/pack_data.h"
#include "features/jewels/token_net.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/tweens.h"
#include "gui/markup_escape.h"
#include "protocol/module_hero.pb.h"
#include "ui/framework/panel_manager.h"
#include "ui/widgets/button_base.h"

namespace features::equipment {

// Compares key by key and moves on only when a key is equal. An unworn piece of colour 2 and level
// 1 still comes before a worn one of colour 5 and level 40, because wear state is tested first.
bool EquipSortbyEquiped(const EquipChangeRow& a, const EquipChangeRow& b) {
    const bool aWorn = a.wearerTeamPos >= 0, bWorn = b.wearerTeamPos >= 0;
    // The two differ here, so a comes first exactly when it is the unworn one.
    if (aWorn != bWorn) return !aWorn;
    if (a.color != b.color) return a.color > b.color;
    if (a.level != b.level) return a.level > b.level;
    if (a.itemId != b.itemId) return a.itemId > b.itemId;
    // Two copies of the same item at the same level tie on all earlier keys. The bag position
    // separates them, so std::sort gives the same order on each refresh.
    return a.packPos < b.packPos;
}

bool TokenSortbyEquiped(const EquipChangeRow& a, const EquipChangeRow& b) { return EquipSortbyEquiped(a, b); }

// The list is taken by value, so it can be filtered and sorted in place without touching the
// caller's copy. teamPos must be a real slot, 0 or above: -1 is the mark of an unworn piece and
// would remove those rows instead.
std::vector<EquipChangeRow> EquipChangePopup::rowsFor(int teamPos, std::vector<EquipChangeRow> candidates) {
    candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                    [&](const EquipChangeRow& r) { return r.wearerTeamPos == teamPos; }),
                     candidates.end());
    std::sort(candidates.begin(), candidates.end(), EquipSortbyEquiped);
    return candidates;
}

// Resolves a team slot in steps: slot to bag position of the hero, bag position to hero, hero id
// to configuration record. Slot 0 is the role itself and skips the lookup.
std::string EquipChangePopup::wearerName(int wearerTeamPos) {
    if (wearerTeamPos < 0) return {};
    const app::PlayerData& player = app::PlayerData::Instance();
    // The role's own name may hold markup characters: drawn as plain text.
    if (wearerTeamPos == 0) return gui::escapeMarkup(player.roleName);
    const int packPos = player.heroTeam ? player.heroTeam->getHeroPosAtTeamIndex(wearerTeamPos) : -1;
    const module_hero::PBHero* hero = player.getHeroPkgInfoAt(packPos);
    app::hero_data::HeroConfig::DataPtr record =
        hero ? app::hero_data::heroRecord(hero->base_info().hero_id()) : nullptr;
    // A missing hero and a missing record both end here, since record stays null without a hero.
    // The row is still drawn, just with an empty name.
    if (!record) {
        engine::Log::error(" can not find the hero, heroPos :  " + std::to_string(packPos));
        return {};
    }
    return record->heroName;
}

// ---- rows ------------------------------------------------------------------------------------

void EquipListGrids::describe(engine::Fields& f) {
    f.ref("mLabelName", &EquipListGrids::mLabelName)
        .ref("mLabelLevel", &EquipListGrids::mLabelLevel)
        .ref("mLabelWearer", &EquipListGrids::mLabelWearer)
        .ref("mBtnEquip", &EquipListGrids::mBtnEquip);
}

// Can be called again on the same row object, as refresh reuses rows. The copy in mRow is what
// row() later hands to the click handler, so it has to match what the labels show.
void EquipListGrids::setData(const EquipChangeRow& row, const std::string& wearerName) {
    mRow = row;
    auto items = config::ProtoManager::Instance().getProto<items::ItemConfig>();
    auto record = items ? items->getItemConfigData(row.itemId) : nullptr;
    // An item without a configuration record gets an empty name, which also clears the text of the
    // piece this row showed before.
    if (gui::UILabel* name = mLabelName.get()) name->setText(record ? record->ItemName : std::string());
    if (gui::UILabel* level = mLabelLevel.get()) level->setText(std::to_string(row.level));
    if (gui::UILabel* wearer = mLabelWearer.get())
        wearer->setText(row.wearerTeamPos < 0 ? core::LanguageUtil::Get("Equip_WearNew")
                                              : core::LanguageUtil::Get("Equip_WearOther", {wearerName}));
}

// ---- popup -----------------------------------------------------------------------------------

void EquipChangePopup::describe(engine::Fields& f) {
    ui::PanelBase::describe(f);
    f.ref("mProto", &EquipChangePopup::mProto)
        .ref("mRowRoot", &EquipChangePopup::mRowRoot)
        .ref("mBtnClose", &EquipChangePopup::mBtnClose)
        .ref("mLabelTitle", &EquipChangePopup::mLabelTitle);
}

// Without a bundle the defaults stay: slot -1, position 1, equipment. A bundle without "index"
// also means position 1, and a "type" other than 2 selects equipment.
void EquipChangePopup::initialize(const core::BundlePtr& bundle) {
    if (!bundle) return;
    mTeamPos = bundle->getValue<int>("teamPos");
    mIndex = bundle->contains("index") ? bundle->getValue<int>("index") : 1;
    mType = bundle->getValue<int>("type") == static_cast<int>(HeroBagType::Token) ? HeroBagType::Token
                                                                                 : HeroBagType::Equip;
}

bool EquipChangePopup::onBackKey() {
    ui::PanelManager::Instance().ClosePopup(gameObject());
    return true;
}

void EquipChangePopup::bindEvents() {
    onClick(mBtnClose.get(), [this] { ui::PanelManager::Instance().ClosePopup(gameObject()); });
}

// Collects the pieces of position mIndex without filtering, so pieces worn by mTeamPos are still
// included; rowsFor removes them. Empty when the bag data does not exist yet.
std::vector<EquipChangeRow> EquipChangePopup::candidates() const {
    std::vector<EquipChangeRow> rows;
    if (!items::PackData::isInstance()) return rows;
    const EquipTeam* team = currentEquipTeam();
    auto items = config::ProtoManager::Instance().getProto<items::ItemConfig>();
    const bool token = mType == HeroBagType::Token;
    const items::GridList grids = token ? items::PackData::Instance().getTokenpkgInfoByPos(mIndex)
                                        : items::PackData::Instance().getEquippkgInfoByPos(mIndex);
    for (const items::GridPtr& grid : grids) {
        if (!grid) continue;
        const module_props::PBPropsInfo& info = grid->props().props_info();
        auto record = items ? items->getItemConfigData(info.props_info_id()) : nullptr;
        // Without a team the wearer is -1 and the piece is listed as unworn. Equipment and
        // keepsakes have separate lookups, both keyed by bag position.
        const int wearer = !team ? -1
                           : token ? team->getTokenTeamPosAtPackPos(grid->pos())
                                   : team->getEquipTeamPosAtPackPos(grid->pos());
        // The values follow the field order of EquipChangeRow: bag position, item id, colour,
        // level, wearer. Reordering that struct would silently mix them up, as all five are ints.
        // A piece without a record is kept with colour 0.
        rows.push_back({grid->pos(), info.props_info_id(), record ? record->ItemColor : 0, info.props_param1(), wearer});
    }
    return rows;
}

void EquipChangePopup::refresh() {
    if (gui::UILabel* title = mLabelTitle.get())
        title->setText(core::LanguageUtil::Get(mType == HeroBagType::Token ? "XinWuChange_PartPos" : "EquipChange_PartPos",
                                               {std::to_string(mIndex)}));
    mShown = rowsFor(mTeamPos, candidates());
    // The pool grows to the longest list seen and is never shortened. With 3 rows made and 5 to
    // show, two copies are added, named Row4 and Row5.
    while (mRows.size() < mShown.size() && mProto) {
        engine::GameObject* copy = engine::instantiate(*mProto->gameObject(), mRowRoot ? mRowRoot.get() : gameObject());
        EquipListGrids* row = copy ? copy->getComponent<EquipListGrids>() : nullptr;
        if (copy) copy->setName("Row" + std::to_string(mRows.size() + 1));  // each row found by its own path
        // Added even when the copy failed and row is null. The loop ends only because mRows grows
        // on each pass; the drawing loop below skips null entries.
        mRows.emplace_back(row);
        if (row && row->mBtnEquip) {
            engine::Ref<EquipListGrids> ref(row);
            engine::Ref<EquipChangePopup> self(this);
            m_subs += gui::UIEventListener::Get(*row->mBtnEquip)->subscribeClick(
                [self, ref](engine::GameObject&) {
                    // The row's data is read at the click, not when subscribing, so one
                    // subscription per row object stays right after the row is reused for another
                    // piece.
                    if (self && ref) self->onClickWear(ref->row());
                },
                this);
        }
    }
    // The template itself is not a row. It is hidden only after copying, and the loop below sets
    // the active state of each copy explicitly.
    if (mProto) mProto->gameObject()->setActive(false);
    for (std::size_t c = 0; c < mRows.size(); ++c) {
        EquipListGrids* row = mRows[c].get();
        if (!row) continue;
        // Rows beyond the current list are hidden and kept for a later, longer list.
        row->gameObject()->setActive(c < mShown.size());
        if (c >= mShown.size()) continue;
        // Each row slides in from the right, one a moment after the other.
        const float y = kTopY - kRowStep * static_cast<float>(c);
        // Begin receives only the target, the duration and the delay, so the start is set on the
        // transform first. Row c = 2 has y = 320 - 160 x 2 = 0 and moves from x 640 to 0 after a
        // delay of 0.04 seconds.
        row->gameObject()->transform().setLocalPosition({kSlideFrom, y, 0});
        if (gui::TweenPosition* slide = gui::TweenPosition::Begin(*row->gameObject(), kSlideSeconds, {0, y, 0},
                                                                  kSlideStagger * static_cast<double>(c)))
            slide->setMethod(gui::TweenMethod::EaseInOut);
        row->setData(mShown[c], wearerName(mShown[c].wearerTeamPos));
        // The wear button is keyed by the slot's part, then by its row number, which replaces
        // the first: the tutorial points at the c-th row.
        if (engine::GameObject* button = row->mBtnEquip.get()) {
            ui::ButtonBase::Creat(button, "equipchange_btnequip_" + std::to_string(mIndex));
            ui::ButtonBase::Creat(button, "equipchange_btnequip_" + std::to_string(c + 1));
        }
    }
}

// When called from a click, the reference points into the clicked row's own mRow, which belongs to
// this popup. Closing therefore comes last, after the bag position has been read. It does not wait
// for a reply.
void EquipChangePopup::onClickWear(const EquipChangeRow& row) {
    if (mType == HeroBagType::Token) {
        jewels::TokenRequests::TokenWear(mTeamPos, mIndex, row.packPos);
    } else {
        module_hero::PBHeroPropsPos entry;
        entry.set_props_index(mIndex);
        entry.set_props_pos(row.packPos);
        EquipRequests::onWearEquip(mTeamPos, {entry});
    }
    ui::PanelManager::Instance().ClosePopup(gameObject());
}

}  // namespace features::equipment
