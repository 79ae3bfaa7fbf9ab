// The check of an open screen as the player meets it: whether each control can be tapped where
// it is drawn, whether a popup takes the taps that land on it, whether list items stay inside
// their list's clip, and whether each text can be read (not under another text or a control
// drawn above it, not past the screen's edge). Everything goes through the same hit testing a
// touch goes through and the same geometry the rasteriser draws.
#pragma once

#include <string>
#include <vector>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace client {

// One fault the check found, in words: its kind and the objects it names by their path below
// the layer that holds them ("PackPopup/offset/BtnSell").
struct ScreenFault {
    enum class Kind { CoveredButton, TapThrough, UnclippedItem, TextOverlap, TextMarkup };
    Kind kind;
    std::string text;
};

const char* kindName(ScreenFault::Kind kind);

// A name for an object in a report: its path below the UI root's layer that holds it, or below
// the panel a part is shown on; its whole path when it lies elsewhere.
std::string shownPath(const engine::GameObject& go);

// The faults of the screen whose root is `screen`, opened in `world`:
//  - a control of the screen (a button, a toggle, an object with a click handler) whose centre
//    lies on the screen, but a touch there reaches another object;
//  - when `popup` is true, a point where the screen draws something, but a touch there reaches
//    an object of a screen below it;
//  - an item of a list (a scroll view's content) that no clipping panel of the screen cuts,
//    drawn past the screen's edge (the rasteriser, like the hit test, cuts a widget by every
//    clipping panel above it, so a clipped list shows nothing outside its clip);
//  - a text of the screen drawn over another text, under a control drawn above it, or past the
//    screen's edge;
//  - a text that shows markup, an unfilled placeholder, a text key or a glyph the font lacks
//    (screen_texts.h).
// Each fault is named once, sorted.
std::vector<ScreenFault> checkScreen(engine::World& world, engine::GameObject& screen, bool popup);

}  // namespace client
