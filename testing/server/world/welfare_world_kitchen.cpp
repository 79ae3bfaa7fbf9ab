// The welfare world's kitchen: the day's meal windows on the world's clock, the open one by the
// time of day, and one meal of energy per open window and day. An eat outside a window, a second
// eat in the same window, or one below the kitchen's level is refused with the kitchen's codes;
// an accepted eat is answered, then followed by the energy and the kitchen's new activity cell.
#include <algorithm>

#include "protocol/err_code.pb.h"
#include "protocol/module_active.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_props.pb.h"
#include "testing/server/test_server.h"
#include "testing/server/world/welfare_world.h"

namespace testserver {

namespace ma = module_active;

namespace {
constexpr std::int64_t kDay = 86400;
}

void WelfareWorld::installKitchen(GameWorld& world) {
    world.handle(ma::ID_S2C_EMPEROR_KITCHEN_REQ, [this](Session& s, const ClientFrame& f) { return onKitchenInfo(s, f); });
    world.handle(ma::ID_C2S_EMPEROR_KITCHEN_OBTAIN_REQ,
                 [this](Session& s, const ClientFrame& f) { return onKitchenEat(s, f); });
    // The client asks for the kitchen's cell again when a window opens or closes: it gets the
    // cell at the world's clock, whose next boundary lies ahead. Other activities go to the
    // world that answered the request before this one.
    world.handle(module_core::ID_C2S_ACTIVE_OPEN_REQ,
                 [this, earlier = world.handlerOf(module_core::ID_C2S_ACTIVE_OPEN_REQ)](Session& s, const ClientFrame& f) {
                     return onKitchenRefresh(s, f, earlier);
                 });
}

Reply WelfareWorld::onKitchenRefresh(Session& session, const ClientFrame& frame, const GameWorld::Handler& earlier) {
    auto req = frame.as<module_core::PBMsgActiveOpenReq>();
    if (req && req->active_id() == module_define::ACTIVE_EMPEROR_KITCHEN) {
        std::lock_guard lock(m_mutex);
        Progress& p = progress(session.player.account);
        module_core::PBMsgActiveListNotify list;
        fillKitchenCell(*list.add_active_list(), session.player, p);
        // A window of a new day opening is the day change the client hears: the sign-in days too.
        std::vector<std::string> frames{TestServer::frame(module_core::ID_S2C_ACTIVE_LIST_NOTIFY, list)};
        for (std::string& notice : signInDayChange(p)) frames.push_back(std::move(notice));
        return Reply{std::move(frames)};
    }
    if (earlier) return earlier(session, frame);
    if (!req) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a refresh body");
    // No other world lists activities: the answer says this one is not open, as a server
    // without it does.
    module_core::PBMsgActiveListNotify list;
    module_core::PBActiveOpen* none = list.add_active_list();
    none->set_active_id(req->active_id());
    none->set_open(-1);
    return Reply{{TestServer::frame(module_core::ID_S2C_ACTIVE_LIST_NOTIFY, list)}};
}

WelfareWorld::KitchenNow WelfareWorld::kitchenNow() const {
    const std::uint64_t ms = m_settings.clockMs ? m_settings.clockMs() : m_world.nowMs();
    const auto seconds = static_cast<std::int64_t>(ms / 1000);
    KitchenNow now;
    now.day = seconds / kDay;
    now.second = static_cast<std::int32_t>(seconds % kDay);
    for (std::size_t i = 0; i < m_settings.kitchenWindows.size(); ++i) {
        const WelfareKitchenWindow& w = m_settings.kitchenWindows[i];
        if (now.second >= w.begin && now.second < w.end) now.window = static_cast<std::int32_t>(i);
    }
    return now;
}

bool WelfareWorld::kitchenEaten(const Progress& p, const KitchenNow& now) const {
    return std::find(p.meals.begin(), p.meals.end(), std::pair{now.day, now.window}) != p.meals.end();
}

void WelfareWorld::fillKitchenCell(module_core::PBActiveOpen& cell, const PlayerState& player, const Progress& p) const {
    const KitchenNow now = kitchenNow();
    const std::int64_t midnight = now.day * kDay;
    const bool waiting = now.window >= 0 && player.level >= m_settings.kitchenLevel && !kitchenEaten(p, now);
    cell.set_active_id(module_define::ACTIVE_EMPEROR_KITCHEN);
    cell.set_open(1);
    cell.set_start_time(static_cast<std::int32_t>(midnight));
    cell.set_end_time(static_cast<std::int32_t>(midnight + kDay));
    cell.set_red_point(waiting ? 1 : 0);
    // The next boundary of a window (tomorrow's first opening once today's are past), then the
    // day's meal times, which the client's meal reminders read.
    std::int64_t next = 0;
    for (const WelfareKitchenWindow& w : m_settings.kitchenWindows)
        for (std::int32_t edge : {w.begin, w.end})
            if (edge > now.second && (next == 0 || edge < next - midnight)) next = midnight + edge;
    if (next == 0 && !m_settings.kitchenWindows.empty()) {
        std::int32_t first = m_settings.kitchenWindows.front().begin;
        for (const WelfareKitchenWindow& w : m_settings.kitchenWindows) first = std::min(first, w.begin);
        next = midnight + kDay + first;
    }
    cell.add_param(static_cast<std::int32_t>(next));
    for (const WelfareKitchenWindow& w : m_settings.kitchenWindows)
        cell.add_param(static_cast<std::int32_t>(midnight + w.begin));
}

namespace {
void fillKitchenInfo(ma::PBEmperorKitchenInfo& info, const std::vector<WelfareKitchenWindow>& windows,
                     std::int32_t window, bool canEat, std::int32_t energy) {
    for (const WelfareKitchenWindow& w : windows) {
        ma::PBEmperorKitchenTimeSpace* span = info.add_time_space_list();
        span->set_begin_time(w.begin);
        span->set_end_time(w.end);
    }
    module_props::PBPropsInfo* meal = info.mutable_drop_list()->add_props_list();
    meal->set_props_type(module_props::DROP_TYPE_NUMERICAL);
    meal->set_props_info_id(module_props::NUMERICAL_ENERGY);
    meal->set_props_num(energy);
    info.set_can_obtained(canEat);
    info.set_index(window);
}
}  // namespace

Reply WelfareWorld::onKitchenInfo(Session& session, const ClientFrame&) {
    std::lock_guard lock(m_mutex);
    const KitchenNow now = kitchenNow();
    const Progress& p = progress(session.player.account);
    const bool canEat = now.window >= 0 && session.player.level >= m_settings.kitchenLevel && !kitchenEaten(p, now);
    ma::PBMsgEmperorKitchenRes res;
    fillKitchenInfo(*res.mutable_kitchen_info(), m_settings.kitchenWindows, now.window, canEat, m_settings.kitchenEnergy);
    return Reply{{TestServer::frame(ma::ID_S2C_EMPEROR_KITCHEN_RES, res)}};
}

Reply WelfareWorld::onKitchenEat(Session& session, const ClientFrame&) {
    std::lock_guard lock(m_mutex);
    const KitchenNow now = kitchenNow();
    Progress& p = progress(session.player.account);
    if (session.player.level < m_settings.kitchenLevel)
        return Reply::refuse(err_code::ERR_ACTIVE_KITCHEN_LEVEL_NOT_ENOUGH,
                             "level " + std::to_string(session.player.level) + " is below the kitchen's " +
                                 std::to_string(m_settings.kitchenLevel));
    if (now.window < 0) return Reply::refuse(err_code::ERR_ACTIVE_KITCHEN_CLOSED, "no meal window is open");
    if (kitchenEaten(p, now)) return Reply::refuse(err_code::ERR_ACTIVE_KITCHEN_AGAIN, "this meal was eaten");
    p.meals.emplace_back(now.day, now.window);
    p.claims.push_back("kitchen " + std::to_string(now.day) + " " + std::to_string(now.window));
    session.player.gain(module_props::NUMERICAL_ENERGY, m_settings.kitchenEnergy);
    ma::PBMsgEmperorKitchenObtainRes res;
    fillKitchenInfo(*res.mutable_kitchen_info(), m_settings.kitchenWindows, now.window, false, m_settings.kitchenEnergy);
    module_core::PBMsgActiveListNotify changed;
    fillKitchenCell(*changed.add_active_list(), session.player, p);
    return Reply{{TestServer::frame(ma::ID_S2C_EMPEROR_KITCHEN_OBTAIN_RES, res),
                  GameWorld::numericalNotice(session.player, {module_props::NUMERICAL_ENERGY}),
                  TestServer::frame(module_core::ID_S2C_ACTIVE_LIST_NOTIFY, changed)}};
}

}  // namespace testserver
