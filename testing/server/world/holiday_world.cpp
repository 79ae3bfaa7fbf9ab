/*
 * Runs two twin camp events, snowman and dumpling, with one set of rules. An account belongs to
 * one of the two by its name, and requests for the other are refused as closed. Each handler
 * checks the event, parses the request through that event's traits, then locks m_mutex and works
 * on the event's camps and member records. Choosing a camp must come before using props; a use
 * moves a camp's progress, the member's totals and the ranks, and is told to the other players of
 * the event online. Places and rank lists are computed afresh from the member records whenever a
 * reply needs them.
 */
#include "testing/server/world/holiday_world.h"

#include <algorithm>
#include <optional>

#include "engine/log.h"
#include "protocol/err_code.pb.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_dumpling.pb.h"
#include "protocol/module_props.pb.h"
#include "protocol/module_snowman.pb.h"
#include "testing/server/test_server.h"

namespace testserver {

namespace {

namespace ms = module_snowman;
namespace md = module_dumpling;
namespace ec = err_code;

// The rank types as the requests and the rank lists carry them; onRank() refuses other values.
constexpr std::int32_t kRankContribution = 1;
constexpr std::int32_t kRankDestruction = 2;
constexpr std::int32_t kSelectAward = 2;  // own-camp props for choosing the suggested camp
// Limits the rows sent in a rank list, not the places: a player in place 25 is still told 25.
constexpr std::size_t kRankRows = 20;

// The fixture players of each camp: name, contribution, destruction.
struct FixturePlayer {
    // Matched against the camp id asked for in rank(). A value of 0 keeps the player off that
    // list, so Lady Rui has a contribution place but no destruction place.
    std::int32_t camp;
    const char* name;
    std::int32_t contribution;
    std::int32_t decontribution;
};
constexpr FixturePlayer kFixturePlayers[] = {
    {1, "Lady Mei", 120, 30}, {1, "Lady Rui", 80, 0}, {2, "Lady Jin", 150, 20}, {2, "Lady Wan", 60, 50}};

// The codes of one event's refusals.
struct Codes {
    // Both tables below fill these fields by position, so a field added or moved here needs the
    // same change in each table, or refusals would carry the wrong code.
    std::int32_t unknownProps, unknownTarget, unknownPropsType, unknownCamp, noCamp, alreadyCamp,
        unknownRankType, closed, finished, cooldown;
};
constexpr Codes kSnowmanCodes{ec::ERR_SNOWMAN_UNKNOWN_PROPS,        ec::ERR_SNOWMAN_UNKNOWN_TARGET,
                              ec::ERR_SNOWMAN_UNKNOWN_PROPS_TYPE,   ec::ERR_SNOWMAN_UNKNOWN_SNOWMAN_ID,
                              ec::ERR_SNOWMAN_NOT_SELECT_SNOWMAN,   ec::ERR_SNOWMAN_ALREADY_SELECT_SNOWMAN,
                              ec::ERR_SNOWMAN_UNKNOWN_RANK_TYPE,    ec::ERR_SNOWMAN_ACTIVITY_CLOSED,
                              ec::ERR_SNOWMAN_FINISHED,             ec::ERR_SNOWMAN_CD_LIMIT};
constexpr Codes kDumplingCodes{ec::ERR_DUMPLING_UNKNOWN_PROPS,       ec::ERR_DUMPLING_UNKNOWN_TARGET,
                               ec::ERR_DUMPLING_UNKNOWN_PROPS_TYPE,  ec::ERR_DUMPLING_UNKNOWN_DUMPLING_ID,
                               ec::ERR_DUMPLING_NOT_SELECT_DUMPLING, ec::ERR_DUMPLING_ALREADY_SELECT_DUMPLING,
                               ec::ERR_DUMPLING_UNKNOWN_RANK_TYPE,   ec::ERR_DUMPLING_ACTIVITY_CLOSED,
                               ec::ERR_DUMPLING_FINISHED,            ec::ERR_DUMPLING_CD_LIMIT};
// An event id other than the dumpling one gets the snowman codes.
const Codes& codesOf(std::int32_t event) { return event == kDumplingActivity ? kDumplingCodes : kSnowmanCodes; }

// The names that differ between the twin modules.
struct SnowTraits {
    using InfoReq = ms::PBMsgSnowInfoReq;
    using InfoRes = ms::PBMsgSnowInfoRes;
    using UseReq = ms::PBMsgSnowmanUsePropsReq;
    using UseRes = ms::PBMsgSnowmanUsepropsRes;
    using RankReq = ms::PBMsgSnowmanRankInfoReq;
    using RankRes = ms::PBMsgSnowmanRankInfoRes;
    using SelectReq = ms::PBMsgSelectSnowmanReq;
    using SelectRes = ms::PBMsgSelectSnowmanRes;
    using Refresh = ms::PBMsgSnowmanRefreshNotify;
    using ActiveInfo = ms::PBCSnowmanActiveInfo;
    using SelfInfo = ms::PBCSnowmanSelfInfo;
    using RankList = ms::PBCSnowmanRankList;
    // The templates below take everything specific to an event from its traits. DumplingTraits
    // must offer the same names, since each handler compiles its generic lambda once for each of
    // the two.
    static constexpr std::int32_t kEvent = kSnowmanActivity;
    // The refresh id bears C2S in its name, yet it is the server that sends this notice, from
    // onUseProps().
    static constexpr protocol::MessageId kInfoReq = ms::ID_C2S_SNOWMAN_INFO_REQ, kInfoRes = ms::ID_S2C_SNOWMAN_INFO_RES,
                                         kUseReq = ms::ID_C2S_SNOWMAN_USE_PROPS_REQ,
                                         kUseRes = ms::ID_S2C_SNOWMAN_USE_PROPS_RES,
                                         kRankReq = ms::ID_C2S_SNOWMAN_RANK_INFO_REQ,
                                         kRankRes = ms::ID_S2C_SNOWMAN_RANK_INFO_RES,
                                         kSelectReq = ms::ID_C2S_SNOWMAN_SELECT_SNOWMAN_REQ,
                                         kSelectRes = ms::ID_S2C_SNOWMAN_SELECT_SNOWMAN_RES,
                                         kQuitReq = ms::ID_C2S_SNOWMAN_QUIT_REQ,
                                         kRefresh = ms::ID_C2S_SNOWMAN_REFRESH_NOTIFY;
    static auto* addCamp(ActiveInfo& a) { return a.add_snowman_list(); }
    // A template because camps, self info, rank replies and rank lists are different message types
    // that share the camp id field.
    template <typename M> static void setCamp(M& m, std::int32_t id) { m.set_snowman_id(id); }
    // Reads the camp from the select request and from the rank request.
    template <typename M> static std::int32_t campOf(const M& m) { return m.snowman_id(); }
    static void setSuggest(InfoRes& r, std::int32_t id) { r.set_suggest_snowman(id); }
    static void setTarget(UseRes& r, std::int32_t id) { r.set_target_snowman_id(id); }
};

// Mirrors SnowTraits name for name; a member added to one belongs in the other too.
struct DumplingTraits {
    using InfoReq = md::PBMsgDumplingInfoReq;
    using InfoRes = md::PBMsgDumplingInfoRes;
    using UseReq = md::PBMsgDumplingUsePropsReq;
    using UseRes = md::PBMsgDumplingUsepropsRes;
    using RankReq = md::PBMsgDumplingRankInfoReq;
    using RankRes = md::PBMsgDumplingRankInfoRes;
    using SelectReq = md::PBMsgSelectDumplingReq;
    using SelectRes = md::PBMsgSelectDumplingRes;
    using Refresh = md::PBMsgDumplingRefreshNotify;
    using ActiveInfo = md::PBCDumplingActiveInfo;
    using SelfInfo = md::PBCDumplingSelfInfo;
    using RankList = md::PBCDumplingRankList;
    static constexpr std::int32_t kEvent = kDumplingActivity;
    static constexpr protocol::MessageId kInfoReq = md::ID_C2S_DUMPLING_INFO_REQ,
                                         kInfoRes = md::ID_S2C_DUMPLING_INFO_RES,
                                         kUseReq = md::ID_C2S_DUMPLING_USE_PROPS_REQ,
                                         kUseRes = md::ID_S2C_DUMPLING_USE_PROPS_RES,
                                         kRankReq = md::ID_C2S_DUMPLING_RANK_INFO_REQ,
                                         kRankRes = md::ID_S2C_DUMPLING_RANK_INFO_RES,
                                         kSelectReq = md::ID_C2S_SELECT_DUMPLING_REQ,
                                         kSelectRes = md::ID_S2C_SELECT_DUMPLING_RES,
                                         kQuitReq = md::ID_C2S_DUMPLING_QUIT_REQ,
                                         kRefresh = md::ID_C2S_DUMPLING_REFRESH_NOTIFY;
    static auto* addCamp(ActiveInfo& a) { return a.add_dumpling_list(); }
    template <typename M> static void setCamp(M& m, std::int32_t id) { m.set_dumpling_id(id); }
    template <typename M> static std::int32_t campOf(const M& m) { return m.dumpling_id(); }
    static void setSuggest(InfoRes& r, std::int32_t id) { r.set_suggest_dumpling(id); }
    static void setTarget(UseRes& r, std::int32_t id) { r.set_target_dumpling_id(id); }
};

// Adds one entry to the drop list shown to the client. It does not touch the bag, so the caller
// must have given the items already.
void fillProps(module_drop::PBDropList& drop, std::int32_t itemId, std::int32_t count) {
    module_props::PBPropsInfo* p = drop.add_props_list();
    p->set_props_type(module_props::DROP_TYPE_PROPS);
    p->set_props_id(itemId);
    p->set_props_info_id(itemId);
    p->set_props_num(count);
}

}  // namespace

void addHolidaySample(PlayerState& player) {
    // The props come from the default settings, so a world built with other props will not
    // recognise these items as its own.
    const HolidayWorldSettings defaults;
    // A player gets 5 of each prop for the own camp (type 1) and 3 of each other prop, for both
    // events and not just the one open to the account.
    for (const auto& [event, props] : defaults.props)
        for (const HolidayProp& prop : props) player.addItem(prop.itemId, prop.type == 1 ? 5 : 3);
}

// The twin request sets, read and written through one event's traits.
template <typename T>
struct HolidayTwin {
    static void active(const HolidayWorld::Camp* begin, const HolidayWorld::Camp* end, std::int32_t loop,
                       std::int64_t left, typename T::ActiveInfo& out) {
        // The camps come as a plain pointer range, so an empty range simply writes no camps.
        for (const HolidayWorld::Camp* c = begin; c != end; ++c) {
            auto* camp = T::addCamp(out);
            T::setCamp(*camp, c->id);
            camp->set_progress(c->progress);
            camp->set_max_progress(c->maxProgress);
            for (const auto& [buff, num] : c->buffs) {
                auto* b = camp->add_buff_list();
                b->set_buff_id(buff);
                b->set_num(num);
            }
        }
        // The client gets the seconds left, not a point in time; once the loop has ended this
        // stays at 0 instead of going negative.
        out.set_end_time(static_cast<std::int32_t>(std::max<std::int64_t>(left, 0)));
        out.set_loop(loop);
    }
    static void self(const HolidayWorld::Member& m, std::int32_t contribRank, std::int32_t destRank,
                     typename T::SelfInfo& out) {
        // Camp 0 tells the client that none is chosen, and a rank of 0 that the player has no
        // place.
        T::setCamp(out, m.camp);
        out.set_contribution(m.contribution);
        out.set_decontribution(m.decontribution);
        out.set_contribution_rank(contribRank);
        out.set_decontribution_rank(destRank);
    }
};

HolidayWorld::HolidayWorld(GameWorld& world, HolidayWorldSettings settings)
    : m_world(world), m_settings(std::move(settings)) {
    // A clock given in the settings is kept. The fallback holds the game world by reference, so
    // that world must outlive this object.
    if (!m_settings.now) m_settings.now = [&world] { return world.nowSeconds(); };
    for (std::int32_t id : {kSnowmanActivity, kDumplingActivity}) {
        Event& e = m_events[id];
        e.id = id;
        // Both events start their loop at construction and run for the same length.
        e.loopEnd = now() + m_settings.loopSeconds;
        for (std::int32_t campId : m_settings.camps) {
            // Camp 1 starts behind, so the server suggests it to a player without a camp.
            Camp c{campId, campId == 1 ? 350 : 400, m_settings.maxProgress, {}};
            const auto& props = m_settings.props[id];
            // An event without props starts with no buffs; otherwise its first prop counts as used
            // 3 times on camp 1 and 4 times on any other camp.
            if (!props.empty()) c.buffs.push_back({props.front().itemId, campId == 1 ? 3 : 4});
            e.camps.push_back(c);
        }
    }
    // The handlers and the login notice below capture this object's address, so it must stay alive
    // and in place for as long as the game world may call them.
    install(world, kSnowmanActivity);
    install(world, kDumplingActivity);
    // The open window of the account's event, as the activity list of the login gives it; the
    // activities world's login list comes before and replaces every listing before it.
    world.addLoginNotices([this](const PlayerState& p) {
        // The window runs from one hour before the login to seven days after it, by the game
        // world's clock. It moves with each login and is separate from the loop's end.
        const auto t = m_world.nowSeconds();
        return std::vector<std::string>{GameWorld::openActivitiesNotice({eventOf(p.account)}, t - 3600, t + 7 * 86400)};
    });
}

// The one rule that ties an account to an event. The handlers that answer compare its result with
// the event they were installed for, and the refresh notices use it to pick their receivers.
std::int32_t HolidayWorld::eventOf(const std::string& account) {
    return account == kDumplingAccount ? kDumplingActivity : kSnowmanActivity;
}

// Returns a copy taken under the lock. An unknown event or account gives a default record, and the
// search does not create one. Code that already holds m_mutex must not call this, since the mutex
// is not recursive.
HolidayWorld::Member HolidayWorld::member(std::int32_t event, const std::string& account) const {
    std::lock_guard lock(m_mutex);
    auto e = m_events.find(event);
    if (e == m_events.end()) return {};
    auto m = e->second.members.find(account);
    return m == e->second.members.end() ? Member{} : m->second;
}

// Also a copy under the lock, with the same warning for callers that hold it; a default camp
// stands for an unknown one.
HolidayWorld::Camp HolidayWorld::camp(std::int32_t event, std::int32_t campId) const {
    std::lock_guard lock(m_mutex);
    auto e = m_events.find(event);
    if (e == m_events.end()) return {};
    for (const Camp& c : e->second.camps)
        if (c.id == campId) return c;
    return {};
}

void HolidayWorld::install(GameWorld& world, std::int32_t event) {
    auto on = [&world](protocol::MessageId id, std::function<Reply(Session&, const ClientFrame&)> h) {
        world.handle(id, std::move(h));
    };
    // The traits value is only a tag that carries the type, which lets one lambda register the
    // five requests of either event. The handlers capture nothing but this object, because
    // T::kEvent is a constant.
    auto wire = [&](auto traits) {
        using T = decltype(traits);
        on(T::kInfoReq, [this](Session& s, const ClientFrame&) { return onInfo(T::kEvent, s); });
        on(T::kSelectReq, [this](Session& s, const ClientFrame& f) { return onSelect(T::kEvent, s, f); });
        on(T::kUseReq, [this](Session& s, const ClientFrame& f) { return onUseProps(T::kEvent, s, f); });
        on(T::kRankReq, [this](Session& s, const ClientFrame& f) { return onRank(T::kEvent, s, f); });
        on(T::kQuitReq, [this](Session& s, const ClientFrame&) { return onQuit(T::kEvent, s); });
    };
    if (event == kDumplingActivity) wire(DumplingTraits{});
    else wire(SnowTraits{});
}

// The pointer leads into the event's own list, so a change through it changes the event. It is
// valid while the list does not grow, and the caller must hold the lock.
HolidayWorld::Camp* HolidayWorld::campOf(Event& e, std::int32_t id) {
    for (Camp& c : e.camps)
        if (c.id == id) return &c;
    return nullptr;
}

bool HolidayWorld::finished(const Event& e) const {
    // The loop is over from the exact second of its end. One full camp also ends it for both
    // camps, so the one behind can no longer catch up.
    if (now() >= e.loopEnd) return true;
    return std::any_of(e.camps.begin(), e.camps.end(), [](const Camp& c) { return c.progress >= c.maxProgress; });
}

std::int32_t HolidayWorld::suggested(const Event& e) const {
    const Camp* weakest = nullptr;
    // The strict comparison lets the earlier camp win a tie. At the start 350 is below 400, so
    // camp 1 is suggested; with no camps the answer is 0.
    for (const Camp& c : e.camps)
        if (!weakest || c.progress < weakest->progress) weakest = &c;
    return weakest ? weakest->id : 0;
}

// Builds the full list for one camp and one type from the fixture players and the members. It
// expects m_mutex to be held and must not call member() or camp(), which would lock it again.
std::vector<HolidayWorld::Ranked> HolidayWorld::rank(const Event& e, std::int32_t campId, std::int32_t type) const {
    std::vector<Ranked> rows;
    for (const FixturePlayer& p : kFixturePlayers) {
        const std::int32_t v = type == kRankContribution ? p.contribution : p.decontribution;
        if (p.camp == campId && v > 0) rows.push_back({p.name, v});
    }
    for (const auto& [account, m] : e.members) {
        const std::int32_t v = type == kRankContribution ? m.contribution : m.decontribution;
        // A member record exists from the first info request on, so those without a camp or
        // without any value must be left out here.
        if (m.camp != campId || v <= 0) continue;
        const std::optional<PlayerState> player = m_world.account(account);
        // An account the game world does not know is listed under its account name; placeOf() has
        // to choose the name in the same way to find the row.
        rows.push_back({player ? player->roleName : account, v});
    }
    // Equal values are ordered by name, so the order does not depend on how members are stored. In
    // camp 1 a contribution of 100 comes between Lady Mei's 120 and Lady Rui's 80, which is place
    // 2.
    std::sort(rows.begin(), rows.end(), [](const Ranked& a, const Ranked& b) {
        return a.value != b.value ? a.value > b.value : a.name < b.name;
    });
    return rows;
}

// Counts from 1; 0 means no record, no camp or no value of this type. The place is within the
// member's own camp, and each call builds the whole list again.
std::int32_t HolidayWorld::placeOf(const Event& e, const std::string& account, std::int32_t type) const {
    auto m = e.members.find(account);
    if (m == e.members.end() || m->second.camp == 0) return 0;
    const std::optional<PlayerState> player = m_world.account(account);
    const std::string name = player ? player->roleName : account;
    const std::vector<Ranked> rows = rank(e, m->second.camp, type);
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].name == name) return static_cast<std::int32_t>(i + 1);
    return 0;
}

