// The notice popup ("panels/SevenDayNoticePopup"): a title and a block of rules or notice text
// in the scrolling popup frame, with a confirm button. Callers pass the final texts under
// "notice" and "title" (either may be missing: it then shows empty); the confirm button, the
// frame's close button and the back key close it.
#pragma once

#include <string>

#include "engine/object.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UIButton;
class UILabel;
}  // namespace gui
namespace ui {
class ScrollFrame;
}

namespace features::activities {

class NoticeBoardPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/SevenDayNoticePopup";

    const std::string& notice() const { return mNotice; }
    const std::string& title() const { return mTitle; }
    ui::ScrollFrame* frame() const { return mScrollFrame ? mScrollFrame.get() : nullptr; }
    void OnClose();
    bool onBackKey() override;
    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void initialize(const core::BundlePtr& bundle) override;
    void refresh() override;

private:
    engine::Ref<gui::UIButton> buttonOk;
    engine::Ref<gui::UILabel> labelNoticeText;
    engine::Ref<ui::ScrollFrame> mScrollFrame;
    std::string mNotice;
    std::string mTitle;
};

void registerNoticeBoardPopup();

}  // namespace features::activities
