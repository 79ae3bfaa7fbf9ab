// Layout checks of screens in tests: where each shown label's text is drawn, which drawn texts
// cover one another, and which shown buttons show a blank caption. A text is where its glyphs
// were filled in the last layout pass, in the local units of the object the check starts from
// (pixels for the UI root), so the checks see what a picture of the screen shows, not the
// labels' boxes.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "gui/button.h"
#include "gui/label.h"

namespace testclient {

struct DrawnText {
    std::string path;
    std::string text;
    float left = 0, bottom = 0, right = 0, top = 0;

    bool intersects(const DrawnText& o) const {
        return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
    }
};

// The label's drawn text in the local units of `space`, or nothing while it draws none
// (inactive, transparent, clipped away, empty or not laid out yet).
inline std::optional<DrawnText> drawnText(const gui::UILabel& label,
                                          const engine::Transform& space) {
    if (!label.isVisible() || !label.hasVertices() || label.text().empty()) return std::nullopt;
    DrawnText box{label.gameObject()->path(), label.text(), 1e9f, 1e9f, -1e9f, -1e9f};
    for (const engine::Vec3& v : label.geometry().verts) {
        const engine::Vec3 w = space.inverseTransformPoint(label.transform().transformPoint(v));
        box.left = std::min(box.left, w.x);
        box.right = std::max(box.right, w.x);
        box.bottom = std::min(box.bottom, w.y);
        box.top = std::max(box.top, w.y);
    }
    return box;
}

// Every drawn text under the root.
inline std::vector<DrawnText> drawnTexts(const engine::GameObject& root) {
    std::vector<DrawnText> out;
    for (const gui::UILabel* label : root.getComponentsInChildren<gui::UILabel>())
        if (auto box = drawnText(*label, root.transform())) out.push_back(*box);
    return out;
}

// The pairs of drawn texts under the root that cover one another, as "path 'text' / path
// 'text'" lines (empty when none do).
inline std::vector<std::string> overlappingTexts(const engine::GameObject& root) {
    const std::vector<DrawnText> texts = drawnTexts(root);
    std::vector<std::string> out;
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t k = i + 1; k < texts.size(); ++k)
            if (texts[i].intersects(texts[k]))
                out.push_back(texts[i].path + " '" + texts[i].text + "' / " + texts[k].path + " '" +
                              texts[k].text + "'");
    return out;
}

// The paths of the captions shown blank under the root: each label on a shown, enabled button
// (a child of the button's object) that is visible but has no text.
inline std::vector<std::string> blankButtonLabels(const engine::GameObject& root) {
    std::vector<std::string> out;
    for (const gui::UIButton* button : root.getComponentsInChildren<gui::UIButton>()) {
        if (!button->isActiveAndEnabled()) continue;
        for (const engine::GameObject* child : button->gameObject()->children()) {
            const auto* label = child->getComponent<gui::UILabel>();
            if (label && label->isVisible() && label->text().empty()) out.push_back(child->path());
        }
    }
    return out;
}

// Whether the drawn text lies within the horizontal span [left, right] (the screen's edges, in
// the UI root's units).
inline bool withinX(const DrawnText& text, float left, float right) {
    return text.left >= left && text.right <= right;
}

}  // namespace testclient
