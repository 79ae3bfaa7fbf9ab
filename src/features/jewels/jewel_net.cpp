/*
 * Sends the jewel requests and turns their replies into changes of the player's jewel package,
 * hook calls, messages and popups. A request changes nothing locally: an inlay or removal takes
 * effect when its reply hands the package notice to ResolveJewelData, which updates the package
 * first, then the team's slots, then tells the screens. The other jewel replies only post a
 * message or open a popup. The hooks are one shared object that the modules above fill, so calls
 * through it allow for an empty hook. installJewels ties the replies to their handlers, the
 * keepsake and XiLian ones included.
 */
#include "features/jewels/jewel_net.h"

#include <string>
#include <vector>

#include "app/player_data.h"
#include "core/bundle.h"
#include "core/call_if_set.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "core/slots.h"
#include "engine/log.h"
#include "features/base/layer_services.h"
#include "features/items/item_navigation.h"
#include "features/items/items_services.h"
#include "features/jewels/token_net.h"
#include "features/jewels/xi_lian_net.h"
#include "net/net_game_receive.h"
#include "net/net_manager.h"
#include "net/pending_request.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_hero.pb.h"
#include "protocol/module_jewel.pb.h"
#include "protocol/module_props.pb.h"
#include "script/ftimer.h"
#include "ui/framework/panel_manager.h"

