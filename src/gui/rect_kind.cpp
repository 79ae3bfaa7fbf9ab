#include "gui/rect_kind.h"

#include <cstddef>
#include <cstdint>
#include <typeinfo>

#include "engine/game_object.h"
#include "gui/panel.h"
#include "gui/widget.h"

namespace gui::detail {

namespace {

struct Kind {
    bool rect = false;
    bool panel = false;
    bool widget = false;
};

// Whether a component is a rectangle, panel or widget depends on its dynamic type alone, so
// a type is asked with dynamic_cast only when it is not in a small table keyed by its type_info
// (two types sharing a slot, or one type seen under two type_info objects, are merely asked
// again). Per thread, as the toolkit runs on one.
Kind kindOf(const engine::Component& component) {
    struct Slot {
        const std::type_info* type = nullptr;
        Kind kind;
    };
    constexpr std::size_t kSlots = 64;
    thread_local Slot slots[kSlots];
    const std::type_info* type = &typeid(component);
    Slot& slot = slots[(reinterpret_cast<std::uintptr_t>(type) >> 4) % kSlots];
    if (slot.type == type) return slot.kind;
    slot.kind.rect = dynamic_cast<const UIRect*>(&component) != nullptr;
    slot.kind.panel = dynamic_cast<const UIPanel*>(&component) != nullptr;
    slot.kind.widget = dynamic_cast<const UIWidget*>(&component) != nullptr;
    slot.type = type;
    return slot.kind;
}

}  // namespace

UIRect* asRect(engine::Component& component) {
    return kindOf(component).rect ? static_cast<UIRect*>(&component) : nullptr;
}

UIPanel* asPanel(engine::Component& component) {
    return kindOf(component).panel ? static_cast<UIPanel*>(&component) : nullptr;
}

UIWidget* asWidget(engine::Component& component) {
    return kindOf(component).widget ? static_cast<UIWidget*>(&component) : nullptr;
}

bool isPanel(const engine::Component& component) {
    return kindOf(component).panel;
}

UIRect* firstRect(const engine::GameObject& object) {
    for (int i = 0, n = object.componentCount(); i < n; ++i) {
        engine::Component* c = object.componentAt(i);
        if (c->isDestroyed()) continue;
        if (UIRect* rect = asRect(*c)) return rect;
    }
    return nullptr;
}

UIPanel* firstPanel(const engine::GameObject& object) {
    for (int i = 0, n = object.componentCount(); i < n; ++i) {
        engine::Component* c = object.componentAt(i);
        if (c->isDestroyed()) continue;
        if (UIPanel* panel = asPanel(*c)) return panel;
    }
    return nullptr;
}

}  // namespace gui::detail
