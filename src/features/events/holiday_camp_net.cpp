/*
 * Takes the replies of both holiday modules into the shared cache and then tells the screens.
 * Requests leave through the event_request functions; each reply comes back to a static handler of
 * CampReceive, which gets its names and ids from a traits struct, copies the protobuf records into
 * plain structs and stores them in that event's cache. The cache is written before a message is
 * posted, so listeners read the new values. The info reply posts no message and opens the holiday
 * panel instead. The HolidayEvent tables near the end offer the cache, requests and message ids as
 * one record per event.
 */
#include "features/events/holiday_camp_net.h"

#include "core/bundle.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/log.h"
#include "features/events/event_handlers.h"
#include "features/events/holiday_data.h"
#include "features/events/holiday_requests.h"
#include "net/net_manager.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_dumpling.pb.h"
#include "protocol/module_snowman.pb.h"
#include "ui/framework/panel_manager.h"

namespace features::events {

namespace {

namespace ms = module_snowman;
namespace md = module_dumpling;
using core::MsgID;

// Both events open this same panel, and the panel change passes nothing that tells which event's
// reply caused it.
constexpr const char* kHolidayPanel = "panels/christmas/ChristmasPanel";

// The names that differ between the twin modules.
struct SnowTraits {
    using InfoRes = ms::PBMsgSnowInfoRes;
    using UsePropsRes = ms::PBMsgSnowmanUsepropsRes;
    using RankRes = ms::PBMsgSnowmanRankInfoRes;
    using SelectRes = ms::PBMsgSelectSnowmanRes;
    using RefreshNotify = ms::PBMsgSnowmanRefreshNotify;
    static constexpr int32_t kInfoRes = ms::ID_S2C_SNOWMAN_INFO_RES;
    static constexpr int32_t kUsePropsRes = ms::ID_S2C_SNOWMAN_USE_PROPS_RES;
    static constexpr int32_t kRankRes = ms::ID_S2C_SNOWMAN_RANK_INFO_RES;
    static constexpr int32_t kSelectRes = ms::ID_S2C_SNOWMAN_SELECT_SNOWMAN_RES;
    // The constant is spelled C2S, yet install() registers it as an incoming message.
    static constexpr int32_t kRefresh = ms::ID_C2S_SNOWMAN_REFRESH_NOTIFY;
    static HolidayActiveData& data() { return snowManActiveData(); }
    static const HolidayEvent& event() { return snowmanEvent(); }
    static int32_t suggest(const InfoRes& r) { return r.suggest_snowman(); }
    // A template because several message types carry the id: the self info, a camp, the rank reply
    // and a rank list.
    template <typename C> static int32_t campId(const C& c) { return c.snowman_id(); }
    // Returns a reference into the message, so it may be used only while that message lives.
    static const auto& camps(const ms::PBCSnowmanActiveInfo& a) { return a.snowman_list(); }
};

// Has to offer the same member names as SnowTraits, because CampReceive and the converters below
// reach the protobuf types only through them.
struct DumplingTraits {
    using InfoRes = md::PBMsgDumplingInfoRes;
    using UsePropsRes = md::PBMsgDumplingUsepropsRes;
    using RankRes = md::PBMsgDumplingRankInfoRes;
    using SelectRes = md::PBMsgSelectDumplingRes;
    using RefreshNotify = md::PBMsgDumplingRefreshNotify;
    static constexpr int32_t kInfoRes = md::ID_S2C_DUMPLING_INFO_RES;
    static constexpr int32_t kUsePropsRes = md::ID_S2C_DUMPLING_USE_PROPS_RES;
    static constexpr int32_t kRankRes = md::ID_S2C_DUMPLING_RANK_INFO_RES;
    static constexpr int32_t kSelectRes = md::ID_S2C_SELECT_DUMPLING_RES;
    static constexpr int32_t kRefresh = md::ID_C2S_DUMPLING_REFRESH_NOTIFY;
    static HolidayActiveData& data() { return dumplingActiveData(); }
    static const HolidayEvent& event() { return dumplingEvent(); }
    static int32_t suggest(const InfoRes& r) { return r.suggest_dumpling(); }
    template <typename C> static int32_t campId(const C& c) { return c.dumpling_id(); }
    static const auto& camps(const md::PBCDumplingActiveInfo& a) { return a.dumpling_list(); }
};

// The caller passes the has_ flag because protobuf hands out a default instance for an absent
// submessage. Without the flag, an absent record would look like a player with camp 0 and zero
// contribution and would overwrite the cached one.
template <typename Traits, typename Info>
std::optional<HolidaySelfInfo> selfOf(bool present, const Info& info) {
    if (!present) return std::nullopt;
    // The values follow the field order of HolidaySelfInfo. All five are int32_t, so a swapped
    // pair would still compile.
    return HolidaySelfInfo{Traits::campId(info), info.contribution(), info.decontribution(),
                           info.contribution_rank(), info.decontribution_rank()};
}

// Works like selfOf: an absent record becomes nullopt, which InitActiveInfo logs and ignores,
// keeping the earlier camps.
template <typename Traits, typename Info>
std::optional<HolidayActiveInfo> activeOf(bool present, const Info& info) {
    if (!present) return std::nullopt;
    HolidayActiveInfo out;
    out.end_time = info.end_time();
    out.loop = info.loop();
    for (const auto& camp : Traits::camps(info)) {
        // The buff list starts empty and is filled by the next loop, before the camp is moved into
        // the result.
        HolidayCamp c{Traits::campId(camp), camp.progress(), camp.max_progress(), {}};
        for (const auto& buff : camp.buff_list()) c.buff_list.push_back({buff.buff_id(), buff.num()});
        out.camps.push_back(std::move(c));
    }
    return out;
}

// Keeps the entries in the order the server sent them; an empty list gives an empty vector, which
// then replaces the cached one.
template <typename List>
std::vector<HolidayRankItem> itemsOf(const List& list) {
    std::vector<HolidayRankItem> items;
    for (const auto& item : list.rank()) items.push_back({item.name(), item.value()});
    return items;
}

// Has no state of its own. Every handler tests its reply pointer before reading it, and only
// onInfo carries on after a null one.
template <typename Traits>
struct CampReceive {
    // The panel opens even when the reply is null; it then shows whatever the cache already held.
    static void onInfo(protocol::MessageId, std::shared_ptr<typename Traits::InfoRes> res) {
        HolidayActiveData& d = Traits::data();
        if (!res) {
            engine::Log::error("snow info is null!");
        } else {
            // Self info must be stored before SetSuggest, which looks at the cached camp. With
            // campId 0 a suggestion of 2 is kept as 2; with campId 1 it becomes 0. If the reply
            // has no self info, the camp cached earlier decides.
            d.InitSelfInfo(selfOf<Traits>(res->has_self_info(), res->self_info()));
            d.InitActiveInfo(activeOf<Traits>(res->has_active_info(), res->active_info()));
            d.SetSuggest(Traits::suggest(*res));
        }
        ui::PanelManager::Instance().ChangePanel(kHolidayPanel);
    }

