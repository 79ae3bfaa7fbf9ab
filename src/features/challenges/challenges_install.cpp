#include "features/challenges/challenges_install.h"

#include "app/app_state.h"
#include "app/battle_hand_over.h"
#include "features/challenges/challenge_battle_end.h"
#include "features/battle/battle_intro.h"
#include "features/challenges/active_tower_manager.h"
#include "features/challenges/challenge_requests.h"
#include "features/challenges/military_entry.h"
#include "features/challenges/military_handlers.h"
#include "features/challenges/military_info.h"
#include "features/challenges/military_panel.h"
#include "features/challenges/pin_tu_manager.h"
#include "features/challenges/tower_page.h"
#include "features/challenges/tower_popups.h"
#include "features/challenges/where_go_popups.h"
#include "features/challenges/where_go_map.h"
#include "features/challenges/where_go_handlers.h"
#include "features/challenges/where_go_info.h"
#include "features/challenges/world_boss.h"
#include "features/challenges/world_boss_panel.h"
#include "features/items/item_navigation.h"
#include "features/shop/shop_requests.h"
#include "net/net_game_receive.h"
#include "net/reply_table.h"

namespace features::challenges {

void installChallenges() {
    net::NetGameReceive::installHandlers(net::ReplyOwner::Challenges, &registerMilitaryHandlers);
    net::NetGameReceive::installHandlers(net::ReplyOwner::Challenges, &registerTowerHandlers);
    net::NetGameReceive::installHandlers(net::ReplyOwner::Challenges, &registerWhereGoHandlers);
    net::NetGameReceive::installHandlers(net::ReplyOwner::Challenges, &registerWorldBossHandlers);
    // The hunt battle's introduction fights the node at the highest difficulty open.
    battle::introServices().whereGoFight = [](int32_t battleId) {
        challenge_request::WhereGoFight(battleId, false, WhereGoInfo::Instance().Difficulty);
    };
    // Leaving a won hunt battle's result screen redraws the hunt's map.
    app::battleServices().refreshWhereGo = [](bool finish) {
        WhereGoInfo::Instance().refreshMap(finish);
    };
    // The item cards' jigsaw pieces read the hunt's jigsaw picture.
    installJigsawPieces();
    installChallengeEndRoutes();
    installTowerEndRoutes();
    items::ItemEntries::set(items::entry::Kungfu,
                            [](core::BundlePtr) { challenge_request::enterKungfu(); });
    items::ItemEntries::set(items::entry::KungfuShop,
                            [](core::BundlePtr) { shop::ShopRequests::KungfuShopGoodsReq(); });
    items::ItemEntries::set(items::entry::WorldBoss,
                            [](core::BundlePtr) { challenge_request::EnterWorldBossReq(0); });
    // An entry still waiting at logout would swallow the next role's first entry.
    app::addLogoutHook("MilitaryPanel::handle", app::LogoutStage::Always,
                       [] { MilitaryPanel::dropHandle(); });
    // The tower's record, veins and activity listening go with the role; so does a banner hold
    // a vein battle left behind.
    app::addLogoutHook("ActiveTowerManager", app::LogoutStage::Always,
                       [] { ActiveTowerManager::Instance().Clear(); });
    // The exam's record, the hunt's pieces, battles and new marks and the jigsaw's picture are
    // the role's: the next role must not see the last one's pieces as new.
    app::addLogoutHook("MilitaryInfo", app::LogoutStage::Caches, [] { MilitaryInfo::clearInstance(); });
    app::addLogoutHook("WhereGoInfo", app::LogoutStage::Caches, [] { WhereGoInfo::clearInstance(); });
    // The jigsaw keeps its load counter, so a picture still loading for the last role is dropped.
    app::addLogoutHook("PinTuManager", app::LogoutStage::Caches, [] { PinTuManager::Instance().destroy(); });
}

void registerChallengesComponents() {
    registerWorldBossScreens();
    registerMilitaryScreens();
    registerTowerScreens();
    registerTowerPage();
    registerWhereGoScreens();
    registerWhereGoPopups();
}

}  // namespace features::challenges
