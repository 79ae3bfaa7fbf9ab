// `ImageAdaption` keeps the mesh image of its object at the picture's natural pixel size,
// shrunk uniformly into a box (never enlarged) and anchored at the middle of its bottom edge,
// fitting again whenever the box, the texture or the shown rectangle changes.
#pragma once

#include "engine/component.h"
#include "engine/fields.h"

#include <memory>

namespace engine {
class Texture;
}

namespace assets {

class Image3D;

class ImageAdaption final : public engine::Behaviour {
public:
    int maxWidth = 630;
    int maxHeight = 792;

    // Fits the image once; nothing without a mesh image or without a texture on it.
    void setTexture();
    // Fits again when the box, the texture or the rectangle's size differs from the last fit's.
    void InspectChange();

    float wFactor() const { return w_factor; }
    float hFactor() const { return h_factor; }

    void start() override;
    void update() override;
    static void describe(engine::Fields& f);

private:
    engine::Ref<Image3D> Ima;
    std::shared_ptr<engine::Texture> tex;
    float w_factor = 1;
    float h_factor = 1;
    int CurrentMWidth = 0;
    int CurrentMHeight = 0;
    std::shared_ptr<engine::Texture> Currenttex;
    float CurrentUVw = 0;
    float CurrentUVh = 0;
};

}  // namespace assets
