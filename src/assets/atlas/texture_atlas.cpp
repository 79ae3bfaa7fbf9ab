/*
 * Packs pictures into one page texture by copying their colours on the processor, and hands
 * callers a shared material with the picture's rectangle. A request by path is either answered at
 * once from the placed rectangles, joined to a load already under way, or queued with the loader.
 * The loaded picture then goes through the shared colour buffer, gets a cell, is copied into the
 * page and is unloaded, after which the waiting handlers run. The page and both materials are made
 * at the first placement and live until `clear()`, which also outdates the loads still under way.
 */
#include "assets/atlas/texture_atlas.h"

#include "assets/atlas/color_buffer.h"
#include "assets/atlas/image_processing.h"
#include "assets/textures/texture_loader.h"
#include "engine/log.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/safe_call.h"

#include <span>
#include <stdexcept>

namespace assets {

// Loader callbacks hold only a weak pointer to this flag, so one that runs later finds it expired
// or false and does not touch the atlas.
TextureAtlas::~TextureAtlas() {
    *m_alive = false;
}

// Returns null until a first picture has been placed, so a handler told of a failed picture can
// receive a null material.
const std::shared_ptr<engine::Material>& TextureAtlas::materialFor(eShaderType type) const {
    return type == eShaderType::Transparent ? mMaterial1 : mMaterial2;
}

// The page has no field of its own: it is reached through the first material, and is null before
// the first placement and after `clear()`.
std::shared_ptr<engine::Texture2D> TextureAtlas::texture() const {
    return mMaterial1 ? std::dynamic_pointer_cast<engine::Texture2D>(mMaterial1->mainTexture())
                      : nullptr;
}

void TextureAtlas::getTexture(const std::string& path, Texture2DLoadedHandler handler, int width,
                              int height) {
    std::optional<LoadedHandler> wrapped;
    // An empty handler stays `nullopt`; the picture is still loaded and placed, which lets a
    // caller fill the atlas ahead of use.
    if (handler) wrapped = LoadedHandler{std::move(handler), eShaderType::Transparent};
    gettexture(path, std::move(wrapped), width, height);
}

void TextureAtlas::getUITexture(const std::string& path, Texture2DLoadedHandler handler,
                                int width, int height) {
    std::optional<LoadedHandler> wrapped;
    if (handler) wrapped = LoadedHandler{std::move(handler), eShaderType::TransparentColored};
    gettexture(path, std::move(wrapped), width, height);
}

void TextureAtlas::gettexture(const std::string& path, std::optional<LoadedHandler> handler,
                              int width, int height) {
    const LoadTextureParam param{path, width, height};
    const std::string key = param.key();
    // An entry in `mHandlers`, even with an empty list, means that a load for the key is under
    // way, so a second request never queues a second load.
    if (auto waiting = mHandlers.find(key); waiting != mHandlers.end()) {
        if (handler) waiting->second.push_back(std::move(*handler));
        return;
    }
    if (auto placed = mHashTexture.find(key); placed != mHashTexture.end()) {
        if (handler) {
            // Copied because the handler may call `clear()`, which would destroy the map entry.
            const engine::Rect uv = placed->second;
            engine::safeCall("texture atlas handler of " + key,
                             [&] { handler->handler(materialFor(handler->type), uv); });
        }
        return;
    }
    // The entry must exist before the load is queued, since `onTexture2DLoaded` looks there for
    // whom to answer.
    std::vector<LoadedHandler>& list = mHandlers[key];
    if (handler) list.push_back(std::move(*handler));
    std::weak_ptr<bool> alive = m_alive;
    const uint64_t generation = m_generation;
    TextureLoader::LoadQueue<LoadTextureParam>(
        path,
        [this, alive, generation](std::shared_ptr<engine::Texture2D> texture,
                                  LoadTextureParam p) {
            const auto live = alive.lock();
            if (live && *live) {
                onTexture2DLoaded(std::move(texture), p, generation);
            } else if (texture) {
                // With the atlas gone, the callback is the last one to hold the loaded texture and
                // has to give it back itself.
                TextureLoader::Unload(texture);
            }
        },
        param, false, true);
}

void TextureAtlas::onTexture2DLoaded(std::shared_ptr<engine::Texture2D> texture,
                                     const LoadTextureParam& param, uint64_t generation) {
    // Without this test a load queued at generation 0 and arriving after a clear (generation 1)
    // could answer handlers newly waiting under the same key.
    if (generation != m_generation) {
        // Asked before a clear: nobody waits for it any more.
        if (texture) TextureLoader::Unload(texture);
        return;
    }
    const std::string key = param.key();
    // A failed picture answers an empty rectangle, so that it shows nothing of the atlas.
    engine::Rect uv;
    if (!texture) {
        engine::Log::warning("tex not found...   path : " + param.path);
    } else {
        std::shared_ptr<engine::Material> mat1, mat2;
        engine::safeCall("texture atlas picture " + key, [&] {
            // A picture already of the asked size skips the scaling and is copied as it is.
            if (!param.resize() ||
                (texture->width() == param.width && texture->height() == param.height)) {
                uv = addTexture2D(texture, key, mat1, mat2, true);
            } else {
                // The scaled colours lie in the shared buffer, so they must be copied into the
                // page before anything else fills it.
                ColorBuffer& pixels = ImageScaler::ScaleImageBilinear(
                    *texture, 0, 0, texture->width(), texture->height(), param.width,
                    param.height);
                uv = addTexture2D(pixels, param.width, param.height, key, mat1, mat2, true);
            }
        });
        // The page holds its own copy by now. A refused picture is unloaded too, and as it has no
        // entry in `mHashTexture`, the next request loads it again.
        TextureLoader::Unload(texture);
    }
    auto waiting = mHandlers.find(key);
    if (waiting == mHandlers.end()) return;
    // The list is taken out and its entry erased before any handler runs, so a handler may ask for
    // the same key again without changing the list being walked.
    std::vector<LoadedHandler> handlers = std::move(waiting->second);
    mHandlers.erase(waiting);
    for (LoadedHandler& h : handlers) {
        engine::safeCall("texture atlas handler of " + key,
                         [&] { h.handler(materialFor(h.type), uv); });
    }
}

engine::Rect TextureAtlas::AddTexture2D(const std::shared_ptr<engine::Texture2D>& texture,
                                        bool apply) {
    // The name alone decides: a second texture with a name already placed gets the first one's
    // rectangle, and its pixels are not copied.
    if (auto placed = mHashTexture.find(texture->name()); placed != mHashTexture.end()) {
        return placed->second;
    }
    std::shared_ptr<engine::Material> mat1, mat2;
    return addTexture2D(texture, texture->name(), mat1, mat2, apply);
}

engine::Rect TextureAtlas::addTexture2D(const std::shared_ptr<engine::Texture2D>& texture,
                                        const std::string& key,
                                        std::shared_ptr<engine::Material>& mat1,
                                        std::shared_ptr<engine::Material>& mat2, bool apply) {
    ColorBuffer& pixels = ColorBuffer::GetTexture2DPixels(*texture);
    return addTexture2D(pixels, texture->width(), texture->height(), key, mat1, mat2, apply);
}

// Gives each picture a whole square cell, 256 or 512 wide, however little of it is used: 256 x 256
// takes a small cell, 257 x 10 a large one. The two kinds start in opposite corners and grow
// towards each other.
std::optional<AtlasCell> TextureAtlas::CheckTexture(int width, int hight) {
    if (width > textureMaxSize || hight > textureMaxSize) return std::nullopt;
    AtlasCell cell;
    int nextMax[2] = {MaxPosition[0], MaxPosition[1]};
    int nextNormal[2] = {normalPosition[0], normalPosition[1]};
    if (width > textureNormalSize || hight > textureNormalSize) {
        cell = {MaxPosition[0], MaxPosition[1], textureMaxSize};
        nextMax[0] += textureMaxSize;
        // Large cells start at x = 0, 512, 1024 and 1536; the next would be 2048, so the row ends
        // and y grows by 512.
        if (nextMax[0] > atlas_size - textureMaxSize) {
            nextMax[0] = 0;
            nextMax[1] += textureMaxSize;
        }
    } else {
        cell = {normalPosition[0], normalPosition[1], textureNormalSize};
        nextNormal[0] -= textureNormalSize;
        // Small cells run from x = 1792 down to 0, eight to a row; then x returns to 1792 and y
        // drops from 1792 to 1536.
        if (nextNormal[0] < 0) {
            nextNormal[0] = atlas_size - textureNormalSize;
            nextNormal[1] -= textureNormalSize;
        }
    }
    // The page is full when the cell leaves it or meets a placed cell; the cursors stay.
    if (!m_page.fits(cell)) return std::nullopt;
    m_page.add(cell);
    MaxPosition[0] = nextMax[0];
    MaxPosition[1] = nextMax[1];
    normalPosition[0] = nextNormal[0];
    normalPosition[1] = nextNormal[1];
    return cell;
}

engine::Rect TextureAtlas::addTexture2D(ColorBuffer& pixels, int w, int h, const std::string& key,
                                        std::shared_ptr<engine::Material>& mat1,
                                        std::shared_ptr<engine::Material>& mat2, bool apply) {
    // Only sizes beyond the page throw. A width of 600 passes here, is refused by `CheckTexture`
    // and yields an empty rectangle.
    if (w > atlas_size || h > atlas_size) throw std::invalid_argument("image too large");
    const std::optional<AtlasCell> cell = CheckTexture(w, h);
    if (!cell) {
        engine::Log::warning("image size out of range");
        return {};
    }
    // Comes after the cell is granted, so a refused picture creates nothing. Both materials show
    // the same page, so one copy serves both.
    if (!mMaterial1 || !mMaterial2) {
        std::shared_ptr<engine::Texture2D> page = ColorBuffer::CreateClearedTexture2D(atlas_size);
        page->setName(kTextureName);
        page->setWrapMode(engine::TextureWrapMode::Clamp);
        page->setFilterMode(engine::FilterMode::Bilinear);
        mMaterial1 = std::make_shared<engine::Material>(engine::Shader::find("Unlit/Transparent"));
        mMaterial2 =
            std::make_shared<engine::Material>(engine::Shader::find("Unlit/Transparent Colored"));
        mMaterial1->setMainTexture(page);
        mMaterial2->setMainTexture(page);
    }
    std::shared_ptr<engine::Texture2D> page = texture();
    // The count test keeps the span from reaching past the buffer; `w * h` is at most 512 * 512
    // here.
    if (page && pixels.Count() >= w * h) {
        page->setPixels(cell->x, cell->y, w, h,
                        std::span<const engine::Color>(pixels.data(), static_cast<size_t>(w * h)));
        // A caller placing several pictures can pass false and apply with the last one.
        if (apply) page->apply(false);
    }
    // The rectangle covers the picture, not its cell: 300 x 100 placed at (512, 0) gives x 0.25, y
    // 0, width about 0.146 and height about 0.049.
    const engine::Rect uv(static_cast<float>(cell->x) * uv_divisor,
                          static_cast<float>(cell->y) * uv_divisor,
                          static_cast<float>(w) * uv_divisor, static_cast<float>(h) * uv_divisor);
    mat1 = mMaterial1;
    mat2 = mMaterial2;
    // The key is not looked up first, so repeating one spends another cell and replaces the
    // rectangle.
    mHashTexture[key] = uv;
    return uv;
}

// Waiting handlers are dropped without being called, and rectangles handed out earlier no longer
// describe the atlas.
void TextureAtlas::clear() {
    mHandlers.clear();
    mHashTexture.clear();
    // Must come before the materials are reset, because `texture()` finds the page through the
    // first one.
    if (std::shared_ptr<engine::Texture2D> page = texture()) page->destroy();
    if (mMaterial1) mMaterial1->destroy();
    if (mMaterial2) mMaterial2->destroy();
    mMaterial1.reset();
    mMaterial2.reset();
    // The cursors and `m_page` are reset together: old cells left in the page would make the
    // restarted cursors meet them and be refused.
    normalPosition[0] = normalPosition[1] = atlas_size - textureNormalSize;
    MaxPosition[0] = MaxPosition[1] = 0;
    m_page.clear();
    ++m_generation;
}

}  // namespace assets
