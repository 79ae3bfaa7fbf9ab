/*
 * Loads a named picture through the texture loader and shows it on the texture widget of the same
 * object. onEnable() and loadPictureInto() lead to loadImage(), whose answer reaches onLoaded(),
 * at once or later; that puts the texture on the widget and calls onFinish. mTexture stands for
 * one hold on the loader, and giveBack() ends it on replacement, on destruction and, if
 * clearOnDisable is set, on disabling.
 */
#include "ui/widgets/ui_texture_specify.h"

#include "config/db_configs.pb.h"

#include <algorithm>
#include <cmath>

#include "assets/background_tex_config.h"
#include "assets/textures/texture_loader.h"
#include "config/proto_manager.h"
#include "engine/decimal.h"
#include "engine/log.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/resources.h"
#include "gui/texture_widget.h"
#include "ui/framework/ui_config.h"

namespace ui {

namespace {

// The design canvas when no UIConfig is above the widget.
constexpr int32_t kDesignWidth = 640;
constexpr float kDesignHeight = 960;

// The whole text as a 32-bit signed decimal number.
bool parseInt32(const std::string& text, int32_t& out) {
    const std::optional<int32_t> value = engine::parseDecimal<int32_t>(text);
    if (value) out = *value;
    return value.has_value();
}

}  // namespace

// The lookup runs once and a miss is remembered too, so a texture widget added afterwards is not
// found.
gui::UITexture* UITextureSpecify::uiTexture() {
    if (!mUITextureLooked) {
        mUITexture = engine::Ref<gui::UITexture>(getComponent<gui::UITexture>());
        mUITextureLooked = true;
    }
    return mUITexture ? mUITexture.get() : nullptr;
}

void UITextureSpecify::onEnable() {
    uiTexture();
    int32_t backgroundId = 0;
    // Nothing is requested while a texture is held or a load is under way. After clearOnDisable
    // has given the texture back, `image` still holds the last name, so the next enabling loads it
    // anew.
    if (!image.empty() && !mTexture && !mLoading) {
        // "12" is taken as a background id, "icons/12" as a name. Once an id has been resolved,
        // `image` holds its path and later enablings take the name branch.
        if (parseInt32(image, backgroundId))
            loadImageById(backgroundId);
        else
            loadImage(image, encrypt, IsSaturation);
    } else if (mFirstTime && onFinish) {
        onFinish(*this);
    }
    mFirstTime = false;
}

void UITextureSpecify::onDisable() {
    if (clearOnDisable) giveBack();
}

void UITextureSpecify::onDestroy() {
    giveBack();
    // An answer may still be on its way; the flag makes the loader callback return that texture
    // instead of showing it.
    mDestroyed = true;
    onFinish = nullptr;
}

void UITextureSpecify::giveBack() {
    if (!mTexture) return;
    // Released, never destroyed: other holders may share the same cached texture.
    assets::TextureLoader::Unload(mTexture);
    // Clearing the pointer makes a second call do nothing: onDisable() followed by onDestroy()
    // releases once.
    mTexture.reset();
}

void UITextureSpecify::loadImageById(int32_t backgroundId) {
    std::shared_ptr<assets::BackgroundTexConfig> table =
        config::ProtoManager::Instance().getProto<assets::BackgroundTexConfig>();
    const std::string path = table ? table->GetTexPath(backgroundId) : std::string();
    if (path.empty()) return;
    loadImage(path, false, false);
}

void UITextureSpecify::loadImage(const std::string& img, bool encrypted) {
    (void)encrypted;  // the two-flag form has always loaded plain pictures
    loadImage(img, false, false);
}

void UITextureSpecify::loadImage(const std::string& img, bool encrypted, bool saturation) {
    IsSaturation = saturation;
    // onEnable() passes `image` itself as img, so only the member is used from here on. All state
    // is set before the request: an immediate answer clears mLoading, and setting it afterwards
    // would leave it stuck at true.
    image = img;
    std::replace(image.begin(), image.end(), '\\', '/');
    mLoading = true;
    encrypt = encrypted;
    // The answer may come before this returns; a component destroyed by then only gives the
    // texture back.
    engine::Ref<UITextureSpecify> self(this);
    assets::TextureLoader::LoadQueue<std::string>(
        image,
        [self](std::shared_ptr<engine::Texture2D> tex, const std::string&) {
            if (!self || self->mDestroyed) {
                assets::TextureLoader::Unload(tex);
                return;
            }
            self->onLoaded(tex);
        },
        image, encrypted, !encrypted, false);
}

void UITextureSpecify::onLoaded(const std::shared_ptr<engine::Texture2D>& tex) {
    // Without a texture the earlier one stays held and shown, but the load still ends and onFinish
    // runs.
    if (tex) {
        if (gui::UITexture* widget = uiTexture()) {
            widget->setMainTexture(tex);
            if (IsSaturation) widget->setShaderName(kSaturationShader);
            if (heightFix) fitToScreenHeight(*widget, *tex);
        }
        // The old one goes back even when the cache answered with the same texture: the
        // loader counted this answer as a new hold.
        giveBack();
        mTexture = tex;
    }
    mLoading = false;
    // Comes last so that the callback finds loading() false and getTex() up to date.
    if (onFinish) onFinish(*this);
}

void UITextureSpecify::fitToScreenHeight(gui::UITexture& widget, const engine::Texture2D& tex) {
    const UIConfig* config = getComponentInParent<UIConfig>();
    const int32_t width = config ? config->CanvasWidth : kDesignWidth;
    const float height = config ? config->fittedScreenHeight() : kDesignHeight;
    widget.setDimensions(width, static_cast<int>(std::ceil(height)));
    const float W = static_cast<float>(widget.width());
    const float H = static_cast<float>(widget.height());
    // A zero extent leaves the rectangle as it was instead of dividing by zero.
    if (H <= 0 || tex.width() <= 0) return;
    // Crops the sides evenly to keep the picture's proportions: a 1280x960 texture on a 640x960
    // widget gives u = 0.5 and a rectangle starting at x = 0.25. A texture narrower in shape than
    // the widget stops at u = 1 and is stretched across instead.
    const float u = std::min(
        1.0f, (static_cast<float>(tex.height()) * W / H) / static_cast<float>(tex.width()));
    widget.setUvRect(engine::Rect((1 - u) / 2, 0, u, 1));
}

void UITextureSpecify::SetSaturation(float saturation) {
    if (!IsSaturation) {
        engine::Log::warning("Texture saturation off");
        return;
    }
    if (gui::UITexture* widget = uiTexture()) widget->setSaturation(saturation);
}

void UITextureSpecify::describe(engine::Fields& f) {
    f.value("image", &UITextureSpecify::image)
        .value("encrypt", &UITextureSpecify::encrypt)
        .value("heightFix", &UITextureSpecify::heightFix)
        .value("clearOnDisable", &UITextureSpecify::clearOnDisable)
        .value("IsSaturation", &UITextureSpecify::IsSaturation);
}

void InitMeshMaterial::start() {
    if (engine::Renderer* renderer = getComponent<engine::Renderer>()) {
        renderer->setMaterial(_material);
        renderer->setSharedMaterial(_material);
    }
}

void InitMeshMaterial::describe(engine::Fields& f) {
    f.property<InitMeshMaterial, nlohmann::json>(
        "_material",
        [](const InitMeshMaterial& c) { return engine::assetReferenceToJson(c._material); },
        [](InitMeshMaterial& c, nlohmann::json j) {
            c._material = engine::assetReferenceFromJson<engine::Material>(j, "_material");
        });
}

void loadPictureInto(gui::UITexture* widget, const std::string& picture, std::function<void(bool loaded)> arrived) {
    if (!widget) {
        if (arrived) arrived(false);
        return;
    }
    engine::GameObject& go = *widget->gameObject();
    auto* loader = go.getComponent<ui::UITextureSpecify>();
    if (!loader) loader = go.addComponent<ui::UITextureSpecify>();
    engine::Ref<gui::UITexture> target(widget);
    // Set before loadImage(), which may call it before returning. It replaces any earlier callback
    // on this loader, so the `arrived` of a previous request no longer runs.
    loader->onFinish = [target, arrived = std::move(arrived)](ui::UITextureSpecify& self) {
        if (!target) return;
        if (arrived) arrived(self.loaded());
    };
    loader->loadImage(picture);
}

}  // namespace ui
