/*
 * Keeps the current jigsaw picture and does the arithmetic that cuts it into pieces. init stores
 * the loaded picture in the single instance; the hooks set by installJigsawPieces then turn an
 * item id into a slot and the slot into a texture rectangle. A generation number, raised by init
 * and destroy, marks earlier loads as unwanted. m_row counts the pieces across a line and m_col
 * the lines.
 */
#include "features/challenges/pin_tu_manager.h"

#include "assets/textures/texture_loader.h"
#include "engine/log.h"
#include "engine/render/texture.h"
#include "features/base/layer_services.h"
#include "features/items/items_services.h"

namespace features::challenges {

namespace {
std::unique_ptr<PinTuManager>& pinTuManagerStore() {
    static std::unique_ptr<PinTuManager> instance;
    return instance;
}
}  // namespace

PinTuManager& PinTuManager::Instance() {
    if (!pinTuManagerStore()) pinTuManagerStore() = std::make_unique<PinTuManager>();
    return *pinTuManagerStore();
}

void PinTuManager::clearInstance() {
    pinTuManagerStore().reset();
}

void PinTuManager::init(const std::string& imgPath, int row, int col,
                        std::function<void(std::shared_ptr<engine::Texture2D>)> callback) {
    m_row = row > 0 ? row : 1;
    m_col = col > 0 ? col : 1;
    // Only the latest picture asked for is kept.
    const int generation = ++m_generation;
    // The callback looks the manager up in the store instead of capturing it, so a load that ends
    // after clearInstance finds none and only gives its texture back. Going through Instance()
    // here would create a new manager.
    assets::TextureLoader::Load<int>(
        imgPath,
        [callback](std::shared_ptr<engine::Texture2D> texture, int asked) {
            // Each load holds one reference of the loader's cache: a picture no longer wanted,
            // or the one it replaces, gives its reference back.
            if (!pinTuManagerStore() || pinTuManagerStore()->m_generation != asked) {
                if (texture) assets::TextureLoader::Unload(texture);
                return;
            }
            if (pinTuManagerStore()->m_texture) assets::TextureLoader::Unload(pinTuManagerStore()->m_texture);
            // A failed load stores null, after which getRect gives zero rectangles.
            pinTuManagerStore()->m_texture = texture;
            if (callback) callback(texture);
        },
        generation);
}

engine::Rect PinTuManager::getRect(int i) const {
    if (!m_texture || i < 0) return {};
    const float w = 1.0f / static_cast<float>(m_row);
    const float h = 1.0f / static_cast<float>(m_col);
    return {static_cast<float>(i % m_row) * w, 1.0f - static_cast<float>(i / m_row + 1) * h, w, h};
}

int PinTuManager::getIndex(int32_t propsId) {
    if (propsId % 10 == 0)
        engine::Log::warning("jigsaw piece id " + std::to_string(propsId) +
                             " ends in 0 and shares slot 0");
    // Id 1234 gives slot 3; 1230 gives -1, raised to 0.
    const int slot = propsId % 10 - 1;
    return slot < 1 ? 0 : slot;
}

void PinTuManager::destroy() {
    ++m_generation;
    if (m_texture) assets::TextureLoader::Unload(m_texture);
    m_texture.reset();
}

namespace jigsaw_rules {

bool badgeShown(bool showCount, int n, bool wasShown) {
    if (showCount) return n >= 1;
    return n <= 0 ? false : wasShown;
}

std::string Number(int n) {
    return "×" + std::to_string(n);
}

std::vector<Placed> fixedPostion(const std::vector<engine::Vec2>& sizes, int col) {
    constexpr float kOverlap = 32;
    std::vector<Placed> out(sizes.size());
    if (col < 1) return out;
    float y = 0;
    const int lines = static_cast<int>((sizes.size() + col - 1) / col);
    for (int line = 0; line < lines; ++line) {
        float x = 0, lastHeight = 0;
        for (int c = 0; c < col; ++c) {
            const size_t i = static_cast<size_t>(line * col + c);
            if (i >= sizes.size()) break;
            const engine::Vec2 size = sizes[i];
            Placed& p = out[i];
            p.x = x;
            p.y = y;
            // No right neighbour overlaps the last column, so its marks sit at the full width;
            // elsewhere a piece 100 wide has them at 68.
            const float corner = c == col - 1 ? size.x : size.x - kOverlap;
            p.badgeX = corner;
            p.badgeY = -(size.y - 20);
            p.newX = corner;
            p.newY = line == 0 ? -30.0f : -62.0f;
            x += size.x - kOverlap;
            lastHeight = size.y;
        }
        // With pieces 100 high, the lines start at 0, -68 and -136.
        y -= lastHeight - kOverlap;
    }
    return out;
}

}  // namespace jigsaw_rules

// Both hooks call Instance() on each use, so they keep working after clearInstance: a fresh
// manager answers with no picture and a zero rectangle.
void installJigsawPieces() {
    items::JigsawPieces& jigsaw = items::itemsServices().jigsaw;
    jigsaw.texture = [] {
        return std::static_pointer_cast<engine::Texture>(PinTuManager::Instance().texture());
    };
    jigsaw.pieceRect = [](int pieceId) {
        const PinTuManager& pintu = PinTuManager::Instance();
        return pintu.getRect(PinTuManager::getIndex(pieceId));
    };
}

}  // namespace features::challenges

// Back to its defaults with the rest of the layer (features::base::services().reset()).
namespace {
[[maybe_unused]] const bool kFiledPinTuManager0 = features::base::services().onReset(
    "features::PinTuManager", [] { features::challenges::PinTuManager::clearInstance(); });
}  // namespace
