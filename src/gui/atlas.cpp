#include "gui/atlas.h"

#include <algorithm>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "gui/layer_services.h"

namespace gui {

namespace {

std::map<std::string, std::shared_ptr<UIAtlas>, std::less<>>& atlasCache() {
    static std::map<std::string, std::shared_ptr<UIAtlas>, std::less<>> cache;
    return cache;
}

std::string lastSegment(std::string_view path) {
    size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Four non-negative integers, or false with `why` set.
bool readQuad(const nlohmann::json& j, const char* key, int out[4], std::string& why) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_array() || it->size() != 4) {
        why = std::string("\"") + key + "\" must be an array of four integers";
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        const auto& v = (*it)[i];
        if (!v.is_number_integer() || v.get<int>() < 0) {
            why = std::string("\"") + key + "\" must hold non-negative integers";
            return false;
        }
        out[i] = v.get<int>();
    }
    return true;
}

}  // namespace

UIAtlas::UIAtlas(std::string name, std::shared_ptr<engine::Material> material, bool premultiplied,
                 float pixelSize, std::vector<UISpriteData> sprites)
    : engine::Asset(std::move(name)),
      m_material(std::move(material)),
      m_premultiplied(premultiplied),
      m_pixelSize(pixelSize),
      m_sprites(std::move(sprites)) {}

UIAtlas::~UIAtlas() = default;

std::shared_ptr<UIAtlas> UIAtlas::fromJson(std::string_view text, std::string_view path) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<UIAtlas> {
        engine::Log::errorf("UIAtlas: '{}' is malformed: {}", path, why);
        return nullptr;
    };
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) return fail("not valid JSON");
    if (!j.is_object()) return fail("the descriptor is not an object");
    auto intField = [&](const char* key, int& out, std::string& why) {
        auto it = j.find(key);
        if (it == j.end() || !it->is_number_integer() || it->get<int>() <= 0) {
            why = std::string("\"") + key + "\" must be a positive integer";
            return false;
        }
        out = it->get<int>();
        return true;
    };
    std::string why;
    int width = 0, height = 0;
    if (!intField("width", width, why) || !intField("height", height, why)) return fail(why);
    float pixelSize = 1;
    if (auto it = j.find("pixelSize"); it != j.end()) {
        if (!it->is_number() || !(it->get<float>() > 0)) return fail("\"pixelSize\" must be > 0");
        pixelSize = it->get<float>();
    }
    bool pma = false;
    if (auto it = j.find("premultipliedAlpha"); it != j.end()) {
        if (!it->is_boolean()) return fail("\"premultipliedAlpha\" must be true or false");
        pma = it->get<bool>();
    }
    std::string shaderName = "Unlit/Transparent Colored";
    if (auto it = j.find("shader"); it != j.end()) {
        if (!it->is_string()) return fail("\"shader\" must be a string");
        shaderName = it->get<std::string>();
    }
    auto sit = j.find("sprites");
    if (sit == j.end() || !sit->is_array()) return fail("\"sprites\" must be an array");
    std::vector<UISpriteData> sprites;
    for (size_t i = 0; i < sit->size(); ++i) {
        const auto& s = (*sit)[i];
        std::string at = "sprite " + std::to_string(i);
        if (!s.is_object()) return fail(at + " is not an object");
        auto nit = s.find("name");
        if (nit == s.end() || !nit->is_string() || nit->get<std::string>().empty()) {
            return fail(at + " has no name");
        }
        UISpriteData d;
        d.name = nit->get<std::string>();
        at = "sprite '" + d.name + "'";
        int rect[4] = {0, 0, 0, 0}, border[4] = {0, 0, 0, 0}, padding[4] = {0, 0, 0, 0};
        if (s.find("rect") == s.end()) return fail(at + " has no \"rect\"");
        if (!readQuad(s, "rect", rect, why) || !readQuad(s, "border", border, why) ||
            !readQuad(s, "padding", padding, why)) {
            return fail(at + ": " + why);
        }
        d.x = rect[0];
        d.y = rect[1];
        d.width = rect[2];
        d.height = rect[3];
        if (d.x + d.width > width || d.y + d.height > height) {
            return fail(at + " reaches outside the " + std::to_string(width) + " x " +
                        std::to_string(height) + " texture");
        }
        d.borderLeft = border[0];
        d.borderRight = border[1];
        d.borderTop = border[2];
        d.borderBottom = border[3];
        if (d.borderLeft + d.borderRight > d.width || d.borderTop + d.borderBottom > d.height) {
            return fail(at + " has borders wider than the sprite");
        }
        d.paddingLeft = padding[0];
        d.paddingRight = padding[1];
        d.paddingTop = padding[2];
        d.paddingBottom = padding[3];
        if (std::any_of(sprites.begin(), sprites.end(),
                        [&](const UISpriteData& o) { return o.name == d.name; })) {
            return fail(at + " is listed twice");
        }
        sprites.push_back(std::move(d));
    }

    std::string name = lastSegment(path);
    std::shared_ptr<engine::Texture2D> texture;
    if (auto it = j.find("texture"); it != j.end()) {
        if (!it->is_string()) return fail("\"texture\" must be a path");
        std::string texPath = it->get<std::string>();
        if (engine::Resources::exists(texPath)) texture = engine::Resources::loadTexture(texPath);
        if (!texture) {
            engine::Log::warningf("UIAtlas: '{}': texture '{}' not found; using a blank one", path,
                                  texPath);
        } else if (texture->width() != width || texture->height() != height) {
            return fail("texture '" + texPath + "' is " + std::to_string(texture->width()) + " x " +
                        std::to_string(texture->height()) + ", the descriptor says " +
                        std::to_string(width) + " x " + std::to_string(height));
        }
    }
    if (!texture) {
        texture = std::make_shared<engine::Texture2D>(width, height);
        texture->setName(name);
    }
    auto shader = engine::Shader::find(shaderName);
    if (!shader) {
        engine::Log::warningf("UIAtlas: '{}': no shader '{}'; the atlas draws nothing", path,
                              shaderName);
    }
    auto material = std::make_shared<engine::Material>(shader);
    material->setName(name);
    material->setMainTexture(texture);
    auto atlas =
        std::make_shared<UIAtlas>(name, std::move(material), pma, pixelSize, std::move(sprites));
    atlas->setResourcePath(std::string(path));
    return atlas;
}

