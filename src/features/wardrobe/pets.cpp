/*
 * Keeps the pet cache in step with the server's messages and answers lookups by pack or team
 * position. The handler set in installPets builds a Pets object into playerPets(); later messages
 * merge, patch or erase entries in its map, and logout empties the pointer. A team lookup takes
 * two steps, team position to pack position and then pack position to pet, so a position whose pet
 * is not in the map ends in null. The static accessors also work before login, whereas code using
 * playerPets() directly must test it for null.
 */
#include "features/wardrobe/pets.h"

#include <string>

#include "app/app_state.h"
#include "app/player_data.h"
#include "config/module_unlock_config.h"
#include "config/proto_manager.h"
#include "app/session_handlers.h"
#include "core/slots.h"
#include "engine/log.h"
#include "features/base/layer_services.h"

namespace features::wardrobe {

Pets::Pets(const module_core::PBMsgRoleBaseInfoRes& res) {
    // The array member has no initializer and 0 can be a real pack position, so the slots start at
    // -1; a team position the message leaves out then reads as carrying no pet.
    mTeamPetPackPoss.fill(-1);
    if (res.has_pet_list()) {
        const module_pet::PBRolePetInfo& info = res.pet_list();
        mSelectIndex = info.choose_pet_pos();
        if (info.pet_list_size() > 0) {
            onRefreshPets(info.pet_list());
            readCost(info);
        }
    }
    for (const module_hero::PBHeroTeam& entry : res.all_hero_info().hero_team_list().hero_team()) {
        // An entry without pet information carries no pet (not pack position 0).
        setTeamPet(entry.team_pos(),
                   entry.has_team_pet_info() ? entry.team_pet_info().pet_pack_pos() : -1,
                   "role base team entry");
    }
}

// Takes the cost from the first entry alone. An empty list keeps the previous cost, at first
// kDefaultFeedCost. Protobuf reads an absent message as an empty one, so has_consume() is what
// tells the two apart for the log.
void Pets::readCost(const module_pet::PBRolePetInfo& info) {
    if (info.consume().props_list_size() == 0) {
        if (!info.has_consume()) engine::Log::error("pet.consume.props_list is null ");
        return;
    }
    mPerCost = info.consume().props_list(0).props_num();
}

// Slot 0 can be written too, but GetPetPackPos answers position 0 from mSelectIndex, so that write
// does not change the chosen pet. The range test has to come before the cast, which would turn a
// negative position into a huge index.
void Pets::setTeamPet(int teamPos, int packPos, const char* from) {
    if (teamPos < 0 || teamPos >= kTeamSlots) {
        engine::Log::warning(std::string("pets: ") + from + " names team position " +
                             std::to_string(teamPos) + ", outside 0 to 5; ignored");
        return;
    }
    mTeamPetPackPoss[static_cast<std::size_t>(teamPos)] = packPos;
}

// Merges rather than replaces the whole map: pets missing from the list stay until onChangePets
// erases them. If two entries share a pack position, the later one wins.
void Pets::onRefreshPets(const google::protobuf::RepeatedPtrField<module_pet::PBPet>& list) {
    for (const module_pet::PBPet& pet : list) mDicPosPets[pet.hero().pack_pos()] = pet;
}

int Pets::GetPetPackPos(int teamPos) const {
    if (teamPos == 0) return mSelectIndex;
    if (teamPos < 1 || teamPos >= kTeamSlots) return -1;
    return mTeamPetPackPoss[static_cast<std::size_t>(teamPos)];
}

// Goes through GetPetPackPos so that position 0 means the chosen pet. With pack position 12 chosen
// and slot 3 holding 7, asking for 7 passes 0, 1 and 2 and returns 3, provided slots 1 and 2 hold
// others.
int Pets::GetTeamPosByPackPos(int packPos) const {
    for (int t = 0; t < kTeamSlots; ++t)
        if (GetPetPackPos(t) == packPos) return t;
    return -1;
}

module_pet::PBPet* Pets::getPetHero() { return getPetHero(mSelectIndex); }

// The pointer leads into the map: it stays valid while other pets are added or erased, but not
// once its own pet is erased or the cache is rebuilt. Using find avoids adding an empty pet for an
// unknown position, as operator[] would.
module_pet::PBPet* Pets::getPetHero(int packPos) {
    auto it = mDicPosPets.find(packPos);
    return it == mDicPosPets.end() ? nullptr : &it->second;
}

const module_pet::PBPet* Pets::getPetHero(int packPos) const {
    auto it = mDicPosPets.find(packPos);
    return it == mDicPosPets.end() ? nullptr : &it->second;
}

module_pet::PBPet* Pets::getPetHeroAtTeamPos(int teamPos) {
    if (teamPos < 0 || teamPos >= kTeamSlots) return nullptr;
    return getPetHero(GetPetPackPos(teamPos));
}

// Assigns both values instead of adding to them, so handling the same reply twice leaves the same
// state. The pet's other fields stay as they were.
void Pets::OnEatFinish(const module_pet::PBMsgPetEatRes& res) {
    module_pet::PBPet* pet = getPetHero(res.pos());
    if (pet == nullptr) return;
    module_hero::PBHeroBaseInfo* base = pet->mutable_hero()->mutable_base_info();
    base->set_hero_exp(res.exp());
    base->set_hero_level(res.pet_level());
}

void Pets::onTeamChangePet(const module_pet::PBMsgPetChooseRes& res) {
    for (const module_pet::PBTeamPetChangeInfo& entry : res.change_info())
        setTeamPet(entry.team_pos(), entry.pet_pack_pos(), "choose reply");
}

bool Pets::onChangePets(const module_pet::PBMsgPetInfoNotify& notify) {
    if (notify.has_role_pet()) {
        const module_pet::PBRolePetInfo& info = notify.role_pet();
        mSelectIndex = info.choose_pet_pos();
        if (info.pet_list_size() > 0) {
            onRefreshPets(info.pet_list());
            readCost(info);
        }
    }
    // Deletions run after the merge above, so a pack position named in both parts ends up erased.
    // The chosen position and the team slots are not cleared here; one that still names an erased
    // pet looks up as null. The result tells that deletions were listed, even if none of them was
    // in the map.
    if (!notify.has_delete_pet() || notify.delete_pet().pet_pack_pos_size() == 0) return false;
    for (int packPos : notify.delete_pet().pet_pack_pos()) mDicPosPets.erase(packPos);
    return true;
}

const std::map<int, module_pet::PBPet>& Pets::GetPetInfos() {
    // Static because the method returns a reference, which must outlive the call.
    static const std::map<int, module_pet::PBPet> kNone;
    return playerPets() ? playerPets()->pets() : kNone;
}

const module_pet::PBPet* Pets::getPetHeroByTeamPos(int petHeroTeamPos) {
    Pets* pets = playerPets().get();
    return pets ? pets->getPetHeroAtTeamPos(petHeroTeamPos) : nullptr;
}

std::unique_ptr<Pets>& playerPets() {
    static std::unique_ptr<Pets> pets;
    return pets;
}

PetHooks& petHooks() {
    static PetHooks hooks;
    return hooks;
}

// Without a config manager or the unlock table, the default required level applies. Reaching the
// level exactly counts as unlocked.
bool petUnlocked() {
    auto table = config::ProtoManager::isInstance()
                     ? config::ProtoManager::Instance().getProto<config::ModuleUnlockConfig>()
                     : nullptr;
    const int need = table ? table->GetModuleUnlockLevel("Pet_Unlock")
                           : config::ModuleUnlockConfig::DEFAULT_REQUIRE_LEVEL;
    return app::PlayerData::Instance().level >= need;
}

void installPets() {
    // Assigning the new object destroys the previous cache, so pet pointers and map references
    // taken from it end here.
    app::roleBaseServices().makePets = [](const module_core::PBMsgRoleBaseInfoRes& res) {
        playerPets() = std::make_unique<Pets>(res);
    };
    app::addLogoutHook("Pets", app::LogoutStage::Caches, [] { playerPets().reset(); });
}

}  // namespace features::wardrobe

