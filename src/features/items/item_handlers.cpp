/*
 * Turns the server's item messages into bag and player state, and then into messages, dot
 * refreshes and popups. Each handler passes its message through DataNullChecker before reading it.
 * The props notice takes the longest path: its entries are split between the player's souls and
 * the bag, both are updated, and only then are listeners told, so they find the finished state.
 * Item use has two replies: one opens the amount popup, whose callback sends the use request, and
 * the other releases the request guard and shows what was gained.
 */
#include "features/items/item_handlers.h"

#include <optional>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/player_data.h"
#include "app/session_handlers.h"
#include "config/other_config.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "features/items/amount_data.h"
#include "features/items/item_change_data.h"
#include "features/items/item_config.h"
#include "features/items/item_requests.h"
#include "features/items/items_services.h"
#include "features/items/pack_data.h"
#include "features/items/request_guard.h"
#include "net/net_game_receive.h"
#include "net/net_manager.h"
#include "net/net_services.h"

namespace features::items {

namespace {

constexpr int kUseAmountCap = 10;

void post(int32_t id, core::BundlePtr bundle = nullptr) {
    core::MsgManager::Instance().SendMsg(id, std::move(bundle));
}

}  // namespace

void installItemHandlers() {
    net::NetGameReceive::installHandlers(net::ReplyOwner::Items, [](net::NetManager& manager) {
        manager.Register<module_props::PBMsgPropsNotify>(module_props::ID_PROPS_NOTIFY,
                                                         &ItemReceive::onPropsNotify);
        manager.Register<module_hero::PBMsgUsePropsRes>(module_hero::ID_USE_PROPS_RES,
                                                        &ItemReceive::onGetItemList);
        manager.Register<module_hero::PBMsgUsePropsInfoRes>(module_hero::ID_USE_PROPS_INFO_RES,
                                                            &ItemReceive::onItemUseInfo);
        manager.Register<module_hero::PBMsgSellPropsRes>(module_hero::ID_SELL_PROPS_RES,
                                                         &ItemReceive::onStuffsell);
        manager.Register<module_hero::PBMsgPackSizeNotify>(module_hero::ID_PACK_SIZE_NOTIFY,
                                                           &ItemReceive::onPackSizeChange);
    });
    app::roleBaseServices().fillBag = [](const module_core::PBMsgRoleBaseInfoRes& res) {
        // An unset protobuf submessage reads as an empty default, so presence is checked at both
        // levels. This lets InitPackData tell "no list sent" (null) from a list that was sent but
        // is empty.
        const bool hasList = res.has_props_pack() && res.props_pack().has_player_pack_();
        PackData::Instance().InitPackData(
            hasList ? &res.props_pack().player_pack_().grid_list() : nullptr);
    };
    // The bag and the request guards belong to one login; clearing them here keeps old items and
    // held guards out of the next session.
    app::addLogoutHook("bag", app::LogoutStage::Always, [] {
        PackData::clearInstance();
        RequestGuard::clearInstance();
    });
}

// Chooses the popup by whether list is given, not by what it holds: a present but empty list still
// opens the award popup with both lists. With null, the entries of realList alone go to the plain
// gain popup.
void showGainProps(const module_drop::PBDropList* list, const module_drop::PBDropList& realList) {
    core::BundlePtr bundle = core::Bundle::create();
    if (list != nullptr) {
        bundle->setValue("list", *list);
        bundle->setValue("reallist", realList);
        net::netServices().showPopup("panels/partner/AwardHeroPopup", bundle);
        return;
    }
    std::vector<module_props::PBPropsInfo> props(realList.props_list().begin(),
                                                 realList.props_list().end());
    bundle->setValue("props", std::move(props));
    net::netServices().showPopup("panels/GainPropPopup", bundle);
}

// Works in three passes whose order matters: sort the entries, change the state, then notify.
// Posting from inside the first loop would let a listener read a half-applied notice.
void ItemReceive::onPropsNotify(protocol::MessageId,
                                std::shared_ptr<module_props::PBMsgPropsNotify> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    // 1. Read the notice without touching it: the grid kinds seen, the soul entries (they belong
    // to the player state) apart from the bag's, which go into a copy of the notice that the
    // bag and the later "res" bundle see.
    bool equip = false, waken = false, keepsake = false, jewel = false, props = false;
    // These point into res, which stays alive and unmodified for the whole handler, so they remain
    // valid through the later passes.
    std::vector<const module_props::PBMsgPropsNotifyInfo*> souls;
    // Copying the whole notice and then emptying its list keeps the notice's other fields in the
    // copy.
    auto bagNotice = std::make_shared<module_props::PBMsgPropsNotify>(*res);
    bagNotice->clear_props_list();
    for (const module_props::PBMsgPropsNotifyInfo& entry : res->props_list()) {
        // An entry without props info sets no kind flag, but it is still routed to the souls or
        // the bag below.
        if (entry.has_props() && entry.props().has_props() &&
            entry.props().props().has_props_info()) {
            switch (entry.props().props().props_info().props_type()) {
                case module_props::DROP_TYPE_WAKEN_EQUIP: waken = true; break;
                case module_props::DROP_TYPE_KEEPSAKE: keepsake = true; break;
                case module_props::DROP_TYPE_JEWEL: jewel = true; break;
                case module_props::DROP_TYPE_EQUIP: equip = true; break;
                case module_props::DROP_TYPE_PROPS: props = true; break;
                default: break;
            }
        }
        if (entry.pack_type() == module_define::E_HERO_SOUL_PACK) {
            souls.push_back(&entry);
        } else {
            *bagNotice->add_props_list() = entry;
        }
    }

    // 2. Apply the whole notice in one step: the souls to the player state, the rest to the bag.
    app::PlayerData& player = app::PlayerData::Instance();
    for (const module_props::PBMsgPropsNotifyInfo* entry : souls) {
        const int pos = entry->props().pos();
        // Erasing first serves both cases: a delete for position 7 leaves it empty, while any
        // other type puts the new record there. If two entries name the same position, the later
        // one wins.
        player.soulPackage.erase(pos);
        if (entry->type() != module_define::E_NOTIFY_DELETE) player.soulPackage[pos] = entry->props();
    }
    std::optional<std::vector<ItemChangeData>> changes =
        PackData::Instance().applyNotice(bagNotice->props_list());

    // 3. Tell: each soul added or changed, the bag's changes, the dots, then the notice itself.
    BagDotHooks& dots = itemsServices().dots;
    for (const module_props::PBMsgPropsNotifyInfo* entry : souls) {
        if (entry->type() != module_define::E_NOTIFY_DELETE) post(core::MsgID::SOUL_BAG_UPDATE);
        // Runs for deleted souls too, unlike the message above, since losing souls also changes
        // the soul state.
        callItemsSlot(dots.setSoulCombine);
    }
    // An empty optional means there are no bag changes to post; the dot refreshes below run
    // regardless.
    if (changes) PackData::postChanges(std::move(*changes));

    callItemsSlot(dots.calcBagDotStatus);
    callItemsSlot(dots.calExpBook);
    // The argument tells the hook whether this notice held at least one soul entry, deletes
    // included.
    callItemsSlot(dots.onRefreshAll, !souls.empty());
    // The flags collapse repeats: three equip entries and one jewel cause one equip refresh and
    // one jewel refresh.
    if (equip) callItemsSlot(dots.onBagChangeRefresh);
    if (waken) post(core::MsgID::AWKENEQUIP_NOTIFY);
    if (keepsake) callItemsSlot(dots.onBagChangeRefershToken);
    if (jewel) callItemsSlot(dots.onBagChangeRefreshJewel);
    if (props) post(core::MsgID::PACK_TRAINITEM);

    core::BundlePtr bundle = core::Bundle::create();
    // Shared ownership lets a receiver keep the notice after this handler returns. Soul entries
    // are absent from it.
    bundle->setValue("res", std::shared_ptr<const module_props::PBMsgPropsNotify>(bagNotice));
    post(core::MsgID::YUANXIAO_LANTERN_EXCHANGE_DROP, bundle);
}

void ItemReceive::onGetItemList(protocol::MessageId,
                                std::shared_ptr<module_hero::PBMsgUsePropsRes> res) {
    // Released before the null check, so that a reply without usable data doesn't leave item use
    // blocked.
    RequestGuard::Instance().release(RequestGuard::kItemUse);
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    showGainProps(res->has_props_list() ? &res->props_list() : nullptr, res->real_props_list());
}

void ItemReceive::onItemUseInfo(protocol::MessageId,
                                std::shared_ptr<module_hero::PBMsgUsePropsInfoRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    GridPtr grid = PackData::Instance().GetPropByPos(res->pack_pos());
    // The position may hold nothing by the time the reply arrives; then no popup opens.
    if (!grid) return;
    const module_props::PBPropsInfo& info = grid->props().props_info();
    AmountData data;
    data.realNum = res->real_use_num();
    data.propId = info.props_info_id();
    data.propType = info.props_type();
    data.propNum = info.props_num();
    // The server's own maximum is not trusted as the cap: at most ten at a time.
    data.maxMax = kUseAmountCap;

    auto others = config::ProtoManager::Instance().getProto<config::OtherConfig>();
    auto other = others ? others->getOtherData(data.propId) : nullptr;
    // The related item's id comes from this record, so without it the popup is not shown. A
    // missing item record further down only leaves the name in the tip empty.
    if (!other) return;
    data.relatedId = other->related;
    data.relatedType = data.propType;
    data.relatedNum = PackData::Instance().GetPropNumById(other->related, true);
    data.btnTitle = core::LanguageUtil::Get("Select_Amount_Use");
    std::string name;
    auto items = config::ProtoManager::Instance().getProto<ItemConfig>();
    if (auto record = items ? items->getItemConfigData(data.propId) : nullptr) {
        name = record->ItemName;
    }
    data.tip = core::LanguageUtil::Get("Select_Amount_Tip_Use", {name});
    const int pos = grid->pos();
    // Captures the position by value, so the callback doesn't depend on the grid or the reply
    // still existing when the player confirms.
    data.selected = [pos](int amount) { ItemRequests::ItemUse(pos, amount); };

    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("UseData", std::move(data));
    net::netServices().showPopup("panels/SelectAmountPopup", bundle);
}

void ItemReceive::onStuffsell(protocol::MessageId,
                              std::shared_ptr<module_hero::PBMsgSellPropsRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    core::BundlePtr bundle = core::Bundle::create();
    // With an empty drop list the message is still posted, but its bundle has no "silver" key, so
    // listeners must allow for its absence.
    if (res->drop_list().props_list_size() > 0) {
        bundle->setValue("silver", res->drop_list().props_list(0).props_num());
    }
    post(core::MsgID::EQUIP_SELL, bundle);
}

void ItemReceive::onPackSizeChange(protocol::MessageId,
                                   std::shared_ptr<module_hero::PBMsgPackSizeNotify> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    // The new limit is stored before the message goes out, so a listener that reads bagLimit gets
    // the current value.
    app::PlayerData::Instance().bagLimit = res->pack_size();
    post(core::MsgID::REFRESH_PACK_LIMIT);
}

}  // namespace features::items
