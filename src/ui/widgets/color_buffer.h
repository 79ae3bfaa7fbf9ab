// The shared colour scratch buffer for pixel reads, image scaling and screenshots: room for
// 512 x 512 colours.
#pragma once

#include "engine/math.h"
#include "ui/widgets/buffer_singleton.h"

namespace ui {

class ColorBuffer final : public BufferSingleton<engine::Color, ColorBuffer> {
public:
    static constexpr int kCapacity = 262144;
    int capacity() const override { return kCapacity; }
};

}  // namespace ui
