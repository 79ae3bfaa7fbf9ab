// Small text helpers the jewel, stone and suit screens share: a label's text when the label is
// bound, and an item's name from the item table (empty without a row).
#pragma once

#include <string>

#include "engine/object.h"
#include "gui/label.h"

namespace features::jewels {

inline void setLabelText(const engine::Ref<gui::UILabel>& label, const std::string& text) {
    if (gui::UILabel* l = label.get()) l->setText(text);
}

std::string jewelItemName(int itemId);

// How long the refining screens' toasts stay.
inline constexpr float kXiLianToastSeconds = 0.8f;

}  // namespace features::jewels
