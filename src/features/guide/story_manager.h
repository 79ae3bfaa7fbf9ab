// The story that plays when the player reaches a point of the game (entering a stage, winning a
// battle): for one trigger, first its comic, then its talk, each once per role (a band of ids
// stays repeatable). One trigger is held at a time; its callback runs once, when the story ends,
// or at once when nothing plays.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "core/singleton.h"
#include "protocol/module_core.pb.h"

namespace features::guide {

class StoryConfig;
class ComicTriggerConfig;

enum class eStoryTrigger : int32_t {
    NONE = 0,
    ENTER_STAGE = 1,
    PASS_STAGE = 2,
    ENTER_BATTLE = 3,
    PASS_BATTLE = 4,
    FIGHT_NPC_BEFORE = 5,
    FIGHT_NPC_AFTER = 6,
    FORCE_START = 99,
};

struct StoryTrigger {
    eStoryTrigger triggerType = eStoryTrigger::NONE;
    int32_t triggerValue = 0;
    // The raiser's continuation: runs when the story ends, or at once when none plays.
    std::function<void()> callBack;
};

// The story singleton also keeps the role's record of the stories seen; logout drops it.
class StoryManager : public core::Singleton<StoryManager> {
public:
    static constexpr const char* kComicPopup = "panels/StoryComicPopup";
    static constexpr const char* kTalkPopup = "panels/NpcTalkPopup";
    static bool isRepeatable(int id) { return id >= 300201 && id <= 300298; }

    // Takes the story record from the player state's client data, storing an empty one when
    // absent.
    void InitRecord();
    const module_core::PBStoryRecord& storyRecord() const { return m_storyRecord; }

    // With a trigger held: logs "Current trigger has data.", runs the new trigger's callback and
    // gives false. Otherwise opens the trigger's comic, or else its talk, and gives true; when
    // neither opens, the callback runs at once and the answer is false.
    bool TryToTrigger(StoryTrigger trigger);

    bool InStory() const { return m_InStory; }
    bool IsInRecord(int id) const;
    // Records an id as seen and saves the client data (1049); seen and repeatable ids are not.
    void CompleteId(int id);
    // The comic ended: records it (unless `record` is false), then plays the trigger's talk or
    // releases the trigger.
    void CompleteComicId(int id, bool record = true);
    // The talk ended: records it and releases the trigger.
    void CompleteStoryId(int id);
    // Releases the held trigger and runs its callback.
    void ClearTrigger();
    void ClearCallBack();
    // The first battle was cut short: its continuation is dropped and the trigger released.
    void ClearFirstBattleStory();
    // Releases the trigger and closes the comic and talk screens.
    void ClearStory();
    // The older name of ClearTrigger.
    void EndStory() { ClearTrigger(); }

    // The trigger whose story is running, if any.
    const std::optional<StoryTrigger>& pendingTrigger() const { return m_pending; }

    // Replaces the table lookup that opens a story for a trigger (tests of the raisers); empty:
    // the comic and talk tables decide.
    std::function<bool(const StoryTrigger&)> storyStarter;

    // Drops a held trigger without calling it and forgets the starter (logout, tests).
    void reset();

private:
    friend class core::Singleton<StoryManager>;
    StoryManager() = default;

    bool TryComics();
    bool TryTalks();
    void SetInStory(bool value);

    std::optional<StoryTrigger> m_pending;
    module_core::PBStoryRecord m_storyRecord;
    bool m_InStory = false;
};

// Clears the story when the server ends the session.
void installStoryManager();

}  // namespace features::guide
