// Stand-alone tools for test scenes: the pivot (gravity centre) of a hero picture on a
// free-pivot texture, set from pixels, and the shared runtime atlas filled from keys.
#pragma once

#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/fields.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {
class Texture2D;
}
namespace ui {
class UITextureFreePivot;
}

namespace debug {

class GravityCenterTool : public engine::Behaviour {
public:
    // The last pivot given to the widget, as fractions of the picture.
    static engine::Vec2 pivotOffset;

    std::string m_textureName;  // file name without extension under textures/heros/
    int mTexWidth = 100;
    int mTexHeight = 100;

    static void describe(engine::Fields& f);
    // A scene that names a picture shows it at once.
    void start() override;

    int GravityCenterX() const { return m_gravityCenterX; }
    int GravityCenterY() const { return m_gravityCenterY; }
    // Outside 0 to the picture's size the value becomes the middle; then the pivot is applied.
    void GravityCenterX(int value);
    void GravityCenterY(int value);
    void OnUpdate();
    // Loads the picture from the packaged content; false (with a log line) when it is missing
    // or does not decode.
    bool ApplyTexture();
    void TextureLoaded(std::shared_ptr<engine::Texture2D> tex);

private:
    ui::UITextureFreePivot* widget();
    engine::Ref<ui::UITextureFreePivot> mTex;
    int m_gravityCenterX = 1;
    int m_gravityCenterY = 1;
};

// Keys K and L add test sprites to the shared runtime atlas.
class DynamicAtlasTester : public engine::Behaviour {
public:
    void update() override;
};

}  // namespace debug
