// The pet experience table (pet_exp_config) by the level a row leads to: a pet of level L can
// still level up when a row keyed L + 1 exists.
#pragma once

#include <map>
#include <memory>

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::wardrobe {

class PetExpConfig : public config::TableLoader<db_configs::pet_exp_config> {
public:
    struct PetExpData {
        int nextLevel = 0;
        int needExp = 0;
    };
    PetExpConfig();
    std::shared_ptr<const PetExpData> getPetExpByLevel(int level) const;

private:
    std::map<int, std::shared_ptr<const PetExpData>> m_rows;
};

}  // namespace features::wardrobe