// Back to its defaults with the rest of the layer (features::base::services().reset()).
namespace {
// These constants exist for their initializers, which register the resets during static
// initialization. playerPets() and petHooks() hold function-local statics, so they are built on
// first call whatever the initialization order.
[[maybe_unused]] const bool kFiledPets0 = features::base::services().onReset(
    "features::playerPets", [] { features::wardrobe::playerPets().reset(); });
[[maybe_unused]] const bool kFiledPets1 = features::base::services().onReset(
    "features::petHooks", [] { features::wardrobe::petHooks() = features::wardrobe::PetHooks{}; });
// Each slot line pairs a name and the module named as its filler with a PetHooks member; a hook
// added to the struct needs its own line to be declared here.
[[maybe_unused]] const bool kDeclaredPetHooks = core::declareAtFirstUse([] {
    core::SlotTable<features::wardrobe::PetHooks>("features::PetHooks",
                                                  &features::wardrobe::petHooks)
        .slot("refreshSmithy", "features/shop", &features::wardrobe::PetHooks::refreshSmithy)
        .slot("setSmithMeltPet", "features/shop", &features::wardrobe::PetHooks::setSmithMeltPet)
        .slot("showObtainPet", "features/shop", &features::wardrobe::PetHooks::showObtainPet)
        .slot("openPetShop", "features/shop", &features::wardrobe::PetHooks::openPetShop)
        .slot("showEvolutionResult", "features/growth (the evolution result popup)",
              &features::wardrobe::PetHooks::showEvolutionResult)
        .declare();
});
}  // namespace
