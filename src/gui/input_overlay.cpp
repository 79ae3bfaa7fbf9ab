/*
 * Copies the caret or highlight geometry held by the bound field into the widget's buffers, one
 * part for each overlay. bind must name the field and part first; until then onFill adds nothing.
 */
#include "gui/input_overlay.h"

#include "engine/render/shader.h"
#include "gui/input_field.h"

namespace gui {

void UIInputOverlay::bind(UIInput* field, Part part) {
    m_field = field;
    m_part = part;
    markAsChanged();
}

std::shared_ptr<engine::Shader> UIInputOverlay::shader() const {
    return engine::Shader::find("Unlit/Transparent Colored");
}

void UIInputOverlay::onFill(std::vector<engine::Vec3>& verts, std::vector<engine::Vec2>& uvs,
                            std::vector<engine::Color>& cols) {
    // The field is looked up on each fill, and a null one leaves the buffers as they were.
    UIInput* f = m_field.get();
    if (!f) return;
    const UIGeometry& g = m_part == Part::Caret ? f->caretGeometry() : f->highlightGeometry();
    // A geometry whose lists disagree is not drawn (the widget's own check would log it).
    if (g.uvs.size() != g.verts.size() || g.cols.size() != g.verts.size()) return;
    verts.insert(verts.end(), g.verts.begin(), g.verts.end());
    uvs.insert(uvs.end(), g.uvs.begin(), g.uvs.end());
    cols.insert(cols.end(), g.cols.begin(), g.cols.end());
}

}  // namespace gui
