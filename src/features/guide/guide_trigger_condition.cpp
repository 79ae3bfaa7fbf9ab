/*
 * Decides whether a guide row's trigger is met, by holding the row's configured value string
 * against the bundle posted with the trigger and against the player's present state. CheckType
 * turns the numeric trigger type into a call of the matching check, while CommandCheck reaches
 * three of the same checks by command name. Values are taken apart with split and parseInt, the
 * bundle is read with bundleInt, and unlock levels come from openLevel. Level, team and owned
 * heroes are read from PlayerData; the bag, equipment, keepsakes and draws are asked through
 * GuideServices. The checks keep no state between calls.
 */
#include "features/guide/guide_trigger_condition.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "app/hero_data/hero_team.h"
#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "config/db_proto_manager.h"
#include "core/text.h"
#include "engine/log.h"
#include "features/guide/guide_services.h"
#include "protocol/module_hero.pb.h"

namespace features::guide {

namespace {

using Cond = GuideTriggerCondition;

// Drops spaces at both ends and then needs the whole rest to be a decimal integer: " 12 " gives
// 12, while "", "+5" and "12a" fail. For "12a" the 12 has already been written to out, so callers
// may use out only after a true result.
bool parseInt(std::string_view text, int& out) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && end == text.data() + text.size();
}

std::vector<std::string> split(const std::string& value) { return core::text::split(value, ','); }

// An integer under the key of the bundle; false when absent or of another type.
bool bundleInt(const core::BundlePtr& bundle, const char* key, int& out) {
    // The key must be known to exist before its type is asked for, because the type pointer is
    // dereferenced below.
    if (!bundle || !bundle->contains(key)) return false;
    const std::type_info* type = bundle->getTypeOf(key);
    // The stored type is tested before the read, so a value of another type gives false and leaves
    // out untouched. A 64-bit value is accepted and narrowed to int.
    if (*type == typeid(int)) out = bundle->getValue<int>(key);
    else if (*type == typeid(int64_t)) out = static_cast<int>(bundle->getValue<int64_t>(key));
    else return false;
    return true;
}

// The open level of a module key; none when the module-unlock table has no row for it.
std::optional<int> openLevel(const std::string& key) {
    auto row = config::DBProtoManager::Instance().GetConfigItem<db_configs::DBModuleUnlock>(
        config::ConfigFile::module_unlock_config, key);
    // A missing row stays distinct from an open level of 0: the checks here treat it as locked,
    // whereas 0 would open the module to everybody.
    if (!row) return std::nullopt;
    return row->openlevel();
}

int level() { return app::PlayerData::Instance().level; }

// Takes a 0-based index, while most configured positions count from 1, so callers pass the
// position minus one. They test the result for null before reading the hero.
const module_hero::PBHero* heroAt(int teamIndex) {
    return app::PlayerData::Instance().heroAtTeamIndex(teamIndex);
}

int ownedHeroes() { return static_cast<int>(app::PlayerData::Instance().heroPackage.size()); }

// Logs and answers false in one expression, so that a check can reject a malformed value with a
// single return.
bool fail(const char* line) {
    engine::Log::info(line);
    return false;
}

// The equipment test of one team position (1-based) and slot: empty while the bag has one.
bool equipFree(int teamPos, int equipPos) {
    const GuideServices& s = guideServices();
    // The service slots count the team from 0 but equipment from 1, so only the team position is
    // shifted: position 1 with slot 4 asks about index 0, slot 4.
    return !s.equipSlotFilled(teamPos - 1, equipPos) && s.bagHasEquipFor(teamPos - 1, equipPos);
}

}  // namespace

