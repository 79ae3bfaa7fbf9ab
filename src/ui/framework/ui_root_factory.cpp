/*
 * Builds the UI hierarchy in code, parents before children, and returns its root. The camera and
 * the three canvases are children of that root, so the closing dontDestroyOnLoad call on the root
 * is the only one made.
 */
#include "ui/framework/ui_root_factory.h"

#include "engine/game_object.h"
#include "engine/render/camera.h"
#include "engine/transform.h"
#include "gui/ui_camera.h"
#include "gui/ui_root.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/ui_config.h"

namespace ui {

engine::GameObject* makeUiRoot() {
    engine::GameObject* root = engine::GameObject::create("UIRoot");
    root->setLayer(engine::Layers::fromName("UI"));
    root->addComponent<gui::UIRoot>()->updateScale();
    // Its canvas references are left unset here, so the layers reach the panel manager through
    // InitSceneRoot below.
    root->addComponent<UIConfig>();
    engine::GameObject* cameraObject = engine::GameObject::create("Camera", root);
    cameraObject->transform().setPosition({0, 0, -10});
    auto* camera = cameraObject->addComponent<engine::Camera>();
    camera->setOrthographic(true);
    camera->setOrthographicSize(1);
    cameraObject->addComponent<gui::UICamera>();
    engine::GameObject* content = engine::GameObject::create("ContentCanvas", root);
    engine::GameObject* popups = engine::GameObject::create("PopupCanvas", root);
    engine::GameObject* alerts = engine::GameObject::create("AlertCanvas", root);
    // All three arguments are transforms, so a swapped order would still compile and put popups on
    // the wrong layer.
    PanelManager::Instance().InitSceneRoot(&content->transform(), &popups->transform(),
                                           &alerts->transform());
    engine::dontDestroyOnLoad(root);
    return root;
}

}  // namespace ui
