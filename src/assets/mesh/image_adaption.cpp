#include "assets/mesh/image_adaption.h"

#include "assets/mesh/image_3d.h"
#include "engine/render/texture.h"
#include "engine/transform.h"

#include <algorithm>

namespace assets {

void ImageAdaption::setTexture() {
    Image3D* image = Ima.get();
    if (!image || !image->texture()) return;
    tex = image->texture();
    const int width = image->PerfectWidth();
    const int height = image->PerfectHeight();
    w_factor = static_cast<float>(maxWidth) / static_cast<float>(width);
    h_factor = static_cast<float>(maxHeight) / static_cast<float>(height);
    const float s = std::min({w_factor, h_factor, 1.0f});
    transform().setLocalScale(
        {static_cast<float>(width) * s, static_cast<float>(height) * s, 1});
    image->setAnchor({0.5f, 0});
}

void ImageAdaption::InspectChange() {
    if (CurrentMWidth != maxWidth) {
        setTexture();
        CurrentMWidth = maxWidth;
    }
    if (CurrentMHeight != maxHeight) {
        setTexture();
        CurrentMHeight = maxHeight;
    }
    Image3D* image = Ima.get();
    if (image) tex = image->texture();
    if (tex != Currenttex) {
        setTexture();
        Currenttex = tex;
    }
    if (!image) return;
    if (CurrentUVh != image->uv().height) {
        setTexture();
        CurrentUVh = image->uv().height;
    }
    if (CurrentUVw != image->uv().width) {
        setTexture();
        CurrentUVw = image->uv().width;
    }
}

void ImageAdaption::start() {
    Ima = engine::Ref<Image3D>(getComponent<Image3D>());
    CurrentMWidth = maxWidth;
    CurrentMHeight = maxHeight;
    Currenttex = tex;
    Image3D* image = Ima.get();
    if (!image) return;
    CurrentUVw = image->uv().width;
    CurrentUVh = image->uv().height;
    if (image->texture()) {
        transform().setLocalScale({static_cast<float>(image->PerfectWidth()),
                                   static_cast<float>(image->PerfectHeight()), 1});
    }
    setTexture();
}

void ImageAdaption::update() {
    InspectChange();
}

void ImageAdaption::describe(engine::Fields& f) {
    f.value("maxWidth", &ImageAdaption::maxWidth).value("maxHeight", &ImageAdaption::maxHeight);
}

}  // namespace assets