bool GuideTriggerCondition::CheckType(int type, const std::string& v,
                                      const core::BundlePtr& bundle) {
    int n = 0;
    switch (static_cast<eGuideTrigger>(type)) {
    // For these types the posting of the trigger is the whole condition; neither the value nor the
    // bundle is looked at.
    case eGuideTrigger::ENTER_GAME:
    case eGuideTrigger::FIRST_BATTLE:
    case eGuideTrigger::smithy_avaliable:
    case eGuideTrigger::arena_ransak_up:
    case eGuideTrigger::place_select:
    case eGuideTrigger::auto_fight:
    case eGuideTrigger::arena_win:
        return true;
    case eGuideTrigger::REACH_LEVEL: return CheckLevelIsReach(v);
    case eGuideTrigger::COMPLETE_BATTLE: {
        int id = 0;
        // The id must be in the bundle and the value must parse before the two are compared, so a
        // missing id never matches a configured 0.
        return bundleInt(bundle, "battleId", id) && parseInt(v, n) && n == id;
    }
    case eGuideTrigger::COMPLETE_GUIDE: {
        int id = 0;
        return bundleInt(bundle, "guideId", id) && parseInt(v, n) && n == id;
    }
    case eGuideTrigger::stage_star_award_avaliable: return CheckStageStarAward(v, bundle);
    case eGuideTrigger::diamond_chouka_available: return CheckDiamondChouka();
    case eGuideTrigger::stage_box_award_avaliable: return CheckStageBoxAward(v, bundle);
    case eGuideTrigger::xinwu_combaine_enable: return CheckXinwuCombine(v, bundle);
    case eGuideTrigger::STATE_BATTLE_LOSE: return CheckStageBattleLose(v, bundle);
    case eGuideTrigger::JEWEL_ENABLE: return CheckGemInlay();
    case eGuideTrigger::EQUIP_ENABLE: return CheckEquipValid(v);
    case eGuideTrigger::XINGWU_ENABLE: return CheckXinwuEquip(v);
    case eGuideTrigger::soul_combine_avaliable: return CheckSoulCombine();
    case eGuideTrigger::equip_evolution_avaliable: return CheckEquipEvolution(v);
    case eGuideTrigger::battle_lose_normal_chouka: return CheckNormalChouka(v, bundle);
    case eGuideTrigger::hero_soul_drop: return CheckHeroSoul(v);
    case eGuideTrigger::qingpu_avalible: return CheckQingPu(v);
    case eGuideTrigger::equip_jinglian: return CheckEquipJL(v, bundle);
    case eGuideTrigger::hero_support_avilabe: return CheckHeroSupport();
    case eGuideTrigger::special_equip_enable: return CheckSpecialEquip(v, bundle);
    case eGuideTrigger::hero_to_team_index: return CheckCardToTeam(v, bundle);
    case eGuideTrigger::hero_evolution_avaliable: return CheckHeroEvolution(v, bundle);
    case eGuideTrigger::task_pre_complete: return CheckTaskPreComplete(v, bundle);
    default: return false;  // types nobody posts, the battle-moment type and refused types
    }
}

// The value is a module key with an optional level offset after a comma. If the module opens at
// level 10, "KEY" is met from level 10 and "KEY,3" from level 13; a key without a table row is
// never met.
bool GuideTriggerCondition::CheckLevelIsReach(const std::string& value) {
    if (value.empty()) return fail("CheckLevelIsReach : config param error.");
    std::vector<std::string> parts = split(value);
    int extra = 0;
    if (parts.size() > 1 && !parseInt(parts[1], extra))
        return fail("CheckLevelIsReach : config param error.");
    std::optional<int> open = openLevel(parts[0]);
    return open && level() >= *open + extra;
}

bool GuideTriggerCondition::CheckStageStarAward(const std::string& value,
                                                const core::BundlePtr& bundle) {
    if (!bundle) return fail("StageStarAwardAvaliable param : bundle is null.");
    int stageId = 0, stars = 0;
    if (!bundleInt(bundle, "stageId", stageId) || !bundleInt(bundle, "stars", stars))
        return fail("StageStarAwardAvaliable param : bundle lack of element.");
    std::vector<std::string> parts = split(value);
    int wantStage = 0, wantStars = 0;
    if (parts.size() < 2 || !parseInt(parts[0], wantStage) || !parseInt(parts[1], wantStars))
        return fail("CheckStageStarAward : config param error.");
    // The star count must be equal, not merely reached: "5,10" is met by stage 5 with 10 stars but
    // not by stage 5 with 12.
    return wantStage == stageId && wantStars == stars;
}

bool GuideTriggerCondition::CheckStageBoxAward(const std::string& value,
                                               const core::BundlePtr& bundle) {
    int box = 0;
    if (!bundleInt(bundle, "stage_box", box))
        return fail("StageBoxAwardAvaliable param : bundle lack of element.");
    int want = 0;
    if (value.empty() || !parseInt(value, want))
        return fail("StageBoxAwardAvaliable param : config error.");
    return want == box;
}

