#include "features/guide/story_manager.h"

#include <utility>

#include "engine/log.h"

namespace guide {

bool StoryManager::TryToTrigger(StoryTrigger trigger) {
    if (m_pending) {
        engine::Log::info("Current trigger has data.");
        if (trigger.callBack) trigger.callBack();
        return false;
    }
    m_pending = std::move(trigger);
    if (storyStarter && storyStarter(*m_pending)) return true;
    m_pending.reset();
    return false;
}

void StoryManager::EndStory() {
    if (!m_pending) return;
    std::function<void()> callBack = std::move(m_pending->callBack);
    m_pending.reset();
    if (callBack) callBack();
}

void StoryManager::reset() {
    m_pending.reset();
    storyStarter = nullptr;
}

}  // namespace guide
