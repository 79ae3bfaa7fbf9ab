#include "testing/server/world/chat_world.h"

#include <algorithm>

#include "protocol/err_code.pb.h"
#include "protocol/module_chat.pb.h"
#include "protocol/module_define.pb.h"

namespace testserver {

namespace mchat = module_chat;

namespace {

void fillDisplay(const PlayerState& player, module_define::PBRoleDisplay* display) {
    display->set_role_id(player.roleId);
    display->set_role_name(player.roleName);
    display->set_role_lvl(player.level);
    display->set_vip_lvl(player.vipLevel);
    display->set_erating_id(7);  // the erating id the role base carries
}

// The speak reply of a line as every listener gets it: the speaker from the server's state.
std::string spokenLine(const GameWorld& world, const PlayerState& speaker,
                       const mchat::PBChatContent& content, const std::string& toName) {
    mchat::PBMsgChatSpeakRes line;
    mchat::PBChatContent2* said = line.mutable_chat_content();
    said->set_speaker_type(kChatSpeakerPlayer);
    *said->mutable_content() = content;
    said->set_speaker_id(speaker.roleId);
    said->set_speaker_name(speaker.roleName);
    fillDisplay(speaker, said->mutable_role_display());
    said->set_time(static_cast<std::int32_t>(world.settings().serverTimeMs / 1000));
    said->set_speaker_level(speaker.level);
    said->set_speaker_vip(speaker.vipLevel);
    if (!toName.empty()) said->set_to_speaker_name(toName);
    line.set_err_code(0);
    return TestServer::frame(mchat::ID_CHAT_SPEAK_RES, line);
}

}  // namespace

std::optional<PlayerState> accountOfRole(const GameWorld& world, std::int32_t roleId) {
    for (const std::string& name : world.accountNames()) {
        std::optional<PlayerState> state = world.account(name);
        if (state && state->hasRole && state->roleId == roleId) return state;
    }
    return std::nullopt;
}

ChatWorld::ChatWorld(GameWorld& world) {
    world.handle(mchat::ID_CHAT_SPEAK_REQ, &ChatWorld::onSpeak);
    world.handle(mchat::ID_CHAT_ROLE_INFO_REQ, &ChatWorld::onRoleInfo);
}

Reply ChatWorld::onSpeak(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mchat::PBMsgChatSpeakReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a speak body");
    const mchat::PBChatContent& content = request->chat_content();
    if (content.content().empty()) {
        return Reply::refuse(err_code::ERR_INVALID_PARAME, "an empty line");
    }
    const PlayerState& speaker = session.player;
    GameWorld& world = session.world;
    if (content.channel_type() == kChatPublicChannel) {
        const std::string line = spokenLine(world, speaker, content, {});
        for (const std::string& account : world.onlineAccounts()) {
            if (account != speaker.account) world.notify(account, line);
        }
        return Reply{{line}};
    }
    if (content.channel_type() == kChatPrivateChannel) {
        std::optional<PlayerState> listener = accountOfRole(world, content.to_speaker_id());
        if (!listener) {
            return Reply::refuse(err_code::ERR_NOT_FOUND,
                                 "no role " + std::to_string(content.to_speaker_id()));
        }
        const std::vector<std::string> online = world.onlineAccounts();
        if (std::find(online.begin(), online.end(), listener->account) == online.end()) {
            return Reply::refuse(err_code::E_PLAYER_OFFLINE,
                                 "role " + std::to_string(listener->roleId) + " is offline");
        }
        const std::string line = spokenLine(world, speaker, content, listener->roleName);
        // A line to oneself reaches its speaker once.
        if (listener->account != speaker.account) world.notify(listener->account, line);
        return Reply{{line}};
    }
    return Reply::refuse(err_code::ERR_INVALID_PARAME,
                         "channel " + std::to_string(content.channel_type()) +
                             " is not spoken in this world");
}

Reply ChatWorld::onRoleInfo(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mchat::PBMsgChatRoleInfoReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a role body");
    std::optional<PlayerState> role = accountOfRole(session.world, request->role_id());
    if (!role) {
        return Reply::refuse(err_code::ERR_NOT_FOUND, "no role " + std::to_string(request->role_id()));
    }
    const std::vector<std::string>& friends = session.player.friends;
    mchat::PBMsgChatRoleInfoRes reply;
    if (role->guildId != 0) reply.set_guild_id(static_cast<std::uint32_t>(role->guildId));
    fillDisplay(*role, reply.mutable_role_display());
    reply.set_is_friend(std::find(friends.begin(), friends.end(), role->account) != friends.end());
    reply.set_erating_id(7);
    return Reply{{TestServer::frame(mchat::ID_CHAT_ROLE_INFO_RES, reply)}};
}

}  // namespace testserver