namespace {

// The event's camps, loop and the loop's seconds left, as every reply of the event carries them.
template <typename T, typename Event>
void fillActive(const Event& e, std::int64_t left, typename T::ActiveInfo& out) {
    HolidayTwin<T>::active(e.camps.data(), e.camps.data() + e.camps.size(), e.loop, left, out);
}

// The first rows of a rank into a rank list of either event.
template <typename Rows, typename List>
void fillRows(const Rows& rows, List& list) {
    for (const auto& row : rows) {
        // Counts the rows already in the list, so the cap holds for the list as a whole.
        if (list.rank_size() >= static_cast<int>(kRankRows)) break;
        auto* item = list.add_rank();
        item->set_name(row.name);
        item->set_value(row.value);
    }
}

}  // namespace

Reply HolidayWorld::onInfo(std::int32_t event, Session& s) {
    if (eventOf(s.player.account) != event) return Reply::refuse(codesOf(event).closed, "the event is not open");
    std::lock_guard lock(m_mutex);
    Event& e = m_events[event];
    // The first request creates the member's record, with camp 0. The reply works on a copy.
    const Member m = e.members[s.player.account];
    // Read once, so that the time sent does not depend on how long the ranks take to build.
    const std::int64_t left = e.loopEnd - now();
    const std::int32_t contrib = placeOf(e, s.player.account, kRankContribution);
    const std::int32_t dest = placeOf(e, s.player.account, kRankDestruction);
    auto answer = [&](auto traits) {
        using T = decltype(traits);
        typename T::InfoRes res;
        fillActive<T>(e, left, *res.mutable_active_info());
        HolidayTwin<T>::self(m, contrib, dest, *res.mutable_self_info());
        // A suggestion goes only to a player who still has to choose; 0 means there is none.
        T::setSuggest(res, m.camp == 0 ? suggested(e) : 0);
        return Reply{{TestServer::frame(T::kInfoRes, res)}};
    };
    return event == kDumplingActivity ? answer(DumplingTraits{}) : answer(SnowTraits{});
}

