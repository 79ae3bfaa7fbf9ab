/*
 * Turns fighters' attribute totals into attack, defence, damage and cure numbers, and rolls the
 * critical, parry and hit tests. The three damage formulas build a 64-bit base from attack and
 * defence and hand it to one shared ending that applies both sides' rates and the floor; critical
 * and block changes work on a damage number already computed. Rates count in ten-thousandths, so
 * 10000 means unchanged.
 */
#include "battle/logic/formula.h"

#include <algorithm>
#include <bit>

#include "battle/logic/battle_random.h"
#include "battle/logic/square.h"

namespace battle {

namespace {

constexpr int64_t kTenThousand = 10000;
constexpr int64_t kHundredMillion = 100000000;

struct DamageKeys {
    int32_t damageAdd;        // flat damage dealt by this kind of attack
    int32_t damageAddRate;    // rate of damage dealt by this kind of attack
    int32_t beDamageSub;      // flat damage taken reduced
    int32_t beDamageSubRate;  // rate of damage taken reduced
};

constexpr DamageKeys kSkillKeys{pb::EM_SKILL_DAMAGE_ADD, pb::EM_SKILL_DAMAGE_ADD_RATE,
                                pb::EM_BE_SKILL_DAMAGE_SUB, pb::EM_BE_SKILL_DAMAGE_SUB_RATE};
constexpr DamageKeys kCommonKeys{pb::EM_COMMON_DAMAGE_ADD, pb::EM_COMMON_DAMAGE_ADD_RATE,
                                 pb::EM_BE_COMMON_DAMAGE_SUB, pb::EM_BE_COMMON_DAMAGE_SUB_RATE};

// Steps 3 to 5 shared by the three damage formulas, from the 64-bit X of step 2.
int32_t finishDamage(const CSquareHero& src, const CSquareHero& des, int64_t x,
                     const DamageKeys& keys, int32_t breakDefCoeff) {
    const int32_t srcRate = wrapAdd(wrapAdd(10000, src.GetAttrValue(keys.damageAddRate)),
                                    src.GetAttrValue(pb::EM_DAMAGE_ADD_RATE));
    const int32_t srcRate2 = wrapAdd(10000, src.GetAttrValue(pb::EM_DAMAGE_ADD_RATE2));
    // Both rates are applied before a single division, so the fraction is cut once: x 15 with
    // rates 11000 and 10500 gives 17, while dividing after each rate would give 16.
    const int64_t y = satMul(satMul(x, srcRate), srcRate2) / kHundredMillion;
    const int32_t desRate =
        wrapSub(wrapSub(wrapAdd(10000, des.GetAttrValue(pb::EM_BE_DAMAGE_ADD_RATE)),
                        des.GetAttrValue(keys.beDamageSubRate)),
                des.GetAttrValue(pb::EM_BE_DAMAGE_SUB_RATE));
    const int32_t desRate2 = wrapSub(10000, des.GetAttrValue(pb::EM_DAMAGE_SUB_RATE2));
    const int64_t z = satMul(satMul(y, desRate), desRate2);
    // z still carries the 10000 * 10000 scale, so this asks whether a whole point is left. The
    // floor ignores the target: coefficient 500 and attack 3000 give 150, and a product under
    // 10000 gives 0.
    if (z >= kHundredMillion) return clampToInt32(z / kHundredMillion);
    return clampToInt32(static_cast<int64_t>(breakDefCoeff) * src.GetAtkValue() / kTenThousand);
}

// The flat terms of step 2 after the attack part.
int64_t flatTerms(const CSquareHero& src, const CSquareHero& des, const DamageKeys& keys) {
    // The cast makes the whole chain 64-bit, as it is evaluated from the left. The attack
    // coefficient does not scale these terms, but the rates in finishDamage do.
    return static_cast<int64_t>(src.GetAttrValue(keys.damageAdd)) +
           src.GetAttrValue(pb::EM_DAMAGE_ADD) + des.GetAttrValue(pb::EM_BE_DAMAGE_ADD) -
           des.GetAttrValue(keys.beDamageSub) - des.GetAttrValue(pb::EM_BE_DAMAGE_SUB);
}

// The flat amount joins after the coefficient but before the rate: base 2000, coefficient 5000,
// flat 100 and a summed rate of 12000 give 1000 + 100 = 1100, then 1320. Unlike damage there is no
// floor, so the result can be zero or negative.
int32_t cureFormula(int64_t base, const CSquareHero& src, const CSquareHero& des, int32_t coeff,
                    int64_t flat) {
    const int64_t sum = satMul(base, coeff) / kTenThousand + flat +
                        src.GetAttrValue(pb::EM_CURE_EFFECT_ADD) +
                        des.GetAttrValue(pb::EM_BE_CURED_EFFECT_ADD);
    const int32_t rate = wrapAdd(wrapAdd(10000, src.GetAttrValue(pb::EM_CURE_EFFECT_ADD_RATE)),
                                 des.GetAttrValue(pb::EM_BE_CURED_EFFECT_ADD_RATE));
    return clampToInt32(satMul(sum, rate) / kTenThousand);
}

}  // namespace

// Unwritten keys held zero in this layer, so their totals stay right and only the noted keys are
// summed again. The layer must be cleared before the loops, since refreshTotal reads it, and the
// key set after them.
void CFormulaInterface::clearLayer(CAttr& layer, KeySet& keys) {
    layer.Clear();
    m_derivedValid = 0;
    for (uint64_t bits = keys.low; bits != 0; bits &= bits - 1) {
        refreshTotal(std::countr_zero(bits));
    }
    for (uint64_t bits = keys.high; bits != 0; bits &= bits - 1) {
        refreshTotal(64 + std::countr_zero(bits));
    }
    keys = {};
}

int32_t CFormulaInterface::GetLogicEffectValue(int32_t key) const {
    return wrapAdd(mLogicTempAttrData.GetAttrValue(key), mLogicAttrData.GetAttrValue(key));
}

int32_t CFormulaInterface::GetRateValue(int32_t add_key1, int32_t add_key2, int32_t add_rate_key1,
                                        int32_t add_rate_key2, int32_t sub_rate_key1,
                                        int32_t sub_rate_key2) const {
    const int32_t base = wrapAdd(GetAttrValue(add_key1), GetAttrValue(add_key2));
    const int32_t rate = wrapSub(
        wrapSub(wrapAdd(wrapAdd(10000, GetAttrValue(add_rate_key1)), GetAttrValue(add_rate_key2)),
                GetAttrValue(sub_rate_key1)),
        GetAttrValue(sub_rate_key2));
    // Two 32-bit factors fit a 64-bit product, so no saturation is needed. A base of 100 + 900
    // with rates 2000 up and 500 down gives 1000 * 11500 / 10000 = 1150.
    return clampToInt32(static_cast<int64_t>(base) * rate / kTenThousand);
}

int32_t CFormulaInterface::computeAtkValue() const {
    if (GetHeroAtkType() == CAttr::E_HERO_WULI_ATK) {
        return GetRateValue(pb::EM_WULI_ATK, pb::EM_ATK, pb::EM_WULI_ATK_ADD_RATE,
                            pb::EM_ATK_ADD_RATE, pb::EM_WULI_ATK_SUB_RATE, pb::EM_ATK_SUB_RATE);
    }
    return GetRateValue(pb::EM_FASHU_ATK, pb::EM_ATK, pb::EM_FASHU_ATK_ADD_RATE,
                        pb::EM_ATK_ADD_RATE, pb::EM_FASHU_ATK_SUB_RATE, pb::EM_ATK_SUB_RATE);
}

// The type is the attacker's, as the damage formulas pass it. The split must match the one
// GetDefValue uses for its two kept values, where types other than E_HERO_WULI_ATK share the
// second.
int32_t CFormulaInterface::computeDefValue(int32_t type) const {
    if (type == CAttr::E_HERO_WULI_ATK) {
        return GetRateValue(pb::EM_WULI_DEF, pb::EM_DEF, pb::EM_WULI_DEF_ADD_RATE,
                            pb::EM_DEF_ADD_RATE, pb::EM_WULI_DEF_SUB_RATE, pb::EM_DEF_SUB_RATE);
    }
    return GetRateValue(pb::EM_FASHU_DEF, pb::EM_DEF, pb::EM_FASHU_DEF_ADD_RATE,
                        pb::EM_DEF_ADD_RATE, pb::EM_FASHU_DEF_SUB_RATE, pb::EM_DEF_SUB_RATE);
}

int32_t CFormulaInterface::SkillDamage(const CSquareHero& src, const CSquareHero& des,
                                       int32_t coeff, int32_t breakDefCoeff) {
    const int64_t a = src.GetAtkValue();
    const int64_t d = des.GetDefValue(src.GetHeroAtkType());
    // Defence comes off before scaling: attack 3000, defence 1000 and coefficient 15000 give 3000.
    // Defence above attack makes this part negative.
    const int64_t x = satMul(a - d, coeff) / kTenThousand + flatTerms(src, des, kSkillKeys);
    return finishDamage(src, des, x, kSkillKeys, breakDefCoeff);
}

int32_t CFormulaInterface::CommonDamage(const CSquareHero& src, const CSquareHero& des,
                                        int32_t coeff, int32_t breakDefCoeff) {
    const int64_t a = src.GetAtkValue();
    const int64_t d = des.GetDefValue(src.GetHeroAtkType());
    const int64_t x = satMul(a - d, coeff) / kTenThousand + flatTerms(src, des, kCommonKeys);
    return finishDamage(src, des, x, kCommonKeys, breakDefCoeff);
}

int32_t CFormulaInterface::CommonDamage2(const CSquareHero& src, const CSquareHero& des,
                                         int32_t coeff, int32_t value, int32_t breakDefCoeff) {
    const int64_t a = src.GetAtkValue();
    const int64_t d = des.GetDefValue(src.GetHeroAtkType());
    // Here the coefficient scales attack alone and defence comes off in full: attack 3000,
    // coefficient 15000, value 200 and defence 1000 give 4500 + 200 - 1000 = 3700.
    const int64_t x =
        satMul(a, coeff) / kTenThousand + value - d + flatTerms(src, des, kCommonKeys);
    return finishDamage(src, des, x, kCommonKeys, breakDefCoeff);
}

// The block works on the critical result: damage 1000 with a critical bonus of 5000 becomes 1500,
// and a parry reduction of 3000 then leaves 1050.
int32_t CFormulaInterface::DamageEffect(const CSquareHero& src, const CSquareHero& des,
                                        int32_t damage, bool is_crit, bool is_block) {
    int64_t d = damage;
    if (is_crit) {
        d = satMul(d, wrapAdd(10000, src.GetAttrValue(pb::EM_CRIT_DAMAGE_ADD))) / kTenThousand;
    }
    if (is_block) {
        const int32_t p = des.GetAttrValue(pb::EM_PARRY_DAMAGE_SUB);
        // A reduction of 10000 or more would leave nothing or turn the damage negative, so one
        // point is given instead.
        if (p > 9999) return 1;
        return clampToInt32(satMul(d, wrapSub(10000, p)) / kTenThousand);
    }
    return clampToInt32(d);
}

int32_t CFormulaInterface::SkillCure(const CSquareHero& src, const CSquareHero& des,
                                     int32_t coeff) {
    return cureFormula(src.GetAtkValue(), src, des, coeff, 0);
}

int32_t CFormulaInterface::ArmyCure(const CSquareHero& src, const CSquareHero& dec, int32_t coeff,
                                    int32_t value) {
    return cureFormula(src.GetArmyCountMax(), src, dec, coeff, value);
}

int32_t CFormulaInterface::DamageCure(const CSquareHero& src, const CSquareHero& dec,
                                      int32_t coeff) {
    return cureFormula(src.action_damage_, src, dec, coeff, 0);
}

int32_t CFormulaInterface::LifeMaxPercent(const CSquareHero& src, const CSquareHero& des,
                                          int32_t coeff) {
    const int32_t life = des.GetAttrValue(pb::EM_LIFE_MAX);
    // 32-bit products as the server forms them: a small coefficient's share wraps with the
    // product, and a product of whole percents that wrapped below the maximum counts as the
    // largest value (so it is capped).
    if (coeff <= 99) return wrapMul(life, coeff) / 10000;
    // Only whole percents count: coefficient 250 acts as 2, so a life maximum of 20000 gives 40000
    // here and 400 at the end.
    int32_t p = wrapMul(life, coeff / 100);
    if (p < life) p = std::numeric_limits<int32_t>::max();
    if (p > 1000099) return 10000;
    return p / 100;
}

bool CSkillFunc::SkillIsCrit(const CSquareHero& src_hero, const CSquareHero& des_hero,
                             int32_t crit_add, IBattleRandom& random) {
    const int32_t c = wrapSub(wrapAdd(crit_add, src_hero.GetAttrValue(pb::EM_CRIT_RATING)),
                              des_hero.GetAttrValue(pb::EM_CRIT_RESIST));
    if (c < 1) return false;
    const int32_t r = random.range(0, 10000);
    // The cap of 8000 keeps even a huge rating from being certain. The comparison is inclusive, so
    // a chance of 1 passes on draws 0 and 1.
    return std::min(c, 8000) >= r;
}

bool CSkillFunc::IsBroken(const CSquareHero& src_hero, const CSquareHero& dec_hero,
                          IBattleRandom& random) {
    const int32_t p = wrapSub(dec_hero.GetAttrValue(pb::EM_PARRY_RATING),
                              src_hero.GetAttrValue(pb::EM_PARRY_IGNORE));
    if (p < 1) return false;
    // A certain result returns without a draw, as an impossible one does; an extra draw would
    // shift what later tests get from the same generator.
    if (p > 9999) return true;
    return p >= random.range(0, 10000);
}

bool CSkillFunc::IsHit(const CSquareHero& src_hero, const CSquareHero& dec_hero,
                       IBattleRandom& random) {
    const int32_t h = wrapSub(src_hero.GetAttrValue(pb::EM_HIT_RATING),
                              dec_hero.GetAttrValue(pb::EM_DODGE_RATING));
    // Zero still draws and hits on a 0, unlike the two tests above, and 9999 or more draws
    // although it cannot miss.
    if (h < 0) return false;
    return h >= random.range(0, 10000);
}

}  // namespace battle
