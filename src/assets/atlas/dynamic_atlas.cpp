/*
 * Keeps two linked records of the texture's cells: a queue of free ones and a map from sprite name
 * to the cell in use. A request for a name already in the map only raises its count, while a new
 * name takes the front free cell and has the library draw into it. Lowering a count frees nothing
 * by itself; cells return to the queue when ClearUnRefSprites sweeps the map, which the request
 * methods do when space runs short.
 */
#include "assets/atlas/dynamic_atlas.h"

#include "assets/layer_services.h"
#include "engine/filesystem.h"
#include "engine/log.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

#include <algorithm>

namespace assets {

namespace {

// The static binds once, on the first call, to a slot owned by the layer's services, so the lookup
// by name is not repeated.
std::shared_ptr<INativeAtlasLibrary>& librarySlot() {
    static std::shared_ptr<INativeAtlasLibrary>& library =
        assets::services().own<std::shared_ptr<INativeAtlasLibrary>>(
            "assets::DynamicAtlas native library");
    return library;
}

}  // namespace

void DynamicAtlas::installLibrary(std::shared_ptr<INativeAtlasLibrary> library) {
    librarySlot() = std::move(library);
}

DynamicAtlas::DynamicAtlas() : m_library(librarySlot()) {
    // The path has to be set before Init, which passes it to the library. Init's result is dropped
    // here, so a failed creation shows up later as an empty free queue.
    m_DataPath = (engine::FileSystem::dataFolder() / "StreamingAssets" / "atlas_data").string();
    Init();
}

// Flips a cell from lower-left to top-left origin. The bottom row has y 0 and top 90, so it
// becomes y 934 with height 90.
engine::Rect DynamicAtlas::nativeRect(const engine::Rect& cell, float top) {
    // The library measures y down from the texture's top edge.
    return {cell.x, static_cast<float>(m_Height) - top, cell.width, top - cell.y};
}

bool DynamicAtlas::Init() {
    m_TextureId = m_library ? m_library->CreateTexture(m_Width, m_Height, m_DataPath) : 0;
    // Leaving here keeps the free queue empty, so a later IncreaseRef reports a full atlas before
    // it reaches m_library, which may be null.
    if (m_TextureId == 0) {
        engine::Log::error("Create texture failed");
        return false;
    }
    m_texture = std::make_shared<engine::Texture2D>(m_Width, m_Height, engine::TextureFormat::RGBA32,
                                                    false);
    m_texture->setName("DynamicAtlas");
    m_NormalMaterial = std::make_shared<engine::Material>(engine::Shader::find("hehe"));
    m_NormalMaterial->setMainTexture(m_texture);
    m_GrayMaterial = std::make_shared<engine::Material>(engine::Shader::find("gray"));
    m_GrayMaterial->setMainTexture(m_texture);
    m_FreeRefSprites.clear();
    for (int row = 0; row < m_RowCount; ++row) {
        for (int col = 0; col < m_ColCount; ++col) {
            CRefSprite& cell = m_RefSprite[row][col];
            cell = CRefSprite{};
            cell.m_UV = engine::Rect(static_cast<float>(col * m_SpriteWidth),
                                     static_cast<float>(row * m_SpriteHeight), m_SpriteWidth,
                                     m_SpriteHeight);
            // The queue points into the member array, so the pointers hold as long as the instance
            // does. Cells go out from the lowest row, left to right.
            m_FreeRefSprites.push_back(&cell);
        }
    }
    return true;
}

int DynamicAtlas::refCount(const std::string& spriteName) const {
    auto used = m_UsedSprites.find(spriteName);
    return used == m_UsedSprites.end() ? -1 : used->second->m_RefCount;
}

bool DynamicAtlas::IncreaseRef(const std::string& spriteName, engine::Rect& uv) {
    if (auto used = m_UsedSprites.find(spriteName); used != m_UsedSprites.end()) {
        uv = used->second->m_UV;
        ++used->second->m_RefCount;
        return true;
    }
    if (m_FreeRefSprites.empty()) ClearUnRefSprites();
    if (m_FreeRefSprites.empty()) {
        engine::Log::warning("dynamic atlas is full.........");
        uv = {};
        return false;
    }
    // The cell is only looked at here and popped after the library succeeds, so a failed draw
    // leaves it free for the next request.
    CRefSprite* cell = m_FreeRefSprites.front();
    const int status = m_library->AddSprite(
        m_TextureId, nativeRect(cell->m_UV, cell->m_UV.y + m_SpriteHeight), spriteName);
    if (status != 0) {
        engine::Log::error("Add Sprite Fialed : " + std::to_string(status));
        uv = {};
        return false;
    }
    m_FreeRefSprites.pop_front();
    cell->m_Name = spriteName;
    cell->m_RefCount = 1;
    uv = cell->m_UV;
    m_UsedSprites[spriteName] = cell;
    return true;
}

bool DynamicAtlas::BatchIncreaseRef(std::vector<engine::Rect>& uvs,
                                    const std::vector<std::string>& sprites) {
    if (m_UsedSprites.size() + sprites.size() > static_cast<size_t>(m_SpritCount)) {
        ClearUnRefSprites();
    }
    // Counted after the sweep, which may have dropped names from this very list. A new name listed
    // twice counts twice but takes one cell below, so front() is never called on an empty queue.
    const size_t fresh = static_cast<size_t>(std::count_if(
        sprites.begin(), sprites.end(),
        [this](const std::string& name) { return !m_UsedSprites.contains(name); }));
    if (m_FreeRefSprites.size() < fresh) {
        engine::Log::error("Dynamic Atlas is Full!!!");
        uvs.clear();
        return false;
    }
    uvs.assign(sprites.size(), engine::Rect());
    float xMin = m_Width, yMin = m_Height, xMax = 0, yMax = 0;
    bool anyNew = false;
    for (size_t i = 0; i < sprites.size(); ++i) {
        const std::string& name = sprites[i];
        if (auto used = m_UsedSprites.find(name); used != m_UsedSprites.end()) {
            ++used->second->m_RefCount;
            uvs[i] = used->second->m_UV;
            continue;
        }
        CRefSprite* cell = m_FreeRefSprites.front();
        m_FreeRefSprites.pop_front();
        cell->m_Name = name;
        cell->m_RefCount = 1;
        m_UsedSprites[name] = cell;
        uvs[i] = cell->m_UV;
        // Grows the bounding box over new cells only; sprites that are already drawn do not widen
        // it.
        xMin = std::min(xMin, cell->m_UV.x);
        yMin = std::min(yMin, cell->m_UV.y);
        xMax = std::max(xMax, cell->m_UV.xMax());
        yMax = std::max(yMax, cell->m_UV.yMax());
        anyNew = true;
    }
    if (!anyNew) return true;
    std::vector<std::string> names;
    // The library call takes one rectangle, so every cell inside it needs a name, including older
    // sprites that lie between the new ones. New cells at columns 2 and 4 of row 0 give x from 180
    // to 450, thus columns 2, 3 and 4.
    for (int row = static_cast<int>(yMin) / m_SpriteHeight;
         row < static_cast<int>(yMax) / m_SpriteHeight; ++row) {
        for (int col = static_cast<int>(xMin) / m_SpriteWidth;
             col < static_cast<int>(xMax) / m_SpriteWidth; ++col) {
            names.push_back(m_RefSprite[row][col].m_Name);
        }
    }
    const engine::Rect block(xMin, static_cast<float>(m_Height) - yMax, xMax - xMin, yMax - yMin);
    const int status =
        m_library->BatchAddSprite(m_TextureId, block, m_SpriteWidth, m_SpriteHeight, names);
    if (status != 0) {
        engine::Log::error("Batch Apply Failed : " + std::to_string(status));
        return false;
    }
    return true;
}

bool DynamicAtlas::DecreaseRef(const std::string& spriteName) {
    auto used = m_UsedSprites.find(spriteName);
    if (used == m_UsedSprites.end()) return false;
    --used->second->m_RefCount;
    return true;
}

void DynamicAtlas::ClearUnRefSprites() {
    for (auto it = m_UsedSprites.begin(); it != m_UsedSprites.end();) {
        CRefSprite* cell = it->second;
        // Zero or below counts as unreferenced, since DecreaseRef sets no floor.
        if (cell->m_RefCount > 0) {
            ++it;
            continue;
        }
        cell->m_RefCount = 0;
        cell->m_Name.clear();
        m_FreeRefSprites.push_back(cell);
        it = m_UsedSprites.erase(it);
    }
}

}  // namespace assets
