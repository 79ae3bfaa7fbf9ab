/*
 * Turns an atlas descriptor's JSON text into a UIAtlas and keeps the loaded ones in a process-wide
 * cache keyed by path. UIAtlas::load looks in the cache, fetches the text and hands it to
 * fromJson, which runs DescriptorReader over it. The reader only records what it meets, right or
 * wrong; fromJson then judges the fields in a fixed order and stops at the first fault with a log
 * line and null. Texture and material come last, so a descriptor with a bad field or sprite loads
 * nothing. Only a finished atlas enters the cache.
 */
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

// std::less<> lets find take a string_view without building a string. The map is a function
// static, so it exists from its first use, whatever the order of static initialisation.
std::map<std::string, std::shared_ptr<UIAtlas>, std::less<>>& atlasCache() {
    static std::map<std::string, std::shared_ptr<UIAtlas>, std::less<>> cache;
    return cache;
}

// The part after the last slash, or the whole path without one: "atlases/Common" gives "Common".
std::string lastSegment(std::string_view path) {
    size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// A JSON value as far as a descriptor's checks look at it.
struct Scalar {
    // A JSON null leaves Absent, so an optional field given as null gets its default. Other marks
    // objects and arrays, which count as present but pass no type check.
    enum class Kind { Absent, Integer, Float, Boolean, String, Other };
    Kind kind = Kind::Absent;
    // As a parsed document's get<int>() and get<float>() give them.
    int integer = 0;
    // Filled for integers as well as floats, so "pixelSize": 2 and "pixelSize": 2.0 read the same.
    float number = 0;
    bool boolean = false;
    std::string text;

    bool present() const { return kind != Kind::Absent; }
    bool isInteger() const { return kind == Kind::Integer; }
    bool isNumber() const { return kind == Kind::Integer || kind == Kind::Float; }
};

// An entry meant to hold four integers.
struct Quad {
    bool present = false;
    bool isArray = false;
    // Counts on past the fourth element, so an array of five is told from one of four.
    size_t count = 0;
    bool nonNegativeIntegers = true;
    int values[4] = {0, 0, 0, 0};
};

// One element of the sprite list, kept even when it is no object, so that its index here is its
// index in the JSON and error messages name the right one.
struct SpriteEntry {
    bool isObject = false;
    Scalar name;
    Quad rect, border, padding;
};

// The descriptor's fields, read in one pass over its text without building a document: the
// atlas of a screen is read at its first use, on the way to the first frame. A key given twice
// keeps its last value, as a parsed document does.
class DescriptorReader : public nlohmann::json_sax<nlohmann::json> {
public:
    bool rootIsObject = false;
    Scalar width, height, pixelSize, premultipliedAlpha, shader, texture;
    bool spritesPresent = false;
    bool spritesIsArray = false;
    std::vector<SpriteEntry> sprites;

    bool null() override { return value(Scalar{}); }
    bool boolean(bool v) override {
        Scalar s;
        s.kind = Scalar::Kind::Boolean;
        s.boolean = v;
        return value(std::move(s));
    }
    bool number_integer(number_integer_t v) override { return integer(v); }
    bool number_unsigned(number_unsigned_t v) override { return integer(v); }
    bool number_float(number_float_t v, const string_t&) override {
        Scalar s;
        s.kind = Scalar::Kind::Float;
        s.number = static_cast<float>(v);
        return value(std::move(s));
    }
    bool string(string_t& v) override {
        Scalar s;
        s.kind = Scalar::Kind::String;
        s.text = std::move(v);
        return value(std::move(s));
    }
    bool binary(binary_t&) override { return value(other()); }
    bool start_object(std::size_t) override { return open(false); }
    bool start_array(std::size_t) override { return open(true); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }
    // Keys are remembered per level, because the value arrives in a later callback. Without
    // skipping, only depths 1 and 3 are objects; keys inside skipped containers must not overwrite
    // the ones in use.
    bool key(string_t& k) override {
        if (m_skipping) return true;
        if (m_depth == 1) m_topKey = std::move(k);
        if (m_depth == 3) m_spriteKey = std::move(k);
        return true;
    }
    // Returning false ends the parse and makes sax_parse return false, which fromJson reports as
    // invalid JSON.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

private:
    // The open containers; below `m_skipDepth` (while skipping) nothing is looked at. Depth 1
    // is the descriptor, 2 its sprite list, 3 a sprite, 4 one of a sprite's quads.
    size_t m_depth = 0;
    bool m_skipping = false;
    size_t m_skipDepth = 0;
    std::string m_topKey;
    std::string m_spriteKey;

    static Scalar other() {
        Scalar s;
        s.kind = Scalar::Kind::Other;
        return s;
    }
    template <typename N>
    bool integer(N v) {
        Scalar s;
        s.kind = Scalar::Kind::Integer;
        s.integer = static_cast<int>(v);
        s.number = static_cast<float>(v);
        return value(std::move(s));
    }

    // Null for a key the descriptor does not know; callers then ignore the value, so extra keys do
    // no harm.
    Scalar* topField() {
        if (m_topKey == "width") return &width;
        if (m_topKey == "height") return &height;
        if (m_topKey == "pixelSize") return &pixelSize;
        if (m_topKey == "premultipliedAlpha") return &premultipliedAlpha;
        if (m_topKey == "shader") return &shader;
        if (m_topKey == "texture") return &texture;
        return nullptr;
    }
    // Needs a sprite in the list, which depth 3 and 4 guarantee: both are reached only through
    // open() adding one.
    Quad* spriteQuad() {
        SpriteEntry& s = sprites.back();
        if (m_spriteKey == "rect") return &s.rect;
        if (m_spriteKey == "border") return &s.border;
        if (m_spriteKey == "padding") return &s.padding;
        return nullptr;
    }

    // A value that is no container, at the current depth.
    bool value(Scalar s) {
        if (m_skipping) return true;
        switch (m_depth) {
            case 1:
                if (m_topKey == "sprites") {
                    // A "sprites" that is no list still replaces an earlier one, so the last of
                    // two equal keys decides here too.
                    spritesPresent = true;
                    spritesIsArray = false;
                    sprites.clear();
                } else if (Scalar* field = topField()) {
                    *field = std::move(s);
                }
                break;
            // A bare value in the sprite list becomes an entry with isObject false, which fromJson
            // rejects by index.
            case 2: sprites.emplace_back(); break;
            case 3:
                // Unlike an optional top-level field, a quad given as null is present: "border":
                // null fails as no array instead of meaning zeros.
                if (m_spriteKey == "name") {
                    sprites.back().name = std::move(s);
                } else if (Quad* q = spriteQuad()) {
                    *q = Quad{};
                    q->present = true;
                }
                break;
            // An element such as 12.0 arrives as Float and so marks the quad as bad, though its
            // value is whole.
            case 4: quadElement(s.isInteger() && s.integer >= 0, s.integer); break;
            default: break;  // the whole text is one value: not a descriptor
        }
        return true;
    }

    // Runs only at depth 4, which is entered only when spriteQuad() found a field; m_spriteKey
    // cannot change before that array closes, so the pointer is not null.
    void quadElement(bool nonNegativeInteger, int v) {
        Quad& q = *spriteQuad();
        if (q.count < 4) q.values[q.count] = v;
        ++q.count;
        q.nonNegativeIntegers &= nonNegativeInteger;
    }

    // Decides whether a container is entered or skipped. Either way the depth grows by one, to
    // match the close() that follows.
    bool open(bool array) {
        if (m_skipping) {
            ++m_depth;
            return true;
        }
        bool enter = false;
        switch (m_depth) {
            case 0:
                // A root array is skipped whole, leaving rootIsObject false for fromJson to
                // report.
                rootIsObject = !array;
                enter = !array;
                break;
            case 1:
                if (m_topKey == "sprites") {
                    spritesPresent = true;
                    spritesIsArray = array;
                    sprites.clear();
                    enter = array;
                } else if (Scalar* field = topField()) {
                    *field = other();
                }
                break;
            case 2:
                sprites.emplace_back().isObject = !array;
                enter = !array;
                break;
            case 3:
                if (m_spriteKey == "name") {
                    sprites.back().name = other();
                } else if (Quad* q = spriteQuad()) {
                    *q = Quad{};
                    q->present = true;
                    q->isArray = array;
                    enter = array;
                }
                break;
            // A container inside a quad counts as one bad element; its contents are skipped.
            case 4: quadElement(false, 0); break;
            default: break;
        }
        // The depth outside the container is noted. For an unknown key at depth 1 holding {"a":
        // [1]}, m_skipDepth is 1, the depth climbs to 3, and skipping ends when it is back at 1.
        if (!enter) {
            m_skipping = true;
            m_skipDepth = m_depth;
        }
        ++m_depth;
        return true;
    }

    // The depth drops before the comparison, so only the end of the container that started the
    // skipping ends it, not that of one nested in it.
    bool close() {
        --m_depth;
        if (m_skipping && m_depth == m_skipDepth) m_skipping = false;
        return true;
    }
};

// Four non-negative integers, or false with `why` set.
bool readQuad(const Quad& q, const char* key, int out[4], std::string& why) {
    // An absent quad leaves `out` as the caller set it, which makes border and padding default to
    // zeros; a missing rect has to be refused before this call.
    if (!q.present) return true;
    if (!q.isArray || q.count != 4) {
        why = std::string("\"") + key + "\" must be an array of four integers";
        return false;
    }
    if (!q.nonNegativeIntegers) {
        why = std::string("\"") + key + "\" must hold non-negative integers";
        return false;
    }
    std::copy(q.values, q.values + 4, out);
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
    // Every refusal goes through here, so each one logs the path with its reason and returns null.
    auto fail = [&](const std::string& why) -> std::shared_ptr<UIAtlas> {
        engine::Log::errorf("UIAtlas: '{}' is malformed: {}", path, why);
        return nullptr;
    };
    DescriptorReader j;
    if (!nlohmann::json::sax_parse(text, &j)) return fail("not valid JSON");
    if (!j.rootIsObject) return fail("the descriptor is not an object");
    // Zero is refused along with negatives: the rectangles are checked against this size and the
    // texture is made or compared with it.
    auto intField = [&](const char* key, const Scalar& field, int& out, std::string& why) {
        if (!field.isInteger() || field.integer <= 0) {
            why = std::string("\"") + key + "\" must be a positive integer";
            return false;
        }
        out = field.integer;
        return true;
    };
    std::string why;
    int width = 0, height = 0;
    if (!intField("width", j.width, width, why) || !intField("height", j.height, height, why))
        return fail(why);
    float pixelSize = 1;
    if (j.pixelSize.present()) {
        // Tested after the conversion to float, so a value too small for a float becomes 0 and is
        // refused.
        if (!j.pixelSize.isNumber() || !(j.pixelSize.number > 0))
            return fail("\"pixelSize\" must be > 0");
        pixelSize = j.pixelSize.number;
    }
    bool pma = false;
    if (j.premultipliedAlpha.present()) {
        if (j.premultipliedAlpha.kind != Scalar::Kind::Boolean)
            return fail("\"premultipliedAlpha\" must be true or false");
        pma = j.premultipliedAlpha.boolean;
    }
    std::string shaderName = "Unlit/Transparent Colored";
    if (j.shader.present()) {
        if (j.shader.kind != Scalar::Kind::String) return fail("\"shader\" must be a string");
        shaderName = j.shader.text;
    }
    if (!j.spritesPresent || !j.spritesIsArray) return fail("\"sprites\" must be an array");
    std::vector<UISpriteData> sprites;
    sprites.reserve(j.sprites.size());
    for (size_t i = 0; i < j.sprites.size(); ++i) {
        // Not const, since the name is moved out of the entry below.
        SpriteEntry& s = j.sprites[i];
        std::string at = "sprite " + std::to_string(i);
        if (!s.isObject) return fail(at + " is not an object");
        if (s.name.kind != Scalar::Kind::String || s.name.text.empty()) {
            return fail(at + " has no name");
        }
        UISpriteData d;
        d.name = std::move(s.name.text);
        // From here on messages name the sprite instead of its index.
        at = "sprite '" + d.name + "'";
        int rect[4] = {0, 0, 0, 0}, border[4] = {0, 0, 0, 0}, padding[4] = {0, 0, 0, 0};
        if (!s.rect.present) return fail(at + " has no \"rect\"");
        // The || chain stops at the first bad quad, so `why` describes that one.
        if (!readQuad(s.rect, "rect", rect, why) || !readQuad(s.border, "border", border, why) ||
            !readQuad(s.padding, "padding", padding, why)) {
            return fail(at + ": " + why);
        }
        d.x = rect[0];
        d.y = rect[1];
        d.width = rect[2];
        d.height = rect[3];
        // Touching the edge is allowed: in a 512 wide texture x 500 with width 12 ends at 512 and
        // passes, width 13 does not.
        if (d.x + d.width > width || d.y + d.height > height) {
            return fail(at + " reaches outside the " + std::to_string(width) + " x " +
                        std::to_string(height) + " texture");
        }
        d.borderLeft = border[0];
        d.borderRight = border[1];
        d.borderTop = border[2];
        d.borderBottom = border[3];
        // Borders may meet but not overlap: a 20 wide sprite takes 10 and 10, leaving no middle,
        // but not 10 and 11.
        if (d.borderLeft + d.borderRight > d.width || d.borderTop + d.borderBottom > d.height) {
            return fail(at + " has borders wider than the sprite");
        }
        d.paddingLeft = padding[0];
        d.paddingRight = padding[1];
        d.paddingTop = padding[2];
        d.paddingBottom = padding[3];
        // getSprite returns the first match, so a second record of the same name could never be
        // reached. The scan covers the sprites accepted so far.
        if (std::any_of(sprites.begin(), sprites.end(),
                        [&](const UISpriteData& o) { return o.name == d.name; })) {
            return fail(at + " is listed twice");
        }
        sprites.push_back(std::move(d));
    }

    std::string name = lastSegment(path);
    std::shared_ptr<engine::Texture2D> texture;
    if (j.texture.present()) {
        if (j.texture.kind != Scalar::Kind::String) return fail("\"texture\" must be a path");
        const std::string& texPath = j.texture.text;
        // A picture that is missing or does not load is no error: the warning is logged and the
        // blank texture below stands in.
        if (engine::Resources::exists(texPath)) texture = engine::Resources::loadTexture(texPath);
        if (!texture) {
            engine::Log::warningf("UIAtlas: '{}': texture '{}' not found; using a blank one", path,
                                  texPath);
        } else if (texture->width() != width || texture->height() != height) {
            // A picture of another size is refused, because the sprite rectangles were checked
            // against the descriptor's size and would pick the wrong pixels.
            return fail("texture '" + texPath + "' is " + std::to_string(texture->width()) + " x " +
                        std::to_string(texture->height()) + ", the descriptor says " +
                        std::to_string(width) + " x " + std::to_string(height));
        }
    }
    if (!texture) {
        // Made in the descriptor's size, so texture coordinates come out the same as with the real
        // picture.
        texture = std::make_shared<engine::Texture2D>(width, height);
        texture->setName(name);
    }
    auto shader = engine::Shader::find(shaderName);
    // A missing shader is only warned about; the atlas is still returned, and its sprite records
    // and sizes can be used.
    if (!shader) {
        engine::Log::warningf("UIAtlas: '{}': no shader '{}'; the atlas draws nothing", path,
                              shaderName);
    }
    auto material = std::make_shared<engine::Material>(shader);
    material->setName(name);
    material->setMainTexture(texture);
    auto atlas =
        std::make_shared<UIAtlas>(name, std::move(material), pma, pixelSize, std::move(sprites));
    // The resource path keeps the full path, while the asset's name is only its last segment.
    atlas->setResourcePath(std::string(path));
    return atlas;
}

// Failures are not cached, so asking again for a bad path reads it and logs again.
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

// Drops only the cache's own references. An atlas held elsewhere lives on, and the next load of
// its path builds a separate one.
void UIAtlas::clearCache() {
    atlasCache().clear();
}

// The pointer leads into m_sprites: addSprite may overwrite the record or move the whole vector,
// so it should not be kept across that call.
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

// Replacing keeps the record's place in the list; a new name goes to the end.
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

// Zero without a material or texture, which convertToTexCoords answers with an empty rectangle.
int UIAtlas::textureWidth() const {
    auto t = texture();
    return t ? t->width() : 0;
}

int UIAtlas::textureHeight() const {
    auto t = texture();
    return t ? t->height() : 0;
}

// Flips the vertical axis: the rectangle's bottom edge in pixels becomes its y. In a 512 x 512
// texture, x 0, y 0, 128 wide and 64 high gives (0, 0.875, 0.25, 0.125), whose top edge is at 1.
engine::Rect UIAtlas::convertToTexCoords(engine::Rect pixels, int width, int height) {
    if (width <= 0 || height <= 0) return {};
    float w = static_cast<float>(width), h = static_cast<float>(height);
    return {pixels.x / w, 1 - (pixels.y + pixels.height) / h, pixels.width / w, pixels.height / h};
}

}  // namespace gui

// Back to its defaults with the rest of the layer (gui::services().reset()).
namespace {
// The constant exists for its initialiser, which registers the callback during static
// initialisation.
[[maybe_unused]] const bool kFiledAtlas0 =
    gui::services().onReset("gui::UIAtlas cache", [] { gui::UIAtlas::clearCache(); });
}  // namespace
