/*
 * Keeps the one shared set of faces, filed by kind, and registers a reset callback during static
 * initialisation that empties it in place, so references from playerFaces() stay valid across
 * resets.
 */
#include "features/wardrobe/faces.h"

#include "app/app_state.h"
#include "features/base/layer_services.h"

namespace features::wardrobe {

std::vector<module_change_info::PBFace>* Faces::listOf(unsigned kind) {
    switch (kind) {
        case Common: return &mCommonFaces;
        case Unlock: return &mUnlockFaces;
        case Vip: return &mVipFaces;
        case Composed: return &mComposedFaces;
        default: return nullptr;
    }
}

// Nothing checks for duplicates: a face added twice is listed twice.
bool Faces::add(const module_change_info::PBFace& face) {
    std::vector<module_change_info::PBFace>* list = listOf(face.face_type());
    if (list == nullptr) return false;
    list->push_back(face);
    return true;
}

void Faces::clear() { *this = Faces{}; }

Faces& playerFaces() {
    static Faces faces;
    return faces;
}

}  // namespace features::wardrobe

namespace {
[[maybe_unused]] const bool kFiledFaces0 = features::base::services().onReset(
    "features::playerFaces", [] { features::wardrobe::playerFaces().clear(); });
}  // namespace