bool GuideTriggerCondition::CheckStageBattleLose(const std::string& value,
                                                 const core::BundlePtr& bundle) {
    int battle = 0;
    if (!bundleInt(bundle, "battleId", battle))
        return fail("StageBattleLose param : bundle lack of element.");
    int want = 0;
    if (!parseInt(value, want)) return fail("StageBattleLose : config param error.");
    // A configured -1 matches whichever battle was lost, yet the bundle must still carry a
    // battleId for the check to get this far.
    return want == -1 || want == battle;
}

bool GuideTriggerCondition::CheckDiamondChouka() {
    const GuideServices& s = guideServices();
    // Either source is enough: one item 20803 in the bag, or a pending notification of activity
    // type 26.
    return s.bagItemCount(20803) >= 1 || s.activityNotifyCount(26) > 0;
}

bool GuideTriggerCondition::CheckNormalChouka(const std::string& value,
                                              const core::BundlePtr& bundle) {
    int battle = 0;
    if (!bundleInt(bundle, "battleId", battle))
        return fail("StageBattleLose param : bundle lack of element.");
    std::vector<std::string> parts = split(value);
    int wantBattle = 0, series = 0;
    if (parts.size() != 2 || !parseInt(parts[0], wantBattle) || !parseInt(parts[1], series))
        return fail("CheckNormalChouka :  config param has something wrong ！");
    // Another battle is the ordinary case rather than a configuration error, so it answers false
    // without a log line.
    if (wantBattle != battle) return false;
    const GuideServices& s = guideServices();
    // Owning the series ends the check before the means of drawing are asked about; after it, one
    // item 20802 or a ready free draw suffices.
    if (s.ownsHeroSeries(series)) return false;
    return s.bagItemCount(20802) >= 1 || s.normalFreeDrawReady();
}

bool GuideTriggerCondition::CheckCardToTeam(const std::string& value,
                                            const core::BundlePtr& bundle) {
    std::vector<std::string> parts = split(value);
    int heroId = 0, teamPos = 0;
    if (parts.size() < 2 || !parseInt(parts[0], heroId) || !parseInt(parts[1], teamPos))
        return fail("CheckCardToTeam : config param error.");
    // The result of bundleInt is ignored on purpose of the wildcard: a configured -1 accepts any
    // hero and even a bundle without heroId. For a row naming hero 101, the -2 left by a missing
    // key simply fails to match.
    int given = -2;
    bundleInt(bundle, "heroId", given);
    if (heroId != -1 && heroId != given) return false;
    // Position 1 is refused because the next test looks at the position before the configured one.
    if (teamPos < 2 || teamPos > 6) return fail("CardToTeamCheck para: teamIndex is wrong!");
    // Positions are expected to fill in order. For position 3, index 1 must hold a hero, index 2
    // must be empty, and at least 3 heroes must be owned.
    if (!heroAt(teamPos - 2) || ownedHeroes() < teamPos || heroAt(teamPos - 1)) return false;
    std::optional<int> open = openLevel("TeamPos_Pos" + std::to_string(teamPos));
    return open && level() >= *open;
}

// The log lines below were written for the palace-select check and are kept as the logs read.
bool GuideTriggerCondition::CheckHeroEvolution(const std::string& value,
                                               const core::BundlePtr& bundle) {
    if (value.empty()) return fail("CheckPlaceSelect : config param error.");
    int given = 0;
    if (!bundleInt(bundle, "teampos", given))
        return fail("CheckPlaceSelect param : bundle lack of element.");
    std::vector<std::string> parts = split(value);
    if (parts.size() != 2) return fail("CheckPlaceSelect: config param lack of elment");
    int heroId = 0, teamPos = 0;
    if (!parseInt(parts[0], heroId)) return fail("CheckPlaceSelect : config param 1 error.");
    if (!parseInt(parts[1], teamPos)) return fail("CheckPlaceSelect : config param 2 error.");
    if (teamPos < 1 || teamPos > 6) return fail("teampos must in 1-6");
    // The bundle's teampos counts from 0 and the configured position from 1, so "-1,3" is met by
    // teampos 2. When a hero id is configured instead, teampos must be present but is not
    // compared; what counts is who stands at the configured position.
    if (heroId == -1) return teamPos == given + 1;
    const module_hero::PBHero* hero = heroAt(teamPos - 1);
    return hero && hero->base_info().hero_id() == heroId;
}

