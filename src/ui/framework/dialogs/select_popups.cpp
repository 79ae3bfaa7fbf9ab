/*
 * Runs a popup with a list of radio rows, and a number picker. The popup takes its rows, callback
 * and starting index from a bundle and clones a prototype for each row. A click on a selectable
 * row reports the choice and closes the popup, while a refused row may show a toast instead. The
 * picker's Init goes through setCurNum, which clamps, redraws and notifies. Clicks in both are
 * bound with a reference to the owner, so a handler that outlives its component does nothing.
 */
#include "ui/framework/dialogs/select_popups.h"

#include "ui/framework/dialogs/dialog_widgets.h"

#include "core/game_common.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "gui/event_listener.h"
#include "ui/framework/dialogs/position_calc.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"

#include <algorithm>

namespace ui {

namespace {
// Binds one click handler to the object, replacing earlier ones; it runs while `owner` lives.
void bindOnClick(engine::GameObject* go, const engine::Object* owner, std::function<void()> fn) {
    if (!go) return;
    engine::Ref<engine::Object> alive(const_cast<engine::Object*>(owner));
    gui::UIEventListener::Get(*go)->setOnClick([alive, fn = std::move(fn)](engine::GameObject&) {
        if (alive) fn();
    });
}
}  // namespace

// ---- CommonSelectPopup ----

void CommonSelectPopup::start() {
    AlertBase::start();
    bindOnClick(_btnClose.get(), this, [this] { onBackKey(); });
}

void CommonSelectPopup::initialize(const core::BundlePtr& bundle) {
    if (!bundle) return;
    auto rows = bundle->getValue<std::shared_ptr<Rows>>("radio");
    auto callback = bundle->getValue<std::shared_ptr<onSelectCallBack>>("callback");
    if (callback) seleckCall = *callback;
    // Read before the rows are checked; an index that matches no row leaves the radios unchecked.
    mCurIndex = bundle->getValue<int>("index");
    if (bundle->contains("Content") && _labelContent) {
        setWidgetText(_labelContent.get(), bundle->getValue<std::string>("Content"));
    }
    if (!rows || rows->empty() || !_protoRadioItem || !_transRoot) return;
    // The popup keeps its own copy of the list, because the click handlers look their rows up in
    // it after this call has returned.
    mSelectRadios = *rows;
    // One item per line, 50 apart: x stays 0 and y runs 0, -50, -100.
    const auto positions =
        PositionCalc::calcMutiLinePos(1, static_cast<int>(mSelectRadios.size()), {0, 50});
    for (size_t i = 0; i < mSelectRadios.size(); ++i) {
        engine::GameObject* row = engine::instantiate(*_protoRadioItem, _transRoot->gameObject());
        row->setActive(true);
        row->transform().setLocalScale({1, 1, 1});
        row->transform().setLocalPosition(positions[i]);
        if (engine::Behaviour* radio = radioOn(*row)) {
            setRadioChecked(radio, static_cast<int>(i) == mCurIndex);
            mRadioBtns.emplace_back(radio);
        }
        if (engine::Transform* title = row->transform().find("title")) {
            if (auto* label = title->gameObject()->getComponent<gui::UILabel>()) {
                label->setText(mSelectRadios[i]._Descrip);
            }
        }
        const int index = static_cast<int>(i);
        bindOnClick(row, this, [this, index] {
            const SelectData& data = mSelectRadios[static_cast<size_t>(index)];
            if (data._canSelect) {
                onClickRadio(index);
                return;
            }
            if (!data._TipDescrip.empty()) onShowToastTip(data._TipDescrip);
            // A refused click has not touched mCurIndex, so this marks the earlier choice again.
            onCheckRadio();
        });
    }
}

void CommonSelectPopup::onClickRadio(int index) {
    mCurIndex = index;
    if (index < 0 || static_cast<size_t>(index) >= mSelectRadios.size()) return;
    const SelectData& data = mSelectRadios[static_cast<size_t>(index)];
    // Tested here as well, because a direct call does not pass through the row's click handler.
    if (!data._canSelect) return;
    // The callback runs before the popup is closed, while the row data it is given still exists.
    if (seleckCall) seleckCall(index, data._callbackParm);
    onBackKey();
}

void CommonSelectPopup::onCheckRadio() {
    for (size_t i = 0; i < mRadioBtns.size(); ++i) {
        setRadioChecked(mRadioBtns[i].get(), static_cast<int>(i) == mCurIndex);
    }
}

void CommonSelectPopup::onShowToastTip(const std::string& text) {
    PanelManager::Instance().ShowToast(ToastData(text, 1.0f));
}

bool CommonSelectPopup::onBackKey() {
    // The close button and a finished choice both leave through here.
    PanelManager::Instance().ClosePopup(gameObject());
    return true;
}

void CommonSelectPopup::describe(engine::Fields& f) {
    AlertBase::describe(f);
    f.ref("_btnClose", &CommonSelectPopup::_btnClose);
    f.ref("_protoRadioItem", &CommonSelectPopup::_protoRadioItem);
    f.ref("_transRoot", &CommonSelectPopup::_transRoot);
    f.ref("_labelContent", &CommonSelectPopup::_labelContent);
}

// ---- NumSelectModule ----

NumSelectModule* NumSelectModule::Create() {
    engine::GameObject* go = core::GameCommon::InstByPath("panels/frame_tpl/NumSelectModule");
    // Null both when no object was made and when the object lacks the component, so callers must
    // test the result.
    return go ? go->getComponent<NumSelectModule>() : nullptr;
}

void NumSelectModule::SetNumRange(int min, int max) {
    // A negative minimum is raised to 0 first, so (-3, 10) becomes 0 to 10, while (-5, 0) becomes
    // 0 to 0 and is refused. Equal bounds count as an error too, and a refused call keeps the
    // previous bounds. The current number is not clamped to a new range until the next setCurNum.
    min = std::max(min, 0);
    if (min >= max) {
        engine::Log::error("Current min is bigger than max");
        return;
    }
    m_MinNum = min;
    m_MaxNum = max;
}

void NumSelectModule::Init(std::function<void(int)> callback, int num) {
    // Stored first, so that the callback already receives the starting number. Set the range
    // before Init, since num is clamped to the bounds in force now.
    m_CallbackNumChanged = std::move(callback);
    setCurNum(num);
}

void NumSelectModule::setCurNum(int value) {
    // std::clamp needs a lower bound that is not above the upper one, which SetNumRange keeps. In
    // a range of 1 to 99, 120 becomes 99. The callback below runs even when the number did not
    // change.
    m_CurNum = std::clamp(value, m_MinNum, m_MaxNum);
    if (m_selectNum) m_selectNum->setText(std::to_string(m_CurNum));
    if (m_CallbackNumChanged) m_CallbackNumChanged(m_CurNum);
}

void NumSelectModule::start() {
    // bindOnClick ignores null, so a template may leave out some of these buttons.
    bindOnClick(m_btnAdd.get(), this, [this] { OnBtnAdd(); });
    bindOnClick(m_btnAddTen.get(), this, [this] { OnBtnAddTen(); });
    bindOnClick(m_btnSub.get(), this, [this] { OnBtnSub(); });
    bindOnClick(m_btnSubTen.get(), this, [this] { OnBtnSubTen(); });
}

void NumSelectModule::describe(engine::Fields& f) {
    f.ref("m_btnAdd", &NumSelectModule::m_btnAdd);
    f.ref("m_btnAddTen", &NumSelectModule::m_btnAddTen);
    f.ref("m_btnSub", &NumSelectModule::m_btnSub);
    f.ref("m_btnSubTen", &NumSelectModule::m_btnSubTen);
    f.ref("m_selectNum", &NumSelectModule::m_selectNum);
}

void registerSelectComponents() {
    engine::ComponentTypes::add<CommonSelectPopup>("CommonSelectPopup");
    engine::ComponentTypes::add<NumSelectModule>("NumSelectModule");
}

}  // namespace ui
