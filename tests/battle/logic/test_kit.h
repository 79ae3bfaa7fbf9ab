// Test kit of the battle engine: a scripted random generator that counts and checks draws, a
// builder of live battle reports, a builder of battle-skill configuration lines, and a fixture
// that wires a fresh engine around them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/logic/action.h"
#include "battle/logic/battle_log.h"
#include "battle/logic/battle_random.h"
#include "battle/logic/fight_logic.h"
#include "battle/logic/fight_manager.h"
#include "battle/logic/skill_mgr.h"
#include "battle/logic/square.h"

namespace kit {

namespace pb = module_fight;
using nlohmann::json;

// Returns queued values and records each call's range. With no queued value it answers the
// fallback when one is set, else reports a test failure. A value outside the asked range fails.
class ScriptedRandom final : public battle::IBattleRandom {
public:
    void push(std::initializer_list<int32_t> values) {
        for (int32_t v : values) m_queue.push_back(v);
    }
    void setFallback(std::optional<int32_t> value) { m_fallback = value; }
    int32_t range(int32_t lo, int32_t hi) override;
    float range(float lo, float hi) override;

    int draws() const { return static_cast<int>(m_calls.size()); }
    const std::vector<std::pair<int32_t, int32_t>>& calls() const { return m_calls; }
    size_t pending() const { return m_queue.size(); }
    void resetCount() { m_calls.clear(); }

private:
    std::deque<int32_t> m_queue;
    std::optional<int32_t> m_fallback;
    std::vector<std::pair<int32_t, int32_t>> m_calls;
};

// Records the engine's own texts.
class RecordingLog final : public battle::BattleLog {
public:
    void outputDebug(std::string_view t) override { debug.emplace_back(t); }
    void outputWarring(std::string_view t) override { warnings.emplace_back(t); }
    void outputError(std::string_view t) override { errors.emplace_back(t); }
    bool hasError(std::string_view t) const;
    std::vector<std::string> debug, warnings, errors;
};

// Units of a record as (loop, ActionID, HeroIndex, Param) for readable comparisons.
struct Unit {
    int32_t loop, actionId, heroIndex, param;
    bool operator==(const Unit&) const = default;
};
std::vector<Unit> units(const pb::PBCmdAct& record);
std::ostream& operator<<(std::ostream& os, const Unit& u);

// ---- report builder ----

struct Hero {
    int32_t point = 0;
    int32_t index = 1;
    int32_t heroId = 10001;
    int32_t lifeValue = 1000;
    int32_t angerMaxValue = 100;
    std::vector<std::pair<int32_t, int32_t>> attrs;
    int32_t skill1 = 0;
    int32_t skill1Chance = 10000;
    int32_t skill2 = 0;
    int32_t angerSkill = 0;
    std::vector<int32_t> passives;
    int32_t sex = 2;
    pb::E_SQUARE_HERO_TYPE type = pb::SQUARE_HERO_COMMON;
    std::optional<int32_t> maxLife;
    bool dropList = false;

