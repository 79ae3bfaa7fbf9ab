// What the SDK-less login's screens compute, apart from their widgets: the user agreement read
// from its file, and the layout of the saved-name list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The user agreement file: the first line is the title; every further line is followed by a
// line break and separated from the one before by an empty line.
struct UserProtocol {
    static constexpr const char* kFile = "gameconfig/user_protocol.txt";
    std::string title;
    std::string content;
};
UserProtocol parseUserProtocol(std::string_view text);

// The saved-name list laid out for items of the given heights: each item's local height, the
// scroll panel's clip centre and height, the collider's centre and height, and the background's
// height, with the list no taller than maxHeight.
struct NameListLayout {
    std::vector<float> itemY;
    float clipCenterY = 0;
    float clipHeight = 0;
    float colliderCenterY = 0;
    float colliderHeight = 0;
    float backgroundHeight = 0;
};
inline constexpr float kNameListMaxHeight = 150;
NameListLayout layoutNameList(const std::vector<float>& itemHeights,
                              float maxHeight = kNameListMaxHeight);

}  // namespace platform
