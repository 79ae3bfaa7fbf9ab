// The loader of the awake_recipe_config table: how each awakening piece is obtained (composed
// from up to four materials, or elsewhere), its compose cost and the two attributes it grants
// when worn. Records are read by the piece's item id when first asked; a missing id is asked
// again next time.
#pragma once

#include <memory>
#include <vector>

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::growth {

// One material of a recipe: the item and the count the compose needs.
struct propsInfo {  // the compose screen's name
    int propsId = 0;
    int propsCount = 0;
    bool operator==(const propsInfo&) const = default;
};

class AwakeRecipeConfig : public config::TableLoader<db_configs::awake_recipe_config> {
public:
    // Field names as the compose and piece screens know them.
    struct AwakeRecipeData {
        int mEquipId = 0;
        bool mNeedcombine = false;  // composed from the materials below
        int mEquip1Id = 0, mEquip1Num = 0;
        int mEquip2Id = 0, mEquip2Num = 0;
        int mEquip3Id = 0, mEquip3Num = 0;
        int mEquip4Id = 0, mEquip4Num = 0;
        int mCostSilver = 0;
        int mPropety1Id = 0, mPropety1Value = 0;
        int mPropety2Id = 0, mPropety2Value = 0;
    };
    using DataPtr = std::shared_ptr<const AwakeRecipeData>;

    AwakeRecipeConfig() : TableLoader(config::ConfigFile::awake_recipe_config) {}

    DataPtr getRecipeDataByEquipId(int equipId);

private:
    std::unordered_map<int, DataPtr> m_data;
};

// The materials of a recipe in slot order 1 to 4: a slot counts when both its id and its count
// are at least 1.
std::vector<propsInfo> getProps(const AwakeRecipeConfig::AwakeRecipeData& data);

// The recipe of a piece from the registry's loader, or none.
AwakeRecipeConfig::DataPtr awakeRecipe(int equipId);

}  // namespace features::growth
