// The jigsaw picture of the where-to-go hunt: one texture cut into rows × columns pieces, and
// which piece a jigsaw item shows. The item cards draw a piece through the items' jigsaw slot,
// which reads the picture and the piece rectangle here.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"

namespace engine {
class Texture2D;
}

namespace features::challenges {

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
    // Gives the picture back to the loader's cache and forgets it; a load still under way is
    // dropped when it arrives.
    void destroy();

private:
    std::shared_ptr<engine::Texture2D> m_texture;
    int m_row = 3;
    int m_col = 3;
    int m_generation = 0;
};

namespace jigsaw_rules {
// The count badge of a piece holding n: with counts shown it follows n >= 1; with counts hidden
// an empty piece hides it and a held one leaves it as it was.
bool badgeShown(bool showCount, int n, bool wasShown);
// The badge text: "×" and the count.
std::string Number(int n);
// Where the interlocking pieces sit: per line x restarts at 0 and each piece moves on by its
// width less the 32-pixel overlap; after a line y drops by the height of its last piece less
// the overlap. Sizes row-major, `col` pieces a line.
struct Placed {
    float x = 0, y = 0;
    float badgeX = 0, badgeY = 0;  // the count badge
    float newX = 0, newY = 0;      // the new mark
};
std::vector<Placed> fixedPostion(const std::vector<engine::Vec2>& sizes, int col);
}  // namespace jigsaw_rules

// Fills the items' jigsaw slot from the manager.
void installJigsawPieces();

}  // namespace features::challenges