bool GuideTriggerCondition::CheckHeroSupport() { return guideServices().supportSlotAvailable(); }

bool GuideTriggerCondition::CheckGemInlay() {
    const GuideServices& s = guideServices();
    if (!s.bagHasItemType(14)) return false;
    // A single jewel on any of the six positions fails the check, so it holds only while none is
    // inlaid at all.
    for (int i = 0; i < 6; ++i)
        if (s.teamJewelInlaid(i)) return false;
    const module_hero::PBHero* lead = heroAt(0);
    std::optional<int> open = openLevel("JEWEL_UNLOCK_POS1");
    // The level compared here is that of the hero in the first position, not the player's own
    // level.
    return lead && open && lead->base_info().hero_level() >= *open;
}

bool GuideTriggerCondition::CheckEquipValid(const std::string& value) {
    if (value.empty()) return fail("CheckEquipValid: the param is null ");
    std::vector<std::string> parts = split(value);
    int teamPos = 0, equipPos = 0;
    if (parts.size() != 2 || !parseInt(parts[0], teamPos) || !parseInt(parts[1], equipPos))
        return fail("CheckEquipValid: lack of elment");
    if (teamPos < 1 || teamPos > 6) return fail("teampos must in 1-6");
    // An empty team position is a normal state of play, so it fails quietly, unlike the malformed
    // values above.
    if (!heroAt(teamPos - 1)) return false;
    std::optional<int> open = openLevel("EQUIP_UNLOCK");
    if (!open || level() < *open) return false;
    // Slot -1 means any slot: one empty slot with fitting equipment in the bag is enough. It is
    // handled before the range test below, which would otherwise refuse it.
    if (equipPos == -1) {
        for (int slot = 1; slot <= 4; ++slot)
            if (equipFree(teamPos, slot)) return true;
        return false;
    }
    if (equipPos < 1 || equipPos > 4) return fail("equippos must in 1-4");
    return equipFree(teamPos, equipPos);
}

bool GuideTriggerCondition::CheckXinwuEquip(const std::string& value) {
    int kind = 0;
    if (!parseInt(value, kind)) return fail("CheckXinwuEquip param : config leck of param");
    const module_hero::PBHero* lead = heroAt(0);
    std::optional<int> open = openLevel("Plunder_Token");
    // As in CheckGemInlay, the unlock level is held against the lead hero's level. The bag is
    // asked only once that is reached.
    if (!lead || !open || lead->base_info().hero_level() < *open) return false;
    return guideServices().freeKeepsakeOfKind(kind);
}

bool GuideTriggerCondition::CheckXinwuCombine(const std::string& value,
                                              const core::BundlePtr& bundle) {
    int want = 0, prop = 0;
    if (!parseInt(value, want) || !bundleInt(bundle, "propId", prop))
        return fail("CheckXinwuCombine param :  leck of param");
    return want == prop;
}

bool GuideTriggerCondition::CheckSpecialEquip(const std::string& value,
                                              const core::BundlePtr& bundle) {
    std::vector<std::string> parts = split(value);
    int itemId = 0, equipPos = 0;
    if (parts.size() != 2 || !parseInt(parts[0], itemId) || !parseInt(parts[1], equipPos))
        return fail("CheckSpecialEquip param : config leck of param");
    if (equipPos < 1 || equipPos > 4) return fail("equippos must in 1-4");
    const GuideServices& s = guideServices();
    if (s.bagItemCount(itemId) < 1) return false;
    int teamIndex = 0;
    // This team index is used as it comes, counting from 0, without the shift that configured
    // positions need.
    if (!bundleInt(bundle, "teamPos", teamIndex)) return false;
    // Unlike CheckEquipValid, this wants the slot already worn: the configured item is in the bag
    // while something occupies its place.
    return s.equipSlotFilled(teamIndex, equipPos);
}

bool GuideTriggerCondition::CheckEquipEvolution(const std::string& value) {
    int id = 0;
    if (value.empty() || !parseInt(value, id)) return fail("CheckEquipEvolution : config param error.");
    return guideServices().equipEvolutionStatus(id) == 2;
}

