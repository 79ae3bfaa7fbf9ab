#include "features/activities/welfare_gifts_install.h"

#include "features/activities/gift_info.h"
#include "features/activities/online_gift.h"
#include "features/activities/sign_in_info.h"

namespace features {

void installWelfareGiftHandlers() {
    installSignInHandlers();
    installOnlineGiftHandlers();
    installGiftInfoHandlers();
}

void registerWelfareGiftComponents() { registerOnlineGiftComponents(); }

}  // namespace features
