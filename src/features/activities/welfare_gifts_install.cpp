/*
 * Gathers the welfare gifts' setup behind two calls that keep no state of their own: one passes on
 * to the three installers of server replies and caches, the other to the five registrars of screen
 * components.
 */
#include "features/activities/welfare_gifts_install.h"

#include "features/activities/active_display.h"
#include "features/activities/gift_info.h"
#include "features/activities/matrix_list.h"
#include "features/activities/online_gift.h"
#include "features/activities/promotion_popup.h"
#include "features/activities/sign_in_info.h"
#include "features/activities/welfare_pages.h"

namespace features::activities {

void installWelfareGiftHandlers() {
    installSignInHandlers();
    installOnlineGiftHandlers();
    installGiftInfoHandlers();
}

void registerWelfareGiftComponents() {
    registerOnlineGiftComponents();
    registerWelfarePages();
    registerPromotionComponents();
    registerActiveDisplayComponents();
    registerMatrixListComponents();
}

}  // namespace features::activities
