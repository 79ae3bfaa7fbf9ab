// The where-to-go hunt's replies: each refills the hunt's cache first, then posts the hunt's
// local message or starts the battle or opens the result screen; and the campaign's
// battle-status answer, posted for the screens that asked which battles are open.
#pragma once

#include <memory>

#include "protocol/message_id.h"

namespace net {
class NetManager;
}
namespace module_battle {
class PBMsgBattleStatusRes;
}
namespace module_find_emperor {
class PBEnterEmperorRes;
class PBEmperorFightBattleRes;
class PBEmperorFightBattleResultRes;
class PBEmperorFightBossRes;
class PBEmperorFightBossResultRes;
class PBEmperorResetRes;
class PBMsgEmperorBuyResetNumRes;
}  // namespace module_find_emperor

namespace features::challenges {

class WhereGoReceive {
public:
    using Id = protocol::MessageId;
    template <typename T>
    using Ptr = std::shared_ptr<T>;
    static void onWhereGoEnter(Id, Ptr<module_find_emperor::PBEnterEmperorRes> res);
    static void onWhereGoFight(Id, Ptr<module_find_emperor::PBEmperorFightBattleRes> res);
    static void onWhereGoFightResult(Id, Ptr<module_find_emperor::PBEmperorFightBattleResultRes> res);
    static void onWhereGoFightBoss(Id, Ptr<module_find_emperor::PBEmperorFightBossRes> res);
    static void onWhereGoFightBossResult(Id,
                                         Ptr<module_find_emperor::PBEmperorFightBossResultRes> res);
    static void onWhereGoReset(Id, Ptr<module_find_emperor::PBEmperorResetRes> res);
    static void onWhereGoBuyResetNum(Id, Ptr<module_find_emperor::PBMsgEmperorBuyResetNumRes> res);
    // 5152: posts WHEREGO_BATLLE_STATUS with "Ids", the battles the server reports open.
    static void onBattleStatus(Id, Ptr<module_battle::PBMsgBattleStatusRes> res);
};

void registerWhereGoHandlers(net::NetManager& manager);

}  // namespace features::challenges
