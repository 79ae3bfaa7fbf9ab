/*
 * Holds one process-wide record of device figures that the getters read and the setters overwrite.
 * The record starts from its member initialisers, and a reset callback filed during static
 * initialisation puts those values back.
 */
#include "engine/device.h"

#include "engine/log.h"
#include "engine/services.h"

namespace engine {

namespace {
struct DeviceState {
    int systemMemory = 2048;
    int graphicsMemory = 512;
    bool imageEffects = true;
    bool renderTextures = true;
    bool depthRenderTextures = true;
    bool halfFloat = true;
    int collections = 0;
};

DeviceState& state() {
    // Built on the first call, so code running during static initialisation elsewhere can already
    // use it.
    static DeviceState s;
    return s;
}
}  // namespace

int Device::systemMemoryMB() { return state().systemMemory; }
int Device::graphicsMemoryMB() { return state().graphicsMemory; }
bool Device::supportsImageEffects() { return state().imageEffects; }
bool Device::supportsRenderTextures() { return state().renderTextures; }
bool Device::supportsDepthRenderTextures() { return state().depthRenderTextures; }
bool Device::supportsHalfFloatRenderTextures() { return state().halfFloat; }

void Device::setSystemMemoryMB(int mb) {
    // Zero is accepted; a negative size is logged and the previous one stays, so -1 on a fresh
    // record still reads back as 2048.
    if (mb < 0) {
        Log::errorf("Device: a memory size of {} MB is refused", mb);
        return;
    }
    state().systemMemory = mb;
}
void Device::setGraphicsMemoryMB(int mb) {
    if (mb < 0) {
        Log::errorf("Device: a graphics memory size of {} MB is refused", mb);
        return;
    }
    state().graphicsMemory = mb;
}
void Device::setSupportsImageEffects(bool s) { state().imageEffects = s; }
void Device::setSupportsRenderTextures(bool s) { state().renderTextures = s; }
void Device::setSupportsDepthRenderTextures(bool s) { state().depthRenderTextures = s; }
void Device::setSupportsHalfFloatRenderTextures(bool s) { state().halfFloat = s; }

// Assigning a fresh record also returns the garbage-collection count to 0.
void Device::reset() { state() = DeviceState{}; }

void Device::collectGarbage() { ++state().collections; }
int Device::garbageCollections() { return state().collections; }

}  // namespace engine

// Back to its defaults with the rest of the layer (engine::services().reset()).
namespace {
// Nothing reads this constant; it exists so that its initialiser makes the onReset call.
[[maybe_unused]] const bool kFiledDevice0 =
    engine::services().onReset("engine::Device", [] { engine::Device::reset(); });
}  // namespace
