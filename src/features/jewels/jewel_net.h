// The jewels' server messages: compose, inlay, removal, the jewel shop, its purchase and
// conversion, their reply handlers and the application of the jewel package notice. Inlaid
// jewels live in the player's jewel package (app::PlayerData::jewelPackage); which slot holds
// which package position is the equipment team's, reached through the hooks below since the
// equipment sits above this module. Loose jewels are bag grids and change by the bag notices,
// which the server sends before the reply.
#pragma once

#include <functional>
#include <memory>

#include "protocol/message_id.h"

namespace net {
class PendingRequest;
}
namespace module_hero {
class PBHeroPropsPos;
class PBHeroPropsPosList;
}  // namespace module_hero
namespace module_jewel {
class PBJewelPackNotify;
class PBMsgComposeJewelRes;
class PBMsgInlayJewelRes;
class PBMsgDemountJewelRes;
class PBMsgJewelShopRes;
class PBMsgJewelBuyRes;
class PBMsgJewelConvertRes;
}  // namespace module_jewel

namespace features::jewels {

// What the jewel replies and pages need of the modules above: the equipment team's jewel slots
// and resonance check, and the home's jewel dots.
struct JewelTeamHooks {
    // Replaces, appends or (position below 1) removes a team position's jewel slot entry.
    std::function<void(int teamPos, const module_hero::PBHeroPropsPos& entry)> onSetJewel;
    // Rechecks every team position's jewel resonance and announces a rise.
    std::function<void()> onUpdateJewelResonate;
    // The jewel-package position inlaid at a slot (1 to 4) of a team position, -1 when none.
    std::function<int(int teamPos, int slot)> jewelPackPosAtTeamPos;
    // How many jewel slot entries a team position holds.
    std::function<int(int teamPos)> jewelCountAtTeamPos;
    // A team position's jewel slot entries in the order they came, null when it has none.
    std::function<const module_hero::PBHeroPropsPosList*(int teamPos)> jewelEntriesAtTeamPos;
    // The jewel dots of every team position.
    std::function<void()> onRefreshJewel;
    // Whether a bag jewel could fill a free slot of the team position.
    std::function<bool(int teamPos)> canInlayAtTeamPos;
    // Replaces, appends or (position below 1) removes a team position's keepsake slot entry.
    std::function<void(int teamPos, const module_hero::PBHeroPropsPos& entry)> onSetToken;
    // The equipment dots, then the keepsake suggestions, after a keepsake wear reply.
    std::function<void()> afterWearKeepsake;
    // The bag position of the piece a team position wears at a wear position, -1 when none.
    std::function<int(int teamPos, int wearPos)> equipPackPosAtTeamPos;
    // The bag position of the keepsake a team position wears in a slot (1 or 2), -1 when none.
    std::function<int(int teamPos, int slot)> tokenPackPosAtTeamPos;
    // The notification dots of a worn keepsake: an upgrade the free keepsakes can pay for, a
    // refine the bag has the materials of.
    std::function<bool(int teamPos, int slot)> tokenUpgradeDot;
    std::function<bool(int teamPos, int slot)> tokenRefineDot;
};
JewelTeamHooks& jewelTeamHooks();

// The seconds after a compose reply before the gained jewel is shown.
inline constexpr float kComposeGainDelay = 1.0f;

class JewelRequests {
public:
    // Each sends without awaiting a reply; with a guard, nothing is sent while it is closed
    // (false).
    static bool InlayJewel(int index, int team_pos, int jewel_pos, net::PendingRequest* guard = nullptr);
    static bool RemoveJewel(int index, int team_pos, net::PendingRequest* guard = nullptr);
    static bool ComposeJewelReq(int pos, net::PendingRequest* guard = nullptr);
    static bool JewelShopReq(int type);
    static bool JewelBuyReq(int infoId, int num, net::PendingRequest* guard = nullptr);
    static bool JewelTransformReq(int pos, int targetId, int num, net::PendingRequest* guard = nullptr);
};

class JewelReceive {
public:
    // Applies a package notice: package entries by position (add replaces a held record's
    // props in place, modify ignores an unknown position, delete removes), then the slot
    // entries to the equipment team with the notice's team position, then
    // JEWEL_CHANGE_REFRESH, then the bag's jewel dots. A missing notice does nothing.
    static void ResolveJewelData(const module_jewel::PBJewelPackNotify* notify);

    // 15364: the notice, the jewel dots, the resonance recheck.
    static void onInlayJewel(protocol::MessageId, std::shared_ptr<module_jewel::PBMsgInlayJewelRes> res);
    // 15366: the notice and the jewel dots.
    static void onRemoveJewel(protocol::MessageId, std::shared_ptr<module_jewel::PBMsgDemountJewelRes> res);
    // 15362: JEWEL_COMPOSE_RES {"res"}, then the gained jewel after kComposeGainDelay.
    static void OnComposeJewelRes(protocol::MessageId, std::shared_ptr<module_jewel::PBMsgComposeJewelRes> res);
    // 15368: opens the jewel shop with {"res"}.
    static void OnJewelShopRes(protocol::MessageId, std::shared_ptr<module_jewel::PBMsgJewelShopRes> res);
    // 15376: JEWEL_BUY_REFRESH {"res"}.
    static void OnJewelBuyRes(protocol::MessageId, std::shared_ptr<module_jewel::PBMsgJewelBuyRes> res);
    // 15378: JEWEL_TRANSFORM_SUCCESS {"code"}, then the gained items when the drops list any.
    static void JewelTransformRes(protocol::MessageId, std::shared_ptr<module_jewel::PBMsgJewelConvertRes> res);
};

// The jewel and keepsake replies and the jewel shop entry; call before the network manager is
// built.
void installJewels();

}  // namespace features::jewels
