// Two small shared choosers: `CommonSelectPopup` ("panels/CommonSelectPopup"), a column of
// radio rows where choosing an enabled row reports its index and argument and closes the popup
// while a disabled row only explains itself in a toast; and `NumSelectModule`
// ("panels/frame_tpl/NumSelectModule"), an embeddable number picker clamped to a range.
#pragma once

#include "core/mono_base.h"
#include "engine/fields.h"
#include "gui/label.h"
#include "gui/toggle.h"
#include "ui/framework/dialogs/alert_common.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class CommonSelectPopup : public AlertBase {
public:
    struct SelectData {
        SelectData(std::string des, bool canClick)
            : _Descrip(std::move(des)), _canSelect(canClick) {}
        std::string _Descrip;
        std::string _TipDescrip;
        bool _canSelect = true;
        int _callbackParm = 0;
        SelectData& setCallParm(int parm) {
            _callbackParm = parm;
            return *this;
        }
        SelectData& setTipDes(std::string tip) {
            _TipDescrip = std::move(tip);
            return *this;
        }
    };
    using onSelectCallBack = std::function<void(int index, int parm)>;
    // Bundle values: "radio" (std::shared_ptr<std::vector<SelectData>>), "callback"
    // (std::shared_ptr<onSelectCallBack>), "index" (int), "Content" (std::string).
    using Rows = std::vector<SelectData>;

    engine::Ref<engine::GameObject> _btnClose;
    engine::Ref<engine::GameObject> _protoRadioItem;
    engine::Ref<engine::Transform> _transRoot;
    engine::Ref<gui::UIWidget> _labelContent;  // a rich label
    onSelectCallBack seleckCall;  // the name other code uses
    int mCurIndex = 0;
    std::vector<SelectData> mSelectRadios;
    // The rows' radio buttons (the widget module's, or toolkit toggles).
    std::vector<engine::Ref<engine::Behaviour>> mRadioBtns;

    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void onClickRadio(int index);
    void onCheckRadio();
    void onShowToastTip(const std::string& text);

    static void describe(engine::Fields& f);

protected:
    // The popup's widgets are its template fields; it has no title or body of the alert's own.
    void bindWidgets() override {}
    void bindEvents() override;
    // The body text, the rows (made once from the bundle) and the checked row.
    void refresh() override;

private:
    void buildRows();

    std::optional<std::string> m_content;
    bool m_rowsBuilt = false;
};

class NumSelectModule : public core::MonoBase {
public:
    engine::Ref<engine::GameObject> m_btnAdd, m_btnAddTen, m_btnSub, m_btnSubTen;
    engine::Ref<gui::UILabel> m_selectNum;
    std::function<void(int)> m_CallbackNumChanged;
    int m_MaxNum = 99;
    int m_MinNum = 1;
    int m_CurNum = 1;

    // A new picker from its template, or null; the caller parents and places it.
    static NumSelectModule* Create();
    void SetNumRange(int min, int max);
    void Init(std::function<void(int)> callback, int num);
    int CurNum() const { return m_CurNum; }
    // Clamps, shows and reports the number (also when it did not change).
    void setCurNum(int value);
    void OnBtnAdd() { setCurNum(m_CurNum + 1); }
    void OnBtnAddTen() { setCurNum(m_CurNum + 10); }
    void OnBtnSub() { setCurNum(m_CurNum - 1); }
    void OnBtnSubTen() { setCurNum(m_CurNum - 10); }

    void start() override;
    static void describe(engine::Fields& f);

private:
    engine::Subscriptions m_subs;
};

void registerSelectComponents();

}  // namespace ui
