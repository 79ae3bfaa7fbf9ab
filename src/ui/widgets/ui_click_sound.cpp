/*
 * Keeps one player callback in the service registry and forwards each sound path to it; while the
 * callback is empty, play does nothing.
 */
#include "ui/widgets/ui_click_sound.h"
#include "ui/framework/layer_services.h"

namespace ui {

namespace {

UIClickSound::Player& slot() {
    static UIClickSound::Player& player =
        ui::services().own<UIClickSound::Player>("ui::UIClickSound player");
    return player;
}

}  // namespace

void UIClickSound::install(Player player) {
    slot() = std::move(player);
}

bool UIClickSound::installed() {
    return static_cast<bool>(slot());
}

void UIClickSound::play(const std::string& path) {
    if (slot()) slot()(path);
}

}  // namespace ui
