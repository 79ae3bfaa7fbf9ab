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

    const CSkillTpl* GetSkillTpl(int32_t id) const;
    const CBuffTpl* GetBuffTpl(int32_t id) const;
    const CPassiveLogicTpl* GetPassTpl(int32_t id) const;
    size_t skillCount() const { return mSkillDict.size(); }
    size_t buffCount() const { return mBuffDict.size(); }
    size_t passiveCount() const { return mPassDict.size(); }

private:
    friend class core::Singleton<CSkillMgr>;
    CSkillMgr();

    void loadSkillLine(const nlohmann::json& line);
    void loadBuffLine(const nlohmann::json& line);
    void loadPassiveLine(const nlohmann::json& line);

    BattleLog* m_log;
    std::unordered_map<int32_t, CSkillTpl> mSkillDict;
    std::unordered_map<int32_t, CBuffTpl> mBuffDict;
    std::unordered_map<int32_t, CPassiveLogicTpl> mPassDict;
};

}  // namespace battle
