// The jigsaw picture of the where-to-go hunt: one texture cut into rows × columns pieces, and
// which piece a jigsaw item shows. The item cards draw a piece through the items' jigsaw slot,
// which reads the picture and the piece rectangle here.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/math.h"

namespace engine {
class Texture2D;
}

namespace features {

class PinTuManager {
public:
    static PinTuManager& Instance();
    static void clearInstance();

    // Loads the picture through the texture loader and keeps the cut; `callback` runs once the
    // picture arrived (with it, or null when it could not be read).
    void init(const std::string& imgPath, int row, int col,
              std::function<void(std::shared_ptr<engine::Texture2D>)> callback);
    const std::shared_ptr<engine::Texture2D>& texture() const { return m_texture; }
    void setTexture(std::shared_ptr<engine::Texture2D> texture) { m_texture = std::move(texture); }
    int Row() const { return m_row; }
    int Col() const { return m_col; }
    // The callback is given to init only; setting it afterwards changes nothing (kept for the
    // callers that assign it).
    void CallBack(std::function<void(std::shared_ptr<engine::Texture2D>)>) {}

    // The texture rectangle of slot i (row-major from the top left), in texture coordinates;
    // zero without a picture or for a negative slot.
    engine::Rect getRect(int i) const;
    // The slot of a piece item id: its last digit minus one; ids ending in 0 share slot 0 with
    // those ending in 1 (logged, the data should never hold one).
    static int getIndex(int32_t propsId);
    void destroy();

private:
    std::shared_ptr<engine::Texture2D> m_texture;
    int m_row = 3;
    int m_col = 3;
    int m_generation = 0;
};

// Fills the items' jigsaw slot from the manager.
void installJigsawPieces();

}  // namespace features
