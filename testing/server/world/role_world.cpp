/*
 * Handles the rename price, the rename itself and a login gate for reserved roles. The rename
 * works on the session's player and pays before it writes the name; the gate reads a map of
 * opening times that reserve fills, and the mutex guards that map alone. An empty result from the
 * gate means it has nothing to say and the login goes on.
 */
#include "testing/server/world/role_world.h"

#include "protocol/err_code.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_props.pb.h"
#include "testing/server/new_role.h"

namespace testserver {

namespace mc = module_core;
namespace mp = module_props;

// The handlers and the gate capture this, so the object must stay alive while the game world can
// call them.
RoleWorld::RoleWorld(GameWorld& world) : m_world(world) {
    world.handle(mc::ID_C2S_ROLE_RENAME_CONSUME_REQ,
                 [this](Session& s, const ClientFrame& f) { return onPrice(s, f); });
    world.handle(mc::ID_C2S_ROLE_RENAME_REQ, [this](Session& s, const ClientFrame& f) { return onRename(s, f); });
    world.addLoginGate([this](const PlayerState& player) { return reservedNotice(player); });
}

void RoleWorld::reserve(const std::string& account, std::int64_t openAt) {
    std::lock_guard lock(m_mutex);
    // Reserving an account again replaces its earlier opening time.
    m_openings[account] = openAt;
}

Reply RoleWorld::onPrice(Session&, const ClientFrame& frame) {
    if (!frame.as<mc::PBMsgRoleRenameConsumeReq>()) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a price body");
    mc::PBMsgRoleRenameConsumeRes res;
    mp::PBPropsInfo* price = res.mutable_consume()->add_props_list();
    // The price is described as a numerical drop, with the gold's number in both id fields. It
    // comes from the same constant that the rename charges, so the shown and the paid sum agree.
    price->set_props_type(mp::DROP_TYPE_NUMERICAL);
    price->set_props_id(mp::NUMERICAL_GOLD);
    price->set_props_info_id(mp::NUMERICAL_GOLD);
    price->set_props_num(kRenamePrice);
    return Reply{{TestServer::frame(mc::ID_S2C_ROLE_RENAME_CONSUME_RES, res)}};
}

Reply RoleWorld::onRename(Session& session, const ClientFrame& frame) {
    auto req = frame.as<mc::PBMsgRoleRenameReq>();
    if (!req) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a rename body");
    const std::string& wanted = req->name();
    if (!roleNameAcceptable(wanted))
        return Reply::refuse(err_code::E_USER_ACCOUNT_CREATE_INVALID_NAME, "name '" + wanted + "' refused");
    // The role's own name counts as taken: a rename to it would charge for nothing.
    if (session.world.roleNameTaken(wanted))
        return Reply::refuse(err_code::E_USER_ACCOUNT_CREATE_DUPLICATE_NAME, "name '" + wanted + "' is taken");
    // Paying comes last among the checks because it changes the purse: a bad or taken name has
    // been refused by now at no cost. A code other than zero means the payment was refused, and
    // the name stays as it was.
    if (std::int32_t code = session.player.spend(mp::NUMERICAL_GOLD, kRenamePrice))
        return Reply::refuse(code, "not enough diamonds for a rename");
    session.player.roleName = wanted;
    mc::PBMsgRoleRenameRes res;
    res.set_success(true);
    res.set_new_role_name(wanted);
    return Reply{{GameWorld::numericalNotice(session.player, {mp::NUMERICAL_GOLD}),
                  TestServer::frame(mc::ID_S2C_ROLE_RENAME_RES, res)}};
}

std::vector<std::string> RoleWorld::reservedNotice(const PlayerState& player) {
    std::int64_t openAt = 0;
    {
        // The lock covers just the lookup; the time is copied out so that the clock is read
        // without holding it.
        std::lock_guard lock(m_mutex);
        auto it = m_openings.find(player.account);
        if (it == m_openings.end()) return {};
        openAt = it->second;
    }
    // The opening second itself counts as open: with an opening at 1000, a login at 999 gets the
    // notice and one at 1000 passes. The entry stays in the map and simply stops mattering.
    if (m_world.nowSeconds() >= openAt) return {};
    mc::PBMsgRoleListNotify notice;
    notice.set_begin(static_cast<std::int32_t>(openAt));
    mc::PBRoleInfo* role = notice.add_rolelist();
    role->set_roleid(static_cast<std::uint32_t>(player.roleId));
    role->set_rolename(player.roleName);
    // The portrait: the face chosen, else the heroine the role leads with.
    std::int32_t face = player.curFaceId;
    // With no face chosen and no heroes the portrait stays 0.
    if (face == 0 && !player.heroes.empty()) face = player.heroes.front().heroId;
    role->set_face(face);
    return {TestServer::frame(mc::ID_S2C_ROLE_LIST_NOTIFY, notice)};
}

}  // namespace testserver
