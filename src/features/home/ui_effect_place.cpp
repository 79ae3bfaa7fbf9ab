/*
 * Turns an effect id into a live object under a parent by way of the effect table and the template
 * store.
 */
#include "features/home/ui_effect_place.h"

#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "engine/game_object.h"
#include "engine/resources.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "ui/widgets/ui_effect_config.h"

namespace features::home {

engine::GameObject* placeUIEffect(int effectId, engine::GameObject* parent) {
    auto effects = config::ProtoManager::Instance().getProto<ui::UIEffectConfig>();
    auto record = effects ? effects->getEffect(effectId) : nullptr;
    // An unloaded table, an unknown id and a missing template all end here, before anything is
    // created.
    if (!record || !engine::Resources::isTemplate(record->effecturl())) return nullptr;
    engine::GameObject* effect = engine::Templates::instantiate(record->effecturl(), parent);
    if (!effect) return nullptr;
    engine::Transform& t = effect->transform();
    // Reset after parenting, so these local values put the effect on the parent's origin whatever
    // the template carried.
    t.setLocalPosition({0, 0, 0});
    t.setLocalScale({1, 1, 1});
    t.setLocalEulerAngles({0, 0, 0});
    return effect;
}

}  // namespace features::home
