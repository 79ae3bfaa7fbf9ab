// Provides this module's configuration-table loaders to the loader start-up.
#pragma once

namespace features::guide {

// GuideTalkNodeConfig, GuideActionConfig, TalkNodeConfig, StoryConfig, GuideConfig,
// GuideLinkPanelConfig, ComicTriggerConfig, ComicTplConfig, ComicCellConfig, ComicNodeConfig,
// StoryReiviewConfig.
void registerConfigLoaders();

}  // namespace features::guide
