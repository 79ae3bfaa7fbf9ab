/*
 * Builds the protobuf messages for hero, face and role requests and hands them to the net manager.
 * Requests that take a PendingRequest build and send their message inside guard.send, and name the
 * reply id along with the request id. The others send at once and return true, which says nothing
 * about the server's answer. Training requests are also noted in a shared multiset, from which
 * takeTrainEntry removes one note per call.
 */
#include "features/heroes/hero_requests.h"

#include <set>
#include <string>

#include "engine/log.h"
#include "features/base/layer_services.h"
#include "net/net_manager.h"
#include "net/pending_request.h"
#include "protocol/module_chat.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_hero.pb.h"

namespace features::heroes {

namespace {

// Checked before the guard is touched, so a refused slot does not occupy it. Slots 0 to 5 pass; -1
// and 6 are logged under the caller's name in `what`.
bool slotInRange(int slot, const char* what) {
    if (slot >= 0 && slot < HeroRequests::kTeamSlots) return true;
    engine::Log::error(std::string(what) + ": slot " + std::to_string(slot) +
                       " is outside the team, nothing sent");
    return false;
}

}  // namespace

bool HeroRequests::HeroSetTeam(int packPos, int teamPos, net::PendingRequest& guard) {
    if (!slotInRange(teamPos, "HeroSetTeam")) return false;
    // The lambda captures the arguments by reference, so it has to run before this call returns.
    // The same holds for the other guarded requests.
    return guard.send([&] {
        module_hero::PBMsgSetHeroTeamReq request;
        request.set_team_pos(teamPos);
        request.set_pack_pos(packPos);
        net::NetManager::Instance().SendPbNetMessage(module_hero::ID_SET_HERO_TEAM_REQ, request,
                                                     module_hero::ID_SET_HERO_TEAM_RES);
    });
}

bool HeroRequests::HeroSetSupportTeam(int packPos, int supportPos, net::PendingRequest& guard) {
    if (!slotInRange(supportPos, "HeroSetSupportTeam")) return false;
    return guard.send([&] {
        module_hero::PBMsgSetSupportTeamReq request;
        request.set_support_pos(supportPos);
        request.set_hero_pack_pos(packPos);
        net::NetManager::Instance().SendPbNetMessage(module_hero::ID_SET_SUPPORT_TEAM_REQ, request,
                                                     module_hero::ID_SET_SUPPORT_TEAM_RES);
    });
}

bool HeroRequests::SoulCombine(int soulPos, int composeType, net::PendingRequest& guard) {
    return guard.send([&] {
        module_hero::PBMsgHeroComposeReq request;
        request.set_soul_pos(soulPos);
        request.set_compose_type(composeType);
        net::NetManager::Instance().SendPbNetMessage(module_hero::ID_HERO_COMPOSE_REQ, request,
                                                     module_hero::ID_HERO_COMPOSE_RES);
    });
}

namespace {
// The slots of training requests sent and not answered yet.
std::multiset<int>& trainEntries() {
    // A multiset, because the same slot may be asked for twice before the first reply: two
    // requests for slot 2 leave two entries. Being a function-local static, it is built on first
    // use, whatever the order of static initialisation.
    static std::multiset<int> asked;
    return asked;
}
}  // namespace

bool HeroRequests::takeTrainEntry(int clientParam) {
    auto it = trainEntries().find(clientParam);
    if (it == trainEntries().end()) return false;
    // Erasing by iterator removes one entry; erasing by value would drop all the requests waiting
    // for that slot.
    trainEntries().erase(it);
    return true;
}

bool HeroRequests::EnterHeroTrain(int teamPos) {
    // Noted before sending, so the entry is in place whenever the reply is handled. The same
    // number travels as client_param, the key takeTrainEntry looks up.
    trainEntries().insert(teamPos);
    module_hero::PBMsgHeroTrainingInfoReq request;
    request.set_client_param(teamPos);
    net::NetManager::Instance().SendPbNetMessage(module_hero::ID_HERO_TRAINING_INFO_REQ, request);
    return true;
}

bool HeroRequests::EquipUpAll(int teamPos, net::PendingRequest& guard) {
    if (!slotInRange(teamPos, "EquipUpAll")) return false;
    return guard.send([&] {
        module_hero::PBMsgUpgradeEquipAllReq request;
        request.set_team_pos(teamPos);
        net::NetManager::Instance().SendPbNetMessage(module_hero::ID_UPGRADE_EQUIP_ALL_REQ, request,
                                                     module_hero::ID_UPGRADE_EQUIP_ALL_RES);
    });
}

bool HeroRequests::AwakenWearAllEquip(int heroPos, const std::vector<std::pair<int, int>>& pieces,
                                      net::PendingRequest& guard) {
    return guard.send([&] {
        module_hero::PBMsgHeroWakenAllWearEquipReq request;
        request.set_hero_pos(heroPos);
        // One list entry is added per pair, in the given order; an empty `pieces` still sends a
        // request, with an empty list. The pointer from add_equip_list belongs to the request and
        // must not be deleted.
        for (const auto& [index, equipId] : pieces) {
            module_hero::PBWakenEquip* piece = request.add_equip_list();
            piece->set_index(index);
            piece->set_equip_info_id(equipId);
        }
        net::NetManager::Instance().SendPbNetMessage(module_hero::ID_HERO_WAKEN_ALL_WEAR_EQUIP_REQ,
                                                     request,
                                                     module_hero::ID_HERO_WAKEN_ALL_WEAR_EQUIP_RES);
    });
}

bool HeroRequests::ChangeFaceVersion(int version) {
    module_core::PBMsgChangeCustomFaceVersionReq request;
    request.set_version(version);
    net::NetManager::Instance().SendPbNetMessage(module_core::ID_CHANGE_CUSTOM_FACE_VERSION_REQ,
                                                 request);
    return true;
}

bool HeroRequests::RoleInfo(int32_t roleId) {
    module_chat::PBMsgChatRoleInfoReq request;
    request.set_role_id(roleId);
    net::NetManager::Instance().SendPbNetMessage(module_chat::ID_CHAT_ROLE_INFO_REQ, request);
    return true;
}

}  // namespace features::heroes

// Back to its defaults with the rest of the layer (features::base::services().reset()).
namespace {
// The constant exists for its initialiser, which registers the reset while the program loads.
// After a reset takeTrainEntry answers false for requests sent earlier, so a late reply finds no
// entry.
[[maybe_unused]] const bool kFiledTrainEntries = features::base::services().onReset(
    "features::HeroRequests::trainEntries", [] { features::heroes::trainEntries().clear(); });
}  // namespace