namespace features::jewels {

namespace {

void post(int32_t id, const core::BundlePtr& bundle = nullptr) {
    core::MsgManager::Instance().SendMsg(id, bundle);
}

// Sends through the guard when one is given.
bool sendGuarded(net::PendingRequest* guard, const std::function<void()>& send) {
    // With a guard the result is the guard's answer; without one it is true, whatever the network
    // manager returned. The callables passed here capture their caller's arguments by reference,
    // so they must run before this returns and must not be kept for later.
    if (guard) return guard->send(send);
    send();
    return true;
}

// Takes the list by value and moves it into the bundle, so a caller can pass a temporary. A single
// jewel is passed as a list of one.
void showGained(std::vector<module_props::PBPropsInfo> props) {
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("props", std::move(props));
    ui::PanelManager::Instance().ShowPopup("panels/GainPropPopup", bundle);
}

// The general shop's jewel tab: shop type SHOP_TYPE_COMMON, its tab 5.
constexpr int kCommonShop = 1;
constexpr int kJewelTab = 5;

}  // namespace

// A function-local static is built at the first call, so the hooks exist whichever file's static
// initialisation runs first. Callers get the object itself, not a copy: what they assign is seen
// by every later call.
JewelTeamHooks& jewelTeamHooks() {
    static JewelTeamHooks hooks;
    return hooks;
}

// ---- requests --------------------------------------------------------------------------------

bool JewelRequests::InlayJewel(int index, int team_pos, int jewel_pos, net::PendingRequest* guard) {
    // All three positions are plain ints and the parameter order (slot index, team position, jewel
    // position) differs from the order they are set in below, so a swapped argument would still
    // compile.
    return sendGuarded(guard, [&] {
        module_jewel::PBMsgInlayJewelReq request;
        request.set_jewel_index(index);
        request.set_jewel_pos(jewel_pos);
        request.set_team_pos(team_pos);
        net::NetManager::Instance().SendPbNetMessage(module_jewel::ID_INLAY_JEWEL_REQ, request);
    });
}

bool JewelRequests::RemoveJewel(int index, int team_pos, net::PendingRequest* guard) {
    // No jewel position is sent: the slot index and the team position are enough to name the jewel
    // to take out.
    return sendGuarded(guard, [&] {
        module_jewel::PBMsgDemountJewelReq request;
        request.set_jewel_index(index);
        request.set_team_pos(team_pos);
        net::NetManager::Instance().SendPbNetMessage(module_jewel::ID_DEMOUNT_JEWEL_REQ, request);
    });
}

bool JewelRequests::ComposeJewelReq(int pos, net::PendingRequest* guard) {
    return sendGuarded(guard, [&] {
        module_jewel::PBMsgComposeJewelReq request;
        request.set_pack_pos(pos);
        net::NetManager::Instance().SendPbNetMessage(module_jewel::ID_COMPOSE_JEWEL_REQ, request);
    });
}

bool JewelRequests::JewelShopReq(int type) {
    module_jewel::PBMsgJewelShopReq request;
    // An unknown colour is logged but does not stop the request: it goes out with the colour field
    // unset. The check comes before the cast so that no value outside the enum reaches the setter.
    if (module_jewel::eJewelColor_IsValid(type))
        request.set_jewel_color(static_cast<module_jewel::eJewelColor>(type));
    else
        engine::Log::warning("jewel shop list asked for an unknown colour " + std::to_string(type));
    // Takes no guard, so here the result is the network manager's own.
    return net::NetManager::Instance().SendPbNetMessage(module_jewel::ID_JEWEL_SHOP_LIST_REQ, request);
}

bool JewelRequests::JewelBuyReq(int infoId, int num, net::PendingRequest* guard) {
    return sendGuarded(guard, [&] {
        module_jewel::PBMsgJewelBuyReq request;
        request.set_jewel_info_id(infoId);
        request.set_num(num);
        net::NetManager::Instance().SendPbNetMessage(module_jewel::ID_JEWEL_SHOP_BUY_REQ, request);
    });
}

// The source jewel is named by its pack position and the target by its info id, two different
// kinds of number.
bool JewelRequests::JewelTransformReq(int pos, int targetId, int num, net::PendingRequest* guard) {
    return sendGuarded(guard, [&] {
        module_jewel::PBMsgJewelConvertReq request;
        request.set_jewel_pack_pos(pos);
        request.set_jewel_info_id(targetId);
        request.set_num(num);
        net::NetManager::Instance().SendPbNetMessage(module_jewel::ID_JEWEL_CONVERT_REQ, request);
    });
}

// ---- replies ---------------------------------------------------------------------------------

void JewelReceive::ResolveJewelData(const module_jewel::PBJewelPackNotify* notify) {
    if (!notify) return;
    auto& package = app::PlayerData::Instance().jewelPackage;
    for (const module_props::PBMsgPropsNotifyInfo& entry : notify->pack_props()) {
        const int pos = entry.props().pos();
        // Looked up once for all cases. The iterator stays good because each case changes the map
        // at most once and then leaves the switch.
        auto held = package.find(pos);
        switch (entry.type()) {
            case module_define::E_NOTIFY_ADD:
                // A held record keeps its identity: screens holding it see the new props.
                if (held != package.end())
                    *held->second.mutable_props() = entry.props().props();
                else
                    package.emplace(pos, entry.props());
                break;
            case module_define::E_NOTIFY_MODIFY:
                if (held != package.end()) *held->second.mutable_props() = entry.props().props();
                break;
            // Erasing destroys the record, unlike an add or modify, so a reference or pointer
            // taken to it earlier must not be used after this.
            case module_define::E_NOTIFY_DELETE:
                if (held != package.end()) package.erase(held);
                break;
            // Only this entry is skipped; the rest of the notice is still applied.
            default:
                engine::Log::warning("jewel package notice entry of unknown type " +
                                     std::to_string(static_cast<int>(entry.type())) + " at " +
                                     std::to_string(pos) + ": ignored");
                break;
        }
    }
    JewelTeamHooks& hooks = jewelTeamHooks();
    // The slots follow the package so that a newly set position already has its record when it is
    // looked up. The two fields are copied because the hook takes the hero module's message type.
    // A position below 1 is passed on as it is: props_index 2 with props_pos 0 asks the hook to
    // remove that entry.
    for (const module_jewel::PBTeamPropsIndexNotify& index : notify->props_index()) {
        module_hero::PBHeroPropsPos slot;
        slot.set_props_index(index.props_index().props_index());
        slot.set_props_pos(index.props_index().props_pos());
        core::callIfSet(hooks.onSetJewel, notify->team_pos(), slot);
    }
    // Posted once per notice, even one without entries, and only after both package and slots are
    // up to date, so that listeners read the new state.
    post(core::MsgID::JEWEL_CHANGE_REFRESH);
    items::callItemsSlot(items::itemsServices().dots.onBagChangeRefreshJewel);
}

// The notice goes first so that both hooks run on the updated package and slots. A reply without a
// notice still runs them.
void JewelReceive::onInlayJewel(protocol::MessageId, std::shared_ptr<module_jewel::PBMsgInlayJewelRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    ResolveJewelData(res->has_jewel_notify() ? &res->jewel_notify() : nullptr);
    core::callIfSet(jewelTeamHooks().onRefreshJewel);
    core::callIfSet(jewelTeamHooks().onUpdateJewelResonate);
}

// There is no resonance recheck here, since that hook announces a rise and a removal brings none:
// taking one of four jewels out leaves three entries, for which ownJewelResonanceLowest gives 0.
void JewelReceive::onRemoveJewel(protocol::MessageId, std::shared_ptr<module_jewel::PBMsgDemountJewelRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    ResolveJewelData(res->has_jewel_notify() ? &res->jewel_notify() : nullptr);
    core::callIfSet(jewelTeamHooks().onRefreshJewel);
}

void JewelReceive::OnComposeJewelRes(protocol::MessageId,
                                     std::shared_ptr<module_jewel::PBMsgComposeJewelRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    core::BundlePtr bundle = core::Bundle::create();
    // Shared as a pointer to const: listeners keep the reply alive without copying it and cannot
    // change it for one another.
    bundle->setValue("res", std::shared_ptr<const module_jewel::PBMsgComposeJewelRes>(res));
    post(core::MsgID::JEWEL_COMPOSE_RES, bundle);
    // The message above is posted either way; without a gained jewel there is no timer and no
    // popup.
    if (!res->has_jewel_props()) return;
    // Copied out of the reply, so the timer's callback owns its data and does not depend on the
    // reply living until it fires.
    module_props::PBPropsInfo gained = res->jewel_props();
    script::FTimer::addTimer(kComposeGainDelay, [gained] { showGained({gained}); });
}

// The shop screen opens here, on the reply, and not when the request is sent, so it has its list
// from the start.
void JewelReceive::OnJewelShopRes(protocol::MessageId, std::shared_ptr<module_jewel::PBMsgJewelShopRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("res", std::shared_ptr<const module_jewel::PBMsgJewelShopRes>(res));
    ui::PanelManager::Instance().ShowPopup("panels/JewelShopPopup", bundle);
}

// Changes no package and opens no popup itself; what follows a purchase is up to the listeners of
// the message.
void JewelReceive::OnJewelBuyRes(protocol::MessageId, std::shared_ptr<module_jewel::PBMsgJewelBuyRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("res", std::shared_ptr<const module_jewel::PBMsgJewelBuyRes>(res));
    post(core::MsgID::JEWEL_BUY_REFRESH, bundle);
}

void JewelReceive::JewelTransformRes(protocol::MessageId,
                                     std::shared_ptr<module_jewel::PBMsgJewelConvertRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    // The screen reads the code: only 0 plays the effect and resets it.
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("code", res->code());
    // Posted for every code despite its name, so a listener must read "code" before treating the
    // conversion as done.
    post(core::MsgID::JEWEL_TRANSFORM_SUCCESS, bundle);
    // Depends on the list alone, not on the code. An empty list opens no popup, and unlike the
    // compose reply there is no delay.
    if (res->has_drop_list() && res->drop_list().props_list_size() > 0)
        showGained({res->drop_list().props_list().begin(), res->drop_list().props_list().end()});
}

void installJewels() {
    // In each line below the message type, the id and the handler must belong together. The
    // compiler can match the handler to the type, but it cannot tell whether the id is the one
    // that carries that type.
    net::NetGameReceive::installHandlers(net::ReplyOwner::Jewels, [](net::NetManager& manager) {
        using namespace module_jewel;
        manager.Register<PBMsgComposeJewelRes>(ID_COMPOSE_JEWEL_RES, &JewelReceive::OnComposeJewelRes);
        manager.Register<PBMsgInlayJewelRes>(ID_INLAY_JEWEL_RES, &JewelReceive::onInlayJewel);
        manager.Register<PBMsgDemountJewelRes>(ID_DEMOUNT_JEWEL_RES, &JewelReceive::onRemoveJewel);
        manager.Register<PBMsgJewelShopRes>(ID_JEWEL_SHOP_LIST_RES, &JewelReceive::OnJewelShopRes);
        manager.Register<PBMsgJewelBuyRes>(ID_JEWEL_SHOP_BUY_RES, &JewelReceive::OnJewelBuyRes);
        manager.Register<PBMsgJewelConvertRes>(ID_JEWEL_CONVERT_RES, &JewelReceive::JewelTransformRes);
        manager.Register<module_hero::PBMsgWearKeepsakeRes>(module_hero::ID_WEAR_KEEPSAKE_RES,
                                                           &TokenReceive::onTokenWear);
        manager.Register<module_hero::PBMsgKeepsakeUpgradeRes>(module_hero::ID_UPGRADE_KEEPSAKE_RES,
                                                              &TokenReceive::onTokenUpgrade);
        manager.Register<module_hero::PBMsgKeepsakeRefineRes>(module_hero::ID_REFINE_KEEPSAKE_RES,
                                                             &TokenReceive::onTokenRefine);
        manager.Register<module_hero::PBMsgEnterEquipXiLianRes>(module_hero::ID_ENTER_EQUIP_XI_LIAN_RES,
                                                               &XiLianReceive::onEnterEquipXiLian);
        manager.Register<module_hero::PBMsgInlayEquipStoneRes>(module_hero::ID_INLAY_EQUIP_STONE_RES,
                                                              &XiLianReceive::onInlayEquipStone);
        manager.Register<module_hero::PBMsgXiLianEquipRes>(module_hero::ID_XI_LIAN_EQUIP_RES,
                                                          &XiLianReceive::onXiLianEquip);
        manager.Register<module_hero::PBMsgReplaceXiLianAttrRes>(module_hero::ID_REPLACE_XI_LIAN_ATTR_RES,
                                                                &XiLianReceive::onReplaceXiLianAttrEquip);
    });
    // The bundle of the entry is ignored: this entry leads to the same shop and tab whatever it is
    // given.
    items::ItemEntries::set(items::entry::GemShop, [](core::BundlePtr) {
        items::callItemsSlot(items::itemsServices().shopGetInfo, kCommonShop, kJewelTab);
    });
}

}  // namespace features::jewels

