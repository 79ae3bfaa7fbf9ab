// The activity world's answers that stand on what the client was told: the registry's refresh
// (1069) and the activity battles' list (13057). Several worlds list activities (this world's
// login list, the lists other worlds add to the login and the lists their replies carry), so the
// world watches every frame it sends an account and keeps the activity records of the lists
// among them, as the client's registry applies them: a login starts afresh, a record replaces the
// one of its id, a withdrawal (open -1) removes it.
#include <algorithm>
#include <string_view>

#include "net/wire_frame.h"
#include "protocol/err_code.pb.h"
#include "protocol/module_active_battle.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/wire.h"
#include "testing/server/test_server.h"
#include "testing/server/world/activity_world.h"

namespace testserver {

namespace mab = module_active_battle;
namespace mc = module_core;

namespace {

constexpr std::int32_t kWithdrawn = -1;

protocol::MessageId frameId(std::string_view frame) {
    if (frame.size() < net::kServerHeaderSize) return 0;
    return static_cast<protocol::MessageId>((static_cast<unsigned char>(frame[2]) << 8) |
                                            static_cast<unsigned char>(frame[3]));
}

void applyList(std::map<std::int32_t, mc::PBActiveOpen>& listed, const mc::PBMsgActiveListNotify& list) {
    for (const mc::PBActiveOpen& record : list.active_list()) {
        if (record.open() == kWithdrawn) {
            listed.erase(record.active_id());
        } else {
            listed[record.active_id()] = record;
        }
    }
}

}  // namespace

void ActivityWorld::installBattleAnswers() {
    m_world.watchSent([this](const std::string& account, const std::vector<std::string>& frames, bool login) {
        noteSent(account, frames, login);
    });
    m_world.handle(mc::ID_C2S_ACTIVE_OPEN_REQ, [this](Session& s, const ClientFrame& f) { return onRefreshActive(s, f); });
    m_world.handle(mab::ID_C2S_ACTIVEBATTLE_LIST_REQ, [this](Session& s, const ClientFrame& f) { return onBattleList(s, f); });
}

void ActivityWorld::noteSent(const std::string& account, const std::vector<std::string>& frames, bool login) {
    std::lock_guard lock(m_mutex);
    std::map<std::int32_t, mc::PBActiveOpen>& listed = m_listed[account];
    if (login) listed.clear();
    for (const std::string& frame : frames) {
        const protocol::MessageId id = frameId(frame);
        const std::string_view body = std::string_view(frame).substr(std::min(frame.size(), net::kServerHeaderSize));
        if (id == mc::ID_S2C_ACTIVE_LIST_NOTIFY_ONLOGIN) {
            if (auto notice = protocol::decode<mc::PBMsgActiveListNotifyOnLogin>(body)) applyList(listed, notice->active_list());
        } else if (id == mc::ID_S2C_ACTIVE_LIST_NOTIFY) {
            if (auto notice = protocol::decode<mc::PBMsgActiveListNotify>(body)) applyList(listed, *notice);
        }
    }
}

std::map<std::int32_t, mc::PBActiveOpen> ActivityWorld::listedActivities(const std::string& account) const {
    std::lock_guard lock(m_mutex);
    auto it = m_listed.find(account);
    return it == m_listed.end() ? std::map<std::int32_t, mc::PBActiveOpen>{} : it->second;
}

void ActivityWorld::passTime(std::int64_t seconds) {
    std::lock_guard lock(m_mutex);
    m_clockAhead += seconds;
}

namespace {

// The record as it stands at the world's clock: waiting before its start, running inside its
// window, withdrawn from its end on; a record without times keeps its own open value.
mc::PBActiveOpen atClock(mc::PBActiveOpen record, std::int64_t now) {
    if (record.end_time() > 0 && now >= record.end_time()) {
        record.set_open(kWithdrawn);
    } else if (record.start_time() > 0 && now < record.start_time()) {
        record.set_open(0);
    } else if (record.start_time() > 0 || record.end_time() > 0) {
        record.set_open(1);
    }
    return record;
}

}  // namespace

Reply ActivityWorld::onRefreshActive(Session& session, const ClientFrame& frame) {
    auto req = frame.as<mc::PBMsgActiveOpenReq>();
    if (!req) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a refresh body");
    std::lock_guard lock(m_mutex);
    const std::int64_t now = m_world.nowSeconds() + m_clockAhead;
    const std::map<std::int32_t, mc::PBActiveOpen>& listed = m_listed[session.player.account];
    mc::PBMsgActiveListNotify list;
    if (req->active_id() == 0) {
        for (const auto& [id, record] : listed) *list.add_active_list() = atClock(record, now);
    } else if (auto it = listed.find(req->active_id()); it != listed.end()) {
        *list.add_active_list() = atClock(it->second, now);
    } else {
        // Not listed for this account: the answer says so, and the client keeps no cell for it.
        mc::PBActiveOpen* none = list.add_active_list();
        none->set_active_id(req->active_id());
        none->set_open(kWithdrawn);
    }
    // The frame goes back through the world, whose watch then updates the listing.
    return Reply{{TestServer::frame(mc::ID_S2C_ACTIVE_LIST_NOTIFY, list)}};
}

std::string ActivityWorld::battlesFrame(std::int32_t activity, std::int32_t attempts) const {
    const auto now = static_cast<std::int32_t>(m_world.nowSeconds());
    mab::PBMsgActiveBattleNotify notice;
    mab::PBActive* active = notice.add_active_list();
    active->set_active_id(activity);
    active->set_active_num(attempts);
    active->set_active_time_begin(now - 3600);
    active->set_active_time_end(now + 86400);
    if (activity == 3) {
        active->set_active_num_max(m_settings.attempts);
        for (std::int32_t battle : m_settings.battles) active->add_active_battle()->set_battle_id(battle);
    } else if (auto cool = m_settings.coolBattles.find(activity); cool != m_settings.coolBattles.end()) {
        active->set_active_num_max(m_settings.coolAttempts);
        active->add_active_battle()->set_battle_id(cool->second);
    }
    return TestServer::frame(mab::ID_S2C_ACTIVEBATTLE_NOTIFY, notice);
}

Reply ActivityWorld::onBattleList(Session& session, const ClientFrame& frame) {
    auto req = frame.as<mab::PBMsgActiveBattleListReq>();
    if (!req) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a battle list body");
    std::lock_guard lock(m_mutex);
    const std::int32_t type = req->active_type();
    std::vector<std::int32_t> battles;
    std::int32_t most = 0;
    if (type == 3) {
        battles = m_settings.battles;
        most = m_settings.attempts;
    } else if (auto cool = m_settings.coolBattles.find(type); cool != m_settings.coolBattles.end()) {
        battles = {cool->second};
        most = m_settings.coolAttempts;
    } else {
        return Reply::refuse(err_code::ERR_ACTIVEBATTLE_NOT_OPEN, "activity " + std::to_string(type) + " has no battles");
    }
    const std::int64_t now = m_world.nowSeconds() + m_clockAhead;
    const std::map<std::int32_t, mc::PBActiveOpen>& listed = m_listed[session.player.account];
    auto it = listed.find(type);
    if (it == listed.end() || atClock(it->second, now).open() != 1)
        return Reply::refuse(err_code::ERR_ACTIVEBATTLE_NOT_OPEN, "activity " + std::to_string(type) + " is not open");
    mab::PBMsgActiveBattleListRes res;
    res.set_active_type(type);
    mab::PBActive* active = res.add_active_list();
    active->set_active_id(type);
    active->set_active_num(it->second.red_point());
    active->set_active_num_max(most);
    active->set_active_time_begin(it->second.start_time());
    active->set_active_time_end(it->second.end_time());
    for (std::int32_t battle : battles) active->add_active_battle()->set_battle_id(battle);
    return Reply{{TestServer::frame(mab::ID_S2C_ACTIVEBATTLE_LIST_RES, res)}};
}

}  // namespace testserver
