// Rendering cameras into render textures, copying render textures into ordinary textures and
// writing textures as PNG files, for share pictures and portraits. What these return belongs
// to the caller, which destroys it.
#pragma once

#include "engine/math.h"
#include "engine/render/texture.h"

#include <memory>
#include <string>

namespace engine {
class Camera;
class RenderTexture;
}  // namespace engine

namespace assets {

class TextureTool {
public:
    // 16-bit ARGB4444 on devices with less than 513 MB of system and graphics memory together,
    // else ARGB32.
    static engine::RenderTextureFormat GetRenderTextureFormat();
    // Created on the device and cleared to transparent.
    static std::shared_ptr<engine::RenderTexture> CreateRenderTexture(int width, int height,
                                                                      int depth);
    // Renders the camera once into the texture, restoring its target and enabled state.
    static void CameraRender(engine::Camera& camera,
                             const std::shared_ptr<engine::RenderTexture>& texture);
    // Every enabled camera that has no target of its own, in the engine's camera order.
    static std::shared_ptr<engine::RenderTexture> ScreenShot();
    static std::shared_ptr<engine::Texture2D> ConvertRenderTextureToTexture2D(
        const std::shared_ptr<engine::RenderTexture>& texture, engine::TextureFormat format);
    // PNG bytes replacing any file at the path; false with an error line when the texture is
    // null or unreadable, its folder is missing, or the write fails.
    static bool WriteTexture2DToDisk(const engine::Texture2D* texture, const std::string& path);
};

class RenderTextureUtil {
public:
    // The camera's picture in the rectangle as a BGRA32 texture, pixels not yet applied.
    static std::shared_ptr<engine::Texture2D> CaptureCamera(engine::Camera& camera,
                                                            engine::Rect rect);
    // The render texture's pixels as an ARGB32 texture, not yet applied.
    static std::shared_ptr<engine::Texture2D> GetRenderTexturePixels(
        const std::shared_ptr<engine::RenderTexture>& texture);
};

// A camera placement of the scene input: where to move the camera, and where back to.
struct TransformInfo {
    engine::Vec3 _targetPos;
    engine::Vec3 _targetRot;
    engine::Vec3 _originPos;
    engine::Vec3 _originRot;
};

}  // namespace assets