namespace {
// The constant is there only so that its initialiser runs at program start; nothing reads it. Each
// member of JewelTeamHooks has its row here, under the name of a module above this one, so a new
// hook needs a row too.
[[maybe_unused]] const bool kSlotsDeclared = core::declareAtFirstUse([] {
    core::SlotTable<features::jewels::JewelTeamHooks>("features::JewelTeamHooks",
                                                      &features::jewels::jewelTeamHooks)
        .slot("onSetJewel", "features/equipment", &features::jewels::JewelTeamHooks::onSetJewel)
        .slot("onUpdateJewelResonate", "features/equipment",
              &features::jewels::JewelTeamHooks::onUpdateJewelResonate)
        .slot("jewelPackPosAtTeamPos", "features/equipment",
              &features::jewels::JewelTeamHooks::jewelPackPosAtTeamPos)
        .slot("jewelCountAtTeamPos", "features/equipment",
              &features::jewels::JewelTeamHooks::jewelCountAtTeamPos)
        .slot("jewelEntriesAtTeamPos", "features/equipment",
              &features::jewels::JewelTeamHooks::jewelEntriesAtTeamPos)
        .slot("onRefreshJewel", "features/home", &features::jewels::JewelTeamHooks::onRefreshJewel)
        .slot("canInlayAtTeamPos", "features/home",
              &features::jewels::JewelTeamHooks::canInlayAtTeamPos)
        .slot("onSetToken", "features/equipment", &features::jewels::JewelTeamHooks::onSetToken)
        .slot("afterWearKeepsake", "features/home",
              &features::jewels::JewelTeamHooks::afterWearKeepsake)
        .slot("equipPackPosAtTeamPos", "features/equipment",
              &features::jewels::JewelTeamHooks::equipPackPosAtTeamPos)
        .slot("tokenPackPosAtTeamPos", "features/equipment",
              &features::jewels::JewelTeamHooks::tokenPackPosAtTeamPos)
        .slot("tokenUpgradeDot", "features/home",
              &features::jewels::JewelTeamHooks::tokenUpgradeDot)
        .slot("tokenRefineDot", "features/home", &features::jewels::JewelTeamHooks::tokenRefineDot)
        .declare();
});
// Back to its defaults with the rest of the layer (features::base::services().reset()).
[[maybe_unused]] const bool kFiledHooks = features::base::services().onReset(
    "features::JewelTeamHooks", [] { features::jewels::jewelTeamHooks() = {}; });
}  // namespace
