/*
 * Manages the buffs a fighter carries. CBuffControl picks the entries of buffList to add, tick,
 * trigger or remove, and CBuffDoing runs the matching event lists of the template found by buff
 * id. Running events can lead back into this code, as when a loop action fires triggers, so a buff
 * is looked up again by id once events have run. BuffLoop raises a buff's count and BuffEnd drops
 * the buff when the count reaches loopmax, so the two work as a pair. Additions and removals are
 * recorded through SetCommand under the template's showId.
 */
#include "battle/logic/buff.h"

#include <array>

#include <fmt/format.h>

#include "battle/logic/action.h"
#include "battle/logic/fight_logic.h"
#include "battle/logic/skill_mgr.h"
#include "battle/logic/square.h"

namespace battle {

// Defined here because the header only declares CAction, while destroying or moving the unique_ptr
// lists needs the complete type from action.h.
CBuffTpl::CBuffTpl() = default;
CBuffTpl::~CBuffTpl() = default;
CBuffTpl::CBuffTpl(CBuffTpl&&) noexcept = default;
CBuffTpl& CBuffTpl::operator=(CBuffTpl&&) noexcept = default;

namespace {

// Event lists may insert or remove buffs of the holder while its list is being walked, so walks
// go over the ids present when they began (a holder carries each id at most once) and look
// each one up again.
struct BuffIds {
    // One place more than BUFF_MAX_SIZE, since InsertBuff can take the list past the limit when
    // add events insert buffs of their own.
    std::array<int32_t, CSquareHero::BUFF_MAX_SIZE + 1> ids{};
    int count = 0;
};

BuffIds snapshotIds(const CSquareHero& hero) {
    BuffIds out;
    for (const CBuffObj& buff : hero.buffList) {
        // Ids that no longer fit are left out of the walk, which keeps a longer list from writing
        // past the array.
        if (out.count < static_cast<int>(out.ids.size())) out.ids[out.count++] = buff.buffId;
    }
    return out;
}

// The pointer holds until buffList next grows or shrinks; null tells a walk that the buff has gone
// in the meantime.
CBuffObj* findBuff(CSquareHero& hero, int32_t buffId) {
    for (CBuffObj& buff : hero.buffList) {
        if (buff.buffId == buffId) return &buff;
    }
    return nullptr;
}

void removeBuff(CSquareHero& hero, int32_t buffId) {
    for (auto it = hero.buffList.begin(); it != hero.buffList.end(); ++it) {
        if (it->buffId == buffId) {
            hero.buffList.erase(it);
            return;
        }
    }
}

// Runs one event list, each action under the nesting guard.
template <typename Fn>
void runEvents(CFightLogic& fight, const std::vector<std::unique_ptr<CAction>>& events, Fn fn) {
    if (events.empty()) return;
    // A refusal skips the whole list. Each accepted enterNesting must be matched by leaveNesting,
    // or the depth would stay raised for the rest of the step.
    if (!fight.enterNesting()) return;
    for (size_t i = 0; i < events.size(); ++i) fn(*events[i], static_cast<int32_t>(i));
    fight.leaveNesting();
}

}  // namespace

// A buff the holder already has is neither stacked nor refreshed: the command is written again,
// the held counters stay as they are and the result is 0. This test comes before the size test, so
// a full holder still answers 0 for a buff it carries.
int32_t CBuffControl::InsertBuff(CFightLogic& fight, CSquareHero& src, CSquareHero& dec,
                                 const CBuffObj& buffobj) {
    const CBuffTpl* tpl = fight.skills().GetBuffTpl(buffobj.buffId);
    if (tpl == nullptr) return -1;
    if (findBuff(dec, buffobj.buffId) != nullptr) {
        fight.SetCommand(pb::AddBuff, 0, dec.heroIndex, tpl->showId);
        return 0;
    }
    if (static_cast<int32_t>(dec.buffList.size()) >= CSquareHero::BUFF_MAX_SIZE) return -1;
    // The add events may give the holder further buffs; the buff still goes in after them, as
    // the server adds it (the list may then pass the limit).
    CBuffDoing::InsertDoing(fight, src, dec, *tpl);
    fight.SetCommand(pb::AddBuff, 0, dec.heroIndex, tpl->showId);
    dec.buffList.push_back(buffobj);
    return 0;
}

// With a loopmax of 2 the loop events run on the first two calls; the third raises loop to 3 and
// skips them. With a loopmax of 0 the first call already gives 1 > 0, so the loop events do not
// run.
int32_t CBuffControl::BuffLoop(CFightLogic& fight, CSquareHero& hero) {
    if (hero.buffList.empty()) return 0;
    const BuffIds ids = snapshotIds(hero);
    for (int i = 0; i < ids.count; ++i) {
        CBuffObj* buff = findBuff(hero, ids.ids[i]);
        if (buff == nullptr) continue;
        // Counted before the checks below, so a buff whose source has died or cannot be found
        // still runs out on time.
        buff->loop += 1;
        if (buff->loop > buff->loopmax) continue;
        CSquareHero* source = fight.GetHeroByIndex(buff->srcIndex);
        const CBuffTpl* tpl = fight.skills().GetBuffTpl(buff->buffId);
        if (source == nullptr || tpl == nullptr) continue;
        if (buff->is_rely_src && !source->isLiving()) continue;
        CBuffDoing::LoopDoing(fight, *source, hero, *tpl);
    }
    return 0;
}

// A loopmax of 0 marks a buff that does not expire here. With a loopmax of 2, a buff at loop 1
// stays and one at loop 2 goes.
int32_t CBuffControl::BuffEnd(CFightLogic& fight, CSquareHero& hero) {
    if (hero.buffList.empty()) return 0;
    const BuffIds ids = snapshotIds(hero);
    for (int i = 0; i < ids.count; ++i) {
        CBuffObj* buff = findBuff(hero, ids.ids[i]);
        if (buff == nullptr) continue;
        if (buff->loopmax == 0 || buff->loop < buff->loopmax) continue;
        const int32_t buffId = buff->buffId;
        // Taken off the list before its effects are undone, so code run by the undo no longer
        // finds it. The id was copied first because erasing invalidates buff.
        removeBuff(hero, buffId);
        if (const CBuffTpl* tpl = fight.skills().GetBuffTpl(buffId)) {
            CBuffDoing::RemoveDoing(fight, hero, *tpl);
            fight.SetCommand(pb::RemoveBuff, 0, hero.heroIndex, tpl->showId);
        }
    }
    return 0;
}

// A buff that has used up its triggers stays on the list with trigger equal to max_trigger; this
// method stops firing it but does not remove it.
void CBuffControl::BuffTrigger(CFightLogic& fight, CSquareHero& hero, int32_t action_type) {
    // Runs after every action on every target: most buffs have no trigger left, and nothing
    // changes until one fires, so a list without one returns here.
    if (!mayTrigger(hero.buffList)) return;
    const BuffIds ids = snapshotIds(hero);
    for (int i = 0; i < ids.count; ++i) {
        CBuffObj* buff = findBuff(hero, ids.ids[i]);
        if (buff == nullptr || buff->max_trigger == 0) continue;
        CSquareHero* source = fight.GetHeroByIndex(buff->srcIndex);
        const CBuffTpl* tpl = fight.skills().GetBuffTpl(buff->buffId);
        if (source == nullptr || tpl == nullptr) continue;
        if (tpl->action_type_ != action_type || buff->trigger >= buff->max_trigger) continue;
        const int32_t buffId = buff->buffId;
        CBuffDoing::TriggerDoing(fight, *source, hero, *tpl);
        // The events may have moved or removed the buff, so the firing is counted on the entry
        // found afresh, or dropped if there is none.
        if (CBuffObj* again = findBuff(hero, buffId)) again->trigger += 1;
    }
}

// Spends one trigger of each buff whose status is exactly E_BUFF_STATUS_WUDI and whose action kind
// is pb::Hurt. With a max_trigger of 2, the first call leaves trigger at 1; the second brings it
// to 2, records the removal and drops the buff.
void CBuffControl::BuffTriggerWudi(CFightLogic& fight, CSquareHero& hero) {
    const BuffIds ids = snapshotIds(hero);
    BuffIds usedUp;
    for (int i = 0; i < ids.count; ++i) {
        CBuffObj* buff = findBuff(hero, ids.ids[i]);
        if (buff == nullptr || buff->max_trigger == 0) continue;
        const CBuffTpl* tpl = fight.skills().GetBuffTpl(buff->buffId);
        if (tpl == nullptr || tpl->action_type_ != pb::Hurt ||
            tpl->buff_status != E_BUFF_STATUS_WUDI)
            continue;
        CSquareHero* source = fight.GetHeroByIndex(buff->srcIndex);
        if (source == nullptr || buff->trigger >= buff->max_trigger) continue;
        const int32_t buffId = buff->buffId;
        CBuffDoing::TriggerDoing(fight, *source, hero, *tpl);
        fight.SetCommand(pb::Wudi, 0, hero.heroIndex, tpl->showId);
        buff = findBuff(hero, buffId);
        if (buff == nullptr) continue;
        buff->trigger += 1;
        if (buff->trigger >= buff->max_trigger) {
            fight.SetCommand(pb::RemoveBuff, 0, hero.heroIndex, tpl->showId);
            // The erasing waits until the walk is over. usedUp cannot overflow, as it takes at
            // most one id for each id in the snapshot.
            usedUp.ids[usedUp.count++] = buffId;
        }
    }
    for (int i = 0; i < usedUp.count; ++i) removeBuff(hero, usedUp.ids[i]);
}

bool CBuffControl::BuffInStatus(const CFightLogic& fight, const CSquareHero& hero, int32_t status) {
    for (const CBuffObj& buff : hero.buffList) {
        const CBuffTpl* tpl = fight.skills().GetBuffTpl(buff.buffId);
        if (tpl == nullptr) continue;
        // All bits of status must be set: a buff_status of 6 matches a status of 2 but not of 1. A
        // status of 0 matches every template.
        if ((tpl->buff_status & status) != status) continue;
        // A max_trigger below 1 means no trigger limit, so such a buff counts for as long as it is
        // on the list.
        if (buff.max_trigger < 1 || buff.trigger < buff.max_trigger) return true;
    }
    return false;
}

// Removes the buffs that hero_index gave this fighter and that depend on their source
// (is_rely_src). A buff stays when its template or the source cannot be found, because
// RemoveTrigger needs both.
void CBuffControl::ClearBuffByHeroIndex(CFightLogic& fight, CSquareHero* hero, int32_t hero_index) {
    if (hero == nullptr || hero_index <= 0) return;
    const BuffIds ids = snapshotIds(*hero);
    BuffIds marked;
    for (int i = 0; i < ids.count; ++i) {
        CBuffObj* buff = findBuff(*hero, ids.ids[i]);
        if (buff == nullptr || !buff->is_rely_src || buff->srcIndex != hero_index) continue;
        const CBuffTpl* tpl = fight.skills().GetBuffTpl(buff->buffId);
        CSquareHero* source =
            hero->square_ != nullptr ? hero->square_->GetSquareHeroByIndex(hero_index) : nullptr;
        if (tpl == nullptr || source == nullptr) continue;
        const int32_t buffId = buff->buffId;
        CBuffDoing::RemoveTrigger(fight, *source, *hero, *tpl, buff->trigger);
        fight.SetCommand(pb::RemoveBuff, 0, hero->heroIndex, tpl->showId);
        marked.ids[marked.count++] = buffId;
    }
    for (int i = 0; i < marked.count; ++i) removeBuff(*hero, marked.ids[i]);
}

void CBuffDoing::InsertDoing(CFightLogic& fight, CSquareHero& src, CSquareHero& dec,
                             const CBuffTpl& tpl) {
    runEvents(fight, tpl.add_event_,
              [&](const CAction& action, int32_t) { action.ActionEffect(fight, src, dec, 0); });
}

void CBuffDoing::LoopDoing(CFightLogic& fight, CSquareHero& src, CSquareHero& dec,
                           const CBuffTpl& tpl) {
    runEvents(fight, tpl.loop_event_, [&](const CAction& action, int32_t) {
        action.ActionEffect(fight, src, dec, 0);
        // Asked after each action rather than after the whole list, so a buff that one action
        // inserts can already answer that same action.
        if (CBuffControl::mayTrigger(dec.buffList)) {
            CBuffControl::BuffTrigger(fight, dec, action.actionType());
        }
    });
}

void CBuffDoing::TriggerDoing(CFightLogic& fight, CSquareHero& src, CSquareHero& dec,
                              const CBuffTpl& tpl) {
    runEvents(fight, tpl.trigger_event_,
              [&](const CAction& action, int32_t) { action.ActionEffect(fight, src, dec, 0); });
}

// Undoes the add events, passing no source and each event's place in the list. It does not go
// through runEvents, so the undo still runs at a depth where the nesting guard would refuse it.
void CBuffDoing::RemoveDoing(CFightLogic& fight, CSquareHero& dec, const CBuffTpl& tpl) {
    for (size_t i = 0; i < tpl.add_event_.size(); ++i) {
        tpl.add_event_[i]->ActionUnEffect(fight, nullptr, dec, static_cast<int32_t>(i));
    }
}

// Undoes the trigger events; trigger is the number of firings counted so far, handed on to each
// action.
void CBuffDoing::RemoveTrigger(CFightLogic& fight, CSquareHero& src, CSquareHero& dec,
                               const CBuffTpl& tpl, int32_t trigger) {
    for (const auto& action : tpl.trigger_event_) action->ActionUnEffect(fight, &src, dec, trigger);
}

}  // namespace battle
