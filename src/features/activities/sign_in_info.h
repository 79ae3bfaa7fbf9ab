// The sign-in awards the login list carries, kept as the sign-in activity's module data (cell
// 8, which the daily full refresh keeps), so the sign-in page reads them without a request.
#pragma once

#include <vector>

#include "protocol/module_active.pb.h"

namespace features {

class SignInInfo {
public:
    using Awards = std::vector<module_active::PBMsgSigninAward>;
    // Replaces the stored awards.
    static void ReflashSignInGiftData(Awards awards);
    // The stored awards, or null before any arrived.
    static const Awards* getSignInGiftData();
};

}  // namespace features
