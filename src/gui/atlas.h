// Sprite atlases: one texture holding many pictures, each a sprite record with its pixel
// rectangle (from the texture's top-left), slice borders and trimmed paddings, and the
// material sprites draw with. Loaded from JSON descriptors (atlases/<Name>.atlas.json):
//   {"texture": "atlases/Common", "width": 512, "height": 512, "pixelSize": 1,
//    "premultipliedAlpha": false, "shader": "Unlit/Transparent Colored",
//    "sprites": [{"name": "button_lanse", "rect": [x, y, w, h],
//                 "border": [left, right, top, bottom], "padding": [left, right, top, bottom]}]}
// "texture" is optional: without it (or when the picture is missing) the atlas makes a blank
// texture of the given size, which is all the headless client needs.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/resources.h"

namespace engine {
class Material;
class Texture;
}  // namespace engine

namespace gui {

struct UISpriteData {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
    int borderLeft = 0, borderRight = 0, borderTop = 0, borderBottom = 0;
    int paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;

    bool hasBorder() const { return (borderLeft | borderRight | borderTop | borderBottom) != 0; }
    bool hasPadding() const {
        return (paddingLeft | paddingRight | paddingTop | paddingBottom) != 0;
    }
    bool operator==(const UISpriteData&) const = default;
};

class UIAtlas : public engine::Asset {
public:
    UIAtlas(std::string name, std::shared_ptr<engine::Material> material, bool premultiplied,
            float pixelSize, std::vector<UISpriteData> sprites);
    ~UIAtlas() override;

    // Cached by path; null, with a diagnostic naming the file and the fault, for a missing or
    // malformed descriptor.
    static std::shared_ptr<UIAtlas> load(std::string_view path);
    static std::shared_ptr<UIAtlas> fromJson(std::string_view text, std::string_view path);
    static void clearCache();

    // Null for an unknown name.
    const UISpriteData* getSprite(std::string_view name) const;
    const std::vector<UISpriteData>& spriteList() const { return m_sprites; }
    std::vector<std::string> getListOfSprites() const;
    // Adds or replaces a record (atlases filled at run time).
    void addSprite(UISpriteData sprite);

    const std::shared_ptr<engine::Material>& spriteMaterial() const { return m_material; }
    std::shared_ptr<engine::Texture> texture() const;
    int textureWidth() const;
    int textureHeight() const;
    bool premultipliedAlpha() const { return m_premultiplied; }
    float pixelSize() const { return m_pixelSize; }

    // A pixel rectangle measured from the top-left of a width x height texture, as texture
    // coordinates (x, y the lower-left corner, v up).
    static engine::Rect convertToTexCoords(engine::Rect pixels, int width, int height);

private:
    std::shared_ptr<engine::Material> m_material;
    bool m_premultiplied;
    float m_pixelSize;
    std::vector<UISpriteData> m_sprites;
};

}  // namespace gui
