// The change record the bag posts with PACK_UPDATE (under "ChangeList", a
// std::vector<ItemChangeData> in the notice's order): what happened at which bag position.
#pragma once

#include <cstdint>

#include "protocol/module_define.pb.h"

namespace features::items {

struct ItemChangeData {
    ItemChangeData(module_define::E_NOTIFY_TYPE type, int32_t pos, int32_t itemId)
        : ItemId(itemId), NotifyType(type), ItemPos(pos) {}

    int32_t ItemId;
    module_define::E_NOTIFY_TYPE NotifyType;
    int32_t ItemPos;
};

}  // namespace features::items
