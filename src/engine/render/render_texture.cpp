/*
 * Keeps drawing targets as pixels in a processor store and copies one texture into another,
 * directly or through a material's shader function. A target has a size from construction on, but
 * its pixels count as present only while m_created is set. The active target, the pool of
 * temporary targets and the log of blits are shared by the whole process and are emptied through
 * the reset hooks at the end. A blit is logged first, then its destination is made active, which
 * creates missing storage, and then pixels are drawn.
 */
#include "engine/render/render_texture.h"

#include "engine/log.h"
#include "engine/render/material.h"
#include "engine/services.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

const Color kUndefined{1, 0, 1, 1};

// Built on the first call, so it exists whatever order static objects are initialised in. The pool
// and the log below are kept the same way.
Ref<RenderTexture>& activeTarget() {
    static Ref<RenderTexture> active;
    return active;
}

// The pool shares ownership, so a released texture stays alive with its pixels until it is handed
// out again or the pool is cleared.
struct TemporaryEntry {
    std::shared_ptr<RenderTexture> texture;
    bool inUse = false;
};

std::vector<TemporaryEntry>& temporaryPool() {
    static std::vector<TemporaryEntry> pool;
    return pool;
}

std::vector<BlitRecord>& blitLog() {
    static std::vector<BlitRecord> log;
    return log;
}

// Names are copied now, so the record still tells what was drawn after a texture is renamed or
// destroyed. A null source, destination or shader leaves its name empty.
void record(const std::shared_ptr<Texture>& source, RenderTexture* destination,
            const Material* material, int pass) {
    BlitRecord r;
    r.source = Ref<Texture>(source.get());
    r.destination = Ref<RenderTexture>(destination);
    r.sourceName = source ? source->name() : std::string();
    r.destinationName = destination ? destination->name() : std::string();
    if (material) {
        r.materialName = material->name();
        r.shaderName = material->shader() ? material->shader()->name() : std::string();
    }
    r.pass = pass;
    blitLog().push_back(std::move(r));
}

// The pixel under a normalised coordinate; clamped into the texture when asked, else left for
// the texture's wrap mode (kept within int range either way).
int pixelIndex(float u, int size, bool clampInside) {
    // Floor, since a cast rounds towards zero: u = -0.1 with size 4 gives -0.4, which must become
    // pixel -1, not 0.
    float p = std::floor(u * static_cast<float>(size));
    // Must come before the cast: clamp lets NaN through, and converting NaN to int is undefined.
    if (std::isnan(p)) p = 0;
    p = std::clamp(p, -16777216.0f, 16777216.0f);
    int i = static_cast<int>(p);
    // With size 4, u = 1 gives 4, which becomes 3 when clamped and otherwise stays 4 for the wrap
    // mode.
    return clampInside ? std::clamp(i, 0, size - 1) : i;
}

}  // namespace

RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format)
    : m_depth(depth), m_format(format) {
    if (width <= 0 || height <= 0)
        Log::errorf("RenderTexture: size {}x{} is out of range; made 1x1", width, height);
    // The size is kept by an empty store until the storage is created.
    m_store.reset(std::max(1, width), std::max(1, height), precisionOf(format));
}

RenderTexture::~RenderTexture() = default;

// A created texture must be released first. A refused call leaves the old size, and a successful
// one still leaves create() to be called.
bool RenderTexture::setSize(int width, int height) {
    if (m_created) {
        Log::errorf("RenderTexture '{}': cannot resize while created", name());
        return false;
    }
    if (width <= 0 || height <= 0) {
        Log::errorf("RenderTexture '{}': invalid size {}x{}", name(), width, height);
        return false;
    }
    m_store.reset(width, height, precisionOf(m_format));
    return true;
}

// Calling this on a created texture succeeds without clearing its pixels or raising the count.
bool RenderTexture::create() {
    if (isDestroyed()) return false;
    if (m_created) return true;
    m_store.reset(width(), height(), precisionOf(m_format), Color::clear());
    m_created = true;
    ++m_createCount;
    return true;
}

// The store is blanked but keeps its size, from which create() can build the storage again.
// Repeated calls are not counted.
void RenderTexture::release() {
    if (!m_created) return;
    m_created = false;
    ++m_releaseCount;
    m_store.fill(Color::clear());
}

void RenderTexture::ensureCreated() {
    if (!m_created) create();
}

// Calls are counted even without storage. The store holds colour alone, so discarding just the
// depth changes no pixels.
void RenderTexture::discardContents(bool color, bool depth) {
    ++m_discardCount;
    if (color && m_created) m_store.fill(kUndefined);
}

// Like release(), but leaves m_releaseCount alone, so a test can tell a loss from a deliberate
// release.
void RenderTexture::loseContents() {
    if (!m_created) return;
    m_created = false;
    m_store.fill(Color::clear());
}

Color RenderTexture::pixel(int x, int y) const {
    if (!m_created || x < 0 || y < 0 || x >= width() || y >= height()) return Color::clear();
    return m_store.get(x, y);
}

void RenderTexture::onDestroy() {
    m_created = false;
    m_store.fill(Color::clear());
}

RenderTexture* RenderTexture::active() {
    return activeTarget().get();
}

// Null leaves no target active.
void RenderTexture::setActive(RenderTexture* texture) {
    if (texture) texture->ensureCreated();
    activeTarget() = Ref<RenderTexture>(texture);
}

