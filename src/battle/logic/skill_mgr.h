// The store of battle-skill templates (skills, buffs, passives) read from the configuration's
// JSON lines, looked up by id for the whole process.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "battle/logic/buff.h"
#include "battle/logic/layer_services.h"
#include "battle/logic/passive.h"
#include "battle/logic/skill_target.h"
#include "core/singleton.h"

namespace battle {

class BattleLog;

class CSkillTpl {
public:
    int32_t skillId = 0;
    std::vector<CSkillTargetAction> target_action_list_;
};

// A read-only index of templates by id, built once after loading: open addressing in a power-of-
// two table at most half full, so a look-up (several a turn) is a multiply and a short probe.
// It holds pointers into the dictionary, whose elements stay where they are until it is
// cleared.
template <typename T>
class TemplateIndex {
public:
    template <typename Dict>
    void rebuild(const Dict& dict) {
        size_t size = 8;
        while (size < 2 * dict.size()) size *= 2;
        m_slots.assign(size, Slot{});
        m_shift = 64;
        for (size_t n = size; n > 1; n /= 2) --m_shift;
        for (const auto& [id, tpl] : dict) {
            size_t i = slotOf(id);
            while (m_slots[i].tpl != nullptr) i = (i + 1) & (m_slots.size() - 1);
            m_slots[i] = {id, &tpl};
        }
    }
    const T* find(int32_t id) const {
        if (m_slots.empty()) return nullptr;
        for (size_t i = slotOf(id);; i = (i + 1) & (m_slots.size() - 1)) {
            const Slot& slot = m_slots[i];
            if (slot.tpl == nullptr) return nullptr;
            if (slot.id == id) return slot.tpl;
        }
    }
    void clear() { m_slots.clear(); }

private:
    struct Slot {
        int32_t id = 0;
        const T* tpl = nullptr;
    };
    size_t slotOf(int32_t id) const {
        // Fibonacci hashing: the top bits of the product spread neighbouring ids.
        return static_cast<size_t>((static_cast<uint64_t>(static_cast<uint32_t>(id)) *
                                    UINT64_C(0x9E3779B97F4A7C15)) >>
                                   m_shift);
    }
    std::vector<Slot> m_slots;
    unsigned m_shift = 64;
};

class CSkillMgr : public core::Singleton<CSkillMgr> {
public:
    // The lines of the configuration store, already deciphered; installed at start-up by the
    // configuration loader. LoadSkill reads them.
    using FightConfigSource = std::function<std::vector<std::string>()>;
    static void setFightConfigSource(FightConfigSource source);

    // Configuration faults go to the client's log; `log` gets the line-by-line debug texts.
    explicit CSkillMgr(BattleLog& log);
    CSkillMgr(const CSkillMgr&) = delete;
    CSkillMgr& operator=(const CSkillMgr&) = delete;

    void LoadSkill();
    void OnJsonLoadSkill(std::span<const std::string> lines);
    void Clear();

    const CSkillTpl* GetSkillTpl(int32_t id) const { return mSkillIndex.find(id); }
    const CBuffTpl* GetBuffTpl(int32_t id) const { return mBuffIndex.find(id); }
    const CPassiveLogicTpl* GetPassTpl(int32_t id) const { return mPassIndex.find(id); }
    size_t skillCount() const { return mSkillDict.size(); }
    size_t buffCount() const { return mBuffDict.size(); }
    size_t passiveCount() const { return mPassDict.size(); }
    // Changes with every load and clear (and differs between stores): entries that fighters
    // took from the templates stay valid while it stays the same.
    uint64_t generation() const { return m_generation; }

private:
    friend class core::Singleton<CSkillMgr>;
    CSkillMgr();

    void loadSkillLine(const nlohmann::json& line);
    void loadBuffLine(const nlohmann::json& line);
    void loadPassiveLine(const nlohmann::json& line);

    void nextGeneration();

    BattleLog* m_log;
    uint64_t m_generation = 0;
    std::unordered_map<int32_t, CSkillTpl> mSkillDict;
    std::unordered_map<int32_t, CBuffTpl> mBuffDict;
    std::unordered_map<int32_t, CPassiveLogicTpl> mPassDict;
    TemplateIndex<CSkillTpl> mSkillIndex;
    TemplateIndex<CBuffTpl> mBuffIndex;
    TemplateIndex<CPassiveLogicTpl> mPassIndex;
};

}  // namespace battle
