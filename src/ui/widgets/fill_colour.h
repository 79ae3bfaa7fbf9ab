// The vertex colour a custom-geometry widget fills with. The rule differs by widget on
// purpose: masks, emoticons and charts keep their own colour (a fading panel does not fade
// them), most pictures take the final alpha and premultiply when their atlas or shader does.
#pragma once

#include "engine/math.h"
#include "gui/widget.h"

namespace ui {

enum class FillColour {
    // The widget's colour field as it stands, without the panel's alpha.
    Own,
    // The colour with the final alpha, never premultiplied.
    FinalAlpha,
    // The colour with the final alpha, premultiplied when the source is premultiplied.
    FinalAlphaPremultipliedWhenSource,
    // The colour with the final alpha, always premultiplied.
    FinalAlphaPremultiplied,
};

inline engine::Color fillColour(const gui::UIWidget& widget, FillColour policy,
                                bool sourcePremultiplied = false) {
    switch (policy) {
        case FillColour::Own: return widget.color();
        case FillColour::FinalAlpha: return widget.drawingColor(false);
        case FillColour::FinalAlphaPremultipliedWhenSource:
            return widget.drawingColor(sourcePremultiplied);
        case FillColour::FinalAlphaPremultiplied: return widget.drawingColor(true);
    }
    return widget.color();
}

}  // namespace ui
