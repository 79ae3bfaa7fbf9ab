// The world boss's requests and replies. The client keeps no cache of the boss: each reply goes
// to the world boss panel whole, in the local message named for it; the enter reply opens the
// panel or refreshes it.
#pragma once

#include <cstdint>
#include <memory>

#include "protocol/message_id.h"

namespace net {
class NetManager;
}
namespace module_boss {
class PBMsgEnterWorldBossRes;
class PBMsgWorldBossFightRes;
class PBMsgInspireRes;
class PBMsgWorldBossClearCDRes;
class PBMsgWorldBossDamageRankRes;
class PBMsgWorldBossHpRefreshNotify;
class PBMsgWorldBossDamageRankRefreshNoitfy;
class PBMsgLeaveWorldBossRes;
}  // namespace module_boss

namespace features::challenges {

namespace world_boss_request {
// EnterWorldBossReq lives with the other challenge requests (the battle end sends it).
bool WorldBossFightReq();
// 16899: 1 gold, 2 the inspiration token.
bool WorldBossInspireReq(int32_t type);
bool WorldBossClearCDReq();
bool WorldBossDamageRankReq();
bool LeaveWorldBossReq();
}  // namespace world_boss_request

class WorldBossReceive {
public:
    using Id = protocol::MessageId;
    template <typename T>
    using Ptr = std::shared_ptr<T>;
    static constexpr const char* kPanel = "panels/WorldBossPanel";
    static void EnterWorldBossRes(Id, Ptr<module_boss::PBMsgEnterWorldBossRes> res);
    static void WorldBossFightRes(Id, Ptr<module_boss::PBMsgWorldBossFightRes> res);
    static void WorldBossInspireRes(Id, Ptr<module_boss::PBMsgInspireRes> res);
    static void WorldBossClearCDRes(Id, Ptr<module_boss::PBMsgWorldBossClearCDRes> res);
    static void WorldBossDamageRankRes(Id, Ptr<module_boss::PBMsgWorldBossDamageRankRes> res);
    static void WorldBossHpRefreshNotify(Id, Ptr<module_boss::PBMsgWorldBossHpRefreshNotify> res);
    static void WorldBossDamageRankRefreshNoitfy(
        Id, Ptr<module_boss::PBMsgWorldBossDamageRankRefreshNoitfy> res);
    static void LeaveWorldBossRes(Id, Ptr<module_boss::PBMsgLeaveWorldBossRes> res);
};

void registerWorldBossHandlers(net::NetManager& manager);

}  // namespace features::challenges
