// The item dots of a team position's record: equipment parts and keepsake slots, jewel slots
// and scheme slots, with the checks the team popup's views call directly.
#include <algorithm>
#include <set>

#include "config/db_configs.pb.h"
#include "core/bundle.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "features/jewels/token_refine_config.h"
#include "features/home/red_dot_manager.h"

namespace features::home {

namespace {
constexpr int kItemTypeToken = 13;
constexpr int kItemTypeGem = 14;
constexpr int kRefineTrigger = 48;  // equip_jinglian
constexpr int kMaxSpareTokenColor = 4;

// Whether the player has a team and the position is beyond its heroes.
bool beyondTeam(const DotSources& src, int p) {
    // Positions count from 0: with three heroes, 2 is still inside the team and 3 is beyond it.
    // Without a team the answer is false.
    return src.hasHeroTeam() && p >= src.teamHeroCount();
}
}  // namespace

// The count is the end of the key range, not the number of entries: count 4 from start 0 gives
// keys 0 to 3, and from start 2 gives keys 2 and 3.
std::map<int, bool> RedDotManager::getDictionary(int count, bool value, int startIndex) {
    std::map<int, bool> dictionary;
    for (int i = startIndex; i < count; ++i) dictionary[i] = value;
    return dictionary;
}

// Recomputes the worn equipment and keepsakes of one team position. Equipment parts 1 to 4 use dot
// keys 0 to 3, and keepsake slots 1 and 2 use keys 4 and 5. The reasons behind the equipment dots
// are also kept in mDicEquips.
std::map<int, bool> RedDotManager::refresEquipAndTokens(int p) {
    DotSources& src = sources();
    // The old entry is removed first and the new one stored after the loop, so code reached
    // through sendTrigger does not find a half-filled record.
    mDicEquips.erase(p);
    std::map<int, EquipPartData> parts;
    std::map<int, bool> dots;
    const std::int64_t refineExp = src.refineExp();
    for (int part = 1; part <= 4; ++part) {
        EquipPartData data;
        const int pos = src.equipPackPosAtTeamPos(p, part);
        // A position below 1 means that nothing is worn there; the dot then tells whether a spare
        // part could be put on.
        if (pos < 1) {
            if (beyondTeam(src, p)) {
                dots[part - 1] = false;
            } else {
                data.canWear =
                    src.playerLevel() >= src.unlockLevel("EQUIP_UNLOCK") && onCheckPos(part);
                dots[part - 1] = data.canWear;
            }
        } else if (std::optional<DotGrid> grid = src.bagGrid(pos)) {
            const std::optional<DotEquipRecord> record = src.equipRecord(grid->itemId);
            const int level = grid->param1;
            const int star = grid->param2;
            // Without a record the limit is 0, so no upgrade is offered.
            if (level < (record ? record->qualityLevel : 0)) {
                const int cost = src.upgradeCostSilver(part, level, grid->itemId);
                // The item must stay strictly below the player's level: at player level 20 an item
                // of level 19 can be upgraded, one of level 20 cannot. A cost below 1 counts as no
                // upgrade, however much silver there is.
                data.canUp = src.playerSilver() >= cost && cost >= 1 && level < src.playerLevel();
            }
            data.canEvo = src.equipEvoStatus(grid->itemId) == 2;
            if (record && star < record->maxStars) {
                // Compares with what is still missing: with a maximum of 100 and a degree of 70,
                // 30 refine experience is enough.
                data.canJl = refineExp >= grid->maxRefineDegree - grid->refineDegree;
                if (data.canJl) {
                    core::BundlePtr bundle = core::Bundle::create();
                    bundle->setValue("teampos", p);
                    bundle->setValue("equippos", part);
                    sendTrigger(kRefineTrigger, bundle);
                }
            }
            dots[part - 1] = data.canUp || data.canEvo || data.canJl;
        }
        parts[part] = data;
    }
    mDicEquips[p] = std::move(parts);
    // Sent after the new parts are stored, so listeners that read mDicEquips see them; the
    // keepsake dots are worked out afterwards.
    core::MsgManager::Instance().SendMsg(core::MsgID::ACTIVE_BATTLE_REFRESH);

    for (int t = 1; t <= 2; ++t) {
        if (src.tokenPackPosAtTeamPos(p, t) < 1) {
            dots[t + 3] = !beyondTeam(src, p) &&
                          src.playerLevel() >= src.unlockLevel("Plunder_Token") &&
                          onCheckTokenPos(t);
        } else {
            dots[t + 3] = checkTokenUpgrade(p, t) || checkTokenRefine(p, t);
        }
    }
    return dots;
}

// Looks for a part of this kind that no hero wears; a negative team position marks an unworn one.
bool RedDotManager::onCheckPos(int part) {
    DotSources& src = sources();
    for (const DotGrid& grid : src.equipGridsForPos(part))
        if (src.equipTeamPosAtPackPos(grid.pos) < 0) return true;
    return false;
}

bool RedDotManager::onCheckTokenPos(int slot) {
    DotSources& src = sources();
    for (const DotGrid& grid : src.tokenGridsForSlot(slot))
        if (src.tokenTeamPosAtPackPos(grid.pos) < 0) return true;
    return false;
}

namespace {
// The bag position of the keepsake a slot lists at a keepsake index (the last such entry).
std::optional<int> tokenEntry(const DotSources& src, int teamPos, int slot) {
    std::optional<std::vector<std::pair<int, int>>> list = src.tokenPosList(teamPos);
    // No list and a list without this slot both end as no position, which the upgrade check
    // answers with false.
    if (!list) return std::nullopt;
    std::optional<int> pos;
    for (const auto& [index, packPos] : *list)
        if (index == slot) pos = packPos;
    return pos;
}
}  // namespace

// Tells whether unworn keepsakes hold enough experience to raise the worn one by a level. If the
// next level needs 500 and the worn one has 120, 380 is missing, so spares of 200 and 180 are just
// enough.
bool RedDotManager::checkTokenUpgrade(int teamPos, int slot) {
    DotSources& src = sources();
    const std::optional<int> pos = tokenEntry(src, teamPos, slot);
    if (!pos) return false;
    const std::optional<DotGrid> worn = src.bagGrid(*pos);
    if (!worn) return false;
    const std::optional<DotTokenLevel> next = src.tokenLevel(worn->itemId, worn->param1 + 1);
    // No entry for the next level means there is nothing to upgrade to.
    if (!next) return false;
    std::int64_t spare = 0;
    if (std::optional<std::vector<DotGrid>> tokens = src.bagGridsOfType(kItemTypeToken)) {
        for (const DotGrid& grid : *tokens) {
            const std::optional<int> color = src.itemColor(grid.itemId);
            // Items without a known colour or above the limit are not counted as material, so the
            // dot does not count on using them up.
            if (!color || *color > kMaxSpareTokenColor) continue;
            if (src.tokenTeamPosAtPackPos(grid.pos) >= 0) continue;
            spare += grid.param2;
        }
    }
    // The subtraction is done in 64 bits. With no spares the result can still be true if the worn
    // keepsake already has the experience.
    return spare >= static_cast<std::int64_t>(next->upgradeExp) - worn->param2;
}

bool RedDotManager::checkTokenRefine(int teamPos, int slot) {
    DotSources& src = sources();
    const std::optional<DotGrid> worn = src.bagGrid(tokenEntry(src, teamPos, slot).value_or(0));
    if (!worn) return false;
    const std::optional<std::string> materials =
        src.tokenRefineMaterials(worn->itemId, worn->refineDegree + 1);
    if (!materials) return false;
    for (const module_props::PBPropsInfo& m :
         features::jewels::TokenRefineConfig::getMaterialsByConfigString(*materials)) {
        // One material in short supply is enough to refuse. Worn copies are left out of the count.
        if (src.itemCountNotWorn(m.props_id()) < m.props_num()) return false;
    }
    return true;
}

std::map<int, bool> RedDotManager::refreshJewdls(int p) {
    DotSources& src = sources();
    // Worked out once, because whether a suitable gem exists depends on the hero and not on the
    // slot; the loop adds the tests for an empty and unlocked slot.
    const bool inlay = CalcJewelInlayByTeamPos(p);
    std::map<int, bool> dots;
    for (int j = 1; j <= 4; ++j) {
        dots[j - 1] = src.jewelPackPosAtTeamPos(p, j) < 0 && inlay &&
                      src.playerLevel() >= src.unlockLevel("JEWEL_UNLOCK_POS" + std::to_string(j));
    }
    return dots;
}

// A hero gains from a gem in the bag when its type is not among those already inlaid. With types 1
// and 2 worn, another gem of type 2 changes nothing, while one of type 3 gives true.
bool RedDotManager::CalcJewelInlayByTeamPos(int teamPos) {
    DotSources& src = sources();
    if (!src.hasHeroTeam() || src.packPosAtTeamIndex(teamPos) <= 0) return false;
    std::set<int> types;
    for (int j = 1; j <= 4; ++j) {
        const std::optional<DotGrid> jewel = src.jewelGrid(src.jewelPackPosAtTeamPos(teamPos, j));
        if (!jewel) continue;
        if (std::optional<DotGem> gem = src.gemRecord(jewel->itemId)) types.insert(gem->gemType);
    }
    // Four different types mean that all four slots are in use, so the bag need not be searched.
    if (types.size() >= 4) return false;
    const std::optional<std::vector<DotGrid>> gems = src.bagGridsOfType(kItemTypeGem);
    if (!gems) return false;
    return std::any_of(gems->begin(), gems->end(), [&](const DotGrid& grid) {
        const std::optional<DotGem> gem = src.gemRecord(grid.itemId);
        return gem && !types.contains(gem->gemType);
    });
}

bool RedDotManager::CalcJewelInlayByAllHero() {
    // Covers team positions 0 to 5 and stops at the first hero who can take a gem.
    for (int p = 0; p < 6; ++p)
        if (CalcJewelInlayByTeamPos(p)) return true;
    return false;
}

bool RedDotManager::CalcJewelCompose() {
    DotSources& src = sources();
    const std::optional<std::vector<DotGrid>> gems = src.bagGridsOfType(kItemTypeGem);
    if (!gems) return false;
    return std::any_of(gems->begin(), gems->end(), [&](const DotGrid& grid) {
        const std::optional<DotGem> gem = src.gemRecord(grid.itemId);
        // Three gems in a single stack are needed: two stacks of two do not count together. A next
        // gem id of 0 or less marks a gem that cannot be composed further.
        return grid.num > 2 && gem && gem->nextGemId > 0;
    });
}

// The results differ by case: no team gives an empty map, a position without a hero gives four
// false entries, and otherwise there is one entry per scheme.
std::map<int, bool> RedDotManager::refreshXinjis(int p) {
    DotSources& src = sources();
    if (!src.hasHeroTeam()) return {};
    const int packPos = src.packPosAtTeamIndex(p);
    const std::optional<DotHero> hero = packPos > 0 ? src.heroAtPack(packPos) : std::nullopt;
    if (!hero) return getDictionary(4, false, 0);
    std::map<int, bool> dots;
    const std::vector<DotXinji> schemes = src.heroXinjis(packPos);
    for (size_t i = 0; i < schemes.size(); ++i) {
        const int key = static_cast<int>(i);
        dots[key] = false;
        // Keys start at 0 but unlock levels are asked for from 1; a locked scheme keeps the false
        // set above.
        if (hero->level < src.xinjiUnlockLevel(key + 1)) continue;
        // The table values are treated as running totals, so the price of a level is their
        // difference: from 300 to 450 costs 150. At the last level there is no next value and the
        // dot stays off.
        const std::optional<int> now = src.xinjiLevelExp(schemes[i].id, schemes[i].level);
        const std::optional<int> next = src.xinjiLevelExp(schemes[i].id, schemes[i].level + 1);
        if (now && next)
            dots[key] = src.playerXinjiExp() >= static_cast<std::int64_t>(*next) - *now;
    }
    return dots;
}

}  // namespace features::home
