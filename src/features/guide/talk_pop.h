// The guide's talk bubble: where it stands and how large it is. The guide's own views place
// and fill it; screens that show a bubble of their own (the where-to-go hunt's hint) only move
// and size it.
#pragma once

#include "core/mono_base.h"

namespace features::guide {

class TalkPop : public core::MonoBase {
public:
    int width = 0;
    int height = 0;
    // Moves the bubble to (x, y) in its parent, keeping its z.
    void changePosition(float x, float y);
};

}  // namespace features::guide
