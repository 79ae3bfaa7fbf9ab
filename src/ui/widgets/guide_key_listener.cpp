#include "ui/widgets/guide_key_listener.h"
#include "ui/framework/layer_services.h"

namespace ui {

namespace {

std::shared_ptr<GuideKeyListener>& installed() {
    static std::shared_ptr<GuideKeyListener>& listener =
        ui::services().own<std::shared_ptr<GuideKeyListener>>("ui::GuideKeyListener installed");
    return listener;
}

}  // namespace

GuideKeyListener& GuideKeyListener::current() {
    static GuideKeyListener inert;
    // Kept by the caller's statement only; a listener replaced during a call stays alive
    // through the shared handle of whoever installed it.
    return installed() ? *installed() : inert;
}

void GuideKeyListener::install(std::shared_ptr<GuideKeyListener> listener) {
    installed() = std::move(listener);
}

}  // namespace ui