    Hero(int32_t p, int32_t i) : point(p), index(i) {}
    Hero& id(int32_t v) {
        heroId = v;
        return *this;
    }
    // Life; the maximum follows unless set apart.
    Hero& life(int32_t v) {
        lifeValue = v;
        return *this;
    }
    Hero& lifeMax(int32_t v) {
        maxLife = v;
        return *this;
    }
    Hero& attr(int32_t key, int32_t value) {
        attrs.emplace_back(key, value);
        return *this;
    }
    Hero& atk(int32_t v) { return attr(pb::EM_ATK, v); }
    Hero& def(int32_t v) { return attr(pb::EM_DEF, v); }
    Hero& skills(int32_t s1, int32_t chance = 10000, int32_t s2 = 0) {
        skill1 = s1, skill1Chance = chance, skill2 = s2;
        return *this;
    }
    Hero& anger(int32_t skill, int32_t max = 100) {
        angerSkill = skill, angerMaxValue = max;
        return *this;
    }
    Hero& startAnger(int32_t v) { return attr(pb::EM_ANGER, v); }
    Hero& passive(int32_t id) {
        passives.push_back(id);
        return *this;
    }
    Hero& sexOf(int32_t v) {
        sex = v;
        return *this;
    }
    Hero& adviser() {
        type = pb::SQUARE_HERO_ADVISER;
        return *this;
    }
    Hero& drops() {
        dropList = true;
        return *this;
    }
    pb::PBHeroReport build() const;
};

struct Square {
    std::vector<Hero> heroes;
    int32_t power = 0;
    int32_t owner = 0;
    std::string name;
    Square() = default;
    Square(std::initializer_list<Hero> h) : heroes(h) {}
    Square& withPower(int32_t v) {
        power = v;
        return *this;
    }
    Square& withOwner(int32_t v) {
        owner = v;
        return *this;
    }
    Square& withName(std::string v) {
        name = std::move(v);
        return *this;
    }
    pb::PBSquareReport build() const;
};

class ReportBuilder {
public:
    ReportBuilder& src(Square s) {
        m_src.push_back(std::move(s));
        return *this;
    }
    ReportBuilder& dec(Square s) {
        m_dec.push_back(std::move(s));
        return *this;
    }
    ReportBuilder& wave(int32_t srcIndex, int32_t desIndex, bool walk = false, bool plot = false);
    ReportBuilder& loopMax(int32_t v) {
        m_loopMax = v;
        return *this;
    }
    ReportBuilder& breakDef(int32_t v) {
        m_breakDef = v;
        return *this;
    }
    ReportBuilder& verify(int32_t type, int32_t time, int32_t rand, int32_t sendKey);
    ReportBuilder& dropLists(int32_t count) {
        m_dropLists = count;
        return *this;
    }
    ReportBuilder& mapId(int32_t v) {
        m_mapId = v;
        return *this;
    }
    pb::PBFightReport build() const;

private:
    std::vector<Square> m_src, m_dec;
    std::vector<pb::PBFightControl> m_waves;
    int32_t m_loopMax = 30;
    int32_t m_breakDef = 0;
    std::optional<pb::PBFightVerifyClient> m_verify;
    int32_t m_dropLists = 0;
    int32_t m_mapId = 11;
};

// ---- configuration line builder ----

// An action object; source type 1 and no show marks unless given.
json action(const std::string& actype, json param = json::object(), int32_t srcType = 1,
            int32_t srcShow = 0, int32_t desShow = 0);
json group(const std::string& target, std::vector<json> actions, std::optional<int32_t> dodge = {});
std::string skillLine(int32_t id, std::vector<json> groups);
struct BuffEvent {
    std::string kind;
    json act;
};
std::string buffLine(int32_t id, int32_t showId, int32_t triggerType, std::vector<int32_t> statuses,
                     std::vector<BuffEvent> events);
json passiveAction(std::vector<json> groups, int32_t fireLimit = 0, int32_t caseCode = 0,
                   int32_t rand = 0, const std::string& checkFun = "");
struct PassiveLists {
    std::vector<json> loop, cmd, init, before, every;
};
std::string passiveLine(int32_t logicId, const PassiveLists& lists);

// The canonical small configuration used by the scenario tests (ids in test_kit.cpp).
namespace ids {
constexpr int32_t kCommon = 20001;        // des_one, common_damage 10000
constexpr int32_t kAngerAll = 10001;      // des_all, skill_damage 10000 + poison
constexpr int32_t kDoubleAttack = 20002;  // des_one, common_damage 10000, double_attack 10000
constexpr int32_t kStunSkill = 20003;     // des_one, insert stun (1 tick)
constexpr int32_t kAdviserSkill = 10002;  // des_all, army_damage 100 flat
constexpr int32_t kPoison = 501;          // loop buff_damage 50, loopmax from the insert
constexpr int32_t kStun = 502;            // status 1
constexpr int32_t kDefBuff = 503;         // add buff_attr def +100
constexpr int32_t kWudi = 504;            // status 4, trigger Hurt
constexpr int32_t kRelive = 2400;         // self + relive 5000, once
constexpr int32_t kHalveDamage = 3001;    // before case 3: effect_damage -5000
constexpr int32_t kAngerOnDeath = 3002;   // cmd on Dead: add_anger 10 to own front row
constexpr int32_t kCounter = 3003;        // cmd on Hurt: fanji_damage 100 on the attacker
}  // namespace ids
std::vector<std::string> canonicalLines();

// A fresh engine around scripted or seeded collaborators.
struct Engine {
    explicit Engine(std::vector<std::string> lines = canonicalLines(), std::string prefix = "tst");
    RecordingLog log;
    battle::CSkillMgr skills{log};
    ScriptedRandom random;
    std::unique_ptr<battle::CFightManager> manager;
    int32_t roleId = 123456;

    // Steps the current wave until it ends; the records of every step.
    std::vector<pb::PBCmdAct> runWave(battle::Ret* result = nullptr, int maxSteps = 10000);
};

// Two fighters facing each other in a started wave: index 1 (source) and index 2 (target),
// plus index 3 beside the source.
struct Stage {
    explicit Stage(Hero a, Hero b, std::vector<std::string> lines = kit::canonicalLines())
        : e(std::move(lines)) {
        e.random.setFallback(0);
        e.manager->InitFightMsg(ReportBuilder()
                                    .src(Square{a, Hero(1, 3).life(1000)})
                                    .dec(Square{b})
                                    .wave(0, 0)
                                    .build());
        pb::PBClientSquareAll all;
        int32_t s = 0, d = 0;
        e.manager->InitFight(all, s, d);
        e.manager->logic().clearStepRecord();
    }
    battle::CFightLogic& fight() { return e.manager->logic(); }
    battle::CSquareHero& hero(int32_t index) { return *fight().GetHeroByIndex(index); }
    void apply(const json& actionJson, int32_t from = 1, int32_t to = 2, int32_t num = 0,
               int32_t type = pb::E_SKILL_TPL) {
        auto action = battle::CAction::CreateAction(actionJson, type);
        ASSERT_TRUE(action) << actionJson.dump();
        action->ActionEffect(fight(), hero(from), hero(to), num);
    }
    std::vector<Unit> units() const { return kit::units(e.manager->logic().stepRecord()); }
    kit::Engine e;
};

}  // namespace kit
