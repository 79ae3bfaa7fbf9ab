// The military exam's replies: each updates the exam's cache first, then posts the exam's local
// message with the reply, or opens the screen the reply asks for. Registered once through the
// network client's registry for the challenge modes.
#pragma once

#include <memory>

#include "protocol/message_id.h"

namespace net {
class NetManager;
}
namespace module_kungfuexam {
class PBMsgEnterKungfuRes;
class PBMsgKungfuResetRes;
class PBMsgKungfuFightInfoRes;
class PBMsgKungfuFightResultRes;
class PBMsgKungfuSquareRes;
class PBMsgKungfuCureHeroInfoRes;
class PBMsgKungfuCureHeroRes;
class PBMsgKungfuBuyCureInfoRes;
class PBMsgKungfuBuyCureRes;
class PBMsgKungfuGetBoxAwardRes;
class PBMsgBuyResetNumRes;
class PBMsgKungfuSetSquareRes;
}  // namespace module_kungfuexam

namespace features::challenges {

// Handler names as the exam's message table spells them.
class MilitaryReceive {
public:
    using Id = protocol::MessageId;
    static constexpr const char* kResultPopup = "panels/MilitaryResultPopup";
    static constexpr const char* kLosePopup = "panels/BattleLosePopup";
    static constexpr const char* kBuyPopup = "panels/MilitaryBuyPopup";

    static void onEnterKungFu(Id, std::shared_ptr<module_kungfuexam::PBMsgEnterKungfuRes> res);
    static void onResetKungFu(Id, std::shared_ptr<module_kungfuexam::PBMsgKungfuResetRes> res);
    static void onStartKungFuFight(Id,
                                   std::shared_ptr<module_kungfuexam::PBMsgKungfuFightInfoRes> res);
    static void onKungFuFightResult(
        Id, std::shared_ptr<module_kungfuexam::PBMsgKungfuFightResultRes> res);
    static void onKungFuSquareInfo(Id, std::shared_ptr<module_kungfuexam::PBMsgKungfuSquareRes> res);
    static void onKungFuCureHeroInfo(
        Id, std::shared_ptr<module_kungfuexam::PBMsgKungfuCureHeroInfoRes> res);
    static void onKungFuCureHero(Id, std::shared_ptr<module_kungfuexam::PBMsgKungfuCureHeroRes> res);
    static void onKungFuBuyCureInfo(
        Id, std::shared_ptr<module_kungfuexam::PBMsgKungfuBuyCureInfoRes> res);
    static void onKungFuBuyCure(Id, std::shared_ptr<module_kungfuexam::PBMsgKungfuBuyCureRes> res);
    static void onKungFuObtainBoxAward(
        Id, std::shared_ptr<module_kungfuexam::PBMsgKungfuGetBoxAwardRes> res);
    static void onKungBuyResetNum(Id, std::shared_ptr<module_kungfuexam::PBMsgBuyResetNumRes> res);
    static void onSetKungFuSqare(Id, std::shared_ptr<module_kungfuexam::PBMsgKungfuSetSquareRes> res);
};

// The exam's handlers on the manager being built.
void registerMilitaryHandlers(net::NetManager& manager);

// The buy popup for cure counts (kind 3) or a cure (kinds 1 and 2): opens
// "panels/MilitaryBuyPopup" with "usedtimes", "canbuytimes", "cost", "type", "heroindex" and
// "buyitem" (the name of the hero cured, or the whole line-up's text).
void showMilitaryBuyCure(int32_t used, int32_t canBuy, int32_t cost, int32_t type,
                         int32_t heroIndex, int32_t heroId);

}  // namespace features::challenges
