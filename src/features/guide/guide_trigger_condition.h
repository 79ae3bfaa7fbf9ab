// The guide's trigger types and the per-type conditions a guide row must meet before it is
// queued: static tests over the trigger value (a configuration string), the trigger's bundle and
// the player's state. Malformed values and missing bundle keys log a line and answer false.
#pragma once

#include <optional>
#include <string>

#include "core/bundle.h"

namespace features::guide {

// Spelled as the guide table's trigger types are named.
enum class eGuideTrigger : int {
    ENTER_GAME = 0,
    REACH_LEVEL = 1,
    COMPLETE_BATTLE = 2,
    COMPLETE_TASK = 3,
    TEAM_POS_EMPTY = 4,
    FIGHT_MORAL_POS = 5,
    NEXT_GUIDE = 6,
    stage_star_award_avaliable = 7,
    GET_LEVEL_AWARDS = 8,
    COMPLETE_GUIDE = 9,
    CARD_TO_TEAM = 10,
    FIRST_BATTLE = 20,
    diamond_chouka_available = 31,
    stage_box_award_avaliable = 32,
    xinwu_combaine_enable = 33,
    STATE_BATTLE_LOSE = 34,
    JEWEL_ENABLE = 35,
    EQUIP_ENABLE = 36,
    XINGWU_ENABLE = 37,
    soul_combine_avaliable = 38,
    smithy_avaliable = 39,
    equip_evolution_avaliable = 40,
    arena_ransak_up = 41,
    place_select = 42,
    auto_fight = 43,
    arena_win = 44,
    battle_lose_normal_chouka = 45,
    hero_soul_drop = 46,
    qingpu_avalible = 47,
    equip_jinglian = 48,
    hero_support_avilabe = 50,
    XINGWU_JINGLIAN = 51,
    special_equip_enable = 60,
    hero_to_team_index = 100,
    hero_evolution_avaliable = 101,
    hero_buzhen_avaliable = 102,
    task_pre_complete = 105,
    task_complete = 106,
    special_hero_to_team_2 = 201,
    special_force_chouka = 202,
};

class GuideTriggerCondition {
public:
    static constexpr const char* EQUIP_CHECK = "equip_check";
    static constexpr const char* GEM_CHECK = "gem_check";
    static constexpr const char* Xinwu_CHECK = "xinwu_check";

    // The keepsake to refine: the team position (0-5), the hero-team view kind and the slot.
    struct EquipedTokenData {
        int teamindex = 0;
        int heroteamtype = 2;
        int tokenindex = 1;
        bool operator==(const EquipedTokenData&) const = default;
    };

    // The condition of a trigger type for a row's trigger value; false for types without one.
    static bool CheckType(int type, const std::string& value, const core::BundlePtr& bundle);

    static bool CheckLevelIsReach(const std::string& value);
    static bool CheckStageStarAward(const std::string& value, const core::BundlePtr& bundle);
    static bool CheckStageBoxAward(const std::string& value, const core::BundlePtr& bundle);
    static bool CheckStageBattleLose(const std::string& value, const core::BundlePtr& bundle);
    static bool CheckDiamondChouka();
    static bool CheckNormalChouka(const std::string& value, const core::BundlePtr& bundle);
    static bool CheckCardToTeam(const std::string& value, const core::BundlePtr& bundle);
    static bool CheckHeroEvolution(const std::string& value, const core::BundlePtr& bundle);
    static bool CheckHeroSupport();
    static bool CheckGemInlay();
    static bool CheckEquipValid(const std::string& value);
    static bool CheckXinwuEquip(const std::string& value);
    static bool CheckXinwuCombine(const std::string& value, const core::BundlePtr& bundle);
    static bool CheckSpecialEquip(const std::string& value, const core::BundlePtr& bundle);
    static bool CheckEquipEvolution(const std::string& value);
    static bool CheckEquipJL(const std::string& value, const core::BundlePtr& bundle);
    static bool CheckSoulCombine();
    static bool CheckHeroSoul(const std::string& value);
    static bool CheckQingPu(const std::string& value);
    static bool CheckTaskPreComplete(const std::string& value, const core::BundlePtr& bundle);
    static bool CheckSmithySuccess() { return true; }
    static bool CheckArenaRansakUp() { return true; }
    static bool CheckPlaceSelect() { return true; }
    static bool CommandCheck(const std::string& command, const std::string& param);
    static bool CheckHeroBuzhen(const std::string& value, const core::BundlePtr& bundle);
    static bool ChekcNormalChoukaSpecial();

    // The first worn keepsake of quality colour above 3, by team index then slot 1 and 2;
    // none while "TOKEN_REFINE_LEVEL" is missing or not reached.
    static std::optional<EquipedTokenData> GetAvailableXinwuJingLianData();
};

}  // namespace features::guide
