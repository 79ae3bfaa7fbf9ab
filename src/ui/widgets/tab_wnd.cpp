#include "ui/widgets/tab_wnd.h"

#include "engine/game_object.h"
#include "gui/event_listener.h"
#include "ui/widgets/ui_click_sound.h"

namespace ui {

// ---- TabItemCtrl ----

void TabItemCtrl::setText(const std::string& text) {
    if (_labelText) _labelText->setText(text);
}

void TabItemCtrl::setShowDot(bool show) {
    if (_dot) _dot->setActive(show);
}

bool TabItemCtrl::showsDot() const {
    return _dot && _dot->activeSelf();
}

gui::UIWidget* TabItemCtrl::background() const {
    if (_imgBackGround) return _imgBackGround.get();
    return _imgBGMirror.get();
}

void TabItemCtrl::setBackImage(const std::string& active, const std::string& /*common*/) {
    _activeBackGround = active;
    if (_imgBGMirror) {
        _commonBackGround = _imgBGMirror->spriteName();
    } else {
        _commonBackGround = _imgBackGround ? _imgBackGround->spriteName() : std::string();
    }
}

void TabItemCtrl::setbackImageName(const std::string& name) {
    if (_imgBackGround) _imgBackGround->setSpriteName(name);
    if (_imgBGMirror) _imgBGMirror->setSpriteName(name);
}

void TabItemCtrl::setSelect(bool selected) {
    _select = selected;
    setbackImageName(selected ? _activeBackGround : _commonBackGround);
    changeDepth();
}

void TabItemCtrl::initDepth() {
    gui::UIWidget* bg = background();
    if (_init || !bg) return;
    _init = true;
    _depth = bg->depth();
}

void TabItemCtrl::changeDepth() {
    initDepth();
    // Raised above its own depth, so tabs of different depths each keep their order.
    if (gui::UIWidget* bg = background()) bg->setDepth(_select ? _depth + 1 : _depth);
}

void TabItemCtrl::describe(engine::Fields& f) {
    f.ref("_imgBackGround", &TabItemCtrl::_imgBackGround)
        .ref("_imgBGMirror", &TabItemCtrl::_imgBGMirror)
        .ref("_labelText", &TabItemCtrl::_labelText)
        .ref("_dot", &TabItemCtrl::_dot)
        .value("_index", &TabItemCtrl::_index)
        .value("_activeBackGround", &TabItemCtrl::_activeBackGround)
        .value("_commonBackGround", &TabItemCtrl::_commonBackGround);
}

// ---- TabWnd ----

void TabWnd::awake() {
    const std::string active = _imgSelect ? _imgSelect->spriteName() : std::string();
    if (_imgSelect) _imgSelect->gameObject()->setActive(false);
    engine::Ref<TabWnd> self(this);
    for (const auto& ctrl : _ctrlTabItemArray) {
        if (!ctrl) continue;
        ctrl->setBackImage(active, active);
        gui::UIEventListener::Get(*ctrl->gameObject())->setOnClick([self](engine::GameObject& go) {
            if (self) self->onClickTab(go);
        });
    }
    ChangeTab(0);
}

void TabWnd::ChangeTab(int32_t position) {
    // 1.
    if (position == _lastIndex || position < 0 || position >= Count()) return;
    TabItemCtrl* next = _ctrlTabItemArray[static_cast<size_t>(position)].get();
    if (!next) return;
    // 2.
    next->setSelect(true);
    // 3.
    if (_lastIndex != -1) {
        if (TabItemCtrl* last = _ctrlTabItemArray[static_cast<size_t>(_lastIndex)].get()) {
            last->setSelect(false);
        }
    }
    // 4.
    _lastIndex = position;
    OnTabChange(*next);
}

void TabWnd::OnTabChange(TabItemCtrl& item) {
    _index = item.Index();
    if (_callback) _callback(_index);
}

void TabWnd::onClickTab(engine::GameObject& clicked) {
    auto* ctrl = clicked.getComponent<TabItemCtrl>();
    if (!ctrl) return;
    UIClickSound::play("audio/sound/dj_anniu");
    for (size_t i = 0; i < _ctrlTabItemArray.size(); ++i) {
        if (_ctrlTabItemArray[i].get() == ctrl) {
            ChangeTab(static_cast<int32_t>(i));
            return;
        }
    }
}

void TabWnd::showDot(int32_t position, bool show) {
    if (position < 0 || position >= Count()) return;
    if (auto* ctrl = _ctrlTabItemArray[static_cast<size_t>(position)].get()) ctrl->setShowDot(show);
}

void TabWnd::showRecord(TabItemCtrl& ctrl, int32_t index, const std::string& title, bool dot) {
    ctrl.gameObject()->setActive(true);
    ctrl.setIndex(index);
    ctrl.setText(title);
    ctrl.setShowDot(dot);
}

void TabWnd::hideFrom(size_t position) {
    for (size_t i = position; i < _ctrlTabItemArray.size(); ++i) {
        if (_ctrlTabItemArray[i]) _ctrlTabItemArray[i]->gameObject()->setActive(false);
    }
}

void TabWnd::describe(engine::Fields& f) {
    f.refs("_ctrlTabItemArray", &TabWnd::_ctrlTabItemArray).ref("_imgSelect", &TabWnd::_imgSelect);
}

}  // namespace ui
