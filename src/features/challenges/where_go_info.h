// What the battle information popup uses of the where-to-go hunt: the jigsaw fragments the
// player owns, which of them are new, and the jigsaw widget that shows them. The hunt's own
// screens and replies fill WhereGoInfo; until they are built it holds what tests or the
// start-up put there.
#pragma once

#include <cstdint>
#include <vector>

#include "core/mono_base.h"
#include "engine/object.h"
#include "protocol/module_props.pb.h"

namespace features {

class WhereGoInfo {
public:
    static constexpr int kFragCount = 9;
    static WhereGoInfo& Instance();
    static void clearInstance();

    // The fragments owned, in the order the hunt received them.
    std::vector<module_props::PBPropsInfo> FragList;
    // The fragments received since the jigsaw was last shown, by props id.
    std::vector<int32_t> NewFragIds;
    // The battle being fought is the hunt's boss (recorded when its fight was asked for).
    bool IsBoss = false;

    // All nine fragments are owned.
    bool IsFinished() const;
    bool isNew(int32_t propsId) const;
    void ClearNewFrag() { NewFragIds.clear(); }
};

// The jigsaw: rows × columns cells, each a copy of a template with an "Owned" and a "New" mark.
class IrregularFrag : public core::MonoBase {
public:
    // Builds the cells once; later calls change nothing.
    void init(int row, int col, int width, int height, engine::GameObject* cellTemplate);
    bool initialized() const { return !cells.empty(); }
    std::vector<engine::Ref<engine::GameObject>> cells;
};

class WhereGoMapPopup {
public:
    // Clears the cells, fills one cell per owned fragment in list order and marks the new
    // ones: with onlyNew only those the hunt flags new, else every filled cell.
    static void refreshPintu(IrregularFrag& pintu,
                             const std::vector<module_props::PBPropsInfo>& frag, bool onlyNew);
};

}  // namespace features
