/*
 * Runs a popup of radio rows and a number picker with a range. For the popup, initialize copies
 * the request out of the bundle, refresh builds the rows from it once and marks the current one,
 * and a tap on a row either reports the choice and closes or shows the row's tip. The picker sends
 * each change through setCurNum, which clamps, displays and reports, so its buttons need no range
 * checks of their own.
 */
#include "ui/framework/dialogs/common_select_popup.h"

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
#include "ui/framework/widget_ops.h"

#include <algorithm>

namespace ui {

// ---- CommonSelectPopup ----

void CommonSelectPopup::bindEvents() { onClick(_btnClose.get(), [this] { onBackKey(); }); }

// Rows and callback arrive behind shared pointers but are copied, so changes the caller makes to
// its own list later don't reach the popup. A missing callback or row list leaves the member as it
// was.
void CommonSelectPopup::initialize(const core::BundlePtr& bundle) {
    if (!bundle) return;
    auto rows = bundle->getValue<std::shared_ptr<Rows>>("radio");
    auto callback = bundle->getValue<std::shared_ptr<onSelectCallBack>>("callback");
    if (callback) seleckCall = *callback;
    mCurIndex = bundle->getValue<int>("index");
    // The presence check keeps two cases apart: without "Content" the label keeps its template
    // text, while an empty string given on purpose clears it.
    if (bundle->contains("Content")) m_content = bundle->getValue<std::string>("Content");
    if (rows) mSelectRadios = *rows;
}

void CommonSelectPopup::refresh() {
    if (m_content && _labelContent) setWidgetText(_labelContent.get(), *m_content);
    if (!m_rowsBuilt) buildRows();
    onCheckRadio();
}

void CommonSelectPopup::buildRows() {
    // Returns before m_rowsBuilt is set, so a refresh that comes too early doesn't block a later
    // one from building the rows.
    if (mSelectRadios.empty() || !_protoRadioItem || !_transRoot) return;
    m_rowsBuilt = true;
    const auto positions =
        PositionCalc::calcMutiLinePos(1, static_cast<int>(mSelectRadios.size()), {0, 50});
    for (size_t i = 0; i < mSelectRadios.size(); ++i) {
        engine::GameObject* row = engine::instantiate(*_protoRadioItem, _transRoot->gameObject());
        // Named by place, so that a script can tap the one it means.
        row->setName("Row" + std::to_string(i));
        row->setActive(true);
        row->transform().setLocalScale({1, 1, 1});
        row->transform().setLocalPosition(positions[i]);
        // The rows are copies of one prototype, so they should all have a radio or all lack one.
        // onCheckRadio relies on that when it takes a place in mRadioBtns as the row index.
        if (engine::Behaviour* radio = radioOn(*row)) mRadioBtns.emplace_back(radio);
        if (engine::GameObject* title = findChild(row, "title")) {
            if (auto* label = title->getComponent<gui::UILabel>()) label->setText(mSelectRadios[i]._Descrip);
        }
        // The click handler keeps the index and looks the row up in mSelectRadios at tap time, so
        // the list must not be shortened once the rows exist.
        const int index = static_cast<int>(i);
        onClick(row, [this, index] {
            const SelectData& data = mSelectRadios[static_cast<size_t>(index)];
            if (data._canSelect) {
                onClickRadio(index);
                return;
            }
            if (!data._TipDescrip.empty()) onShowToastTip(data._TipDescrip);
            // Puts the mark back on mCurIndex in case the tap moved it to the disabled row.
            onCheckRadio();
        });
    }
}

// Public, so it checks the range and _canSelect again and doesn't rely on the row's click handler
// having done so.
void CommonSelectPopup::onClickRadio(int index) {
    mCurIndex = index;
    if (index < 0 || static_cast<size_t>(index) >= mSelectRadios.size()) return;
    const SelectData& data = mSelectRadios[static_cast<size_t>(index)];
    if (!data._canSelect) return;
    // The callback runs while the popup is still open; the close comes after it returns.
    if (seleckCall) seleckCall(index, data._callbackParm);
    onBackKey();
}

// Sets all the rows, not just the chosen one, so the old mark goes away. An index that fits no
// row, such as -1, leaves them all unmarked.
void CommonSelectPopup::onCheckRadio() {
    for (size_t i = 0; i < mRadioBtns.size(); ++i) {
        setRadioChecked(mRadioBtns[i].get(), static_cast<int>(i) == mCurIndex);
    }
}

void CommonSelectPopup::onShowToastTip(const std::string& text) {
    PanelManager::Instance().ShowToast(ToastData(text, 1.0f));
}

bool CommonSelectPopup::onBackKey() {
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
    return go ? go->getComponent<NumSelectModule>() : nullptr;
}

// A negative min is raised to 0 first, so (-5, 10) becomes 0 to 10. A range that is empty or a
// single value, such as (3, 3), is refused and the old one stays. The current number isn't
// adjusted here, so set the range before Init, which clamps its number to it.
void NumSelectModule::SetNumRange(int min, int max) {
    min = std::max(min, 0);
    if (min >= max) {
        engine::Log::error("Current min is bigger than max");
        return;
    }
    m_MinNum = min;
    m_MaxNum = max;
}

void NumSelectModule::Init(std::function<void(int)> callback, int num) {
    // Stored before the number is set, so the new callback receives the clamped starting number
    // right away.
    m_CallbackNumChanged = std::move(callback);
    setCurNum(num);
}

// With the default range, adding ten at 95 gives 105 and stores 99. The callback runs on each
// call, so one that calls setCurNum again without a condition would recurse without end.
void NumSelectModule::setCurNum(int value) {
    m_CurNum = std::clamp(value, m_MinNum, m_MaxNum);
    if (m_selectNum) m_selectNum->setText(std::to_string(m_CurNum));
    if (m_CallbackNumChanged) m_CallbackNumChanged(m_CurNum);
}

// Buttons the template doesn't provide are skipped, so a picker may have only the single steps.
// The subscriptions are kept in m_subs.
void NumSelectModule::start() {
    auto bind = [this](const engine::Ref<engine::GameObject>& go, std::function<void()> fn) {
        if (go)
            m_subs += gui::UIEventListener::Get(*go)->subscribeClick(
                [fn = std::move(fn)](engine::GameObject&) { fn(); }, this);
    };
    bind(m_btnAdd, [this] { OnBtnAdd(); });
    bind(m_btnAddTen, [this] { OnBtnAddTen(); });
    bind(m_btnSub, [this] { OnBtnSub(); });
    bind(m_btnSubTen, [this] { OnBtnSubTen(); });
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
