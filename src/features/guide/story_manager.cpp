/*
 * Matches a raised trigger against the comic table and then the talk table, and opens a popup for
 * the first unseen row with the same type and value. The held trigger links the steps: the lookups
 * read it, a finished comic uses it again to find a talk, and releasing it hands control back to
 * the raiser through its callback. While a story runs, the back key is locked and the guide
 * manager is told to wait.
 */
#include "features/guide/story_manager.h"

#include <algorithm>
#include <utility>

#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/back_key_manager.h"
#include "core/bundle.h"
#include "engine/log.h"
#include "features/guide/comic_trigger_config.h"
#include "features/guide/guide_records.h"
#include "features/guide/story_config.h"
#include "net/net_services.h"
#include "ui/framework/panel_manager.h"

namespace features::guide {

bool StoryManager::TryToTrigger(StoryTrigger trigger) {
    if (m_pending) {
        engine::Log::error("Current trigger has data.");
        if (trigger.callBack) trigger.callBack();
        return false;
    }
    // Stored before the lookups, because TryComics and TryTalks read the trigger from m_pending.
    m_pending = std::move(trigger);
    const bool opened = storyStarter ? storyStarter(*m_pending) : (TryComics() || TryTalks());
    if (opened) {
        SetInStory(true);
        return true;
    }
    ClearTrigger();
    return false;
}

bool StoryManager::TryComics() {
    if (!m_pending) return false;
    auto comics = config::ProtoManager::Instance().getProto<ComicTriggerConfig>();
    if (!comics) return false;
    for (const auto& record : comics->GetComicTriggers(static_cast<int>(m_pending->triggerType))) {
        if (record->triggervalue() != m_pending->triggerValue || IsInRecord(record->triggerid()))
            continue;
        auto bundle = core::Bundle::create();
        bundle->setValue("triggerId", record->triggerid());
        return ui::PanelManager::Instance().ShowPopup(kComicPopup, bundle) != nullptr;
    }
    return false;
}

bool StoryManager::TryTalks() {
    if (!m_pending) return false;
    auto talks = config::ProtoManager::Instance().getProto<StoryConfig>();
    const StoryConfig::List* list =
        talks ? talks->GetStoryListByTrigger(static_cast<int>(m_pending->triggerType)) : nullptr;
    if (!list) return false;
    for (const auto& talk : *list) {
        if (talk->triggerValue != m_pending->triggerValue || IsInRecord(talk->talkId)) continue;
        auto bundle = core::Bundle::create();
        bundle->setValue("story", talk);
        return ui::PanelManager::Instance().ShowPopup(kTalkPopup, bundle) != nullptr;
    }
    return false;
}

bool StoryManager::IsInRecord(int id) const {
    // Ids in the repeatable band never count as seen: 300250 can play again, while 300299 is
    // looked up in the record.
    if (isRepeatable(id)) return false;
    const auto& list = m_storyRecord.story_list();
    return std::find(list.begin(), list.end(), id) != list.end();
}

void StoryManager::CompleteComicId(int id, bool record) {
    if (record) CompleteId(id);
    // The in-story state is left on between comic and talk, so the back key stays locked across
    // the handover.
    if (m_pending && TryTalks()) return;
    ClearTrigger();
}

void StoryManager::CompleteStoryId(int id) {
    CompleteId(id);
    ClearTrigger();
}

void StoryManager::ClearTrigger() {
    SetInStory(false);
    if (!m_pending) return;
    // The callback is moved out and the trigger released before the call, so a callback that
    // raises another trigger isn't refused as already pending.
    std::function<void()> callBack = std::move(m_pending->callBack);
    m_pending.reset();
    if (callBack) callBack();
}

void StoryManager::ClearCallBack() {
    if (m_pending) m_pending->callBack = nullptr;
}

void StoryManager::ClearFirstBattleStory() {
    // Must come first, since ClearTrigger would otherwise run the continuation.
    ClearCallBack();
    ClearTrigger();
}

void StoryManager::ClearStory() {
    ClearTrigger();
    ui::PanelManager& panels = ui::PanelManager::Instance();
    panels.ClosePopup(kTalkPopup);
    panels.ClosePopup(kComicPopup);
}

void StoryManager::SetInStory(bool value) {
    // Repeated calls with the same value don't touch the back-key lock or the guide's wait state
    // again.
    if (m_InStory == value) return;
    m_InStory = value;
    core::BackKeyManager::Instance().setLockBack(value);
    GuideManager::Instance().SetWaitState(value);
}

void StoryManager::reset() {
    SetInStory(false);
    m_pending.reset();
    storyStarter = nullptr;
}

void installStoryManager() {
    net::netServices().clearStory = [] {
        // Avoids creating the singleton merely to clear it.
        if (StoryManager::isInstance()) StoryManager::Instance().ClearStory();
    };
}

}  // namespace features::guide
