// "panels/StageUnlockPopup": a new stage is open; go on or stay (or look at the star awards).
// "on_back" is a std::shared_ptr<std::function<void()>>, called by the next button.
#pragma once

#include <functional>
#include <memory>

#include "engine/object.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UIButton;
class UILabel;
}  // namespace gui

namespace features::campaign {

class StageUnlockPopup : public ui::PanelBase {
public:
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;

protected:
    void bindWidgets() override;
    void bindEvents() override;
    // The notice and the stay button's text, for a new stage or for the star awards.
    void refresh() override;

private:
    void closeSoon();

    std::shared_ptr<std::function<void()>> mOnBack;
    bool m_starAward = false;
    engine::Ref<gui::UILabel> labelContent;
    engine::Ref<gui::UILabel> labelStay;
    engine::Ref<gui::UIButton> m_stay;
    engine::Ref<gui::UIButton> m_next;
};

}  // namespace features::campaign
