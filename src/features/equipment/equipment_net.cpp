/*
 * Builds and sends the protobuf requests that change equipment, and turns the server's replies
 * into local messages. Guarded requests are filled inside a callback handed to a PendingRequest,
 * and the bool they return is that guard's answer. Replies come back through the handlers that
 * installEquipmentHandlers ties to message ids; each one drops a reply that DataNullChecker
 * rejects, then posts its outcome through the message manager. The wear and upgrade handlers
 * finish with a resonance check on the current team, while the advance, refine and compose
 * handlers do not. A resettable hook struct lets a higher layer add work after a wear reply
 * without being included here.
 */
#include "features/equipment/equipment_net.h"

#include <algorithm>
#include <string>

#include "core/bundle.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "core/slots.h"
#include "engine/log.h"
#include "features/base/layer_services.h"
#include "features/equipment/equip_team.h"
#include "features/heroes/hero_requests.h"
#include "net/net_game_receive.h"
#include "net/net_manager.h"
#include "net/pending_request.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_hero.pb.h"
#include "protocol/module_props.pb.h"

namespace features::equipment {

namespace {
// Does nothing while there is no current team, so reply handlers can call it without testing for
// one first.
void resonanceCheck() {
    if (EquipTeam* team = currentEquipTeam()) team->onUpdateResonate();
}

// A message posted without a bundle carries a null pointer, so the listeners of such an id must
// not expect content.
void post(int32_t id, const core::BundlePtr& bundle = nullptr) {
    core::MsgManager::Instance().SendMsg(id, bundle);
}
}  // namespace

// The hooks live in a function-local static, so they are constructed on first call and can be
// reached from static initialisers in other files. Callers get a reference to the one shared
// instance; the reset at the end of this file assigns into it, which keeps such references valid.
EquipmentDotHooks& equipmentDotHooks() {
    static EquipmentDotHooks hooks;
    return hooks;
}

// ---- requests --------------------------------------------------------------------------------

module_hero::PBMsgWearEquipReq EquipRequests::makeWearEquip(
    int teamPos, const std::vector<module_hero::PBHeroPropsPos>& list) {
    // Entries are copied in list order and nothing is filtered or merged, so the caller decides
    // which positions the request names and in what order.
    module_hero::PBMsgWearEquipReq request;
    request.set_team_pos(teamPos);
    for (const module_hero::PBHeroPropsPos& entry : list) *request.add_equip_list() = entry;
    return request;
}

bool EquipRequests::onWearEquip(int teamPos, const std::vector<module_hero::PBHeroPropsPos>& list,
                                net::PendingRequest* guard) {
    // Captures the arguments by reference, so it is valid only while this call is running. Both
    // paths below use the same lambda, which keeps the guarded and unguarded requests identical.
    auto send = [&] {
        net::NetManager::Instance().SendPbNetMessage(module_hero::ID_WEAR_EQUIP_REQ,
                                                     makeWearEquip(teamPos, list));
    };
    // With a guard the result says whether the guard accepted the send; without one the request
    // goes out at once and the result is true.
    if (guard) return guard->send(send);
    send();
    return true;
}

bool EquipRequests::EquipUpgrate(int teamPos, int type, int equipIndex, net::PendingRequest& guard) {
    return guard.send([&] {
        module_hero::PBMsgUpgradeEquipReq request;
        // Narrows the caller's int to one of the two protocol values: anything other than the
        // automatic type, including an unknown number, is sent as a common single upgrade.
        request.set_type(type == module_hero::E_UPGRADE_EQUIP_AUTO ? module_hero::E_UPGRADE_EQUIP_AUTO
                                                                   : module_hero::E_UPGRADE_EQUIP_COMMON);
        request.set_team_pos(teamPos);
        request.set_equip_index(equipIndex);
        net::NetManager::Instance().SendPbNetMessage(module_hero::ID_UPGRADE_EQUIP_REQ, request);
    });
}

bool EquipRequests::EquipUpAll(int teamPos, net::PendingRequest& guard) {
    // The request is built by the hero requests, but its reply is still handled here, in
    // onUpgradeAll.
    return heroes::HeroRequests::EquipUpAll(teamPos, guard);
}

bool EquipRequests::EquipAdvanced(int teamPos, int index, net::PendingRequest& guard) {
    return guard.send([&] {
        module_hero::PBMsgEquipAdvancedReq request;
        request.set_team_pos(teamPos);
        request.set_equip_index(index);
        net::NetManager::Instance().SendPbNetMessage(module_hero::ID_EQUIP_ADVANCED_REQ, request);
    });
}

// Turns picks into drop entries without merging duplicates. For example, the picks (501, 2), (502,
// 0), (501, 1) give two entries, 501 with 2 and 501 with 1, since the pick with count 0 is
// skipped.
module_drop::PBDropList EquipRequests::makeRefineList(const std::vector<std::pair<int, int>>& picks) {
    module_drop::PBDropList list;
    for (const auto& [itemId, count] : picks) {
        if (count < 1) continue;
        module_props::PBPropsInfo* entry = list.add_props_list();
        entry->set_props_type(module_props::DROP_TYPE_PROPS);
        entry->set_props_num(count);
        entry->set_props_info_id(itemId);
    }
    return list;
}

bool EquipRequests::EquipAddExp(int teamPos, int index, const module_drop::PBDropList& list,
                                net::PendingRequest& guard) {
    // Tested before the guard is involved, so a choice with nothing in it leaves the guard as it
    // was and no reply is awaited. An empty list and a list holding only zero counts are treated
    // alike.
    const bool anything = std::any_of(list.props_list().begin(), list.props_list().end(),
                                      [](const module_props::PBPropsInfo& e) { return e.props_num() >= 1; });
    if (!anything) {
        engine::Log::warning("refining with no material picked: nothing sent");
        return false;
    }
    // The list may come from somewhere other than makeRefineList, so its entries are filtered
    // again while they are copied into the request. Entries that pass keep their order and their
    // remaining fields.
    return guard.send([&] {
        module_hero::PBMsgEquipRefineReq request;
        request.set_team_pos(teamPos);
        request.set_equip_index(index);
        // Picks returned to 0 are not sent.
        for (const module_props::PBPropsInfo& e : list.props_list())
            if (e.props_num() >= 1) *request.mutable_drop_list()->add_props_list() = e;
        net::NetManager::Instance().SendPbNetMessage(module_hero::ID_EQUIP_REFINE_REQ, request);
    });
}

bool EquipRequests::EquipCompoundReq(int pos, net::PendingRequest& guard) {
    return guard.send([&] {
        module_hero::PBMsgEquipFragmentComposeReq request;
        request.set_pos(pos);
        net::NetManager::Instance().SendPbNetMessage(module_hero::ID_EQUIP_FRAGMENT_COMPOSE_REQ,
                                                     request);
    });
}

void EquipRequests::onTakeOffEquip(int /*heroPos*/, int /*index*/) {}

// ---- replies ---------------------------------------------------------------------------------

void EquipReceive::onWearEquip(protocol::MessageId,
                               std::shared_ptr<module_hero::PBMsgWearEquipRes> res) {
    // Must stay the first step, as in the other handlers: the lines after it dereference the
    // reply.
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    // A missing team is logged but does not end the handler. The loop then skips its entries, and
    // the refresh message, the hook and the resonance check still run.
    EquipTeam* team = currentEquipTeam();
    if (!team) engine::Log::warning("wear reply before the equipment team exists: nothing applied");
    for (const module_hero::PBTeamProps& props : res->team_props_list()) {
        if (props.props_type() != 1 || !team) continue;
        team->onSetEquip(props.team_pos(), props.hero_props());
    }
    // Posted after the loop so that listeners reading the team see the new equipment, and once per
    // reply however many entries were applied.
    post(core::MsgID::EQUIP_CHANGE_REFRESH);
    // The hook is an empty std::function until a higher layer fills it, and calling an empty one
    // throws, hence the test.
    if (equipmentDotHooks().afterWearEquip) equipmentDotHooks().afterWearEquip();
    resonanceCheck();
}

void EquipReceive::onEquipUpgrate(protocol::MessageId,
                                  std::shared_ptr<module_hero::PBMsgUpgradeEquipRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    core::BundlePtr bundle = core::Bundle::create();
    // Listeners get plain numbers in place of the protocol enum: 1 for a common upgrade, 2 for any
    // other type.
    bundle->setValue("type", res->type() == module_hero::E_UPGRADE_EQUIP_COMMON ? 1 : 2);
    bundle->setValue("Crit", std::vector<int>(res->crit().crit_num().begin(), res->crit().crit_num().end()));
    // The attribute change is copied into its own shared object, so a listener may keep it after
    // the reply has been released.
    bundle->setValue("change", std::make_shared<const module_hero::PBHeroAttrChange>(res->change_value()));
    post(core::MsgID::EQUIP_UPGRATE_FINISH, bundle);
    resonanceCheck();
}

void EquipReceive::onUpgradeAll(protocol::MessageId,
                                std::shared_ptr<module_hero::PBMsgUpgradeEquipAllRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("teamPos", res->team_pos());
    // These are the levels from before the upgrade. EquipsUpPopup reads them back as a
    // std::vector<int> and pairs them by index with the worn pieces, so neither the order nor the
    // element type may change.
    bundle->setValue("levels", std::vector<int>(res->equip_old_level().begin(), res->equip_old_level().end()));
    post(core::MsgID::EQUIP_UPGRATE_All, bundle);
    resonanceCheck();
}

void EquipReceive::onEquipAdvance(protocol::MessageId,
                                  std::shared_ptr<module_hero::PBMsgEquipAdvancedRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    core::BundlePtr bundle = core::Bundle::create();
    // Shares ownership of the whole reply instead of copying it; the const pointer type keeps
    // listeners from altering what others read.
    bundle->setValue("res", std::shared_ptr<const module_hero::PBMsgEquipAdvancedRes>(res));
    post(core::MsgID::EQUIP_ADVANCED_FINISH, bundle);
}

void EquipReceive::onJLAddExp(protocol::MessageId,
                              std::shared_ptr<module_hero::PBMsgEquipRefineRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("change", std::make_shared<const module_hero::PBHeroAttrChange>(res->change_value()));
    post(core::MsgID::EQUIP_JINGLIAN_ADDEXP, bundle);
}

void EquipReceive::OnEquipCompoundRes(protocol::MessageId,
                                      std::shared_ptr<module_hero::PBMsgEquipFragmentComposeRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("res", std::shared_ptr<const module_hero::PBMsgEquipFragmentComposeRes>(res));
    post(core::MsgID::COMPOSE_EQUIP, bundle);
}

void installEquipmentHandlers() {
    // The callback receives the manager as an argument, so registration does not depend on an
    // instance existing now. In each Register call the message type, the id and the handler's
    // parameter have to agree.
    net::NetGameReceive::installHandlers(net::ReplyOwner::Equipment, [](net::NetManager& manager) {
        manager.Register<module_hero::PBMsgWearEquipRes>(module_hero::ID_WEAR_EQUIP_RES,
                                                         &EquipReceive::onWearEquip);
        manager.Register<module_hero::PBMsgUpgradeEquipRes>(module_hero::ID_UPGRADE_EQUIP_RES,
                                                            &EquipReceive::onEquipUpgrate);
        manager.Register<module_hero::PBMsgUpgradeEquipAllRes>(module_hero::ID_UPGRADE_EQUIP_ALL_RES,
                                                               &EquipReceive::onUpgradeAll);
        manager.Register<module_hero::PBMsgEquipAdvancedRes>(module_hero::ID_EQUIP_ADVANCED_RES,
                                                             &EquipReceive::onEquipAdvance);
        manager.Register<module_hero::PBMsgEquipRefineRes>(module_hero::ID_EQUIP_REFINE_RES,
                                                           &EquipReceive::onJLAddExp);
        manager.Register<module_hero::PBMsgEquipFragmentComposeRes>(
            module_hero::ID_EQUIP_FRAGMENT_COMPOSE_RES, &EquipReceive::OnEquipCompoundRes);
    });
}

}  // namespace features::equipment

namespace {
// The constant exists for its initialiser, which declares the hook slot under the name other
// layers refer to it by. Nothing reads the value, hence maybe_unused.
[[maybe_unused]] const bool kSlotsDeclared = core::declareAtFirstUse([] {
    core::SlotTable<features::equipment::EquipmentDotHooks>("features::EquipmentDotHooks",
                                                            &features::equipment::equipmentDotHooks)
        .slot("afterWearEquip", "features/home",
              &features::equipment::EquipmentDotHooks::afterWearEquip)
        .declare();
});
// Back to its defaults with the rest of the layer (features::base::services().reset()).
[[maybe_unused]] const bool kFiledHooks = features::base::services().onReset(
    "features::EquipmentDotHooks", [] { features::equipment::equipmentDotHooks() = {}; });
}  // namespace
