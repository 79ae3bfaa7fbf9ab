/*
 * Shows effects by id inside holder objects that callers receive before the effect itself may
 * exist. A request creates the holder, then either attaches a pooled effect at once or starts a
 * template load whose callback attaches a new copy. From then on the effect's own update() counts
 * down and fires the end callback set by attach(), which parks the effect and destroys the holder.
 * Holders and the manager can vanish while a load or an effect is running, so callbacks hold them
 * through engine::Ref and test it before use.
 */
#include "assets/effects/scene_effects.h"

#include "assets/effect_config.h"
#include "assets/loading/res.h"
#include "config/proto_manager.h"
#include "core/ui_layout_root.h"
#include "engine/asset_bundle.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/particles.h"
#include "engine/safe_call.h"
#include "engine/transform.h"
#include "engine/world.h"

#include <algorithm>
#include <stdexcept>

namespace assets {

namespace {

engine::Ref<EffectManager>& managerSlot() {
    static engine::Ref<EffectManager> instance;
    return instance;
}

std::string holderName(int id) {
    return "effect_" + std::to_string(id);
}

std::string withoutClone(std::string name) {
    static constexpr std::string_view kClone = "(Clone)";
    // Searches again after each removal, so repeated suffixes go too: "Fire(Clone)(Clone)" becomes
    // "Fire".
    for (size_t at = name.find(kClone); at != std::string::npos; at = name.find(kClone))
        name.erase(at, kClone.size());
    return name;
}

}  // namespace

// --- BaseEffect ---

void BaseEffect::ResetStatus() {
    engine::Transform& t = transform();
    // The placement is local, so it is relative to whatever parent the effect has when this runs.
    t.setLocalPosition(_position);
    t.setLocalScale(_scale);
    t.setLocalRotation(engine::Quat::euler(_rotation));
    // Copies the configured time into the running countdown. setEffectTime() changes only the
    // configured value and has no effect on the countdown until this runs.
    mEffectTime = _effectTime;
    for (engine::ParticleSystem* ps : getComponentsInChildren<engine::ParticleSystem>(true))
        ps->play(true);
}

void BaseEffect::start() {
    for (engine::ParticleSystem* ps : getComponentsInChildren<engine::ParticleSystem>(true))
        ps->stop(true);
    ResetStatus();
}

void BaseEffect::update() {
    // With _autoRemove off the countdown stands still and the end callback is not called from
    // here.
    if (!_autoRemove) return;
    // Tested before subtracting, so the end comes one update after the time runs out. A time of
    // 0.03 with frames of 0.02 goes to 0.01, then -0.01, and ends on the third update; a time of 0
    // ends on the first.
    if (mEffectTime <= 0) {
        if (EffectEndCallback) {
            // Called through a copy, because the callback may replace EffectEndCallback or destroy
            // the effect while it is still running. The countdown stays at or below zero until
            // ResetStatus(), so a callback that leaves the effect updating is called again on the
            // next update.
            EffectEndDelegate callback = EffectEndCallback;
            callback(*this);
        } else {
            engine::destroy(gameObject());
        }
        return;
    }
    mEffectTime -= static_cast<float>(world().time().deltaTime());
}

void BaseEffect::describe(engine::Fields& f) {
    f.value("_position", &BaseEffect::_position)
        .value("_scale", &BaseEffect::_scale)
        .value("_rotation", &BaseEffect::_rotation)
        .value("_effectTime", &BaseEffect::_effectTime)
        .value("_autoRemove", &BaseEffect::_autoRemove);
}

// --- EffectManager ---

EffectManager* EffectManager::Instance() {
    return managerSlot().get();
}

void EffectManager::awake() {
    // The newest manager is the live one.
    if (EffectManager* older = managerSlot().get(); older && older != this) {
        engine::destroyNow(older);
    }
    // Set after the older manager is gone, so the slot ends up with this one even though the older
    // onDestroy() may have just cleared it.
    managerSlot() = engine::Ref<EffectManager>(this);
}

void EffectManager::onDestroy() {
    // Only the registered manager clears the slot; another one being destroyed must not unregister
    // the live one.
    if (managerSlot().get() == this) managerSlot() = {};
}

EffectConfig* EffectManager::effectConfig() {
    // A missing table is not remembered as missing: the lookup is repeated on the next call until
    // it succeeds.
    if (!mEffectConfig) mEffectConfig = config::ProtoManager::Instance().getProto<EffectConfig>();
    return mEffectConfig.get();
}

std::optional<std::string> EffectManager::getEffectPath(int id) {
    EffectConfig* table = effectConfig();
    const EffectConfig::EffectConfigData* row = table ? table->getEffect(id) : nullptr;
    if (!row) return std::nullopt;
    return row->effectName;
}

engine::GameObject* EffectManager::ShowSceneEffect(int id, engine::Transform* parent,
                                                   engine::Vec3 pos, engine::Vec3 rot) {
    engine::GameObject* holder = nullptr;
    engine::Ref<engine::GameObject> made;
    const bool ok = engine::safeCall(this, "ShowSceneEffect " + std::to_string(id), [&] {
        holder = showSceneEffect(id, parent, pos, rot);
        // Reached only if showSceneEffect() returned normally; after a failure the reference is
        // empty and the fallback below applies.
        made = engine::Ref<engine::GameObject>(holder);
    });
    if (ok && made) return holder;
    // A failed request still gives its caller an object to own, away from the parent.
    if (made) engine::destroy(made.get());
    return engine::GameObject::create(holderName(id));
}

engine::GameObject* EffectManager::showSceneEffect(int id, engine::Transform* parent,
                                                   engine::Vec3 pos, engine::Vec3 rot) {
    engine::GameObject* holder =
        engine::GameObject::create(holderName(id), parent ? parent->gameObject() : nullptr);
    engine::Transform& t = holder->transform();
    t.setLocalPosition(pos);
    t.setLocalRotation(engine::Quat::euler(rot));
    t.setLocalScale({1, 1, 1});
    const engine::Ref<engine::GameObject> holderRef(holder);

    const std::optional<std::string> path = getEffectPath(id);
    if (engine::Component* parked = PoolManager::Instance().GetFromPool(id)) {
        // A pooled component of another type is not used, and the request goes on to the template
        // load.
        if (auto* effect = dynamic_cast<BaseEffect*>(parked)) {
            attach(*effect, *holder);
            return holder;
        }
    }
    // An unknown id or an empty path starts no load; the caller simply keeps an empty holder.
    if (path && !path->empty()) {
        // The load may finish after the manager or the holder is destroyed. Raw pointers would
        // dangle by then, while these references test as empty.
        engine::Ref<EffectManager> self(this);
        Res::Load<engine::TemplateAsset>(
            *path, [self, id, holderRef](std::shared_ptr<engine::TemplateAsset> proto) {
                if (EffectManager* manager = self.get()) manager->onTemplate(id, holderRef, proto);
            });
    }
    return holder;
}

void EffectManager::onTemplate(int id, const engine::Ref<engine::GameObject>& holder,
                               const std::shared_ptr<engine::TemplateAsset>& proto) {
    // No template, or a holder its owner destroyed before the template arrived: nothing to
    // attach to.
    if (!proto || !holder) return;
    engine::GameObject* copy = proto->instantiate(nullptr);
    if (!copy) return;
    BaseEffect* effect = copy->getComponent<BaseEffect>();
    if (!effect) {
        engine::Log::error("Please add component BaseEffect on this effect : " +
                           withoutClone(copy->name()));
        effect = copy->addComponent<BaseEffect>();
        auto* ps = copy->getComponentInChildren<engine::ParticleSystem>(true);
        // Without a configured time, the first particle system found gives its duration, or 2 is
        // used if there is none. It must be set before attach(), whose ResetStatus() starts the
        // countdown from it.
        effect->setEffectTime(ps ? ps->duration() : 2.0f);
    }
    effect->setId(id);
    attach(*effect, *holder.get());
}

void EffectManager::attach(BaseEffect& effect, engine::GameObject& holder) {
    effect.transform().setParent(&holder.transform(), false);
    // Runs after the parent is set, so the configured local placement applies inside the holder.
    effect.ResetStatus();
    const engine::Ref<engine::GameObject> holderRef(&holder);
    // Assigned on every attach because a reused effect gets a new holder, while its previous
    // callback refers to the old one. The effect is parked before its parent, the holder, is
    // destroyed, and the holder is tested since its owner may have destroyed it already.
    effect.EffectEndCallback = [holderRef](BaseEffect& ended) {
        PoolManager::Instance().PushInPool(ended);
        if (holderRef) engine::destroy(holderRef.get());
    };
}

// --- EffectSizeFixer ---

void EffectSizeFixer::start() {
    const auto* layout = gameObject()->getComponentInParent<core::IUILayoutRoot>();
    auto* ps = getComponent<engine::ParticleSystem>();
    // Without a layout root above it or a particle system beside it, the start size is left as it
    // was.
    if (!layout || !ps) return;
    // The vertical padding counts twice, for top and bottom. A canvas of 1000 with padding 24
    // gives 1048, so t is 88 / 176 = 0.5, and sizes 1 and 2 blend to 1.5. This is computed once in
    // start(), so later layout changes do not alter the size.
    const float height = static_cast<float>(layout->canvasHeight()) + 2 * layout->paddingV();
    const float t = std::clamp((height - 960.0f) / 176.0f, 0.0f, 1.0f);
    ps->setStartSize(size640 + (size1136 - size640) * t);
}

void EffectSizeFixer::describe(engine::Fields& f) {
    f.value("size640", &EffectSizeFixer::size640).value("size1136", &EffectSizeFixer::size1136);
}

void registerSceneEffectComponents() {
    engine::ComponentTypes::add<BaseEffect>("BaseEffect");
    engine::ComponentTypes::add<EffectManager>("EffectManager");
    engine::ComponentTypes::add<EffectSizeFixer>("EffectSizeFixer");
}

}  // namespace assets
