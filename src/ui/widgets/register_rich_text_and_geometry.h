// Registers the template types of the rich-text and custom-geometry widgets, and gives the
// framework's dialogs their access to the rich label and the mirrored sprite.
#pragma once

namespace ui {

void registerRichTextAndGeometryComponents();
void installDialogWidgetAccess();

}  // namespace ui
