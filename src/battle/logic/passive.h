// Passive skills: the template of five event lists read from a "passive" line, the shared passive
// action (target groups, fire limit, case, chance, condition), and each fighter's manager of
// registered entries with their per-wave fire counts.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "battle/logic/skill_target.h"

namespace battle {

class CFightLogic;
class CSquareHero;

using LogicCallCheck = bool (*)(const CFightLogic& fight, const CSquareHero& hero,
                                const CSquareHero* other);

class CPassiveAction {
public:
    std::vector<CSkillTargetAction> target_action_;
    int32_t fire_limit_num_ = 0;
    int32_t case_action_cmd_type_ = 0;
    int32_t rand_ = 0;
    LogicCallCheck call_check_fun_ = nullptr;

    int32_t FireLimitNum() const { return fire_limit_num_; }
    // False when the element cannot be read (not an object, or no "action").
    bool InitPassiveAction(const nlohmann::json& json, int32_t type);
    void FireAction(CFightLogic& fight, CSquareHero& src, CSquareHero* target_hero) const;

    // The conditions. A condition about the other fighter is false when there is none.
    static bool SkillIsComm(const CFightLogic&, const CSquareHero& hero, const CSquareHero*);
    static bool SkillIsAnger(const CFightLogic&, const CSquareHero& hero, const CSquareHero*);
    static bool DamageBigArmy(const CFightLogic&, const CSquareHero& hero, const CSquareHero*);
    static bool DamageBigArmy2(const CFightLogic&, const CSquareHero& hero, const CSquareHero*);
    static bool ArmyLarge(const CFightLogic&, const CSquareHero& hero, const CSquareHero* other);
    static bool ArmyLess(const CFightLogic&, const CSquareHero& hero, const CSquareHero* other);
    static bool TargeIsMale(const CFightLogic&, const CSquareHero& hero, const CSquareHero* other);
    static bool TargeIsFeMale(const CFightLogic&, const CSquareHero& hero,
                              const CSquareHero* other);
    // The condition of a "check_fun" name, or none.
    static LogicCallCheck conditionByName(std::string_view name);
};

class CPassiveLogicTpl {
public:
    int32_t logic_id_ = 0;
    std::vector<CPassiveAction> cmd_action_;
    std::vector<CPassiveAction> init_action_;
    std::vector<CPassiveAction> loop_action_;
    std::vector<CPassiveAction> before_action_;
    std::vector<CPassiveAction> every_action_;

    CPassiveLogicTpl() = default;
    CPassiveLogicTpl(const nlohmann::json& json, int32_t type);

    static void ParseActionJsonData(const nlohmann::json* action_json_data,
                                    std::vector<CPassiveAction>& list_passive_action, int32_t type,
                                    int32_t logic_id, std::string_view key);
    int32_t HeroInitLogicAction(CSquareHero& hero) const;
};

// One bit per case 0 to 62; every other case shares the last bit, so a set bit only says that
// an entry of the case may exist.
constexpr uint64_t passiveCaseBit(int32_t cmd_type) {
    return uint64_t{1} << (cmd_type >= 0 && cmd_type < 63 ? cmd_type : 63);
}

// The positions of a list's entries grouped by case, each group in the order of the list: an
// event of one case walks its own group only, in the order a walk of the whole list that
// skips the other cases would take.
class PassiveCaseIndex {
public:
    void clear() {
        m_order.clear();
        m_groups.clear();
        m_cases = 0;
    }
    // Files the list's entry at `position` (the last one added) under its case.
    void add(uint32_t position, int32_t caseCode);
    bool mayHave(int32_t caseCode) const { return (m_cases & passiveCaseBit(caseCode)) != 0; }
    uint64_t cases() const { return m_cases; }
    // The positions of the entries of this case, in list order; none when there are none.
    std::span<const uint32_t> ofCase(int32_t caseCode) const {
        for (const Group& g : m_groups) {
            if (g.caseCode == caseCode) {
                return std::span<const uint32_t>(m_order).subspan(g.begin, g.end - g.begin);
            }
        }
        return {};
    }

private:
    struct Group {
        int32_t caseCode = 0;
        uint32_t begin = 0;
        uint32_t end = 0;
    };
    std::vector<uint32_t> m_order;
    std::vector<Group> m_groups;
    uint64_t m_cases = 0;
};

// One registered entry of one fighter.
struct CLogic {
    int32_t logic_id_ = 0;
    const CPassiveAction* logic_action_ = nullptr;
    int32_t fire_num_ = 0;
    // The action's case, kept here: the command events compare it for every unit.
    int32_t case_cmd_type_ = 0;
    // The action's fire limit (0 for none), kept here for the same reason: most entries that
    // are tried have fired their last time, and are told so without reading the action.
    int32_t fireLimit = 0;

