/*
 * Builds the widgets of a draw's results and brings them in on a timetable. `setData` clears the
 * earlier list, makes a widget for each result and hooks up its click; `play` then starts a delay
 * per widget, whose end shows the widget and moves it into place. Clicks are held back while
 * `_isPlayAnim` is set. The counter `m_run` ties the delayed callbacks to the play that made them,
 * so a new play or list makes the old ones do nothing.
 */
#include "features/shop/draw/draw_card_animation.h"

#include "engine/game_object.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/items/item_controls.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "protocol/module_shop.pb.h"
#include "script/tweeners.h"
#include "ui/framework/widget_ops.h"

namespace features::shop {

engine::GameObject* makeResultWidget(engine::GameObject& itemTemplate, engine::GameObject* parent,
                                     const CommonItem& item, const std::string& name, ResultPos pos) {
    engine::GameObject* go = engine::instantiate(itemTemplate, parent);
    go->setName(name);
    go->transform().setLocalPosition({pos.x, pos.y, 0});
    go->setActive(false);
    if (auto* label = ui::findChild(go, "Name")) {
        if (auto* text = label->getComponent<gui::UILabel>()) text->setText(commonItemName(item));
    }
    // Labels are optional in the template. The count is written even for a single item: 1 gives
    // "×1".
    if (auto* count = ui::findChild(go, "Count")) {
        if (auto* text = count->getComponent<gui::UILabel>()) text->setText("×" + std::to_string(item.itemNum));
    }
    if (auto* ctrl = go->getComponent<features::items::ItemCtrlBase>()) {
        ctrl->_isShowBundle = false;
        ctrl->setType(item.itemType);
        ctrl->setItemId(item.itemId);
    }
    return go;
}

void DrawCardAnimation::setData(const module_shop::PBMsgShopBuyCardRes& res) {
    // This must come before the new results are stored, since it also empties `_itemCommonArray`.
    DestroyAllItemCard();
    _itemCommonArray = listResults(res);
    engine::GameObject* root = _cradsRoot ? _cradsRoot.get() : gameObject();
    if (!_itemTemplate) return;
    for (size_t i = 0; i < _itemCommonArray.size(); ++i) {
        const int index = static_cast<int>(i);
        engine::GameObject* go = makeResultWidget(*_itemTemplate, root, _itemCommonArray[i],
                                                  "Card" + std::to_string(i + 1), listResultPos(index));
        // The widget is active from here on but has no size, so it stays unseen until its delay in
        // `play` sets the scale to one.
        go->transform().setLocalScale({0, 0, 0});
        go->setActive(true);
        // The index is captured by value and equals the widget's place in `m_widgets`, since every
        // pass adds exactly one widget.
        m_subs += gui::UIEventListener::Get(*go)->subscribeClick(
            [this, index](engine::GameObject&) { onClickHeroCard(index); }, this);
        m_widgets.emplace_back(go);
    }
    ui::setShown(_itemTemplate, false);
}

void DrawCardAnimation::play() {
    // With no widgets nothing would ever clear the flag, so an empty list does not count as
    // playing.
    _isPlayAnim = !m_widgets.empty();
    m_arrived = 0;
    const int run = ++m_run;
    engine::Ref<DrawCardAnimation> self(this);
    for (size_t i = 0; i < m_widgets.size(); ++i) {
        engine::Ref<engine::GameObject> go = m_widgets[i];
        if (!go) continue;
        // Widget 0 starts after 0.5 s, widget 1 after 3.5 s, and the tenth, i = 9, after 27.5 s,
        // ending its move at 29.5 s.
        script::TweenerDelay* wait = script::TweenerDelay::Delay(*go, static_cast<float>(kInterval * i + kFirstDelay));
        if (!wait) continue;
        const bool last = i + 1 == m_widgets.size();
        wait->onFinish().clear();
        wait->onFinish().push_back([self, go, run, last](script::TweenerBase&) {
            // The callback can run after the component or widget has gone, or after another
            // `play`; the references and the run number catch these cases.
            if (!self || !go || self->m_run != run) return;
            go->setActive(true);
            go->transform().setLocalScale({1, 1, 1});
            ++self->m_arrived;
            script::TweenerPosition* move =
                script::TweenerPosition::From(*go, static_cast<float>(kMoveSeconds), {0, 0, 0});
            // The moves do not end together, so the last widget's alone reopens the widgets to
            // clicks.
            if (!move || !last) return;
            move->onFinish().clear();
            move->onFinish().push_back([self, run](script::TweenerBase&) {
                if (self && self->m_run == run) self->_isPlayAnim = false;
            });
        });
    }
}

void DrawCardAnimation::ShowItemCard(int index) {
    if (index < 0 || index >= static_cast<int>(m_widgets.size()) || !m_widgets[index]) return;
    m_widgets[index]->setActive(true);
}

const CommonItem* DrawCardAnimation::findItem(int id) const {
    for (const CommonItem& item : _itemCommonArray)
        if (item.itemId == id) return &item;
    // A found pointer leads into `_itemCommonArray`, so it must not be kept past the next
    // `setData` or `DestroyAllItemCard`.
    return nullptr;
}

void DrawCardAnimation::DestroyAllItemCard() {
    // Raising the run number first turns pending delays into no-ops; the click subscriptions go
    // before the widgets they belong to.
    ++m_run;
    m_subs.reset();
    for (auto& widget : m_widgets)
        if (widget) engine::destroyNow(widget.get());
    m_widgets.clear();
    _itemCommonArray.clear();
    _isPlayAnim = false;
    m_arrived = 0;
}

void DrawCardAnimation::onClickHeroCard(int index) {
    if (_isPlayAnim || index < 0 || index >= static_cast<int>(m_widgets.size()) || !m_widgets[index]) return;
    if (auto* item = m_widgets[index]->getComponent<features::items::ItemCtrlBase>())
        item->showDetialPopup();
}

void DrawCardAnimation::onDestroy() { DestroyAllItemCard(); }

void DrawCardAnimation::describe(engine::Fields& f) {
    f.ref("_cradsRoot", &DrawCardAnimation::_cradsRoot).ref("_itemTemplate", &DrawCardAnimation::_itemTemplate);
}

}  // namespace features::shop
