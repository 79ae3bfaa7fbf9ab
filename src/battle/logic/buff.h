// Buffs on fighters: the template read from the battle-skill configuration, the buff a fighter
// carries, and the operations that insert, tick, trigger, absorb with invulnerability, test and
// remove them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/logic/fight_types.h"

namespace battle {

class CAction;
class CFightLogic;
class CSquareHero;

class CBuffTpl {
public:
    int32_t buffId = 0;
    int32_t showId = 0;
    int32_t buff_status = 0;
    // The action kind that fires the trigger events; 0 for none.
    int32_t action_type_ = 0;
    std::vector<std::unique_ptr<CAction>> loop_event_;
    std::vector<std::unique_ptr<CAction>> add_event_;
    std::vector<std::unique_ptr<CAction>> trigger_event_;

    CBuffTpl();
    ~CBuffTpl();
    CBuffTpl(CBuffTpl&&) noexcept;
    CBuffTpl& operator=(CBuffTpl&&) noexcept;
};

// One buff on one fighter.
struct CBuffObj {
    int32_t buffId = 0;
    int32_t srcIndex = 0;
    int32_t loop = 0;
    int32_t loopmax = 0;
    int32_t trigger = 0;
    int32_t max_trigger = 0;
    bool is_rely_src = false;
};

class CBuffControl {
public:
    // 0, or -1 when the buff was not added (no template, or the holder is full).
    static int32_t InsertBuff(CFightLogic& fight, CSquareHero& src, CSquareHero& dec,
                              const CBuffObj& buffobj);
    static int32_t BuffLoop(CFightLogic& fight, CSquareHero& hero);
    static int32_t BuffEnd(CFightLogic& fight, CSquareHero& hero);
    static void BuffTrigger(CFightLogic& fight, CSquareHero& hero, int32_t action_type);
    // Whether a buff of the list may still fire its trigger events: BuffTrigger does nothing
    // otherwise. Asked after every action on every target, so defined here.
    static bool mayTrigger(const std::vector<CBuffObj>& buffs) {
        for (const CBuffObj& b : buffs) {
            if (b.max_trigger != 0 && b.trigger < b.max_trigger) return true;
        }
        return false;
    }
    static void BuffTriggerWudi(CFightLogic& fight, CSquareHero& hero);
    static bool BuffInStatus(const CFightLogic& fight, const CSquareHero& hero, int32_t status);
    static void ClearBuffByHeroIndex(CFightLogic& fight, CSquareHero* hero, int32_t hero_index);
};

// Runs a template's event lists.
class CBuffDoing {
public:
    static void InsertDoing(CFightLogic& fight, CSquareHero& src, CSquareHero& dec,
                            const CBuffTpl& tpl);
    static void LoopDoing(CFightLogic& fight, CSquareHero& src, CSquareHero& dec,
                          const CBuffTpl& tpl);
    static void TriggerDoing(CFightLogic& fight, CSquareHero& src, CSquareHero& dec,
                             const CBuffTpl& tpl);
    static void RemoveDoing(CFightLogic& fight, CSquareHero& dec, const CBuffTpl& tpl);
    static void RemoveTrigger(CFightLogic& fight, CSquareHero& src, CSquareHero& dec,
                              const CBuffTpl& tpl, int32_t trigger);
};

}  // namespace battle