// Takes the first free entry that matches exactly: a released 64x64 target does not serve a 64x32
// request.
std::shared_ptr<RenderTexture> RenderTexture::getTemporary(int width, int height, int depth,
                                                           RenderTextureFormat format) {
    for (TemporaryEntry& e : temporaryPool()) {
        RenderTexture& t = *e.texture;
        if (!e.inUse && !t.isDestroyed() && t.width() == width && t.height() == height &&
            t.depth() == depth && t.format() == format) {
            e.inUse = true;
            // The storage may have been released or lost since the texture was first made; it then
            // comes back transparent black.
            t.ensureCreated();
            return e.texture;
        }
    }
    // Keeps counting when the pool is cleared, so names are not repeated within a run.
    static int counter = 0;
    auto texture = std::make_shared<RenderTexture>(width, height, depth, format);
    texture->setName("TempBuffer " + std::to_string(++counter));
    texture->create();
    temporaryPool().push_back({texture, true});
    return texture;
}

// Pixels stay untouched here. A texture handed out before clearTemporaryPool() is no longer known
// and just gets the warning.
void RenderTexture::releaseTemporary(const std::shared_ptr<RenderTexture>& texture) {
    if (!texture) return;
    for (TemporaryEntry& e : temporaryPool()) {
        if (e.texture == texture) {
            if (!e.inUse) Log::warningf("RenderTexture '{}' released twice", texture->name());
            e.inUse = false;
            return;
        }
    }
    Log::warningf("RenderTexture '{}' is not a temporary render texture", texture->name());
}

int RenderTexture::temporaryInUseCount() {
    return static_cast<int>(std::count_if(temporaryPool().begin(), temporaryPool().end(),
                                          [](const TemporaryEntry& e) { return e.inUse; }));
}

// Counts free entries as well as those in use.
int RenderTexture::temporaryPooledCount() {
    return static_cast<int>(temporaryPool().size());
}

void RenderTexture::clearTemporaryPool() {
    temporaryPool().clear();
}

// --- Graphics ---

void Graphics::copyScaled(const Texture& source, RenderTexture& destination, Vec2 scale,
                          Vec2 offset) {
    destination.ensureCreated();
    const bool point = source.filterMode() == FilterMode::Point;
    const float W = static_cast<float>(destination.width());
    const float H = static_cast<float>(destination.height());
    // Copying a texture onto itself reads from a snapshot of its pixels.
    PixelStore snapshot;
    const PixelStore* from = nullptr;
    // Without the snapshot, a mirrored or shifted copy would read pixels that this loop has
    // already overwritten.
    if (&source == &destination) {
        snapshot = destination.store();
        from = &snapshot;
    }
    for (int y = 0; y < destination.height(); ++y) {
        for (int x = 0; x < destination.width(); ++x) {
            // The half moves to the pixel's centre. At width 4, x = 0 gives u = 0.125; with scale
            // -1 and offset 1 it gives 0.875, which mirrors the image.
            const float u = (x + 0.5f) / W * scale.x + offset.x;
            const float v = (y + 0.5f) / H * scale.y + offset.y;
            Color c;
            // A self-copy takes the nearest pixel, clamped at the edges, whatever the filter and
            // wrap modes are.
            if (from) {
                c = from->get(pixelIndex(u, from->width(), true),
                              pixelIndex(v, from->height(), true));
            } else if (point) {
                c = source.storedPixel(pixelIndex(u, source.width(), false),
                                       pixelIndex(v, source.height(), false));
            } else {
                c = source.sampleBilinear(u, v);
            }
            destination.store().set(x, y, c);
        }
    }
}

void Graphics::blit(const std::shared_ptr<Texture>& source, RenderTexture* destination) {
    blit(source, destination, nullptr, -1);
}

// The material keeps the source as its main texture afterwards, even when the destination is the
// screen.
void Graphics::blit(const std::shared_ptr<Texture>& source, RenderTexture* destination,
                    Material* material, int pass) {
    record(source, destination, material, pass);
    if (material) material->setMainTexture(source);
    // Comes before the null checks: a null destination clears the active target, and a null source
    // still leaves the destination active and created.
    RenderTexture::setActive(destination);
    if (!destination) return;  // the screen keeps no pixels
    if (!source) return;
    const ShaderDrawFunction* draw = nullptr;
    if (material && material->shader() && material->shader()->drawFunction())
        draw = &material->shader()->drawFunction();
    // No material, no shader or no drawing function all end in the plain copy.
    if (!draw) {
        copyScaled(*source, *destination);
        return;
    }
    if (pass >= 0) {
        (*draw)(*source, *destination, *material, pass);
        return;
    }
    // A material reporting no passes is still drawn once, as pass 0. Each pass gets the same
    // source.
    const int passes = std::max(1, material->passCount());
    for (int p = 0; p < passes; ++p) (*draw)(*source, *destination, *material, p);
}

void Graphics::blit(const std::shared_ptr<Texture>& source, RenderTexture* destination, Vec2 scale,
                    Vec2 offset) {
    record(source, destination, nullptr, -1);
    RenderTexture::setActive(destination);
    if (!destination || !source) return;
    copyScaled(*source, *destination, scale, offset);
}

// This is the live log, so a held reference sees later blits and is emptied by clearBlits().
const std::vector<BlitRecord>& Graphics::blits() {
    return blitLog();
}

void Graphics::clearBlits() {
    blitLog().clear();
}

}  // namespace engine

// Back to its defaults with the rest of the layer (engine::services().reset()).
namespace {
// The constants exist so that their initialisers run and file the reset hooks.
[[maybe_unused]] const bool kFiledRenderTexture0 =
    engine::services().onReset("engine::Graphics blits", [] { engine::Graphics::clearBlits(); });
[[maybe_unused]] const bool kFiledRenderTexture1 = engine::services().onReset(
    "engine::RenderTexture temporary pool", [] { engine::RenderTexture::clearTemporaryPool(); });
[[maybe_unused]] const bool kFiledRenderTexture2 = engine::services().onReset(
    "engine::RenderTexture active", [] { engine::RenderTexture::setActive(nullptr); });
}  // namespace
