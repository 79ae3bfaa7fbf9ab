// `TextureAtlas`, the processor-side twin of the render-texture atlas: packs pictures into one
// readable 2048-pixel texture by copying their pixels through the shared colour buffer (scaled
// bilinearly first when a size is asked), and answers with one of two shared materials and the
// picture's rectangle. Cells that would leave the page or meet a placed one are refused.
#pragma once

#include "assets/atlas/atlas_page.h"
#include "assets/layer_services.h"
#include "core/singleton.h"
#include "engine/math.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Material;
class Texture2D;
}  // namespace engine

namespace assets {

class ColorBuffer;

class TextureAtlas : public core::Singleton<TextureAtlas> {
public:
    // Named as the atlas code's users name them.
    static constexpr int atlas_size = 2048;
    static constexpr int border = 0;
    static constexpr int textureNormalSize = 256;
    static constexpr int textureMaxSize = 512;
    static constexpr const char* kTextureName = "texture_atlas";

    ~TextureAtlas();

    enum class eShaderType { TransparentColored = 0, Transparent = 1 };
    using Texture2DLoadedHandler =
        std::function<void(const std::shared_ptr<engine::Material>&, engine::Rect)>;
    struct LoadedHandler {
        Texture2DLoadedHandler handler;
        eShaderType type = eShaderType::TransparentColored;
    };
    using LoadTextureParam = AtlasLoadTextureParam;

    void getTexture(const std::string& path, Texture2DLoadedHandler handler, int width = -1,
                    int height = -1);
    void getUITexture(const std::string& path, Texture2DLoadedHandler handler, int width = -1,
                      int height = -1);
    // A handed-over texture, found again by its name.
    engine::Rect AddTexture2D(const std::shared_ptr<engine::Texture2D>& texture, bool apply);
    // The whole texture's pixels; (0, 0, 0, 0) and no materials when refused. Throws
    // std::invalid_argument "image too large" beyond the page.
    engine::Rect addTexture2D(const std::shared_ptr<engine::Texture2D>& texture,
                              const std::string& key, std::shared_ptr<engine::Material>& mat1,
                              std::shared_ptr<engine::Material>& mat2, bool apply);
    // The first w x h colours of the shared colour buffer.
    engine::Rect addTexture2D(ColorBuffer& pixels, int w, int h, const std::string& key,
                              std::shared_ptr<engine::Material>& mat1,
                              std::shared_ptr<engine::Material>& mat2, bool apply);
    void clear();

    const std::shared_ptr<engine::Material>& material1() const { return mMaterial1; }
    const std::shared_ptr<engine::Material>& material2() const { return mMaterial2; }
    std::shared_ptr<engine::Texture2D> texture() const;
    size_t placedCount() const { return mHashTexture.size(); }

private:
    void gettexture(const std::string& path, std::optional<LoadedHandler> handler, int width,
                    int height);
    void onTexture2DLoaded(std::shared_ptr<engine::Texture2D> texture,
                           const LoadTextureParam& param, uint64_t generation);
    std::optional<AtlasCell> CheckTexture(int width, int hight);
    const std::shared_ptr<engine::Material>& materialFor(eShaderType type) const;

    std::map<std::string, std::vector<LoadedHandler>> mHandlers;
    std::map<std::string, engine::Rect> mHashTexture;
    std::shared_ptr<engine::Material> mMaterial1;
    std::shared_ptr<engine::Material> mMaterial2;
    int normalPosition[2] = {atlas_size - textureNormalSize, atlas_size - textureNormalSize};
    int MaxPosition[2] = {0, 0};
    static constexpr float uv_divisor = 1.0f / atlas_size;
    AtlasPage m_page{atlas_size, atlas_size};
    uint64_t m_generation = 0;
    // Keeps the loader's callbacks from reaching a cleared-away instance.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace assets
