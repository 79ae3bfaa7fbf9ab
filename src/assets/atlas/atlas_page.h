// What the atlas packers share: the request key of a picture asked at a size, and the cells
// placed on one page, so that a cell leaving the page or meeting a placed one is refused and
// pictures never overwrite each other.
#pragma once

#include <string>
#include <vector>

namespace assets {

// path, or path + "_" + width + "x" + height when both sides are asked.
std::string atlasPictureKey(const std::string& path, int width, int height);

// A picture asked of an atlas by path, at its own size (-1, -1) or at a given one.
struct AtlasLoadTextureParam {
    std::string path;
    int width = -1;
    int height = -1;
    std::string key() const { return atlasPictureKey(path, width, height); }
    bool resize() const { return width > 0 && height > 0; }
};

struct AtlasCell {
    int x = 0, y = 0, size = 0;
};

class AtlasPage {
public:
    AtlasPage(int width, int height) : m_width(width), m_height(height) {}
    // Inside the page and clear of every placed cell.
    bool fits(const AtlasCell& cell) const;
    void add(const AtlasCell& cell) { m_cells.push_back(cell); }
    void clear() { m_cells.clear(); }
    void resize(int width, int height) {
        m_width = width;
        m_height = height;
    }
    size_t size() const { return m_cells.size(); }

private:
    int m_width;
    int m_height;
    std::vector<AtlasCell> m_cells;
};

}  // namespace assets
