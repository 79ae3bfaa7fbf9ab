/*
 * Answers title and visibility requests from maps guarded by one mutex, and announces the worn
 * title. A choice is checked against the owned titles, stored, and sent out as a role value
 * together with the answer; the login notice later reads the same stored value. The getters and
 * addTitle take the lock themselves, so a handler must not call them while it holds the lock: the
 * mutex is not recursive.
 */
#include "testing/server/world/title_world.h"

#include "protocol/err_code.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_title.pb.h"

namespace testserver {

namespace mt = module_title;

namespace {

// The worn title as the role's numerical values carry it (0: none worn).
std::string wornNotice(std::int32_t id) {
    module_core::PBMsgRoleNumericalValueNotify notice;
    notice.mutable_numerical()->mutable_title()->set_title_id(id);
    return TestServer::frame(module_core::ID_PLAYER_NUMERICAL_NOTIFY, notice);
}

}  // namespace

// The callbacks capture this, so the object has to stay alive and in place for as long as the
// world may call them.
TitleWorld::TitleWorld(GameWorld& world) {
    // The title a role wears comes with its values at each login, as the name plates show it.
    world.addLoginNotices([this](const PlayerState& player) {
        const std::int32_t id = worn(player.account);
        return id == 0 ? std::vector<std::string>{} : std::vector<std::string>{wornNotice(id)};
    });
    world.handle(mt::ID_GET_TITLE_LIST_REQ, [this](Session& s, const ClientFrame& f) { return onList(s, f); });
    world.handle(mt::ID_CHOOSE_TITLE_REQ, [this](Session& s, const ClientFrame& f) { return onChoose(s, f); });
    world.handle(module_core::ID_C2S_PLAYER_SETTINGS_REQ,
                 [this](Session& s, const ClientFrame& f) { return onSettings(s, f); });
}

void TitleWorld::addTitle(std::int32_t id, std::int32_t type, const std::string& owner) {
    std::lock_guard lock(m_mutex);
    // Adding a known id again replaces its kind and keeps its earlier owners, so repeated calls
    // can give one title to several accounts.
    m_titles[id] = type;
    if (!owner.empty()) m_owned[owner][id] = true;
}

std::int32_t TitleWorld::worn(const std::string& account) const {
    std::lock_guard lock(m_mutex);
    auto it = m_worn.find(account);
    return it == m_worn.end() ? 0 : it->second;
}

std::int32_t TitleWorld::setting(const std::string& account, std::int32_t type) const {
    std::lock_guard lock(m_mutex);
    auto it = m_settings.find({account, type});
    return it == m_settings.end() ? 1 : it->second;
}

Reply TitleWorld::onSettings(Session& s, const ClientFrame& f) {
    module_core::PBMsgPlayerSettingsReq req;
    if (!req.ParseFromString(f.body)) {
        return Reply::refuse(err_code::ERR_PLAYER_SETTINGS_TYPE_NOT_FOUND, "a malformed settings request");
    }
    if (req.settings_type() != module_core::E_PLAYER_SETTINGS_IS_SHOW_VIP_LVL &&
        req.settings_type() != module_core::E_PLAYER_SETTINGS_IS_SHOW_TITLE) {
        return Reply::refuse(err_code::ERR_PLAYER_SETTINGS_TYPE_NOT_FOUND, "an unknown settings type");
    }
    if (req.param() != 0 && req.param() != 1) {
        return Reply::refuse(err_code::ERR_PLAYER_SETTINGS_PARAM_UNKNOWN, "an unknown settings value");
    }
    {
        // Only checked values get here, so the map holds nothing but 0 and 1.
        std::lock_guard lock(m_mutex);
        m_settings[{s.player.account, req.settings_type()}] = req.param();
    }
    module_core::PBMsgPlayerSettingsRes res;
    res.set_settings_type(req.settings_type());
    res.set_param(req.param());
    return {{TestServer::frame(module_core::ID_S2C_PLAYER_SETTINGS_RES, res)}};
}

Reply TitleWorld::onList(Session& s, const ClientFrame&) {
    std::lock_guard lock(m_mutex);
    mt::PBMsgTitleListRes res;
    auto* list = res.mutable_title_list();
    // Indexing adds an empty entry for an account without one, which then sees every title as not
    // owned and, below, 0 as the worn one. The lock must last as long as this reference is used.
    const auto& owned = m_owned[s.player.account];
    for (const auto& [id, type] : m_titles) {
        mt::PBRoleTitle* t = list->add_title_list();
        t->mutable_title()->set_title_id(id);
        t->mutable_title()->set_title_type(type);
        t->set_is_get(owned.count(id) ? 1 : 0);
    }
    list->set_choose_title_id(m_worn[s.player.account]);
    return {{TestServer::frame(mt::ID_GET_TITLE_LIST_RES, res)}};
}

Reply TitleWorld::onChoose(Session& s, const ClientFrame& f) {
    mt::PBMsgChooseTitleReq req;
    if (!req.ParseFromString(f.body)) return Reply::refuse(err_code::ERR_TITLE_NO_COMPLATE, "a malformed choice");
    std::lock_guard lock(m_mutex);
    const std::int32_t id = req.choose_title_id();
    // 0 skips the ownership test because it takes the title off. A refused choice returns before
    // the write, so the old title stays on.
    if (id != 0 && !m_owned[s.player.account].count(id)) {
        return Reply::refuse(err_code::ERR_TITLE_NO_COMPLATE, "title " + std::to_string(id) + " not owned");
    }
    // A stored 0 still sends a notice with the answer, whereas a login with no title worn sends
    // none.
    m_worn[s.player.account] = id;
    mt::PBMsgChooseTitleRes res;
    res.set_choose_title_id(id);
    // The values first, so that the screens the answer refreshes show the title now worn.
    return {{wornNotice(id), TestServer::frame(mt::ID_CHOOSE_TITLE_RES, res)}};
}

}  // namespace testserver
