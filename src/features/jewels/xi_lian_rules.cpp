/*
 * Works out up marks, value text and suit groupings for worn refining stones. The functions keep
 * no state of their own: suitGroups reads the stones position by position, and suitCardIds turns
 * one of its groups into a row of card ids.
 */
#include "features/jewels/xi_lian_rules.h"

#include <algorithm>

#include "config/properity_config.h"
#include "config/proto_manager.h"
#include "features/jewels/jewel_net.h"
#include "features/jewels/jewel_resonance.h"
#include "features/jewels/xi_lian_net.h"

namespace features::jewels {

std::vector<bool> xiLianUpFlags(const module_props::PBInlayStoneAttrList& current,
                                const module_props::PBInlayStoneAttrList& pending) {
    std::vector<bool> flags;
    // Declared outside the loop so a mark can carry over. Current (kind 1: 50, kind 2: 30) against
    // pending (1: 40, 3: 99) gives false, false: 40 is below 50, and kind 3 has no match.
    bool up = true;
    for (int i = 0; i < pending.stone_attr_size(); ++i) {
        const module_props::PBInlayStoneAttr& next = pending.stone_attr(i);
        if (i < current.stone_attr_size() && current.stone_attr(i).attr_type() == next.attr_type())
            up = next.attr_value() >= current.stone_attr(i).attr_value();
        flags.push_back(up);
    }
    return flags;
}

std::string xiLianValueText(int attrType, int value) {
    auto attrs = config::ProtoManager::Instance().getProto<config::ProperityConfig>();
    auto attr = attrs ? attrs->getProperity(attrType) : nullptr;
    // Without the loader or the row the value prints as a plain number.
    return attr && attr->properityPercentage > 0 ? jewelPercentText(value) : std::to_string(value);
}

std::vector<SuitGroup> suitGroups(int teamPos) {
    std::vector<SuitGroup> groups;
    const auto& packPosAt = jewelTeamHooks().equipPackPosAtTeamPos;
    for (int pos = 1; pos <= kStoneEquipPositions; ++pos) {
        auto stone = inlayStoneAt(teamPos, pos);
        if (!hasStone(stone)) continue;
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const SuitGroup& g) { return g.prefixId == stone->prefix_id(); });
        // Inserting may move the vector's storage, so the iterator is taken again from insert.
        if (group == groups.end()) group = groups.insert(groups.end(), SuitGroup{stone->prefix_id(), {}});
        group->pieces[pos] = packPosAt ? packPosAt(teamPos, pos) : -1;
    }
    return groups;
}

std::vector<int> suitCardIds(const SuitGroup& group) {
    std::vector<int> ids;
    // Bag positions 12 and 40 at positions 1 and 3 give 12, -3, 40, -5.
    for (int k = 0; k < kStoneEquipPositions; ++k) {
        auto it = group.pieces.find(k + 1);
        ids.push_back(it != group.pieces.end() ? it->second : -(k + 2));
    }
    return ids;
}

}  // namespace features::jewels