Reply HolidayWorld::onSelect(std::int32_t event, Session& s, const ClientFrame& f) {
    const Codes& codes = codesOf(event);
    if (eventOf(s.player.account) != event) return Reply::refuse(codes.closed, "the event is not open");
    // The parse happens before the lock, and its lambda hands the camp id out through this
    // variable, since the request type exists only inside the lambda.
    std::int32_t chosen = 0;
    auto read = [&](auto traits) {
        using T = decltype(traits);
        typename T::SelectReq req;
        if (!req.ParseFromString(f.body)) return false;
        chosen = T::campOf(req);
        return true;
    };
    if (!(event == kDumplingActivity ? read(DumplingTraits{}) : read(SnowTraits{})))
        return Reply::refuse(codes.unknownCamp, "no camp in the request");
    std::lock_guard lock(m_mutex);
    Event& e = m_events[event];
    // The camp must be 1 or 2 as well as kept by the event, because onUseProps() works out the
    // other camp by swapping those two ids.
    if ((chosen != 1 && chosen != 2) || !campOf(e, chosen)) return Reply::refuse(codes.unknownCamp, "an unknown camp");
    Member& m = e.members[s.player.account];
    // The choice is final: no request here sets the camp back to 0, and quitting leaves it as it
    // is.
    if (m.camp != 0) return Reply::refuse(codes.alreadyCamp, "the camp is chosen already");
    // The suggested camp's award: props of the event's own-camp kind.
    const bool award = chosen == suggested(e);
    m.camp = chosen;
    std::vector<std::string> frames;
    module_drop::PBDropList drop;
    const auto& props = m_settings.props[event];
    if (award && !props.empty()) {
        // When the bag gives no grid back, the player still joins, with an empty award and no bag
        // notice.
        if (std::optional<BagItem> grid = s.player.addItem(props.front().itemId, kSelectAward)) {
            fillProps(drop, props.front().itemId, kSelectAward);
            frames.push_back(GameWorld::bagNotice({*grid}, {}));
        }
    }
    engine::Log::info("holiday: '" + s.player.account + "' joined camp " + std::to_string(chosen) + " of event " +
                      std::to_string(event) + (drop.props_list_size() ? " with its award" : ""));
    // Taken before the reply is built; the bag notice, if there is one, is already first in the
    // frames, so the client gets the new items before the reply that names them.
    const std::int64_t left = e.loopEnd - now();
    auto answer = [&](auto traits) {
        using T = decltype(traits);
        typename T::SelectRes res;
        fillActive<T>(e, left, *res.mutable_active_info());
        HolidayTwin<T>::self(m, placeOf(e, s.player.account, kRankContribution),
                             placeOf(e, s.player.account, kRankDestruction), *res.mutable_self_info());
        *res.mutable_award() = drop;
        frames.push_back(TestServer::frame(T::kSelectRes, res));
    };
    if (event == kDumplingActivity) answer(DumplingTraits{});
    else answer(SnowTraits{});
    return {frames};
}

