#include "features/guide/guide_config_loaders.h"

#include "config/db_configs.pb.h"

#include "config/config_loaders.h"
#include "features/guide/comic_cell_config.h"
#include "features/guide/comic_node_config.h"
#include "features/guide/comic_tpl_config.h"
#include "features/guide/comic_trigger_config.h"
#include "features/guide/guide_action_config.h"
#include "features/guide/guide_config.h"
#include "features/guide/guide_link_panel_config.h"
#include "features/guide/guide_talk_node_config.h"
#include "features/guide/story_config.h"
#include "features/guide/story_reiview_config.h"
#include "features/guide/talk_node_config.h"

namespace guide {

void registerConfigLoaders() {
    config::ConfigLoaders& loaders = config::ConfigLoaders::Instance();
    loaders.provide<GuideTalkNodeConfig>();
    loaders.provide<GuideActionConfig>();
    loaders.provide<TalkNodeConfig>();
    loaders.provide<StoryConfig>();
    loaders.provide<GuideConfig>();
    loaders.provide<GuideLinkPanelConfig>();
    loaders.provide<ComicTriggerConfig>();
    loaders.provide<ComicTplConfig>();
    loaders.provide<ComicCellConfig>();
    loaders.provide<ComicNodeConfig>();
    loaders.provide<StoryReiviewConfig>();
}

}  // namespace guide
