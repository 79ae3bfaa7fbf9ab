/*
 * Keeps one process-wide state object holding the shaders by name, the numbering of property names
 * and the global vectors and floats; the static Shader methods are thin reads and writes of it.
 * The shader table is filled from a fixed list when that object is first used, and again on a
 * registry reset. Two of the listed shaders carry functions that draw pixel by pixel on the
 * processor; the others carry none. Static initialisers at the end hand reset callbacks to the
 * services. No lock is taken, so calls that change the state must not overlap with others.
 */
#include "engine/render/shader.h"

#include "engine/render/material.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_texture.h"
#include "engine/services.h"

#include <map>

namespace engine {

namespace {

// Draws the whole source, scaled, into the destination rectangle "_DrawRect" = (xMin, yMin,
// xMax, yMax) in normalised coordinates; pixels whose centre lies outside stay as they are.
void drawWithRect(const Texture& source, RenderTexture& destination, const Material& material,
                  int) {
    const Vec4 r = material.getVector("_DrawRect");
    const float w = r.z - r.x, h = r.w - r.y;
    // An empty or inverted rectangle draws nothing; the divisions by w and h below rely on this.
    if (w <= 0 || h <= 0) return;
    const float W = static_cast<float>(destination.width());
    const float H = static_cast<float>(destination.height());
    for (int y = 0; y < destination.height(); ++y) {
        // Pixels are tested by their centres: in a destination 4 wide the centres are 0.125,
        // 0.375, 0.625 and 0.875, so a rectangle from 0.25 to 0.75 takes columns 1 and 2, which
        // sample the source at 0.25 and 0.75. The upper edge is excluded, so two rectangles
        // sharing an edge do not both draw a pixel on it.
        const float v = (y + 0.5f) / H;
        if (v < r.y || v >= r.w) continue;
        for (int x = 0; x < destination.width(); ++x) {
            const float u = (x + 0.5f) / W;
            if (u < r.x || u >= r.z) continue;
            destination.store().set(x, y, source.sampleBilinear((u - r.x) / w, (v - r.y) / h));
        }
    }
}

// Mixes the picture with "_blendColor" by that colour's alpha.
void drawBlendColor(const Texture& source, RenderTexture& destination, const Material& material,
                    int) {
    // Must come first: the loop below blends in place, reading each pixel back from the
    // destination.
    Graphics::copyScaled(source, destination);
    const Color c = material.getColor("_blendColor");
    for (int y = 0; y < destination.height(); ++y) {
        for (int x = 0; x < destination.width(); ++x) {
            Color p = destination.store().get(x, y);
            // A red of 0.2 mixed with 1.0 at alpha 0.25 gives 0.2 + 0.8 * 0.25 = 0.4. The pixel's
            // own alpha is kept.
            destination.store().set(
                x, y,
                {p.r + (c.r - p.r) * c.a, p.g + (c.g - p.g) * c.a, p.b + (c.b - p.b) * c.a, p.a});
        }
    }
}

struct BuiltIn {
    const char* name;
    int passes;
    int queue;
    ShaderDrawFunction draw;
};

// Builds a new list on each call, so the caller may move the drawing functions out of it without
// spoiling a later refill.
std::vector<BuiltIn> builtIns() {
    return {
        {"Unlit/Transparent", 1, kRenderQueueTransparent, {}},
        {"Unlit/Transparent Colored", 1, kRenderQueueTransparent, {}},
        {"Unlit/Transparent Colored Saturation", 1, kRenderQueueTransparent, {}},
        {"Unlit/Transparent Colored Blur Saturation", 1, kRenderQueueTransparent, {}},
        {"RenderTextureShader/Draw Width Rect", 1, kRenderQueueGeometry, drawWithRect},
        {"ImageEffect/RadiationBlur", 1, kRenderQueueGeometry, {}},
        {"ImageEffect/BlendColor", 1, kRenderQueueGeometry, drawBlendColor},
        {"ImageEffect/BlurScene", 1, kRenderQueueGeometry, {}},
        {"Hidden/Dof/DofSimple", 2, kRenderQueueGeometry, {}},
        // The native atlas's normal and grey drawing.
        {"hehe", 1, kRenderQueueTransparent, {}},
        {"gray", 1, kRenderQueueTransparent, {}},
    };
}

struct ShaderState {
    // The transparent comparator lets the maps be searched by string_view without making a string.
    std::map<std::string, std::shared_ptr<Shader>, std::less<>> shaders;
    std::map<std::string, int, std::less<>> propertyIds;
    // The inverse of propertyIds: the name with id n is at index n - 1, so entries must not be
    // removed or reordered.
    std::vector<std::string> propertyNames;
    std::map<std::string, Vec4, std::less<>> globalVectors;
    std::map<std::string, float, std::less<>> globalFloats;

