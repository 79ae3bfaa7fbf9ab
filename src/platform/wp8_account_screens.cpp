/*
 * Turns the agreement text into a title and a body, and item heights into the geometry of the name
 * list; neither function keeps state.
 */
#include "platform/wp8_account_screens.h"

#include <algorithm>
#include <cmath>

namespace platform {

// "T\nA\nB" gives the title "T" and the content "A\n\nB\n"; a carriage return at a line's end is
// dropped.
UserProtocol parseUserProtocol(std::string_view text) {
    UserProtocol protocol;
    bool first = true;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        std::string_view line = text.substr(pos, end == std::string_view::npos ? end : end - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (first) {
            protocol.title = std::string(line);
            first = false;
        } else {
            if (!protocol.content.empty()) protocol.content += "\n";
            protocol.content += std::string(line) + "\n";
        }
        if (end == std::string_view::npos) break;
        pos = end + 1;
    }
    return protocol;
}

// Positions run downwards from 0: two items of 30 get 2 and -28, a clip of 52 centred at -28 and a
// collider of 60 centred at -30.
NameListLayout layoutNameList(const std::vector<float>& itemHeights, float maxHeight) {
    NameListLayout layout;
    float y = 0;
    float total = 0;
    for (float height : itemHeights) {
        layout.itemY.push_back(y + 2);
        y -= height;
        total += height;
    }
    float h = std::min(total, maxHeight);
    layout.clipCenterY = (h - 8) * -0.5f - 2;
    layout.clipHeight = h - 8;
    layout.colliderCenterY = h * -0.5f;
    layout.colliderHeight = h;
    layout.backgroundHeight = std::ceil(h);
    return layout;
}

}  // namespace platform
