// Fragment plunder's side of the server protocol. The server owns every plunder state; the
// client keeps none beyond the screens: each reply either opens its screen with the reply in
// the bundle or posts a local message the open plunder screens handle. A reply that opens a
// screen does so only while its request is on its way or a plunder screen is open, so a late
// reply never throws the player into plunder from elsewhere.
#pragma once

#include <cstdint>
#include <memory>
#include <set>

#include "core/singleton.h"
#include "engine/subscription.h"
#include "protocol/message_id.h"

namespace module_plunder {
class PBPlunderEnterRes;
class PBPlunderCompoundRes;
class PBPlunderAvoidWarRes;
class PBPlunderGetChallengeListRes;
class PBPlunderChallengeResultRes;
class PBPlunderUpdateNotify;
class PBPlunderCardTurnOverRes;
class PBPlunderGetAllAwardsRes;
class PBPlunderPropsCanPlunderRes;
class PBPlunderFragListRes;
class PBPlunderChallengeX5Res;
class PBMsgPlunderTokenGoodsInfoRes;
}  // namespace module_plunder

namespace features::pvp {

inline constexpr const char* kPlunderPopup = "panels/PlunderPopup";
inline constexpr const char* kPlunderTargetSelectPopup = "panels/PlunderTargetSelectPopup";
inline constexpr const char* kPlunderFragmentDetailPopup = "panels/PlunderFragmentDetailPopup";
inline constexpr const char* kPlunderDetailPopup = "panels/PlunderDetailPopup";
inline constexpr const char* kPlunderMultiResultPopup = "panels/PlunderMultiResultPopup";
inline constexpr const char* kPlunderBuyTokenPopup = "panels/PlunderBuyTokenPopup";
inline constexpr const char* kPlunderAvoidPopup = "panels/PlunderAvoidPopup";
inline constexpr const char* kPlunderResultPopup = "panels/PlunderResultPopup";
inline constexpr const char* kPlunderTurnCardPopup = "panels/PlunderTurnCardPopup";

// The target kinds of ePlunderTargetType, as ints so that callers need not the schema.
inline constexpr int kPlunderTargetRole = 1;
inline constexpr int kPlunderTargetNpc = 2;

struct PlunderRequest {
    // The one way into plunder: 11009; the reply opens the main screen on that treasure
    // (0: the server picks).
    static void PlunderEnter(int propsId);
    static void PlunderCombine(int itemId);
    static void PlunderAvoid();
    // `msgID` 11013 (the first list; its reply opens the list) or 11023 (a refresh).
    static void PlunderGetTarget(int itemId, protocol::MessageId msgID);
    // 11015, awaiting 11026. `force` is not sent: the server decides alone.
    static void PlunderChallenge(int roleId, int type, int fragId, bool force);
    static void PlunderMultiChallenge(int fragId, int roleId, int type);
    static void PlunderCardTurn();
    static void PlunderTokenGetGoodsInfo();
};

// Which screen-opening requests are on their way. A request marks its reply id here; the reply
// clears it; a server refusal of that request or a lost connection clears it too.
class PlunderOpenings : public core::Singleton<PlunderOpenings> {
public:
    void sent(protocol::MessageId replyId);
    // Takes the mark of the reply: true when it was pending or a plunder screen is open.
    bool take(protocol::MessageId replyId);
    bool pending(protocol::MessageId replyId) const { return m_pending.count(replyId) != 0; }
    static bool anyScreenOpen();

private:
    friend class core::Singleton<PlunderOpenings>;
    PlunderOpenings() = default;
    std::set<protocol::MessageId> m_pending;
    engine::Subscriptions m_subs;
};

struct PlunderReceive {
    static void onPlunderEnter(protocol::MessageId, std::shared_ptr<module_plunder::PBPlunderEnterRes>);
    static void onPlunderCompound(protocol::MessageId,
                                  std::shared_ptr<module_plunder::PBPlunderCompoundRes>);
    static void onPlunderAvoid(protocol::MessageId, std::shared_ptr<module_plunder::PBPlunderAvoidWarRes>);
    static void onPlunderChallengeList(protocol::MessageId,
                                       std::shared_ptr<module_plunder::PBPlunderGetChallengeListRes>);
    static void onPlunderRefreshChallengeList(
        protocol::MessageId, std::shared_ptr<module_plunder::PBPlunderGetChallengeListRes>);
    static void onPlunderChallengeResult(protocol::MessageId,
                                         std::shared_ptr<module_plunder::PBPlunderChallengeResultRes>);
    static void onPlunderGetFragment(protocol::MessageId,
                                     std::shared_ptr<module_plunder::PBPlunderUpdateNotify>);
    static void onPlunderAwardCardTurnOver(protocol::MessageId,
                                           std::shared_ptr<module_plunder::PBPlunderCardTurnOverRes>);
    static void onPlunderAwardGetAll(protocol::MessageId,
                                     std::shared_ptr<module_plunder::PBPlunderGetAllAwardsRes>);
    static void onPlunderCheck(protocol::MessageId,
                               std::shared_ptr<module_plunder::PBPlunderPropsCanPlunderRes>);
    static void onPlunderBag(protocol::MessageId, std::shared_ptr<module_plunder::PBPlunderFragListRes>);
    static void onPlunderMultiResult(protocol::MessageId,
                                     std::shared_ptr<module_plunder::PBPlunderChallengeX5Res>);
    static void onPlunderTokenRes(protocol::MessageId,
                                  std::shared_ptr<module_plunder::PBMsgPlunderTokenGoodsInfoRes>);
};

// Registers the thirteen replies under the PvP owner.
void installPlunderHandlers();
// The battle end of plunder fights: a replay shows the hidden result popup again, a won live
// fight opens the result popup with the start bundle, any other the common defeat screen.
void installPlunderEndRoute();

}  // namespace features::pvp
