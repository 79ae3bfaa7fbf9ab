// Plays one list of sections: for each, what happened before the attack (deaths, anger, cures,
// damage, buffs), then the skill as action scripts (one on the attacker, one per bullet, one hit
// script per target) with the battle functions registered on every script player. A section
// ends when the last of its script players ends; then the next one starts, and after the last
// the list's callback runs.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <string>
#include <vector>

#include "features/battle/battle_view.h"
#include "script/reverse_polish.h"

namespace engine {
class GameObject;
}
namespace script {
class ActionPlayer;
}

namespace features::battle {

class BattleCardBase;

class FTween : public std::enable_shared_from_this<FTween> {
public:
    using FCallBack = std::function<void()>;

    static std::shared_ptr<FTween> create(std::optional<std::vector<::battle::FSection>> sections);

    void play(FCallBack callback);
    void playRecovey(FCallBack callback, float delay);

    static bool IsFightEnd();
    // The number style of a card's damage from the section's marks.
    static NumberStyle damageStyle(bool crit, bool block, bool dodge, bool buqu, bool jianren);

    std::shared_ptr<::battle::IFightReportProvider> reportProvider;
    const std::vector<int32_t>& bugDamages() const { return bugDamageList; }
    int32_t playerCount() const { return mPlayerCount; }

    // The battle functions (public for the scripts' registration and for tests).
    void playAttack(engine::GameObject& go);
    void playDamage(engine::GameObject& go, bool pre = false);
    void playDamagePercent(engine::GameObject& go, const std::string& p0, const std::string& p1);
    void playCure(engine::GameObject& go, bool pre = false);
    void IntegrateMoral(engine::GameObject& go, bool pre = false);
    void ReleaseMoral(engine::GameObject& go);
    void timeScaleTo(const std::string& p0);
    void cameraAction(const std::string& p0);
    void playSkillMovie(engine::GameObject& go);
    void heroTalk(engine::GameObject& go);
    void playEffectHere(engine::GameObject& go, const std::string& p0);
    void playTailEffect(engine::GameObject& go, const std::string& p0);

private:
    FTween() = default;

    void playNext();
    void playPreSkill();
    void playSkill();
    void launch(const std::string& attack, const std::string& bullet, const std::string& hit);
    void playComplete();
    void registerFunctions(script::ActionPlayer& player);
    void startPlayer(script::ActionPlayer& player, const std::string& script,
                     script::FloatVariableMaps maps, std::function<void()> after = {});
    void decreasePlayerCount(script::ActionPlayer& player);

    BattleCardPtr cardOf(engine::GameObject& go) const;
    void playDamageShow(BattleCard& card, bool pre, bool given, int32_t amount, float offset);
    void changeCardBlood(BattleCard& card, int32_t value);
    void playSelfStatus();
    void playDeath(int32_t heroIndex, bool pre);
    void integrateMoralOf(BattleCard& card, bool pre);
    void DeleteBuff(const std::vector<::battle::FBuff>& buffs);
    void playBuff(const std::vector<::battle::FBuff>& buffs);
    void updateBuffs(const std::vector<::battle::FBuff>& buffs);

    std::optional<std::vector<::battle::FSection>> m_list;
    size_t m_next = 0;
    ::battle::FSection section;
    std::vector<int32_t> m_targets;
    FCallBack callBack;
    FCallBack tweenComplete;
    int32_t mPlayerCount = 0;
    int32_t mTimeScaleFactor = 100;
    std::vector<int32_t> bugDamageList;
    bool mISPlayedStatus = false;
    bool m_sectionDone = false;
    std::unordered_map<std::string, float> variables;
    std::set<std::pair<int32_t, bool>> m_deathsPlayed;
};

}  // namespace features::battle
