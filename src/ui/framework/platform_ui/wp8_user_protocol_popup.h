// The user agreement a new player accepts before registering without the publisher's SDK
// ("panels/WP8UserProtocolPopup"); its text is platform::parseUserProtocol's.
#pragma once

#include "engine/object.h"
#include "engine/routine.h"
#include "gui/label.h"
#include "ui/framework/dialogs/frame_tpl.h"
#include "ui/framework/panel_base.h"

#include <functional>

namespace ui {

class WP8UserProtocolPopup : public PanelBase {
public:
    static constexpr const char* kPath = "panels/WP8UserProtocolPopup";
    using Finish = std::function<void(bool accepted)>;

    engine::Ref<gui::UILabel> _content;
    engine::Ref<engine::GameObject> _buttonAccept;
    engine::Ref<ScrollFrame> m_ScrollFrame;
    Finish mOnFinish;

    void initialize(const core::BundlePtr& bundle) override;
    // Reads the agreement once the popup is built.
    void start() override;
    bool onBackKey() override;
    void onAccept();

protected:
    void bindWidgets() override;
    void bindEvents() override;

private:
    engine::Routine LoadProtocal();
};

}  // namespace ui
