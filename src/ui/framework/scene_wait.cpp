/*
 * Ties a panel's init count to the loading of a background scene.
 */
#include "ui/framework/scene_wait.h"

#include "assets/scenes/scene_manager.h"
#include "engine/object.h"
#include "ui/framework/panel_base.h"

namespace ui {

void changeSceneAndWait(PanelBase& panel, const std::string& sceneId, std::function<void()> onLoaded) {
    // Decided once, so the callback releases a hold only if one was taken, even if the count has
    // changed since.
    const bool hold = panel.initCount() > 0;
    if (hold) panel.increaseInitCount();
    engine::Ref<PanelBase> self(&panel);
    assets::SceneManager::ChangeScene(sceneId, [self, hold, onLoaded = std::move(onLoaded)] {
        if (!self) return;
        if (hold) self->decreaseInitCount();
        if (onLoaded) onLoaded();
    });
}

}  // namespace ui