// Spends one prop from a bag position and moves a camp's progress by it. Every refusal comes
// before takeItem(), so a refused use costs no prop, moves no progress and starts no cooldown. The
// lock is held to the end, which keeps the reply and all the refresh notices on the same state.
Reply HolidayWorld::onUseProps(std::int32_t event, Session& s, const ClientFrame& f) {
    const Codes& codes = codesOf(event);
    if (eventOf(s.player.account) != event) return Reply::refuse(codes.closed, "the event is not open");
    std::int32_t pos = 0;
    auto read = [&](auto traits) {
        using T = decltype(traits);
        typename T::UseReq req;
        if (!req.ParseFromString(f.body)) return false;
        pos = req.props_pos();
        return true;
    };
    if (!(event == kDumplingActivity ? read(DumplingTraits{}) : read(SnowTraits{})))
        return Reply::refuse(codes.unknownProps, "no prop in the request");
    std::lock_guard lock(m_mutex);
    Event& e = m_events[event];
    Member& m = e.members[s.player.account];
    if (m.camp == 0) return Reply::refuse(codes.noCamp, "no camp chosen");
    const BagItem* grid = s.player.itemAt(pos);
    const auto& props = m_settings.props[event];
    // The search also runs for an empty bag position; the test of grid inside the lambda keeps it
    // from being followed, and the result is then the end of the list.
    const auto prop = std::find_if(props.begin(), props.end(),
                                   [grid](const HolidayProp& p) { return grid && p.itemId == grid->itemId; });
    if (!grid || grid->count < 1 || prop == props.end())
        return Reply::refuse(codes.unknownProps, "no prop of the event at bag position " + std::to_string(pos));
    if (prop->type != 1 && prop->type != 2) return Reply::refuse(codes.unknownPropsType, "a prop of no known kind");
    // Type 1 aims at the member's own camp and type 2 at the opposite one: a member of camp 2 who
    // uses a type 2 prop hits camp 1.
    const std::int32_t targetId = prop->type == 1 ? m.camp : (m.camp == 1 ? 2 : 1);
    Camp* target = campOf(e, targetId);
    if (!target) return Reply::refuse(codes.unknownTarget, "the prop's camp is not kept");
    // Passing this check also means that no camp is full, so a building prop has room to move the
    // progress.
    if (finished(e)) return Reply::refuse(codes.finished, "the loop is over");
    // The cooldown is the member's own and covers all props of the event; a use in the very second
    // it ends is accepted.
    if (now() < m.coolUntil) return Reply::refuse(codes.cooldown, "the props are cooling down");

    // Copied before the prop is taken, because the grid pointer may no longer be valid once the
    // bag has changed.
    const std::int32_t itemId = grid->itemId;
    s.player.takeItem(pos, 1);
    std::vector<BagItem> changed;
    std::vector<std::int32_t> removed;
    // The bag notice needs one of two forms: the grid with its new count, or the position in the
    // removed list when the last prop went.
    if (const BagItem* left = s.player.itemAt(pos)) changed.push_back(*left);
    else removed.push_back(pos);
    // A prop for the own camp builds, one for the other camp takes down, never below 0.
    const std::int32_t moved = prop->type == 1 ? std::min(prop->amount, target->maxProgress - target->progress)
                                               : -std::min(prop->amount, target->progress);
    // The move is cut to the room there is. A prop of 10 for the own camp at 395 of 400 moves 5,
    // and one against a camp at 4 moves -4. Against a camp at 0 the move is 0 and the prop is
    // spent all the same.
    target->progress += moved;
    // Members are credited with what really moved, not with the prop's amount. The move is
    // negative for type 2, so subtracting it raises the destruction total.
    if (prop->type == 1) m.contribution += moved;
    else m.decontribution -= moved;
    // The buff list counts the uses of each prop on the camp it hit, whichever side used it.
    auto buff = std::find_if(target->buffs.begin(), target->buffs.end(), [itemId](const auto& b) { return b.first == itemId; });
    if (buff == target->buffs.end()) target->buffs.push_back({itemId, 1});
    else ++buff->second;
    // Measured from now and kept in the member record, so it lasts through a quit.
    m.coolUntil = now() + m_settings.cooldownSeconds;
    ++m.uses;
    engine::Log::info("holiday: '" + s.player.account + "' used " + std::to_string(itemId) + " from bag position " +
                      std::to_string(pos) + " on camp " + std::to_string(targetId) + ": " + std::to_string(moved) +
                      ", progress " + std::to_string(target->progress) + "/" + std::to_string(target->maxProgress) +
                      ", " + std::to_string(s.player.itemCount(itemId)) + " left, cooldown " +
                      std::to_string(m_settings.cooldownSeconds) + " s");

    // A use that fills the camp is still answered in full; it is the next use that finds the loop
    // over.
    const std::int64_t left = e.loopEnd - now();
    // One use changes one of the two totals, so a single rank list is enough for the refresh.
    const std::int32_t changedType = prop->type == 1 ? kRankContribution : kRankDestruction;
    std::vector<std::string> frames{GameWorld::bagNotice(changed, removed)};
    // The refresh notice for one account of the event: the list the use changed and its own places.
    auto refreshFor = [&](auto traits, const std::string& account) {
        using T = decltype(traits);
        typename T::Refresh notice;
        typename T::RankList* list = notice.add_ranks();
        // The list is that of the camp of the player who used the prop, even when the notice goes
        // to a member of the other camp.
        T::setCamp(*list, m.camp);
        list->set_rank_type(changedType);
        fillRows(rank(e, m.camp, changedType), *list);
        // These two places belong to the account that receives the notice, in its own camp, which
        // is why each receiver needs a frame of its own.
        notice.set_contrib_rank(placeOf(e, account, kRankContribution));
        notice.set_decontrib_rank(placeOf(e, account, kRankDestruction));
        fillActive<T>(e, left, *notice.mutable_active_info());
        return TestServer::frame(T::kRefresh, notice);
    };
    auto answer = [&](auto traits) {
        using T = decltype(traits);
        typename T::UseRes res;
        fillActive<T>(e, left, *res.mutable_active_info());
        HolidayTwin<T>::self(m, placeOf(e, s.player.account, kRankContribution),
                             placeOf(e, s.player.account, kRankDestruction), *res.mutable_self_info());
        // The signed move, negative when the prop took progress down; the camp's new total is in
        // the active info.
        res.set_progress(moved);
        T::setTarget(res, targetId);
        // A duration in seconds, not the time at which the cooldown ends.
        res.set_cd_time(m_settings.cooldownSeconds);
        frames.push_back(TestServer::frame(T::kUseRes, res));
        // The player's own refresh follows the reply in the same answer, so the loop below leaves
        // this account out.
        frames.push_back(refreshFor(traits, s.player.account));
        // Runs with m_mutex held, so nothing reached from here may lock it again.
        for (const std::string& other : m_world.onlineAccounts())
            if (other != s.player.account && eventOf(other) == event) m_world.notify(other, refreshFor(traits, other));
    };
    if (event == kDumplingActivity) answer(DumplingTraits{});
    else answer(SnowTraits{});
    return {frames};
}

