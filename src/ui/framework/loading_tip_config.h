// The loader of the loadingtips_config table: its loadingtips_config records, read whole when the
// loader is created, and the pick of a loading tip for a player level.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Random;
}

namespace ui {

// Bits of a tip's kind.
enum class LoadingTipType : int32_t { Tips = 1, Motto = 2 };

struct LoadingTipData {
    int32_t tipType = 0;
    int32_t minLevel = 0;
    int32_t maxLevel = 0;  // below 1: no level limits at all
    std::string content;
    std::string sign;
};

class LoadingTipConfig : public config::TableLoader<db_configs::loadingtips_config> {
public:
    LoadingTipConfig()
        : TableLoader(config::ConfigFile::loadingtips_config, config::TableRead::WholeAtCreation) {}

    // One tip of the kinds in `typeBits` that the level sees, chosen uniformly; none when no tip
    // matches.
    std::optional<LoadingTipData> getTip(int32_t typeBits, int32_t level, engine::Random& random);
    static std::optional<LoadingTipData> pick(const std::vector<LoadingTipData>& tips,
                                              int32_t typeBits, int32_t level,
                                              engine::Random& random);

private:
    std::vector<LoadingTipData> mConfigs;
    bool m_built = false;
};

}  // namespace ui
