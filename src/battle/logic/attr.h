// The attribute storage of a fighter: masked 32-bit values (life, anger and every attribute are
// never held in plain form) and the 70-key attribute layer.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <span>

#include "battle/logic/fight_types.h"

namespace battle {

// A reversible mapping of 32-bit values; every read and write of a masked value goes through it.
class CValueMask {
public:
    static constexpr uint32_t IntValue2Mask(int32_t value) {
        return std::rotl(static_cast<uint32_t>(value) ^ kKey, 13);
    }
    static constexpr int32_t Mask2IntValue(uint32_t held) {
        return static_cast<int32_t>(std::rotr(held, 13) ^ kKey);
    }

private:
    static constexpr uint32_t kKey = 0x5A3C96E1u;
};

class MaskedInt {
public:
    constexpr MaskedInt() = default;
    constexpr explicit MaskedInt(int32_t value) : m_held(CValueMask::IntValue2Mask(value)) {}
    constexpr int32_t get() const { return CValueMask::Mask2IntValue(m_held); }
    constexpr void set(int32_t value) { m_held = CValueMask::IntValue2Mask(value); }
    // The mask is one-to-one, so two values are equal exactly when their masked forms are.
    constexpr bool operator==(const MaskedInt&) const = default;

private:
    uint32_t m_held = CValueMask::IntValue2Mask(0);
};

// One layer of attribute values indexed by EFightAttr key (0 to 69). Keys outside the storage
// read as 0 and are not written; configuration keys are checked when they are loaded.
class CAttr {
public:
    enum eHeroAtkType : int32_t {
        E_HERO_ATK_TYPE_NONE = 0,
        E_HERO_WULI_ATK = 1,
        E_HERO_FASHU_ATK = 2,
    };

    static constexpr bool validKey(int32_t key) { return key >= 0 && key < kAttrCount; }

    int32_t GetAttrValue(int32_t key) const { return validKey(key) ? arr[key].get() : 0; }
    // The value read back after the write.
    int32_t SetAttrValue(int32_t key, int32_t value);
    int32_t AttrAdd(int32_t key, int32_t value);
    // Never below 0.
    int32_t AttrSub(int32_t key, int32_t value);
    // Keys 0 onward from the values, at most 70 of them; the rest become 0.
    void InitAttr(std::span<const int32_t> values);
    void Clear() { arr.fill(MaskedInt{}); }
    int32_t GetHeroAtkType() const { return GetAttrValue(pb::EM_HERO_ATK_TYPE); }

private:
    std::array<MaskedInt, kAttrCount> arr{};
};

}  // namespace battle
