/*
 * Turns the server's replies for the local and the cross-server tournament into popups, toasts,
 * messages and manager state, and hooks both tournaments into the rest of the game. A reply
 * handler checks its message, packs it into a bundle and passes it to a popup or to the
 * tournament's manager. The bundles share ownership of the reply, so lists inside it can be shown
 * without copying them. installGuildMatch ties it together: it registers the reply groups, then
 * sets the home entries, the route taken when a replay ends, the guild screen's hooks and the
 * logout clearing.
 */
#include "features/guildmatch/match_handlers.h"

#include "features/items/item_navigation.h"

#include "app/app_state.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/log.h"
#include "features/battle/fight_data.h"
#include "features/guild/guild_services.h"
#include "features/guildmatch/match_manager.h"
#include "features/guildmatch/match_paths.h"
#include "features/guildmatch/match_requests.h"
#include "features/guildmatch/match_bid.h"
#include "features/guildmatch/match_reports.h"
#include "features/guildmatch/match_final.h"
#include "features/guildmatch/match_integral.h"
#include "features/guildmatch/match_members.h"
#include "features/guildmatch/match_room.h"
#include "features/guildmatch/match_team_views.h"
#include "net/net_game_receive.h"
#include "net/net_manager.h"
#include "protocol/module_guild_match.pb.h"
#include "protocol/module_rank.pb.h"
#include "protocol/pb_ggm.pb.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"

