/*
 * Adds two heroes to a role base message and puts both in its team.
 */
#include "testing/server/sample_team.h"

namespace testserver {

void addSampleTeam(module_core::PBMsgRoleBaseInfoRes& role) {
    module_hero::PBMsgAllHeroInfo* heroes = role.mutable_all_hero_info();
    for (int pos : {1, 2}) {
        module_hero::PBHero* hero = heroes->mutable_hero_list()->add_hero();
        hero->set_pack_pos(pos);
        hero->mutable_base_info()->set_hero_id(1000 + pos);
        hero->mutable_base_info()->set_hero_level(12);
        // A team entry names its hero by pack position: hero 1001 sits at pack position 1 and team
        // position 0, hero 1002 at 2 and 1.
        module_hero::PBHeroTeam* member = heroes->mutable_hero_team_list()->add_hero_team();
        member->set_team_pos(pos - 1);
        member->set_pack_pos(pos);
    }
}

}  // namespace testserver
