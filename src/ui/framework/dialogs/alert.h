// The alert screens. `AlertBase` reads the request under "alert", keeps its callbacks and shows
// its visible part only after the first frame is laid out; `AlertCommon` is the standard box
// ("panels/AlertCommon") with OK, Cancel, a close button and a dimmed background; `AlertDialog`
// adds a tips line and an extra window an init handler fills. The back key never passes
// through an alert.
//
// The body text is a rich label and the OK background a mirrored sprite, reached through the
// dialog widget access (a plain label or sprite serves too); an alert dialog's buttons are the
// objects its click listeners sit on and its extra window is an object.
#pragma once

#include "core/callback.h"
#include "engine/routine.h"
#include "gui/label.h"
#include "gui/panel.h"
#include "gui/sprite.h"
#include "ui/framework/dialogs/alert_data.h"
#include "ui/framework/dialogs/extern_base_wnd.h"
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
};

class AlertDialog : public PanelBase {
public:
    engine::Ref<gui::UILabel> _labelTitle, _labelContent, _labelTips;
    engine::Ref<engine::GameObject> _buttonOk, _buttonCancel, _buttonClose;
    engine::Ref<ExternBaseWnd> _externWnd;
    std::string mOkButtonFocusImgName;
    engine::Ref<gui::UIPanel> _panel;
    // The first mirrored sprite under each button.
    engine::Ref<gui::UIWidget> _spriteOk, _spriteCancel;
    std::shared_ptr<core::CallBackDelegateBase> mOnOK, mOnCancel, mOnClose;
    bool mHandleBackKey = true;

    void awake() override;
    void start() override;
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void setButtonText(const AlertData& data);
    void setText(const std::string& title, const std::string& content, const std::string& tips);
    void showButton(const AlertData& data);
    void closeAlert();
    void onOK(engine::GameObject* clicked);
    void onCancel(engine::GameObject* clicked);
    void onClose(engine::GameObject* clicked);

    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;
    // The request's texts and buttons; a request with an init handler fills the extra window
    // the first time.
    void refresh() override;

private:
    void answer(std::initializer_list<core::CallBackDelegateBase*> callbacks);

    std::shared_ptr<AlertData> m_data;
    bool m_externFilled = false;
};

// Registers the alert screens' component classes.
void registerAlertComponents();

}  // namespace ui
