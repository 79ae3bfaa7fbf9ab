// The two sides of a wave: a formation of seven points (0-2 front row, 3-5 back row, 6 the
// adviser) and the fighters on it, built from the server's hero reports, with the primitives
// that change life and anger.
#pragma once

#include <array>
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
    void setCurArmy(int32_t v) { curArmy.set(v); }
    int32_t Anger() const { return anger.get(); }
    void setAnger(int32_t v) { anger.set(v); }
    int32_t AngerMax() const { return anger_max.get(); }
    void setAngerMax(int32_t v) { anger_max.set(v); }
    pb::E_SQUARE_HERO_TYPE HeroType() const { return hero_type; }
    int32_t Damage() const { return action_damage_; }

    int32_t AddAnger4Damage() const { return GetAttrValue(pb::EM_BE_DAMAGE_ANGER_BACK); }
    int32_t AddAnger4FightEnd() const { return GetAttrValue(pb::EM_ANGER_BACK); }
    int32_t AddLife4FightEnd() const { return GetAttrValue(pb::EM_LIFE_BACK); }

    int32_t InitHero(const pb::PBHeroReport& report, CSquare* formation);
    // Back to the state of a new fighter, keeping the storage of its lists for reuse.
    void ResetKeepingStorage();
    static void SetSkill(stSkill& skill, const pb::PBHeroSkill& report);
    void InitFightLogic();
    // Per-wave reset: buffs, buff and one-action layers, per-action values, passives again.
    void ClearFight();

    // Life actually lost.
    int32_t CostArmy(int32_t damage);
    // Life actually restored (negative when life stood above a maximum that fell).
    int32_t CureArmy(int32_t cure);
    // Anger actually added.
    int32_t AddAnger(int32_t amount);
    bool isDead() const { return CurArmy() <= 0; }
    bool isLiving() const { return CurArmy() > 0; }

    // The turn of this fighter (0 when it used a skill or had none, -1 when it could not act).
    int32_t Action(CFightLogic& fight, CSquare* src, CSquare* des, bool isConSkill);
    bool CanAction(const CFightLogic& fight, bool isConSkill) const;
    int32_t GetActionSkillId(CFightLogic& fight, bool isConSkill) const;
    // Removes, from the living fighters of this fighter's own formation, the buffs that rely on
    // this (dead) fighter.
    void ClearBuffByRelySrcBuff(CFightLogic& fight);

private:
    MaskedInt curArmy;
    MaskedInt anger;
    MaskedInt anger_max;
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
    // Living fighters only.
    CSquareHero* getSquareHero(int32_t point) const {
        CSquareHero* hero = GetSquareHero(point);
        return hero != nullptr && hero->isLiving() ? hero : nullptr;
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
    bool isLost() const {
        for (const auto& hero : mSquareHero) {
            if (hero && hero->hero_type != pb::SQUARE_HERO_ADVISER && hero->isLiving()) {
                return false;
            }
        }
        return true;
    }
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
    std::array<std::unique_ptr<CSquareHero>, HERO_MAX_COUNT> mSquareHero;
    std::vector<std::unique_ptr<CSquareHero>> m_spareHeroes;
};

}  // namespace battle
