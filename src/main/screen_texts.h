// The texts of an open screen as the player reads them: a text must show words, never the
// markup, placeholders or keys the code meant to replace, nor characters the font cannot draw.
#pragma once

#include <vector>

#include "screen_check.h"

namespace engine {
class GameObject;
}

namespace client {

// The faults of the texts the screen shows, in plain and rich labels alike (of the kind
// ScreenFault::Kind::TextMarkup, named by the label's path), each problem of a label once:
//  - a mark shown as text: an icon "#name#" that the label does not draw as an icon (a plain
//    label draws none, a rich label those its icon atlas holds), or a colour code the label
//    does not read ("[ff0000ff]" in a rich label);
//  - an unfilled placeholder such as "{0}";
//  - a text-table key shown as it stands: a key the table holds, or a word named as its keys
//    are ("Guild_HoursAgo"), which a look-up that missed gives back;
//  - a character the font has no glyph for (drawn as a box).
std::vector<ScreenFault> shownTextFaults(engine::GameObject& screen);

}  // namespace client
