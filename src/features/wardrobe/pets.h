// The player's pets as the role base sent them: the chosen pet, the pets by pack position, the
// feeding cost per step and the pet that each team slot carries. The role base builds them anew
// at every login; logout drops them.
#pragma once

#include <array>
#include <map>
#include <memory>

#include "protocol/module_core.pb.h"
#include "protocol/module_pet.pb.h"

namespace features {

class Pets {
public:
    static constexpr int kTeamSlots = 6;
    static constexpr int kDefaultFeedCost = 10;

    explicit Pets(const module_core::PBMsgRoleBaseInfoRes& res);

    int choosePetPos() const { return m_choosePetPos; }
    const std::map<int, module_pet::PBPet>& pets() const { return m_pets; }
    const module_pet::PBPet* petAt(int packPos) const;
    int feedCost() const { return m_feedCost; }
    // The pet pack position a team slot carries, -1 when none or out of range.
    int petPosAtTeamIndex(int teamPos) const;

    // The logged-in player's pets by pack position; none before the role base.
    static const std::map<int, module_pet::PBPet>& GetPetInfos();
    // Position 0 is the chosen pet, 1 to 5 the pet carried by that team position; any other
    // position, or none there, gives null.
    static const module_pet::PBPet* getPetHeroByTeamPos(int petHeroTeamPos);

private:
    int m_choosePetPos = -1;
    std::map<int, module_pet::PBPet> m_pets;
    int m_feedCost = kDefaultFeedCost;
    std::array<int, kTeamSlots> m_teamPets;
};

// The pets of the logged-in player (the player state's `pet`), or null before the role base.
std::unique_ptr<Pets>& playerPets();

// The role base builds the pets, and logout drops them.
void installPets();

}  // namespace features
