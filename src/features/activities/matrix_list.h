// The seven-day popup's list widgets: a vertical list of task rows reused from one fill to the
// next (`MatrixItemTemplate`, one `MatrixItemListItem` a row: title, progress, award slots and a
// take or go button by the row's status), and the talk box with a character picture, a speech
// line, a time line and an explain button (`ExplainTalk`). They show view records only and
// report clicks through callbacks.
#pragma once

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/subscription.h"
#include "features/activities/seven_day_info.h"
#include "ui/widgets/tab_wnd.h"

namespace gui {
class UIButton;
class UILabel;
class UISprite;
}  // namespace gui
namespace ui {
class UIDragableObject;
class UITextureSpecify;
}  // namespace ui

namespace features::items {
class ItemCtrlBase;
}  // namespace features::items
namespace features::activities {

using FMatrixItemCallBack = std::function<void(const UIMatrixListItemData&)>;

class MatrixItemListItem : public ui::BaseWnd {
public:
    static constexpr float kItemStep = 110;
    engine::Ref<engine::GameObject> _dragRoot;
    engine::Ref<gui::UIButton> _buttonTake, _buttonGoto;
    engine::Ref<engine::GameObject> _spriteFinished;
    engine::Ref<items::ItemCtrlBase> _itemTemplate;
    engine::Ref<gui::UILabel> _labelTitle, _labelNotify, _labelTake, _labelGo;
    UIMatrixListItemData _data;
    std::vector<engine::Ref<items::ItemCtrlBase>> _itemComList;
    FMatrixItemCallBack _callback;
    // A tap on one of the row's award cards.
    FMatrixItemCallBack _cardCallback;

    void initData(const std::any& data) override;
    void refreshData(const std::any& data) override { initData(data); }
    void setStatus(UIMatrixListItemData::Status status);
    items::ItemCtrlBase* createItem(int index);
    void start() override;
    static void describe(engine::Fields& f);

private:
    void show(const UIMatrixListItemData& data);
    void clicked();
    void bindCardClicks();
    engine::Subscriptions m_clicks;
    engine::Subscriptions m_cardClicks;
};

class MatrixItemTemplate : public ui::BaseWnd {
public:
    engine::Ref<MatrixItemListItem> _itemTemplate;
    engine::Ref<ui::UIDragableObject> _drag;
    std::vector<engine::Ref<MatrixItemListItem>> _comItemArray;
    int _itemHight = 178;
    FMatrixItemCallBack _callback;
    FMatrixItemCallBack _cardCallback;

    // A list of records one row a frame; anything else is ignored. A new fill replaces one
    // still running.
    void initData(const std::any& data) override;
    // The same in one step.
    void refreshData(const std::any& data) override;
    void resetDragRoot();
    void destoryItem();
    MatrixItemListItem* createItem(int index);
    bool filling() const { return m_next < m_rows.size(); }
    void awake() override;
    void update() override;
    static void describe(engine::Fields& f);

private:
    void fillOne(std::size_t i);
    void finish();
    std::vector<UIMatrixListItemData> m_rows;
    std::size_t m_next = 0;
};

class ExplainTalk : public ui::BaseWnd {
public:
    engine::Ref<ui::UITextureSpecify> _texNpc, _texBack;
    engine::Ref<gui::UILabel> _labelTalk, _labelTime;
    engine::Ref<gui::UIButton> _buttonExplain;
    std::function<void()> _explainCallback;

    void setNpcImageName(const std::string& name);
    void setBackImageName(const std::string& name);
    void setTimeText(const std::string& text);
    void setSpeakText(const std::string& text);
    void setExplainCallBack(std::function<void()> callback) { _explainCallback = std::move(callback); }
    void start() override;
    static void describe(engine::Fields& f);

private:
    engine::Subscriptions m_clicks;
};

void registerMatrixListComponents();

}  // namespace features::activities

namespace features::activities {

// The home's seven-day icon: its notice dot while an award waits (registered with the home's
// components, whose template carries it).
class SevenDayMainIcon : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> _notify;
    void showTakeNofify(bool show);
    static void describe(engine::Fields& f);
};

}  // namespace features::activities
