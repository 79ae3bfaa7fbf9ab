// The bag model: the client's copy of the player's item pack as the server sends it, one grid
// per occupied position, indexed by position and by the client item type. The login fills it,
// only the props notice changes it, and every screen that shows, counts or chooses items reads
// it. Also the sort orders of grids.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/singleton.h"
#include "features/base/layer_services.h"
#include "features/items/item_change_data.h"
#include "features/items/item_type.h"
#include "protocol/module_props.pb.h"

namespace features::items {

class ItemConfig;

using GridPtr = std::shared_ptr<const module_props::PBPropsGrid2>;
using GridList = std::vector<GridPtr>;

// Comparisons of two grids, negative when the first comes first. Grids whose item (or material)
// has no record sort after all others, by item id, so every order is a strict weak order.
class PropsSorter {
public:
    // Higher colour first, then PropsSortByUpgrade.
    static int PropsSortByColor(const module_props::PBPropsGrid2& p1,
                                const module_props::PBPropsGrid2& p2);
    // Higher upgrade level (props_param1) first, then PropsSortById.
    static int PropsSortByUpgrade(const module_props::PBPropsGrid2& p1,
                                  const module_props::PBPropsGrid2& p2);
    // Lower item id first.
    static int PropsSortById(const module_props::PBPropsGrid2& p1,
                             const module_props::PBPropsGrid2& p2);
    // Lower refining experience first, then PropsSortById.
    static int PropsSortByJlExp(const module_props::PBPropsGrid2& p1,
                                const module_props::PBPropsGrid2& p2);

    // Sorts by a comparison, grids equal under it by position.
    static void sort(GridList& grids,
                     int (*compare)(const module_props::PBPropsGrid2&,
                                    const module_props::PBPropsGrid2&) = &PropsSortByColor);
};

class PackData : public core::Singleton<PackData> {
public:
    // Replaces the bag by the grids given (none: an empty bag). A position given twice keeps
    // the later grid, with a warning.
    void InitPackData(const google::protobuf::RepeatedPtrField<module_props::PBPropsGrid2>* props);
    bool filled() const { return m_filled; }

    int PropsNum() const { return static_cast<int>(mProps.size()); }
    GridPtr GetPropByPos(int propPos) const;
    GridList GetAllProps(bool sort) const;
    GridList GetPropsByType(ItemType type, bool sort) const;
    GridList GetPropsByType(int type, bool sort) const;
    GridList GetPropsByTypes(const std::vector<ItemType>& types, bool sort) const;
    GridList GetPropsByTypes(const std::vector<int>& types, bool sort) const;
    GridList GetStuffAndBlueprintProps(bool sort) const;
    GridList GetPropsByServerType(int type, bool sort) const;
    GridList GetPropsByServerTypes(const std::vector<int>& types, bool sort) const;
    // The count held of an item; without containAlreadyEquip, worn equipment and keepsakes are
    // left out (once the equipment teams exist).
    int GetPropNumById(int propId, bool containAlreadyEquip) const;
    GridPtr GetPropById(int propId) const;
    // None before the bag is filled.
    std::optional<GridList> GetPropsById(int propId, bool containAlreadyEquip) const;
    GridList getEquippkgInfoByPos(int equipPos) const;
    GridList getTokenpkgInfoByPos(int pos) const;
    // None (not an empty list) when the bag holds no refining material.
    std::optional<GridList> getJLMaterials(bool sort) const;

    // Applies the bag entries of a props notice, then posts PACK_UPDATE with the change records.
    void RefreshData(
        const google::protobuf::RepeatedPtrField<module_props::PBMsgPropsNotifyInfo>& notifys);
    // The two halves of RefreshData, for a handler that applies several caches before it posts:
    // the change records of the entries applied, none (nothing applied) before the bag is filled.
    std::optional<std::vector<ItemChangeData>> applyNotice(
        const google::protobuf::RepeatedPtrField<module_props::PBMsgPropsNotifyInfo>& notifys);
    static void postChanges(std::vector<ItemChangeData> changes);

    // Whether a grid is worn by the hero team as equipment or as a keepsake.
    static bool isWorn(const module_props::PBPropsGrid2& grid);

private:
    friend class core::Singleton<PackData>;
    PackData() = default;

    std::shared_ptr<ItemConfig> config() const;
    void addpropInTypeProps(const GridPtr& grid);
    void removeProps(int pos);
    static void sortIf(GridList& grids, bool sort);
    GridList gridsOfItem(int propId, bool containAlreadyEquip) const;
    GridList gridsWithSlot(ItemType type, const std::function<std::optional<int>(int)>& slotOf,
                           int slot) const;

    std::map<int, GridPtr> mProps;
    std::map<ItemType, GridList> mTypeProps;
    mutable std::shared_ptr<ItemConfig> mConfig;
    bool m_filled = false;
};

}  // namespace features::items
