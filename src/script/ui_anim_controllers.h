// Controllers that push animated values into a widget once a frame, after every update: the
// values live in the controller's own fields, which templates and clips animate, and each is
// written to the widget only when it differs from what the widget has.
#pragma once

#include "engine/component.h"
#include "engine/fields.h"
#include "engine/math.h"
#include "gui/widget.h"

namespace script {

// Size (rounded half to even), saturation, brightening and colour of the object's widget.
class UIAnimWidgetController : public engine::Behaviour {
public:
    float _width = 100;
    float _height = 100;
    float _saturation = 1;
    float _brighten = 0;
    engine::Color _color = engine::Color::white();

    void lateUpdate() override;
    static void describe(engine::Fields& f);

protected:
    // The object's widget, looked up while there is none.
    gui::UIWidget* widget() const;

private:
    mutable engine::Ref<gui::UIWidget> mw;
};

// The same, then OnUpdate with the object's widget of type T (null when it has none).
template <typename T>
class UIAnimController : public UIAnimWidgetController {
public:
    void lateUpdate() override {
        UIAnimWidgetController::lateUpdate();
        if (!mWidget) mWidget = engine::Ref<T>(getComponent<T>());
        OnUpdate(mWidget.get());
    }

protected:
    virtual void OnUpdate(T* widget) = 0;

private:
    engine::Ref<T> mWidget;
};

}  // namespace script
