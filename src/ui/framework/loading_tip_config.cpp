/*
 * Copies the table's records into plain structs and draws a random one among those that match.
 * getTip fills the list and passes it to pick, which is static and works on any list.
 */
#include "ui/framework/loading_tip_config.h"

#include "config/db_configs.pb.h"

#include "engine/world.h"

namespace ui {

std::optional<LoadingTipData> LoadingTipConfig::pick(const std::vector<LoadingTipData>& tips,
                                                     int32_t typeBits, int32_t level,
                                                     engine::Random& random) {
    std::vector<const LoadingTipData*> candidates;
    for (const LoadingTipData& t : tips) {
        // Kinds are bits: typeBits 3 accepts kinds 1 and 2, and a tip of kind 0 never matches.
        if ((t.tipType & typeBits) == 0) continue;
        // Both limits are inclusive: 10 to 30 admits levels 10 and 30. With maxLevel 0 the minimum
        // is ignored too.
        if (t.maxLevel >= 1 && (level < t.minLevel || level > t.maxLevel)) continue;
        candidates.push_back(&t);
    }
    if (candidates.empty()) return std::nullopt;
    return *candidates[static_cast<size_t>(random.range(static_cast<int>(candidates.size())))];
}

std::optional<LoadingTipData> LoadingTipConfig::getTip(int32_t typeBits, int32_t level,
                                                       engine::Random& random) {
    if (!m_built) {
        for (const auto& r : getAllRecords()) {
            mConfigs.push_back({r->type(), r->minlevel(), r->maxlevel(), r->content(), r->sign()});
        }
        // Stays false while the table is empty, so the next call tries again.
        m_built = !getAllRecords().empty();
    }
    return pick(mConfigs, typeBits, level, random);
}

}  // namespace ui