    CLogic() = default;
    CLogic(int32_t logicId, const CPassiveAction* action, int32_t fireNum)
        : logic_id_(logicId),
          logic_action_(action),
          fire_num_(fireNum),
          case_cmd_type_(action != nullptr ? action->case_action_cmd_type_ : 0),
          fireLimit(action != nullptr ? action->fire_limit_num_ : 0) {}

    // Whether the entry has fired as often as its action allows.
    bool spent() const { return fireLimit != 0 && fire_num_ >= fireLimit; }
    // The new fire count, or 0 when the entry did not fire.
    int32_t HeroLogicEffect(CFightLogic& fight, CSquareHero& src, CSquareHero* decHero) {
        return spent() ? 0 : tryFire(fight, src, decHero);
    }

private:
    // The rest of HeroLogicEffect, for an entry that is not spent: its condition, its chance,
    // then the firing.
    int32_t tryFire(CFightLogic& fight, CSquareHero& src, CSquareHero* decHero);
};

class CLogicMgr {
public:
    int32_t AddHeroLoopLogic(int32_t logic_id, const CPassiveAction& action);
    int32_t AddHeroCmdLogic(int32_t logic_id, const CPassiveAction& action);
    int32_t AddHeroInitLogic(int32_t logic_id, const CPassiveAction& action);
    int32_t AddHeroBeforeLogic(int32_t logic_id, const CPassiveAction& action);
    int32_t AddHeroEveryLogic(int32_t logic_id, const CPassiveAction& action);
    void Clear();

    // The events run for every fighter several times a step, and most fighters have no entry
    // for most of them: an empty list returns here, without a call.
    int32_t HeroInitEvent(CFightLogic& fight, CSquareHero& src_hero, CSquareHero* dec_hero) {
        if (!init_logic_list_.empty()) tryEntries(init_logic_list_, fight, src_hero, dec_hero);
        return 0;
    }
    int32_t HeroEveryEvent(CFightLogic& fight, CSquareHero& src_hero, CSquareHero* dec_hero) {
        if (!every_logic_list_.empty()) tryEntries(every_logic_list_, fight, src_hero, dec_hero);
        return 0;
    }
    int32_t HeroActioneEvent(CFightLogic& fight, CSquareHero& src_hero, CSquareHero* dec_hero) {
        if (!loop_logic_list_.empty()) tryEntries(loop_logic_list_, fight, src_hero, dec_hero);
        return 0;
    }
    int32_t HeroBeforeCmd(CFightLogic& fight, CSquareHero& src_hero, CSquareHero* dec_hero,
                          int32_t cmd_type) {
        if (before_index_.mayHave(cmd_type)) {
            tryEntriesOfCase(before_logic_list_, before_index_, fight, src_hero, dec_hero,
                             cmd_type);
        }
        return 0;
    }
    int32_t HeroCmdEvent(CFightLogic& fight, CSquareHero& src_hero, CSquareHero* dec_hero,
                         int32_t cmd_type);
    // Whether a command entry of this case may stand in the list: runs for every unit of a
    // step, and most fighters have no entry for most cases, so the list is not walked then.
    bool mayHaveCmdCase(int32_t cmd_type) const { return cmd_index_.mayHave(cmd_type); }
    // The passiveCaseBit of every case of the command entries.
    uint64_t cmdCases() const { return cmd_index_.cases(); }

    const std::vector<CLogic>& cmdLogics() const { return cmd_logic_list_; }
    // Whether HeroActioneEvent has an entry to try.
    bool hasActionEntries() const { return !loop_logic_list_.empty(); }
    const std::optional<CLogic>& reliveLogic() const { return relive_logic_; }
    size_t entryCount() const;
    // Counts every change of the entry lists (each entry added, each clear); firing changes
    // only the fire counts and leaves it as it is.
    uint32_t listEdits() const { return m_listEdits; }
    // Every entry's fire count back to 0: the entries as they were when added.
    void resetFireCounts();

private:
    static void tryEntries(std::vector<CLogic>& entries, CFightLogic& fight, CSquareHero& src,
                           CSquareHero* other);
    // Only the entries whose case is cmd_type, in list order.
    static void tryEntriesOfCase(std::vector<CLogic>& entries, const PassiveCaseIndex& index,
                                 CFightLogic& fight, CSquareHero& src, CSquareHero* other,
                                 int32_t cmd_type);

    std::vector<CLogic> loop_logic_list_;
    std::vector<CLogic> cmd_logic_list_;
    std::vector<CLogic> init_logic_list_;
    std::vector<CLogic> before_logic_list_;
    std::vector<CLogic> every_logic_list_;
    std::optional<CLogic> relive_logic_;
    PassiveCaseIndex cmd_index_;
    PassiveCaseIndex before_index_;  // the same for the before entries
    uint32_t m_listEdits = 0;
};

}  // namespace battle
