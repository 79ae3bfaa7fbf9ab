// The refining stones' server messages: the cost query, inlaying a stone into a worn piece of
// equipment, rerolling its attributes (optionally with the first attribute locked) and accepting
// the rerolled attributes. The replies carry nothing but the fact that the server answered: the
// stone itself changes through the bag notice sent before the reply, so each reply posts its
// local message and the stone screens reread the bag.
#pragma once

#include <memory>
#include <optional>

#include "protocol/message_id.h"
#include "protocol/module_props.pb.h"

namespace net {
class PendingRequest;
}
namespace module_hero {
class PBMsgEnterEquipXiLianRes;
class PBMsgInlayEquipStoneRes;
class PBMsgXiLianEquipRes;
class PBMsgReplaceXiLianAttrRes;
}  // namespace module_hero

namespace features::jewels {

// The worn positions that hold a refining stone (EquipPos 1 to 4).
enum class EquipPos { Eeapon = 1, Hat = 2, Clothes = 3, Shoes = 4 };
inline constexpr int kStoneEquipPositions = 4;

// How a reroll is paid: E_EQUIP_XI_LIAN_TYPE.
enum class XiLianType { Silver = 1, Gold = 2 };

class XiLianRequests {
public:
    // 2151: the prices of a reroll, a locked reroll and an inlay.
    static bool EquipEnterXiLian();
    // 2153, 2155, 2157; with a guard, nothing is sent while it is closed (false).
    static bool EquipInlayStone(int team_pos, int equip_index, int stone_pack_pos, net::PendingRequest* guard = nullptr);
    static bool EquipXiLian(int teamPos, int equipIndex, int type, bool locked, net::PendingRequest* guard = nullptr);
    static bool EquipChangeXiLianAttr(int team_pos, int equip_index, net::PendingRequest* guard = nullptr);
};

class XiLianReceive {
public:
    // 2152: EQUIP_ENTER_XILIAN {"Res"}.
    static void onEnterEquipXiLian(protocol::MessageId, std::shared_ptr<module_hero::PBMsgEnterEquipXiLianRes> res);
    // 2154: EQUIP_INLAY_STONE {"Res"}.
    static void onInlayEquipStone(protocol::MessageId, std::shared_ptr<module_hero::PBMsgInlayEquipStoneRes> res);
    // 2156: EQUIP_XI_LIAN {"Res"}.
    static void onXiLianEquip(protocol::MessageId, std::shared_ptr<module_hero::PBMsgXiLianEquipRes> res);
    // 2158: EQUIP_REPLACE_XI_LIAN_ATTR, no bundle.
    static void onReplaceXiLianAttrEquip(protocol::MessageId,
                                         std::shared_ptr<module_hero::PBMsgReplaceXiLianAttrRes> res);
};

// The stone of the piece a team position wears at an equipment position (1 to 4), copied from
// its bag record: none without a worn piece or its record. A stone is present when its
// stone_props_info_id is above 0.
std::optional<module_props::PBInlayStoneInfo> inlayStoneAt(int teamPos, int equipPos);
bool hasStone(const std::optional<module_props::PBInlayStoneInfo>& stone);

// How many of positions 1 to 4 of a team position wear a stone of the prefix; a prefix of 0 or
// below is no suit and never counts.
int getSuitCount(int teamPos, int prefixId);

}  // namespace features::jewels
