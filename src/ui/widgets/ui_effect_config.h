// The loader of the interface-effect table: effect records by id, read on first use and kept.
#pragma once

#include <cstdint>
#include <string>

#include "config/db_configs.pb.h"
#include "config/table_loader.h"

namespace ui {

class UIEffectConfig : public config::TableLoader<db_configs::ui_effect_config> {
public:
    UIEffectConfig() : TableLoader(config::ConfigFile::ui_effect_config) {}

    // The resource path of the effect; empty when the table has no such id.
    std::string GetEffecetUrl(int32_t effectId) {
        auto record = getRecord(effectId);
        return record ? record->effecturl() : std::string();
    }
};

}  // namespace ui
