/*
 * Turns the server's sign-in messages into one shared day list and tells the screens about it. The
 * handlers check a reply, record in curSigninIndex and curMultiple what was gained, and pass the
 * change to one of the two ReflashSignInGiftData overloads: one replaces the list, the other
 * changes one day's flag. Both end in ReflashData, which hands the list to ActiveData before it
 * posts the refresh messages. The requests change no state here; the replies do.
 */
#include "features/activities/sign_in_info.h"

#include <memory>
#include <string>

#include "app/app_state.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/log.h"
#include "features/activities/active_data.h"
#include "net/net_game_receive.h"
#include "net/net_manager.h"

namespace features::activities {

void SignInInfo::ReflashSignInGiftData(Awards awards) {
    SignInInfo& info = Instance();
    info.dataArray = std::move(awards);
    info.ReflashData(info.dataArray);
}

void SignInInfo::ReflashSignInGiftData(const SignInReflashInfo& reflashData) {
    if (dataArray.empty()) return;
    // Server days count from 1 and list positions from 0. With 7 days stored, index 7 gives
    // position 6 and is updated, index 8 gives 7 and just refreshes, index 9 gives 8 and is
    // dropped.
    const int pos = reflashData.signinIndex - 1;
    // A position equal to the length changes no day but still refreshes, as the server's
    // notices expect.
    if (pos < 0 || pos > static_cast<int>(dataArray.size())) return;
    if (pos < static_cast<int>(dataArray.size())) dataArray[pos].set_signin_flag(reflashData.signinFlag);
    ReflashData(dataArray);
}

void SignInInfo::ReflashData(const Awards& awards) {
    // The flag is raised here but not lowered when no day qualifies; the sign-in page lowers it
    // once a claim has been sent.
    for (const module_active::PBMsgSigninAward& day : awards)
        if (day.signin_flag() == kCanSign || day.signin_flag() == kVipClaimable) isCanSignin = true;
    // The cell is set before the messages go out, because the sign-in page answers
    // SIGN_IN_GIFT_REFRESH by reading the list through getSignInGiftData.
    ActiveData::Instance().setActiveModuleData(ACTIVE_SIGNIN_AWARD, awards);
    core::MsgManager& bus = core::MsgManager::Instance();
    bus.SendMsg(core::MsgID::TASK_LIST_REFRESH);
    bus.SendMsg(core::MsgID::SIGN_IN_GIFT_REFRESH);
}

const module_active::PBMsgSigninAward* SignInInfo::GetSigninData(int index) const {
    if (index < 0 || index >= static_cast<int>(dataArray.size())) return nullptr;
    return &dataArray[index];
}

const SignInInfo::Awards* SignInInfo::getSignInGiftData() {
    const ActiveData::ActiveCell* cell = ActiveData::Instance().getActive(ACTIVE_SIGNIN_AWARD);
    return cell ? cell->getModuleData<Awards>() : nullptr;
}

// curSigninIndex must hold the day before the call. For an award_multiple of 3, a VIP claim gives
// 2, as the plain sign-in already paid 1; a sign-in returned with flag 5 gives 3 at once; other
// flags give 1.
int32_t SignInInfo::getSigninMultipleNumber(uint32_t flag, bool isVipSignin) const {
    // With no day pending (-1), or an index of 0, the position is held at 0, the first day.
    const int pos = std::max(curSigninIndex - 1, 0);
    const module_active::PBMsgSigninAward* day = GetSigninData(pos);
    if (!day) {
        engine::Log::error("signin index is no data, index = " + std::to_string(pos));
        return 1;
    }
    if (isVipSignin) return static_cast<int32_t>(day->award_multiple()) - 1;
    if (flag == kVipClaimed) return static_cast<int32_t>(day->award_multiple());
    return 1;
}

int SignInInfo::signedCount(const Awards& awards) {
    int count = 0;
    for (const module_active::PBMsgSigninAward& day : awards) {
        const uint32_t f = day.signin_flag();
        // A day whose VIP extra is still open counts as signed: flags 5, 3, 4, 2, 1 give 3.
        if (f == kSigned || f == kVipClaimable || f == kVipClaimed) ++count;
    }
    return count;
}

namespace active_request {

bool ReqSignInGift() {
    // The request names no day; the reply's signin_index tells which one was signed.
    return net::NetManager::Instance().SendPbNetMessage(module_active::ID_C2S_SIGNIN_AWARD_SIGNIN_REQ,
                                                        module_active::PBMsgSigninAwardSigninReq{});
}

bool ReqSignInVipGift() {
    return net::NetManager::Instance().SendPbNetMessage(
        module_active::ID_C2S_SIGNIN_AWARD_OBTAIN_VIP_MULTIPLE_REQ, module_active::PBMsgObtainVipSigninAwardReq{});
}

}  // namespace active_request

namespace {

// 11297: the list, then the award hub's entry message.
void onSigninAwardList(protocol::MessageId, std::shared_ptr<module_active::PBMsgSigninAwardListRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    // An empty reply leaves the earlier list in place.
    if (res->signin_awards_size() == 0) return;
    SignInInfo::ReflashSignInGiftData({res->signin_awards().begin(), res->signin_awards().end()});
    core::MsgManager::Instance().SendMsg(core::MsgID::PANELENTER_AWARD);
}

// 11299: today's sign-in; the gain popup waits for the page.
void onSigninAwardSignin(protocol::MessageId, std::shared_ptr<module_active::PBMsgSigninAwardSigninRes> res) {
    if (!res) {
        engine::Log::error("onSigninAwardSignin PBMsgSigninAwardSigninRes = null");
        return;
    }
    if (res->result() != 0) return;
    SignInInfo& info = SignInInfo::Instance();
    // The index comes first, since getSigninMultipleNumber looks the day up by it, and both values
    // precede the refresh, whose listener reads them to show the popup. If the page has no cells
    // yet, they stay until it is built.
    info.curSigninIndex = static_cast<int32_t>(res->signin_index());
    info.curMultiple = info.getSigninMultipleNumber(res->signin_flag(), false);
    info.ReflashSignInGiftData(
        SignInReflashInfo{static_cast<int32_t>(res->signin_index()), res->result(), res->signin_flag()});
}

// 11300: a day whose VIP extra became claimable (no gain popup).
void onSigninAwardVipMultiple(protocol::MessageId,
                              std::shared_ptr<module_active::PBMsgSigninAwardVipMultiple> res) {
    if (!res) {
        engine::Log::error("onSigninAwardVipMultiple PBMsgSigninAwardVipMultiple = null");
        return;
    }
    // curSigninIndex is left alone, so a popup still waiting for another day is kept.
    SignInInfo::Instance().ReflashSignInGiftData(
        SignInReflashInfo{static_cast<int32_t>(res->signin_index()), 0, res->signin_flag()});
}

// 11301: a new list.
void onSigninAwardRefresh(protocol::MessageId, std::shared_ptr<module_active::PBMsgSigninAwardRefresh> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    if (res->signin_awards_size() == 0) return;
    SignInInfo::ReflashSignInGiftData({res->signin_awards().begin(), res->signin_awards().end()});
}

// 11303: the VIP extra claimed; the gain popup shows the extra part.
void onObtainVipSigninAward(protocol::MessageId,
                            std::shared_ptr<module_active::PBMsgObtainVipSigninAwardRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    if (res->result() != 0) return;
    SignInInfo& info = SignInInfo::Instance();
    info.curSigninIndex = static_cast<int32_t>(res->signin_index());
    // True selects the extra part: with an award_multiple of 2 the popup shows one more share of
    // the props.
    info.curMultiple = info.getSigninMultipleNumber(res->signin_flag(), true);
    info.ReflashSignInGiftData(
        SignInReflashInfo{static_cast<int32_t>(res->signin_index()), res->result(), res->signin_flag()});
}

}  // namespace

void installSignInHandlers() {
    net::NetGameReceive::installHandlers(net::ReplyOwner::Activities, [](net::NetManager& manager) {
        manager.Register<module_active::PBMsgSigninAwardListRes>(module_active::ID_S2C_SIGNIN_AWARD_LIST_RES,
                                                                 &onSigninAwardList);
        manager.Register<module_active::PBMsgSigninAwardSigninRes>(module_active::ID_S2C_SIGNIN_AWARD_SIGNIN_RES,
                                                                   &onSigninAwardSignin);
        manager.Register<module_active::PBMsgSigninAwardVipMultiple>(
            module_active::ID_S2C_SIGNIN_AWARD_VIP_MULTIPLE_NOTIFY, &onSigninAwardVipMultiple);
        manager.Register<module_active::PBMsgSigninAwardRefresh>(module_active::ID_S2C_SIGNIN_AWARD_REFRESH_NOTIFY,
                                                                 &onSigninAwardRefresh);
        manager.Register<module_active::PBMsgObtainVipSigninAwardRes>(
            module_active::ID_S2C_SIGNIN_AWARD_OBTAIN_VIP_MULTIPLE_RES, &onObtainVipSigninAward);
    });
    // Dropping the instance also drops a waiting popup and isCanSignin, so the next login starts
    // from the defaults. The handlers call Instance() on each message and keep no pointer to the
    // dropped one.
    app::addLogoutHook("SignInInfo", app::LogoutStage::Caches, [] { SignInInfo::clearInstance(); });
}

}  // namespace features::activities
