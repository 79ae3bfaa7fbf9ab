/*
 * Draws VIP levels and VIP progress for several screens from widgets the caller passes in. The
 * functions keep no state: the caller owns the list of clones and must pass the same list for the
 * same root each time, because that list is how the next draw finds the old digits to remove.
 */
#include "features/charge/vip_digits_view.h"

#include <string>

#include "engine/game_object.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/charge/charge_rules.h"
#include "core/language_util.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "ui/framework/widget_ops.h"

namespace features::charge {

void clearClones(std::vector<engine::Ref<engine::GameObject>>& clones) {
    for (auto& clone : clones)
        if (clone) engine::destroyNow(clone.get());
    clones.clear();
}

void drawVipDigits(engine::GameObject* root, engine::GameObject* digitTemplate, int level,
                   std::vector<engine::Ref<engine::GameObject>>& clones) {
    // The old digits go before the checks, so a missing root or template leaves an empty list, not
    // an outdated level.
    clearClones(clones);
    if (!root || !digitTemplate) return;
    const std::vector<std::string> sprites = ChargeRules::vipDigits(level);
    for (size_t i = 0; i < sprites.size(); ++i) {
        engine::GameObject* digit = engine::instantiate(*digitTemplate, root);
        digit->setName("Digit" + std::to_string(i));
        // A clone may come from a template its screen has hidden, as VipPopup does, so it is
        // switched on explicitly.
        digit->setActive(true);
        // For three sprites, x is 0, 36 and 54: the wider first gap makes room for the label.
        const float x = i == 0 ? 0.0f : 36.0f + 18.0f * static_cast<float>(i - 1);
        digit->transform().setLocalPosition({x, 0, 0});
        if (auto* sprite = digit->getComponent<gui::UISprite>()) sprite->setSpriteName(sprites[i]);
        clones.emplace_back(digit);
    }
}

void drawVipProgress(const VipProgress& progress, gui::UISprite* bar, gui::UILabel* label,
                     gui::UILabel* hint, bool compress, const std::string& icon) {
    using core::LanguageUtil;
    auto number = [compress](int n) { return compress ? LanguageUtil::CompressNumber(n) : std::to_string(n); };
    if (bar) bar->setFillAmount(progress.fill);
    if (label)
        label->setText(LanguageUtil::Get("Common_Num1OfNum2", {number(progress.shownExp), number(progress.shownNeed)}));
    // The bar and label are already drawn by now, so a screen without a hint still gets both.
    if (!hint) return;
    ui::setShown(hint->gameObject(), progress.hintShown);
    if (progress.hintShown)
        hint->setText(LanguageUtil::Get("Charge_AmountTip", {icon, std::to_string(progress.missing)}));
}

}  // namespace features::charge
