// The story that runs when the player reaches a point of the game (entering a stage): one
// trigger at a time. The comic and story players are not part of this client yet, so whether a
// story starts for a trigger is asked of `storyStarter`, which starts none until they land; the
// player that runs the story calls `EndStory()` when it ends, which calls the trigger's callback.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "core/singleton.h"
#include "protocol/module_core.pb.h"

namespace guide {

enum class eStoryTrigger : int32_t {
    NONE = 0,
    ENTER_STAGE = 1,
    PASS_BATTLE = 4,
};

struct StoryTrigger {
    eStoryTrigger triggerType = eStoryTrigger::NONE;
    int32_t triggerValue = 0;
    // Called when the story ends (or at once when another trigger is still pending).
    std::function<void()> callBack;
};

// The story singleton also keeps the role's record of the stories seen; logout drops it.
class StoryManager : public core::Singleton<StoryManager> {
public:
    // Takes the story record from the player state's client data, storing an empty one when
    // absent.
    void InitRecord();
    const module_core::PBStoryRecord& storyRecord() const { return m_storyRecord; }

    // With a trigger pending: logs "Current trigger has data.", calls the new trigger's callback
    // at once and gives false. Otherwise keeps the trigger and starts its story, giving true
    // when one started; when none starts the trigger is dropped and the answer is false.
    bool TryToTrigger(StoryTrigger trigger);

    // The running story ended: its trigger is dropped, then its callback runs.
    void EndStory();

    // The trigger whose story is running, if any.
    const std::optional<StoryTrigger>& pendingTrigger() const { return m_pending; }

    // Starts the story of a trigger, answering whether one started. Starts none by default.
    std::function<bool(const StoryTrigger&)> storyStarter;

    // Drops a pending trigger without calling it and forgets the starter (logout, tests).
    void reset();

private:
    friend class core::Singleton<StoryManager>;
    StoryManager() = default;

    std::optional<StoryTrigger> m_pending;
    module_core::PBStoryRecord m_storyRecord;
};

}  // namespace guide
