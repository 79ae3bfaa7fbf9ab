// The common notice popup ("panels/SevenDayNoticePopup"): a title in its frame and a text that
// scrolls inside a clipped area, closed by its close button or the back key. Rules and
// introductions of many screens open it with the bundle's "title" and "notice" texts.
#pragma once

#include "engine/object.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UILabel;
}

namespace features {

class NoticeBoardPopup : public ui::PanelBase {  // the component's template name
public:
    static constexpr const char* kPath = "panels/SevenDayNoticePopup";

    // Bundle: "title" and "notice" (strings); a missing key leaves that text empty.
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void refresh() override;

private:
    void close();

    std::string m_title, m_notice;
    engine::Ref<gui::UILabel> m_labelTitle, m_labelNotice;
    engine::Ref<engine::GameObject> m_btnClose;
};

void registerNoticeBoardPopup();

}  // namespace features
