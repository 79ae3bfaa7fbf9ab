// The guide's and the story's records of the logged-in role, taken from the client data the
// server keeps for it: which guides are done, which are pending (resumed at login from their
// first step) and which stories were seen. The role base builds them at every login.
#pragma once

#include <memory>
#include <vector>

#include "core/singleton.h"
#include "features/guide/story_manager.h"
#include "protocol/module_core.pb.h"

namespace db_configs {
class DBGuideTrigger;
}

namespace guide {

class GuideConfig;

// A pending guide: its id and the level above which it no longer applies.
struct GuideUnit {
    int guideId = 0;
    int maxLevel = 0;
};

class GuideManager : public core::Singleton<GuideManager> {
public:
    // Takes the guide table from the configuration registry (start-up, once loaded).
    void InitGuideConfig();
    // Once per login: asks for the card-draw information, takes the guide table, takes the
    // guide record from the player state's client data (storing an empty one when absent) and
    // rebuilds the pending guides from the client data's trigger ids whose guide still applies
    // at the role's level.
    void InitRecord();

    // Once per login: the table row of the first pending guide that forces a screen at game
    // entry (ForceToPanel above 0), which marks the forced screen as taken; null otherwise.
    std::shared_ptr<const db_configs::DBGuideTrigger> EnterGameForceChangePanel();
    // Clears the once-per-login forced-screen mark and closes the running guide (at logout and
    // when the server ends the session); no guide view runs yet, so nothing is on screen.
    void ClearGuide();
    bool hasForceChanged() const { return m_hasForceChanged; }
    // The waiting state: while a screen asks the player something (a confirmation before a
    // feature opens), the guide holds its next step.
    void SetWaitState(bool wait) { m_waitState = wait; }
    bool waitState() const { return m_waitState; }

    const module_core::PBGuideRecord& guideRecord() const { return m_guideRecord; }
    const std::vector<int>& triggerRecord() const { return m_triggerRecord; }
    const std::vector<GuideUnit>& triggerList() const { return m_triggerList; }

private:
    friend class core::Singleton<GuideManager>;
    GuideManager() = default;

    std::shared_ptr<GuideConfig> m_config;
    module_core::PBGuideRecord m_guideRecord;
    std::vector<int> m_triggerRecord;
    std::vector<GuideUnit> m_triggerList;
    bool m_hasForceChanged = false;
    bool m_waitState = false;
};

// The role base hands the client data to the story and guide records; start-up hands the guide
// table to the guide; logout drops the story singleton.
void installGuideRecords();

}  // namespace guide
