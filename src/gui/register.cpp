/*
 * Adds the base widget component types to the engine's type table, each under the name of its
 * class, then calls registerInteractionComponents for the controls and the script hooks, so one
 * call sets up both groups.
 */
#include "engine/component_types.h"
#include "gui/anchor.h"
#include "gui/label.h"
#include "gui/panel.h"
#include "gui/sprite.h"
#include "gui/texture_widget.h"
#include "gui/ui_camera.h"
#include "gui/ui_root.h"
#include "gui/widget.h"

namespace gui {

void registerComponents() {
    engine::ComponentTypes::add<UIRoot>("UIRoot");
    engine::ComponentTypes::add<UIWidget>("UIWidget");
    engine::ComponentTypes::add<UIPanel>("UIPanel");
    engine::ComponentTypes::add<UIAnchor>("UIAnchor");
    engine::ComponentTypes::add<UISprite>("UISprite");
    engine::ComponentTypes::add<UILabel>("UILabel");
    engine::ComponentTypes::add<UITexture>("UITexture");
    registerInteractionComponents();
}

}  // namespace gui
