/*
 * Fills protocol messages with fixed ids and a few drawn numbers so that screens have something to
 * show. The builders share no state and take their randomness through the Draw argument, apart
 * from the fight report and the banner sample, which are constant. A replacement Draw is called in
 * a fixed order, so a scripted one gives a repeatable record.
 */
#include "debug/fabricated.h"

#include <random>
#include <string>

namespace debug {

// The generator is seeded once per thread and shared by all functions returned from here that run
// on that thread.
Draw defaultDraw() {
    return [](int32_t lo, int32_t hi) {
        static thread_local std::mt19937 generator{std::random_device{}()};
        // An empty range yields lo: draw(5, 5) is 5. The check also keeps the distribution below
        // from getting an upper bound under its lower one, which the standard does not allow.
        if (hi <= lo) return lo;
        // The distribution includes its upper bound, hence hi - 1: draw(3, 20) gives 3 to 19.
        return std::uniform_int_distribution<int32_t>(lo, hi - 1)(generator);
    };
}

namespace {

// Filled by position in MakePB(), so the order of the fields matters: they share one type, and a
// swap would still compile.
struct SideValues {
    int32_t heroId, firstIndex, army, skillId, skillParam, v, w;
};

void addHero(module_fight::PBSquareReport& square, const SideValues& side, int32_t j) {
    module_fight::PBHeroReport* hero = square.add_herolist();
    module_fight::PBClientHeroInfo* info = hero->mutable_heroclient();
    info->set_heroid(side.heroId);
    // Indexes run on across the two sides: the attacker's firstIndex of 1 gives 1 to 6 and the
    // defender's 7 gives 7 to 12. The square point restarts at 0 on each side.
    info->set_heroindex(j + side.firstIndex);
    info->set_squarepoint(j);
    info->set_herolevel(10);
    // Current and maximum army are equal, so each hero begins at full strength.
    info->set_armycount(side.army);
    info->set_armycountmax(side.army);
    info->set_anger(0);
    info->set_angermax(100);
    module_fight::PBHeroSkill skill;
    skill.set_skillid(side.skillId);
    skill.set_param(side.skillParam);
    *hero->mutable_commonskill1() = skill;
    *hero->mutable_commonskill2() = skill;
    *hero->mutable_angerskill() = skill;
    auto* attr = hero->mutable_heroformula()->mutable_attr();
    // Six leading values and 94 zeros make a list of exactly 100 entries. For the attacker it
    // begins 0, 1000, 1000, 200, 50, 80.
    for (int32_t value : {0, side.v, side.v, side.w, 50, 80}) attr->Add(value);
    for (int i = 0; i < 94; ++i) attr->Add(0);
}

void addSquare(google::protobuf::RepeatedPtrField<module_fight::PBSquareReport>& list, bool player,
               int32_t level, const std::string& name, const SideValues& side) {
    module_fight::PBSquareReport* square = list.Add();
    square->set_isplayer(player);
    square->set_level(level);
    square->set_name(name);
    for (int32_t j = 0; j < 6; ++j) addHero(*square, side, j);
}

// Sets type and amount only. The caller adds the id, and which id field it uses differs: props_id
// for the money entries, props_info_id for the goods.
module_props::PBPropsInfo props(int32_t type, int32_t num) {
    module_props::PBPropsInfo info;
    info.set_props_type(type);
    info.set_props_num(num);
    return info;
}

}  // namespace

module_fight::PBFightReport TestFight::MakePB() {
    module_fight::PBFightReport report;
    module_fight::PBSquareReportAll* square = report.mutable_square();
    for (int32_t des = 0; des < 3; ++des) {
        module_fight::PBFightControl* control = report.mutable_control_list()->add_control();
        control->set_srcindex(0);
        // Each control pairs source square 0 with one target, so the targets 0 to 2 must match the
        // three defender squares added below.
        control->set_desindex(des);
        control->set_isplot(false);
        control->set_walk(true);
    }
    const SideValues attacker{10111, 1, 1000, 50, 5000, 1000, 200};
    const SideValues defender{10151, 7, 800, 51, 8000, 800, 150};
    addSquare(*square->mutable_src(), true, 100, "", attacker);
    for (int k = 0; k < 3; ++k) addSquare(*square->mutable_dec(), false, 80, "大神" + std::to_string(k), defender);
    return report;
}

// Draws come in the order of the record: three money amounts, nine goods amounts, then four
// numbers per hero. A teamHeroes of 0 or less leaves the hero details empty.
std::shared_ptr<module_battle::PBMsgPassBattleDrop> makePassBattleDrop(int teamHeroes, const Draw& draw) {
    auto pass = std::make_shared<module_battle::PBMsgPassBattleDrop>();
    pass->set_battle_id(2011);
    pass->set_star(3);
    module_drop::PBDropList* list = pass->mutable_battle_drop()->mutable_drop_list();
    const struct {
        int32_t id, lo, hi;
    } money[] = {{14, 100, 1000}, {2, 1000, 10000}, {4, 10, 100}};
    for (const auto& m : money) {
        // The upper limits are exclusive, so the first entry gets 100 to 999.
        module_props::PBPropsInfo info = props(1, draw(m.lo, m.hi));
        info.set_props_id(m.id);
        *list->add_props_list() = info;
    }
    const struct {
        int32_t type;
        std::vector<int32_t> ids;
    } goods[] = {{2, {25005, 25104, 25303, 25604}}, {3, {11107, 11300, 11506, 12308, 12602}}};
    for (const auto& g : goods)
        for (int32_t id : g.ids) {
            module_props::PBPropsInfo info = props(g.type, draw(3, 20));
            info.set_props_info_id(id);
            *list->add_props_list() = info;
        }
    module_drop::PBDropDetail* detail = pass->mutable_battle_drop()->mutable_drop_detail();
    for (int i = 0; i < teamHeroes; ++i) {
        module_drop::PBDropHeroDetail* hero = detail->add_hero_detail();
        hero->set_team_pos(i);
        hero->set_old_exp(draw(1, 10));
        hero->set_new_exp(draw(1, 20));
        hero->set_old_lvl(draw(3, 12));
        // Built on the old level, so the new one is never lower: a draw of 7 and then 2 gives 7 to
        // 9, and the gain is at most 2.
        hero->set_new_lvl(hero->old_lvl() + draw(0, 3));
    }
    return pass;
}

// The items differ only in their amount, 1 to 99; type and both ids are the same for each.
std::vector<module_props::PBPropsInfo> makeGainProps(int32_t num, const Draw& draw) {
    std::vector<module_props::PBPropsInfo> list;
    for (int32_t i = 0; i < num; ++i) {
        module_props::PBPropsInfo info = props(5, draw(1, 100));
        info.set_props_id(114021);
        info.set_props_info_id(11402);
        list.push_back(info);
    }
    return list;
}

std::shared_ptr<pb_gsa::PBMsgS2CSignUpInfoRes> makeSignUpInfo(const Draw& draw) {
    auto res = std::make_shared<pb_gsa::PBMsgS2CSignUpInfoRes>();
    res->set_role_stage(pb_gsa::E_STAGE_MIDDLE);
    pb_gsa::PBRoleInfo* role = res->mutable_role_info();
    for (int32_t i = 0; i < 100; ++i) {
        pb_gsa::PBOppoData* oppo = role->add_oppo_data();
        // Role ids are consecutive, 100010000 to 100010099, so the opponents can be told apart
        // although they share the same heroes.
        oppo->mutable_player_info()->set_role_id(100010000 + i);
        oppo->mutable_player_info()->set_main_hero_id(340581);
        oppo->mutable_player_info()->set_is_npc(false);
        for (int h = 0; h < 6; ++h) {
            module_hero::PBHeroSimpleInfo* hero = oppo->mutable_player_hero()->add_hero_list();
            hero->set_hero_id(360661);
            // The only random field here, drawn 600 times, with levels from 10 to 99.
            hero->set_hero_level(draw(10, 100));
        }
    }
    return res;
}

std::shared_ptr<module_core::PBMsgVipBuyInfoRes> makeVipBuyInfo(int32_t buyType, const Draw& draw) {
    auto res = std::make_shared<module_core::PBMsgVipBuyInfoRes>();
    res->set_buy_type(buyType);
    res->set_cur_buy_num(draw(1, 5));
    res->set_next_vip_lvl(draw(20, 30));
    // Derived from the current number, so the next limit is always ten higher: 3 bought gives 13.
    res->set_next_vip_max_buy_num(res->cur_buy_num() + 10);
    return res;
}

ui::GameStringEnricher::CommonData bannerSample() {
    ui::GameStringEnricher::CommonData data;
    data.Info1 = "hehe1";
    data.Info2 = "hehe2";
    data.Info4 = "hehe4";
    // The three values share one number, while the texts above differ and so show which slot a
    // template used.
    data.Value1 = data.Value2 = data.Value3 = 322001;
    return data;
}

}  // namespace debug
