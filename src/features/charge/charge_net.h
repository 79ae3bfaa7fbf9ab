// The charge and VIP requests and replies: the charge page (12033/12034), the charge notice
// (12035), the VIP page (1048/1047), its level awards (1059/1060) and award count (1062), the
// month card, first-charge gift and charge activities, the growth fund, the VIP purchase
// counts and the VIP shop. Every reply decodes and checks first, keeps what the screens read
// in `ChargeData`, posts its local message, then opens any screen it must.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/singleton.h"
#include "protocol/message_id.h"

namespace module_charge {
class PBChargeEnterRes;
class PBChargeStatusNotify;
class PBEnterMonthCardRes;
class PBMsgGetMothCardDailyAwardRes;
class PBEnterFirstChargeGiftRes;
class PBGetFirstChargeGiftRes;
class PBMsgEnterChargeActiveRes;
class PBChargeGetActivityAwardsRes;
}  // namespace module_charge
namespace module_core {
class PBMsgRoleVipRes;
class PBMsgVipGetAwardRes;
class PBMsgVipAwardCountNotify;
class PBMsgVipBuyInfoRes;
}  // namespace module_core

namespace module_shop {
class PBMsgVipShopRes;
class PBMsgVipShopBuyRes;
}  // namespace module_shop
namespace module_active {
class PBMsgEnterGrowUpRes;
class PBMsgGrowUpAwardNotify;
class PBMsgGrowUpAwardBuyRes;
class PBMsgGrowUpAwardObtainRes;
}  // namespace module_active

namespace features::charge {

inline constexpr const char* kChargePopup = "panels/ChargePopup";
inline constexpr const char* kVipPopup = "panels/VipPopup";

// What the charge replies leave for the screens.
class ChargeData : public core::Singleton<ChargeData> {
public:
    std::shared_ptr<const module_charge::PBChargeEnterRes> enter;
    std::shared_ptr<const module_core::PBMsgRoleVipRes> vip;
    // The month card's product id from the last charge page: how its charge notice is known.
    std::string monthCardItemId;
    void clear();

private:
    friend class core::Singleton<ChargeData>;
    ChargeData() = default;
};

struct ChargeRequest {
    static bool EnterChargePage();
    static bool EnterVIPPage(int haveSelectVip);
    static bool getVIPAward(int level, int index);
    static bool MonthCardDailyAward();
    static bool FirstChargeEnterPage();
    static bool FirstChargeGetAward();
    static bool ChargeActiveEnter();
    static bool ChargeActiveGet(const std::string& itemId, int amount, int type, int64_t chargeId);
    // 1078: buys a privilege's count with the parameter the purchase information echoed.
    static bool vipBuy(int type, int param);
    static bool VipShopEnterReq();
    static bool VipShopBuyReq(int goodsId);
    static bool GrowUpEnterReq();
    static bool GrowBuyReq();
    static bool GrowObtainReq(uint32_t awardId);
};

struct ChargeReceive {
    static void onEnterCharge(protocol::MessageId, std::shared_ptr<module_charge::PBChargeEnterRes>);
    static void onChargeStatus(protocol::MessageId,
                               std::shared_ptr<module_charge::PBChargeStatusNotify>);
    static void onEnterVIP(protocol::MessageId, std::shared_ptr<module_core::PBMsgRoleVipRes>);
    static void onGetVIPAward(protocol::MessageId, std::shared_ptr<module_core::PBMsgVipGetAwardRes>);
    static void onVipAwardNotify(protocol::MessageId,
                                 std::shared_ptr<module_core::PBMsgVipAwardCountNotify>);
    static void onEnterMonthCard(protocol::MessageId,
                                 std::shared_ptr<module_charge::PBEnterMonthCardRes>);
    static void onGetMonthCard(protocol::MessageId,
                               std::shared_ptr<module_charge::PBMsgGetMothCardDailyAwardRes>);
    static void onFirstChargeEnter(protocol::MessageId,
                                   std::shared_ptr<module_charge::PBEnterFirstChargeGiftRes>);
    static void onFirstChargeGetAward(protocol::MessageId,
                                      std::shared_ptr<module_charge::PBGetFirstChargeGiftRes>);
    static void onChargeActiveEnter(protocol::MessageId,
                                    std::shared_ptr<module_charge::PBMsgEnterChargeActiveRes>);
    static void onChargeActiveGet(protocol::MessageId,
                                  std::shared_ptr<module_charge::PBChargeGetActivityAwardsRes>);
    static void OnEnterVipShop(protocol::MessageId, std::shared_ptr<module_shop::PBMsgVipShopRes>);
    static void OnBuyVipGoods(protocol::MessageId, std::shared_ptr<module_shop::PBMsgVipShopBuyRes>);
    static void onGrowEnterRes(protocol::MessageId, std::shared_ptr<module_active::PBMsgEnterGrowUpRes>);
    static void onGrowNotify(protocol::MessageId, std::shared_ptr<module_active::PBMsgGrowUpAwardNotify>);
    static void onGrowBuy(protocol::MessageId, std::shared_ptr<module_active::PBMsgGrowUpAwardBuyRes>);
    static void onGrowObtain(protocol::MessageId,
                             std::shared_ptr<module_active::PBMsgGrowUpAwardObtainRes>);
};

// Registers the replies for the next network manager built and the cache's logout clearing.
void installChargeHandlers();

}  // namespace features::charge
