// The faces the player owns, by their four kinds (common, unlock, VIP, composed), as the face
// list reply and the face notices give them. Created empty, dropped at logout. The face in use,
// the portrait version and the switches stay in the player state.
#pragma once

#include <vector>

#include "protocol/module_change_info.pb.h"

namespace features::wardrobe {

struct Faces {
    static constexpr const char* kPopupPath = "panels/FaceChangePopup";
    enum Kind : int { Common = 1, Unlock = 2, Vip = 3, Composed = 4 };

    std::vector<module_change_info::PBFace> mCommonFaces;
    std::vector<module_change_info::PBFace> mUnlockFaces;
    std::vector<module_change_info::PBFace> mVipFaces;
    std::vector<module_change_info::PBFace> mComposedFaces;

    // The list of a kind, null for a kind outside 1 to 4.
    std::vector<module_change_info::PBFace>* listOf(unsigned kind);
    // Appends the face to the list of its kind; false (skipped) for an unknown kind.
    bool add(const module_change_info::PBFace& face);
    void clear();
};

Faces& playerFaces();

}  // namespace features::wardrobe
