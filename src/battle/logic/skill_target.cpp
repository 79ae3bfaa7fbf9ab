/*
 * Chooses the fighters a skill acts on and applies the skill's actions to them. LoadJson resolves
 * a configured name to a registered function once; ActionDoing later calls it with both formations
 * and the attacker's point, and gets back an stTarget: one formation and an ordered list of points
 * in it. The functions in the unnamed namespace decide the side and the shape, while the
 * CSkillTarget members build the lists from point tables, life values or random draws. The order
 * of a list matters, because each action is told its target's position in it. Draws come from the
 * fight's own generator, so adding, dropping or reordering one changes the results that follow.
 */
#include "battle/logic/skill_target.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "battle/logic/action.h"
#include "battle/logic/battle_random.h"
#include "battle/logic/buff.h"
#include "battle/logic/fight_logic.h"
#include "battle/logic/json_int.h"
#include "battle/logic/formula.h"
#include "battle/logic/square.h"

namespace battle {

// Looks only at the first m_size entries; what lies beyond them in the array is not part of the
// list.
bool PointList::contains(int32_t p) const {
    for (int i = 0; i < m_size; ++i) {
        if (m_points[i] == p) return true;
    }
    return false;
}

// Points 0 to 2 are the front row and 3 to 5 the back row; p and p + 3 share a column.
const std::array<int32_t, 6> CSkillTarget::allPoint = {0, 1, 2, 3, 4, 5};
// Indexed by the attacker's point, each row lists opposite points in order of preference: the
// front row before the back, and within each the attacker's own column first. Rows 3 to 5 repeat
// rows 0 to 2, so only the attacker's column counts.
const std::array<std::array<int32_t, 6>, 6> CSkillTarget::pointList = {{
    {0, 1, 2, 3, 4, 5},
    {1, 0, 2, 4, 3, 5},
    {2, 1, 0, 5, 4, 3},
    {0, 1, 2, 3, 4, 5},
    {1, 0, 2, 4, 3, 5},
    {2, 1, 0, 5, 4, 3},
}};
// The column of the indexing point, front first: both 1 and 4 give {1, 4}.
const std::array<std::array<int32_t, 2>, 6> CSkillTarget::colAttack = {{
    {0, 3},
    {1, 4},
    {2, 5},
    {0, 3},
    {1, 4},
    {2, 5},
}};
const std::array<std::array<int32_t, 3>, 6> CSkillTarget::rowAttack = {{
    {0, 1, 2},
    {0, 1, 2},
    {0, 1, 2},
    {3, 4, 5},
    {3, 4, 5},
    {3, 4, 5},
}};
// The whole row of the indexing point plus the other point of its column, in ascending order: 4
// gives 3, 4, 5 and also 1.
const std::array<std::array<int32_t, 4>, 6> CSkillTarget::fourAttack = {{
    {0, 1, 2, 3},
    {0, 1, 2, 4},
    {0, 1, 2, 5},
    {0, 3, 4, 5},
    {1, 3, 4, 5},
    {2, 3, 4, 5},
}};
// The counterpart of pointList with the back row first, again starting from the indexing point's
// own column.
const std::array<std::array<int32_t, 6>, 6> CSkillTarget::backoneAttack = {{
    {3, 4, 5, 0, 1, 2},
    {4, 3, 5, 1, 0, 2},
    {5, 4, 3, 2, 1, 0},
    {3, 4, 5, 0, 1, 2},
    {4, 3, 5, 1, 0, 2},
    {5, 4, 3, 2, 1, 0},
}};

namespace {

constexpr bool validPoint(int32_t p) {
    return p >= 0 && p <= 5;
}

// A missing formation counts as one without living fighters, so callers need no null test of their
// own.
bool living(const CSquare* square, int32_t point) {
    return square != nullptr && square->getSquareHero(point) != nullptr;
}

template <size_t N>
void appendLiving(const CSquare* square, const std::array<int32_t, N>& points, PointList& list) {
    // Points are added in table order and repeats are dropped, so several calls can build up one
    // list.
    for (int32_t p : points) {
        if (living(square, p) && !list.contains(p)) list.push_back(p);
    }
}

// The point any point-independent group function hands to its building block: group
// selections (all, back, front) do not depend on where the attacker stands, the adviser
// included.
constexpr int32_t kAnyPoint = 0;

// ---- the 23 functions ----

int32_t des_one(const stSquare& info, stTarget& target, IBattleRandom& random) {
    target.square = info.des;
    const int32_t m = CSkillTarget::GetMatchPoint(info.des, info.point);
    // A matching fighter is taken without any random draw.
    if (m >= 0) {
        target.pList.push_back(m);
        return 0;
    }
    // Reached when the attacker stands outside points 0 to 5 or when nobody opposite is alive. In
    // the first case one living opponent is drawn; in the second all six candidates are drawn and
    // rejected, and the list stays empty.
    return CSkillTarget::skill_target_des_random(info, target, 1, true, random);
}

int32_t des_random_three(const stSquare& info, stTarget& target, IBattleRandom& random) {
    // The matching fighter comes first and draws fill the list up to three, or fewer when fewer
    // are alive.
    return CSkillTarget::skill_target_des_random(info, target, 3, true, random);
}

// The shape `list` of the opposite formation around the point matching the attacker's; nothing
// when no point matches.
int32_t aroundMatchPoint(const stSquare& info, stTarget& target,
                         int32_t (*list)(const CSquare*, int32_t, PointList&)) {
    target.square = info.des;
    const int32_t m = CSkillTarget::GetMatchPoint(info.des, info.point);
    // Success is reported even without a match; the empty list is what tells ActionDoing that
    // there is nothing to do.
    if (m < 0) return 0;
    list(info.des, m, target.pList);
    return 0;
}

int32_t des_col(const stSquare& info, stTarget& target, IBattleRandom&) {
    return aroundMatchPoint(info, target, &CSkillTarget::get_col_target_list);
}

// pointList tries the whole front row before the back, so a row strike reaches points 3 to 5 only
// once the front row has no living fighter.
int32_t des_row(const stSquare& info, stTarget& target, IBattleRandom&) {
    return aroundMatchPoint(info, target, &CSkillTarget::get_row_target_list);
}

int32_t des_all(const stSquare& info, stTarget& target, IBattleRandom&) {
    target.square = info.des;
    CSkillTarget::get_all_target_list(info.des, kAnyPoint, target.pList);
    return 0;
}

int32_t des_back(const stSquare& info, stTarget& target, IBattleRandom&) {
    target.square = info.des;
    CSkillTarget::get_back_target_list(info.des, kAnyPoint, target.pList);
    return 0;
}

int32_t des_four(const stSquare& info, stTarget& target, IBattleRandom&) {
    return aroundMatchPoint(info, target, &CSkillTarget::get_four_target_list);
}

int32_t des_three_life_less(const stSquare& info, stTarget& target, IBattleRandom&) {
    target.square = info.des;
    // The -1 leaves no point out.
    return CSkillTarget::get_life_less_target_list(info.des, target.pList, 3, -1);
}

int32_t des_one_life_less(const stSquare& info, stTarget& target, IBattleRandom&) {
    target.square = info.des;
    return CSkillTarget::get_life_less_target_list(info.des, target.pList, 1, -1);
}

int32_t des_one_life_less_except_self(const stSquare& info, stTarget& target, IBattleRandom&) {
    target.square = info.des;
    return CSkillTarget::get_life_less_target_list(info.des, target.pList, 1, info.point);
}

int32_t des_one_life_most(const stSquare& info, stTarget& target, IBattleRandom&) {
    target.square = info.des;
    return CSkillTarget::get_life_most_target_list(info.des, target.pList, 1);
}

int32_t des_one_back(const stSquare& info, stTarget& target, IBattleRandom&) {
    target.square = info.des;
    // The table has rows for points 0 to 5; an adviser looks from the middle of the back row.
    const int32_t from = validPoint(info.point) ? info.point : 4;
    return CSkillTarget::get_back_one_target_list(info.des, from, target.pList);
}

int32_t des_random_one_except_match(const stSquare& info, stTarget& target, IBattleRandom& random) {
    return CSkillTarget::skill_target_des_random(info, target, 1, false, random);
}

int32_t des_geshandaniu(const stSquare& info, stTarget& target, IBattleRandom&) {
    target.square = info.des;
    const int32_t m = CSkillTarget::GetMatchPoint(info.des, info.point);
    if (m < 0) return 0;
    // Hits the matching fighter and the one behind it: a match at 1 adds 4 if that one is alive. A
    // match at 3 to 5 has nobody behind.
    target.pList.push_back(m);
    if (m <= 2 && living(info.des, m + 3)) target.pList.push_back(m + 3);
    return 0;
}

int32_t des_and_life_less(const stSquare& info, stTarget& target, IBattleRandom&) {
    target.square = info.des;
    const int32_t m = CSkillTarget::GetMatchPoint(info.des, info.point);
    if (m >= 0) target.pList.push_back(m);
    // The 2 limits the whole list, the match included. With a match at 1, one more fighter is
    // added, the one with the least life apart from 1. Without a match, m is -1, which excludes
    // nobody, and the two with the least life are taken.
    return CSkillTarget::get_life_less_target_list(info.des, target.pList, 2, m);
}

int32_t self(const stSquare& info, stTarget& target, IBattleRandom& random) {
    // An adviser has no place among the six points, so it draws one living fighter of its own side
    // instead.
    if (info.point == CSquare::ADVISER_POINT) {
        return CSkillTarget::skill_target_self_random(info, target, 1, false, random);
    }
    // The acting fighter itself, living or not: a revival acts on a fighter that just died.
    return CSkillTarget::skill_target_self_random(info, target, 1, true, random);
}

int32_t self_before(const stSquare& info, stTarget& target, IBattleRandom&) {
    target.square = info.src;
    return CSkillTarget::get_before_target_list(info.src, kAnyPoint, target.pList);
}

int32_t self_back(const stSquare& info, stTarget& target, IBattleRandom&) {
    target.square = info.src;
    return CSkillTarget::get_back_target_list(info.src, kAnyPoint, target.pList);
}

int32_t self_all(const stSquare& info, stTarget& target, IBattleRandom&) {
    target.square = info.src;
    return CSkillTarget::get_all_target_list(info.src, kAnyPoint, target.pList);
}

int32_t src_one_life_less(const stSquare& info, stTarget& target, IBattleRandom&) {
    // The selection reads its formation from `target`, so this must be set before the call.
    target.square = info.src;
    return CSkillTarget::skill_target_src_one_life_rate_less(target, 1, -1);
}

int32_t src_random_one_except_self(const stSquare& info, stTarget& target, IBattleRandom& random) {
    target.square = info.src;
    // Leaves the acting fighter's point out of the pool; a point outside 0 to 5 removes none, so
    // all six are candidates.
    return CSkillTarget::skill_target_random(target, 1, info.point, random);
}

int32_t self_all_male(const stSquare& info, stTarget& target, IBattleRandom&) {
    target.square = info.src;
    return CSkillTarget::get_all_target_list_sex(info.src, 1, target.pList);
}

int32_t self_all_female(const stSquare& info, stTarget& target, IBattleRandom&) {
    target.square = info.src;
    return CSkillTarget::get_all_target_list_sex(info.src, 2, target.pList);
}

// The transparent comparison std::less<> lets GetTargetFun search with a string_view without
// building a string.
std::map<std::string, LogicCallTarget, std::less<>>& registry() {
    static std::map<std::string, LogicCallTarget, std::less<>> functions;
    return functions;
}

// Starts from an empty map, so a repeated call gives the same table. The names are the strings the
// configuration uses: a renamed entry is no longer found, and its group is left without a target
// function.
void fillRegistry() {
    auto& r = registry();
    r.clear();
    r.emplace("skill_target_des_one", &des_one);
    r.emplace("skill_target_des_random_three", &des_random_three);
    r.emplace("skill_target_des_col", &des_col);
    r.emplace("skill_target_des_row", &des_row);
    r.emplace("skill_target_des_all", &des_all);
    r.emplace("skill_target_des_back", &des_back);
    r.emplace("skill_target_des_four", &des_four);
    r.emplace("skill_target_des_three_life_less", &des_three_life_less);
    r.emplace("skill_target_des_one_life_less", &des_one_life_less);
    r.emplace("skill_target_des_one_life_less_except_self", &des_one_life_less_except_self);
    r.emplace("skill_target_des_one_life_most", &des_one_life_most);
    r.emplace("skill_target_des_one_back", &des_one_back);
    r.emplace("skill_target_des_random_one_except_match", &des_random_one_except_match);
    r.emplace("skill_target_des_geshandaniu", &des_geshandaniu);
    r.emplace("skill_target_des_and_life_less", &des_and_life_less);
    r.emplace("skill_target_self", &self);
    r.emplace("skill_target_self_before", &self_before);
    r.emplace("skill_target_self_back", &self_back);
    r.emplace("skill_target_self_all", &self_all);
    r.emplace("skill_target_src_one_life_less", &src_one_life_less);
    r.emplace("skill_target_src_random_one_except_self", &src_random_one_except_self);
    r.emplace("skill_target_self_all_male", &self_all_male);
    r.emplace("skill_target_self_all_female", &self_all_female);
}

// The registry is filled before its first use, so configuration read before the driver is
// made still finds its target functions.
void ensureRegistry() {
    // The initialiser of a local static runs once, even when several threads arrive together; the
    // comma expression only serves to call fillRegistry from it.
    static const bool filled = (fillRegistry(), true);
    (void)filled;
}

// Insertion sort of at most six keys (pairs compare by value, then point). The keys are in a
// total order (no two compare equal unless they are equal), so any sort gives this order.
template <typename Key, typename Less>
void sortKeys(std::array<Key, 6>& keys, int n, Less less) {
    // At the start of each pass the keys before i are already sorted; larger ones move up a place
    // until the new key fits.
    for (int i = 1; i < n; ++i) {
        const auto key = keys[i];
        int j = i - 1;
        for (; j >= 0 && less(key, keys[j]); --j) keys[j + 1] = keys[j];
        keys[j + 1] = key;
    }
}

// The random fill shared by the random functions: candidates are drawn by index, selected when
// living, removed either way.
void randomFill(stTarget& target, PointList& candidates, int32_t num, IBattleRandom& random) {
    // Already full (the acting fighter alone, as most self targets are): nothing is drawn.
    if (target.pList.size() >= num) return;
    std::array<int32_t, 6> pool{};
    int n = 0;
    for (int32_t p : candidates) pool[n++] = p;
    while (n > 0 && target.pList.size() < num) {
        // One draw is made per candidate removed, dead ones included, so the number of draws
        // depends on who is alive and in which order points come up.
        const int32_t i = random.range(0, n);
        // An index outside the pool is replaced by 0, so the access below stays in bounds.
        const int32_t idx = (i >= 0 && i < n) ? i : 0;
        const int32_t p = pool[idx];
        if (living(target.square, p) && !target.pList.contains(p)) target.pList.push_back(p);
        // Closing the gap keeps the other points in order. From 0 1 2 3 4 5, index 2 takes 2, and
        // index 2 again then takes 3. Filling the gap with the last point would give 5, so the
        // same random numbers would choose other fighters.
        for (int k = idx; k + 1 < n; ++k) pool[k] = pool[k + 1];
        --n;
    }
}

}  // namespace

void CSkillTarget::RegisterTarget() {
    // Only the map is rebuilt here; function pointers that loaded groups already hold stay valid.
    ensureRegistry();
    fillRegistry();
}

LogicCallTarget CSkillTarget::GetTargetFun(std::string_view name) {
    ensureRegistry();
    auto it = registry().find(name);
    // An unknown name gives null, which callers must test before calling.
    return it == registry().end() ? nullptr : it->second;
}

int32_t CSkillTarget::GetTarget(const stSquare& info, stTarget& target, std::string_view name,
                                IBattleRandom& random) {
    LogicCallTarget fn = GetTargetFun(name);
    // An unknown name also returns 0 and leaves `target` as it was, so the result alone does not
    // show whether anything was selected.
    return fn == nullptr ? 0 : fn(info, target, random);
}

// Returns the first living fighter in the attacker's row of pointList, or -1 for a point outside 0
// to 5, a missing formation or one with nobody alive. An attacker at 4 facing fighters at 2 and 4
// tries 1, 0, 2 and gets 2.
int32_t CSkillTarget::GetMatchPoint(const CSquare* square, int32_t point) {
    if (!validPoint(point) || square == nullptr) return -1;
    for (int32_t p : pointList[point]) {
        if (living(square, p)) return p;
    }
    return -1;
}

// Here `point` is the centre of the shape in `square`, not the attacker's place; aroundMatchPoint
// passes the matched point.
int32_t CSkillTarget::get_col_target_list(const CSquare* square, int32_t point, PointList& list) {
    if (square == nullptr || !validPoint(point)) return -1;
    appendLiving(square, colAttack[point], list);
    return 0;
}

int32_t CSkillTarget::get_row_target_list(const CSquare* square, int32_t point, PointList& list) {
    if (square == nullptr || !validPoint(point)) return -1;
    appendLiving(square, rowAttack[point], list);
    return 0;
}

int32_t CSkillTarget::get_four_target_list(const CSquare* square, int32_t point, PointList& list) {
    if (square == nullptr || !validPoint(point)) return -1;
    appendLiving(square, fourAttack[point], list);
    return 0;
}

// The point is only checked for range and has no effect on the selection, which is why callers can
// pass kAnyPoint.
int32_t CSkillTarget::get_all_target_list(const CSquare* square, int32_t point, PointList& list) {
    if (square == nullptr || !validPoint(point)) return -1;
    appendLiving(square, allPoint, list);
    return 0;
}

int32_t CSkillTarget::get_back_target_list(const CSquare* square, int32_t point, PointList& list) {
    if (square == nullptr || !validPoint(point)) return -1;
    // The size is compared, not tested for zero, because the list may already hold points when it
    // comes in.
    const int before = list.size();
    appendLiving(square, std::array<int32_t, 3>{3, 4, 5}, list);
    // Nobody was added from the back row, so the front row takes its place.
    if (list.size() == before) appendLiving(square, std::array<int32_t, 3>{0, 1, 2}, list);
    return 0;
}

// Unlike the back-row selection this has no second choice: with the front row dead, nothing is
// added.
int32_t CSkillTarget::get_before_target_list(const CSquare* square, int32_t point,
                                             PointList& list) {
    if (square == nullptr || !validPoint(point)) return -1;
    appendLiving(square, std::array<int32_t, 3>{0, 1, 2}, list);
    return 0;
}

int32_t CSkillTarget::get_back_one_target_list(const CSquare* square, int32_t point,
                                               PointList& list) {
    if (square == nullptr || !validPoint(point)) return -1;
    // Stops at the first living fighter. From point 1, with 4 dead and 3 alive, that is 3; the
    // front row is reached only when the whole back row is dead.
    for (int32_t p : backoneAttack[point]) {
        if (living(square, p)) {
            if (!list.contains(p)) list.push_back(p);
            break;
        }
    }
    return 0;
}

int32_t CSkillTarget::get_all_target_list_sex(const CSquare* square, int32_t sex, PointList& list) {
    if (square == nullptr) return -1;
    for (int32_t p : allPoint) {
        const CSquareHero* hero = square->getSquareHero(p);
        // A hero on the exclusion list is passed over for either sex, whatever its own hero_sex_
        // says.
        if (hero == nullptr || hero->hero_sex_ != sex || isSexExcludedHero(hero->heroId)) continue;
        if (!list.contains(p)) list.push_back(p);
    }
    return 0;
}

namespace {
// The life keys of a formation's living fighters, point + 10 * life in 32 bits as the server
// forms them (a life above 214748364 wraps the key, and the point read back from it with
// modulo 10 may then name another point or none), sorted by `order`.
template <typename Order>
int lifeKeys(const CSquare& square, std::array<int32_t, 6>& keys, Order order) {
    int n = 0;
    for (int32_t p : CSkillTarget::allPoint) {
        if (const CSquareHero* hero = square.getSquareHero(p)) {
            // Life decides first and the point breaks ties: life 250 gives 2501 at point 1 and
            // 2503 at point 3. Ascending order therefore prefers the lower point among equals,
            // descending order the higher.
            keys[n++] = wrapAdd(p, wrapMul(10, hero->CurArmy()));
        }
    }
    sortKeys(keys, n, order);
    return n;
}
}  // namespace

int32_t CSkillTarget::get_life_less_target_list(const CSquare* square, PointList& list,
                                                int32_t find_num, int32_t except_poing) {
    if (square == nullptr) return -1;
    std::array<int32_t, 6> keys{};
    const int n = lifeKeys(*square, keys, std::less<>());
    // The limit applies to the whole list, so points already in it count towards find_num.
    for (int i = 0; i < n && list.size() < find_num; ++i) {
        // The last digit of the key is the point: 2503 gives 3.
        const int32_t p = keys[i] % 10;
        if (except_poing >= 0 && p == except_poing) continue;
        if (!list.contains(p)) list.push_back(p);
    }
    return 0;
}

int32_t CSkillTarget::get_life_most_target_list(const CSquare* square, PointList& list,
                                                int32_t find_num) {
    if (square == nullptr) return -1;
    std::array<int32_t, 6> keys{};
    // Largest key first; two fighters with equal life are taken from the higher point down.
    const int n = lifeKeys(*square, keys, std::greater<>());
    for (int i = 0; i < n && list.size() < find_num; ++i) {
        const int32_t p = keys[i] % 10;
        if (!list.contains(p)) list.push_back(p);
    }
    return 0;
}

// The caller must have set target.square, since randomFill tests each drawn point against it.
int32_t CSkillTarget::skill_target_random(stTarget& target, int32_t random_num,
                                          int32_t except_point, IBattleRandom& random) {
    PointList candidates;
    for (int32_t p : allPoint) {
        if (p != except_point) candidates.push_back(p);
    }
    randomFill(target, candidates, random_num, random);
    return 0;
}

int32_t CSkillTarget::skill_target_self_random(const stSquare& info, stTarget& target, int32_t num,
                                               bool own, IBattleRandom& random) {
    target.square = info.src;
    // The acting point goes in without a living test and before any draw; with num 1 the list is
    // then full and no random number is used.
    if (own) target.pList.push_back(info.point);
    if (target.pList.size() >= num) return 0;
    PointList candidates;
    for (int32_t p : allPoint) {
        // A point already placed is kept out of the pool, so no draw is spent on it.
        if (!(own && p == info.point)) candidates.push_back(p);
    }
    randomFill(target, candidates, num, random);
    return 0;
}

int32_t CSkillTarget::skill_target_des_random(const stSquare& info, stTarget& target, int32_t num,
                                              bool match, IBattleRandom& random) {
    target.square = info.des;
    const int32_t m = GetMatchPoint(info.des, info.point);
    const bool withMatch = match && m >= 0;
    // The match takes the first position and is removed from the pool below; the draws only fill
    // the places that remain.
    if (withMatch) target.pList.push_back(m);
    PointList candidates;
    for (int32_t p : allPoint) {
        if (!(withMatch && p == m)) candidates.push_back(p);
    }
    randomFill(target, candidates, num, random);
    return 0;
}

// Ranks by the share of life left, not by the amount: 500 of 2000 gives 2500 and ranks before 300
// of 900, which gives 3333, although 300 is the smaller life.
int32_t CSkillTarget::skill_target_src_one_life_rate_less(stTarget& target, int32_t num,
                                                          int32_t except_point) {
    if (target.square == nullptr) return -1;
    std::array<std::pair<int64_t, int32_t>, 6> keys{};
    int n = 0;
    for (int32_t p : allPoint) {
        if (p == except_point) continue;
        const CSquareHero* hero = target.square->getSquareHero(p);
        if (hero == nullptr) continue;
        const int64_t max = hero->GetArmyCountMax();
        // The product is formed in 64 bits, since a life of 300000 times 10000 is already beyond
        // 32. A maximum of 0 counts as ratio 0, which avoids the division and puts that fighter
        // among the first.
        const int64_t ratio = max == 0 ? 0 : static_cast<int64_t>(hero->CurArmy()) * 10000 / max;
        keys[n++] = {ratio, p};
    }
    // Pairs compare by ratio, then by point, so the lower point wins a tie.
    sortKeys(keys, n, std::less<>());
    // Here num limits how many ranked fighters are looked at, not the size of the list.
    for (int i = 0; i < n && i < num; ++i) {
        if (!target.pList.contains(keys[i].second)) target.pList.push_back(keys[i].second);
    }
    return 0;
}

// ---- CSkillTargetAction ----

CSkillTargetAction::CSkillTargetAction() = default;
// Destroying the group destroys the actions it owns, which needs the full definition of CAction
// included above.
CSkillTargetAction::~CSkillTargetAction() = default;
CSkillTargetAction::CSkillTargetAction(CSkillTargetAction&&) noexcept = default;
CSkillTargetAction& CSkillTargetAction::operator=(CSkillTargetAction&&) noexcept = default;

void CSkillTargetAction::LoadJson(const nlohmann::json& json, int32_t type) {
    // Everything returns to its default first, so a group can be loaded again, and JSON that is
    // not an object leaves it empty.
    target_.clear();
    action_list_.clear();
    target_fun_ = nullptr;
    // With no usable "dodge" value the dodge roll stays on; 0 turns it off.
    dodge_ = 1;
    if (!json.is_object()) return;
    if (auto it = json.find("target"); it != json.end() && it->is_string()) {
        target_ = it->get<std::string>();
        // Resolved once here, so a fight makes no look-up by name. A missing or unknown name
        // leaves null, and ActionDoing then uses the target fighter it is given.
        target_fun_ = CSkillTarget::GetTargetFun(target_);
    }
    if (auto it = json.find("action"); it != json.end() && it->is_array()) {
        for (const nlohmann::json& element : *it) {
            // Elements that produce no action are dropped; the others keep their array order,
            // which is the order in which they take effect.
            if (auto action = CAction::CreateAction(element, type)) {
                action_list_.push_back(std::move(action));
            }
        }
    }
    // Wider values keep their low 32 bits.
    if (auto it = json.find("dodge"); it != json.end()) {
        if (const std::optional<int64_t> v = jsonInteger(*it)) dodge_ = static_cast<int32_t>(*v);
    }
}

// Selects the targets, then for each one in list order reports the hit, rolls the dodge and runs
// the actions. A configured target function takes precedence over target_hero.
void CSkillTargetAction::ActionDoing(CFightLogic& fight, CSquare* src_square, CSquare* dec_square,
                                     CSquareHero& src_hero, int32_t skill_id,
                                     CSquareHero* target_hero, bool is_add_anger) const {
    const stSquare info{src_square, dec_square, src_hero.heroPoint};
    stTarget target;
    if (target_fun_ != nullptr) {
        target_fun_(info, target, fight.random());
    } else if (target_hero != nullptr) {
        // The formation comes from the fighter itself, so the side comparison below also holds for
        // a target handed in directly.
        target.square = target_hero->square_;
        target.pList.push_back(target_hero->heroPoint);
    } else {
        return;
    }
    if (target.pList.empty() || target.square == nullptr) return;
    for (int i = 0; i < target.pList.size(); ++i) {
        CSquareHero* hero = target.square->GetSquareHero(target.pList[i]);
        // A point may hold no fighter; it is passed over, but the positions of later targets do
        // not move up.
        if (hero == nullptr) continue;
        // Sent before the dodge roll, so a fighter that dodges gets HIT and then Dodge. A skill_id
        // of 0 sends no HIT.
        if (skill_id != 0) fight.SetCommand(pb::HIT, 0, hero->heroIndex, 0);
        // The order of the tests matters: IsHit is given the random source, so it is called only
        // for a target in another formation and with dodging on. Calling it earlier could use up
        // random numbers and change the rest of the fight.
        if (target.square != src_square && dodge_ != 0 &&
            !CSkillFunc::IsHit(src_hero, *hero, fight.random())) {
            fight.SetCommand(pb::Dodge, 0, hero->heroIndex, 0);
            continue;
        }
        for (const auto& action : action_list_) {
            // When the caller passes false, only the actions that add anger are left out; the
            // others still run.
            if (!is_add_anger && action->isAddAnger()) continue;
            // i is the place in the target list, not a count of fighters hit: if the second of
            // three dodges, the third still gets 2.
            action->ActionEffect(fight, src_hero, *hero, i);
            // Most targets carry no buff with a trigger left: no call then.
            if (CBuffControl::mayTrigger(hero->buffList)) {
                // Runs after each action and with that action's type, so one skill can set off
                // triggers several times on the same fighter. The buff list is tested after the
                // effect, as the action has left it.
                CBuffControl::BuffTrigger(fight, *hero, action->actionType());
            }
        }
    }
}

}  // namespace battle
