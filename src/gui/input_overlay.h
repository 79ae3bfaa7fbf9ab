// What an input field draws over its label while selected: the selection highlight behind the
// text and the caret in front of it. Each is a widget on a child object of the label (so it
// shares the label's local space and panel) that draws the field's geometry as the label laid
// it out, already coloured and faded with the label. The field makes them the first time it
// has a caret to show and destroys them with itself or when it takes another label; while it
// is not selected they draw nothing.
#pragma once

#include <memory>
#include <vector>

#include "engine/object.h"
#include "gui/widget.h"

namespace gui {

class UIInput;

class UIInputOverlay : public UIWidget {
public:
    enum class Part { Caret, Highlight };

    // The object names of the two overlays under the label.
    static constexpr const char* kCaretName = "Input Caret";
    static constexpr const char* kHighlightName = "Input Highlight";

    void bind(UIInput* field, Part part);
    Part part() const { return m_part; }
    UIInput* field() const { return m_field.get(); }

    // No texture: the quads sample white, so they show their own colours.
    std::shared_ptr<engine::Shader> shader() const override;
    void onFill(std::vector<engine::Vec3>& verts, std::vector<engine::Vec2>& uvs,
                std::vector<engine::Color>& cols) override;

private:
    engine::Ref<UIInput> m_field;
    Part m_part = Part::Caret;
};

}  // namespace gui
