// The activity-battles hub ("panels/ActiveBattlePopup"): the strip of battle activities (those
// the activity-battle table shows in the hub, in its sort order) above one page per activity,
// made from "panels/activeBattle/" and the activity's page name. Locked activities answer a
// tap with a toast (the open level, or the opening times) and open nothing. Pages derive from
// `ActiveTemplateBase`.
#pragma once

#include <cstdint>
#include <string>

#include "features/activities/active_battle_config.h"
#include "features/activities/icon_strip_hub.h"

namespace features::activities {

// One listed activity of the hub, as its page gets it. The registry cell is looked up by id
// each time (a cell may go at any list).
struct ActiveClass {
    int32_t ActiveBattleId = 0;
    int32_t redDot = 0;
    int32_t realSort = 0;
    int32_t sort = 0;
    ActiveBattleConfig::ActiveType activeType = ActiveBattleConfig::ActiveType::None;
    std::string ActiveBattleName;
    std::string ActiveBattleDetail;
    std::string ActiveBattleNameIcon;
    std::string ActiveBattleBg;
    std::string _openTimeDetail;
    const ActiveData::ActiveCell* cell() const { return ActiveData::Instance().getActive(ActiveBattleId); }
};

// The base of the hub's pages: set up once with its activity, kept current by its own messages.
class ActiveTemplateBase : public HubPage {
public:
    virtual void setData(const ActiveClass& active) { (void)active; }
};

// One activity tab of the hub: besides the strip icon's parts, a done mark ("Finish") shown
// when an open activity has no attempts left. The kitchen and the inner office dot only while
// the player meets their first battle's recommendation; the where-go map counts as done when
// its two numbers are equal.
class ActiveIcon : public HubIcon {
public:
    void setRedDot(int32_t value) override;
    // Only an open tab takes a selection; a second Select(true) clears it.
    void Select(bool on) override;
    static bool battleListDotAllowed(int32_t activeId);
    static void describe(engine::Fields& f) { HubIcon::describe(f); }
};

class ActiveBattlePopup : public IconStripHub {
public:
    using ActiveClass = features::activities::ActiveClass;
    static constexpr const char* kPath = "panels/ActiveBattlePopup";
    static constexpr const char* kPageFolder = "panels/activeBattle/";
    static constexpr int kOpenSound = 5001;

    static std::string getActiveTemplateName(int32_t activeId) {
        return ActiveBattleConfig::getActiveTemplateName(activeId);
    }
    // The listed record of an activity, or none.
    const ActiveClass* activeClass(int32_t activeId) const;
    ActiveTemplateBase* page(int32_t activeId) const;
    int32_t current() const { return curAwardId(); }
    const std::string& lastAudio() const { return mLastAudio; }

    // The hub's list from the registry and the table: the shown battle activities (the lucky
    // cat left out), sorted; a listed activity the table lacks is logged and left out.
    static std::vector<ActiveClass> checkActiveData();
    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void initialize(const core::BundlePtr& bundle) override;
    std::vector<HubEntry> buildList() override;
    std::string pageTemplate(int32_t id) const override;
    void setPageData(engine::GameObject& page, const HubEntry& entry) override;
    bool timeLockedOpens() const override { return false; }
    void resetStrip(size_t count) override;
    void afterChoice(const HubEntry& entry, bool click, bool refresh) override;
    void onBack() override;
    int32_t askedId(const core::BundlePtr& bundle) const override;

private:
    std::vector<ActiveClass> mActiveClass;
    std::string mLastAudio;
};

void registerActiveBattleHub();

}  // namespace features::activities
