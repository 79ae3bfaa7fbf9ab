/*
 * Copies the rows of the two pet tables into maps of shared records while the loaders are
 * constructed; after that the lookups only read the maps. An unknown key gives null, which callers
 * must test.
 */
#include "features/wardrobe/pet_config.h"

#include "config/db_configs.pb.h"
#include "features/wardrobe/pet_exp_config.h"

namespace features::wardrobe {

namespace {
constexpr const char* kHeroTextures = "textures/heros/";
}

PetConfig::PetConfig() : TableLoader(config::ConfigFile::pet_config, config::TableRead::WholeAtCreation) {
    for (const auto& r : getAllRecords()) {
        if (!r) continue;
        auto d = std::make_shared<PetDetailData>();
        d->petId = r->petid();
        d->petName = r->petname();
        d->petColor = r->petcolor();
        d->maxLevel = r->maxlevel();
        d->skillId = r->skillid();
        // The table holds bare names: "a" becomes "textures/heros/a", ready for the texture
        // loader.
        d->ImageName = kHeroTextures + r->imagename();
        d->BattleImg = kHeroTextures + r->battleimg();
        d->BackImg = kHeroTextures + r->backimg();
        m_pets.emplace(d->petId, d);  // shipped ids are unique; the first row is kept
    }
}

std::shared_ptr<const PetConfig::PetDetailData> PetConfig::getPetDetailById(int petId) const {
    auto it = m_pets.find(petId);
    return it == m_pets.end() ? nullptr : it->second;
}

PetExpConfig::PetExpConfig()
    : TableLoader(config::ConfigFile::pet_exp_config, config::TableRead::WholeAtCreation) {
    for (const auto& r : getAllRecords()) {
        if (!r) continue;
        auto d = std::make_shared<PetExpData>();
        d->nextLevel = r->nextlevel();
        d->needExp = r->exp();
        // Keyed by the level reached: the step from 4 to 5 is found under 5. For a repeated level
        // the first row stays, as emplace does not overwrite.
        m_rows.emplace(d->nextLevel, d);
    }
}

// The pet popup asks for its level plus one and takes null as the sign of the last level.
std::shared_ptr<const PetExpConfig::PetExpData> PetExpConfig::getPetExpByLevel(int level) const {
    auto it = m_rows.find(level);
    return it == m_rows.end() ? nullptr : it->second;
}

}  // namespace features::wardrobe
