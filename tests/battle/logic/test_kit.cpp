/*
 * Turns short chained descriptions into the inputs a battle needs and reads its output back in a
 * form that compares easily. Hero and Square build into messages that ReportBuilder gathers into
 * one fight report, while skillLine, buffLine and passiveLine dump configuration as JSON text.
 * Engine loads such lines first and then creates the manager, which draws its numbers from
 * ScriptedRandom. Once a test has handed over a report and started a wave, runWave collects one
 * record per step and units flattens a record into plain numbers.
 */
#include "test_kit.h"

#include <ostream>

namespace kit {

// The call is recorded before a value is chosen, so draws() counts failed draws too. Queued values
// go first and the fallback answers once the queue is empty; with neither, the test fails but lo
// is returned so that the battle can go on.
int32_t ScriptedRandom::range(int32_t lo, int32_t hi) {
    m_calls.emplace_back(lo, hi);
    int32_t v = 0;
    if (!m_queue.empty()) {
        v = m_queue.front();
        m_queue.pop_front();
    } else if (m_fallback) {
        // The fallback is fitted into the asked range, so one value serves many kinds of draw: 0
        // stays 0 in [0, 10000) and becomes 1 in [1, 5). For an empty range the upper bound is lo,
        // because std::clamp needs its bounds in order.
        v = std::clamp(*m_fallback, lo, hi > lo ? hi - 1 : lo);
    } else {
        ADD_FAILURE() << "unexpected draw " << m_calls.size() << " in [" << lo << ", " << hi << ")";
        return lo;
    }
    // Queued values are checked, not clamped, so a script that has slipped out of step with the
    // engine shows up. When hi is not above lo there is no upper limit to test and just the lower
    // one counts.
    if (v < lo || (hi > lo && v >= hi)) {
        ADD_FAILURE() << "scripted value " << v << " outside [" << lo << ", " << hi << ")";
    }
    return v;
}

float ScriptedRandom::range(float lo, float) {
    ADD_FAILURE() << "the battle engine draws no floats";
    return lo;
}

bool RecordingLog::hasError(std::string_view t) const {
    for (const auto& e : errors) {
        if (e.find(t) != std::string::npos) return true;
    }
    return false;
}

// Maximum life follows life unless set apart: life(400) gives 400 of 400, while life(0) with
// lifeMax(1000) gives a fighter that enters with no life and a maximum of 1000.
pb::PBHeroReport Hero::build() const {
    pb::PBHeroReport r;
    pb::PBClientHeroInfo* c = r.mutable_heroclient();
    c->set_heroid(heroId);
    c->set_herolevel(10);
    c->set_squarepoint(point);
    c->set_heroindex(index);
    c->set_armycount(lifeValue);
    c->set_armycountmax(maxLife.value_or(lifeValue));
    c->set_angermax(angerMaxValue);
    c->set_square_hero_type(type);
    r.mutable_commonskill1()->set_skillid(skill1);
    r.mutable_commonskill1()->set_param(skill1Chance);
    r.mutable_commonskill2()->set_skillid(skill2);
    r.mutable_angerskill()->set_skillid(angerSkill);
    for (int32_t p : passives) r.add_passivelist()->set_skillid(p);
    // One slot per attribute key, sent in this order below, so the position in the message is the
    // key; a key that nobody sets is sent as 0.
    std::vector<int32_t> values(battle::kAttrCount, 0);
    values[pb::EM_LIFE_MAX] = maxLife.value_or(lifeValue);
    values[pb::EM_HIT_RATING] = 10000;
    values[pb::EM_HERO_ATK_TYPE] = 1;
    // Runs after the defaults so that a test's own value replaces them, and of two values for one
    // key the later wins. The key is used as the index, so it must lie between 0 and kAttrCount -
    // 1.
    for (auto [k, v] : attrs) values[k] = v;
    for (int32_t v : values) r.mutable_heroformula()->add_attr(v);
    r.set_hero_sex(sex);
    if (dropList) r.mutable_drop_list()->add_props_list()->set_props_id(index);
    return r;
}

pb::PBSquareReport Square::build() const {
    pb::PBSquareReport r;
    for (const Hero& h : heroes) *r.add_herolist() = h.build();
    r.set_name(name);
    r.set_level(10);
    r.set_power(power);
    r.set_owner_id(owner);
    return r;
}

ReportBuilder& ReportBuilder::wave(int32_t srcIndex, int32_t desIndex, bool walk, bool plot) {
    pb::PBFightControl c;
    c.set_srcindex(srcIndex);
    c.set_desindex(desIndex);
    c.set_walk(walk);
    c.set_isplot(plot);
    m_waves.push_back(c);
    return *this;
}

// A second call replaces the first. Without a call, build() leaves the verify part of the report
// unset.
ReportBuilder& ReportBuilder::verify(int32_t type, int32_t time, int32_t rand, int32_t sendKey) {
    pb::PBFightVerifyClient v;
    v.set_verify_type(type);
    v.set_fight_verify_time(time);
    v.set_rand_value(rand);
    v.set_send_key(sendKey);
    m_verify = v;
    return *this;
}

// Squares keep the order of the src() and dec() calls, and the indices given to wave() count from
// 0 in these two lists.
pb::PBFightReport ReportBuilder::build() const {
    pb::PBFightReport r;
    for (const Square& s : m_src) *r.mutable_square()->add_src() = s.build();
    for (const Square& s : m_dec) *r.mutable_square()->add_dec() = s.build();
    for (const auto& w : m_waves) *r.mutable_control_list()->add_control() = w;
    r.set_map_id(m_mapId);
    for (int i = 0; i < m_dropLists; ++i)
        r.add_fight_drop_list()->add_props_list()->set_props_id(i);
    r.set_fight_loop_max(m_loopMax);
    r.set_break_def_coeff(m_breakDef);
    if (m_verify) *r.mutable_fight_verify() = *m_verify;
    return r;
}

json action(const std::string& actype, json param, int32_t srcType, int32_t srcShow,
            int32_t desShow) {
    return json{{"actype", actype},
                {"param", std::move(param)},
                {"src_type", srcType},
                {"src_show_id", srcShow},
                {"des_show_id", desShow}};
}

json group(const std::string& target, std::vector<json> actions, std::optional<int32_t> dodge) {
    json g{{"target", target}, {"action", std::move(actions)}};
    // The key is left out when no value is given, so a line without dodge differs from one with
    // dodge 0.
    if (dodge) g["dodge"] = *dodge;
    return g;
}

std::string skillLine(int32_t id, std::vector<json> groups) {
    return json{{"key", "skill"}, {"skillid", id}, {"skills", {{"actions", std::move(groups)}}}}
        .dump();
}

std::string buffLine(int32_t id, int32_t showId, int32_t triggerType, std::vector<int32_t> statuses,
                     std::vector<BuffEvent> events) {
    // Starting from an explicit array makes an empty list dump as [] and not as null.
    json status = json::array();
    for (int32_t s : statuses) status.push_back({{"status", s}});
    json ev = json::array();
    for (auto& e : events) ev.push_back({{"kind", e.kind}, {"action", e.act}});
    return json{{"key", "buff"},         {"buffid", id},
                {"showid", showId},      {"trigger_type", triggerType},
                {"buff_status", status}, {"event", ev}}
        .dump();
}

json passiveAction(std::vector<json> groups, int32_t fireLimit, int32_t caseCode, int32_t rand,
                   const std::string& checkFun) {
    json a{{"action", std::move(groups)},
           {"fire_limit", fireLimit},
           {"case", caseCode},
           {"rand", rand}};
    if (!checkFun.empty()) a["check_fun"] = checkFun;
    return a;
}

std::string passiveLine(int32_t logicId, const PassiveLists& lists) {
    return json{{"key", "passive"},
                {"logic_id", logicId},
                {"loop_actions", lists.loop},
                {"cmd_actions", lists.cmd},
                {"init_actions", lists.init},
                {"before_actions", lists.before},
                {"every_actions", lists.every}}
        .dump();
}

// The groups of kHalveDamage and kCounter are written as raw objects because group() puts in a
// target and these two have none.
std::vector<std::string> canonicalLines() {
    using namespace ids;
    return {
        skillLine(kCommon,
                  {group("skill_target_des_one", {action("common_damage", {{"coeff", 10000}})})}),
        skillLine(kAngerAll,
                  {group("skill_target_des_all",
                         {action("skill_damage", {{"coeff", 10000}, {"crit", 0}}),
                          action("insert_buff",
                                 {{"buff_id", kPoison}, {"loop", 2}, {"possible", 10000}})})}),
        skillLine(kDoubleAttack,
                  {group("skill_target_des_one", {action("common_damage", {{"coeff", 10000}}),
                                                  action("double_attack", {{"rand", 10000}})})}),
        skillLine(kStunSkill,
                  {group("skill_target_des_one",
                         {action("insert_buff",
                                 {{"buff_id", kStun}, {"loop", 1}, {"possible", 10000}})})}),
        skillLine(kAdviserSkill,
                  {group("skill_target_des_all",
                         {action("army_damage", {{"is_self", 0}, {"damage", 100}})})}),
        buffLine(kPoison, 9501, 0, {},
                 {{"loop", action("buff_damage", {{"is_self", 0}, {"damage", 50}})}}),
        buffLine(kStun, 9502, 0, {1}, {}),
        buffLine(kDefBuff, 9503, 0, {},
                 {{"add", action("buff_attr", {{"key", pb::EM_DEF}, {"value", 100}})}}),
        buffLine(kWudi, 9504, pb::Hurt, {4}, {}),
        passiveLine(kRelive,
                    {.cmd = {passiveAction(
                         {group("skill_target_self", {action("relive", {{"coeff", 5000}})})}, 1)}}),
        passiveLine(kHalveDamage,
                    {.before = {passiveAction(
                         {json{{"action",
                                {action("effect_damage",
                                        {{"fight_action", 0}, {"effect_damage", -5000}})}}}},
                         0, pb::Hurt)}}),
        passiveLine(kAngerOnDeath,
                    {.cmd = {passiveAction({group("skill_target_self_before",
                                                  {action("add_anger", {{"anger", 10}})})},
                                           0, pb::Dead)}}),
        passiveLine(kCounter, {.cmd = {passiveAction(
                                   {json{{"action", {action("fanji_damage", {{"value", 100}})}}}},
                                   0, pb::Hurt)}}),
    };
}

Engine::Engine(std::vector<std::string> lines, std::string prefix) {
    // The lines are loaded before the manager is made. The lambda holds this and reads roleId when
    // called, so a test may change the role later, but the Engine must stay at its address.
    skills.OnJsonLoadSkill(lines);
    manager = std::make_unique<battle::CFightManager>(
        skills, random, log, battle::FightVerifySettings{prefix, [this] { return roleId; }});
}

// The record of the deciding step is part of the result. Return values other than Win and Lose
// just continue the loop; if maxSteps runs out, the test fails and *result keeps its old value.
std::vector<pb::PBCmdAct> Engine::runWave(battle::Ret* result, int maxSteps) {
    std::vector<pb::PBCmdAct> out;
    for (int i = 0; i < maxSteps; ++i) {
        pb::PBCmdAct record;
        const battle::Ret r = manager->RequestCommand(record);
        out.push_back(record);
        if (r == battle::Ret::Win || r == battle::Ret::Lose) {
            if (result) *result = r;
            return out;
        }
    }
    ADD_FAILURE() << "wave did not end within " << maxSteps << " steps";
    return out;
}

std::vector<Unit> units(const pb::PBCmdAct& record) {
    std::vector<Unit> out;
    for (const auto& u : record.cmd_list()) {
        out.push_back({u.loop(), u.actionid(), u.heroindex(), u.param()});
    }
    return out;
}

// Lets a failed comparison print the four numbers of a Unit instead of its raw bytes.
std::ostream& operator<<(std::ostream& os, const Unit& u) {
    return os << "{" << u.loop << "," << u.actionId << "," << u.heroIndex << "," << u.param << "}";
}

}  // namespace kit
