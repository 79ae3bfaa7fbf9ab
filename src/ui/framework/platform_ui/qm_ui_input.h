// A text input field that lifts itself over the soft keyboard: 0.7 s after it is selected it
// moves its object (or the object given to move) up by as much as the keyboard would cover it,
// and back to rest when it is deselected. The geometry is computed once, when the field starts,
// from the UI configuration above it; a field without one (or without a UI camera) never moves.
#pragma once

#include "engine/fields.h"
#include "engine/object.h"
#include "gui/input_field.h"
#include "gui/widget.h"
#include "platform/qm_input_manager.h"

namespace core {
class DelayCall;
}

namespace ui {

class QMUIInput : public gui::UIInput {
public:
    static constexpr double kLiftDelay = 0.7;
    static constexpr float kMoveDuration = 0.01f;

    // Optional: the widget whose height and vertical pivot the lift clears too.
    engine::Ref<gui::UIWidget> _background;
    // Optional: the object moved; without it the field's own object moves.
    engine::Ref<engine::GameObject> _moveRoot;

    const platform::KeyboardLift& lift() const { return m_lift; }
    bool hasGeometry() const { return m_hasGeometry; }

    void Initialization();
    void ShowKeyboard();
    void HideKeyboard();
    void reset(int keyboardHeight);
    void move(float pos);

    void start() override;
    void onDestroy() override;
    static void describe(engine::Fields& f);

protected:
    void onSelect(bool isSelected) override;

private:
    engine::GameObject* moved();

    platform::KeyboardLift m_lift;
    bool m_hasGeometry = false;
    engine::Ref<core::DelayCall> mDelayCall;
};

}  // namespace ui
