// Null-safe show, hide, label text and look-up of a screen's objects: a missing object (a node
// the template lacks, a handle whose target is gone) is skipped, so a screen draws what it has.
#pragma once

#include <string>
#include <string_view>

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/transform.h"
#include "gui/label.h"

namespace ui {

// Activates or deactivates the object; nothing when it is null.
inline void setShown(engine::GameObject* go, bool shown) {
    if (go) go->setActive(shown);
}
inline void setShown(const engine::Ref<engine::GameObject>& go, bool shown) {
    setShown(go.get(), shown);
}
// Shows or hides the object a component sits on.
template <typename T>
void setShown(const engine::Ref<T>& component, bool shown) {
    if (T* c = component.get()) c->gameObject()->setActive(shown);
}

// Sets the label's text; nothing when the label is gone.
inline void setText(const engine::Ref<gui::UILabel>& label, const std::string& text) {
    if (gui::UILabel* l = label.get()) l->setText(text);
}

inline void setText(gui::UILabel* label, const std::string& text) {
    if (label) label->setText(text);
}

// Scales the object alike on all three axes; nothing when it is null.
inline void setScale(engine::GameObject* go, float scale) {
    if (go) go->transform().setLocalScale({scale, scale, scale});
}

// Whether the object exists and is active itself.
inline bool shown(const engine::GameObject* go) { return go && go->activeSelf(); }
inline bool shown(const engine::Ref<engine::GameObject>& go) { return shown(go.get()); }

// The descendant at `path` under `root`, or null (a null root included).
inline engine::GameObject* findChild(engine::GameObject* root, std::string_view path) {
    if (!root) return nullptr;
    engine::Transform* child = root->transform().find(path);
    return child ? child->gameObject() : nullptr;
}

// The component of type T on the descendant at `path` under `root`, or null.
template <typename T>
T* findChildComponent(engine::GameObject* root, std::string_view path) {
    engine::GameObject* go = findChild(root, path);
    return go ? go->getComponent<T>() : nullptr;
}

// Shows or hides the descendant at `path` under `root`, when there is one.
inline void setChildShown(engine::GameObject* root, std::string_view path, bool shown) {
    setShown(findChild(root, path), shown);
}

}  // namespace ui
