/*
 * Turns moments such as a reply, a notice or a screen opening into ordered calls on the single
 * RedDotManager. The functions hold no state and pass on no data beyond a few flags, because the
 * manager reads the caches itself; a cache updated after the call would leave stale dots.
 * installSessionDotSlots hands some of these moments to the session, guild, friend, activity and
 * event modules as callbacks.
 */
#include "features/home/dot_calls.h"

#include "app/session_handlers.h"
#include "features/activities/active_handlers.h"
#include "features/events/event_handlers.h"
#include "features/guild/guild_services.h"
#include "features/home/red_dot_manager.h"
#include "features/social/friend_services.h"

namespace features::home::dots {

void afterRoleBase() {
    RedDotManager::Instance().calcPvpDotStatus();
    RedDotManager::Instance().calcBagDotStatus();
    RedDotManager::Instance().onRefreshAll(false);
}

void afterNumericalNotify() {
    RedDotManager::Instance().calcPvpDotStatus();
    RedDotManager::Instance().onRefreshAll(false);
    RedDotManager::Instance().setSoulCombine();
}

void afterHeroNotify() {
    RedDotManager::Instance().onRefreshAll(true);
    RedDotManager::Instance().setSoulCombine();
}

void afterBagNotify(const BagNotice& notice) {
    // Runs once per soul entry, not once per notice: with soulEntries 3 it is called three times,
    // with 0 not at all.
    for (int i = 0; i < notice.soulEntries; ++i) RedDotManager::Instance().setSoulCombine();
    RedDotManager::Instance().calcBagDotStatus();
    RedDotManager::Instance().calExpBook();
    // The flag is true only when the notice held souls; a notice with equipment alone passes
    // false.
    RedDotManager::Instance().onRefreshAll(notice.soulEntries > 0);
    if (notice.equipment) RedDotManager::Instance().onBagChangeRefresh();
    if (notice.keepsakes) RedDotManager::Instance().onBagChangeRefershToken();
    if (notice.gems) RedDotManager::Instance().onBagChangeRefreshJewel();
}

void afterTeamChange() {
    RedDotManager::Instance().onRefreshInfo();
    RedDotManager::Instance().onRefreshXinji();
    RedDotManager::Instance().onEquipChangeRefresh();
}

void afterWearEquip() {
    RedDotManager::Instance().onRefreshEquip();
    RedDotManager::Instance().onBagChangeRefresh();
}

void afterWearKeepsake() {
    RedDotManager::Instance().onRefreshEquip();
    RedDotManager::Instance().onBagChangeRefershToken();
}

void afterJewelChange() {
    RedDotManager::Instance().onBagChangeRefreshJewel();
    RedDotManager::Instance().onRefreshJewel();
}

void afterMoneyGoodsNotify() {
    // Releases the pending lucky cat request before calcActiveBattleDotStatus runs below, since
    // that call may need to send it again if the draw limit is still unknown.
    RedDotManager::Instance().onLuckyCatInfo();
    RedDotManager::Instance().onRefreshEquip();
    RedDotManager::Instance().calcActiveBattleDotStatus();
}

void afterActiveListNotify() {
    RedDotManager& m = RedDotManager::Instance();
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

// Covers three of the dots that the later list notice recomputes; the friend and guild dots are
// computed in homeDataSetUp.
void afterActiveListOnLogin() {
    RedDotManager::Instance().calcActiveBattleDotStatus();
    RedDotManager::Instance().calcPvpDotStatus();
    RedDotManager::Instance().calcPalaceDotStatus();
}

void afterShiqinAward() {
    RedDotManager::Instance().calcPalaceShiqinDotStatus();
}

// The bag, PvP and activity battle dots are not asked for by name here; afterRoleBase and the
// activity list moments do that.
void homeDataSetUp() {
    RedDotManager& m = RedDotManager::Instance();
    m.onRefreshAll(false);
    m.setSoulCombine();
    m.calcPalaceDotStatus();
    m.calcFriendDotStatus();
    m.calcGuildBossFightNumDotStatus();
    m.calcGuildBossAwardDotStatus();
    m.calcGainEneryDotStatus();
    m.calcChristmasSnowmanDotStatus();
}

// Each assignment replaces what the slot held, so running this again leaves the same callbacks in
// place.
void installSessionDotSlots() {
    app::RoleBaseServices& slots = app::roleBaseServices();
    slots.refreshLoginDots = [] { afterRoleBase(); };
    slots.refreshNumericalDots = [] { afterNumericalNotify(); };
    // The activity lists' handlers sit below the dots.
    // The guild panel's boss button asks for its two dots when it opens.
    features::guild::guildServices().computeBossDots = [] {
        RedDotManager::Instance().calcGuildBossAwardDotStatus();
        RedDotManager::Instance().calcGuildBossFightNumDotStatus();
    };
    // The friend screen asks for its application and energy dots when it opens.
    features::social::friendServices().computeFriendDots = [] {
        RedDotManager::Instance().calcFriendDotStatus();
        RedDotManager::Instance().calcGainEneryDotStatus();
    };
    features::activities::ActivityDotHooks& activities = features::activities::activityDotHooks();
    activities.afterActiveListOnLogin = [] { afterActiveListOnLogin(); };
    activities.afterActiveListNotify = [] { afterActiveListNotify(); };
    // Unlike afterMoneyGoodsNotify, this does not call onLuckyCatInfo, so a pending request for
    // the cat's information stays pending.
    features::events::eventDotHooks().afterLuckyCatOffer = [] {
        RedDotManager::Instance().onRefreshEquip();
        RedDotManager::Instance().calcActiveBattleDotStatus();
    };
}

}  // namespace features::home::dots