    static void onUseProps(protocol::MessageId, std::shared_ptr<typename Traits::UsePropsRes> res) {
        if (!res) {
            engine::Log::error("the res is null!");
            return;
        }
        HolidayActiveData& d = Traits::data();
        d.InitActiveInfo(activeOf<Traits>(res->has_active_info(), res->active_info()));
        d.InitSelfInfo(selfOf<Traits>(res->has_self_info(), res->self_info()));
        // Stored before the messages go out, since the cooldown message carries no bundle and its
        // listeners have to take the value from the cache.
        d.PropUseCD = res->cd_time();
        auto bundle = core::Bundle::create();
        // Listeners get the whole reply under "res" as a pointer to const. The reply type differs
        // between the two events, so a reader has to ask for the one that belongs to its event.
        bundle->setValue("res", std::shared_ptr<const typename Traits::UsePropsRes>(res));
        core::MsgManager::Instance().SendMsg(Traits::event().dataRefreshMsg, bundle);
        core::MsgManager::Instance().SendMsg(Traits::event().propCdMsg);
        // The gain display comes last, after the screens have been told of the new state. It
        // depends only on the drop list being present, not on its length.
        if (res->has_drop_list()) showGain(res->drop_list());
    }

    // Unlike onRefresh, this reply holds one list and leaves the activity info and the player's
    // own ranks untouched.
    static void onRank(protocol::MessageId, std::shared_ptr<typename Traits::RankRes> res) {
        if (!res) {
            engine::Log::error("the res is null!");
            return;
        }
        if (!res->has_rank()) {
            engine::Log::error("rank list is null!");
        } else {
            // Keyed by the reply's own camp and type, not those inside the list.
            Traits::data().StoreRankList(Traits::campId(*res), res->rank_type(),
                                         itemsOf(res->rank()));
        }
        // Sent also when the reply had no list. Listeners then find the earlier list under that
        // key, or none if it was never stored.
        core::MsgManager::Instance().SendMsg(Traits::event().rankListMsg);
    }

