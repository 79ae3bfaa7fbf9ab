/*
 * Fills one menu row, slides it together with its divider line, and hands taps to the callback it
 * was given. SetData must run before SetAnim, which uses the line height stored there.
 */
#include "features/social/share_item.h"

#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "gui/tweens.h"

namespace features::social {

void ShareItem::describe(engine::Fields& f) {
    f.ref("_icon", &ShareItem::_icon)
        .ref("_name", &ShareItem::_name)
        .ref("_line", &ShareItem::_line);
}

void ShareItem::SetData(int id, const std::string& icon, const std::string& name, Click click) {
    ShareItemId = id;
    m_click = std::move(click);
    if (gui::UISprite* sprite = _icon.get()) sprite->setSpriteName(icon);
    if (gui::UILabel* label = _name.get()) label->setText(name);
    if (engine::Transform* line = _line.get()) {
        engine::Vec3 p = line->localPosition();
        // Read before the line is moved to 0; a second SetData would find 0 here and lose the
        // template's height.
        m_lineY = p.y;
        line->setLocalPosition({p.x, 0, p.z});
    }
}

void ShareItem::SetAnim(bool active, float pos) {
    const engine::Vec3 p = transform().localPosition();
    gui::TweenPosition::Begin(*gameObject(), kAnimSeconds, {p.x, pos, p.z});
    if (engine::Transform* line = _line.get()) {
        const engine::Vec3 l = line->localPosition();
        gui::TweenPosition::Begin(*line->gameObject(), kAnimSeconds,
                                  {l.x, active ? m_lineY : 0, l.z});
    }
}

// Passes the row itself, so the receiver can read ShareItemId from it.
void ShareItem::onClick() {
    if (m_click) m_click(*this);
}

}  // namespace features::social
