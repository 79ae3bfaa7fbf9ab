// Shaders of the rendering stand-in: a registry by name with the shaders the content relies on
// (an unknown name finds none), their pass counts, default render queues and support flag, an
// optional drawing function for blits, shader property ids and the global shader properties.
#pragma once

#include "engine/math.h"
#include "engine/resources.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Texture;
class RenderTexture;
class Material;

constexpr int kRenderQueueBackground = 1000;
constexpr int kRenderQueueGeometry = 2000;
constexpr int kRenderQueueAlphaTest = 2450;
constexpr int kRenderQueueTransparent = 3000;
constexpr int kRenderQueueOverlay = 4000;

// Draws `source` into `destination` for one pass of a blit through `material`.
using ShaderDrawFunction = std::function<void(const Texture& source, RenderTexture& destination,
                                              const Material& material, int pass)>;

class Shader : public Asset {
public:
    Shader(std::string name, int passCount, int renderQueue, bool supported = true);

    bool isSupported() const { return m_supported; }
    void setSupported(bool supported) { m_supported = supported; }
    int passCount() const { return m_passCount; }
    int renderQueue() const { return m_renderQueue; }

    // Empty: a blit copies the source unchanged.
    const ShaderDrawFunction& drawFunction() const { return m_draw; }
    void setDrawFunction(ShaderDrawFunction draw) { m_draw = std::move(draw); }

    // The registered shader of that name, or none.
    static std::shared_ptr<Shader> find(std::string_view name);
    // Registers (or replaces) a shader; tests add the ones they need.
    static std::shared_ptr<Shader> registerShader(std::string name, int passCount = 1,
                                                  int renderQueue = kRenderQueueGeometry,
                                                  bool supported = true);
    // Back to the built-in shaders only, each as first registered (supported, own functions).
    static void resetRegistry();
    static std::vector<std::string> registeredNames();

    // Stable for the process; the same name always gives the same id.
    static int propertyToID(std::string_view name);
    // The name of an id from propertyToID, or empty.
    static std::string propertyName(int id);

    // Values every material sees unless it sets its own.
    static void setGlobalVector(std::string_view name, Vec4 value);
    static Vec4 getGlobalVector(std::string_view name);
    static bool hasGlobalVector(std::string_view name);
    static void setGlobalFloat(std::string_view name, float value);
    static float getGlobalFloat(std::string_view name);
    static void setGlobalColor(std::string_view name, Color value);
    static Color getGlobalColor(std::string_view name);
    static void clearGlobals();

private:
    int m_passCount;
    int m_renderQueue;
    bool m_supported;
    ShaderDrawFunction m_draw;
};

}  // namespace engine
