// The two sides of a wave: a formation of seven points (0-2 front row, 3-5 back row, 6 the
// adviser) and the fighters on it, built from the server's hero reports, with the primitives
// that change life and anger.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/logic/buff.h"
#include "battle/logic/formula.h"
#include "battle/logic/passive.h"

namespace battle {

class CFightLogic;
class CSkillMgr;
class CSquare;

class CSquareHero final : public CFormulaInterface {
public:
    static constexpr int32_t BUFF_MAX_SIZE = 10;

    int32_t heroId = 0;
    int32_t heroLevel = 0;
    int32_t heroPoint = 0;
    int32_t heroIndex = 0;
    CSquare* square_ = nullptr;
    pb::E_SQUARE_HERO_TYPE hero_type = pb::SQUARE_HERO_NONE;
    stSkill comSkill1;
    stSkill comSkill2;
    stSkill conSkill;
    std::vector<CBuffObj> buffList;
    std::vector<int32_t> logic_id_list_;
    CLogicMgr hero_logic_mgr;
    int32_t action_use_skill_id_ = 0;
    int32_t action_damage_ = 0;
    int32_t action_cure_ = 0;
    int32_t action_will_damage_ = 0;
    int32_t action_will_mkdamage_ = 0;
    int32_t hero_sex_ = 0;

    int32_t CurArmy() const { return curArmy.get(); }
    // Also tells the formation holding this fighter when it dies or comes back to life.
    inline void setCurArmy(int32_t v);
    int32_t Anger() const { return anger.get(); }
    void setAnger(int32_t v) { anger.set(v); }
    int32_t AngerMax() const { return anger_max.get(); }
    void setAngerMax(int32_t v) { anger_max.set(v); }
    // Whether the anger stands at its maximum (asked for every fighter with an anger skill
    // before every step), compared without unmasking either.
    bool angerFull() const { return anger == anger_max; }
    pb::E_SQUARE_HERO_TYPE HeroType() const { return hero_type; }
    int32_t Damage() const { return action_damage_; }

    int32_t AddAnger4Damage() const { return GetAttrValue(pb::EM_BE_DAMAGE_ANGER_BACK); }
    int32_t AddAnger4FightEnd() const { return GetAttrValue(pb::EM_ANGER_BACK); }
    int32_t AddLife4FightEnd() const { return GetAttrValue(pb::EM_LIFE_BACK); }

    // Every value of the fighter from the report, or back to its initial value (buffs, layers,
    // per-action values, passive entries as built anew), whatever the fighter held before.
    int32_t InitHero(const pb::PBHeroReport& report, CSquare* formation);
    static void SetSkill(stSkill& skill, const pb::PBHeroSkill& report);
    // The passive entries anew from logic_id_list_ and the formation's skill store.
    void InitFightLogic();
    // The same at the start of a wave and when a fighter is read: when the entries are still
    // the ones InitFightLogic made (same ids, same store and load of it, no entry added or
    // removed since), only their fire counts go back to 0, which leaves them exactly as a
    // rebuild would.
    void ResetFightLogic();
    // Per-wave reset: buffs, buff and one-action layers, per-action values, passives again.
    void ClearFight();

    // These three run for every hit, cure and anger gain, so they are defined below, where the
    // actions inline them.
    // Life actually lost.
    inline int32_t CostArmy(int32_t damage);
    // Life actually restored (negative when life stood above a maximum that fell).
    inline int32_t CureArmy(int32_t cure);
    // Anger actually added.
    inline int32_t AddAnger(int32_t amount);
    // Asked for every fighter many times a step (turn order, targets, the end of a wave), so
    // kept beside the masked life and set with it.
    bool isDead() const { return !m_living; }
    bool isLiving() const { return m_living; }

    // The turn of this fighter (0 when it used a skill or had none, -1 when it could not act).
    int32_t Action(CFightLogic& fight, CSquare* src, CSquare* des, bool isConSkill);
    bool CanAction(const CFightLogic& fight, bool isConSkill) const;
    int32_t GetActionSkillId(CFightLogic& fight, bool isConSkill) const;
    // Removes, from the living fighters of this fighter's own formation, the buffs that rely on
    // this (dead) fighter.
    void ClearBuffByRelySrcBuff(CFightLogic& fight);

private:
    MaskedInt curArmy;
    bool m_living = false;
    MaskedInt anger;
    MaskedInt anger_max;
    // What the entries of hero_logic_mgr were last built from by InitFightLogic.
    struct BuiltEntries {
        bool valid = false;
        const CSkillMgr* skills = nullptr;
        uint64_t generation = 0;
        uint32_t listEdits = 0;
        std::vector<int32_t> logicIds;
    };
    BuiltEntries m_built;
};

class CSquare {
public:
    static constexpr int32_t HERO_MAX_COUNT = 7;
    static constexpr int32_t ADVISER_POINT = 6;

    int32_t power = 0;
    int32_t owner_id_ = 0;

    explicit CSquare(const CSkillMgr& skills) : m_skills(&skills) {}

