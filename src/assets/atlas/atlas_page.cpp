/*
 * Builds picture keys and checks a new cell against the page edges and each placed cell.
 */
#include "assets/atlas/atlas_page.h"

namespace assets {

std::string atlasPictureKey(const std::string& path, int width, int height) {
    // A size of 64 by 0 gives the plain path.
    if (width < 1 || height < 1) return path;
    return path + "_" + std::to_string(width) + "x" + std::to_string(height);
}

bool AtlasPage::fits(const AtlasCell& cell) const {
    if (cell.x < 0 || cell.y < 0 || cell.x + cell.size > m_width || cell.y + cell.size > m_height)
        return false;
    for (const AtlasCell& other : m_cells) {
        // Strict comparisons let cells touch: size 10 at x 0 leaves x 10 free.
        if (cell.x < other.x + other.size && other.x < cell.x + cell.size &&
            cell.y < other.y + other.size && other.y < cell.y + cell.size) {
            return false;
        }
    }
    return true;
}

}  // namespace assets
