#include "features/home/dot_calls.h"

#include "app/session_handlers.h"
#include "features/activities/active_handlers.h"
#include "features/events/event_handlers.h"
#include "features/guild/guild_services.h"
#include "features/home/red_dot_manager.h"

namespace ui::home::dots {

namespace {
RedDotManager& dots() {
    return RedDotManager::Instance();
}
}  // namespace

void afterRoleBase() {
    dots().calcPvpDotStatus();
    dots().calcBagDotStatus();
    dots().onRefreshAll(false);
}

void afterNumericalNotify() {
    dots().calcPvpDotStatus();
    dots().onRefreshAll(false);
    dots().setSoulCombine();
}

void afterHeroNotify() {
    dots().onRefreshAll(true);
    dots().setSoulCombine();
}

void afterBagNotify(const BagNotice& notice) {
    for (int i = 0; i < notice.soulEntries; ++i) dots().setSoulCombine();
    dots().calcBagDotStatus();
    dots().calExpBook();
    dots().onRefreshAll(notice.soulEntries > 0);
    if (notice.equipment) dots().onBagChangeRefresh();
    if (notice.keepsakes) dots().onBagChangeRefershToken();
    if (notice.gems) dots().onBagChangeRefreshJewel();
}

void afterTeamChange() {
    dots().onRefreshInfo();
    dots().onRefreshXinji();
    dots().onEquipChangeRefresh();
}

void afterWearEquip() {
    dots().onRefreshEquip();
    dots().onBagChangeRefresh();
}

void afterWearKeepsake() {
    dots().onRefreshEquip();
    dots().onBagChangeRefershToken();
}

void afterJewelChange() {
    dots().onBagChangeRefreshJewel();
    dots().onRefreshJewel();
}

void afterMoneyGoodsNotify() {
    dots().onLuckyCatInfo();
    dots().onRefreshEquip();
    dots().calcActiveBattleDotStatus();
}

void afterActiveListNotify() {
    RedDotManager& m = dots();
    m.calcActiveBattleDotStatus();
    m.calcPalaceDotStatus();
    m.calcPvpDotStatus();
    m.calcFriendDotStatus();
    m.calcGuildBossAwardDotStatus();
    m.calcGainEneryDotStatus();
    m.calcChristmasSnowmanDotStatus();
    m.calcGuildBossFightNumDotStatus();
    m.calcPalaceShiqinDotStatus();
}

void afterActiveListOnLogin() {
    dots().calcActiveBattleDotStatus();
    dots().calcPvpDotStatus();
    dots().calcPalaceDotStatus();
}

void afterShiqinAward() {
    dots().calcPalaceShiqinDotStatus();
}

void homeDataSetUp() {
    RedDotManager& m = dots();
    m.onRefreshAll(false);
    m.setSoulCombine();
    m.calcPalaceDotStatus();
    m.calcFriendDotStatus();
    m.calcGuildBossFightNumDotStatus();
    m.calcGuildBossAwardDotStatus();
    m.calcGainEneryDotStatus();
    m.calcChristmasSnowmanDotStatus();
}

void installSessionDotSlots() {
    app::RoleBaseServices& slots = app::roleBaseServices();
    slots.refreshLoginDots = [] { afterRoleBase(); };
    slots.refreshNumericalDots = [] { afterNumericalNotify(); };
    // The activity lists' handlers sit below the dots.
    // The guild panel's boss button asks for its two dots when it opens.
    features::guildServices().computeBossDots = [] {
        dots().calcGuildBossAwardDotStatus();
        dots().calcGuildBossFightNumDotStatus();
    };
    features::ActivityDotHooks& activities = features::activityDotHooks();
    activities.afterActiveListOnLogin = [] { afterActiveListOnLogin(); };
    activities.afterActiveListNotify = [] { afterActiveListNotify(); };
    features::eventDotHooks().afterLuckyCatOffer = [] {
        dots().onRefreshEquip();
        dots().calcActiveBattleDotStatus();
    };
}

}  // namespace ui::home::dots
