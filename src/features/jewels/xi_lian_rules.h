// The refining-stone screens' rules: the "up" marks of rerolled attributes, the suits a team
// position wears as the suit screen groups them, and the value text of a stone attribute.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "protocol/module_props.pb.h"

namespace features::jewels {

// The up mark of each pending (rerolled) attribute line: it starts set and is worked out again
// only where pending attribute i has the kind of current attribute i (set when the value is no
// lower); elsewhere the previous line's mark carries over.
std::vector<bool> xiLianUpFlags(const module_props::PBInlayStoneAttrList& current,
                                const module_props::PBInlayStoneAttrList& pending);

// A stone attribute value: a percentage of hundredths when the attribute's flag is above 0.
std::string xiLianValueText(int attrType, int value);

// The worn stones of a team position grouped by prefix in first-seen order (positions 1 to 4):
// prefix id -> (equipment position -> the piece's bag position). A stone with a prefix of 0 or
// below is a group of its own kind here, though it never counts towards a suit.
struct SuitGroup {
    int prefixId = 0;
    std::map<int, int> pieces;  // equipment position -> bag position
};
std::vector<SuitGroup> suitGroups(int teamPos);

// The four cards of a suit row: the piece's bag position where the group holds the position,
// else the empty-slot id -(k + 2) of position k + 1.
std::vector<int> suitCardIds(const SuitGroup& group);

}  // namespace features::jewels
