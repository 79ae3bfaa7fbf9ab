// The icon atlas: small square pictures (item icons, hero avatars, downloaded photos) packed on
// demand into one shared 1024² render texture of 121 slots, so every icon draws with one of two
// shared materials and its own uv rectangle. A get answers at once and holds one reference; the
// picture is drawn into its slot when its load arrives. Released icons stay drawn and findable
// until a new picture needs their slot.
#pragma once

#include "assets/layer_services.h"
#include "core/msg_manager.h"
#include "core/singleton.h"
#include "engine/math.h"
#include "engine/object.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class GameObject;
class Material;
class RenderTexture;
class Texture2D;
}  // namespace engine

namespace assets {

class IconAtlas final : public core::Singleton<IconAtlas>, public core::IMsgHandler {
public:
    static constexpr int ICON_SIZE = 92;
    static constexpr int MARGIN = 1;
    static constexpr int RENDERTEXTURE_WIDTH = 1024;
    static constexpr int RENDERTEXTURE_HEIGHT = 1024;
    static constexpr int kPitch = ICON_SIZE + MARGIN;

    class IconData {
    public:
        static std::shared_ptr<IconData> create(std::string path, bool isLocal, int x, int y,
                                                engine::Rect uv);
        void destroy();
        IconData& retain() {
            ++mRefCount;
            return *this;
        }
        bool release() { return --mRefCount > 0; }
        const std::string& path() const { return mPath; }
        void path(std::string p) { mPath = std::move(p); }
        bool isLocal() const { return mIsLocal; }
        int x() const { return mX; }
        int y() const { return mY; }
        engine::Rect uv() const { return mUV; }
        int refCount() const { return mRefCount; }
        // Free records waiting for reuse (tests, inspection).
        static size_t pooled();

    private:
        std::string mPath;
        bool mIsLocal = true;
        int mX = 0, mY = 0;
        engine::Rect mUV;
        int mRefCount = 0;
    };

    // The hero picture table's icon name of a hero resource id, or none. The hero tables live
    // above this module, so the game installs the lookup; without one no hero has an avatar.
    using HeroIconLookup = std::function<std::optional<std::string>(int resId)>;
    static void installHeroIconLookup(HeroIconLookup lookup);

    IconAtlas();
    ~IconAtlas() override;

    bool getItem(const std::string& path, std::shared_ptr<engine::Material>& material,
                 engine::Rect& uv) {
        return get_icon(path, true, material, uv, false);
    }
    bool getItemSaturation(const std::string& path, std::shared_ptr<engine::Material>& material,
                           engine::Rect& uv) {
        return get_icon(path, true, material, uv, true);
    }
    bool getHeroAvatar(int resId, std::shared_ptr<engine::Material>& material, engine::Rect& uv);
    bool getHeroAvatarSaturation(int resId, std::shared_ptr<engine::Material>& material,
                                 engine::Rect& uv);
    bool getOnlinePhoto(const std::string& url, std::shared_ptr<engine::Material>& material,
                        engine::Rect& uv, bool saturation) {
        return get_icon(url, false, material, uv, saturation);
    }
    void release_icon(const std::string& path);
    void releaseItem(const std::string& path) { release_icon(path); }
    void releaseHeroAvatar(int resId);

    void initialize(const std::function<void()>& onFinished) {
        if (onFinished) onFinished();
    }
    void HandleMessage(int32_t msgID, const core::BundlePtr& bundle) override;
    void checkRenderTexture();
    const std::shared_ptr<engine::Texture2D>& clearTexture();

    const std::shared_ptr<engine::RenderTexture>& renderTexture() const { return mRenderTexture; }
    const std::shared_ptr<engine::Material>& material(bool saturation) const {
        return saturation ? mMaterial2 : mMaterial1;
    }
    // The held or idle record of a path (tests, inspection).
    const IconData* find(const std::string& path) const;

    // The storage edge the next instance is made with (the layout stays 1024²); tests use a
    // small one to stay fast. Also drops the current instance.
    static void resetForTests(int storageSize = RENDERTEXTURE_WIDTH);

private:
    bool get_icon(const std::string& path, bool isLocal, std::shared_ptr<engine::Material>& material,
                  engine::Rect& uv, bool saturation);
    bool getNewIconPosition(int& x, int& y);
    void startLoad(const std::shared_ptr<IconData>& record);
    void onImgLoaded(std::shared_ptr<engine::Texture2D> texture,
                     const std::shared_ptr<IconData>& record, const std::string& path);
    void drawInto(const std::shared_ptr<engine::Texture2D>& texture, engine::Rect uv);
    void rebuildRenderTexture();
    void createStorage();
    bool avatarOf(int resId, std::shared_ptr<engine::Material>& material, engine::Rect& uv,
                  bool saturation);

    std::shared_ptr<engine::RenderTexture> mRenderTexture;
    std::shared_ptr<engine::Texture2D> mClearTexture;
    std::shared_ptr<engine::Material> mBlitMaterial;
    int mMaterialParamId = 0;
    std::shared_ptr<engine::Material> mMaterial1;
    std::shared_ptr<engine::Material> mMaterial2;
    std::unordered_map<std::string, std::shared_ptr<IconData>> mCurrentIcons;
    // Idle records in the order they became idle, so the slot taken when full is predictable.
    std::vector<std::shared_ptr<IconData>> mUnusedIcons;
    float mWidthDiv = 1.0f / RENDERTEXTURE_WIDTH;
    float mHeightDiv = 1.0f / RENDERTEXTURE_HEIGHT;
    float mSizeX = static_cast<float>(ICON_SIZE) / RENDERTEXTURE_WIDTH;
    float mSizeY = static_cast<float>(ICON_SIZE) / RENDERTEXTURE_HEIGHT;
    int mCurX = 0;
    int mCurY = 0;
    engine::Ref<engine::GameObject> mChecker;
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

}  // namespace assets
