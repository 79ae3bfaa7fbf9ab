#include "ui/widgets/register_rich_text_and_geometry.h"

#include "engine/component_types.h"

namespace ui {

void registerRichTextAndGeometryComponents() {}

}  // namespace ui
