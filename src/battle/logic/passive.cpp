/*
 * Reads passive definitions from JSON into templates, registers their actions with a fighter, and
 * fires them when events arrive. A CPassiveLogicTpl parses five lists of actions, and
 * HeroInitLogicAction hands them to the fighter's CLogicMgr, whose entries hold a pointer to the
 * action and a fire count of their own. An event walks one list; an entry has to pass its fire
 * limit, its condition and its chance before its target groups run. Because entries only point at
 * actions, the template must outlive them and its lists must not change after registration.
 */
#include "battle/logic/passive.h"

#include <nlohmann/json.hpp>

#include "battle/logic/battle_random.h"
#include "battle/logic/fight_logic.h"
#include "battle/logic/json_int.h"
#include "battle/logic/square.h"
#include "engine/log.h"

namespace battle {

namespace {

using nlohmann::json;

// An optional integer field: absent gives 0; present but not an integer is a fault.
bool readOptionalInt(const json& object, const char* key, int32_t& out) {
    // Null counts as absent. A fault also leaves 0 here, so only the return value tells the two
    // apart.
    out = 0;
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return true;
    const std::optional<int32_t> v = jsonInt32(*it);
    if (v) out = *v;
    return v.has_value();
}

}  // namespace

// ---- conditions ----

bool CPassiveAction::SkillIsComm(const CFightLogic&, const CSquareHero& hero, const CSquareHero*) {
    // An id of exactly 20000 meets neither this condition nor SkillIsAnger, and neither does 0.
    return hero.action_use_skill_id_ > 20000;
}

bool CPassiveAction::SkillIsAnger(const CFightLogic&, const CSquareHero& hero, const CSquareHero*) {
    return hero.action_use_skill_id_ >= 1 && hero.action_use_skill_id_ <= 19999;
}

bool CPassiveAction::DamageBigArmy(const CFightLogic&, const CSquareHero& hero,
                                   const CSquareHero*) {
    return hero.action_will_damage_ >= hero.CurArmy();
}

bool CPassiveAction::DamageBigArmy2(const CFightLogic&, const CSquareHero& hero,
                                    const CSquareHero*) {
    // Measured against a tenth of the maximum life, where DamageBigArmy takes the current army.
    return hero.action_will_damage_ >= hero.GetAttrValue(pb::EM_LIFE_MAX) / 10;
}

bool CPassiveAction::ArmyLarge(const CFightLogic&, const CSquareHero& hero,
                               const CSquareHero* other) {
    // Strict, as in ArmyLess: with equal armies neither of the two holds.
    return other != nullptr && hero.CurArmy() > other->CurArmy();
}

bool CPassiveAction::ArmyLess(const CFightLogic&, const CSquareHero& hero,
                              const CSquareHero* other) {
    return other != nullptr && hero.CurArmy() < other->CurArmy();
}

bool CPassiveAction::TargeIsMale(const CFightLogic&, const CSquareHero&, const CSquareHero* other) {
    // A hero that isSexExcludedHero names counts as neither male nor female, whatever its
    // hero_sex_ holds.
    return other != nullptr && other->hero_sex_ == 1 &&
           !CSkillTarget::isSexExcludedHero(other->heroId);
}

bool CPassiveAction::TargeIsFeMale(const CFightLogic&, const CSquareHero&,
                                   const CSquareHero* other) {
    return other != nullptr && other->hero_sex_ == 2 &&
           !CSkillTarget::isSexExcludedHero(other->heroId);
}

// An unknown name gives nullptr, which tryFire takes as having no condition to check.
LogicCallCheck CPassiveAction::conditionByName(std::string_view name) {
    if (name == "use_common_skill") return &SkillIsComm;
    if (name == "use_anger_skill") return &SkillIsAnger;
    if (name == "damage_big_army") return &DamageBigArmy;
    if (name == "damage_big_army/10") return &DamageBigArmy2;
    if (name == "army_large") return &ArmyLarge;
    if (name == "army_less") return &ArmyLess;
    if (name == "target_is_male") return &TargeIsMale;
    if (name == "target_is_female") return &TargeIsFeMale;
    return nullptr;
}

// ---- CPassiveAction ----

bool CPassiveAction::InitPassiveAction(const json& object, int32_t type) {
    if (!object.is_object()) return false;
    auto action = object.find("action");
    if (action == object.end()) return false;
    // An "action" that is present but not an array is accepted with no target groups: such an
    // entry can fire and be counted, yet runs nothing.
    if (action->is_array()) {
        for (const json& element : *action) {
            CSkillTargetAction group;
            group.LoadJson(element, type);
            target_action_.push_back(std::move(group));
        }
    }
    // One field that is present but unreadable rejects the whole element, including the groups
    // already loaded above, and ends the list in ParseActionJsonData.
    if (!readOptionalInt(object, "fire_limit", fire_limit_num_) ||
        !readOptionalInt(object, "case", case_action_cmd_type_) ||
        !readOptionalInt(object, "rand", rand_)) {
        return false;
    }
    call_check_fun_ = nullptr;
    if (auto check = object.find("check_fun"); check != object.end() && check->is_string()) {
        call_check_fun_ = conditionByName(check->get<std::string>());
    }
    return true;
}

void CPassiveAction::FireAction(CFightLogic& fight, CSquareHero& src,
                                CSquareHero* target_hero) const {
    // When nesting is refused nothing runs and leaveNesting must not be called; past this line
    // every path has to reach it, or the two calls get out of step.
    if (!fight.enterNesting()) return;
    CSquare* own = src.square_;
    CSquare* other = fight.otherSquare(own);
    for (const CSkillTargetAction& group : target_action_) {
        group.ActionDoing(fight, own, other, src, 0, target_hero, true);
    }
    fight.leaveNesting();
}

// ---- CPassiveLogicTpl ----

CPassiveLogicTpl::CPassiveLogicTpl(const json& object, int32_t type) {
    // Read ahead of the lists because their error messages carry the id. A missing or non-integer
    // id leaves 0. On a value that is not an object, find gives end(), so the template simply
    // stays empty.
    if (auto it = object.find("logic_id"); it != object.end()) {
        if (const std::optional<int64_t> v = jsonInteger(*it)) logic_id_ = clampToInt32(*v);
    }
    auto list = [&](const char* key) -> const json* {
        auto it = object.find(key);
        return it == object.end() ? nullptr : &*it;
    };
    ParseActionJsonData(list("loop_actions"), loop_action_, type, logic_id_, "loop_actions");
    ParseActionJsonData(list("cmd_actions"), cmd_action_, type, logic_id_, "cmd_actions");
    ParseActionJsonData(list("init_actions"), init_action_, type, logic_id_, "init_actions");
    ParseActionJsonData(list("before_actions"), before_action_, type, logic_id_, "before_actions");
    ParseActionJsonData(list("every_actions"), every_action_, type, logic_id_, "every_actions");
}

void CPassiveLogicTpl::ParseActionJsonData(const json* action_json_data,
                                           std::vector<CPassiveAction>& list_passive_action,
                                           int32_t type, int32_t logic_id, std::string_view key) {
    // A list that is absent or not an array stays empty without a message, unlike one with an
    // unreadable element.
    if (action_json_data == nullptr || !action_json_data->is_array()) return;
    for (size_t i = 0; i < action_json_data->size(); ++i) {
        CPassiveAction action;
        if (!action.InitPassiveAction((*action_json_data)[i], type)) {
            engine::Log::errorf(
                "passive {}: element {} of \"{}\" cannot be read; it and the "
                "rest of the list are left out",
                logic_id, i, key);
            // Elements already added stay: if element 2 of four fails, 0 and 1 are kept and 3 is
            // not looked at.
            return;
        }
        list_passive_action.push_back(std::move(action));
    }
}

// Nothing filters duplicates: a second call for the same hero without a Clear in between doubles
// the list entries, each copy with its own fire count.
int32_t CPassiveLogicTpl::HeroInitLogicAction(CSquareHero& hero) const {
    CLogicMgr& mgr = hero.hero_logic_mgr;
    for (const CPassiveAction& a : cmd_action_) mgr.AddHeroCmdLogic(logic_id_, a);
    for (const CPassiveAction& a : init_action_) mgr.AddHeroInitLogic(logic_id_, a);
    for (const CPassiveAction& a : loop_action_) mgr.AddHeroLoopLogic(logic_id_, a);
    for (const CPassiveAction& a : before_action_) mgr.AddHeroBeforeLogic(logic_id_, a);
    for (const CPassiveAction& a : every_action_) mgr.AddHeroEveryLogic(logic_id_, a);
    return 0;
}

// ---- CLogic ----

int32_t CLogic::tryFire(CFightLogic& fight, CSquareHero& src, CSquareHero* decHero) {
    const CPassiveAction& action = *logic_action_;
    // Checked before the chance, so a failed condition draws no random number. Swapping the two
    // would shift the draws that follow in the fight.
    if (action.call_check_fun_ != nullptr && !action.call_check_fun_(fight, src, decHero)) {
        return 0;
    }
    // Only 1 to 9999 is a chance; 0, negative values and 10000 upward go on without a draw. With
    // rand_ at 2500, a draw of 2500 still fires and 2501 does not.
    if (action.rand_ >= 1 && action.rand_ <= 9999) {
        if (fight.random().range(0, 10000) > action.rand_) return 0;
    }
    // Counted once the firing is over, as the server counts: a chain that reaches this entry
    // again while it fires still sees the old count.
    action.FireAction(fight, src, decHero);
    // With a limit of 1, an entry reached again inside its own firing goes from 0 to 1 in there
    // and to 2 here, so spent() has to compare with >= and not with ==.
    fire_num_ = wrapAdd(fire_num_, 1);
    return fire_num_;
}

// ---- PassiveCaseIndex ----

void PassiveCaseIndex::add(uint32_t position, int32_t caseCode) {
    m_cases |= passiveCaseBit(caseCode);
    // Groups lie back to back in m_order. Take cases 5, 7, 5 at positions 0, 1, 2: after two calls
    // m_order is 0, 1 with ranges [0,1) and [1,2). The third inserts 2 at index 1, giving 0, 2, 1
    // with ranges [0,2) and [2,3).
    for (size_t g = 0; g < m_groups.size(); ++g) {
        if (m_groups[g].caseCode != caseCode) continue;
        // The newest entry closes its group; the groups after it move up by one.
        const uint32_t at = m_groups[g].end;
        m_order.insert(m_order.begin() + at, position);
        ++m_groups[g].end;
        for (size_t later = g + 1; later < m_groups.size(); ++later) {
            ++m_groups[later].begin;
            ++m_groups[later].end;
        }
        return;
    }
    // The first entry of a case opens a group at the end of m_order. This keeps m_groups in the
    // same order as their ranges, which the shifting above depends on.
    const auto begin = static_cast<uint32_t>(m_order.size());
    m_order.push_back(position);
    m_groups.push_back({caseCode, begin, static_cast<uint32_t>(begin + 1)});
}

// ---- CLogicMgr ----

int32_t CLogicMgr::AddHeroLoopLogic(int32_t logic_id, const CPassiveAction& action) {
    ++m_listEdits;
    loop_logic_list_.push_back({logic_id, &action, 0});
    return 0;
}

int32_t CLogicMgr::AddHeroCmdLogic(int32_t logic_id, const CPassiveAction& action) {
    ++m_listEdits;
    // The relive entry stays out of the list and its index; HeroCmdEvent tries it on its own.
    // There is room for one: a later one replaces it, with its count at 0.
    if (logic_id == kReliveLogicId) {
        relive_logic_ = CLogic{logic_id, &action, 0};
        return 0;
    }
    cmd_logic_list_.push_back({logic_id, &action, 0});
    // Must follow the push, so that size() - 1 is the new entry's position.
    cmd_index_.add(static_cast<uint32_t>(cmd_logic_list_.size() - 1),
                   cmd_logic_list_.back().case_cmd_type_);
    return 0;
}

int32_t CLogicMgr::AddHeroInitLogic(int32_t logic_id, const CPassiveAction& action) {
    ++m_listEdits;
    init_logic_list_.push_back({logic_id, &action, 0});
    return 0;
}

int32_t CLogicMgr::AddHeroBeforeLogic(int32_t logic_id, const CPassiveAction& action) {
    ++m_listEdits;
    before_logic_list_.push_back({logic_id, &action, 0});
    before_index_.add(static_cast<uint32_t>(before_logic_list_.size() - 1),
                      before_logic_list_.back().case_cmd_type_);
    return 0;
}

int32_t CLogicMgr::AddHeroEveryLogic(int32_t logic_id, const CPassiveAction& action) {
    ++m_listEdits;
    every_logic_list_.push_back({logic_id, &action, 0});
    return 0;
}

void CLogicMgr::Clear() {
    // The counter goes up and is not set back to 0, so that an earlier listEdits value does not
    // match the emptied lists.
    ++m_listEdits;
    relive_logic_.reset();
    loop_logic_list_.clear();
    cmd_logic_list_.clear();
    // The indexes have to be emptied with their lists, or ofCase would hand out positions past the
    // end.
    cmd_index_.clear();
    before_index_.clear();
    init_logic_list_.clear();
    before_logic_list_.clear();
    every_logic_list_.clear();
}

void CLogicMgr::resetFireCounts() {
    for (std::vector<CLogic>* list : {&loop_logic_list_, &cmd_logic_list_, &init_logic_list_,
                                      &before_logic_list_, &every_logic_list_}) {
        for (CLogic& entry : *list) entry.fire_num_ = 0;
    }
    if (relive_logic_) relive_logic_->fire_num_ = 0;
}

size_t CLogicMgr::entryCount() const {
    return loop_logic_list_.size() + cmd_logic_list_.size() + init_logic_list_.size() +
           before_logic_list_.size() + every_logic_list_.size() + (relive_logic_ ? 1 : 0);
}

void CLogicMgr::tryEntries(std::vector<CLogic>& entries, CFightLogic& fight, CSquareHero& src,
                           CSquareHero* other) {
    // The loop holds iterators into the list, so a firing must not add to it or clear it.
    for (CLogic& entry : entries) entry.HeroLogicEffect(fight, src, other);
}

void CLogicMgr::tryEntriesOfCase(std::vector<CLogic>& entries, const PassiveCaseIndex& index,
                                 CFightLogic& fight, CSquareHero& src, CSquareHero* other,
                                 int32_t cmd_type) {
    // The lists stay as they are while a wave runs (a firing adds no entry), so the positions
    // hold throughout.
    for (uint32_t position : index.ofCase(cmd_type)) {
        entries[position].HeroLogicEffect(fight, src, other);
    }
}

int32_t CLogicMgr::HeroCmdEvent(CFightLogic& fight, CSquareHero& src_hero, CSquareHero* dec_hero,
                                int32_t cmd_type) {
    // A relive that fires ends the event, and the list's own Dead entries are not tried. If it is
    // spent, or fails its condition or chance, it gives 0 and the list is walked as usual.
    if (cmd_type == pb::Dead && relive_logic_) {
        if (relive_logic_->HeroLogicEffect(fight, src_hero, dec_hero) > 0) return 0;
    }
    // A set bit can be a false alarm: an entry of case 70 also sets the bit of case 80. ofCase
    // then returns an empty span and nothing fires.
    if (mayHaveCmdCase(cmd_type)) {
        tryEntriesOfCase(cmd_logic_list_, cmd_index_, fight, src_hero, dec_hero, cmd_type);
    }
    return 0;
}

}  // namespace battle
