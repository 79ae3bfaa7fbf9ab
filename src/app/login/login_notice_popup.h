// The login notice popup ("panels/LoginNoticePopup"): the notices of the board one under the
// other, optionally after the fixed publishing-rights page; dismissing it lets the platform
// login start.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/login/login_notice.h"
#include "engine/routine.h"
#include "ui/framework/panel_base.h"

namespace engine {
class Texture2D;
class Transform;
}
namespace gui {
class UILabel;
class UITexture;
}  // namespace gui

namespace ui {
class ScrollFrame;
}

namespace app {

// One notice of the list (a component of the notice item template).
class LoginNoticeItem : public engine::Behaviour {
public:
    using LoginNoticeItemDelegate = std::function<void(LoginNoticeItem&)>;
    // Opens a notice link in the device's browser; the desktop stand-in only logs it.
    static std::function<void(const std::string&)>& openAddress();

    void start() override;
    void setContent(const std::string& content, const std::string& imgpath,
                    const std::string& url, bool seperator);
    // The text's printed height, the picture's height (once it arrived), the link button's
    // collider height (also when hidden) and ItemHeightOffice.
    float height();
    void onGo();

    engine::Ref<gui::UILabel> textContent;
    engine::Ref<gui::UITexture> image;
    engine::Ref<engine::GameObject> buttonGo;
    float ItemHeightOffice = 40;
    std::string mUrl;
    bool flag = true;
    std::shared_ptr<engine::Texture2D> mTex;
    LoginNoticeItemDelegate onHeightChanged;

    static void describe(engine::Fields& f);

private:
    void SetPosition();
    engine::Routine loadPicture(std::string url);
    float m_labelY = 0;
};

class LoginNoticePopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/LoginNoticePopup";
    static constexpr int BANQUAN_HEIGHT = 400;
    static constexpr int NOTICE_HEIGHT = 800;

    // Bundle: "notice" (LoginNoticeDataPtr), "noticeType" (int, a LoginNoticeType).
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    // OK, close and back key: on the publishing-rights page turn to the notices; on the
    // notices close the popup and report the notices closed (message 70).
    void onBack();
    void onResize();

    engine::Ref<engine::Transform> banQuanTrans;
    engine::Ref<engine::Transform> NoticeTrans;
    engine::Ref<engine::GameObject> buttonOK;
    engine::Ref<LoginNoticeItem> noticePrefab;
    std::vector<engine::Ref<LoginNoticeItem>> mNotices;
    engine::Ref<ui::ScrollFrame> mScrollFrame;
    LoginNoticeType mNoticeType = LoginNoticeType::Notice;

    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;
    // The notice rows (made once per notice), their layout and the page of mNoticeType.
    void refresh() override;

private:
    void buildRows();
    void showPage(LoginNoticeType type);
    LoginNoticeDataPtr m_notice;
    LoginNoticeDataPtr m_rowsOf;
    bool m_closing = false;
};

}  // namespace app
