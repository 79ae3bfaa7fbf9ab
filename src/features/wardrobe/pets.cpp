#include "features/wardrobe/pets.h"
#include "features/base/layer_services.h"

#include "app/app_state.h"
#include "app/session_handlers.h"
#include "engine/log.h"

namespace features {

Pets::Pets(const module_core::PBMsgRoleBaseInfoRes& res) {
    m_teamPets.fill(-1);
    const module_pet::PBRolePetInfo& info = res.pet_list();
    if (info.has_choose_pet_pos()) m_choosePetPos = info.choose_pet_pos();
    for (const module_pet::PBPet& pet : info.pet_list()) m_pets.emplace(pet.hero().pack_pos(), pet);
    if (info.has_consume() && info.consume().props_list_size() > 0) {
        m_feedCost = info.consume().props_list(0).props_num();
    } else {
        engine::Log::error("pet.consume.props_list is null ");
    }
    for (const module_hero::PBHeroTeam& entry : res.all_hero_info().hero_team_list().hero_team()) {
        const int slot = entry.team_pos();
        if (slot < 0 || slot >= kTeamSlots || !entry.has_team_pet_info()) continue;
        m_teamPets[static_cast<std::size_t>(slot)] = entry.team_pet_info().pet_pack_pos();
    }
}

const module_pet::PBPet* Pets::petAt(int packPos) const {
    auto it = m_pets.find(packPos);
    return it == m_pets.end() ? nullptr : &it->second;
}

int Pets::petPosAtTeamIndex(int teamPos) const {
    if (teamPos < 0 || teamPos >= kTeamSlots) return -1;
    return m_teamPets[static_cast<std::size_t>(teamPos)];
}

const std::map<int, module_pet::PBPet>& Pets::GetPetInfos() {
    static const std::map<int, module_pet::PBPet> kNone;
    return playerPets() ? playerPets()->pets() : kNone;
}

const module_pet::PBPet* Pets::getPetHeroByTeamPos(int petHeroTeamPos) {
    const Pets* pets = playerPets().get();
    if (!pets || petHeroTeamPos < 0 || petHeroTeamPos >= kTeamSlots) return nullptr;
    if (petHeroTeamPos == 0) return pets->petAt(pets->choosePetPos());
    return pets->petAt(pets->petPosAtTeamIndex(petHeroTeamPos));
}

std::unique_ptr<Pets>& playerPets() {
    static std::unique_ptr<Pets> pets;
    return pets;
}

void installPets() {
    app::roleBaseServices().makePets = [](const module_core::PBMsgRoleBaseInfoRes& res) {
        playerPets() = std::make_unique<Pets>(res);
    };
    app::addLogoutHook("Pets", app::LogoutStage::Caches, [] { playerPets().reset(); });
}

}  // namespace features

// Back to its defaults with the rest of the layer (features::services().reset()).
namespace {
[[maybe_unused]] const bool kFiledPets0 =
    features::services().onReset("features::playerPets", [] { features::playerPets().reset(); });
}  // namespace
