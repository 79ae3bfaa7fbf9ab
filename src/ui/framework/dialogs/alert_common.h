// The standard alert ("panels/AlertCommon") and its base. `AlertBase` reads the request under
// "alert", keeps its callbacks and shows its visible part only after the first frame is laid
// out; `AlertCommon` is the box with OK, Cancel, a close button and a dimmed background. The
// alert with a tips line and an extra window is `AlertDialog` (alert_dialog.h). The back key
// never passes through an alert.
//
// The body text is a rich label and the OK background a mirrored sprite, reached through the
// dialog widget access (a plain label or sprite serves too).
#pragma once

#include "core/callback.h"
#include "engine/routine.h"
#include "gui/label.h"
#include "gui/panel.h"
#include "gui/sprite.h"
#include "ui/framework/dialogs/alert_data.h"
#include "ui/framework/panel_base.h"

#include <memory>
#include <string>

namespace ui {

class AlertBase : public PanelBase {
public:
    engine::Ref<gui::UILabel> mTextTitle;
    // The rich body label and the OK background's mirrored sprite (plain widgets here).
    engine::Ref<gui::UIWidget> mTextContent;
    engine::Ref<gui::UIPanel> mOffset;
    engine::Ref<gui::UIWidget> mOkButtonBkImg;
    std::string mOkButtonFocusImgName;
    engine::Ref<gui::UITexture> _tex;
    std::shared_ptr<core::CallBackDelegateBase> mOnOK, mOnCancel, mOnBeforeClose;
    bool mHandleBackKey = true;

    // The decoration picture, asked of the texture loader at creation and given back with the
    // screen.
    static constexpr const char* kDecoration = "textures/notice/quillette.png";

    void awake() override;
    void onDestroy() override;
    void start() override;
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;

    void setContent(const std::string& title, const std::string& content);
    // The close callback, then the close.
    void closeAlert();
    // The close without any callback.
    void closeAlertPanel();
    // The request being shown, or null.
    const std::shared_ptr<AlertData>& data() const { return m_data; }

    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    // Runs the callbacks of one answer (missing ones skipped), then closes.
    void answer(std::initializer_list<core::CallBackDelegateBase*> callbacks);

private:
    void decorationLoaded(std::shared_ptr<engine::Texture2D> texture);

    std::shared_ptr<AlertData> m_data;
    std::shared_ptr<engine::Texture2D> m_decoration;
};

class AlertCommon : public AlertBase {
public:
    engine::Ref<engine::GameObject> mBtnClose;
    engine::Ref<engine::GameObject> _mask;
    engine::Ref<engine::Transform> mBtnOK;
    engine::Ref<engine::Transform> mBtnCancel;

    void start() override;
    void onOK(engine::GameObject* clicked);
    void onCancel(engine::GameObject* clicked);
    void onClose(engine::GameObject* clicked);

    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;
    // The request's texts, colours and buttons.
    void refresh() override;

private:
    engine::Ref<gui::UILabel> m_labelOK, m_labelCancel;
};

// Registers the alert screens' component classes (the dialog's too).
void registerAlertComponents();

}  // namespace ui
