// The battle's numbers: a fighter's four attribute layers and their totals, attack and defence
// values, damage and cure formulas with the damage floor, and the hit, critical and parry tests.
// All arithmetic is integer with truncating division; marked products are 64-bit.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "battle/logic/attr.h"

namespace battle {

class CSquareHero;
class IBattleRandom;

class CFormulaInterface {
public:
    // Sum of the four layers (32-bit, wrapping like the sums it stands for). Read many times
    // a hit, so it is kept, masked like the layers, in a fifth layer that every write of a
    // layer brings up to date for the key written.
    int32_t GetAttrValue(int32_t key) const { return mTotalAttrData.GetAttrValue(key); }
    int32_t GetHeroAttrValue(int32_t key) const { return mHeroAttrData.GetAttrValue(key); }
    int32_t GetBuffAttrValue(int32_t key) const { return mBuffAttrData.GetAttrValue(key); }
    // Persistent plus one-action passive layer.
    int32_t GetLogicEffectValue(int32_t key) const;
    int32_t GetLogicTempEffectValue(int32_t key) const {
        return mLogicTempAttrData.GetAttrValue(key);
    }
    int32_t GetLogicPersistentValue(int32_t key) const { return mLogicAttrData.GetAttrValue(key); }

    // Each returns the layer's new value.
    int32_t AddBuffEffectValue(int32_t key, int32_t value) {
        const int32_t v = mBuffAttrData.AttrAdd(key, value);
        wrote(mBuffKeys, key);
        return v;
    }
    int32_t SubBuffEffectValue(int32_t key, int32_t value) {
        const int32_t v = mBuffAttrData.AttrSub(key, value);
        wrote(mBuffKeys, key);
        return v;
    }
    int32_t AddLogicEffectValue(int32_t key, int32_t value) {
        const int32_t v = mLogicAttrData.AttrAdd(key, value);
        wrote(mLogicKeys, key);
        return v;
    }
    // A caller inside a battle also calls CFightLogic::noteTempAttrWritten, so that the pass
    // after the step clears this layer.
    int32_t AddLogicTempEffectValue(int32_t key, int32_t value) {
        const int32_t v = mLogicTempAttrData.AttrAdd(key, value);
        wrote(mLogicTempKeys, key);
        return v;
    }

    void InitHeroData(std::span<const int32_t> values) {
        mHeroAttrData.InitAttr(values);
        refreshAllTotals();
    }
    // The hero layer from the values, the buff and both passive layers back to zeros. The
    // totals are then the hero layer's values, held the same way.
    void InitAllLayers(std::span<const int32_t> values) {
        mHeroAttrData.InitAttr(values);
        // A layer none of whose keys was written since it was last cleared holds zeros.
        if (!mBuffKeys.empty()) mBuffAttrData.Clear();
        if (!mLogicTempKeys.empty()) mLogicTempAttrData.Clear();
        if (!mLogicKeys.empty()) mLogicAttrData.Clear();
        mBuffKeys = {};
        mLogicTempKeys = {};
        mLogicKeys = {};
        mTotalAttrData = mHeroAttrData;
        m_derivedValid = 0;
    }
    void ClearBuffData() { clearLayer(mBuffAttrData, mBuffKeys); }
    // Runs for every fighter after every step; only a layer written since is cleared again.
    void ClearLogicTempData() {
        if (!mLogicTempKeys.empty()) clearLayer(mLogicTempAttrData, mLogicTempKeys);
    }

    // The attack type is the hero's own; buffs and passives never change it.
    int32_t GetHeroAtkType() const { return mHeroAttrData.GetHeroAtkType(); }
    bool IsWuliHero() const { return GetHeroAtkType() == CAttr::E_HERO_WULI_ATK; }
    int32_t GetArmyCountMax() const { return GetAttrValue(pb::EM_LIFE_MAX); }

    // (a1 + a2) * (10000 + r1 + r2 - s1 - s2) / 10000; sums 32-bit, product 64-bit.
    int32_t GetRateValue(int32_t add_key1, int32_t add_key2, int32_t add_rate_key1,
                         int32_t add_rate_key2, int32_t sub_rate_key1, int32_t sub_rate_key2) const;
    // Read for both sides of every hit, while the layers they come from change only when a
    // buff or a passive writes them: each value is kept, masked like the layers, from its
    // first read until the next write of any layer.
    int32_t GetAtkValue() const {
        if ((m_derivedValid & kAtkValid) == 0) {
            m_atkValue.set(computeAtkValue());
            m_derivedValid |= kAtkValid;
        }
        return m_atkValue.get();
    }
    int32_t GetDefValue(int32_t type) const {
        const size_t slot = type == CAttr::E_HERO_WULI_ATK ? 0 : 1;
        const uint8_t bit = slot == 0 ? kWuliDefValid : kFashuDefValid;
        if ((m_derivedValid & bit) == 0) {
            m_defValue[slot].set(computeDefValue(type));
            m_derivedValid |= bit;
        }
        return m_defValue[slot].get();
    }

