// The pet table (pet_config) by pet id, and the pet experience table (pet_exp_config) by the
// level a row leads to, read whole when the loaders are created. A pet id is the hero id of the
// pet's hero record.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::wardrobe {

class PetConfig : public config::TableLoader<db_configs::pet_config> {
public:
    // Field names as the pet screens read them; the pictures carry "textures/heros/".
    struct PetDetailData {
        int petId = 0;
        std::string petName;
        int petColor = 0;
        int maxLevel = 0;
        int skillId = 0;
        std::string ImageName;
        std::string BattleImg;
        std::string BackImg;
    };
    PetConfig();
    std::shared_ptr<const PetDetailData> getPetDetailById(int petId) const;

private:
    std::map<int, std::shared_ptr<const PetDetailData>> m_pets;
};

}  // namespace features::wardrobe
