#include "features/challenges/pin_tu_manager.h"

#include "assets/textures/texture_loader.h"
#include "engine/log.h"
#include "engine/render/texture.h"
#include "features/base/layer_services.h"
#include "features/items/items_services.h"

namespace features {

namespace {
std::unique_ptr<PinTuManager>& storage() {
    static std::unique_ptr<PinTuManager> instance;
    return instance;
}
}  // namespace

PinTuManager& PinTuManager::Instance() {
    if (!storage()) storage() = std::make_unique<PinTuManager>();
    return *storage();
}

void PinTuManager::clearInstance() { storage().reset(); }

void PinTuManager::init(const std::string& imgPath, int row, int col,
                        std::function<void(std::shared_ptr<engine::Texture2D>)> callback) {
    m_row = row > 0 ? row : 1;
    m_col = col > 0 ? col : 1;
    // Only the latest picture asked for is kept.
    const int generation = ++m_generation;
    assets::TextureLoader::Load<int>(
        imgPath,
        [callback](std::shared_ptr<engine::Texture2D> texture, int asked) {
            if (!storage() || storage()->m_generation != asked) return;
            storage()->m_texture = texture;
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
    if (propsId % 10 == 0) engine::Log::warning("jigsaw piece id " + std::to_string(propsId) +
                                                " ends in 0 and shares slot 0");
    const int slot = propsId % 10 - 1;
    return slot < 1 ? 0 : slot;
}

void PinTuManager::destroy() {
    ++m_generation;
    m_texture.reset();
}

void installJigsawPieces() {
    JigsawPieces& jigsaw = itemsServices().jigsaw;
    jigsaw.texture = [] { return std::static_pointer_cast<engine::Texture>(PinTuManager::Instance().texture()); };
    jigsaw.pieceRect = [](int pieceId) {
        const PinTuManager& pintu = PinTuManager::Instance();
        return pintu.getRect(PinTuManager::getIndex(pieceId));
    };
}

}  // namespace features

// Back to its defaults with the rest of the layer (features::services().reset()).
namespace {
[[maybe_unused]] const bool kFiledPinTuManager0 = features::services().onReset(
    "features::PinTuManager", [] { features::PinTuManager::clearInstance(); });
}  // namespace
