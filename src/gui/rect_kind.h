// Fast type checks for the layout pass: which components are rectangles, panels or widgets.
// The pass asks this for every widget's ancestors every frame, where a dynamic_cast over each
// component (with its type-name compares) was most of an idle frame's cost.
#pragma once

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace gui {

class UIPanel;
class UIRect;
class UIWidget;

namespace detail {

// The component as a rectangle, panel or widget, or null; a destroyed component counts too.
UIRect* asRect(engine::Component& component);
UIPanel* asPanel(engine::Component& component);
UIWidget* asWidget(engine::Component& component);
bool isPanel(const engine::Component& component);

// The first live rectangle or panel among the object's components, as getComponent finds it.
UIRect* firstRect(const engine::GameObject& object);
UIPanel* firstPanel(const engine::GameObject& object);

}  // namespace detail
}  // namespace gui