    // Damage formulas. A result that would fall below 1 is replaced by the floor
    // breakDefCoeff * attack / 10000.
    static int32_t SkillDamage(const CSquareHero& src, const CSquareHero& des, int32_t coeff,
                               int32_t breakDefCoeff);
    static int32_t CommonDamage(const CSquareHero& src, const CSquareHero& des, int32_t coeff,
                                int32_t breakDefCoeff);
    static int32_t CommonDamage2(const CSquareHero& src, const CSquareHero& des, int32_t coeff,
                                 int32_t value, int32_t breakDefCoeff);
    static int32_t DamageEffect(const CSquareHero& src, const CSquareHero& des, int32_t damage,
                                bool is_crit, bool is_block);

    static int32_t SkillCure(const CSquareHero& src, const CSquareHero& des, int32_t coeff);
    static int32_t ArmyCure(const CSquareHero& src, const CSquareHero& dec, int32_t coeff,
                            int32_t value);
    static int32_t DamageCure(const CSquareHero& src, const CSquareHero& dec, int32_t coeff);
    // A share of des's life maximum; never above 10000.
    static int32_t LifeMaxPercent(const CSquareHero& src, const CSquareHero& des, int32_t coeff);

protected:
    // The keys of a layer written since it was last cleared (all others hold zero there).
    struct KeySet {
        uint64_t low = 0;   // keys 0 to 63
        uint64_t high = 0;  // keys 64 and up
        bool empty() const { return (low | high) == 0; }
    };
    static_assert(kAttrCount <= 128);

    // After a write of a layer at `key`: notes the key and brings its total up to date.
    void wrote(KeySet& keys, int32_t key) {
        if (!CAttr::validKey(key)) return;
        if (key < 64) {
            keys.low |= uint64_t{1} << key;
        } else {
            keys.high |= uint64_t{1} << (key - 64);
        }
        refreshTotal(key);
    }
    // The sum of the four layers at a valid key into the total layer.
    void refreshTotal(int32_t key) {
        m_derivedValid = 0;
        mTotalAttrData.SetAttrValue(
            key, wrapAdd(wrapAdd(mHeroAttrData.GetAttrValue(key), mBuffAttrData.GetAttrValue(key)),
                         wrapAdd(mLogicTempAttrData.GetAttrValue(key),
                                 mLogicAttrData.GetAttrValue(key))));
    }
    void refreshAllTotals() {
        for (int32_t key = 0; key < kAttrCount; ++key) refreshTotal(key);
    }
    void clearLayer(CAttr& layer, KeySet& keys);

    CAttr mHeroAttrData;
    CAttr mBuffAttrData;
    CAttr mLogicTempAttrData;
    CAttr mLogicAttrData;
    KeySet mBuffKeys;
    KeySet mLogicTempKeys;
    KeySet mLogicKeys;
    // The four layers' sum at every key.
    CAttr mTotalAttrData;

private:
    int32_t computeAtkValue() const;
    int32_t computeDefValue(int32_t type) const;
    static constexpr uint8_t kAtkValid = 1;
    static constexpr uint8_t kWuliDefValid = 2;
    static constexpr uint8_t kFashuDefValid = 4;
    // The attack value and the two defence values (against physical, then other attacks)
    // computed from the totals, and which of them stand for the totals as they are now.
    mutable MaskedInt m_atkValue;
    mutable std::array<MaskedInt, 2> m_defValue{};
    mutable uint8_t m_derivedValid = 0;
};

// The random tests of a hit. Each draws from [0, 10000) only where its rule asks for a draw.
class CSkillFunc {
public:
    static bool SkillIsCrit(const CSquareHero& src_hero, const CSquareHero& des_hero,
                            int32_t crit_add, IBattleRandom& random);
    static bool IsBroken(const CSquareHero& src_hero, const CSquareHero& dec_hero,
                         IBattleRandom& random);
    static bool IsHit(const CSquareHero& src_hero, const CSquareHero& dec_hero,
                      IBattleRandom& random);
    static void RegisterSkillFunc() {}
};

}  // namespace battle
