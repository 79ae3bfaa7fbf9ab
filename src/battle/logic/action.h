// Skill effect actions: each is built once from an action object of the battle-skill
// configuration and run many times by skills, buff events and passives. Actions hold no per-use
// state; everything they change lives on the fighters and the wave.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "battle/logic/fight_types.h"

namespace battle {

class CFightLogic;
class CSquareHero;

class CAction {
public:
    virtual ~CAction() = default;

    // The action named by "actype", or none (logged) for an unknown name or a missing required
    // parameter. `type` is the template type of the line (1 skill, 2 buff, 3 passive).
    static std::unique_ptr<CAction> CreateAction(const nlohmann::json& json, int32_t type);

    // False (with a logged reason) when a required parameter is missing or malformed.
    virtual bool LoadActionJson(const nlohmann::json& param) = 0;
    virtual void ActionEffect(CFightLogic& fight, CSquareHero& src, CSquareHero& dec,
                              int32_t num) const = 0;
    // Undoes a buff's add or trigger event; src is none when a buff's add events are undone.
    virtual void ActionUnEffect(CFightLogic& fight, CSquareHero* src, CSquareHero& dec,
                                int32_t num) const {}

    // Read for every unit an action writes, so kept apart from the flag it comes from.
    int32_t GetActionSourceType() const { return source_type_; }
    int32_t GetSkillTplType() const { return action_flag_ / 100; }
    const std::string& name() const { return action_name_; }
    // Whether this is an "add_anger" action; decided once when the action is made, so the
    // skill loop need not compare names.
    bool isAddAnger() const { return is_add_anger_; }
    int32_t actionType() const { return action_type_; }
    int32_t srcShowId() const { return src_show_id_; }
    int32_t desShowId() const { return des_show_id_; }

protected:
    // The AddActionShow marks of the acting and affected fighters, while marks are on.
    void WriteShowMarks(CFightLogic& fight, const CSquareHero& src, const CSquareHero& dec) const;
    // A unit of this action's source type. Written by most actions, with a constant code at
    // each call, so it is inlined where it is called (all of them in the action file).
    [[gnu::always_inline]] inline void Report(CFightLogic& fight, const CSquareHero& hero,
                                              int32_t code, int32_t param) const;
    // The Hurt unit of `damage` on `dec`, then, when that left it without army, the kill report
    // pair (see ReportKill in action.cpp). Whether `dec` was killed.
    bool ReportHurt(CFightLogic& fight, const CSquareHero& src, const CSquareHero& dec,
                    int32_t damage, bool namingEachOther) const;

    std::string action_name_;
    bool is_add_anger_ = false;
    int32_t action_flag_ = 0;
    int32_t source_type_ = 0;  // action_flag_ % 100
    int32_t src_show_id_ = 0;
    int32_t des_show_id_ = 0;
    int32_t action_type_ = 0;
};

}  // namespace battle
