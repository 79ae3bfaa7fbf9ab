#include "features/charge/vip_digits_view.h"

#include <string>

#include "engine/game_object.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/charge/charge_rules.h"
#include "gui/sprite.h"

namespace features::charge {

void clearClones(std::vector<engine::Ref<engine::GameObject>>& clones) {
    for (auto& clone : clones)
        if (clone) engine::destroyNow(clone.get());
    clones.clear();
}

void drawVipDigits(engine::GameObject* root, engine::GameObject* digitTemplate, int level,
                   std::vector<engine::Ref<engine::GameObject>>& clones) {
    clearClones(clones);
    if (!root || !digitTemplate) return;
    const std::vector<std::string> sprites = ChargeRules::vipDigits(level);
    for (size_t i = 0; i < sprites.size(); ++i) {
        engine::GameObject* digit = engine::instantiate(*digitTemplate, root);
        digit->setName("Digit" + std::to_string(i));
        digit->setActive(true);
        const float x = i == 0 ? 0.0f : 36.0f + 18.0f * static_cast<float>(i - 1);
        digit->transform().setLocalPosition({x, 0, 0});
        if (auto* sprite = digit->getComponent<gui::UISprite>()) sprite->setSpriteName(sprites[i]);
        clones.emplace_back(digit);
    }
}

}  // namespace features::charge
