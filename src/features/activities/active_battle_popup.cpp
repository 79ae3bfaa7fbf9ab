/*
 * Joins the activity-battle table with the live registry to make the hub's tabs and pages. The
 * table loader indexes its rows on first use, and `checkActiveData` keeps the rows that the
 * registry holds and the table shows in the hub. `buildList` stores those records and hands the
 * strip a reduced copy, so it has to run before `setPageData`, which gives a new page its full
 * record by id. The tab code decides between the dot and the done mark from the attempts left, and
 * the choice and back hooks look after the sound.
 */
#include "features/activities/active_battle_popup.h"

#include <algorithm>

#include "app/player_data.h"
#include "assets/audio_manager.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "features/activities/active_battle_list_config.h"
#include "ui/widgets/tab_base.h"

namespace features::activities {

// ---- the table ----

ActiveBattleConfig::ActiveBattleConfig()
    : TableLoader(config::ConfigFile::active_battle_config, config::TableRead::WholeAtCreation) {}

// The activity type is the row's id cast to the enumeration, so `getActiveTemplateName` can be
// asked with a plain activity id. The two picture fields get their folder here, and readers use
// them as complete paths.
ActiveBattleConfig::ActiveBattleData ActiveBattleConfig::convert(const db_configs::active_battle_config& row) {
    ActiveBattleData d;
    d.ActiveBattleId = row.activebattleid();
    d.activeType = static_cast<ActiveType>(row.activebattleid());
    d.ActiveInPopup = row.activebattleinpopup() > 0;
    d.ActiveBattleName = row.activebattlename();
    d.ActiveMaxNum = row.activebattlemaxnum();
    d.ActiveSort = row.activesort();
    d.ActiveBattleNameIcon = row.activebattlenameicon();
    d.ActiveBattleBg = "textures/backgrounds/" + row.activebattlebg();
    d.ActiveBattleDetail = row.activebattledetail();
    d.OpenTimeDetail = row.activebattleopentime();
    d.AwardDesc = row.awarddesc();
    d.ActiveBattlePanelTex = "textures/active/" + row.activebattlepaneltex();
    d.AudioKey = row.audiokey();
    return d;
}

// Runs at the head of each lookup and does its work once. On a duplicate id `emplace` fails and
// the first row stays; the id is then not listed again, so `mActiveIds` holds unique ids in the
// order of the records.
void ActiveBattleConfig::build() {
    if (mBuilt) return;
    mBuilt = true;
    for (const auto& row : getAllRecords()) {
        if (!row) continue;
        const int id = row->activebattleid();
        if (mConfigs.emplace(id, convert(*row)).second) mActiveIds.push_back(id);
    }
}

// The result points into the loader's own map, which is not changed after the first build. Null
// means the table has no such activity.
const ActiveBattleConfig::ActiveBattleData* ActiveBattleConfig::getActiveBattleData(int activeId) {
    build();
    auto it = mConfigs.find(activeId);
    return it == mConfigs.end() ? nullptr : &it->second;
}

bool ActiveBattleConfig::CheckIsActive(int activeId) {
    build();
    return std::find(mActiveIds.begin(), mActiveIds.end(), activeId) != mActiveIds.end();
}

const std::vector<int>& ActiveBattleConfig::activeIds() {
    build();
    return mActiveIds;
}

// Gives copies in table order, not in sort order. `at` can't throw here, because `build` lists an
// id only after storing its row.
std::vector<ActiveBattleConfig::ActiveBattleData> ActiveBattleConfig::getAllActiveBattleData() {
    build();
    std::vector<ActiveBattleData> all;
    for (int id : mActiveIds) all.push_back(mConfigs.at(id));
    return all;
}

// An empty name means the activity has no page of its own; `pageTemplate` passes that on as an
// empty path instead of a bare folder.
std::string ActiveBattleConfig::getActiveTemplateName(int activeType) {
    switch (static_cast<ActiveType>(activeType)) {
        case ActiveType::NeiWuFu:
        case ActiveType::Kitchen:
        case ActiveType::JingHongWu:
            return "ActiveTemplateList";
        case ActiveType::CoolPlatform:
        case ActiveType::ChallengeOrvel:
            return "ActiveCoolPlatform";
        case ActiveType::WhereGo:
            return "ActiveWhereGoMap";
        case ActiveType::Tower:
            return "ActiveTemplateTower";
        default:
            return {};
    }
}

// ---- the tab ----

bool ActiveIcon::battleListDotAllowed(int32_t activeId) {
    // The recommendation type picks what is compared: 1 the player's highest power, 2 the level.
    // With type 2 and value 30, level 29 gives no dot and level 30 does. A missing row or another
    // type gives none.
    auto table = config::ProtoManager::Instance().getProto<ActiveBattleListConfig>();
    auto row = table ? table->getRecord(activeId) : nullptr;
    if (!row) return false;
    const app::PlayerData& player = app::PlayerData::Instance();
    switch (row->battle1recommendtype()) {
        case 1: return player.maxPower >= row->battle1recommendvalue();
        case 2: return player.level >= row->battle1recommendvalue();
        default: return false;
    }
}

void ActiveIcon::setRedDot(int32_t value) {
    redDot = value;
    engine::GameObject* dot = part("RedDot");
    engine::GameObject* finish = part("Finish");
    // This activity is judged by its two parameters, not by its lock state: with value 0,
    // parameters 5 and 5 show the done mark, 3 and 5 show neither mark. With fewer than two
    // parameters both marks stay as they were, since reading them would be out of range.
    if (awardId == ACTIVE_FIND_EMPEROR) {
        const ActiveData::ActiveCell* cell = ActiveData::Instance().getActive(awardId);
        if (!cell || cell->ActiveOpenData.param_size() < 2) return;
        if (dot) dot->setActive(value >= 1);
        if (finish)
            finish->setActive(value < 1 &&
                              cell->ActiveOpenData.param(0) == cell->ActiveOpenData.param(1));
        return;
    }
    // The battle-list check holds back the dot of these two activities alone; others pass without
    // a table lookup.
    const bool allowed = (awardId != ACTIVE_BATTLE_NEI_WU_FU && awardId != ACTIVE_BATTLE_YU_SHAN_FANG) ||
                         battleListDotAllowed(awardId);
    // The done mark follows the attempts, not the recommendation: an office tab with 2 attempts
    // and too weak a player shows neither dot nor done mark.
    if (finish) finish->setActive(value < 1 && unLockStatus == UnLockStatus::OPEN);
    if (dot) dot->setActive(value >= 1 && allowed);
}

void ActiveIcon::Select(bool on) {
    engine::GameObject* frame = part("Select");
    if (!frame) return;
    if (!on) {
        frame->setActive(false);
        return;
    }
    // Tested after the deselect branch, so a tab that has locked in the meantime can still lose
    // its frame.
    if (unLockStatus != UnLockStatus::OPEN) return;
    frame->setActive(!frame->activeSelf());
}

// ---- the hub ----

std::vector<ActiveClass> ActiveBattlePopup::checkActiveData() {
    std::vector<ActiveClass> list;
    auto table = config::ProtoManager::Instance().getProto<ActiveBattleConfig>();
    if (!table) return list;
    ActiveData& registry = ActiveData::Instance();
    for (int id : table->activeIds()) {
        if (id == ACTIVE_LUCKY_CAT) continue;
        const ActiveData::ActiveCell* cell = registry.getActive(id);
        if (!cell) continue;
        const ActiveBattleConfig::ActiveBattleData* row = table->getActiveBattleData(id);
        if (!row) {
            engine::Log::error("NOT FOUND AWARDCONFIG ID : " + std::to_string(id));
            continue;
        }
        if (!row->ActiveInPopup) continue;
        ActiveClass c;
        c.ActiveBattleId = id;
        // A snapshot that is 0 unless the activity is open now; a later change in the registry
        // doesn't reach this record.
        c.redDot = cell->getRedPoint();
        c.sort = row->ActiveSort;
        c.activeType = row->activeType;
        c.ActiveBattleName = row->ActiveBattleName;
        c.ActiveBattleDetail = row->ActiveBattleDetail;
        c.ActiveBattleNameIcon = row->ActiveBattleNameIcon;
        c.ActiveBattleBg = row->ActiveBattleBg;
        c._openTimeDetail = row->OpenTimeDetail;
        list.push_back(std::move(c));
    }
    sortAndNumber(list, &ActiveClass::sort, &ActiveClass::realSort);
    return list;
}

// The pointer goes into `mActiveClass`, which the next `buildList` replaces, so don't keep it
// across a rebuild.
const ActiveClass* ActiveBattlePopup::activeClass(int32_t activeId) const {
    for (const ActiveClass& c : mActiveClass)
        if (c.ActiveBattleId == activeId) return &c;
    return nullptr;
}

ActiveTemplateBase* ActiveBattlePopup::page(int32_t activeId) const {
    engine::GameObject* go = pageObject(activeId);
    return go ? go->getComponent<ActiveTemplateBase>() : nullptr;
}

std::vector<HubEntry> ActiveBattlePopup::buildList() {
    // Kept beside the entries because a `HubEntry` carries neither the activity type nor the
    // detail text that a page may need.
    mActiveClass = checkActiveData();
    std::vector<HubEntry> entries;
    for (const ActiveClass& c : mActiveClass) {
        HubEntry e;
        e.id = c.ActiveBattleId;
        e.sort = c.sort;
        e.realSort = c.realSort;
        e.redDot = c.redDot;
        e.name = c.ActiveBattleName;
        e.icon = c.ActiveBattleNameIcon;
        e.background = c.ActiveBattleBg;
        e.openTimeDetail = c._openTimeDetail;
        entries.push_back(std::move(e));
    }
    return entries;
}

std::string ActiveBattlePopup::pageTemplate(int32_t id) const {
    const std::string name = getActiveTemplateName(id);
    return name.empty() ? std::string() : kPageFolder + name;
}

void ActiveBattlePopup::setPageData(engine::GameObject& go, const HubEntry& entry) {
    auto* made = go.getComponent<ActiveTemplateBase>();
    if (!made) {
        engine::Log::error("ActiveBattlePopup: page of activity " + std::to_string(entry.id) +
                           " has no page component");
        return;
    }
    // A page whose activity is not in the current list is left without data.
    if (const ActiveClass* c = activeClass(entry.id)) made->setData(*c);
}

// A strip of up to four tabs goes back to the origin; a longer one keeps its position.
void ActiveBattlePopup::resetStrip(size_t count) {
    if (count <= 4 && _awardPanel) _awardPanel->transform().setLocalPosition({0, 0, 0});
}

void ActiveBattlePopup::afterChoice(const HubEntry& entry, bool click, bool refresh) {
    (void)click;
    auto table = config::ProtoManager::Instance().getProto<ActiveBattleConfig>();
    const ActiveBattleConfig::ActiveBattleData* row = table ? table->getActiveBattleData(entry.id) : nullptr;
    // The activity's voice plays on a real choice, not on a refresh, and not while the hub is
    // hidden. Key 0 means the row has no voice.
    if (!refresh && row && row->AudioKey != 0 && gameObject()->activeInHierarchy())
        if (auto* audio = assets::AudioManager::Instance()) audio->PlayTalkSound(row->AudioKey);
    // The tab component is reused when present, so repeated choices update its key instead of
    // adding another component.
    if (auto* tab = gameObject()->getComponent<ui::TabBase>())
        tab->SetTabKey(kPath, curAwardId());
    else
        ui::TabBase::Creat(gameObject(), kPath, curAwardId());
}

void ActiveBattlePopup::onBack() {
    if (auto* audio = assets::AudioManager::Instance()) {
        // The talk channel gets "stop" before the remembered music starts again; with no
        // remembered music, nothing is restarted.
        audio->PlayTalkSound(std::string("stop"));
        if (!mLastAudio.empty()) audio->PlayMusic(mLastAudio);
    }
}

// Without a bundle or an "ActiveId" in it the answer is -1, meaning no particular activity was
// asked for.
int32_t ActiveBattlePopup::askedId(const core::BundlePtr& bundle) const {
    return bundle && bundle->contains("ActiveId") ? bundle->getValue<int>("ActiveId") : -1;
}

void ActiveBattlePopup::bindWidgets() {
    IconStripHub::bindWidgets();
    // The music playing when the hub was made comes back on back.
    if (auto* audio = assets::AudioManager::Instance()) mLastAudio = audio->CurrentMusic();
}

void ActiveBattlePopup::initialize(const core::BundlePtr& bundle) {
    IconStripHub::initialize(bundle);
    // A choice made during the base's initialisation may already have created the component
    // through `afterChoice`; this covers an opening without one.
    if (!gameObject()->getComponent<ui::TabBase>()) ui::TabBase::Creat(gameObject(), kPath, curAwardId());
    if (auto* audio = assets::AudioManager::Instance()) audio->PlayAudio(kOpenSound);
}

void ActiveBattlePopup::describe(engine::Fields& f) {
    IconStripHub::describe(f);
}

void registerActiveBattleHub() {
    engine::ComponentTypes::add<ActiveBattlePopup>("ActiveBattlePopup");
    engine::ComponentTypes::add<ActiveIcon>("ActiveIcon");
}

}  // namespace features::activities