    // 0, or -1 when some fighter stood outside points 0 to 6: reading stops there (logged), the
    // fighters read before it stay, and the power and the owner id stay unset.
    int32_t Init4Square(const pb::PBSquareReport& report);
    // Back to the state of a new formation; the fighters are kept aside for the next
    // Init4Square to reuse.
    void ResetKeepingStorage();
    int32_t GetClientSquarePB(const pb::PBSquareReport& report, pb::PBClientSquare& snapshot) const;

    // The look-ups below run many times a step from every part of the engine, so they are
    // defined here, where every caller can inline them.
    CSquareHero* GetSquareHero(int32_t point) const {
        if (point < 0 || point >= HERO_MAX_COUNT) return nullptr;
        return mSquareHero[static_cast<size_t>(point)].get();
    }
    // Living fighters only: answered from the formation's own record of its living points,
    // without reading the fighter (these look-ups skip the dead ones most of all).
    CSquareHero* getSquareHero(int32_t point) const {
        if (point < 0 || point >= HERO_MAX_COUNT || ((m_livingPoints >> point) & 1u) == 0) {
            return nullptr;
        }
        return mSquareHero[static_cast<size_t>(point)].get();
    }
    // Called whenever a fighter dies or comes back to life: the point's bit follows the
    // fighter standing there (a fighter set aside for reuse changes nothing).
    void noteLife(const CSquareHero& hero) {
        const int32_t point = hero.heroPoint;
        if (point < 0 || point >= HERO_MAX_COUNT ||
            mSquareHero[static_cast<size_t>(point)].get() != &hero) {
            return;
        }
        setLivingPoint(point, hero.isLiving());
    }
    CSquareHero* GetSquareHeroByIndex(int32_t index) const {
        for (const auto& hero : mSquareHero) {
            if (hero && hero->heroIndex == index) return hero.get();
        }
        return nullptr;
    }
    CSquareHero* getSquareAdviser() const {
        CSquareHero* hero = mSquareHero[ADVISER_POINT].get();
        return hero != nullptr && hero->heroId != 0 ? hero : nullptr;
    }
    // No living fighter but the adviser. Asked for both formations before every step.
    bool isLost() const { return (m_livingPoints & m_commonPoints) == 0; }
    int32_t GetHeroDeathNum() const;
    // Whether a fighter has an entry that fires after every step.
    bool hasStepEntries() const {
        for (const auto& hero : mSquareHero) {
            if (hero && hero->hero_logic_mgr.hasActionEntries()) return true;
        }
        return false;
    }
    void ClearFight();
    int32_t SquareBeginEvent(CFightLogic& fight, CSquare* des);
    int32_t TriggerEveryAction(CFightLogic& fight);
    void Clear();
    int32_t OwnerID() const { return owner_id_; }
    const CSkillMgr& skills() const { return *m_skills; }

private:
    const CSkillMgr* m_skills;
    void setLivingPoint(int32_t point, bool living) { setPointBit(m_livingPoints, point, living); }
    static void setPointBit(uint8_t& points, int32_t point, bool set) {
        const auto bit = static_cast<uint8_t>(1u << point);
        points = set ? static_cast<uint8_t>(points | bit) : static_cast<uint8_t>(points & ~bit);
    }

    std::array<std::unique_ptr<CSquareHero>, HERO_MAX_COUNT> mSquareHero;
    // Bit p: a fighter stands at point p and is living.
    uint8_t m_livingPoints = 0;
    // Bit p: the fighter standing at point p is not an adviser (a fighter's type is set when
    // the formation is read and stays while it fights).
    uint8_t m_commonPoints = 0;
    std::vector<std::unique_ptr<CSquareHero>> m_spareHeroes;
};

void CSquareHero::setCurArmy(int32_t v) {
    curArmy.set(v);
    const bool living = v > 0;
    if (living == m_living) return;
    m_living = living;
    if (square_ != nullptr) square_->noteLife(*this);
}

int32_t CSquareHero::CostArmy(int32_t damage) {
    const int32_t life = CurArmy();
    if (life < damage) {
        setCurArmy(0);
        return life;
    }
    setCurArmy(wrapSub(life, damage));
    return damage;
}

int32_t CSquareHero::CureArmy(int32_t cure) {
    const int64_t m = GetArmyCountMax();
    const int64_t c = CurArmy();
    const int64_t wanted = c + cure;
    if (wanted > m) {
        setCurArmy(static_cast<int32_t>(m));
        return clampToInt32(m - c);
    }
    setCurArmy(clampToInt32(wanted));
    return cure;
}

int32_t CSquareHero::AddAnger(int32_t amount) {
    int32_t cap = 0;
    if (hero_type == pb::SQUARE_HERO_COMMON) {
        cap = 100;
    } else if (hero_type == pb::SQUARE_HERO_ADVISER) {
        cap = 3;
    } else {
        return 0;
    }
    const int64_t old = Anger();
    const int64_t next = old + amount;
    if (next <= cap) {
        setAnger(clampToInt32(next));
        return amount;
    }
    setAnger(cap);
    return clampToInt32(cap - old);
}

}  // namespace battle