    ShaderState() { fillBuiltIns(); }

    // Makes new Shader objects, so a pointer obtained before a reset still holds its old object,
    // which find no longer returns. Property ids and globals are untouched.
    void fillBuiltIns() {
        shaders.clear();
        for (BuiltIn& b : builtIns()) {
            auto shader = std::make_shared<Shader>(b.name, b.passes, b.queue);
            shader->setDrawFunction(std::move(b.draw));
            shaders[b.name] = std::move(shader);
        }
    }
};

ShaderState& state() {
    // Made on the first call, so static initialisers in other files can already use it.
    static ShaderState s;
    return s;
}

}  // namespace

Shader::Shader(std::string name, int passCount, int renderQueue, bool supported)
    : Asset(std::move(name)),
      m_passCount(passCount),
      m_renderQueue(renderQueue),
      m_supported(supported) {}

std::shared_ptr<Shader> Shader::find(std::string_view name) {
    auto& shaders = state().shaders;
    auto it = shaders.find(name);
    return it == shaders.end() ? nullptr : it->second;
}

std::shared_ptr<Shader> Shader::registerShader(std::string name, int passCount, int renderQueue,
                                               bool supported) {
    // The name is copied here because the next line moves it into the key.
    auto shader = std::make_shared<Shader>(name, passCount, renderQueue, supported);
    state().shaders[std::move(name)] = shader;
    return shader;
}

void Shader::resetRegistry() {
    state().fillBuiltIns();
}

std::vector<std::string> Shader::registeredNames() {
    std::vector<std::string> out;
    for (const auto& [name, shader] : state().shaders) out.push_back(name);
    return out;
}

int Shader::propertyToID(std::string_view name) {
    ShaderState& s = state();
    auto it = s.propertyIds.find(name);
    if (it != s.propertyIds.end()) return it->second;
    s.propertyNames.emplace_back(name);
    // Taken after the append, so ids start at 1 and 0 never stands for a name.
    int id = static_cast<int>(s.propertyNames.size());
    s.propertyIds.emplace(std::string(name), id);
    return id;
}

std::string Shader::propertyName(int id) {
    const auto& names = state().propertyNames;
    if (id < 1 || id > static_cast<int>(names.size())) return {};
    return names[static_cast<size_t>(id - 1)];
}

void Shader::setGlobalVector(std::string_view name, Vec4 value) {
    auto& m = state().globalVectors;
    auto it = m.find(name);
    if (it != m.end()) {
        it->second = value;
    } else {
        m.emplace(std::string(name), value);
    }
}

// A name never set gives a default Vec4; hasGlobalVector tells that apart from a stored value.
Vec4 Shader::getGlobalVector(std::string_view name) {
    const auto& m = state().globalVectors;
    auto it = m.find(name);
    return it == m.end() ? Vec4{} : it->second;
}

bool Shader::hasGlobalVector(std::string_view name) {
    return state().globalVectors.find(name) != state().globalVectors.end();
}

void Shader::setGlobalFloat(std::string_view name, float value) {
    auto& m = state().globalFloats;
    auto it = m.find(name);
    if (it != m.end()) {
        it->second = value;
    } else {
        m.emplace(std::string(name), value);
    }
}

float Shader::getGlobalFloat(std::string_view name) {
    const auto& m = state().globalFloats;
    auto it = m.find(name);
    return it == m.end() ? 0.0f : it->second;
}

void Shader::setGlobalColor(std::string_view name, Color value) {
    // Colours share the vectors' map, so a colour and a vector set under one name overwrite each
    // other.
    setGlobalVector(name, {value.r, value.g, value.b, value.a});
}

Color Shader::getGlobalColor(std::string_view name) {
    Vec4 v = getGlobalVector(name);
    return {v.x, v.y, v.z, v.w};
}

void Shader::clearGlobals() {
    state().globalVectors.clear();
    state().globalFloats.clear();
}

}  // namespace engine

// Back to its defaults with the rest of the layer (engine::services().reset()).
namespace {
// These constants exist only so that their initialisers run and file the callbacks at start-up.
[[maybe_unused]] const bool kFiledShader0 =
    engine::services().onReset("engine::Shader registry", [] { engine::Shader::resetRegistry(); });
[[maybe_unused]] const bool kFiledShader1 =
    engine::services().onReset("engine::Shader globals", [] { engine::Shader::clearGlobals(); });
[[maybe_unused]] const bool kFiledShader2 =
    engine::services().onReset("engine::RenderSettings", [] { engine::RenderSettings::reset(); });
[[maybe_unused]] const bool kFiledShader3 = engine::services().onReset(
    "engine::LightmapSettings", [] { engine::LightmapSettings::reset(); });
}  // namespace
