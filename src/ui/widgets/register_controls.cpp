#include "ui/widgets/register_controls.h"

#include "engine/component_types.h"
#include "ui/widgets/card_base.h"
#include "ui/widgets/experience_bar.h"
#include "ui/widgets/ui_label_count_down.h"
#include "ui/widgets/ui_label_number_scroll.h"

namespace ui {

void registerControlComponents() {
    engine::ComponentTypes::add<CardBase>("CardBase");
    engine::ComponentTypes::add<ExperienceBar>("ExperienceBar");
    engine::ComponentTypes::add<UILabelCountDown>("UILabelCountDown");
    engine::ComponentTypes::add<UILabelNumberScroll>("UILabelNumberScroll");
}

}  // namespace ui
