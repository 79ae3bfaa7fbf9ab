/*
 * Keeps the player's bag as two indexes over the same shared, immutable grids: mProps by position
 * and mTypeProps by item type. InitPackData fills both, and applyNotice then replaces or removes
 * grids by position; a change to one index must be matched in the other. Queries return new lists
 * of shared pointers, so sorting or editing a result leaves the bag as it was. RefreshData applies
 * a whole notice before it posts PACK_UPDATE, so receivers find the bag already changed.
 */
#include "features/items/pack_data.h"

#include <algorithm>
#include <string>

#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/log.h"
#include "features/items/item_change_data.h"
#include "features/items/item_config.h"
#include "features/items/items_services.h"
#include "features/items/material_config.h"

namespace features::items {

namespace {

using module_props::PBPropsGrid2;

int32_t itemIdOf(const PBPropsGrid2& grid) {
    return grid.props().props_info().props_info_id();
}

// Compares instead of subtracting, because the difference of two distant ints can overflow.
// Swapping the arguments gives descending order.
int compareInts(int a, int b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Grids without a record go after those with one; two without compare by item id.
template <typename Record>
std::optional<int> compareMissing(const Record& r1, const Record& r2, const PBPropsGrid2& p1,
                                  const PBPropsGrid2& p2) {
    // When both records are missing, only the first grid's id is logged.
    if (!r1) engine::Log::error("@CeHua ItemId : " + std::to_string(itemIdOf(p1)));
    else if (!r2) engine::Log::error("@CeHua ItemId : " + std::to_string(itemIdOf(p2)));
    // No value means both records exist and the caller may read them and compare its own fields.
    // Any other result is final, including 0 for two missing records with the same item id.
    if (r1 && r2) return std::nullopt;
    if (!r1 && !r2) return PropsSorter::PropsSortById(p1, p2);
    return r1 ? -1 : 1;
}

}  // namespace

// ---- sort orders ----

int PropsSorter::PropsSortByColor(const PBPropsGrid2& p1, const PBPropsGrid2& p2) {
    auto r1 = itemRecordOf(itemIdOf(p1));
    auto r2 = itemRecordOf(itemIdOf(p2));
    if (std::optional<int> missing = compareMissing(r1, r2, p1, p2)) return *missing;
    // The arguments are swapped to put higher colours first: with colours 5 and 3 this is
    // compareInts(3, 5), which is -1, so the grid of colour 5 leads. Equal colours fall through to
    // props_param1 and then to the item id.
    if (int c = compareInts(r2->ItemColor, r1->ItemColor)) return c;
    return PropsSortByUpgrade(p1, p2);
}

// Higher props_param1 first, then the lower item id.
int PropsSorter::PropsSortByUpgrade(const PBPropsGrid2& p1, const PBPropsGrid2& p2) {
    if (int c = compareInts(p2.props().props_info().props_param1(),
                            p1.props().props_info().props_param1()))
        return c;
    return PropsSortById(p1, p2);
}

int PropsSorter::PropsSortById(const PBPropsGrid2& p1, const PBPropsGrid2& p2) {
    return compareInts(itemIdOf(p1), itemIdOf(p2));
}

// Lower jexp first, unlike the descending colour order. Without the material loader both lookups
// are null, so the order is by item id alone.
int PropsSorter::PropsSortByJlExp(const PBPropsGrid2& p1, const PBPropsGrid2& p2) {
    auto materials = config::ProtoManager::Instance().getProto<MaterialConfig>();
    auto m1 = materials ? materials->getMaterial(itemIdOf(p1)) : nullptr;
    auto m2 = materials ? materials->getMaterial(itemIdOf(p2)) : nullptr;
    if (std::optional<int> missing = compareMissing(m1, m2, p1, p2)) return *missing;
    if (int c = compareInts(m1->jexp, m2->jexp)) return c;
    return PropsSortById(p1, p2);
}

// std::sort is not stable and needs a strict order, so grids that compare equal are settled by bag
// position. Two stacks of one item at positions 4 and 9 therefore come out as 4, 9 each time.
void PropsSorter::sort(GridList& grids,
                       int (*compare)(const PBPropsGrid2&, const PBPropsGrid2&)) {
    std::sort(grids.begin(), grids.end(), [compare](const GridPtr& a, const GridPtr& b) {
        if (int c = compare(*a, *b)) return c < 0;
        return a->pos() < b->pos();
    });
}

// ---- the bag ----

std::shared_ptr<ItemConfig> PackData::config() const {
    if (!mConfig) mConfig = config::ProtoManager::Instance().getProto<ItemConfig>();
    return mConfig;
}

// Replaces the whole bag. A null `props` still counts as a fill and leaves an empty bag, after
// which notices are accepted and GetPropsById returns a list.
void PackData::InitPackData(const google::protobuf::RepeatedPtrField<PBPropsGrid2>* props) {
    mProps.clear();
    mTypeProps.clear();
    m_filled = true;
    mConfig = config::ProtoManager::Instance().getProto<ItemConfig>();
    if (props == nullptr) return;
    for (const PBPropsGrid2& grid : *props) {
        if (mProps.count(grid.pos()) != 0) {
            engine::Log::warningf("bag fill: position {} given twice; the later grid is kept",
                                  grid.pos());
            // emplace does not overwrite an existing key, so the earlier grid has to go first.
            // removeProps also takes it out of its type list, which would otherwise keep a grid
            // that mProps no longer holds.
            removeProps(grid.pos());
        }
        auto shared = std::make_shared<const PBPropsGrid2>(grid);
        mProps.emplace(grid.pos(), shared);
        addpropInTypeProps(shared);
    }
}

// Grids whose item has no record are filed under ItemType::None, where removeProps looks for them
// too.
void PackData::addpropInTypeProps(const GridPtr& grid) {
    mTypeProps[ItemTypeIDs::getItemType(itemIdOf(*grid))].push_back(grid);
}

// Takes the grid out of both indexes; an unheld position is ignored. The type list is found again
// from the item's record, so this must arrive at the same type that addpropInTypeProps filed the
// grid under.
void PackData::removeProps(int pos) {
    auto it = mProps.find(pos);
    if (it == mProps.end()) return;
    // Copied before the erase, which may release the last reference to the grid.
    const int32_t itemId = itemIdOf(*it->second);
    mProps.erase(it);
    ItemType type = ItemType::None;
    std::shared_ptr<ItemConfig> items = config();
    auto record = items ? items->getItemConfigData(itemId) : nullptr;
    if (record) {
        type = static_cast<ItemType>(record->ItemType);
    } else {
        engine::Log::error("Can't found ItemConfig : " + std::to_string(itemId));
    }
    GridList& list = mTypeProps[type];
    // Matches by position, since several grids of the same item can share a type list.
    auto found = std::find_if(list.begin(), list.end(),
                              [pos](const GridPtr& grid) { return grid->pos() == pos; });
    if (found != list.end()) list.erase(found);
}

void PackData::sortIf(GridList& grids, bool sort) {
    if (sort) PropsSorter::sort(grids);
}

GridPtr PackData::GetPropByPos(int propPos) const {
    auto it = mProps.find(propPos);
    return it == mProps.end() ? nullptr : it->second;
}

GridList PackData::GetAllProps(bool sort) const {
    GridList grids;
    grids.reserve(mProps.size());
    for (const auto& [pos, grid] : mProps) grids.push_back(grid);
    sortIf(grids, sort);
    return grids;
}

GridList PackData::GetPropsByType(ItemType type, bool sort) const {
    auto it = mTypeProps.find(type);
    // Copies the list, so the sort below does not reorder the stored one.
    GridList grids = it == mTypeProps.end() ? GridList{} : it->second;
    sortIf(grids, sort);
    return grids;
}

GridList PackData::GetPropsByType(int type, bool sort) const {
    return GetPropsByType(static_cast<ItemType>(type), sort);
}

// Unsorted results are grouped in the order of `types`. A type given twice yields its grids twice.
GridList PackData::GetPropsByTypes(const std::vector<ItemType>& types, bool sort) const {
    GridList grids;
    for (ItemType type : types) {
        // The parts are left unsorted because the joined list is sorted once at the end.
        GridList part = GetPropsByType(type, false);
        grids.insert(grids.end(), part.begin(), part.end());
    }
    sortIf(grids, sort);
    return grids;
}

GridList PackData::GetPropsByTypes(const std::vector<int>& types, bool sort) const {
    std::vector<ItemType> kinds;
    for (int type : types) kinds.push_back(static_cast<ItemType>(type));
    return GetPropsByTypes(kinds, sort);
}

GridList PackData::GetStuffAndBlueprintProps(bool sort) const {
    return GetPropsByTypes({ItemType::Stuff, ItemType::Blueprint, ItemType::equipFragment}, sort);
}

GridList PackData::GetPropsByServerType(int type, bool sort) const {
    return GetPropsByServerTypes({type}, sort);
}

// Filters on the props_type sent with each grid, not on the item table's type, so it needs no item
// record. It walks the grids rather than the types, so a type given twice adds nothing twice.
GridList PackData::GetPropsByServerTypes(const std::vector<int>& types, bool sort) const {
    GridList grids;
    for (const auto& [pos, grid] : mProps) {
        const int type = grid->props().props_info().props_type();
        if (std::find(types.begin(), types.end(), type) != types.end()) grids.push_back(grid);
    }
    sortIf(grids, sort);
    return grids;
}

// Place 0 counts as worn; only a negative answer means not worn. An unassigned slot is skipped, as
// calling an empty std::function would throw.
bool PackData::isWorn(const PBPropsGrid2& grid) {
    const ItemsServices& services = itemsServices();
    const int pos = grid.pos();
    return (services.equipTeamPosAtPackPos && services.equipTeamPosAtPackPos(pos) >= 0) ||
           (services.tokenTeamPosAtPackPos && services.tokenTeamPosAtPackPos(pos) >= 0);
}

GridList PackData::gridsOfItem(int propId, bool containAlreadyEquip) const {
    GridList grids;
    for (const auto& [pos, grid] : mProps) {
        const auto& info = grid->props().props_info();
        if (info.props_info_id() != propId) continue;
        // Only equipment and keepsakes are checked for being worn; grids of other kinds are kept
        // whatever containAlreadyEquip says.
        const bool wearable = info.props_type() == module_props::DROP_TYPE_EQUIP ||
                              info.props_type() == module_props::DROP_TYPE_KEEPSAKE;
        if (!containAlreadyEquip && wearable && isWorn(*grid)) continue;
        grids.push_back(grid);
    }
    return grids;
}

// Sums the amounts over all matching grids: stacks of 30 and 12 give 42. An unfilled bag gives 0,
// the same as an item that is not held.
int PackData::GetPropNumById(int propId, bool containAlreadyEquip) const {
    int count = 0;
    for (const GridPtr& grid : gridsOfItem(propId, containAlreadyEquip)) {
        count += grid->props().props_info().props_num();
    }
    return count;
}

GridPtr PackData::GetPropById(int propId) const {
    for (const auto& [pos, grid] : mProps) {
        if (itemIdOf(*grid) == propId) return grid;
    }
    return nullptr;
}

// No value means the bag has not been filled yet; an empty list means it was filled but has no
// matching grid.
std::optional<GridList> PackData::GetPropsById(int propId, bool containAlreadyEquip) const {
    if (!m_filled) return std::nullopt;
    return gridsOfItem(propId, containAlreadyEquip);
}

// Keeps the grids of one type whose item maps to the wanted slot. Items for which slotOf has no
// answer are left out, and an empty slotOf gives an empty list.
GridList PackData::gridsWithSlot(ItemType type,
                                 const std::function<std::optional<int>(int)>& slotOf,
                                 int slot) const {
    GridList grids;
    if (!slotOf) return grids;
    for (const GridPtr& grid : GetPropsByType(type, false)) {
        std::optional<int> found = slotOf(itemIdOf(*grid));
        if (found && *found == slot) grids.push_back(grid);
    }
    return grids;
}

GridList PackData::getEquippkgInfoByPos(int equipPos) const {
    return gridsWithSlot(ItemType::Equip, itemsServices().equipPosOf, equipPos);
}

GridList PackData::getTokenpkgInfoByPos(int pos) const {
    const auto& defineOf = itemsServices().tokenDefineOf;
    // Checked here because the lambda below is never an empty function, so the test in
    // gridsWithSlot would pass and the call to defineOf would throw.
    if (!defineOf) return {};
    return gridsWithSlot(
        ItemType::Token,
        [&defineOf](int itemId) -> std::optional<int> {
            if (std::optional<TokenDefine> define = defineOf(itemId)) return define->TokenIndex;
            return std::nullopt;
        },
        pos);
}

// A returned list is never empty: no value covers both a missing loader and a bag without such
// materials. Callers need only the one test.
std::optional<GridList> PackData::getJLMaterials(bool sort) const {
    auto materials = config::ProtoManager::Instance().getProto<MaterialConfig>();
    if (!materials) return std::nullopt;
    const std::vector<int32_t>& ids = materials->getJlmaterials();
    GridList grids;
    for (const auto& [pos, grid] : mProps) {
        if (std::find(ids.begin(), ids.end(), itemIdOf(*grid)) != ids.end()) grids.push_back(grid);
    }
    if (grids.empty()) return std::nullopt;
    if (sort) PropsSorter::sort(grids, &PropsSorter::PropsSortByJlExp);
    return grids;
}

void PackData::RefreshData(
    const google::protobuf::RepeatedPtrField<module_props::PBMsgPropsNotifyInfo>& notifys) {
    // Nothing is posted when the bag was not filled. A notice without entries on a filled bag
    // still posts, with an empty change list.
    if (auto changes = applyNotice(notifys)) postChanges(std::move(*changes));
}

// Applies the entries in order and records one change for each, so a position named twice ends
// with the later entry and appears twice in the result.
std::optional<std::vector<ItemChangeData>> PackData::applyNotice(
    const google::protobuf::RepeatedPtrField<module_props::PBMsgPropsNotifyInfo>& notifys) {
    if (!m_filled) {
        engine::Log::warning("props notice before the bag was filled; ignored");
        return std::nullopt;
    }
    std::vector<ItemChangeData> changes;
    for (const module_props::PBMsgPropsNotifyInfo& entry : notifys) {
        const int pos = entry.props().pos();
        int32_t itemId = 0;
        if (entry.type() != module_define::E_NOTIFY_DELETE) {
            itemId = itemIdOf(entry.props());
            // The old grid may belong to another type list than the new one. If position 7 turns
            // from a gem into equipment, overwriting mProps alone would leave the gem in the Gem
            // list. For a position not yet held this does nothing.
            removeProps(pos);
            auto grid = std::make_shared<const PBPropsGrid2>(entry.props());
            mProps[pos] = grid;
            addpropInTypeProps(grid);
        } else if (auto held = mProps.find(pos); held != mProps.end()) {
            // A deletion takes the item id from the held grid, not from the notice, and must read
            // it before removeProps drops that grid.
            itemId = itemIdOf(*held->second);
            removeProps(pos);
        } else {
            engine::Log::error("can't found pos : " + std::to_string(pos) +
                               "   itemId : " + std::to_string(0));
        }
        // Also runs for a deletion at a position that holds nothing; that change carries item id
        // 0.
        changes.emplace_back(entry.type(), pos, itemId);
    }
    return changes;
}

// Takes the list by value so it can be moved into the bundle, where receivers find it under
// "ChangeList".
void PackData::postChanges(std::vector<ItemChangeData> changes) {
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("ChangeList", std::move(changes));
    core::MsgManager::Instance().SendMsg(core::MsgID::PACK_UPDATE, bundle);
}

}  // namespace features::items
