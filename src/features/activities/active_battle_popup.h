// The activity-battles hub: a popup that shows one activity's page, made once from
// "panels/activeBattle/" and the page name of the activity, then shown again when the activity
// is chosen again. Pages derive from `ActiveTemplateBase`. The hub's list of activities and its
// backgrounds are not here yet: it opens straight on the activity it was asked for.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "core/mono_base.h"
#include "engine/object.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UIButton;
}

namespace features {

class ActiveBattlePopup;

// One listed activity of the hub.
struct ActiveClass {
    int32_t ActiveBattleId = 0;
};

// The base of the hub's pages.
class ActiveTemplateBase : public core::MonoBase {
public:
    virtual void setData(const ActiveClass& active) { (void)active; }
    // The page's panel goes just below the hub's.
    virtual void setPanelDepth(int mainDepth);
};

class ActiveBattlePopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/ActiveBattlePopup";
    static constexpr const char* kPageFolder = "panels/activeBattle/";
    // The page name of an activity ("" for one without a page).
    static std::string getActiveTemplateName(int32_t activeId);
    // Shows the activity's page, making it the first time; false when it has none.
    bool showPage(int32_t activeId);
    ActiveTemplateBase* page(int32_t activeId) const;
    int32_t current() const { return m_current; }
    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;

private:
    engine::Ref<engine::GameObject> m_pages;
    engine::Ref<gui::UIButton> m_close;
    std::map<int32_t, engine::Ref<ActiveTemplateBase>> m_made;
    int32_t m_current = 0;
};

void registerActiveBattleHub();

}  // namespace features