Reply HolidayWorld::onRank(std::int32_t event, Session& s, const ClientFrame& f) {
    const Codes& codes = codesOf(event);
    if (eventOf(s.player.account) != event) return Reply::refuse(codes.closed, "the event is not open");
    std::int32_t campId = 0, type = 0;
    auto read = [&](auto traits) {
        using T = decltype(traits);
        typename T::RankReq req;
        if (!req.ParseFromString(f.body)) return false;
        campId = T::campOf(req);
        type = req.rank_type();
        return true;
    };
    if (!(event == kDumplingActivity ? read(DumplingTraits{}) : read(SnowTraits{})))
        return Reply::refuse(codes.unknownRankType, "no rank in the request");
    // Needs no event state, so it is checked before the lock is taken.
    if (type != kRankContribution && type != kRankDestruction) return Reply::refuse(codes.unknownRankType, "an unknown rank type");
    std::lock_guard lock(m_mutex);
    Event& e = m_events[event];
    // The camp asked for need not be the player's own, and a player who has chosen none may read
    // the ranks too. No member record is created here.
    if (!campOf(e, campId)) return Reply::refuse(codes.unknownCamp, "an unknown camp");
    auto answer = [&](auto traits) {
        using T = decltype(traits);
        typename T::RankRes res;
        T::setCamp(res, campId);
        res.set_rank_type(type);
        typename T::RankList* list = res.mutable_rank();
        // The camp and the type are written twice because the reply and the rank list inside it
        // each have these fields.
        T::setCamp(*list, campId);
        list->set_rank_type(type);
        fillRows(rank(e, campId, type), *list);
        return Reply{{TestServer::frame(T::kRankRes, res)}};
    };
    return event == kDumplingActivity ? answer(DumplingTraits{}) : answer(SnowTraits{});
}

Reply HolidayWorld::onQuit(std::int32_t event, Session& s) {
    {
        std::lock_guard lock(m_mutex);
        // Leaving only adds to a counter: the camp, the totals and the cooldown stay for when the
        // player comes back. A first contact through this request creates the record.
        ++m_events[event].members[s.player.account].quits;
    }
    engine::Log::info("holiday: '" + s.player.account + "' left event " + std::to_string(event));
    // Nothing waits for the quit's answer, so the world sends none.
    return {};
}

}  // namespace testserver
