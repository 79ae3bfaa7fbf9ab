#include "debug/test_tools.h"

#include <vector>

#include "assets/atlas/dynamic_atlas.h"
#include "assets/textures/texture_loader.h"
#include "engine/filesystem.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/services.h"
#include "engine/render/texture.h"
#include "ui/widgets/ui_texture_free_pivot.h"

namespace debug {

engine::Vec2 GravityCenterTool::pivotOffset{0.5f, 0.5f};

void GravityCenterTool::describe(engine::Fields& f) {
    f.value("m_textureName", &GravityCenterTool::m_textureName);
}

void GravityCenterTool::start() {
    if (!m_textureName.empty()) ApplyTexture();
}

ui::UITextureFreePivot* GravityCenterTool::widget() {
    if (!mTex) {
        if (auto* found = gameObject()->getComponent<ui::UITextureFreePivot>())
            mTex = engine::Ref<ui::UITextureFreePivot>(found);
    }
    return mTex.get();
}

void GravityCenterTool::GravityCenterX(int value) {
    if (value == m_gravityCenterX) return;
    m_gravityCenterX = value < 0 || value > mTexWidth ? mTexWidth / 2 : value;
    OnUpdate();
}

void GravityCenterTool::GravityCenterY(int value) {
    if (value == m_gravityCenterY) return;
    m_gravityCenterY = value < 0 || value > mTexHeight ? mTexHeight / 2 : value;
    OnUpdate();
}

void GravityCenterTool::OnUpdate() {
    ui::UITextureFreePivot* tex = widget();
    if (tex == nullptr) return;
    // A picture of no size keeps the middle rather than dividing by zero.
    pivotOffset = {mTexWidth > 0 ? static_cast<float>(m_gravityCenterX) / static_cast<float>(mTexWidth) : 0.5f,
                   mTexHeight > 0 ? static_cast<float>(m_gravityCenterY) / static_cast<float>(mTexHeight) : 0.5f};
    tex->setFreePivotOffset(pivotOffset);
}

bool GravityCenterTool::ApplyTexture() {
    // The packaged hero pictures, named with or without their extension.
    const auto folder = engine::FileSystem::contentFolder() / "downloads" / "textures" / "heros";
    auto path = folder / (m_textureName + ".png");
    // The downloads keep most pictures without their extension: look before reading, so that
    // the name without one is not reported as a failed read.
    if (!engine::FileSystem::exists(path) && engine::FileSystem::exists(folder / m_textureName))
        path = folder / m_textureName;
    auto bytes = engine::FileSystem::readBytes(path);
    if (!bytes) {
        engine::Log::error("Can not find the file : " + path.string());
        return false;
    }
    auto texture = std::make_shared<engine::Texture2D>(2, 2, engine::TextureFormat::ARGB32, false);
    if (!texture->loadImage(*bytes)) return false;
    TextureLoaded(std::move(texture));
    return true;
}

void GravityCenterTool::TextureLoaded(std::shared_ptr<engine::Texture2D> tex) {
    ui::UITextureFreePivot* widgetTex = widget();
    if (widgetTex == nullptr || !tex) return;
    if (auto previous = std::dynamic_pointer_cast<engine::Texture2D>(widgetTex->mainTexture()))
        assets::TextureLoader::Unload(previous);
    mTexWidth = tex->width();
    mTexHeight = tex->height();
    widgetTex->setMainTexture(std::move(tex));
    if (m_gravityCenterX != -1) {
        m_gravityCenterX = mTexWidth / 2;
        OnUpdate();
    }
    if (m_gravityCenterY != -1) {
        m_gravityCenterY = mTexHeight / 2;
        OnUpdate();
    }
}

void DynamicAtlasTester::update() {
    // The shared atlas is made on the first key, not by merely opening the scene.
    engine::Input& input = engine::Input::current();
    if (input.getKeyDown("k")) {
        engine::Rect uv;
        const bool added = assets::DynamicAtlas::Instance().IncreaseRef("14.png", uv);
        engine::Log::error(added ? "ao, suceess" : "ao ,failed");
    } else if (input.getKeyDown("l")) {
        assets::DynamicAtlas& atlas = assets::DynamicAtlas::Instance();
        std::vector<std::string> sprites;
        for (int i = 1; i <= 12; ++i) sprites.push_back(std::to_string(i) + ".png");
        std::vector<engine::Rect> uvs;
        atlas.BatchIncreaseRef(uvs, sprites);
    }
}

}  // namespace debug

// The last pivot goes back to the middle with the rest of the process's state.
namespace {
[[maybe_unused]] const bool kFiledPivotOffset = engine::services().onReset(
    "debug::GravityCenterTool pivot", [] { debug::GravityCenterTool::pivotOffset = {0.5f, 0.5f}; });
}  // namespace
