/*
 * Finds a built-in texture by path or background id and puts it on the object's texture widget
 * within the same call. Enabling the object and choosing by id both end in loadImage, which does
 * the fitting and then reports through onFinish.
 */
#include "assets/textures/resource_tex_specify.h"

#include "config/db_configs.pb.h"

#include "assets/background_tex_config.h"
#include "config/proto_manager.h"
#include "core/ui_layout_root.h"
#include "engine/render/texture.h"
#include "engine/resources.h"
#include "gui/texture_widget.h"

#include <algorithm>
#include <cmath>

namespace assets {

void ResourceTexSpecify::onEnable() {
    mUITexture = getComponent<gui::UITexture>();
    if (!image.empty()) loadImage(image);
}

void ResourceTexSpecify::loadImage(const std::string& path) {
    // Looked up here as well, so that loadImage also works before the first enable.
    if (!mUITexture) mUITexture = getComponent<gui::UITexture>();
    if (!mUITexture || !engine::Resources::isTexture2D(path)) return;
    std::shared_ptr<engine::Texture2D> texture = engine::Resources::loadTexture(path);
    if (!texture) return;
    mUITexture->setMainTexture(texture);
    // Without a layout root above the object the widget keeps its size, and onFinish still runs.
    if (heightFix) {
        if (const auto* layout = gameObject()->getComponentInParent<core::IUILayoutRoot>()) {
            // The fitted screen height: the canvas and the padding above and below it.
            const float screenHeight = float(layout->canvasHeight()) + 2 * layout->paddingV();
            mUITexture->setDimensions(layout->canvasWidth(),
                                      static_cast<int>(std::ceil(screenHeight)));
            // The visible share of the texture's width. A 1000x1000 texture on a 1000x2000 widget
            // gives 500 / 1000 = 0.5, so the cut starts at 0.25 and shows the middle half. The cap
            // at 1 means a relatively wider widget stretches the whole picture.
            const float u = std::min(1.0f, (float(texture->height()) * float(mUITexture->width()) /
                                            float(mUITexture->height())) /
                                               float(texture->width()));
            mUITexture->setUvRect(engine::Rect((1 - u) / 2, 0, u, 1));
        }
    }
    if (onFinish) onFinish(*this);
}

void ResourceTexSpecify::loadImageById(int backgroundId) {
    std::shared_ptr<BackgroundTexConfig> table =
        config::ProtoManager::Instance().getProto<BackgroundTexConfig>();
    // A missing table and an id without a path both end as an empty string, which leaves the
    // current picture in place.
    const std::string path = table ? table->GetTexPath(backgroundId) : std::string();
    if (!path.empty()) loadImage(path);
}

std::shared_ptr<engine::Texture> ResourceTexSpecify::getTex() const {
    return mUITexture ? mUITexture->mainTexture() : nullptr;
}

void ResourceTexSpecify::describe(engine::Fields& f) {
    f.value("image", &ResourceTexSpecify::image).value("heightFix", &ResourceTexSpecify::heightFix);
}

}  // namespace assets
