// The equipment attribute rules every equipment screen shares: a piece's attributes at a level
// and star level (merged per attribute type), a keepsake's attributes, a piece's evolution
// readiness against the bag, and the merging itself. The loaders are looked up on each call, so
// a configuration reload is seen at once.
#pragma once

#include <vector>

#include "features/base/attr_pair.h"

namespace features::equipment {

class EquipConfigDataTool {
public:
    // The value of a growth at a level: base x factor / 10000 truncated toward zero
    // (250 and 12000 give 300).
    static int growthValue(int base, int factor);

    // One pair per level growth at `equipLevel`, in growth order, not merged; empty without a
    // row for the equipment.
    static std::vector<base::AttrPair> GetBasicAttrList(int equipId, int equipLevel);
    // One pair per refine growth at `starLevel`, not merged.
    static std::vector<base::AttrPair> GetRefineAttrList(int equipId, int starLevel);
    // Level and refine attributes together, merged per attribute type.
    static std::vector<base::AttrPair> GetAllAttrList(int equipId, int equipLevel, int starLevel);
    // A keepsake's level attributes followed by its refine attribute, merged.
    static std::vector<base::AttrPair> GetTokenAllAttrList(int tokenId, int tokenLevel,
                                                           int refineLevel);
    // -1: no evolution row, a last step, or a next piece without a row; 0: the first material is
    // not in the bag at all; 1: a later material is missing or short; 2: otherwise (also for a
    // step without materials). Silver is not considered.
    static int GetEquipEvoStatus(int equipId);
    // One pair per type in the order types first appear, values summed.
    static std::vector<base::AttrPair> CombineAttrPairs(std::vector<base::AttrPair> retList);
};

}  // namespace features::equipment
