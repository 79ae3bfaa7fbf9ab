// The check of an open screen as the player meets it: whether each control can be tapped where
// it is drawn and shows what it does, whether a popup takes the taps that land on it, whether
// list items stay inside their list's clip, and whether each text can be read (not under
// another text, a control or a sprite drawn above it, not past the screen's edge, standing out
// from what is drawn beneath it). Everything goes through the same hit testing a touch goes
// through, the same geometry the rasteriser draws and, for the contrast of the texts, the
// rasteriser's own picture.
#pragma once

#include <cstdint>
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
    enum class Kind { CoveredButton, TapThrough, UnclippedItem, TextOverlap, Blank, Illegible, TextMarkup };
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
//  - a control a touch acts on (a button, a toggle, a radio button, an object with a click,
//    press or drag handler) drawn on the screen, that shows neither a text nor a sign: nothing
//    of it is drawn but plain faces (a frame its atlas slices to any size, a region of one
//    colour);
//  - a text drawn under a sprite of its own panel drawn above it, or whose glyphs do not stand
//    out from the ground the rasteriser draws beneath them: against the median luminance of
//    the picture under the text's rectangle, more than half its glyphs have a contrast ratio
//    below kLeastTextContrast;
//  - a text that shows markup, an unfilled placeholder, a text key or a glyph the font lacks
//    (screen_texts.h).
// Each fault is named once, sorted. The picture is drawn once a call, at half the screen's
// size, and only when the screen shows a text.
std::vector<ScreenFault> checkScreen(engine::World& world, engine::GameObject& screen, bool popup);

// The least contrast ratio a text's colour must have against its ground, as the web's
// accessibility guidelines measure it ((L1 + 0.05) / (L2 + 0.05) of the relative luminances):
// 3, their least for large text, which most of this game's texts are.
inline constexpr double kLeastTextContrast = 3.0;

// A digest of what the screen draws (each widget, where, its colour and its text): two calls
// with the same digest would find the same faults.
uint64_t drawnDigest(const engine::GameObject& screen);

}  // namespace client
