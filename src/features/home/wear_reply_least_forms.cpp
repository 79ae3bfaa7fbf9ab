// Least forms of the wear replies of equipment and keepsakes until the equipment feature handles
// them: the equipment team follows what was worn, then the item dots and the suggestions.
#include <memory>

#include "features/equipment/equip_team.h"
#include "net/net_game_receive.h"
#include "net/net_manager.h"
#include "protocol/module_hero.pb.h"
#include "features/home/dot_calls.h"
#include "features/home/home_least_forms.h"

namespace features::home {

namespace {

// Shared by both replies, which carry the same team_props_list; kind selects which set of worn
// items is replaced. Without a current team there is nothing to update and the reply's entries are
// dropped.
template <typename Reply>
void applyWorn(const Reply& reply, features::equipment::EquipTeam::Kind kind) {
    features::equipment::EquipTeam* team = features::equipment::currentEquipTeam();
    if (!team) return;
    for (const module_hero::PBTeamProps& props : reply.team_props_list())
        team->setWorn(props.team_pos(), kind, props.hero_props());
}
}  // namespace

// Registers under the Equipment owner. The handler itself runs later, when a wear reply arrives.
void installWearEquipReplyLeastForm() {
    net::NetGameReceive::installHandlers(net::ReplyOwner::Equipment, [](net::NetManager& manager) {
        manager.Register<module_hero::PBMsgWearEquipRes>(
            module_hero::ID_WEAR_EQUIP_RES,
            [](protocol::MessageId, std::shared_ptr<module_hero::PBMsgWearEquipRes> reply) {
                // Must come before applyWorn, which dereferences the reply. A rejected reply
                // changes neither the team nor the dots.
                if (!net::NetGameReceive::DataNullChecker(reply)) return;
                applyWorn(*reply, features::equipment::EquipTeam::Kind::Equip);
                // Runs after the team is updated, so dots worked out from the team see the new
                // items. It runs even when there was no team to update.
                dots::afterWearEquip();
            });
    });
}

// Same steps as for equipment, but registered under the Jewels owner and stored as the Token kind,
// so the two replies don't overwrite each other's worn items.
void installWearKeepsakeReplyLeastForm() {
    net::NetGameReceive::installHandlers(net::ReplyOwner::Jewels, [](net::NetManager& manager) {
        manager.Register<module_hero::PBMsgWearKeepsakeRes>(
            module_hero::ID_WEAR_KEEPSAKE_RES,
            [](protocol::MessageId, std::shared_ptr<module_hero::PBMsgWearKeepsakeRes> reply) {
                if (!net::NetGameReceive::DataNullChecker(reply)) return;
                applyWorn(*reply, features::equipment::EquipTeam::Kind::Token);
                dots::afterWearKeepsake();
            });
    });
}

}  // namespace features::home
