/*
 * Takes the client data a client sends, checks the size and ids of its four lists, and replaces
 * the player's stored copy as a whole, so the checks all run before the one assignment.
 */
#include "testing/server/world/guide_world.h"

#include "protocol/err_code.pb.h"
#include "protocol/module_core.pb.h"

namespace testserver {

namespace {

template <typename List>
bool withinBounds(const List& ids) {
    // A list of exactly 2000 ids still passes, and so does an empty one.
    if (ids.size() > GuideWorld::kMaxIds) return false;
    for (auto id : ids)
        if (id < 1) return false;
    return true;
}

}  // namespace

GuideWorld::GuideWorld(GameWorld& world) {
    // The handler is static, so the world keeps no pointer to this object.
    world.handle(module_core::ID_C2S_CHANGE_CLIENT_DATA_REQ, &GuideWorld::onChangeClientData);
}

Reply GuideWorld::onChangeClientData(Session& session, const ClientFrame& frame) {
    auto request = frame.as<module_core::PBMsgChangeRoleClientDataReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a client-data body");
    const module_core::PBRoleClientData& data = request->client_data();
    if (!withinBounds(data.guide_record().guide_list()) || !withinBounds(data.guide_trigger()) ||
        !withinBounds(data.story_record().story_list()) || !withinBounds(data.opera_list())) {
        return Reply::refuse(err_code::ERR_INVALID_PARAME, "client data past its bounds");
    }
    session.player.clientData = data;
    return Reply{};
}

}  // namespace testserver