bool GuideTriggerCondition::CheckEquipJL(const std::string& value, const core::BundlePtr& bundle) {
    int givenTeam = 0, givenEquip = 0;
    if (value.empty() || !bundleInt(bundle, "teampos", givenTeam) ||
        !bundleInt(bundle, "equippos", givenEquip))
        return fail("CheckEquipJL  :  lack of element.");
    std::vector<std::string> parts = split(value);
    if (parts.size() != 2) return fail("CheckEquipJL  : config  param lack of element.");
    int teamPos = 0, equipPos = 0;
    if (!parseInt(parts[0], teamPos) || !parseInt(parts[1], equipPos))
        return fail("CheckEquipJL  : config  param error.");
    // Only the team position is shifted between the two sides: "3,2" is met by teampos 2 with
    // equippos 2.
    return teamPos == givenTeam + 1 && equipPos == givenEquip;
}

bool GuideTriggerCondition::CheckSoulCombine() { return guideServices().soulCombineState(); }

bool GuideTriggerCondition::CheckHeroSoul(const std::string& value) {
    int n = 0;
    // The comparison is strict: a configured 100 needs a soulValue of at least 101.
    return parseInt(value, n) && n < app::PlayerData::Instance().soulValue;
}

bool GuideTriggerCondition::CheckQingPu(const std::string& value) {
    // The module's open level is tested first, with no offset; the poem is parsed and asked about
    // only when that passes.
    if (!CheckLevelIsReach("QINPU_OPEN")) return false;
    int poem = 0;
    return parseInt(value, poem) && guideServices().poemUnlockable(poem);
}

bool GuideTriggerCondition::CheckTaskPreComplete(const std::string& value,
                                                 const core::BundlePtr& bundle) {
    if (!bundle || !bundle->contains("list")) return false;
    // The poster must store a std::vector<int> under "list", as its type is not tested before the
    // read. An empty list never matches.
    auto list = bundle->getValue<std::vector<int>>("list");
    int want = 0;
    if (list.empty() || !parseInt(value, want)) return false;
    return std::find(list.begin(), list.end(), want) != list.end();
}

// Commands bring no bundle, so the checks offered here are ones that work from the parameter and
// the player's state alone.
bool GuideTriggerCondition::CommandCheck(const std::string& command, const std::string& param) {
    if (command == EQUIP_CHECK) return CheckEquipValid(param);
    if (command == GEM_CHECK) return CheckGemInlay();
    if (command == Xinwu_CHECK) return CheckXinwuEquip(param);
    engine::Log::info("CommandCheck unknow command : " + command);
    return false;
}

bool GuideTriggerCondition::CheckHeroBuzhen(const std::string& value,
                                            const core::BundlePtr& bundle) {
    int pos = 0;
    if (!parseInt(value, pos)) return fail("CheckPlaceSelect param : config param error.");
    int given = 0;
    if (!bundleInt(bundle, "teamindex", given))
        return fail("CheckHeroBuzhen  : bundle lack of element.");
    // Here the value and the bundle's teamindex both count from 1 and are compared unshifted; only
    // the hero lookup subtracts one. Value 3 with teamindex 3 therefore looks at index 2.
    if (pos != given || pos < 1 || pos > 6 || !heroAt(pos - 1)) return false;
    std::optional<int> open = openLevel("TeamPos_Pos" + std::to_string(pos));
    return open && level() >= *open;
}

bool GuideTriggerCondition::ChekcNormalChoukaSpecial() {
    return !guideServices().ownsHeroSeries(3317);
}

std::optional<GuideTriggerCondition::EquipedTokenData>
GuideTriggerCondition::GetAvailableXinwuJingLianData() {
    std::optional<int> open = openLevel("TOKEN_REFINE_LEVEL");
    if (!open || level() < *open) return std::nullopt;
    for (int team = 0; team < 6; ++team) {
        for (int slot = 1; slot <= 2; ++slot) {
            std::optional<int> colour = guideServices().wornKeepsakeColour(team, slot);
            // Colour 3 is passed over and 4 is taken. The search ends at the first match, so slot
            // 2 of index 0 wins over slot 1 of index 1 even if the latter has a higher colour.
            if (colour && *colour > 3) return EquipedTokenData{team, 2, slot};
        }
    }
    return std::nullopt;
}

}  // namespace features::guide
