// An alert with a tips line and an extra window an init handler fills (`AlertData::initHandle`).
// Its buttons are the objects its click listeners sit on and its extra window is an object.
#pragma once

#include "core/callback.h"
#include "gui/label.h"
#include "gui/panel.h"
#include "ui/framework/dialogs/alert_data.h"
#include "ui/framework/dialogs/extern_base_wnd.h"
#include "ui/framework/panel_base.h"

#include <memory>
#include <string>

namespace ui {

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

}  // namespace ui