    // The player's choice enters the cache here, through the reply's self info, and not when the
    // request is sent.
    static void onSelect(protocol::MessageId, std::shared_ptr<typename Traits::SelectRes> res) {
        if (!res) {
            engine::Log::error("the res is null!");
            return;
        }
        HolidayActiveData& d = Traits::data();
        d.InitActiveInfo(activeOf<Traits>(res->has_active_info(), res->active_info()));
        d.InitSelfInfo(selfOf<Traits>(res->has_self_info(), res->self_info()));
        core::MsgManager::Instance().SendMsg(Traits::event().selectMsg);
        // An award that is present but has no props shows nothing.
        if (res->has_award() && res->award().props_list_size() > 0) showGain(res->award());
    }

    // Handles a push that can bring lists for several camps and types at once. Lists that it does
    // not name stay cached as they were.
    static void onRefresh(protocol::MessageId, std::shared_ptr<typename Traits::RefreshNotify> res) {
        if (!res) {
            engine::Log::error("the res is null!");
            return;
        }
        HolidayActiveData& d = Traits::data();
        d.InitActiveInfo(activeOf<Traits>(res->has_active_info(), res->active_info()));
        // Each list carries its own camp and type here.
        for (const auto& list : res->ranks())
            d.StoreRankList(Traits::campId(list), list.rank_type(), itemsOf(list));
        // Changes only the two ranks; the player's camp and contribution amounts stay as last
        // received.
        d.SetOwnRanks(res->contrib_rank(), res->decontrib_rank());
        // Only the rank message is posted. New camp progress shows in ActiveInfoVersion, which
        // InitActiveInfo raises when it accepts a record.
        core::MsgManager::Instance().SendMsg(Traits::event().rankListMsg);
    }

