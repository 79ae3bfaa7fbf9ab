// The item replies and notices (props notice 6147, use 2081, use information 2097, sell 2091,
// pack size 2093), the bag's fill at login and its drop at logout.
#pragma once

#include <memory>

#include "protocol/message_id.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_hero.pb.h"
#include "protocol/module_props.pb.h"

namespace features::items {

// Registers the handlers for the next network manager built, assigns the role base's bag fill
// and registers the bag's logout clearing.
void installItemHandlers();

// Shows gained items: the award popup when `list` is given, else the gained-items popup with the
// items of `realList`.
void showGainProps(const module_drop::PBDropList* list, const module_drop::PBDropList& realList);

class ItemReceive {
public:
    static void onPropsNotify(protocol::MessageId id,
                              std::shared_ptr<module_props::PBMsgPropsNotify> res);
    static void onGetItemList(protocol::MessageId id,
                              std::shared_ptr<module_hero::PBMsgUsePropsRes> res);
    static void onItemUseInfo(protocol::MessageId id,
                              std::shared_ptr<module_hero::PBMsgUsePropsInfoRes> res);
    static void onStuffsell(protocol::MessageId id,
                            std::shared_ptr<module_hero::PBMsgSellPropsRes> res);
    static void onPackSizeChange(protocol::MessageId id,
                                 std::shared_ptr<module_hero::PBMsgPackSizeNotify> res);
};

}  // namespace features::items
