// The pet and face requests. Feeding, rerolls and evolution spend the player's resources: they
// go through the pending-request guard the calling screen holds, so a second tap before the
// result sends nothing. Every pet position is a pet's pack position.
#pragma once

#include <vector>

namespace module_change_info {
class PBFace;
}
namespace net {
class PendingRequest;
}

namespace features::wardrobe {

class PetRequests {
public:
    static bool onChangePet(int pos, int teamPos);  // 15881
    static bool onPetEat(int petPos, net::PendingRequest& guard);  // 15874
    static bool onPetEnterXilian();  // 15877
    // 15879: type 1 silver, 2 gold; the locked attribute indexes in locking order.
    static bool onPetXilian(int petPos, int petXilianType, const std::vector<int>& lockAttrIndexs,
                            net::PendingRequest& guard);
    static bool PetEvolutionInfo(int petPos);  // 15883
    static bool PetEvolution(int petPos, net::PendingRequest& guard);  // 15885
};

class FaceRequests {
public:
    // 13313 only while the common face list is empty (false); otherwise the face popup opens at
    // once (true).
    static bool GetFaceData();
    static bool FaceChange(const module_change_info::PBFace& face);  // 13315
    static bool onEnterFacePanel();  // 1086
    static bool onClearPostCD();     // 1089
};

}  // namespace features::wardrobe
