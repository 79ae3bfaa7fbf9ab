// The sign-in gift: the days the server last listed (the login list's and every later list),
// kept here and as the sign-in activity's module data (cell 8, which the daily full refresh
// keeps), the day whose gain popup is still to be shown with its multiple, the sign-in requests
// and the replies that change a day.
#pragma once

#include <cstdint>
#include <vector>

#include "core/singleton.h"
#include "features/base/layer_services.h"
#include "protocol/module_active.pb.h"

namespace features::activities {

// One day's update from a sign-in reply or notice.
struct SignInReflashInfo {
    int32_t signinIndex = 0;
    int32_t result = 0;
    uint32_t signinFlag = 0;
    int32_t multiple = 1;
};

class SignInInfo : public core::Singleton<SignInInfo> {
public:
    using Awards = std::vector<module_active::PBMsgSigninAward>;
    // The day states (signin_flag).
    static constexpr uint32_t kNotYet = 1;
    static constexpr uint32_t kCanSign = 2;
    static constexpr uint32_t kSigned = 3;
    static constexpr uint32_t kVipClaimable = 4;
    static constexpr uint32_t kVipClaimed = 5;

    // The last list, in server order.
    Awards dataArray;
    // The day just signed or claimed whose gain popup is still to be shown; -1 for none.
    int32_t curSigninIndex = -1;
    // The multiple of that gain popup.
    int32_t curMultiple = 1;
    // Set when a list holds a day to sign or to claim; cleared when the player sends a claim.
    bool isCanSignin = false;

    // Stores the list, then refreshes (ReflashData).
    static void ReflashSignInGiftData(Awards awards);
    // A day's flag update, then the refresh; nothing without a list or for a day outside it.
    void ReflashSignInGiftData(const SignInReflashInfo& reflashData);
    // Keeps the list as the sign-in cell's module data and posts TASK_LIST_REFRESH, then
    // SIGN_IN_GIFT_REFRESH.
    void ReflashData(const Awards& awards);
    // The day at list position `index`, or null.
    const module_active::PBMsgSigninAward* GetSigninData(int index) const;
    const Awards& GetSigninData() const { return dataArray; }
    // The stored awards of the sign-in cell, or null before any arrived.
    static const Awards* getSignInGiftData();

    // The multiple of the gain popup of the day `curSigninIndex`: the extra part for a VIP
    // claim, the whole multiple for a sign-in the server returned with the VIP multiple (flag
    // 5), else 1; 1 with a log line when that day is not in the list.
    int32_t getSigninMultipleNumber(uint32_t flag, bool isVipSignin) const;
    // The days signed (flags 3, 4 and 5).
    static int signedCount(const Awards& awards);

private:
    friend class core::Singleton<SignInInfo>;
    SignInInfo() = default;
};

namespace active_request {
// Request 11298: sign in for today.
bool ReqSignInGift();
// Request 11302: claim the VIP extra of a signed day.
bool ReqSignInVipGift();
}  // namespace active_request

// Registers 11297, 11299, 11300, 11301 and 11303, and the cache's clearing at logout.
void installSignInHandlers();

}  // namespace features::activities
