// Render textures of the rendering stand-in: drawing targets whose pixels live in a processor
// store, which can be lost like the graphics device loses them, plus the pool of temporary
// targets and the blit that copies one texture into another through a material.
#pragma once

#include "engine/render/texture.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Material;

class RenderTexture : public Texture {
public:
    // No storage yet: create() makes it (drawing into the texture makes it too).
    RenderTexture(int width, int height, int depth,
                  RenderTextureFormat format = RenderTextureFormat::ARGB32);
    ~RenderTexture() override;

    int depth() const { return m_depth; }
    RenderTextureFormat format() const { return m_format; }
    // Size, depth and format change only while there is no storage.
    bool setSize(int width, int height);

    // Makes the storage, transparent black; true when it exists afterwards.
    bool create();
    void release();
    bool isCreated() const { return m_created; }
    bool hasStorage() const override { return m_created; }
    // Creates the storage when it is missing, as drawing into the texture does.
    void ensureCreated();

    // The contents become undefined: discarded colour reads opaque magenta, so that code that
    // forgets to clear after discarding shows it.
    void discardContents(bool color = true, bool depth = true);
    // The engine is told that drawing without clearing first is intended (nothing else happens).
    void markRestoreExpected() { ++m_restoreExpectedCount; }

    // Test hook: the graphics device loses the storage, as after the application was paused.
    void loseContents();

    int createCount() const { return m_createCount; }
    int releaseCount() const { return m_releaseCount; }
    int discardCount() const { return m_discardCount; }
    int restoreExpectedCount() const { return m_restoreExpectedCount; }

    // The pixel at (x, y) inside the texture (transparent black without storage).
    Color pixel(int x, int y) const;

    // The target that readPixels reads from. Setting one creates its storage when missing.
    static RenderTexture* active();
    static void setActive(RenderTexture* texture);

    // Temporary targets: a released one of the same size, depth and format is handed out
    // again with its old contents; otherwise a new one is made.
    static std::shared_ptr<RenderTexture> getTemporary(
        int width, int height, int depth = 0,
        RenderTextureFormat format = RenderTextureFormat::Default);
    static void releaseTemporary(const std::shared_ptr<RenderTexture>& texture);
    static int temporaryInUseCount();
    static int temporaryPooledCount();
    // Forgets the pool (fixtures); textures still held stay alive for their holders.
    static void clearTemporaryPool();

protected:
    void onDestroy() override;

private:
    int m_depth;
    RenderTextureFormat m_format;
    bool m_created = false;
    int m_createCount = 0, m_releaseCount = 0, m_discardCount = 0, m_restoreExpectedCount = 0;
};

// One blit as issued, for tests.
struct BlitRecord {
    Ref<Texture> source;
    Ref<RenderTexture> destination;  // empty: the screen
    std::string sourceName, destinationName, materialName, shaderName;
    int pass = -1;
};

class Graphics {
public:
    // Draws the source over the whole destination (null: the screen, which is only recorded),
    // scaled to its size. With a material, the material's "_MainTex" becomes the source and its
    // shader's drawing function (if it has one) draws the pass (-1: every pass); otherwise the
    // source is copied. The destination becomes the active render texture.
    static void blit(const std::shared_ptr<Texture>& source, RenderTexture* destination);
    static void blit(const std::shared_ptr<Texture>& source, RenderTexture* destination,
                     Material* material, int pass = -1);
    static void blit(const std::shared_ptr<Texture>& source, RenderTexture* destination, Vec2 scale,
                     Vec2 offset);

    static const std::vector<BlitRecord>& blits();
    static void clearBlits();

    // The plain scaled copy: each destination pixel samples the source at its centre (bilinear
    // unless the source filters by point), uv = centre × scale + offset.
    static void copyScaled(const Texture& source, RenderTexture& destination, Vec2 scale = {1, 1},
                           Vec2 offset = {0, 0});
};

}  // namespace engine
