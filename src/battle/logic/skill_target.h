// Target selection: the position tables, the building blocks and the 23 named target functions,
// and one target group of a skill or passive (select, write the hit and dodge units, run the
// group's actions on each target and let the targets' buffs react).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "battle/logic/fight_types.h"

namespace battle {

class CAction;
class CFightLogic;
class CSquare;
class CSquareHero;
class IBattleRandom;

// The points a selection found, in selection order, each at most once. Fixed capacity: a
// formation has seven points.
class PointList {
public:
    static constexpr int kCapacity = 7;
    void push_back(int32_t p) {
        if (m_size < kCapacity) m_points[m_size++] = p;
    }
    bool contains(int32_t p) const;
    int size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    int32_t operator[](int i) const { return m_points[i]; }
    const int32_t* begin() const { return m_points.data(); }
    const int32_t* end() const { return m_points.data() + m_size; }
    void clear() { m_size = 0; }

private:
    std::array<int32_t, kCapacity> m_points{};
    int m_size = 0;
};

// The caller's side of a selection.
struct stSquare {
    CSquare* src = nullptr;
    CSquare* des = nullptr;
    int32_t point = 0;
};

// The result of a selection.
struct stTarget {
    CSquare* square = nullptr;
    PointList pList;
};

using LogicCallTarget = int32_t (*)(const stSquare& info, stTarget& target, IBattleRandom& random);

class CSkillTarget {
public:
    static const std::array<int32_t, 6> allPoint;
    static const std::array<std::array<int32_t, 6>, 6> pointList;
    static const std::array<std::array<int32_t, 2>, 6> colAttack;
    static const std::array<std::array<int32_t, 3>, 6> rowAttack;
    static const std::array<std::array<int32_t, 4>, 6> fourAttack;
    static const std::array<std::array<int32_t, 6>, 6> backoneAttack;

    // Empties the registry and registers the 23 functions again.
    static void RegisterTarget();
    static LogicCallTarget GetTargetFun(std::string_view name);
    static int32_t GetTarget(const stSquare& info, stTarget& target, std::string_view name,
                             IBattleRandom& random);
    // The matched enemy point, or -1.
    static int32_t GetMatchPoint(const CSquare* square, int32_t point);

    // Building blocks: each appends living points in table order. The point-based ones return
    // -1 and select nothing for an absent formation or a point outside 0 to 5.
    static int32_t get_col_target_list(const CSquare* square, int32_t point, PointList& list);
    static int32_t get_row_target_list(const CSquare* square, int32_t point, PointList& list);
    static int32_t get_four_target_list(const CSquare* square, int32_t point, PointList& list);
    static int32_t get_all_target_list(const CSquare* square, int32_t point, PointList& list);
    static int32_t get_back_target_list(const CSquare* square, int32_t point, PointList& list);
    static int32_t get_before_target_list(const CSquare* square, int32_t point, PointList& list);
    static int32_t get_back_one_target_list(const CSquare* square, int32_t point, PointList& list);
    static int32_t get_all_target_list_sex(const CSquare* square, int32_t sex, PointList& list);
    static int32_t get_life_less_target_list(const CSquare* square, PointList& list,
                                             int32_t find_num, int32_t except_poing);
    static int32_t get_life_most_target_list(const CSquare* square, PointList& list,
                                             int32_t find_num);
    static int32_t skill_target_random(stTarget& target, int32_t random_num, int32_t except_point,
                                       IBattleRandom& random);
    static int32_t skill_target_self_random(const stSquare& info, stTarget& target, int32_t num,
                                            bool own, IBattleRandom& random);
    static int32_t skill_target_des_random(const stSquare& info, stTarget& target, int32_t num,
                                           bool match, IBattleRandom& random);
    static int32_t skill_target_src_one_life_rate_less(stTarget& target, int32_t num,
                                                       int32_t except_point);

    // Hero ids that the sex filters leave out.
    static bool isSexExcludedHero(int32_t heroId) {
        return (heroId >= 300100 && heroId <= 300199) || (heroId >= 300200 && heroId <= 300299);
    }
};

// One target group.
class CSkillTargetAction {
public:
    std::string target_;
    std::vector<std::unique_ptr<CAction>> action_list_;
    LogicCallTarget target_fun_ = nullptr;
    int32_t dodge_ = 1;

    CSkillTargetAction();
    ~CSkillTargetAction();
    CSkillTargetAction(CSkillTargetAction&&) noexcept;
    CSkillTargetAction& operator=(CSkillTargetAction&&) noexcept;

    // Reads {"target", "action", "dodge"}; actions that cannot be built are dropped.
    void LoadJson(const nlohmann::json& json, int32_t type);
    void ActionDoing(CFightLogic& fight, CSquare* src_square, CSquare* dec_square,
                     CSquareHero& src_hero, int32_t skill_id, CSquareHero* target_hero,
                     bool is_add_anger) const;
};

}  // namespace battle
