/*
 * Sets the load order on the shared config::ConfigLoaders instance, then calls the registration
 * functions one after another, from the config core through platform, assets and ui to the
 * features. No table is named here: the functions come from the modules' own headers, so a further
 * module needs both an include and a call in the list below.
 */
#include "config_loaders.h"

#include <string>
#include <vector>

#include "assets/assets_config_loaders.h"
#include "features/battle/view_config_loaders.h"
#include "config/config_loaders.h"
#include "config/core_config_loaders.h"
#include "features/activities/activities_config_loaders.h"
#include "features/campaign/campaign_config_loaders.h"
#include "features/challenges/challenges_config_loaders.h"
#include "features/charge/charge_config_loaders.h"
#include "features/chat/chat_config_loaders.h"
#include "features/equipment/equipment_config_loaders.h"
#include "features/events/events_config_loaders.h"
#include "features/growth/growth_config_loaders.h"
#include "features/guild/guild_config_loaders.h"
#include "app/hero_data/heroes_config_loaders.h"
#include "features/items/items_config_loaders.h"
#include "features/jewels/jewels_config_loaders.h"
#include "features/palace/palace_config_loaders.h"
#include "features/pvp/pvp_config_loaders.h"
#include "features/shop/shop_config_loaders.h"
#include "features/social/social_config_loaders.h"
#include "features/team/team_config_loaders.h"
#include "features/wardrobe/wardrobe_config_loaders.h"
#include "features/guide/guide_config_loaders.h"
#include "platform/platform_config_loaders.h"
#include "ui/framework/framework_config_loaders.h"
#include "ui/widgets/widgets_config_loaders.h"

// Nothing is returned or caught here: an exception from one of the register calls leaves the order
// already set and the modules after it uncalled.
void provideAllConfigLoaders() {
    // Held in a local so that begin() and end() below belong to the same object, however
    // standardOrder() returns it. The range constructor then builds one std::string per entry, so
    // the list handed on owns its text.
    auto order = config::ConfigLoaders::standardOrder();
    config::ConfigLoaders::Instance().setOrder(
        std::vector<std::string>(order.begin(), order.end()));
    config::registerCoreConfigLoaders();
    platform::registerConfigLoaders();
    assets::registerConfigLoaders();
    ui::registerFrameworkConfigLoaders();
    ui::registerWidgetsConfigLoaders();
    app::hero_data::registerHeroesConfigLoaders();
    features::items::registerItemsConfigLoaders();
    features::battle::registerViewConfigLoaders();
    features::campaign::registerCampaignConfigLoaders();
    features::team::registerTeamConfigLoaders();
    features::growth::registerGrowthConfigLoaders();
    features::equipment::registerEquipmentConfigLoaders();
    features::jewels::registerJewelsConfigLoaders();
    features::wardrobe::registerWardrobeConfigLoaders();
    features::palace::registerPalaceConfigLoaders();
    features::challenges::registerChallengesConfigLoaders();
    features::guild::registerGuildConfigLoaders();
    features::pvp::registerPvpConfigLoaders();
    features::shop::registerShopConfigLoaders();
    features::activities::registerActivitiesConfigLoaders();
    features::events::registerEventsConfigLoaders();
    features::charge::registerChargeConfigLoaders();
    features::chat::registerChatConfigLoaders();
    features::social::registerSocialConfigLoaders();
    // The bare name registerConfigLoaders also exists in platform and assets, so the namespace is
    // what selects this one.
    features::guide::registerConfigLoaders();
}
