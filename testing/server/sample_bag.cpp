/*
 * Appends two stacks of materials to the bag inside a role base message. Calling it twice on one
 * message lists the same two positions again, since grids are added and never looked up.
 */
#include "testing/server/sample_bag.h"

#include <cstdint>
#include <utility>

namespace testserver {

namespace {

constexpr std::int32_t kMaterial = 2;  // the server's props type of bag materials

}  // namespace

void addSampleBag(module_core::PBMsgRoleBaseInfoRes& role) {
    module_props::PBRolePropsPack2* bag = role.mutable_props_pack();
    bag->set_player_pack_limit(100);
    const std::pair<std::int32_t, std::int32_t> items[] = {{40001, 12}, {40002, 3}};
    std::int32_t pos = 1;
    for (const auto& [itemId, count] : items) {
        // The first pass gives position 1 with 12 of item 40001, the second position 2 with 3 of
        // item 40002. The item id fills both id fields.
        module_props::PBPropsGrid2* grid = bag->mutable_player_pack_()->add_grid_list();
        grid->set_pos(pos++);
        module_props::PBPropsInfo* info = grid->mutable_props()->mutable_props_info();
        info->set_props_type(kMaterial);
        info->set_props_id(itemId);
        info->set_props_info_id(itemId);
        info->set_props_num(count);
    }
}

}  // namespace testserver
