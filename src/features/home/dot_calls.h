// The recomputations the reply handlers and screens of every subsystem ask of the dot engine,
// one entry point per moment, each making its calls in the order the moment needs. A handler
// calls its entry point after it has updated its cache.
#pragma once

namespace features::home::dots {

// The role base at login, after the player state is filled.
void afterRoleBase();
// The player's numerical-values notice.
void afterNumericalNotify();
// The hero notice.
void afterHeroNotify();

// What a bag notice held, for the bag-notice moment.
struct BagNotice {
    // Soul-package entries in the notice.
    int soulEntries = 0;
    bool equipment = false;  // item type 3
    bool keepsakes = false;  // item type 13
    bool gems = false;       // item type 14
};
// The bag notice, after the bag is updated.
void afterBagNotify(const BagNotice& notice);
// The set-team and set-formation replies, after the teams are replaced.
void afterTeamChange();
// The wear-equipment reply.
void afterWearEquip();
// The wear-keepsake reply.
void afterWearKeepsake();
// The inlay-jewel and remove-jewel replies, after the jewel package is updated.
void afterJewelChange();
// The buy-silver (lucky cat) information notice.
void afterMoneyGoodsNotify();
// The activity list notice (1064), after the registry is updated.
void afterActiveListNotify();
// The activity list at login (1066).
void afterActiveListOnLogin();
// The attendance award reply (17498).
void afterShiqinAward();
// The home screen's data set-up.
void homeDataSetUp();

// Fills the role base's dot slots (login and numerical notices) of the session handlers.
void installSessionDotSlots();

}  // namespace features::home::dots
