// The loader of the interface-effect table: effect records by id, read on first use and kept.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace engine {
class GameObject;
}

namespace ui {

class UIEffectConfig : public config::TableLoader<db_configs::ui_effect_config> {
public:
    UIEffectConfig();

    // The record of the effect; an id without one is remembered and not looked up again.
    std::shared_ptr<const db_configs::ui_effect_config> getEffect(int32_t effectId);

    // The resource path of the effect; empty when the table has no such id.
    std::string GetEffecetUrl(int32_t effectId);

private:
    std::set<int32_t> mMissing;
};

// Points the shared helpers' UI effect look-up (`GameCommon`'s `uiEffectUrl`) at this table.
void installUIEffectUrl();

// A copy of the UI effect under `parent` at its origin, destroyed after `life` seconds (0: kept);
// null when the table or the template lacks the effect.
engine::GameObject* placeUIEffect(int32_t effectId, engine::GameObject* parent, double life);

}  // namespace ui
