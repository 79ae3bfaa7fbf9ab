// The equipment's server messages: the six requests (wear, upgrade one piece, upgrade all of a
// slot, evolve, refine, compose from fragments) and their replies. Only the wear reply changes a
// cache (the equipment team); the others hand their content to the screens as local messages.
// The paid requests go through the pending-request guard their screen holds, released by the
// local message the reply posts.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "protocol/message_id.h"

namespace net {
class PendingRequest;
}
namespace module_props {
class PBPropsInfo;
}
namespace module_drop {
class PBDropList;
}
namespace module_hero {
class PBHeroPropsPos;
class PBMsgWearEquipReq;
class PBMsgWearEquipRes;
class PBMsgUpgradeEquipRes;
class PBMsgUpgradeEquipAllRes;
class PBMsgEquipAdvancedRes;
class PBMsgEquipRefineRes;
class PBMsgEquipFragmentComposeRes;
}  // namespace module_hero

namespace features::equipment {

// What the equipment replies ask of the home above: the equipment dots and then the bag dots
// after a wear reply.
struct EquipmentDotHooks {
    std::function<void()> afterWearEquip;
};
EquipmentDotHooks& equipmentDotHooks();

class EquipRequests {
public:
    // The wear request of slot `teamPos` with the entries in order (2084).
    static module_hero::PBMsgWearEquipReq makeWearEquip(
        int teamPos, const std::vector<module_hero::PBHeroPropsPos>& list);
    // 2084, awaiting nothing; with a guard, refused while it is closed.
    static bool onWearEquip(int teamPos, const std::vector<module_hero::PBHeroPropsPos>& list,
                            net::PendingRequest* guard = nullptr);
    // 2070: `type` 1 one level, 2 automatic upgrading. Released by EQUIP_UPGRATE_FINISH.
    static bool EquipUpgrate(int teamPos, int type, int equipIndex, net::PendingRequest& guard);
    // 2116 (the hero requests' builder, which the team panel below this module calls).
    static bool EquipUpAll(int teamPos, net::PendingRequest& guard);
    // 2082. Released by EQUIP_ADVANCED_FINISH.
    static bool EquipAdvanced(int teamPos, int index, net::PendingRequest& guard);
    // The refining materials of picks in the order they were picked (item id, count): entries
    // with a count of at least 1 only, as {props_type 2, count, item id}.
    static module_drop::PBDropList makeRefineList(const std::vector<std::pair<int, int>>& picks);
    // 2114 with the materials to spend. Released by EQUIP_JINGLIAN_ADDEXP. Refused (false,
    // nothing sent) when the list holds no material with a count of at least 1.
    static bool EquipAddExp(int teamPos, int index, const module_drop::PBDropList& list,
                            net::PendingRequest& guard);
    // 2159: composes the fragment at bag position `pos`. Released by COMPOSE_EQUIP.
    static bool EquipCompoundReq(int pos, net::PendingRequest& guard);
    // The client has no take-off request: worn equipment changes only through a wear request.
    static void onTakeOffEquip(int heroPos, int index);
};

class EquipReceive {
public:
    // 2085: applies the equipment entries (props_type 1) in order, posts EQUIP_CHANGE_REFRESH
    // once, refreshes the equipment and bag dots and runs the resonance check, even when
    // nothing was applied.
    static void onWearEquip(protocol::MessageId id, std::shared_ptr<module_hero::PBMsgWearEquipRes> res);
    // 2071: EQUIP_UPGRATE_FINISH {"type" 1 or 2, "Crit", "change"}, then the resonance check.
    static void onEquipUpgrate(protocol::MessageId id,
                               std::shared_ptr<module_hero::PBMsgUpgradeEquipRes> res);
    // 2117: EQUIP_UPGRATE_All {"teamPos", "levels"}, then the resonance check.
    static void onUpgradeAll(protocol::MessageId id,
                             std::shared_ptr<module_hero::PBMsgUpgradeEquipAllRes> res);
    // 2083: EQUIP_ADVANCED_FINISH {"res"}.
    static void onEquipAdvance(protocol::MessageId id,
                               std::shared_ptr<module_hero::PBMsgEquipAdvancedRes> res);
    // 2115: EQUIP_JINGLIAN_ADDEXP {"change"}.
    static void onJLAddExp(protocol::MessageId id, std::shared_ptr<module_hero::PBMsgEquipRefineRes> res);
    // 2160: COMPOSE_EQUIP {"res"}.
    static void OnEquipCompoundRes(protocol::MessageId id,
                                   std::shared_ptr<module_hero::PBMsgEquipFragmentComposeRes> res);
};

// Registers the equipment replies for the next network manager built.
void installEquipmentHandlers();

}  // namespace features::equipment
