// What the game asks of the device it runs on: memory sizes and graphics capabilities, and the
// process-wide garbage-collection request. All settable, so tests can play a small phone.
#pragma once

#include <string_view>

namespace engine {

class Device {
public:
    static int systemMemoryMB();
    static int graphicsMemoryMB();
    static bool supportsImageEffects();
    static bool supportsRenderTextures();
    static bool supportsDepthRenderTextures();
    static bool supportsHalfFloatRenderTextures();

    static void setSystemMemoryMB(int mb);
    static void setGraphicsMemoryMB(int mb);
    static void setSupportsImageEffects(bool supported);
    static void setSupportsRenderTextures(bool supported);
    static void setSupportsDepthRenderTextures(bool supported);
    static void setSupportsHalfFloatRenderTextures(bool supported);
    // Back to the defaults: a device of 2048 MB with 512 MB of graphics memory that supports
    // every effect.
    static void reset();

    // A request to collect garbage; there is nothing to collect here, so it only counts.
    static void collectGarbage();
    static int garbageCollections();
};

}  // namespace engine
