// The better-item notices: the home screen's notice column suggests one item of the bag to wear,
// spare equipment first, then keepsakes, then gems, for a main-team hero whose slot is empty or
// holds something weaker. The scans of the bag stay between calls; the bag-change entry points
// refresh them.
#include <algorithm>

#include "core/bundle.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "features/home/red_dot_manager.h"

namespace features::home {

namespace {
// Works in two stages that share member caches: the bag scans keep the strongest spare item per
// slot, category or gem type with its pack position, and the change handlers compare those with
// what the team wears. A handler stops at its first suggestion and hands it to
// onSendMessageStatude, which picks the message by kind. When a handler runs through without a
// match it sends team position -1, but when there is no hero team it may return without sending.
// The bag-change entry points act only in the home scene and scan before they compare.
constexpr int kItemTypeGem = 14;
// Starting value for the search for the weakest worn item. The comparison is strict, so worn
// quality or color of 99 or more would never be picked.
constexpr int kNoBest = 99;
constexpr int kGemTypes = 7;

// The keepsake slot a category takes its keepsakes from: slot 1 for the physical and magic
// categories 1 and 2, slot 2 for category 3.
int tokenSlotOf(int category) {
    return category == 3 ? 2 : 1;
}
}  // namespace

// Returns team indices, not pack positions, in ascending order. Below the unlock level the list is
// empty, so the callers' hero loops do nothing and they end with the -1 notice.
std::vector<int> RedDotManager::suggestionPositions(int unlockLevel) {
    DotSources& src = sources();
    std::vector<int> positions;
    if (src.playerLevel() < unlockLevel) return positions;
    for (int t = 0; t < src.teamHeroCount(); ++t) {
        const int packPos = src.packPosAtTeamIndex(t);
        if (packPos > 0 && src.heroAtPack(packPos)) positions.push_back(t);
    }
    return positions;
}

void RedDotManager::onBagChangeRefresh() {
    if (sources().currentScene() != kHomeScene) return;
    // The scan must come first: onEquipChangeRefresh rescans only when its list is empty, so
    // otherwise it would compare against the bag as it was before the change.
    onRefreshEquipBag();
    onEquipChangeRefresh(false);
}

void RedDotManager::onBagChangeRefershToken() {
    // A set m_equipNotify holds keepsake notices back, which gives equipment its priority; the gem
    // entry point below also yields to m_TokenNotify.
    if (sources().currentScene() != kHomeScene || m_equipNotify) return;
    onRefreshTokenBag();
    onTokenChangeRefresh();
}

void RedDotManager::onBagChangeRefreshJewel() {
    if (sources().currentScene() != kHomeScene || m_TokenNotify || m_equipNotify) return;
    onRefreshJewelBag();
    onJewelChangeRefresh();
}

void RedDotManager::onRefreshEquipBag() {
    DotSources& src = sources();
    mBagEquipQuality.clear();
    mBagEquipPoses.clear();
    for (int w = 1; w <= 4; ++w) {
        int quality = 0, pos = 0;
        for (const DotGrid& grid : src.equipGridsForPos(w)) {
            // Equipment already worn at a team position is not spare, so it is never offered to
            // another hero.
            if (src.equipTeamPosAtPackPos(grid.pos) >= 0) continue;
            const std::optional<DotEquipRecord> record = src.equipRecord(grid.itemId);
            // The strict comparison keeps the first of equals: qualities 2, 4, 4 give the position
            // of the second piece. Quality 0 never wins, so a stored 0 means there is nothing to
            // offer.
            if (record && record->equipQuality > quality) {
                quality = record->equipQuality;
                pos = grid.pos;
            }
        }
        // Pushed even when nothing was found, because readers index the lists by slot minus one
        // and rely on four entries.
        mBagEquipQuality.push_back(quality);
        mBagEquipPoses.push_back(pos);
    }
}

void RedDotManager::onRefreshTokenBag() {
    DotSources& src = sources();
    mBagTokenQuality.clear();
    mBagTokenPoses.clear();
    for (int c = 1; c <= 3; ++c) {
        int color = 0, pos = 0;
        for (const DotGrid& grid : src.tokenGridsForSlot(tokenSlotOf(c))) {
            if (src.tokenTeamPosAtPackPos(grid.pos) >= 0) continue;
            // Categories 1 and 2 share slot 1 and are told apart by property type. A keepsake
            // without a property type passes for both.
            if (c != 3) {
                const std::optional<int> type = src.tokenPropertyType(grid.itemId);
                if (type && *type != c) continue;
            }
            const std::optional<int> itemColor = src.itemColor(grid.itemId);
            if (itemColor && *itemColor > color) {
                color = *itemColor;
                pos = grid.pos;
            }
        }
        mBagTokenQuality.push_back(color);
        mBagTokenPoses.push_back(pos);
    }
}

void RedDotManager::onRefreshJewelBag() {
    DotSources& src = sources();
    mDicTypeBagQuality.clear();
    mDicTypeBagPoses.clear();
    const std::optional<std::vector<DotGrid>> gems = src.bagGridsOfType(kItemTypeGem);
    // Leaves both maps empty, so the next onJewelChangeRefresh scans again.
    if (!gems) return;
    for (const DotGrid& grid : *gems) {
        const std::optional<DotGem> gem = src.gemRecord(grid.itemId);
        if (!gem || gem->gemType < 1 || gem->gemType > kGemTypes) continue;
        if (gem->level > mDicTypeBagQuality[gem->gemType]) {
            mDicTypeBagQuality[gem->gemType] = gem->level;
            mDicTypeBagPoses[gem->gemType] = grid.pos;
        }
    }
    // Fills in the types the bag lacks with 0, so after a completed scan the maps are never empty
    // and every type from 1 to 7 has an entry in both.
    for (int type = 1; type <= kGemTypes; ++type) {
        mDicTypeBagQuality.try_emplace(type, 0);
        mDicTypeBagPoses.try_emplace(type, 0);
    }
}

void RedDotManager::onEquipChangeRefresh(bool change) {
    if (change) return;
    checkPlayer();
    DotSources& src = sources();
    const int unlock = src.unlockLevel("EQUIP_UNLOCK");
    if (mBagEquipQuality.empty()) onRefreshEquipBag();
    std::optional<std::vector<int>> positions;
    int best = kNoBest, bestPos = -1;
    for (int w = 1; w <= 4; ++w) {
        const int quality = mBagEquipQuality[static_cast<size_t>(w - 1)];
        if (quality == 0) continue;
        if (!src.hasHeroTeam()) return;
        // Built at most once per call, and only when some slot has a spare item.
        if (!positions) positions = suggestionPositions(unlock);
        const int bagPos = mBagEquipPoses[static_cast<size_t>(w - 1)];
        for (int t : *positions) {
            const int worn = src.equipPackPosAtTeamPos(t, w);
            const std::optional<DotGrid> grid = worn >= 0 ? src.bagGrid(worn) : std::nullopt;
            // An empty slot wins at once, even over a weaker worn piece found on an earlier hero.
            if (!grid) {
                onSendMessageStatude(t, bagPos, w, 0);
                return;
            }
            // Worn equipment without a record cannot be compared and is not replaced.
            const std::optional<DotEquipRecord> record = src.equipRecord(grid->itemId);
            if (!record) continue;
            // Finds the weakest worn piece below the spare one. With a spare of quality 4 and
            // heroes 0 and 1 wearing 3 and 2, best goes from 99 to 3 to 2 and hero 1 is suggested.
            // On a tie the earlier hero stays.
            if (record->equipQuality < quality && record->equipQuality < best) {
                best = record->equipQuality;
                bestPos = t;
            }
        }
        // Checked per slot, so a match in slot 1 is sent before slot 2 is looked at, even if slot
        // 2 is empty on some hero.
        if (bestPos >= 0) {
            onSendMessageStatude(bestPos, bagPos, w, 0);
            return;
        }
    }
    onSendMessageStatude(-1, 0, 1, 0);
}

void RedDotManager::onTokenChangeRefresh() {
    checkPlayer();
    DotSources& src = sources();
    const int unlock = src.unlockLevel("Plunder_Token");
    if (mBagTokenQuality.empty()) onRefreshTokenBag();
    std::optional<std::vector<int>> positions;
    int best = kNoBest, bestPos = -1;
    for (int c = 1; c <= 3; ++c) {
        const int color = mBagTokenQuality[static_cast<size_t>(c - 1)];
        if (color == 0) continue;
        if (!src.hasHeroTeam()) return;
        if (!positions) positions = suggestionPositions(unlock);
        const int slot = tokenSlotOf(c);
        const int bagPos = mBagTokenPoses[static_cast<size_t>(c - 1)];
        for (int t : *positions) {
            const std::optional<DotHero> hero = src.heroAtPack(src.packPosAtTeamIndex(t));
            const std::optional<DotHeroRecord> record =
                hero ? src.heroRecord(hero->heroId) : std::nullopt;
            // Categories 1 and 2 go only to heroes whose attack type equals the category; category
            // 3 suits any hero with a record.
            if (!record || (c != 3 && record->atkType != c)) continue;
            const int worn = src.tokenPackPosAtTeamPos(t, slot);
            const std::optional<DotGrid> grid = worn >= 0 ? src.bagGrid(worn) : std::nullopt;
            if (!grid) {
                onSendMessageStatude(t, bagPos, slot, 1);
                return;
            }
            if (std::optional<DotTokenLevel> first = src.tokenLevel(grid->itemId, 1)) {
                const std::vector<int>& series = first->heroSeriesIds;
                if (std::find(series.begin(), series.end(), record->seriesId) != series.end())
                    continue;  // bound to the hero's series: never replaced
            }
            const std::optional<int> wornColor = src.itemColor(grid->itemId);
            if (!wornColor) continue;
            if (*wornColor < color && *wornColor < best) {
                best = *wornColor;
                bestPos = t;
            }
        }
        if (bestPos >= 0) {
            onSendMessageStatude(bestPos, bagPos, slot, 1);
            return;
        }
    }
    onSendMessageStatude(-1, 0, 1, 1);
}

// Counts unlocked slots from the first and stops at the first locked one. At player level 30 with
// unlock levels 10, 20, 40 and 50 the result is 2.
int32_t RedDotManager::checkJewelUnlockCount() {
    DotSources& src = sources();
    int32_t count = 0;
    for (int i = 1; i <= 4; ++i) {
        if (src.unlockLevel("JEWEL_UNLOCK_POS" + std::to_string(i)) > src.playerLevel()) break;
        ++count;
    }
    return count;
}

void RedDotManager::onJewelChangeRefresh() {
    checkPlayer();
    DotSources& src = sources();
    if (mDicTypeBagQuality.empty()) onRefreshJewelBag();
    const int unlocked = checkJewelUnlockCount();
    // Slots are the outer loop, so slot 1 is checked on all heroes before slot 2. Unlike
    // equipment, the first match is sent without looking for the weakest.
    for (int j = 1; j <= unlocked; ++j) {
        if (!src.hasHeroTeam()) return;
        for (int t = 0; t < src.teamHeroCount(); ++t) {
            const int packPos = src.packPosAtTeamIndex(t);
            if (packPos <= 0 || !src.heroAtPack(packPos)) continue;
            const int inlaid = src.jewelPackPosAtTeamPos(t, j);
            if (inlaid >= 0) {
                // A slot the team lists as filled whose jewel the package lacks is skipped.
                const std::optional<DotGrid> jewel = src.jewelGrid(inlaid);
                const std::optional<DotGem> gem = jewel ? src.gemRecord(jewel->itemId) : std::nullopt;
                if (!gem) continue;
                auto bagBest = mDicTypeBagQuality.find(gem->gemType);
                // A filled slot is only upgraded within its own gem type: a worn level 3 gives way
                // to a level 5 of that type, but not to another type.
                if (bagBest != mDicTypeBagQuality.end() && bagBest->second > gem->level) {
                    onSendMessageStatude(t, mDicTypeBagPoses[gem->gemType], j, 2);
                    return;
                }
                continue;
            }
            const std::vector<int> worn = src.jewelWearTypes(t);
            for (const auto& [type, level] : mDicTypeBagQuality) {
                // For an empty slot, types the hero already wears are passed over, as are types
                // with level 0, which the bag lacks.
                if (level < 1 || std::find(worn.begin(), worn.end(), type) != worn.end()) continue;
                onSendMessageStatude(t, mDicTypeBagPoses[type], j, 2);
                return;
            }
        }
    }
    onSendMessageStatude(-1, 0, 1, 2);
}

// The kind indexes kMessages: 0 equipment, 1 keepsake, 2 gem, so the table order must match the
// callers. Other kinds send nothing. For all three, equipPos carries the slot number, starting at
// 1.
void RedDotManager::onSendMessageStatude(int teamPos, int packPos, int equipPos, int kind) {
    static constexpr int32_t kMessages[] = {core::MsgID::MAINMENU_EQUIPNOTIFY,
                                            core::MsgID::MAINMENU_TOKENNOTIFY,
                                            core::MsgID::MAINMENU_JEWELNOTIFY};
    if (kind < 0 || kind > 2) return;
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("teamPos", teamPos);
    bundle->setValue("packPos", packPos);
    bundle->setValue("equipPos", equipPos);
    core::MsgManager::Instance().SendMsg(kMessages[kind], bundle);
}

}  // namespace features::home
