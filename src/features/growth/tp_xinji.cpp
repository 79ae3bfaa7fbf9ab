#include "features/growth/tp_xinji.h"

#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "engine/component_types.h"
#include "features/growth/awake_recipe_config.h"
#include "features/team/team_services.h"

namespace features {

void registerGrowthTeamViews() {
    engine::ComponentTypes::add<TpXinji>("TpXinji");
    engine::ComponentTypes::add<UserXinjis>("UserXinjis");
}

void installGrowthTeamServices() {
    teamServices().awakeRecipe = [](int itemId) -> std::optional<AwakeRecipeGain> {
        auto table = config::ProtoManager::Instance().getProto<AwakeRecipeConfig>();
        auto record = table ? table->getRecord(itemId) : nullptr;
        if (!record) return std::nullopt;
        return AwakeRecipeGain{record->property1id(), record->property1count(), record->property2id(),
                               record->property2count()};
    };
}

}  // namespace features
