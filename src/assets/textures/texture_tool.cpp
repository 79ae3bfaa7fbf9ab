/*
 * Carries pictures from cameras into render textures, from there into ordinary textures, and from
 * those into PNG files. ScreenShot makes one target with CreateRenderTexture and has CameraRender
 * draw the eligible cameras into it one after another; readBack then does the copying for both
 * conversion methods. The active render texture is shared state: readBack and CreateRenderTexture
 * put back the one they found, while CaptureCamera ends with none active.
 */
#include "assets/textures/texture_tool.h"

#include "assets/atlas/color_buffer.h"
#include "engine/device.h"
#include "engine/filesystem.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"

#include <cmath>
#include <filesystem>

namespace assets {

namespace {
// Copies the render texture's whole area into a new texture of the format, leaving the active
// render texture as it was.
std::shared_ptr<engine::Texture2D> readBack(const std::shared_ptr<engine::RenderTexture>& rt,
                                            engine::TextureFormat format, bool applyPixels) {
    // A null source gives a null result, which both conversion methods hand on to their callers.
    if (!rt) return nullptr;
    engine::RenderTexture* previous = engine::RenderTexture::active();
    // readPixels is given no source: it reads from the active render texture, so the switch has to
    // come before it.
    engine::RenderTexture::setActive(rt.get());
    auto out = std::make_shared<engine::Texture2D>(rt->width(), rt->height(), format, false);
    out->readPixels(engine::Rect(0, 0, float(rt->width()), float(rt->height())), 0, 0);
    if (applyPixels) out->apply();
    engine::RenderTexture::setActive(previous);
    return out;
}
}  // namespace

engine::RenderTextureFormat TextureTool::GetRenderTextureFormat() {
    const int memory = engine::Device::systemMemoryMB() + engine::Device::graphicsMemoryMB();
    return memory < 513 ? engine::RenderTextureFormat::ARGB4444 : engine::RenderTextureFormat::ARGB32;
}

std::shared_ptr<engine::RenderTexture> TextureTool::CreateRenderTexture(int width, int height,
                                                                        int depth) {
    auto rt = std::make_shared<engine::RenderTexture>(width, height, depth, GetRenderTextureFormat());
    rt->create();
    rt->discardContents(false, true);
    // The target is cleared by drawing a small cleared texture over it. The active render texture
    // is noted before the blit and put back after it, so creating a target does not redirect the
    // caller's later reads.
    std::shared_ptr<engine::Texture2D> clear = ColorBuffer::CreateClearedTexture2D(32);
    engine::RenderTexture* previous = engine::RenderTexture::active();
    engine::Graphics::blit(clear, rt.get());
    engine::RenderTexture::setActive(previous);
    clear->destroy();
    return rt;
}

void TextureTool::CameraRender(engine::Camera& camera,
                               const std::shared_ptr<engine::RenderTexture>& texture) {
    std::shared_ptr<engine::RenderTexture> previousTarget = camera.targetTexture();
    const bool wasEnabled = camera.enabled();
    camera.setTargetTexture(texture);
    // A disabled camera is switched on for this one render, then gets its old state back.
    if (!wasEnabled) camera.setEnabled(true);
    camera.render();
    camera.setEnabled(wasEnabled);
    camera.setTargetTexture(previousTarget);
}

std::shared_ptr<engine::RenderTexture> TextureTool::ScreenShot() {
    engine::Camera* main = engine::Camera::main();
    if (!main) {
        engine::Log::warning("ScreenShot: there is no main camera");
        return nullptr;
    }
    std::shared_ptr<engine::RenderTexture> rt =
        CreateRenderTexture(main->pixelWidth(), main->pixelHeight(), 16);
    // The cameras draw into the same texture, so a later one lands on top of an earlier one.
    // Cameras with a target of their own are left out, since their picture is not meant for the
    // screen.
    for (engine::Camera* camera : engine::Camera::allCameras())
        if (camera->enabled() && !camera->targetTexture()) CameraRender(*camera, rt);
    return rt;
}

std::shared_ptr<engine::Texture2D> TextureTool::ConvertRenderTextureToTexture2D(
    const std::shared_ptr<engine::RenderTexture>& texture, engine::TextureFormat format) {
    return readBack(texture, format, true);
}

bool TextureTool::WriteTexture2DToDisk(const engine::Texture2D* texture, const std::string& path) {
    if (!texture) return false;
    const std::vector<uint8_t> png = texture->encodeToPNG();
    if (png.empty()) return false;  // the encoder said why
    const std::filesystem::path file(path);
    // A bare file name has no parent path, so there is no folder to check.
    if (file.has_parent_path() && !engine::FileSystem::isDirectory(file.parent_path())) {
        engine::Log::errorf("Could not find a part of the path '{}'", path);
        return false;
    }
    // The write replaces the file in one step, so a failed write keeps the old picture.
    return engine::FileSystem::writeBytes(file, png);
}

std::shared_ptr<engine::Texture2D> RenderTextureUtil::CaptureCamera(engine::Camera& camera,
                                                                    engine::Rect rect) {
    // nearbyint rounds halves to the even number in the default rounding mode: 100.5 gives 100 and
    // 101.5 gives 102.
    const int w = static_cast<int>(std::nearbyint(rect.width));
    const int h = static_cast<int>(std::nearbyint(rect.height));
    auto rt = std::make_shared<engine::RenderTexture>(w, h, 0);
    camera.setTargetTexture(rt);
    camera.render();
    engine::RenderTexture::setActive(rt.get());
    auto out = std::make_shared<engine::Texture2D>(w, h, engine::TextureFormat::BGRA32, false);
    out->readPixels(rect, 0, 0);
    // The camera and the active slot let go of the render texture before it is destroyed, so
    // neither is left pointing at it.
    camera.setTargetTexture(nullptr);
    engine::RenderTexture::setActive(nullptr);
    rt->destroy();
    return out;
}

std::shared_ptr<engine::Texture2D> RenderTextureUtil::GetRenderTexturePixels(
    const std::shared_ptr<engine::RenderTexture>& texture) {
    return readBack(texture, engine::TextureFormat::ARGB32, false);
}

}  // namespace assets
