/*
 * Builds battle actions from JSON and applies their effects to fighters. CreateAction picks a
 * class by the "actype" string, lets LoadActionJson read the parameters and then fills in the
 * source type and show ids. The effects are const methods, so an action keeps no running state:
 * pending damage and totals sit in the fighters, while the random stream and the report lines
 * belong to the fight. Damage actions calculate a value, take it off with CostArmy and then report
 * it, and passives can rescale the pending value in between. The order of random draws and of
 * report lines is part of the result, so steps must not be swapped lightly.
 */
#include "battle/logic/action.h"

#include <cmath>
#include <functional>
#include <string_view>
#include <unordered_map>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "battle/logic/battle_log.h"
#include "battle/logic/battle_random.h"
#include "battle/logic/buff.h"
#include "battle/logic/fight_logic.h"
#include "battle/logic/formula.h"
#include "battle/logic/json_int.h"
#include "battle/logic/passive.h"
#include "battle/logic/square.h"
#include "engine/log.h"

namespace battle {

// The line carries the action's source type. Kill lines and show marks do not pass through here:
// they call SetCommand directly with 0 in that place.
void CAction::Report(CFightLogic& fight, const CSquareHero& hero, int32_t code,
                     int32_t param) const {
    fight.SetCommand(code, GetActionSourceType(), hero.heroIndex, param);
}

namespace {

using nlohmann::json;

// The kill report pair: the killer's line, then the dead fighter's. `namingEachOther` writes
// each side's index into the other's line (damage effects and counter-attacks); the other
// killing actions leave it 0.
void ReportKill(CFightLogic& fight, const CSquareHero& src, const CSquareHero& dec,
                bool namingEachOther) {
    fight.SetCommand(pb::Killer, 0, src.heroIndex, namingEachOther ? dec.heroIndex : 0);
    fight.SetCommand(pb::Dead, 0, dec.heroIndex, namingEachOther ? src.heroIndex : 0);
}

// Reads the parameters of one action; the first missing or malformed required one is logged.
class ParamReader {
public:
    ParamReader(const json& param, std::string_view action) : m_param(param), m_action(action) {}

    // Callers chain these calls with &&, so loading ends at the first failure and a single error
    // line is written.
    bool required(const char* key, int32_t& out) {
        if (!readInt(key, out)) {
            engine::Log::errorf("battle action \"{}\" lacks the integer parameter \"{}\"", m_action,
                                key);
            return false;
        }
        return true;
    }
    // Leaves `out` untouched when the key is absent or unreadable, so the field's initializer
    // serves as the default. Nothing is logged in that case.
    void optional(const char* key, int32_t& out) { readInt(key, out); }
    // The key is checked once at load, because the effects later hand it to the attribute layers
    // without a test of their own.
    bool attrKey(const char* key, int32_t& out) {
        if (!required(key, out)) return false;
        if (!CAttr::validKey(out)) {
            engine::Log::errorf("battle action \"{}\" names attribute key {}, outside 0 to 69",
                                m_action, out);
            return false;
        }
        return true;
    }
    // Returns a pointer into the parameter object, or null when the key is absent. A key that is
    // present with any value, even a JSON null, gives a non-null pointer.
    const json* find(const char* key) const {
        if (!m_param.is_object()) return nullptr;
        auto it = m_param.find(key);
        return it == m_param.end() ? nullptr : &*it;
    }

private:
    bool readInt(const char* key, int32_t& out) {
        const std::optional<int32_t> v = jsonInt32Field(m_param, key);
        if (v) out = *v;
        return v.has_value();
    }

    // Held by reference, as is the action name below, so a reader must not outlive the
    // LoadActionJson call that created it.
    const json& m_param;
    std::string_view m_action;
};

// Sides are told apart by the identity of the square, not by its contents.
bool sameSide(const CSquareHero& a, const CSquareHero& b) {
    return a.square_ == b.square_;
}

// (int)(w * (e + 10000) / 10000) in single precision, as the damage-scaling actions define it.
int32_t scaleInFloat(int32_t w, int32_t e) {
    // The addition is done in 64 bits so a large e cannot overflow, and the product is formed
    // before the division because the order decides the rounding. With w = 200 and e = -2500 the
    // factor is 7500, the product 1500000 and the result 150. An e below -10000 makes the factor
    // negative, so callers have to deal with negative results.
    const float factor = static_cast<float>(static_cast<int64_t>(e) + 10000);
    const float product = static_cast<float>(w) * factor;
    const float scaled = product / 10000.0f;
    return floatToInt32(scaled);
}

// ---------------------------------------------------------------------------------------------
// Damage

class CDamageAction : public CAction {
public:
    void ActionEffect(CFightLogic& fight, CSquareHero& src, CSquareHero& dec,
                      int32_t num) const override;
    // The plain sequence: no tests, no passives, no anger.
    void CommonDamageEffect(CFightLogic& fight, CSquareHero& src, CSquareHero& dec,
                            int32_t num) const;
    // Not a pure calculation: every implementation here first calls GetDamageByWudi, which may use
    // up an invulnerability of dec. Call it once per hit.
    virtual int32_t GetDamageValue(CFightLogic& fight, CSquareHero& src, CSquareHero& dec,
                                   int32_t num) const = 0;

