/*
 * Turns configuration tables into the rows the guide and story code works with, and registers the
 * loaders that do it. Guide and talk rows are copied while their loader is constructed and filed
 * twice, in table order and by trigger type, so the later lookups read those copies. Guide steps
 * are instead fetched by id at each request, and comic triggers are filtered on demand and then
 * kept by type.
 */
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

namespace features::guide {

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

}  // namespace features::guide

namespace features::guide {

// The base reads the whole table before this body runs, which the walk over getAllRecords relies
// on.
GuideConfig::GuideConfig()
    : TableLoader(config::ConfigFile::guide_config, config::TableRead::WholeAtCreation) {
    for (const auto& record : getAllRecords()) {
        auto row = std::make_shared<GuideData>();
        row->guideId = record->guideid();
        row->level = record->minlevel();
        row->maxLevel = record->maxlevel();
        row->triggerType = record->triggertype();
        row->triggerValue = record->triggervalue();
        row->funcPanel = record->funcpanel();
        row->funcPanelParam = record->funcpanelparam();
        row->GuideActions.assign(record->actions().begin(), record->actions().end());
        row->linkPanelId = record->linkpanelid();
        row->linkPanels = record->linkpanels();
        row->forceToPanel = record->forcetopanel();
        row->param = record->forcetoparam();
        // -1 stands for no tab, which keeps an absent tab id apart from a real tab 0.
        row->tabId = record->has_tabid() ? record->tabid() : -1;
        row->HeroId.assign(record->heroid().begin(), record->heroid().end());
        // Both containers hold the same row object, so a lookup by id and one by trigger can give
        // the same pointer.
        m_list.push_back(row);
        m_byTrigger[row->triggerType].push_back(row);
    }
}

// A linear walk, so with a repeated id the earlier table row wins.
std::shared_ptr<const GuideConfig::GuideData> GuideConfig::GetGuideDataById(int guideId) const {
    for (const auto& row : m_list)
        if (row->guideId == guideId) return row;
    return nullptr;
}

const std::vector<std::shared_ptr<const GuideConfig::GuideData>>* GuideConfig::GetGuideDataByTrigger(
    int type) const {
    auto it = m_byTrigger.find(type);
    // The pointer leads into the loader's own map, so it must not outlive the loader.
    return it == m_byTrigger.end() ? nullptr : &it->second;
}

GuideActionConfig::GuideActionConfig() : TableLoader(config::ConfigFile::guide_action_config) {}

std::vector<GuideActionConfig::ActionData> GuideActionConfig::GetActionsList(
    const std::vector<int>& ids) {
    std::vector<ActionData> actions;
    for (int id : ids) {
        auto record = getRecord(id);
        // A missing row shortens the result: ids 3, 4, 5 without a row 4 give the steps 3 and 5,
        // so an index here need not match the index in ids.
        if (!record) continue;
        ActionData a;
        a.GuideId = record->guideid();
        a.GuideActionType = record->guideactiontype();
        a.Complete = record->complete();
        a.PositionType = record->positiontype();
        a.PositionX = record->position().x();
        a.PositionY = record->position().y();
        a.SizeX = record->size().x();
        a.SizeY = record->size().y();
        a.TalkNodeId = record->talknodeid();
        a.Delay = record->delay();
        a.StayTime = record->staytime();
        a.buttonkey = record->buttonkey();
        a.LinkId = record->linkid();
        actions.push_back(std::move(a));
    }
    return actions;
}

}  // namespace features::guide

namespace features::guide {

StoryConfig::StoryConfig()
    : TableLoader(config::ConfigFile::talk_config, config::TableRead::WholeAtCreation) {
    for (const auto& record : getAllRecords()) {
        auto talk = std::make_shared<StoryData>();
        talk->talkId = record->talkid();
        talk->triggerType = record->triggertype();
        talk->triggerValue = record->triggervalue();
        // The story's nodes are taken from externparam in their stored order.
        talk->nodes.assign(record->externparam().begin(), record->externparam().end());
        talk->music = record->music();
        mList.push_back(talk);
        m_dict[talk->triggerType].push_back(talk);
    }
}

std::shared_ptr<const StoryConfig::StoryData> StoryConfig::GetTalkById(int id) const {
    for (const auto& talk : mList)
        if (talk->talkId == id) return talk;
    return nullptr;
}

// Null, rather than an empty list, tells the caller that no story has this trigger.
const StoryConfig::List* StoryConfig::GetStoryListByTrigger(int triggerType) const {
    auto it = m_dict.find(triggerType);
    return it == m_dict.end() ? nullptr : &it->second;
}

// The first request for a type scans the whole table and keeps the result; later ones answer from
// mDict.
const ComicTriggerConfig::List& ComicTriggerConfig::GetComicTriggers(int triggerType) {
    auto it = mDict.find(triggerType);
    if (it != mDict.end()) return it->second;
    List list;
    for (const auto& record : getAllRecords())
        if (record && record->triggertype() == triggerType) list.push_back(record);
    // An empty list is stored too, so a type without triggers costs one scan as well.
    return mDict.emplace(triggerType, std::move(list)).first->second;
}

// By id nothing is cached: a call walks the records until the first match.
std::shared_ptr<const db_configs::DBComicTrigger> ComicTriggerConfig::GetComicTrigger(int triggerId) {
    for (const auto& record : getAllRecords())
        if (record && record->triggerid() == triggerId) return record;
    return nullptr;
}

}  // namespace features::guide