std::shared_ptr<UIAtlas> UIAtlas::load(std::string_view path) {
    auto& cache = atlasCache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    auto text = engine::Resources::loadDescriptor(path, engine::ResourceKind::Atlas);
    if (!text) {
        engine::Log::errorf("UIAtlas: no atlas descriptor '{}'", path);
        return nullptr;
    }
    auto atlas = fromJson(*text, path);
    if (atlas) cache.emplace(std::string(path), atlas);
    return atlas;
}

void UIAtlas::clearCache() {
    atlasCache().clear();
}

const UISpriteData* UIAtlas::getSprite(std::string_view name) const {
    for (const UISpriteData& s : m_sprites) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

std::vector<std::string> UIAtlas::getListOfSprites() const {
    std::vector<std::string> out;
    out.reserve(m_sprites.size());
    for (const auto& s : m_sprites) out.push_back(s.name);
    return out;
}

void UIAtlas::addSprite(UISpriteData sprite) {
    for (UISpriteData& s : m_sprites) {
        if (s.name == sprite.name) {
            s = std::move(sprite);
            return;
        }
    }
    m_sprites.push_back(std::move(sprite));
}

std::shared_ptr<engine::Texture> UIAtlas::texture() const {
    return m_material ? m_material->mainTexture() : nullptr;
}

int UIAtlas::textureWidth() const {
    auto t = texture();
    return t ? t->width() : 0;
}

int UIAtlas::textureHeight() const {
    auto t = texture();
    return t ? t->height() : 0;
}

engine::Rect UIAtlas::convertToTexCoords(engine::Rect pixels, int width, int height) {
    if (width <= 0 || height <= 0) return {};
    float w = static_cast<float>(width), h = static_cast<float>(height);
    return {pixels.x / w, 1 - (pixels.y + pixels.height) / h, pixels.width / w, pixels.height / h};
}

}  // namespace gui

// Back to its defaults with the rest of the layer (gui::services().reset()).
namespace {
[[maybe_unused]] const bool kFiledAtlas0 =
    gui::services().onReset("gui::UIAtlas cache", [] { gui::UIAtlas::clearCache(); });
}  // namespace
