/*
 * Looks up interface effects by id and creates them in the scene. UIEffectConfig supplies records
 * and paths from the table, installUIEffectUrl offers the path look-up to the shared helpers, and
 * placeUIEffect turns a record into an object.
 */
#include "ui/widgets/ui_effect_config.h"

#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/game_common.h"
#include "engine/game_object.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"

namespace ui {

UIEffectConfig::UIEffectConfig() : TableLoader(config::ConfigFile::ui_effect_config) {}

std::shared_ptr<const db_configs::ui_effect_config> UIEffectConfig::getEffect(int32_t effectId) {
    if (mMissing.count(effectId) != 0) return nullptr;
    auto record = getRecord(effectId);
    // Remembering the failed id spares later calls the table look-up; GetEffecetUrl honours this
    // set but does not add to it.
    if (!record) mMissing.insert(effectId);
    return record;
}

std::string UIEffectConfig::GetEffecetUrl(int32_t effectId) {
    if (mMissing.count(effectId) != 0) return {};
    auto record = getRecord(effectId);
    return record ? record->effecturl() : std::string();
}

}  // namespace ui

namespace ui {

void installUIEffectUrl() {
    // The whole set of services is copied, changed in one entry and put back, so the other entries
    // survive. The table is fetched at each call of the look-up, not when it is installed.
    core::GameCommonServices services = core::GameCommon::services();
    services.uiEffectUrl = [](int32_t effectId) {
        auto table = config::ProtoManager::Instance().getProto<UIEffectConfig>();
        return table ? table->GetEffecetUrl(effectId) : std::string();
    };
    core::GameCommon::setServices(std::move(services));
}

engine::GameObject* placeUIEffect(int32_t effectId, engine::GameObject* parent, double life) {
    if (!parent || !config::ProtoManager::isInstance()) return nullptr;
    auto effects = config::ProtoManager::Instance().getProto<UIEffectConfig>();
    auto record = effects ? effects->getEffect(effectId) : nullptr;
    if (!record || !engine::Templates::exists(record->effecturl())) return nullptr;
    engine::GameObject* effect = engine::Templates::instantiate(record->effecturl(), parent);
    if (!effect) return nullptr;
    effect->transform().setLocalPosition({0, 0, 0});
    effect->transform().setLocalScale({1, 1, 1});
    effect->transform().setLocalEulerAngles({0, 0, 0});
    // A life of zero or less schedules no destruction, so the object stays until something else
    // removes it.
    if (life > 0) engine::World::current().destroy(effect, life);
    return effect;
}

}  // namespace ui
