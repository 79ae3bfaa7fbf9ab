/*
 * Sends the arena's requests and turns the server's replies into messages for the screens. Request
 * methods fill a protocol message and send it without waiting; the answer arrives later at a
 * registered handler, which drops a null reply and then posts a message, usually with the reply in
 * a bundle, or opens a popup. Entering the arena has an extra step: a pending entry listens for
 * the reply or a refusal and then removes its own listeners. Fight reports and log ids are also
 * stored in the shared player data before the screens are told.
 */
#include "features/pvp/arena/arena_net.h"

#include <algorithm>

#include "app/player_data.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/log.h"
#include "features/pvp/reply_bundles.h"
#include "net/net_game_receive.h"
#include "net/net_manager.h"
#include "net/reply_table.h"
#include "net/send_request.h"
#include "protocol/module_arena.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_fight.pb.h"
#include "ui/framework/panel_manager.h"

namespace features::pvp {

namespace {

namespace ma = module_arena;

using pvp_replies::bundleWith;
using pvp_replies::post;

// Whether a refusal answers the entry request: the error notice is posted while its request is
// still the awaited one. A refusal of some other request leaves the entry waiting for its
// reply; a lost connection (no bundle) ends it, as that reply will not come.
bool refusesEntry(const core::BundlePtr& bundle) {
    // A lost connection has no bundle to inspect and must be tested first.
    if (!bundle) return true;
    const auto& awaited = net::NetManager::Instance().awaited();
    return awaited && awaited->GetProtocolId() == ma::ID_ENTER_ARENA_REQ;
}

}  // namespace

// ---- requests ----

void ArenaRequest::EnterArena() { ArenaEntry::EnterPanel(false); }

void ArenaRequest::Get10RankInfo() { net::sendRequest(ma::ID_GET_10_RANK_INFO_REQ, ma::PBMsgGet10RankInfoReq{}); }

// Sends the role together with its rank; the reply comes back through OnGet10HeroInfo.
void ArenaRequest::Get10HeroInfo(const ma::PBArenaRole& role, int rank) {
    ma::PBMsgGet10HeroInfoReq request;
    request.set_rank(rank);
    *request.mutable_role() = role;
    net::sendRequest(ma::ID_GET_10_HERO_INFO_REQ, request);
}

// The fight type arrives as a plain int and is cast to the protocol's enum without a range check,
// so callers pass a value of that enum. The whole opponent record is copied into the request along
// with the rank.
void ArenaRequest::ArenaFightReq(int fightType, const ma::PBArenaRole& arenaRole, int arenaRank) {
    ma::PBMsgArenaFightReq request;
    request.set_fight_type(static_cast<ma::E_ARENA_FIGHT_TYPE>(fightType));
    *request.mutable_arena_role() = arenaRole;
    request.set_arena_rank(arenaRank);
    net::sendRequest(ma::ID_ARENA_FIGHT_REQ, request);
}

void ArenaRequest::ArenaFightLog() { net::sendRequest(ma::ID_ARENA_FIGHT_LOG_REQ, ma::PBMsgArenaFightLogReq{}); }

// The only request here that uses the fight module's message and the core module's id. Its reply
// comes to OnArenaReplayer, which stores the report before announcing it.
void ArenaRequest::ArenaReplayer(std::int64_t battleId, int battleType) {
    module_fight::PBMsgC2SLoadFightReport request;
    request.set_report_id(battleId);
    request.set_battle_type(battleType);
    net::sendRequest(module_core::ID_C2S_LOAD_FIGHT_REPORT, request);
}

// Asks for the price only; BuyArenaToken makes the purchase, with the same type value.
void ArenaRequest::BuyArenaTokenInfo(int type) {
    ma::PBMsgBuyArenaTokenInfoReq request;
    request.set_type(static_cast<ma::E_ARENA_FIGHT_TYPE>(type));
    net::sendRequest(ma::ID_BUY_ARENA_TOKEN_INFO_REQ, request);
}

// First half of clearing the waiting time: asks what the given seconds cost. ArenaCDClear then
// sends an amount of gold to carry it out.
void ArenaRequest::ArenaCDConsume(int seconds) {
    ma::PBArenaClearCDConsumeReq request;
    request.set_cd_sec(seconds);
    net::sendRequest(ma::ID_ARENA_CLEAR_CD_CONSUME_REQ, request);
}

void ArenaRequest::ArenaCDClear(int consume) {
    ma::PBArenaClearCDReq request;
    request.set_gold(consume);
    net::sendRequest(ma::ID_ARENA_CLEAR_CD_REQ, request);
}

void ArenaRequest::BuyArenaToken(int type) {
    ma::PBMsgBuyArenaTokenReq request;
    request.set_type(static_cast<ma::E_ARENA_FIGHT_TYPE>(type));
    net::sendRequest(ma::ID_BUY_ARENA_TOKEN_REQ, request);
}

void ArenaRequest::ArenaRefresh() { net::sendRequest(ma::ID_ARENA_REFRESH_REQ, ma::PBMsgArenaRefreshReq{}); }

// ---- the entry handshake ----

void ArenaEntry::EnterPanel(bool /*isShop*/) {
    net::sendRequest(ma::ID_ENTER_ARENA_REQ, ma::PBMsgEnterArenaReq{});
    ArenaEntry& entry = Instance();
    // Each call sends a request, but a handshake already under way is kept, so repeated calls do
    // not stack up listeners. Should two replies come, the first ends the handshake and the second
    // goes through the direct path in OnEnterArena.
    if (!entry.m_pending) entry.begin();
}

// Registers two listeners, one for success and one for refusal; whichever fires first calls clear
// and removes both.
void ArenaEntry::begin() {
    m_pending = true;
    core::MsgManager& bus = core::MsgManager::Instance();
    // The handle is a singleton: holders of a cleared instance keep it alive through the
    // shared ownership, so the callbacks capture the instance they belong to.
    std::weak_ptr<ArenaEntry> self = sharedInstance();
    m_subs += bus.subscribe(
        core::MsgID::PANELENTER_ARENA,
        [self](int32_t, const core::BundlePtr& bundle) {
            auto entry = self.lock();
            if (!entry) return;
            // An own reference keeps the bundle alive while the panel changes, whatever happens to
            // the one the message bus holds.
            const core::BundlePtr message = bundle;
            openOrRefill(message);
            entry->clear();  // last: it ends this registration
        },
        nullptr, "ArenaPanelHandle");
    m_subs += bus.subscribe(
        core::MsgID::ON_SERVER_ERROR,
        [self](int32_t, const core::BundlePtr& bundle) {
            // The error message is shared by all requests, so notices about others are passed over
            // and the entry goes on waiting.
            if (!refusesEntry(bundle)) return;
            if (auto entry = self.lock()) entry->clear();
        },
        nullptr, "ArenaPanelHandle");
}

// The flag is reset before the subscriptions go, since dropping them may destroy the callback that
// is running. Calling it with nothing pending does no harm.
void ArenaEntry::clear() {
    m_pending = false;
    m_subs.reset();
}

void ArenaEntry::openOrRefill(const core::BundlePtr& bundle) {
    // A missing bundle or a missing key counts as not being a shop entry.
    const bool isShop = bundle && bundle->contains("isShop") && bundle->getValue<bool>("isShop");
    ui::PanelManager& panels = ui::PanelManager::Instance();
    // Three cases: from another scene the arena is opened with the bundle; if it is already the
    // current scene it gets a message to fill itself anew, without being rebuilt; a shop entry in
    // that scene does nothing.
    if (panels.GetCurrentScenePath() != kArenaPanel) {
        panels.ChangePanel(kArenaPanel, bundle);
    } else if (!isShop) {
        post(core::MsgID::ARENA_INITIALIZE, bundle);
    }
}

// ---- replies ----

void ArenaReceive::OnEnterArena(protocol::MessageId, std::shared_ptr<ma::PBMsgEnterArenaRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    core::BundlePtr bundle = bundleWith("arenaRes", std::move(res));
    // Replies from the server are never shop entries, so an arena that is already open is always
    // refilled by them.
    bundle->setValue("isShop", false);
    // While the handshake is pending the reply goes over the bus, where the listener from begin
    // opens the arena and cleans up. Opening it here as well would handle the same reply twice.
    if (ArenaEntry::Instance().pending()) {
        post(core::MsgID::PANELENTER_ARENA, bundle);
    } else {
        // No handle waits (a refusal of another request ended it): the reply opens the arena.
        ArenaEntry::openOrRefill(bundle);
    }
}

void ArenaReceive::OnGet10RankInfo(protocol::MessageId,
                                   std::shared_ptr<ma::PBMsgGet10RankInfoRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    post(core::MsgID::ARENA_TOP10_INFO, bundleWith("rank10Info", std::move(res)));
}

void ArenaReceive::OnGet10HeroInfo(protocol::MessageId,
                                   std::shared_ptr<ma::PBMsgGet10HeroInfoRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    post(core::MsgID::ARENA_TOP10_HERO_INFO, bundleWith("rank10HeroInfo", std::move(res)));
}

// Stores the report under its id first and posts the reply afterwards, so a listener can already
// find the report in the player data.
void ArenaReceive::OnArenaFight(protocol::MessageId, std::shared_ptr<ma::PBMsgArenaFightRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    if (res->has_fight_report()) {
        // The report is copied into its own shared object, which makes the stored one independent
        // of the reply's lifetime.
        app::PlayerData::Instance().AddFightEndReport(
            res->fight_report().report_id(),
            std::make_shared<const module_fight::PBFightEndReport>(res->fight_report().report()));
    } else {
        engine::Log::warning("arena fight reply without a report");
    }
    // Posted even without a report, so the listeners learn of the reply in either case. The
    // pointer is moved away here, hence this comes last.
    post(core::MsgID::ARENA_FIGHT_RES, bundleWith("res", std::move(res)));
}

void ArenaReceive::OnCDConsume(protocol::MessageId,
                               std::shared_ptr<ma::PBArenaClearCDConsumeRes> res) {
    if (!res) return;
    post(core::MsgID::ARENA_CD_CONSUME_REFRESH, bundleWith("res", std::move(res)));
}

// The reply's content is not passed on; its arrival alone is the signal that the clearing went
// through.
void ArenaReceive::OnCDClear(protocol::MessageId, std::shared_ptr<ma::PBArenaClearCDRes> res) {
    if (!res) return;
    post(core::MsgID::ARENA_CLEAR_CD);
}

// Collects the log ids in the order of their first appearance: 7, 9, 7 gives 7, 9. The search is
// linear for every line, which suits a short log.
std::vector<std::int64_t> ArenaReceive::logIds(const ma::PBMsgArenaFightLogRes& res) {
    std::vector<std::int64_t> ids;
    for (const ma::PBArenaFightLog2& line : res.battle_log().log_list()) {
        if (std::find(ids.begin(), ids.end(), line.log_id()) == ids.end())
            ids.push_back(line.log_id());
    }
    return ids;
}

void ArenaReceive::OnArenaFightLog(protocol::MessageId,
                                   std::shared_ptr<ma::PBMsgArenaFightLogRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    // The ids are stored before the popup opens, so it can rely on them from the start. They must
    // also be read before the reply is moved into the bundle.
    app::PlayerData::Instance().SetFightReportIds(logIds(*res));
    ui::PanelManager::Instance().ShowPopup(kArenaReportPopup,
                                           bundleWith("arenaFightLog", std::move(res)));
}

void ArenaReceive::OnArenaReplayer(protocol::MessageId,
                                   std::shared_ptr<module_fight::PBMsgS2CLoadFightReport> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    // Same order as for a fresh fight: a copy goes into the player data under the report id, then
    // the message goes out with the whole reply.
    app::PlayerData::Instance().AddFightEndReport(
        res->report_id(), std::make_shared<const module_fight::PBFightEndReport>(res->report()));
    post(core::MsgID::ARENA_REPLAYER, bundleWith("fightReport", std::move(res)));
}

void ArenaReceive::OnArenaRefresh(protocol::MessageId,
                                  std::shared_ptr<ma::PBMsgArenaRefreshRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    post(core::MsgID::ARENA_REFRESH, bundleWith("arenaRefresh", std::move(res)));
}

void ArenaReceive::OnBuyArenaTokenInfo(protocol::MessageId,
                                       std::shared_ptr<ma::PBMsgBuyArenaTokenInfoRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    post(core::MsgID::ARENA_TOKEN_PRICE, bundleWith("tokenInfo", std::move(res)));
}

// Only announces that the tokens have changed; the message has no bundle, so listeners must get
// the new count elsewhere.
void ArenaReceive::OnBuyArenaToken(protocol::MessageId,
                                   std::shared_ptr<ma::PBMsgBuyArenaTokenRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    post(core::MsgID::ARENA_TOKEN_REFRESH);
}

// Links each reply id to its message type and handler under the Pvp owner. The type given to
// Register has to be the one the handler takes, and a new reply needs a line here as well as its
// handler.
void installArenaHandlers() {
    net::NetGameReceive::installHandlers(net::ReplyOwner::Pvp, [](net::NetManager& m) {
        using R = ArenaReceive;
        m.Register<ma::PBMsgEnterArenaRes>(ma::ID_ENTER_ARENA_RES, &R::OnEnterArena);
        m.Register<ma::PBMsgGet10RankInfoRes>(ma::ID_GET_10_RANK_INFO_RES, &R::OnGet10RankInfo);
        m.Register<ma::PBMsgGet10HeroInfoRes>(ma::ID_GET_10_HERO_INFO_RES, &R::OnGet10HeroInfo);
        m.Register<ma::PBMsgArenaFightRes>(ma::ID_ARENA_FIGHT_RES, &R::OnArenaFight);
        m.Register<ma::PBArenaClearCDConsumeRes>(ma::ID_ARENA_CLEAR_CD_CONSUME_RES,
                                                 &R::OnCDConsume);
        m.Register<ma::PBArenaClearCDRes>(ma::ID_ARENA_CLEAR_CD_RES, &R::OnCDClear);
        m.Register<ma::PBMsgArenaFightLogRes>(ma::ID_ARENA_FIGHT_LOG_RES, &R::OnArenaFightLog);
        // The one entry with types and ids from outside the arena module, matching the request in
        // ArenaReplayer.
        m.Register<module_fight::PBMsgS2CLoadFightReport>(module_core::ID_S2C_LOAD_FIGHT_REPORT,
                                                          &R::OnArenaReplayer);
        m.Register<ma::PBMsgArenaRefreshRes>(ma::ID_ARENA_REFRESH_RES, &R::OnArenaRefresh);
        m.Register<ma::PBMsgBuyArenaTokenInfoRes>(ma::ID_BUY_ARENA_TOKEN_INFO_RES,
                                                  &R::OnBuyArenaTokenInfo);
        m.Register<ma::PBMsgBuyArenaTokenRes>(ma::ID_BUY_ARENA_TOKEN_RES, &R::OnBuyArenaToken);
    });
}

}  // namespace features::pvp
