// `DynamicAtlas`: a grid of 11 x 11 cells of 90 pixels in a 1024-pixel texture that a native
// atlas library creates and draws named sprites into. The atlas decides which cell holds which
// sprite, counts references by sprite name and reclaims unreferenced cells when the grid is full.
// The library sits behind `INativeAtlasLibrary`; without one installed, texture creation fails.
#pragma once

#include "assets/layer_services.h"
#include "core/singleton.h"
#include "engine/math.h"

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Material;
class Texture2D;
}  // namespace engine

namespace assets {

// The native library "shared". Rectangles are in texture pixels with y measured down from the
// top edge; statuses are 0 on success.
class INativeAtlasLibrary {
public:
    virtual ~INativeAtlasLibrary() = default;
    // A texture handle, 0 on failure.
    virtual intptr_t CreateTexture(int width, int height, const std::string& fileName) = 0;
    virtual int AddSprite(intptr_t texId, engine::Rect rect, const std::string& spriteName) = 0;
    // One name a cell of the block, row by row from its lowest row, left to right; "" for a
    // free cell.
    virtual int BatchAddSprite(intptr_t texId, engine::Rect rect, int width, int height,
                               const std::vector<std::string>& spriteNames) = 0;
};

class DynamicAtlas : public core::Singleton<DynamicAtlas> {
public:
    // Named as the atlas code's users name them.
    static constexpr int m_Width = 1024;
    static constexpr int m_Height = 1024;
    static constexpr int m_SpriteWidth = 90;
    static constexpr int m_SpriteHeight = 90;
    static constexpr int m_ColCount = 11;
    static constexpr int m_RowCount = 11;
    static constexpr int m_SpritCount = 121;

    struct CRefSprite {
        std::string m_Name;
        int m_RefCount = 0;
        engine::Rect m_UV;  // texture pixels, origin at the lower-left
    };

    // The library the next instance uses (null: none, so creation fails).
    static void installLibrary(std::shared_ptr<INativeAtlasLibrary> library);

    DynamicAtlas();

    bool Init();
    const std::shared_ptr<engine::Material>& GetNormalMaterial() const { return m_NormalMaterial; }
    const std::shared_ptr<engine::Material>& GetGrayMaterial() const { return m_GrayMaterial; }
    bool IncreaseRef(const std::string& spriteName, engine::Rect& uv);
    bool BatchIncreaseRef(std::vector<engine::Rect>& uvs, const std::vector<std::string>& sprites);
    bool DecreaseRef(const std::string& spriteName);
    void ClearUnRefSprites();

    size_t freeCount() const { return m_FreeRefSprites.size(); }
    int refCount(const std::string& spriteName) const;

private:
    static engine::Rect nativeRect(const engine::Rect& cell, float top);

    std::shared_ptr<INativeAtlasLibrary> m_library;
    std::string m_DataPath;
    intptr_t m_TextureId = 0;
    std::shared_ptr<engine::Texture2D> m_texture;
    std::shared_ptr<engine::Material> m_NormalMaterial;
    std::shared_ptr<engine::Material> m_GrayMaterial;
    std::array<std::array<CRefSprite, m_ColCount>, m_RowCount> m_RefSprite;
    std::deque<CRefSprite*> m_FreeRefSprites;
    std::map<std::string, CRefSprite*> m_UsedSprites;
};

}  // namespace assets