    // True after using one invulnerability of dec against a fighter of the other side.
    static bool GetDamageByWudi(CFightLogic& fight, CSquareHero& src, CSquareHero& dec);

protected:
    // Handed to SkillIsCrit; it stays 0 in the damage actions that do not load "crit".
    int32_t crit_ = 0;
};

bool CDamageAction::GetDamageByWudi(CFightLogic& fight, CSquareHero& src, CSquareHero& dec) {
    // The side test comes first, so damage from a fighter's own side neither uses up the
    // invulnerability nor is stopped by it.
    if (sameSide(src, dec)) return false;
    if (!CBuffControl::BuffInStatus(fight, dec, E_BUFF_STATUS_WUDI)) return false;
    CBuffControl::BuffTriggerWudi(fight, dec);
    return true;
}

void CDamageAction::ActionEffect(CFightLogic& fight, CSquareHero& src, CSquareHero& dec,
                                 int32_t num) const {
    // A fighter that is already dead still goes through the draws and the before-events (the
    // server's random stream must stay in step), but is not hurt or counted dead again.
    const int32_t d0 = GetDamageValue(fight, src, dec, num);
    // Both tests take the random stream, crit before block, and both run even when the damage is
    // already 0. Skipping or swapping them would shift the later draws.
    const bool crit = CSkillFunc::SkillIsCrit(src, dec, crit_, fight.random());
    const bool block = CSkillFunc::IsBroken(src, dec, fight.random());
    // The pending damage is stored in the fighter rather than in a local so that actions run by
    // the event below, such as effect_makedamage, can change it in place. That is why the field is
    // read again afterwards.
    src.action_will_mkdamage_ = CFormulaInterface::DamageEffect(src, dec, d0, crit, block);
    src.hero_logic_mgr.HeroBeforeCmd(fight, src, &dec, pb::MakeHurt);
    if (src.action_will_mkdamage_ < 1) return;
    // The attacker's result becomes the target's own pending value, which the Hurt event may
    // change once more. For example, 1000 cut by 2000 ten-thousandths on the attacker's side
    // arrives as 800, and a cut of 5000 on the target's side leaves 400 to be taken off.
    dec.action_will_damage_ = src.action_will_mkdamage_;
    dec.hero_logic_mgr.HeroBeforeCmd(fight, dec, &src, pb::Hurt);
    const int32_t d = dec.action_will_damage_;
    if (d < 1 || dec.isDead()) return;
    dec.CostArmy(d);
    // The total adds the whole of d and does not look at what CostArmy returns.
    src.action_damage_ = clampToInt32(static_cast<int64_t>(src.action_damage_) + d);
    if (crit) Report(fight, dec, pb::Crit, 0);
    if (block) Report(fight, dec, pb::Block, 0);
    // True means the target died of this hit, and a dead fighter gains no anger.
    if (ReportHurt(fight, src, dec, d, false)) return;
    // Anger from damage taken: a whole multiple of a twentieth of the life maximum.
    const int64_t life = dec.GetAttrValue(pb::EM_LIFE_MAX);
    if (life <= 0) return;
    const int64_t twenty = 20 * static_cast<int64_t>(d);
    // A hit of exactly a twentieth gives nothing. With a life maximum of 1000, damage 50 makes
    // 1000 and stops here, damage 51 makes 1020 and counts one step, and damage 120 makes 2400 and
    // counts two. Each step is worth AddAnger4Damage.
    if (twenty <= life) return;
    const int32_t gain = clampToInt32(satMul(twenty / life, dec.AddAnger4Damage()));
    // The line carries the new anger total, not the gain.
    if (dec.AddAnger(gain) >= 1) Report(fight, dec, pb::AngerAdd, dec.Anger());
}

// A dead target returns before GetDamageValue, so it cannot lose an invulnerability here. A damage
// of 0 is still reported, which is how a hit stopped by invulnerability shows up on this route.
// The attacker's action_damage_ is left alone.
void CDamageAction::CommonDamageEffect(CFightLogic& fight, CSquareHero& src, CSquareHero& dec,
                                       int32_t num) const {
    if (dec.isDead()) return;
    const int32_t d = GetDamageValue(fight, src, dec, num);
    dec.CostArmy(d);
    ReportHurt(fight, src, dec, d, true);
}

class CSkillDamageAction final : public CDamageAction {
public:
    bool LoadActionJson(const json& param) override {
        ParamReader r(param, action_name_);
        action_type_ = pb::Hurt;
        return r.required("coeff", m_coeff) && r.required("crit", crit_);
    }
    int32_t GetDamageValue(CFightLogic& fight, CSquareHero& src, CSquareHero& dec,
                           int32_t) const override {
        if (GetDamageByWudi(fight, src, dec)) return 0;
        return CFormulaInterface::SkillDamage(src, dec, m_coeff, fight.breakDefCoeff());
    }

private:
    int32_t m_coeff = 0;
};

class CSkillDamage2Action final : public CDamageAction {
public:
    bool LoadActionJson(const json& param) override {
        ParamReader r(param, action_name_);
        action_type_ = pb::Hurt;
        // Holds one coefficient for each value of `num`. An element that cannot be read as an
        // integer is stored as 0 instead of being skipped, so the ones after it keep their
        // positions: 8000, unreadable, 5000 becomes 8000, 0, 5000 and num 2 still finds 5000.
        if (const json* coeff = r.find("coeff"); coeff != nullptr && coeff->is_array()) {
            for (const json& c : *coeff) {
                const std::optional<int64_t> v = jsonInteger(c);
                m_coeffs.push_back(v ? clampToInt32(*v) : 0);
            }
        } else if (coeff == nullptr) {
            engine::Log::errorf("battle action \"{}\" lacks the parameter \"coeff\"", action_name_);
            return false;
        }
        return r.required("crit", crit_);
    }
    int32_t GetDamageValue(CFightLogic& fight, CSquareHero& src, CSquareHero& dec,
                           int32_t num) const override {
        if (GetDamageByWudi(fight, src, dec)) return 0;
        // A `num` beyond the list uses coefficient 0; the last entry is not repeated.
        const int32_t c =
            (num >= 0 && num < static_cast<int32_t>(m_coeffs.size())) ? m_coeffs[num] : 0;
        return CFormulaInterface::SkillDamage(src, dec, c, fight.breakDefCoeff());
    }

private:
    std::vector<int32_t> m_coeffs;
};

class CAtkDamageAction final : public CDamageAction {
public:
    bool LoadActionJson(const json& param) override {
        ParamReader r(param, action_name_);
        action_type_ = pb::Hurt;
        r.optional("value", m_value);
        return r.required("coeff", m_coeff);
    }
    int32_t GetDamageValue(CFightLogic& fight, CSquareHero& src, CSquareHero& dec,
                           int32_t) const override {
        if (GetDamageByWudi(fight, src, dec)) return 0;
        return CFormulaInterface::CommonDamage2(src, dec, m_coeff, m_value, fight.breakDefCoeff());
    }

private:
    int32_t m_coeff = 0;
    int32_t m_value = 0;
};

class CCommonDamageAction final : public CDamageAction {
public:
    bool LoadActionJson(const json& param) override {
        ParamReader r(param, action_name_);
        action_type_ = pb::Hurt;
        return r.required("coeff", m_coeff);
    }
    int32_t GetDamageValue(CFightLogic& fight, CSquareHero& src, CSquareHero& dec,
                           int32_t) const override {
        if (GetDamageByWudi(fight, src, dec)) return 0;
        return CFormulaInterface::CommonDamage(src, dec, m_coeff, fight.breakDefCoeff());
    }

private:
    int32_t m_coeff = 0;
};

// Flat damage plus a share of a life maximum in ten-thousandths, dealt by the plain route without
// crit, block or events. With damage 50, coeff 500 and a life maximum of 2000 the value is 50 +
// 100 = 150. The subclasses replace single steps: the show marks, the life that is measured, or
// the need for "is_self".
class CArmyDamageAction : public CDamageAction {
public:
    bool LoadActionJson(const json& param) override {
        ParamReader r(param, action_name_);
        action_type_ = pb::Hurt;
        r.optional("coeff", m_coeff);
        r.optional("damage", m_damage);
        return readIsSelf(r);
    }
    void ActionEffect(CFightLogic& fight, CSquareHero& src, CSquareHero& dec,
                      int32_t num) const override {
        if (dec.isDead()) return;
        // The marks go out ahead of the damage lines, and they are written even when
        // invulnerability then brings the damage down to 0.
        WriteShowMarks(fight, src, dec);
        CommonDamageEffect(fight, src, dec, num);
    }
    int32_t GetDamageValue(CFightLogic& fight, CSquareHero& src, CSquareHero& dec,
                           int32_t) const override {
        if (GetDamageByWudi(fight, src, dec)) return 0;
        // Only the value 1 measures the attacker's life; any other value measures the target's.
        const CSquareHero& owner = m_isSelf == 1 ? src : dec;
        // In double precision: the product of life and coefficient never wraps.
        const double life = owner.GetAttrValue(pb::EM_LIFE_MAX);
        return doubleToInt32(m_damage + life * m_coeff / 10000.0);
    }

protected:
    // A hook for subclasses that do not choose an owner: they return true without reading, so
    // their data may leave "is_self" out.
    virtual bool readIsSelf(ParamReader& r) { return r.required("is_self", m_isSelf); }

