/*
 * Makes the toolkit's controls, camera, springs and tweens known to the engine by name, and
 * connects the toolkit to the engine's input script. The types are added on each call of
 * registerInteractionComponents, while the script hooks are installed once per process. The hooks
 * for typing, aiming and busy checks share one convention: an empty string means success or
 * nothing to report, and other text says what is in the way or still running. describeInteraction
 * is handed to the tree dump and supplies the key values of these components.
 */
#include <cmath>
#include <mutex>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "engine/component_types.h"
#include "engine/input.h"
#include "engine/input_script.h"
#include "engine/transform.h"
#include "gui/button.h"
#include "gui/drag_forwarder.h"
#include "gui/dump.h"
#include "gui/event_listener.h"
#include "gui/input_field.h"
#include "gui/input_label.h"
#include "gui/popup_list.h"
#include "gui/rasterizer.h"
#include "gui/scroll_view.h"
#include "gui/slider.h"
#include "gui/spring.h"
#include "gui/toggle.h"
#include "gui/tweens.h"
#include "gui/ui_camera.h"

namespace gui {

namespace {

// The views point at string literals, so they outlive the call; a value outside the listed states
// gives "?".
std::string_view stateName(UIButton::State s) {
    switch (s) {
        case UIButton::State::Normal:
            return "Normal";
        case UIButton::State::Hover:
            return "Hover";
        case UIButton::State::Pressed:
            return "Pressed";
        case UIButton::State::Disabled:
            return "Disabled";
    }
    return "?";
}

// Key values of the interaction components in the tree dump.
std::optional<std::string> describeInteraction(const engine::Component& c) {
    // The casts are tried in order and the first match decides the text, so a class derived from
    // one of these is described by its base's branch.
    if (auto* b = dynamic_cast<const UIButton*>(&c)) {
        return fmt::format("state={} enabled={}", stateName(b->state()), b->isEnabled());
    }
    if (auto* t = dynamic_cast<const UIToggle*>(&c)) {
        return fmt::format("value={} group={}", t->value(), t->group());
    }
    // UISlider derives from UIProgressBar, so sliders are described here too.
    if (auto* p = dynamic_cast<const UIProgressBar*>(&c)) {
        return fmt::format("value={:g} steps={}", p->value(), p->numberOfSteps());
    }
    // The quotes keep an empty value or trailing spaces visible in the dump; quotes inside the
    // value are not escaped.
    if (auto* i = dynamic_cast<const UIInput*>(&c)) {
        return fmt::format("value=\"{}\" caret={} selected={}", i->value(), i->caretPosition(),
                           i->isSelected());
    }
    if (auto* l = dynamic_cast<const UIPopupList*>(&c)) {
        return fmt::format("value=\"{}\" items={} open={}", l->value(), l->items().size(),
                           l->isOpen());
    }
    if (auto* v = dynamic_cast<const UIScrollView*>(&c)) {
        return fmt::format("pressed={} dragging={}", v->isPressed(), v->isDragging());
    }
    if (auto* t = dynamic_cast<const UITweener*>(&c)) {
        return fmt::format("factor={:g} duration={:g} style={} method={}", t->tweenFactor(),
                           t->duration(), toString(t->style()), toString(t->method()));
    }
    return std::nullopt;
}

}  // namespace

void registerInteractionComponents() {
    using engine::ComponentTypes;
    ComponentTypes::add<UICamera>("UICamera");
    ComponentTypes::add<UIEventListener>("UIEventListener");
    ComponentTypes::add<UIButton>("UIButton");
    ComponentTypes::add<UIToggle>("UIToggle");
    ComponentTypes::add<UIProgressBar>("UIProgressBar");
    ComponentTypes::add<UISlider>("UISlider");
    ComponentTypes::add<UIInput>("UIInput");
    ComponentTypes::add<UIPopupList>("UIPopupList");
    ComponentTypes::add<UIScrollView>("UIScrollView");
    ComponentTypes::add<UIDragScrollView>("UIDragScrollView");
    ComponentTypes::add<SpringPosition>("SpringPosition");
    ComponentTypes::add<SpringPanel>("SpringPanel");
    ComponentTypes::add<TweenPosition>("TweenPosition");
    ComponentTypes::add<TweenScale>("TweenScale");
    ComponentTypes::add<TweenRotation>("TweenRotation");
    ComponentTypes::add<TweenAlpha>("TweenAlpha");
    ComponentTypes::add<TweenColor>("TweenColor");
    ComponentTypes::add<TweenWidth>("TweenWidth");
    ComponentTypes::add<TweenHeight>("TweenHeight");

    // The line script's "dump" prints the toolkit's tree, its "screenshot" rasterises the frame.
    static std::once_flag once;
    // The describer and the busy probe are added rather than set, so the once flag keeps a
    // repeated registration from adding them again.
    std::call_once(once, [] {
        engine::InputScriptRunner::setDumpFunction(
            [](engine::GameObject& go) { return dumpTree(go); });
        engine::InputScriptRunner::setCaptureFunction(
            [](engine::World& world, const std::filesystem::path& file) {
                return UIRasterizer::capture(world, file);
            });
        // Its "type" focuses a field, clears it and types as the keyboard stand-in does; "expecttext"
        // reads the label on the object, or the one a field shows its text through.
        engine::InputScriptRunner::setTypeFunction(
            [](engine::GameObject& go, const std::string& text) -> std::string {
                UIInput* field = go.getComponent<UIInput>();
                if (!field) return "'" + go.path() + "' is not an input field";
                if (!field->isActiveAndEnabled()) return "'" + go.path() + "' is not enabled";
                // UIInput::type below is static and is not told which field to use, so the field
                // has to be selected before the text is sent.
                field->setSelected(true);
                // What the field held is erased first, as a player clearing it would.
                field->setCaretPosition(field->length());
                // Backspace works from the caret, which is why it was put at the end first. The
                // length check ends the loop when a backspace removes nothing, which would
                // otherwise spin forever.
                while (field->length() > 0) {
                    const int before = field->length();
                    field->backspace();
                    if (field->length() >= before) break;
                }
                if (!UIInput::type(text)) return "'" + go.path() + "' took no text";
                return {};
            });
        // Its taps are aimed: the touch at the object's centre must reach the object, or a
        // control inside it, as the toolkit's own hit test finds it.
        engine::InputScriptRunner::setAimFunction([](engine::GameObject& go) -> std::string {
            engine::Vec2 point;
            if (!engine::screenPointOf(go, point)) return "no point of the screen";
            UICamera::Hit hit;
            // A hit without an object is treated like no hit at all.
            if (!UICamera::raycast(point, hit) || !hit.object)
                return fmt::format("nothing (at {}, {})", std::lround(point.x), std::lround(point.y));
            // Walks from the object that was hit up to its topmost parent. When a button is aimed
            // at and its child label is hit, the walk reaches the button and the tap is accepted;
            // an unrelated object on top is reported by its path and the rounded screen point.
            for (engine::Transform* t = &hit.object->transform(); t; t = t->parent())
                if (t->gameObject() == &go) return {};
            return fmt::format("{} (at {}, {})", hit.object->path(), std::lround(point.x), std::lround(point.y));
        });
        engine::InputScriptRunner::setTextFunction(
            [](engine::GameObject& go) -> std::optional<std::string> {
                // The object's own label wins over a field's; an object with neither, or a field
                // with no label, yields no text rather than an empty one.
                if (auto* label = go.getComponent<UIInputLabel>()) return label->shownText();
                if (auto* field = go.getComponent<UIInput>(); field && field->inputLabel())
                    return field->inputLabel()->shownText();
                return std::nullopt;
            });
        addDumpDescriber(describeInteraction);
        // Its "waitidle" waits while a tween that ends or a spring still moves something under
        // the root; looping and back-and-forth tweens never end, so they keep nothing busy.
        engine::InputScriptRunner::addBusyProbe([](engine::GameObject& root) -> std::string {
            size_t running = 0;
            std::string first;
            // Disabled or inactive animations are skipped, so a spring that has been switched off
            // does not hold up the script.
            for (AnimatedBehaviour* a : root.getComponentsInChildren<AnimatedBehaviour>()) {
                if (!a->isActiveAndEnabled()) continue;
                // Only tweens are judged by style; an animated behaviour that is not a tween
                // leaves the cast null and is counted.
                if (auto* tween = dynamic_cast<UITweener*>(a); tween && tween->style() != TweenStyle::Once)
                    continue;
                // Only the first one found is named. With three running, the report is that name
                // followed by "and 2 more animations".
                if (running++ == 0) first = a->typeName() + " on " + a->gameObject()->path();
            }
            if (running == 0) return {};
            return running == 1 ? first : fmt::format("{} and {} more animations", first, running - 1);
        }).release();
    });
}

}  // namespace gui