    // Each id is paired with the message type its handler takes; the traits keep id and type side
    // by side so that the pairs match.
    static void install(net::NetManager& manager) {
        manager.Register<typename Traits::InfoRes>(Traits::kInfoRes, &onInfo);
        manager.Register<typename Traits::UsePropsRes>(Traits::kUsePropsRes, &onUseProps);
        manager.Register<typename Traits::RankRes>(Traits::kRankRes, &onRank);
        manager.Register<typename Traits::SelectRes>(Traits::kSelectRes, &onSelect);
        manager.Register<typename Traits::RefreshNotify>(Traits::kRefresh, &onRefresh);
    }
};

net::NetManager& netManager() { return net::NetManager::Instance(); }

}  // namespace

namespace event_request {

// The returned bool is the one from SendPbNetMessage. The outcome of using the prop arrives
// separately, in onUseProps.
bool GetSnowmanUsepropsReq(int32_t pos) {
    ms::PBMsgSnowmanUsePropsReq req;
    req.set_props_pos(pos);
    return netManager().SendPbNetMessage(ms::ID_C2S_SNOWMAN_USE_PROPS_REQ, req);
}
// The type is kRankContribution (1) or kRankDecontribution (2). The answer is filed under the camp
// and type written in the reply, not under these arguments.
bool GetSnowmanRankInfoReq(int32_t type, int32_t snowmanId) {
    ms::PBMsgSnowmanRankInfoReq req;
    req.set_rank_type(type);
    req.set_snowman_id(snowmanId);
    return netManager().SendPbNetMessage(ms::ID_C2S_SNOWMAN_RANK_INFO_REQ, req);
}
// Leaves the cache alone, so SelfInfo() still reports the old camp until onSelect has run.
bool SelectSnowmanReq(int32_t id) {
    ms::PBMsgSelectSnowmanReq req;
    req.set_snowman_id(id);
    return netManager().SendPbNetMessage(ms::ID_C2S_SNOWMAN_SELECT_SNOWMAN_REQ, req);
}
// Sends an empty message and does not clear the cached event data.
bool ChristmasQuitReq() {
    return netManager().SendPbNetMessage(ms::ID_C2S_SNOWMAN_QUIT_REQ, ms::PBMsgSnowmanQuitReq{});
}
// The dumpling requests keep the signatures of their snowman twins so that both fit the same
// function pointers in HolidayEvent.
bool GetDumplingUsepropsReq(int32_t pos) {
    md::PBMsgDumplingUsePropsReq req;
    req.set_props_pos(pos);
    return netManager().SendPbNetMessage(md::ID_C2S_DUMPLING_USE_PROPS_REQ, req);
}
bool GetDumplingRankInfoReq(int32_t type, int32_t dumplingId) {
    md::PBMsgDumplingRankInfoReq req;
    req.set_rank_type(type);
    req.set_dumpling_id(dumplingId);
    return netManager().SendPbNetMessage(md::ID_C2S_DUMPLING_RANK_INFO_REQ, req);
}
bool SelectDumplingReq(int32_t id) {
    md::PBMsgSelectDumplingReq req;
    req.set_dumpling_id(id);
    return netManager().SendPbNetMessage(md::ID_C2S_SELECT_DUMPLING_REQ, req);
}
bool ChristmasDumplingQuitReq() {
    return netManager().SendPbNetMessage(md::ID_C2S_DUMPLING_QUIT_REQ, md::PBMsgDumplingQuitReq{});
}

}  // namespace event_request

// Filled by position, so the order must follow the fields of HolidayEvent; the five message ids
// are all int32_t and a swap would go unnoticed. The table holds the address of the cache
// accessor, not of the cache, and is built on the first call, so it does not depend on the order
// of static initialisation.
const HolidayEvent& snowmanEvent() {
    static const HolidayEvent event{60,
                                    &snowManActiveData,
                                    &event_request::GetSnowInfoReq,
                                    &event_request::GetSnowmanUsepropsReq,
                                    &event_request::GetSnowmanRankInfoReq,
                                    &event_request::SelectSnowmanReq,
                                    &event_request::ChristmasQuitReq,
                                    MsgID::SNOWMAN_DATA_REFRESH,
                                    MsgID::SNOWMAN_RANKLIST_RES,
                                    MsgID::SNOWMAN_SELECT_RES,
                                    MsgID::SNOWMAN_FACE_CHANGE,
                                    MsgID::SNOWMAN_PROP_CD,
                                    ""};
    return event;
}

// Same layout as the snowman table. Here the suffix turns a screen's text key "X" into "X_Jiaozi".
const HolidayEvent& dumplingEvent() {
    static const HolidayEvent event{71,
                                    &dumplingActiveData,
                                    &event_request::GetDumplingInfoReq,
                                    &event_request::GetDumplingUsepropsReq,
                                    &event_request::GetDumplingRankInfoReq,
                                    &event_request::SelectDumplingReq,
                                    &event_request::ChristmasDumplingQuitReq,
                                    MsgID::DUMPLING_DATA_REFRESH,
                                    MsgID::DUMPLING_RANKLIST_RES,
                                    MsgID::DUMPLING_SELECT_RES,
                                    MsgID::DUMPLING_FACE_CHANGE,
                                    MsgID::DUMPLING_PROP_CD,
                                    "_Jiaozi"};
    return event;
}

// Compares with the ids in the tables, so each id is written in one place. 60 gives the snowman
// table, 71 the dumpling one and 65 null, which callers must test for. A returned pointer stays
// valid, as the tables are static.
const HolidayEvent* holidayEventOf(int32_t activeId) {
    if (activeId == snowmanEvent().activeId) return &snowmanEvent();
    if (activeId == dumplingEvent().activeId) return &dumplingEvent();
    return nullptr;
}

// These two calls instantiate the template for each event; a traits struct lacking a name that a
// handler uses fails to compile here.
void RegisterSnowman(net::NetManager& manager) { CampReceive<SnowTraits>::install(manager); }
void RegisterDumpling(net::NetManager& manager) { CampReceive<DumplingTraits>::install(manager); }

}  // namespace features::events
