// Registers the template names of the list, button, tab, counter and card controls.
#pragma once

namespace ui {

void registerControlComponents();

}  // namespace ui
