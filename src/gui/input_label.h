// The base of the text widgets an input field can show its text through: it takes the field's
// text and, where the label can lay a caret out, fills the caret and selection geometry in the
// label's local space. Labels that cannot lay a caret out keep the default, which leaves both
// geometries empty.
#pragma once

#include <string>

#include "engine/math.h"
#include "gui/geometry.h"
#include "gui/widget.h"

namespace gui {

class UIInputLabel : public UIWidget {
public:
    // Shows the field's text (the value, the stars of a password or the default text).
    virtual void setInputText(std::string text) = 0;
    // The text the label shows as it was given (markup included), for checks that read a
    // screen as a player would.
    virtual std::string shownText() const = 0;
    // Fills `caret` with the caret standing before character `caretIndex` and `highlight` with
    // the characters between `selectionStart` and `caretIndex` (either order; none when equal).
    // Returns false, both left empty, when this label cannot lay them out.
    virtual bool fillCaretGeometry(int selectionStart, int caretIndex, UIGeometry& caret,
                                   UIGeometry& highlight, engine::Color caretColor,
                                   engine::Color highlightColor) {
        (void)selectionStart;
        (void)caretIndex;
        (void)caretColor;
        (void)highlightColor;
        caret.clear();
        highlight.clear();
        return false;
    }
};

}  // namespace gui
