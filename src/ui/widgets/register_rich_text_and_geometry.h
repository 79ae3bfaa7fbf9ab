// Registers the template types of the rich-text and custom-geometry widgets.
#pragma once

namespace ui {

void registerRichTextAndGeometryComponents();

}  // namespace ui
