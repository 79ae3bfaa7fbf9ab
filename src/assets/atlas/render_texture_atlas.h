// `RenderTextureAtlas` packs pictures and short text labels into one render texture by drawing
// them with a private camera, so that the 3D battle cards and merged card meshes draw from one
// texture with two shared materials. Cells are placed in a layout (1536 square by default)
// independent of the texture's pixel size; large cells fill rows from the lower-left, small
// cells come in vertical pairs from the upper-right, bands downward. A cell that would leave the
// layout or overlap a placed one is refused: pictures never overwrite each other.
#pragma once

#include "assets/atlas/atlas_page.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/render/texture.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Camera;
class Material;
class RenderTexture;
}  // namespace engine

namespace gui {
class UILabel;
}

namespace assets {

class Image3D;

class RenderTextureAtlas final : public engine::Behaviour {
public:
    // Named as the atlas code's users name them.
    static constexpr int min_texture_size = 16;
    static constexpr int max_texture_size = 20000;
    static constexpr int default_mask = 30;
    static constexpr float canvas_z = 10;
    static constexpr int border = 0;
    static constexpr int atlas_calc_size = 1536;
    static constexpr int texture_normal_size = 256;
    static constexpr int texture_max_size = 512;
    static constexpr int texture_label_size = 256;
    static constexpr float texture_label_border = 0.001f;
    static constexpr const char* kObjectName = "RenderTextureAtlas";
    static constexpr const char* kLabelTemplate = "UILabelPrefab";

    enum class eShaderType { TransparentColored = 0, Transparent = 1 };
    using TextureLoadedHandler =
        std::function<void(const std::shared_ptr<engine::Material>&, engine::Rect)>;
    struct LoadedHandler {
        TextureLoadedHandler handler;
        eShaderType type = eShaderType::TransparentColored;
    };
    using LoadTextureParam = AtlasLoadTextureParam;
    // A placed picture, reserved label cell or placed label. Labels keep their text and
    // colour here, so that a label whose text holds "_" is redrawn as it was.
    struct TextureData {
        std::string path;
        std::shared_ptr<engine::Texture> texture;
        engine::Rect uv;
        int width = -1;
        int height = -1;
        std::string labelText;
        int labelColor = 0;
        bool labelCell = false;  // a reserved label cell, not a picture
    };

    // Made on first use on a persistent root object.
    static RenderTextureAtlas* Instance();
    static RenderTextureAtlas* existing();
    static void ClearInstance();
    void clear();

    static int getAtlasSize();
    static engine::RenderTextureFormat getAtlasFormat();
    // Throws std::invalid_argument "invalid size or mask" for a layout size out of bounds.
    RenderTextureAtlas* init(int width, int height, int calcW, int calcH,
                             engine::RenderTextureFormat format, int layer);

    // Pictures by path, answered with the plain material (getTexture) or the coloured one
    // (getUITexture); width and height -1 draw the picture at its own size.
    void getTexture(const std::string& path, TextureLoadedHandler handler, int width = -1,
                    int height = -1);
    void getUITexture(const std::string& path, TextureLoadedHandler handler, int width = -1,
                      int height = -1);
    // A loaded picture, placed at once; (0, 0, 0, 0) when refused. Throws std::invalid_argument
    // "image too large" for a size beyond the layout.
    engine::Rect addTexture(const std::shared_ptr<engine::Texture>& texture);
    engine::Rect addTexture(const std::shared_ptr<engine::Texture>& texture, int width,
                            int height);
    // A label in a quality colour, drawn on the second frame step after it was asked.
    void getLabelTexture(const std::string& label, int color, TextureLoadedHandler handler);

    bool isInited() const { return mInited; }
    const std::shared_ptr<engine::RenderTexture>& renderTexture() const { return mRenderTexture; }
    const std::shared_ptr<engine::Material>& material1() const { return mMaterial1; }
    const std::shared_ptr<engine::Material>& material2() const { return mMaterial2; }
    engine::Camera* camera() const { return mCamera.get(); }
    // How often a picture was drawn into the texture.
    int pictureDraws() const { return m_pictureDraws; }
    const std::map<std::string, TextureData>& placedTextures() const { return mHashTexture; }
    const std::map<std::string, TextureData>& placedLabels() const { return mLabelTexture; }
    size_t waitingLabels() const { return mMarkDatas.size(); }

    void update() override;
    void onApplicationPause(bool paused) override;
    void onDestroy() override;

private:
    struct RenderingLabel {
        std::string key;
        engine::Ref<engine::GameObject> label;
        engine::Rect uv;
    };
    void ensureInited();
    void createStorage();
    void gettexture(const std::string& path, std::optional<LoadedHandler> handler, int width,
                    int height, bool reload);
    void onTexture2DLoaded(std::shared_ptr<engine::Texture2D> texture,
                           const LoadTextureParam& param, uint64_t generation);
    engine::Rect add_texture(const std::shared_ptr<engine::Texture>& texture,
                             const std::string& path, const std::string& key, int w, int h,
                             bool resized);
    std::optional<AtlasCell> checkTexture(int width, int hight);
    engine::Rect add_label_texture(const std::string& label, int color, const std::string& key);
    std::optional<engine::Vec2> getLabelTexturePos();
    std::optional<engine::Vec2> setLabelTexture(const std::string& name);
    void renderLabel();
    void answer(const std::string& key, engine::Rect uv);
    const std::shared_ptr<engine::Material>& materialFor(eShaderType type) const;
    void redrawAll();

    bool mInited = false;
    int mWidth = -1;
    int mHeight = -1;
    int mLayer = default_mask;
    bool mDownward = false;
    engine::Ref<engine::GameObject> mCanvas;
    engine::Ref<engine::Camera> mCamera;
    std::shared_ptr<engine::RenderTexture> mRenderTexture;
    engine::Ref<Image3D> mImage3D;
    engine::Ref<gui::UILabel> mUILabel;
    int mHalfWidth = 0;
    int mHalfHight = 0;
    int mLabelTextureMaxH = 1;
    int mLabelTextureIndex = 1;
    bool mMarkChange = false;
    bool mMarkWaitFrame = false;
    std::vector<RenderingLabel> mMarkDatas;
    int mNormalPosition[2] = {0, 0};
    int mMaxPosition[2] = {0, 0};
    float mUdivisor = 0;
    float mVdivisor = 0;
    std::map<std::string, std::vector<LoadedHandler>> mHandlers;
    std::map<std::string, TextureData> mHashTexture;
    std::map<std::string, TextureData> mLabelTexture;
    std::shared_ptr<engine::Material> mMaterial1;
    std::shared_ptr<engine::Material> mMaterial2;
    // Cells placed since the last clear, to refuse overlaps.
    AtlasPage m_page{atlas_calc_size, atlas_calc_size};
    // Loads asked before a clear are dropped when they arrive.
    uint64_t m_generation = 0;
    int m_pictureDraws = 0;
};

}  // namespace assets