    int32_t m_isSelf = 0;
    int32_t m_coeff = 0;
    int32_t m_damage = 0;
};

// The same damage without show marks. The test for a dead target is not lost, since
// CommonDamageEffect makes it too.
class CBuffDamageAction final : public CArmyDamageAction {
public:
    void ActionEffect(CFightLogic& fight, CSquareHero& src, CSquareHero& dec,
                      int32_t num) const override {
        CommonDamageEffect(fight, src, dec, num);
    }
};

class CCurArmyDamageAction final : public CArmyDamageAction {
public:
    int32_t GetDamageValue(CFightLogic& fight, CSquareHero& src, CSquareHero& dec,
                           int32_t) const override {
        if (GetDamageByWudi(fight, src, dec)) return 0;
        // Measures the life the target has now, not its maximum, and the ceiling covers the flat
        // part as well. With a current life of 300000, coeff 500 and no flat damage, 15000 is cut
        // to 10000.
        const double life = dec.CurArmy();
        return std::min(doubleToInt32(m_damage + life * m_coeff / 10000.0), 10000);
    }

protected:
    bool readIsSelf(ParamReader&) override { return true; }
};

class CSLifeMaxPercentDamageAction final : public CArmyDamageAction {
public:
    int32_t GetDamageValue(CFightLogic& fight, CSquareHero& src, CSquareHero& dec,
                           int32_t) const override {
        if (GetDamageByWudi(fight, src, dec)) return 0;
        return CFormulaInterface::LifeMaxPercent(src, dec, m_coeff);
    }

protected:
    bool readIsSelf(ParamReader&) override { return true; }
};

class CDeathDamageAction final : public CAction {
public:
    bool LoadActionJson(const json&) override {
        action_type_ = pb::Hurt;
        return true;
    }
    void ActionEffect(CFightLogic& fight, CSquareHero& src, CSquareHero& dec,
                      int32_t) const override {
        if (dec.isDead()) return;
        // Takes the life maximum plus 100, so a maximum of 5000 gives 5100, more than a full life.
        // Invulnerability, crit, block and the before-events are not consulted. The sum is made in
        // 64 bits and clamped, so a huge maximum cannot wrap.
        const int32_t d =
            clampToInt32(static_cast<int64_t>(dec.GetAttrValue(pb::EM_LIFE_MAX)) + 100);
        const int32_t lost = dec.CostArmy(d);
        src.action_damage_ = d;
        if (lost > 0) Report(fight, dec, pb::Hurt, d);
        if (dec.CurArmy() < 1) {
            ReportKill(fight, src, dec, false);
        }
    }
};

class CFanjiAction final : public CAction {
public:
    bool LoadActionJson(const json& param) override {
        ParamReader r(param, action_name_);
        action_type_ = pb::Hurt;
        r.optional("coeff", m_coeff);
        return r.required("value", m_value);
    }
    void ActionEffect(CFightLogic& fight, CSquareHero& src, CSquareHero& dec,
                      int32_t) const override {
        // Both fighters must be alive: a dead one cannot strike back, and a dead one is not
        // struck.
        if (src.isDead() || dec.isDead()) return;
        // The coefficient is in ten-thousandths of the attack value: value 20, attack 3000 and
        // coeff 5000 give 20 + 1500 = 1520. The product saturates before the division, so extreme
        // inputs cannot wrap.
        const int32_t d = clampToInt32(static_cast<int64_t>(m_value) +
                                       satMul(src.GetAtkValue(), m_coeff) / 10000);
        // Life is taken off before anything is written, so a blow that costs nothing leaves no
        // trace in the report. The lines after it run in a fixed order: the attack, the hit, the
        // counter-attack with its damage, then the hurt line and a possible death.
        if (dec.CostArmy(d) <= 0) return;
        Report(fight, src, pb::Attack, kFanjiSkillId);
        Report(fight, dec, pb::HIT, 0);
        Report(fight, src, pb::Fanji, d);
        ReportHurt(fight, src, dec, d, true);
    }

private:
    int32_t m_value = 0;
    int32_t m_coeff = 0;
};

// ---------------------------------------------------------------------------------------------
// Cures and revival

class CSkillCureAction : public CAction {
public:
    bool LoadActionJson(const json& param) override {
        ParamReader r(param, action_name_);
        action_type_ = pb::Cure;
        return r.required("coeff", m_coeff);
    }
    void ActionEffect(CFightLogic& fight, CSquareHero& src, CSquareHero& dec,
                      int32_t) const override {
        if (dec.isDead()) return;
        const int32_t h = amount(src, dec);
        // The total takes what CureArmy returns while the report carries the calculated h, so the
        // two can differ.
        src.action_cure_ = wrapAdd(src.action_cure_, dec.CureArmy(h));
        Report(fight, dec, pb::Cure, h);
    }

protected:
    virtual int32_t amount(const CSquareHero& src, const CSquareHero& dec) const {
        return CFormulaInterface::SkillCure(src, dec, m_coeff);
    }
    int32_t m_coeff = 0;
};

class CArmyCureAction final : public CSkillCureAction {
public:
    bool LoadActionJson(const json& param) override {
        ParamReader r(param, action_name_);
        action_type_ = pb::Cure;
        r.optional("value", m_value);
        return r.required("coeff", m_coeff);
    }

protected:
    int32_t amount(const CSquareHero& src, const CSquareHero& dec) const override {
        return CFormulaInterface::ArmyCure(src, dec, m_coeff, m_value);
    }

private:
    int32_t m_value = 0;
};

class CDamageCureAction final : public CSkillCureAction {
protected:
    int32_t amount(const CSquareHero& src, const CSquareHero& dec) const override {
        return CFormulaInterface::DamageCure(src, dec, m_coeff);
    }
};

class CSLifeMaxPercentCureAction final : public CSkillCureAction {
public:
    void ActionEffect(CFightLogic& fight, CSquareHero& src, CSquareHero& dec,
                      int32_t) const override {
        if (dec.CurArmy() < 1) return;
        const int32_t h = CFormulaInterface::LifeMaxPercent(src, dec, m_coeff);
        // Sets the life directly instead of going through CureArmy, with the army maximum as the
        // ceiling. For a fighter with 900 of 1000 and h = 250 the life becomes 1000, the healer's
        // total grows by 100 and the report still says 250.
        const int64_t before = dec.CurArmy();
        const int64_t after =
            std::min<int64_t>(before + h, static_cast<int64_t>(dec.GetArmyCountMax()));
        dec.setCurArmy(clampToInt32(after));
        src.action_cure_ = clampToInt32(static_cast<int64_t>(src.action_cure_) + after - before);
        Report(fight, dec, pb::Cure, h);
    }
};

class CFixedCureAction final : public CAction {
public:
    bool LoadActionJson(const json& param) override {
        ParamReader r(param, action_name_);
        action_type_ = pb::Cure;
        return r.required("value", m_value);
    }
    void ActionEffect(CFightLogic& fight, CSquareHero& src, CSquareHero& dec,
                      int32_t) const override {
        // A value of 0 or less ends here, before any show mark or report line.
        if (dec.isDead() || m_value <= 0) return;
        WriteShowMarks(fight, src, dec);
        src.action_cure_ = wrapAdd(src.action_cure_, dec.CureArmy(m_value));
        Report(fight, dec, pb::Cure, m_value);
    }

private:
    int32_t m_value = 0;
};

class CDamageFixedCureAction final : public CAction {
public:
    bool LoadActionJson(const json& param) override {
        ParamReader r(param, action_name_);
        action_type_ = pb::Hurt;
        r.optional("limit_by_damage", m_limitByDamage);
        return r.required("coeff", m_coeff) && r.required("value", m_value);
    }
    void ActionEffect(CFightLogic& fight, CSquareHero& src, CSquareHero& dec,
                      int32_t) const override {
        // The cure is fed by the damage src has dealt, so without any there is nothing to give,
        // not even the fixed value.
        if (dec.isDead() || src.Damage() < 1) return;
        // Damage 400, coeff 3000 and value 50 give 50 + 120 = 170. When "limit_by_damage" is set,
        // the cure may not exceed the damage itself: with damage 100 and value 200 it is cut to
        // 100.
        int32_t h =
            clampToInt32(static_cast<int64_t>(m_value) + satMul(src.Damage(), m_coeff) / 10000);
        if (m_limitByDamage != 0 && h > src.Damage()) h = src.Damage();
        const int32_t g = dec.CureArmy(h);
        // Heals first and writes marks and lines afterwards, so a cure that restores nothing stays
        // out of the report.
        if (g <= 0) return;
        WriteShowMarks(fight, src, dec);
        src.action_cure_ = wrapAdd(src.action_cure_, g);
        Report(fight, dec, pb::Cure, h);
    }

private:
    int32_t m_coeff = 0;
    int32_t m_value = 0;
    int32_t m_limitByDamage = 0;
};

class CReliveAction final : public CAction {
public:
    bool LoadActionJson(const json& param) override {
        ParamReader r(param, action_name_);
        action_type_ = pb::Relive;
        r.optional("coeff", m_coeff);
        return true;
    }
    // The one cure without a test for a dead target, since that is the fighter it is for. The
    // amount is calculated with dec as both healer and healed, so the attributes of the acting
    // fighter play no part.
    void ActionEffect(CFightLogic& fight, CSquareHero&, CSquareHero& dec, int32_t) const override {
        const int32_t h = CFormulaInterface::ArmyCure(dec, dec, m_coeff, 0);
        dec.CureArmy(h);
        Report(fight, dec, pb::Relive, h);
    }

private:
    int32_t m_coeff = 0;
};

// ---------------------------------------------------------------------------------------------
// Anger

class CAddAngerAction final : public CAction {
public:
    bool LoadActionJson(const json& param) override {
        ParamReader r(param, action_name_);
        action_type_ = pb::NONE;
        return r.required("anger", m_anger);
    }
    void ActionEffect(CFightLogic& fight, CSquareHero&, CSquareHero& dec, int32_t) const override {
        // The sign in the data is ignored: -30 adds 30 just as 30 does. The report carries the new
        // total.
        dec.AddAnger(safeAbs(m_anger));
        Report(fight, dec, pb::AngerAdd, dec.Anger());
    }

private:
    int32_t m_anger = 0;
};

class CSubAngerAction final : public CAction {
public:
    bool LoadActionJson(const json& param) override {
        ParamReader r(param, action_name_);
        action_type_ = pb::AngerSub;
        return r.required("anger", m_anger);
    }
    void ActionEffect(CFightLogic& fight, CSquareHero&, CSquareHero& dec, int32_t) const override {
        // Calculated in 64 bits and held at 0 or above: 50 taken from an anger of 20 leaves 0. The
        // sign of the parameter is ignored here too.
        const int64_t next = static_cast<int64_t>(dec.Anger()) - safeAbs(m_anger);
        dec.setAnger(next < 0 ? 0 : clampToInt32(next));
        Report(fight, dec, pb::AngerSub, dec.Anger());
    }

private:
    int32_t m_anger = 0;
};

// ---------------------------------------------------------------------------------------------
// Buffs and attribute layers

class CInsertBuffAction final : public CAction {
public:
    bool LoadActionJson(const json& param) override {
        ParamReader r(param, action_name_);
        action_type_ = pb::AddBuff;
        r.optional("trigger", m_trigger);
        int32_t rely = 0;
        r.optional("is_rely_src", rely);
        m_isRelySrc = rely != 0;
        return r.required("buff_id", m_buffId) && r.required("loop", m_loop) &&
               r.required("possible", m_possible);
    }
    void ActionEffect(CFightLogic& fight, CSquareHero& src, CSquareHero& dec,
                      int32_t) const override {
        // The draw is made before anything else is looked at, so each use takes one number from
        // the stream whatever the chance. Success means r below "possible": with 2500, a draw of
        // 2499 inserts the buff and 2500 does not.
        const int32_t r = fight.random().range(0, 10000);
        if (r >= m_possible) return;
        CBuffObj buff;
        buff.buffId = m_buffId;
        // The "loop" parameter is the limit; the buff's own count starts at 0.
        buff.loop = 0;
        buff.loopmax = m_loop;
        buff.srcIndex = src.heroIndex;
        buff.max_trigger = m_trigger;
        buff.is_rely_src = m_isRelySrc;
        // Asked first so that the text is not formatted when nobody wants it.
        if (fight.log().wantsDebug()) {
            fight.log().outputDebug(fmt::format("hero {} add buff {}", dec.heroIndex, m_buffId));
        }
        CBuffControl::InsertBuff(fight, src, dec, buff);
    }

private:
    int32_t m_buffId = 0;
    int32_t m_loop = 0;
    int32_t m_possible = 0;
    int32_t m_trigger = 0;
    bool m_isRelySrc = false;
};

class CBuffAttrAction final : public CAction {
public:
    bool LoadActionJson(const json& param) override {
        ParamReader r(param, action_name_);
        action_type_ = pb::NONE;
        return r.attrKey("key", m_key) && r.required("value", m_value);
    }
    void ActionEffect(CFightLogic&, CSquareHero&, CSquareHero& dec, int32_t) const override {
        dec.AddBuffEffectValue(m_key, m_value);
    }
    // Takes off exactly what ActionEffect added, which holds because the key and value do not
    // change after loading. Each effect therefore needs one undo.
    void ActionUnEffect(CFightLogic&, CSquareHero*, CSquareHero& dec, int32_t) const override {
        dec.SubBuffEffectValue(m_key, m_value);
    }

private:
    int32_t m_key = 0;
    int32_t m_value = 0;
};

class CTriggerBuffAttrAction final : public CAction {
public:
    bool LoadActionJson(const json& param) override {
        ParamReader r(param, action_name_);
        action_type_ = pb::NONE;
        return r.attrKey("key", m_key) && r.required("value", m_value);
    }
    void ActionEffect(CFightLogic&, CSquareHero&, CSquareHero& dec, int32_t) const override {
        dec.AddBuffEffectValue(m_key, m_value);
    }
    // ActionEffect adds the value once per trigger, and a single undo removes them all, so `num`
    // must be the number of times the effect ran. With a value of 30 and three triggers, 90 was
    // added and 3 * 30 is taken off.
    void ActionUnEffect(CFightLogic&, CSquareHero*, CSquareHero& dec, int32_t num) const override {
        dec.SubBuffEffectValue(m_key, clampToInt32(satMul(num, m_value)));
    }

private:
    int32_t m_key = 0;
    int32_t m_value = 0;
};

// Writes to the logic layer instead of the buff layer, and defines no undo of its own.
class CLogicAttrAction final : public CAction {
public:
    bool LoadActionJson(const json& param) override {
        ParamReader r(param, action_name_);
        action_type_ = pb::NONE;
        return r.attrKey("key", m_key) && r.required("value", m_value);
    }
    void ActionEffect(CFightLogic&, CSquareHero&, CSquareHero& dec, int32_t) const override {
        dec.AddLogicEffectValue(m_key, m_value);
    }

private:
    int32_t m_key = 0;
    int32_t m_value = 0;
};

class CLogicPerDamageAttrAction final : public CAction {
public:
    bool LoadActionJson(const json& param) override {
        ParamReader r(param, action_name_);
        action_type_ = pb::Hurt;
        r.optional("max", m_max);
        r.optional("coeff", m_coeff);
        r.optional("max_coeff", m_maxCoeff);
        return r.attrKey("key", m_key) && r.required("value", m_value) && r.required("per", m_per);
    }
    void ActionEffect(CFightLogic& fight, CSquareHero& src, CSquareHero& dec,
                      int32_t) const override {
        const int64_t life = src.GetAttrValue(pb::EM_LIFE_MAX);
        // Both are divisors further down, so a zero in either ends the action.
        if (life == 0 || m_per == 0) return;
        // Counts the life lost in whole percent, then in whole steps of m_per. With life 1300 of
        // 2000 the loss is 35, and per 10 that makes 3 steps. Value 50, attack 1000 and coeff 200
        // give 50 + 20 = 70 a step, 210 in all.
        const int64_t lost = (life - src.CurArmy()) * 100 / life;
        const int64_t atk = src.GetAtkValue();
        int64_t v = satMul(m_value + satMul(atk, m_coeff) / 10000, lost / m_per);
        // The ceiling grows with attack as well: max 150, attack 1000 and max_coeff 100 give 160,
        // which would cut 210 to 160. A negative ceiling means no limit.
        const int64_t cap = m_max + satMul(atk, m_maxCoeff) / 10000;
        if (cap >= 0 && v > cap) v = cap;
        if (v <= 0) return;
        WriteShowMarks(fight, src, dec);
        // Both actions here that write the temporary layer tell the fight first which side they
        // touch; keep the two calls together.
        fight.noteTempAttrWritten(dec.square_);
        dec.AddLogicTempEffectValue(m_key, clampToInt32(v));
    }

private:
    int32_t m_key = 0;
    int32_t m_value = 0;
    int32_t m_per = 0;
    // With max_coeff also at its default of 0, this makes the ceiling -1 and so leaves the value
    // unlimited.
    int32_t m_max = -1;
    int32_t m_coeff = 0;
    int32_t m_maxCoeff = 0;
};

class CLogicPerDeathAttrAction final : public CAction {
public:
    bool LoadActionJson(const json& param) override {
        ParamReader r(param, action_name_);
        action_type_ = pb::NONE;
        return r.attrKey("key", m_key) && r.required("value", m_value) &&
               r.required("per", m_per) && r.required("is_self", m_isSelf);
    }
    void ActionEffect(CFightLogic& fight, CSquareHero& src, CSquareHero& dec,
                      int32_t) const override {
        // The value 1 counts the dead of the acting fighter's own side, any other value those of
        // the opposing side.
        const CSquare* counted = m_isSelf == 1 ? src.square_ : fight.otherSquare(src.square_);
        if (counted == nullptr) return;
        const int32_t n = counted->GetHeroDeathNum();
        if (n == 0 || m_per == 0) return;
        fight.noteTempAttrWritten(dec.square_);
        // Only full groups count: 5 dead with per 2 make 2 steps, so a value of 40 adds 80.
        dec.AddLogicTempEffectValue(m_key, clampToInt32(satMul(n / m_per, m_value)));
    }

private:
    int32_t m_key = 0;
    int32_t m_value = 0;
    int32_t m_per = 0;
    int32_t m_isSelf = 0;
};

// ---------------------------------------------------------------------------------------------
// Skill use

class CUseSkillAction final : public CAction {
public:
    bool LoadActionJson(const json& param) override {
        ParamReader r(param, action_name_);
        action_type_ = pb::Hurt;
        return r.required("skill_id", m_skillId);
    }
    // The target passed in is ignored: UseSkill is given both squares and the position of src
    // instead.
    void ActionEffect(CFightLogic& fight, CSquareHero& src, CSquareHero&, int32_t) const override {
        CFightProcess::UseSkill(fight, src.square_, fight.otherSquare(src.square_), src.heroPoint,
                                m_skillId, true);
    }

private:
    int32_t m_skillId = 0;
};

class CDoubleAttackAction final : public CAction {
public:
    bool LoadActionJson(const json& param) override {
        ParamReader r(param, action_name_);
        action_type_ = pb::Hurt;
        return r.required("rand", m_rand);
    }
    void ActionEffect(CFightLogic& fight, CSquareHero& src, CSquareHero&, int32_t) const override {
        // Drawn before the chance is examined, so the stream moves on even when the chance is 0.
        const int32_t r = fight.random().range(0, 10000);
        // A draw equal to the chance succeeds, unlike in insert_buff. The test for m_rand > 0 is
        // needed because a draw of 0 would otherwise meet a chance of 0.
        if (m_rand > 0 && m_rand >= r) {
            // Repeats the skill whose id the fighter holds as its current one, not one named in
            // the data.
            CFightProcess::UseSkill(fight, src.square_, fight.otherSquare(src.square_),
                                    src.heroPoint, src.action_use_skill_id_, false);
        }
    }

private:
    int32_t m_rand = 0;
};

// ---------------------------------------------------------------------------------------------
// Pending-damage scaling (run in before-events)

class CEffectDamageAction final : public CAction {
public:
    bool LoadActionJson(const json& param) override {
        ParamReader r(param, action_name_);
        action_type_ = pb::Hurt;
        return r.required("fight_action", m_fightAction) && r.required("effect_damage", m_effect);
    }
    void ActionEffect(CFightLogic& fight, CSquareHero& src, CSquareHero&, int32_t) const override {
        // A cut of 100 percent or more is settled here without the float path, which would give a
        // zero or negative factor. Otherwise 1000 with -3000 becomes 700.
        if (m_effect <= -10000) {
            src.action_will_damage_ = 0;
        } else {
            const int32_t n = scaleInFloat(src.action_will_damage_, m_effect);
            src.action_will_damage_ = n < 0 ? 0 : n;
        }
        // "fight_action" is itself the code of the report line, and 0 asks for none.
        if (m_fightAction != 0) Report(fight, src, m_fightAction, 0);
    }

private:
    int32_t m_fightAction = 0;
    int32_t m_effect = 0;
};

class CEffectMakeDamageAction final : public CAction {
public:
    bool LoadActionJson(const json& param) override {
        ParamReader r(param, action_name_);
        action_type_ = pb::Hurt;
        return r.required("damage_effect", m_effect);
    }
    void ActionEffect(CFightLogic&, CSquareHero& src, CSquareHero&, int32_t) const override {
        // The result has no floor: 1000 with -12000 becomes -200. CDamageAction::ActionEffect
        // tests for a value below 1 right after its event and ends the hit there.
        src.action_will_mkdamage_ = scaleInFloat(src.action_will_mkdamage_, m_effect);
    }

private:
    int32_t m_effect = 0;
};

class CEffectDamageFTAction final : public CAction {
public:
    bool LoadActionJson(const json& param) override {
        ParamReader r(param, action_name_);
        action_type_ = pb::Hurt;
        return r.required("effect_damage", m_effect);
    }
    void ActionEffect(CFightLogic& fight, CSquareHero& src, CSquareHero& dec,
                      int32_t) const override {
        // Moves part of the pending damage of src onto dec. With 1000 pending and -3000, src keeps
        // 700 and dec loses 300. A positive effect raises the pending damage and makes f negative,
        // so dec is not touched.
        const int32_t w = src.action_will_damage_;
        int32_t f = 0;
        if (m_effect <= -10000) {
            src.action_will_damage_ = 0;
            f = w;
        } else {
            const int32_t n = scaleInFloat(w, m_effect);
            src.action_will_damage_ = n < 0 ? 0 : n;
            f = clampToInt32(static_cast<int64_t>(w) - n);
            // Limits what is passed on, not what src is spared: 50000 pending with -5000 leaves
            // src 25000, and dec loses 10000.
            if (f > 10000) f = 10000;
        }
        if (f < 1 || dec.isDead()) return;
        dec.CostArmy(f);
        ReportHurt(fight, src, dec, f, false);
    }

private:
    int32_t m_effect = 0;
};

// ---------------------------------------------------------------------------------------------

using Factory = std::unique_ptr<CAction> (*)();

// Gives every action class a plain function of the same type, so the table can hold function
// pointers.
template <typename T>
std::unique_ptr<CAction> make() {
    return std::make_unique<T>();
}

// The keys are views of string literals, which last as long as the program, so the table owns no
// text. It is built on first use; a new action type needs a class above and an entry here.
const std::unordered_map<std::string_view, Factory>& factories() {
    static const std::unordered_map<std::string_view, Factory> table = {
        {"relive", &make<CReliveAction>},
        {"double_attack", &make<CDoubleAttackAction>},
        {"skill_damage", &make<CSkillDamageAction>},
        {"skill_damage2", &make<CSkillDamage2Action>},
        {"atk_damage", &make<CAtkDamageAction>},
        {"death_damage", &make<CDeathDamageAction>},
        {"common_damage", &make<CCommonDamageAction>},
        {"damage_fixed_cure", &make<CDamageFixedCureAction>},
        {"fixed_cure", &make<CFixedCureAction>},
        {"insert_buff", &make<CInsertBuffAction>},
        {"army_damage", &make<CArmyDamageAction>},
        {"add_anger", &make<CAddAngerAction>},
        {"sub_anger", &make<CSubAngerAction>},
        {"skill_cure", &make<CSkillCureAction>},
        {"army_cure", &make<CArmyCureAction>},
        {"damage_cure", &make<CDamageCureAction>},
        {"buff_attr", &make<CBuffAttrAction>},
        {"trigger_buff_attr", &make<CTriggerBuffAttrAction>},
        {"buff_damage", &make<CBuffDamageAction>},
        {"fanji_damage", &make<CFanjiAction>},
        {"buff_curarmy_damage", &make<CCurArmyDamageAction>},
        {"logic_damage_attr", &make<CLogicPerDamageAttrAction>},
        {"logic_death_attr", &make<CLogicPerDeathAttrAction>},
        {"logic_attr", &make<CLogicAttrAction>},
        {"use_skill", &make<CUseSkillAction>},
        {"effect_damage", &make<CEffectDamageAction>},
        {"effect_makedamage", &make<CEffectMakeDamageAction>},
        {"effect_damage_ft", &make<CEffectDamageFTAction>},
        {"life_max_percent_cure", &make<CSLifeMaxPercentCureAction>},
        {"life_max_percent_damage", &make<CSLifeMaxPercentDamageAction>},
    };
    return table;
}

bool readIntField(const json& object, const char* key, int32_t& out) {
    const std::optional<int32_t> v = jsonInt32Field(object, key);
    if (v) out = *v;
    return v.has_value();
}

}  // namespace

// Returns null, after an error line, for an unknown type name, and null as well when
// LoadActionJson refuses the parameters. Callers must be ready for that.
std::unique_ptr<CAction> CAction::CreateAction(const json& object, int32_t type) {
    std::string name;
    if (object.is_object()) {
        if (auto it = object.find("actype"); it != object.end() && it->is_string()) {
            name = it->get<std::string>();
        }
    }
    auto factory = factories().find(name);
    if (factory == factories().end()) {
        engine::Log::errorf("cannt find match actio type {}", name);
        return nullptr;
    }
    std::unique_ptr<CAction> action = factory->second();
    // The name must be set before LoadActionJson runs, because ParamReader quotes it in its error
    // lines.
    action->action_name_ = name;
    action->is_add_anger_ = name == "add_anger";
    static const json kNoParam = json::object();
    auto param = object.find("param");
    // A missing "param" counts as an empty object: actions whose parameters are all optional still
    // load, and the others log the first one they lack.
    if (!action->LoadActionJson(param == object.end() ? kNoParam : *param)) return nullptr;

    // Source type and show ids are read in order; reading stops at the first one missing.
    int32_t srcType = 1;
    int32_t srcShow = 0;
    int32_t desShow = 0;
    int32_t v = 0;
    // The source type counts only if all three fields can be read. With src_type 2 and src_show_id
    // 7 but no des_show_id, the show id 7 is kept while the source type stays 1.
    if (readIntField(object, "src_type", v)) {
        const int32_t readType = v;
        if (readIntField(object, "src_show_id", v)) {
            srcShow = v;
            if (readIntField(object, "des_show_id", v)) {
                srcType = readType;
                desShow = v;
            }
        }
    }
    // Packs two numbers into one: type 12 with source type 3 gives 1203, and the remainder by 100
    // gives the 3 back. This needs source types below 100, since 105 would turn into 1305 and read
    // back as 5.
    action->action_flag_ = clampToInt32(static_cast<int64_t>(srcType) + 100 * int64_t{type});
    action->source_type_ = action->action_flag_ % 100;
    action->src_show_id_ = srcShow;
    action->des_show_id_ = desShow;
    return action;
}

// Show ids of 0 or below write nothing. When both are set, the mark of the acting fighter comes
// before that of the target.
void CAction::WriteShowMarks(CFightLogic& fight, const CSquareHero& src,
                             const CSquareHero& dec) const {
    if (!fight.add_action_show_) return;
    if (src_show_id_ > 0) fight.SetCommand(pb::AddActionShow, 0, src.heroIndex, src_show_id_);
    if (des_show_id_ > 0) fight.SetCommand(pb::AddActionShow, 0, dec.heroIndex, des_show_id_);
}

// Call it after the life has been taken off: it changes nothing itself and judges death by the
// target's present state. The hurt line comes before the kill lines, and the result true tells the
// caller that the target is dead.
bool CAction::ReportHurt(CFightLogic& fight, const CSquareHero& src, const CSquareHero& dec,
                         int32_t damage, bool namingEachOther) const {
    Report(fight, dec, pb::Hurt, damage);
    if (dec.isLiving()) return false;
    ReportKill(fight, src, dec, namingEachOther);
    return true;
}

}  // namespace battle
