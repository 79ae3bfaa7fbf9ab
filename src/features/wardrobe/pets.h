// The player's pets as the server describes them: the chosen pet (the lead's, team position 0),
// the pets by pack position, the feeding cost per feed and the pet each team position carries.
// The role base builds the cache anew at every login, the pet replies change it, logout drops it.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <functional>
#include <string>

#include "protocol/module_core.pb.h"
#include "protocol/module_pet.pb.h"

namespace features::wardrobe {

class Pets {
public:
    static constexpr int kTeamSlots = 6;  // team_Pets
    static constexpr int kDefaultFeedCost = 10;

    explicit Pets(const module_core::PBMsgRoleBaseInfoRes& res);

    // Stores each pet under its hero's pack position, replacing one stored there.
    void onRefreshPets(const google::protobuf::RepeatedPtrField<module_pet::PBPet>& list);

    int SelectIndex() const { return mSelectIndex; }
    void SelectIndex(int packPos) { mSelectIndex = packPos; }
    // 0 gives the chosen pet's pack position, 1 to 5 the team position's; anything else -1.
    int GetPetPackPos(int teamPos) const;
    // The first team position 0..5 carrying the pack position, so the chosen pet wins; -1 none.
    int GetTeamPosByPackPos(int packPos) const;
    module_pet::PBPet* getPetHero();
    module_pet::PBPet* getPetHero(int packPos);
    const module_pet::PBPet* getPetHero(int packPos) const;
    module_pet::PBPet* getPetHeroAtTeamPos(int teamPos);
    int PerCostXinji() const { return mPerCost; }
    int getPetCount() const { return static_cast<int>(mDicPosPets.size()); }
    const std::map<int, module_pet::PBPet>& pets() const { return mDicPosPets; }

    // 15876: the stored pet at `pos` takes the reply's level and experience (the new total);
    // an empty position changes nothing.
    void OnEatFinish(const module_pet::PBMsgPetEatRes& res);
    // 15882: each entry gives its team position a pet; positions outside 0..5 are logged and
    // skipped. The chosen pet changes only by a notice.
    void onTeamChangePet(const module_pet::PBMsgPetChooseRes& res);
    // 15875: the chosen pet, pets added or replaced, pets deleted. True when pets were deleted
    // (the smithy's lists are then rebuilt).
    bool onChangePets(const module_pet::PBMsgPetInfoNotify& notify);

    // The logged-in player's pets by pack position (the map itself); empty before the role base.
    static const std::map<int, module_pet::PBPet>& GetPetInfos();
    // Position 0 is the chosen pet, 1 to 5 the pet carried by that team position; any other
    // position, or none there, gives null.
    static const module_pet::PBPet* getPetHeroByTeamPos(int petHeroTeamPos);

private:
    void readCost(const module_pet::PBRolePetInfo& info);
    void setTeamPet(int teamPos, int packPos, const char* from);

    int mSelectIndex = -1;
    int mPerCost = kDefaultFeedCost;
    std::map<int, module_pet::PBPet> mDicPosPets;
    std::array<int, kTeamSlots> mTeamPetPackPoss;
};

// The pets of the logged-in player (the player state's `pet`), or null before the role base.
std::unique_ptr<Pets>& playerPets();

// One side of the evolution result: the pet before or after, as the result popup shows it.
struct PetEvoSide {
    int heroId = 0;
    int evolution = 0;
    int atk = 0;
    std::string atkName;  // the attack's name text
    int hp = 0;
    int wuliDef = 0;
    int fashuDef = 0;
    int power = 0;
};

// What the pet cache asks of modules above it.
struct PetHooks {
    // The smithy rebuilds its melting lists after pets were deleted.
    std::function<void()> refreshSmithy;
    // The smithy's next screen melts pets (the pet change popup's melt button).
    std::function<void()> setSmithMeltPet;
    // The obtain display of a pet just combined (hero id, pack position); its return runs
    // `call`.
    std::function<void(int heroId, int packPos, std::function<void()> call)> showObtainPet;
    // Asks for the pet shop's goods; their reply opens the shop (the detail screen's get-soul
    // and pet-shop buttons).
    std::function<void()> openPetShop;
    // The shared evolution result popup in pet mode, with the pet before and after.
    std::function<void(const PetEvoSide& before, const PetEvoSide& after)> showEvolutionResult;
};
PetHooks& petHooks();

// Whether the player's level has reached the pets' unlock level (module key "Pet_Unlock").
bool petUnlocked();

// The role base builds the pets, and logout drops them.
void installPets();

}  // namespace features::wardrobe