namespace features::guildmatch {

namespace {

namespace gm = module_guild_match;
namespace ggm = pb_ggm;
using protocol::MessageId;

// Bundle keys, spelled as the screens read them ("Res" and "res" both occur).
constexpr const char* kRes = "Res";
// The report lists of both tournaments travel under this lower-case key, while the match list,
// room and member replies use the capitalised one. Swapping the two leaves a screen looking up a
// key that is not there.
constexpr const char* kResLower = "res";
// Shared by the opening of the bid rank panel and its later refresh, so the panel finds its record
// in the same place both times.
constexpr const char* kRankList = "RankList";

// Wraps one reply for a screen. With the default match type of 0 the bundle gets no type key at
// all, so a reader that needs the tournament must be given a nonzero type.
template <typename T>
core::BundlePtr bundleOf(const char* key, std::shared_ptr<T> value, int matchType = 0) {
    core::BundlePtr bundle = core::Bundle::create();
    // Stored as a pointer to const because the readers ask for exactly that type: the integral
    // panel, for instance, fetches a shared_ptr<const PBMsgMatchListRes>.
    bundle->setValue(key, std::shared_ptr<const T>(std::move(value)));
    if (matchType != 0) bundle->setValue(kGuildMatchTypeKey, matchType);
    return bundle;
}

// Builds the bid rank record from either tournament's list message; a template works because both
// messages use the same field names. The counts are copied, while the ranking stays inside the
// reply, which `owner` keeps alive. An unset material message reads as the protobuf default, so
// its count and item id come out as 0.
template <typename List>
std::shared_ptr<GuildMatchRankList> rankRecord(const std::shared_ptr<const void>& owner,
                                               const List& list) {
    auto record = std::make_shared<GuildMatchRankList>();
    // The aliasing constructor points at the ranking inside the reply but shares ownership of the
    // whole reply. A pointer made from the address alone would try to delete part of a message.
    record->rank = std::shared_ptr<const module_rank::PBS2CRankList>(owner, &list.rank());
    record->curGuildMaterials = list.cur_guild_materials().props_num();
    record->bidGuildMaterials = list.bid_guild_materials().props_num();
    // Separates a reply that left the material out from one that reports a count of 0, since the
    // copied count is 0 in both cases.
    record->hasCurGuildMaterials = list.has_cur_guild_materials();
    record->materialPropId = list.cur_guild_materials().props_info_id();
    record->isCanBid = list.is_can_bid();
    return record;
}

// Opens the bid rank panel through the given tournament's manager. Both tournaments use the same
// panel path, so the type key tells the panel which one it is serving.
void showRankList(MatchManagerBase& manager, std::shared_ptr<GuildMatchRankList> record) {
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue(kRankList, std::shared_ptr<const GuildMatchRankList>(std::move(record)));
    bundle->setValue(kGuildMatchTypeKey, manager.matchKind());
    manager.ShowPopup(match_paths::kBidRankPanel, bundle);
}

// Opens the bid popup for either tournament. The two replies hold their material lists in
// differently named fields, so the caller passes the list itself and only its element type has to
// agree.
template <typename Materials>
void showBidPopup(MatchManagerBase& manager, const module_props::PBPropsInfo& current, const Materials& list) {
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("CurrentMaterial", current);
    // Copied into a vector of its own, so the popup's list does not depend on the reply staying
    // alive.
    bundle->setValue("MaterialList", std::vector<module_props::PBPropsInfo>(list.begin(), list.end()));
    bundle->setValue(kGuildMatchTypeKey, manager.matchKind());
    manager.ShowPopup(match_paths::kBidPopup, bundle);
}

// Confirms a bid with a toast naming the amount the server returned, then keeps that amount in the
// manager as the last selection. Both tournaments' bid replies end here before they ask for the
// ranking again.
void bidAccepted(MatchManagerBase& manager, int materials) {
    ui::PanelManager::Instance().ShowToast(ui::ToastData(
        core::LanguageUtil::Get("GuildMatch_BidPopup_Success", {std::to_string(materials)}), 1.0f));
    manager.LastSelectMaterials = materials;
}

// Goes straight to the panel manager instead of through a tournament's manager, which is why the
// callers must put the match type into the bundle themselves.
void openRolePopup(const std::string& path, const core::BundlePtr& bundle) {
    ui::PanelManager::Instance().ShowPopup(path, bundle);
}

// Bundles a role list for the line-up popups. The list is an aliasing pointer into the reply, so
// `owner` must be the message that contains `list`. Unlike bundleOf, the match type is written
// unconditionally, because the array and order popups are shared by both tournaments.
template <typename RoleList>
core::BundlePtr roleBundle(const std::shared_ptr<const void>& owner, const RoleList& list,
                           int matchType) {
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("RoleList", std::shared_ptr<const RoleList>(owner, &list));
    bundle->setValue(kGuildMatchTypeKey, matchType);
    return bundle;
}

// Looking the singleton up at each call lets the reply handlers capture nothing, so none of them
// holds a manager pointer of its own.
GuildMatchManager& local() { return GuildMatchManager::Instance(); }
GuildGlobalMatchManager& global() { return GuildGlobalMatchManager::Instance(); }

}  // namespace

// Registers the local tournament's replies. Missing data is met in three ways: the status reply
// falls back to zeros, the two bid lists log an error and stop, and the other handlers that use
// their reply leave when DataNullChecker rejects it.
void GuildMatchReceive::RegisterGuildMatch(net::NetManager& manager) {
    manager.Register<gm::PBMsgGetGuildMatchStatRes>(
        gm::ID_GET_GUILD_MATCH_STAT_RES, [](MessageId, std::shared_ptr<gm::PBMsgGetGuildMatchStatRes> res) {
            // A missing status is still passed on, as all zeros, so the manager's enter step runs
            // for this reply too instead of being skipped.
            if (!res) {
                local().GuildMatchEnter(0, 0, 0, 0);
                return;
            }
            local().GuildMatchEnter(res->match_fight_version(), res->round_num(), res->match_stat(),
                                    res->match_type());
        });
    manager.Register<gm::PBMsgGuildMatchBidListRes>(
        gm::ID_GUILD_MATCH_BID_LIST_RES, [](MessageId, std::shared_ptr<gm::PBMsgGuildMatchBidListRes> res) {
            // The has_ check matters because protobuf returns a default object for an unset bid
            // list. Without it an incomplete reply would open a panel with an empty ranking.
            if (!res || !res->has_bid_list()) {
                engine::Log::error("PBMsgGuildMatchBidListRes has null");
                return;
            }
            showRankList(local(), rankRecord(res, res->bid_list()));
        });
    manager.Register<gm::PBMsgGuildMatchBidInfoRes>(
        gm::ID_GUILD_MATCH_BID_INFO_RES, [](MessageId, std::shared_ptr<gm::PBMsgGuildMatchBidInfoRes> res) {
            if (!net::NetGameReceive::DataNullChecker(res)) return;
            showBidPopup(local(), res->cur_guild_materials(), res->bid_materials_list());
        });
    manager.Register<gm::PBMsgGuildMatchBidRes>(
        gm::ID_GUILD_MATCH_BID_RES, [](MessageId, std::shared_ptr<gm::PBMsgGuildMatchBidRes> res) {
            if (!net::NetGameReceive::DataNullChecker(res)) return;
            bidAccepted(local(), res->guild_materials());
            // The ranking on screen dates from before the bid, so the list is requested again once
            // the server has accepted it.
            GuildMatchRequests::GuildMatchBidListRefresh();
        });
    manager.Register<gm::PBMsgGuildMatchRefreshBidListRes>(
        gm::ID_GUILD_MATCH_REFRESH_BID_LIST_RES,
        [](MessageId, std::shared_ptr<gm::PBMsgGuildMatchRefreshBidListRes> res) {
            if (!res || !res->has_list()) {
                engine::Log::error("PBMsgGuildMatchRefreshBidListRes has null");
                return;
            }
            // Unlike the first bid list, a refresh never opens the panel. If the player closed it
            // while the request was under way, the reply is dropped.
            MatchScreens& screens = matchScreens();
            if (!screens.isOpen(match_paths::kBidRankPanel)) return;
            // Only the ranking is sent here, without the match type that showRankList adds, so the
            // panel has to keep the type it was opened with.
            core::BundlePtr bundle = core::Bundle::create();
            bundle->setValue(kRankList,
                             std::shared_ptr<const GuildMatchRankList>(rankRecord(res, res->list())));
            screens.refresh(match_paths::kBidRankPanel, bundle);
        });
    manager.Register<gm::PBMsgMatchListRes>(
        gm::ID_GUILD_MATCH_LIST_RES, [](MessageId, std::shared_ptr<gm::PBMsgMatchListRes> res) {
            if (!net::NetGameReceive::DataNullChecker(res)) return;
            // Set before the popup opens, so the time of the next round is already in the manager
            // when the panel draws itself.
            local().NextRoundTime = res->next_cd();
            // The panel is chosen by the manager's current match type, not by anything in the
            // reply. A daily match opens the score list and every other type the bracket, so
            // MatchType must be up to date before this reply arrives.
            local().ShowPopup(local().MatchType == GuildMatchManager::E_GUILD_DAILY_MATCH
                                  ? match_paths::kIntegralPanel
                                  : match_paths::kFinalPanel,
                              bundleOf(kRes, res));
        });
    manager.Register<gm::PBMsgEnterGuildMatchFightRes>(
        gm::ID_ENTER_GUILD_MATCH_FIGHT_RES,
        [](MessageId, std::shared_ptr<gm::PBMsgEnterGuildMatchFightRes> res) {
            if (!net::NetGameReceive::DataNullChecker(res)) return;
            local().ShowPopup(match_paths::kMatchPopup, bundleOf(kRes, res));
        });
    manager.Register<gm::PBMsgGuildMatchReportByFightNumRes>(
        gm::ID_GUILD_MATCH_REPORT_BY_FIGHT_NUM_RES,
        [](MessageId, std::shared_ptr<gm::PBMsgGuildMatchReportByFightNumRes> res) {
            if (!net::NetGameReceive::DataNullChecker(res)) return;
            // The reply carries just the id of a report; the manager starts the fight from it, and
            // no popup is opened here.
            local().GuildEnterFight(res->report_id());
        });
    manager.Register<gm::PBGuildMatchReportListRes>(
        gm::ID_GUILD_MATCH_REPORT_LIST_RES, [](MessageId, std::shared_ptr<gm::PBGuildMatchReportListRes> res) {
            if (!net::NetGameReceive::DataNullChecker(res)) return;
            local().ShowPopup(match_paths::kReportPopup, bundleOf(kResLower, res));
        });
    manager.Register<gm::PBMsgGuildMatchInspireRes>(
        gm::ID_GUILD_MATCH_INSPIRE_RES, [](MessageId, std::shared_ptr<gm::PBMsgGuildMatchInspireRes> res) {
            if (!net::NetGameReceive::DataNullChecker(res)) return;
            // Sent as a message instead of a popup, so whichever screen is listening can update
            // itself in place.
            core::MsgManager::Instance().SendMsg(core::MsgID::GUILD_MATCH_INSPIRE, bundleOf(kRes, res));
        });
    manager.Register<gm::PBMsgMemberInfoRes>(
        gm::ID_GUILD_MATCH_MEMBER_INFO_RES, [](MessageId, std::shared_ptr<gm::PBMsgMemberInfoRes> res) {
            if (!net::NetGameReceive::DataNullChecker(res)) return;
            local().ShowPopup(match_paths::kMemberInfoPopup, bundleOf(kRes, res));
        });
    manager.Register<gm::PBMsgSelectGuildMemberInfoRes>(
        gm::ID_SELECT_GUILD_MEMBER_INFO_RES,
        [](MessageId, std::shared_ptr<gm::PBMsgSelectGuildMemberInfoRes> res) {
            if (!net::NetGameReceive::DataNullChecker(res)) return;
            // The cross-server group opens this same popup path with `Global`; the type in the
            // bundle is what keeps the two uses apart.
            openRolePopup(match_paths::kArrayChangePopup, roleBundle(res, res->role_list(), Normal));
        });
    manager.Register<gm::PBMsgSelectGuildMemberRes>(
        gm::ID_SELECT_GUILD_MEMBER_RES, [](MessageId, std::shared_ptr<gm::PBMsgSelectGuildMemberRes> res) {
            if (!net::NetGameReceive::DataNullChecker(res)) return;
            // A changed line-up makes both the tournament state and the open room out of date, so
            // both are requested again. Room indices start at 0, hence the test with >= 0: room 0
            // is reloaded too, and a negative id skips the request.
            local().GuildMatchGetInfo("");
            if (local().CurrentRoomId >= 0)
                GuildMatchRequests::GuildMatchGetFightInfo(local().CurrentRoomId);
        });
    manager.Register<gm::PBMsgGuildMatchSetSquareInfoRes>(
        gm::ID_GUILD_MATCH_SET_SQUARE_INFO_RES,
        [](MessageId, std::shared_ptr<gm::PBMsgGuildMatchSetSquareInfoRes> res) {
            if (!net::NetGameReceive::DataNullChecker(res)) return;
            core::BundlePtr bundle = roleBundle(res, res->role_list(), Normal);
            // Points into the same reply as the role list. Each pointer shares ownership of the
            // message, so either can outlive the other.
            bundle->setValue("Consume", std::shared_ptr<const module_drop::PBConsume>(res, &res->consume()));
            openRolePopup(match_paths::kOrderChangePopup, bundle);
        });
    // The reply is accepted without any action: it changes no state here and opens nothing.
    manager.Register<gm::PBMsgGuildMatchSetSquareRes>(
        gm::ID_GUILD_MATCH_SET_SQUARE_RES, [](MessageId, std::shared_ptr<gm::PBMsgGuildMatchSetSquareRes>) {});
}

// The cross-server counterpart of the local group, working on pb_ggm messages and the global
// manager. It has no handler that refreshes an open bid rank panel, so after a bid the full
// bidding list is requested instead. The status reply and the member info reply need extra steps
// before they fit the shared code.
void GuildMatchReceive::RegisterGuildGlobalMatch(net::NetManager& manager) {
    // Named by both groups; registered by the local group first, so this stays unused.
    manager.Register<gm::PBMsgGuildMatchInspireRes>(
        gm::ID_GUILD_MATCH_INSPIRE_RES, [](MessageId, std::shared_ptr<gm::PBMsgGuildMatchInspireRes> res) {
            if (!net::NetGameReceive::DataNullChecker(res)) return;
            core::MsgManager::Instance().SendMsg(core::MsgID::GUILD_MATCH_INSPIRE, bundleOf(kRes, res));
        });
    manager.Register<ggm::PBS2CMsgStatRes>(
        ggm::ID_S2C_STAT_RES, [](MessageId, std::shared_ptr<ggm::PBS2CMsgStatRes> res) {
            // The manager is told separately whether a status came at all. With no status the
            // default message supplies zeros, and the flag tells that apart from a real status
            // whose fields are 0.
            const bool present = res && res->has_stat();
            const ggm::PBCStat stat = present ? res->stat() : ggm::PBCStat();
            global().GuildGlobalMatchEnter(present, stat.match_version(), stat.fight_num(), stat.stat(),
                                           stat.match_type());
        });
    manager.Register<ggm::PBS2CMsgBiddingListRes>(
        ggm::ID_S2C_BIDDING_LIST_RES, [](MessageId, std::shared_ptr<ggm::PBS2CMsgBiddingListRes> res) {
            if (!res || !res->has_bidding_list()) {
                engine::Log::error("PBS2CMsgBiddingListRes has null");
                return;
            }
            showRankList(global(), rankRecord(res, res->bidding_list()));
        });
    manager.Register<ggm::PBS2CMsgBiddingInfoRes>(
        ggm::ID_S2C_BIDDING_INFO_RES, [](MessageId, std::shared_ptr<ggm::PBS2CMsgBiddingInfoRes> res) {
            if (!net::NetGameReceive::DataNullChecker(res)) return;
            showBidPopup(global(), res->cur_guild_materials(), res->guild_material());
        });
    manager.Register<ggm::PBC2SMsgBiddingRes>(
        ggm::ID_S2C_BIDDING_RES, [](MessageId, std::shared_ptr<ggm::PBC2SMsgBiddingRes> res) {
            if (!net::NetGameReceive::DataNullChecker(res)) return;
            bidAccepted(global(), res->guild_materials());
            GuildGlobalMatchRequests::GuildGlobalMatchGetBidList();
        });
    manager.Register<ggm::PBS2CMsgMatchGroupListRes>(
        ggm::ID_S2C_MATCH_GROUP_LIST_RES, [](MessageId, std::shared_ptr<ggm::PBS2CMsgMatchGroupListRes> res) {
            if (!net::NetGameReceive::DataNullChecker(res)) return;
            // The score stage opens the list of pairings and any other match type the knockout
            // bracket, again judged by the manager's state and not by the reply.
            global().ShowPopup(global().MatchType == GuildGlobalMatchManager::E_MATCH_TYPE_SCORE
                                   ? match_paths::kGlobalIntegralPanel
                                   : match_paths::kGlobalFinalPanel,
                               bundleOf(kRes, res));
        });
    manager.Register<ggm::PBS2CMsgMatchGroupInfoRes>(
        ggm::ID_S2C_MATCH_GROUP_INFO_RES, [](MessageId, std::shared_ptr<ggm::PBS2CMsgMatchGroupInfoRes> res) {
            if (!net::NetGameReceive::DataNullChecker(res)) return;
            global().ShowPopup(match_paths::kGlobalMatchPopup, bundleOf(kRes, res));
        });
    manager.Register<ggm::PBS2CMsgMemberInfoRes>(
        ggm::ID_S2C_MEMBER_INFO_RES, [](MessageId, std::shared_ptr<ggm::PBS2CMsgMemberInfoRes> res) {
            if (!net::NetGameReceive::DataNullChecker(res)) return;
            // Repacks the cross-server reply as the local member info message, so both member
            // popups are handed the same type. The group index becomes the match index and each
            // role is copied, which leaves the new message independent of the reply. A field added
            // to the local message must be filled here too before the cross-server popup can show
            // it.
            auto info = std::make_shared<gm::PBMsgMemberInfoRes>();
            info->set_guild_id(res->guild_id());
            info->set_guild_match_index(res->match_group_idx());
            for (const auto& role : res->role_display()) *info->add_role_display() = role;
            global().ShowPopup(match_paths::kGlobalMemberInfoPopup, bundleOf(kRes, info));
        });
    manager.Register<ggm::PBS2CNewestFightReportRes>(
        ggm::ID_S2C_NEWEST_FIGHT_REPORT_RES, [](MessageId, std::shared_ptr<ggm::PBS2CNewestFightReportRes> res) {
            if (!net::NetGameReceive::DataNullChecker(res)) return;
            global().GuildEnterFight(res->newest_report_id());
        });
    manager.Register<ggm::PBS2CMsgGetGuildMemberInfoRes>(
        ggm::ID_S2C_GET_GUILD_MEMBER_INFO_RES,
        [](MessageId, std::shared_ptr<ggm::PBS2CMsgGetGuildMemberInfoRes> res) {
            if (!net::NetGameReceive::DataNullChecker(res)) return;
            openRolePopup(match_paths::kArrayChangePopup, roleBundle(res, res->role_list(), Global));
        });
    manager.Register<ggm::PBS2CMsgSetMemberRes>(
        ggm::ID_S2C_SET_MEMBER_RES, [](MessageId, std::shared_ptr<ggm::PBS2CMsgSetMemberRes> res) {
            if (!net::NetGameReceive::DataNullChecker(res)) return;
            // Same double reload as after a local line-up change, except that a cross-server room
            // is identified by match type and room index together, so the request needs both.
            global().GuildGlobalMatchGetInfo("");
            if (global().CurrentRoomId >= 0)
                GuildGlobalMatchRequests::GuildGlobalMatchGetFightInfo(global().MatchType,
                                                                       global().CurrentRoomId);
        });
    manager.Register<ggm::PBS2CMsgSetOrderInfoRes>(
        ggm::ID_S2C_SET_ORDER_INFO_RES, [](MessageId, std::shared_ptr<ggm::PBS2CMsgSetOrderInfoRes> res) {
            if (!net::NetGameReceive::DataNullChecker(res)) return;
            core::BundlePtr bundle = roleBundle(res, res->role_list(), Global);
            bundle->setValue("Consume", std::shared_ptr<const module_drop::PBConsume>(res, &res->consume()));
            openRolePopup(match_paths::kOrderChangePopup, bundle);
        });
    manager.Register<ggm::PBS2CMsgSetOrderRes>(
        ggm::ID_S2C_SET_ORDER_RES, [](MessageId, std::shared_ptr<ggm::PBS2CMsgSetOrderRes>) {});
    manager.Register<ggm::PBS2CMsgReportListRes>(
        ggm::ID_S2C_REPORT_LIST_RES, [](MessageId, std::shared_ptr<ggm::PBS2CMsgReportListRes> res) {
            if (!net::NetGameReceive::DataNullChecker(res)) return;
            global().ShowPopup(match_paths::kGlobalReportPopup, bundleOf(kResLower, res));
        });
}

// Does the wiring for both tournaments in one call. The local replies are registered before the
// cross-server ones, and the two calls must stay in that order because both groups name the
// inspiration reply.
void installGuildMatch() {
    net::NetGameReceive::installHandlers(net::ReplyOwner::GuildMatch, [](net::NetManager& manager) {
        GuildMatchReceive::RegisterGuildMatch(manager);
        GuildMatchReceive::RegisterGuildGlobalMatch(manager);
    });
    // The home's timed icons of the two tournaments open them from the PvP hub.
    features::items::ItemEntries::set(features::items::entry::GuildMatch, [](core::BundlePtr) {
        local().GuildMatchGetInfo("panels/PvpPanel");
    });
    features::items::ItemEntries::set(
        features::items::entry::GuildGlobalMatch,
        [](core::BundlePtr) { global().GuildGlobalMatchGetInfo("panels/PvpPanel"); });
    // Every end of a match replay re-synchronises the tournament the battle served and shows
    // the result popup, whose close leaves the battle and clears the replay flag. Without a
    // report to show, the flags clear and the battle is left at once, so a replay left any other
    // way never keeps a room from replaying its next round.
    battle::FightData::Instance().setEndRoute(
        battle::FightData::GuildMatch, [](const battle::FightData::EndContext& ctx) {
            // A battle that ends without a bundle gets type 0, the value bundleOf treats as
            // carrying no type.
            const int type = ctx.bundle ? ctx.bundle->getValue<int>(kGuildMatchTypeKey) : 0;
            if (type == Normal) local().GuildMatchGetInfo("");
            if (type == Global) global().GuildGlobalMatchGetInfo("");
            // Showing the popup counts as success only if the panel manager returns a panel. A
            // report whose popup fails to open therefore falls through to the same clean-up as a
            // battle without a report.
            if (ctx.bundle && ctx.bundle->contains("endReport") &&
                ui::PanelManager::Instance().ShowPopup(match_paths::kResultPopup, ctx.bundle) != nullptr)
                return;
            // Both flags are cleared whatever the type, since the bundle that names the tournament
            // may be missing. This comes before the battle is left, so no code run by the exit
            // still sees a replay in progress.
            local().Fighting = false;
            global().Fighting = false;
            battle::postFightEndNow();
        });
    guild::GuildServices& guild = guild::guildServices();
    guild.enterMatch = [](const std::string& source) { local().GuildMatchGetInfo(source); };
    guild.enterGlobalMatch = [](const std::string& source) {
        global().GuildGlobalMatchGetInfo(source);
    };
    // Evaluated at each call, so the guild code sees the tournament's present state and not the
    // one at install time.
    guild.localMatchOpen = [] { return local().IsOpen(); };
    // The managers are singletons and outlive a login. Without this step the next account would
    // start with the previous one's match state.
    app::addLogoutHook("guild matches", app::LogoutStage::Caches, [] {
        GuildMatchManager::Instance().Clear(true);
        GuildGlobalMatchManager::Instance().Clear(true);
    });
}

// Gathers the component registrations of the tournament's screens, each defined beside its own
// components. A new group of screens needs its call added here, or its components stay unknown to
// the engine by name.
void registerGuildMatchComponents() {
    registerMatchTeamComponents();
    registerMatchRoomComponents();
    registerMatchBidComponents();
    registerMatchMemberComponents();
    registerMatchIntegralComponents();
    registerMatchFinalComponents();
    registerMatchReportComponents();
}

}  // namespace features::guildmatch
