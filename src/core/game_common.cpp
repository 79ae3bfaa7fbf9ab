/*
 * Places effects and templates in the scene and plays voice lines through functions that other
 * modules install. Those functions sit in one shared record, which setServices replaces and
 * AddUIEffect and PlayDub read on each call, so a later installation takes effect at once.
 */
#include "core/game_common.h"
#include "core/call_if_set.h"
#include "core/layer_services.h"
#include "core/slots.h"

namespace core {

using engine::Log;

namespace {

// The reference is looked up once and then kept, so the record must stay at its address; replace
// its contents, not the object.
GameCommonServices& installed() {
    static GameCommonServices& s =
        core::services().own<GameCommonServices>("core::GameCommonServices");
    return s;
}

void placeNormal(engine::Transform& t) {
    t.setLocalPosition(engine::Vec3::zero());
    t.setLocalScale(engine::Vec3::one());
}

}  // namespace

void GameCommon::setServices(GameCommonServices services) {
    // Overwrites all four functions. To change one, copy services() first and set it in the copy,
    // or the others end up empty.
    installed() = std::move(services);
}

const GameCommonServices& GameCommon::services() {
    return installed();
}

engine::GameObject* GameCommon::AddUIEffect(engine::GameObject* parent, int32_t effectId) {
    if (!parent) {
        Log::error("Can not assign the null parent.");
        return nullptr;
    }
    const auto& lookup = installed().uiEffectUrl;
    // With no lookup installed the path is empty, which ends in the same error line and null as an
    // unknown id.
    return AddUIEffectByPath(parent, lookup ? lookup(effectId) : std::string());
}

engine::GameObject* GameCommon::AddUIEffectByPath(engine::GameObject* parent,
                                                  std::string_view effectPath) {
    if (!parent) {
        Log::error("Can not assign the null parent.");
        return nullptr;
    }
    if (effectPath.empty()) {
        Log::error("Effect path is error.");
        return nullptr;
    }
    engine::GameObject* effect = engine::Templates::instantiate(effectPath, parent);
    if (!effect) {
        Log::error("Load effect object failure : " + std::string(effectPath));
        return nullptr;
    }
    placeNormal(effect->transform());
    return effect;
}

void GameCommon::PlayDub(int32_t id) {
    const GameCommonServices& s = installed();
    if (!s.findDub) return;
    std::optional<DubLine> dub = s.findDub(id);
    if (!dub) return;
    // Only the value 1 selects the packaged clip; 0, 2 or any other value passes the whole record
    // to playTalkSoundExtern.
    if (dub->IsNecessary == 1) {
        core::callIfSet(s.playTalkSound, dub->ResPath);
    } else if (s.playTalkSoundExtern) {
        s.playTalkSoundExtern(*dub);
    }
}

engine::GameObject* GameCommon::InstByPath(std::string_view path) {
    engine::GameObject* go = engine::Templates::instantiate(path);
    if (!go) Log::error("Can not load the GameObject : " + std::string(path));
    return go;
}

void GameCommon::SetParentNormal(engine::Transform* trans, engine::Transform* parent) {
    if (!trans) return;
    trans->setParent(parent, false);
    // Has to follow the change of parent, because local position and scale are relative to it.
    // Rotation is not set.
    placeNormal(*trans);
}

engine::GameObject* GameCommon::cloneWithoutParent(const engine::GameObject& proto) {
    engine::GameObject* clone = engine::instantiate(proto, nullptr);
    // Detaches a clone that still came back with a parent, since MakeSureCount promises items
    // without one.
    if (clone && clone->parent()) clone->setParent(nullptr, true);
    return clone;
}

}  // namespace core

// The slots of this file's struct, each with the module that installs it.
namespace {
[[maybe_unused]] const bool kSlotsDeclared = core::declareAtFirstUse([] {
    core::SlotTable<core::GameCommonServices>(
        "core::GameCommonServices",
        []() -> const core::GameCommonServices& { return core::GameCommon::services(); })
        .slot("uiEffectUrl", "ui/widgets", &core::GameCommonServices::uiEffectUrl)
        .slot("findDub", "assets", &core::GameCommonServices::findDub)
        .slot("playTalkSound", "assets", &core::GameCommonServices::playTalkSound)
        .slot("playTalkSoundExtern", "assets", &core::GameCommonServices::playTalkSoundExtern)
        .declare();
});
}  // namespace
