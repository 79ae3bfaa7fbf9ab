// A fixed row of tab controls laid out in the screen template, filled from a list of tab
// records, with one selected tab, notification dots and a change callback; and the base of
// small windows filled from a data object.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/fields.h"
#include "engine/object.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "ui/widgets/ui_sprite_mirror.h"

namespace ui {

// Windows of any subsystem override these; the data's type is each window's own.
class BaseWnd : public engine::Behaviour {
public:
    virtual void initData(const std::any& /*data*/) {}
    virtual void refreshData(const std::any& /*data*/) {}
};

// One tab of a TabWnd: a background with a selected and a plain look, a label, a dot, and a
// depth one above its own while selected.
class TabItemCtrl : public engine::Behaviour {
public:
    // The background: a sprite, or a mirrored sprite; whichever is present (the sprite first)
    // gives the depth, and both take the look's sprite name.
    engine::Ref<gui::UISprite> _imgBackGround;
    engine::Ref<UISpriteMirror> _imgBGMirror;
    engine::Ref<gui::UILabel> _labelText;
    engine::Ref<engine::GameObject> _dot;

    int32_t Index() const { return _index; }
    void setIndex(int32_t index) { _index = index; }
    void setText(const std::string& text);
    void setShowDot(bool show);
    bool showsDot() const;

    // The selected look; the plain look is the background's present sprite name (the mirrored
    // sprite's when there is one).
    void setBackImage(const std::string& active, const std::string& common);
    void setbackImageName(const std::string& name);
    bool select() const { return _select; }
    void setSelect(bool selected);

    static void describe(engine::Fields& f);

private:
    gui::UIWidget* background() const;
    void initDepth();
    void changeDepth();

    int32_t _index = 0;
    std::string _activeBackGround;
    std::string _commonBackGround;
    int32_t _depth = 1;
    bool _select = false;
    bool _init = false;
};

class TabWnd : public BaseWnd {
public:
    // The int callback, named as its users name it.
    using FCallBackInt = std::function<void(int32_t)>;

    std::vector<engine::Ref<TabItemCtrl>> _ctrlTabItemArray;
    // Its sprite name is the selected look of every tab; the sprite itself is hidden.
    engine::Ref<gui::UISprite> _imgSelect;

    void setCallBack(FCallBackInt callback) { _callback = std::move(callback); }
    // The selected tab's record index.
    int32_t Index() const { return _index; }
    // The selected array position; -1 for none.
    int32_t selectedPosition() const { return _lastIndex; }
    int32_t Count() const { return static_cast<int32_t>(_ctrlTabItemArray.size()); }

    // Selects the control at an array position; the selected one or one outside the row
    // changes nothing.
    void ChangeTab(int32_t position);
    virtual void OnTabChange(TabItemCtrl& item);
    // Shows the records on the first controls (index, title, dot) and hides the rest. Any
    // record type with those three members serves.
    template <typename Record>
    void initData(const std::vector<Record>& records);
    template <typename Record>
    void refreshData(const std::vector<Record>& records) {
        initData(records);
    }
    // The clicked control is selected by its position in the row.
    void onClickTab(engine::GameObject& clicked);
    // Outside the row: nothing.
    void showDot(int32_t position, bool show);

    void awake() override;
    static void describe(engine::Fields& f);

private:
    void showRecord(TabItemCtrl& ctrl, int32_t index, const std::string& title, bool dot);
    void hideFrom(size_t position);

    FCallBackInt _callback;
    int32_t _index = 0;
    int32_t _lastIndex = -1;
};

template <typename Record>
void TabWnd::initData(const std::vector<Record>& records) {
    size_t i = 0;
    for (; i < records.size() && i < _ctrlTabItemArray.size(); ++i) {
        if (_ctrlTabItemArray[i]) {
            showRecord(*_ctrlTabItemArray[i], records[i].index, records[i].title, records[i].dot);
        }
    }
    hideFrom(i);
}

}  // namespace ui
