#include "features/activities/welfare_gifts_install.h"

#include "features/activities/online_gift.h"
#include "features/activities/sign_in_info.h"

namespace features {

void installWelfareGiftHandlers() {
    installSignInHandlers();
    installOnlineGiftHandlers();
}

void registerWelfareGiftComponents() { registerOnlineGiftComponents(); }

}  // namespace features
