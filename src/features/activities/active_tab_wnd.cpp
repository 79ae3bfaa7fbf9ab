/*
 * Clones one template into a row of icon tabs, keeps one selected and scrolls the row to show it.
 * Each tab stores its entry from initData or refreshData and hands it back on a click; the window
 * passes that entry's index to changeTab. The step buttons get there through selectItem, so one
 * method holds the checks and sets curIndex. setUp must find the template and sizes before tabs
 * are built, hence both start and initData call it.
 */
#include "features/activities/active_tab_wnd.h"

#include "assets/audio_manager.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/physics.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "gui/button.h"
#include "gui/label.h"
#include "gui/panel.h"
#include "gui/sprite.h"
#include "script/tweeners.h"

namespace features::activities {

engine::GameObject* ActiveTabItem::part(const char* path) {
    engine::Transform* child = transform().find(path);
    return child ? child->gameObject() : nullptr;
}

void ActiveTabItem::setData(const UIIconChangeData& data) {
    _uiData = data;
    mHasData = true;
    engine::GameObject* dot = part("RedDot");
    engine::GameObject* finish = part("Finish");
    // Each case sets both marks, because a refill with another status must not leave the old one
    // showing.
    switch (data.status) {
        case UIIconChangeData::Status::Finished:
            if (finish) finish->setActive(true);
            if (dot) dot->setActive(false);
            break;
        case UIIconChangeData::Status::NotFinished:
            if (finish) finish->setActive(false);
            if (dot) dot->setActive(false);
            break;
        case UIIconChangeData::Status::Dot:
            if (finish) finish->setActive(false);
            if (dot) dot->setActive(true);
            break;
    }
    if (engine::GameObject* lock = part("Lock")) lock->setActive(false);
    if (engine::GameObject* icon = part("Icon"))
        if (auto* sprite = icon->getComponent<gui::UISprite>()) sprite->setSaturation(data.enable ? 1.f : 0.f);
    if (engine::GameObject* name = part("Name"))
        if (auto* label = name->getComponent<gui::UILabel>()) label->setText(data.name);
}

void ActiveTabItem::Select(bool on) {
    if (engine::GameObject* frame = part("Select")) frame->setActive(on);
}

void ActiveTabItem::onClick() {
    if (auto* audio = assets::AudioManager::Instance()) audio->PlayOneShortSound("audio/sound/dj_anniu");
    // Before setData there is no entry to report, so a click only plays the sound.
    if (callback && mHasData) callback(_uiData);
}

// With startX 50, width 100 and panelWidth 400, tab 5 at x 0 gives p = 550, over 200, so the
// target is -(100 * (6 - 4)) = -200. At x -200, tab 1 gives p = -50, under 50, so the target is
// -100. A width of 0 never reaches the division.
std::optional<float> ActiveTabWnd::scrollTarget(float x, float startX, float width, float panelWidth, int32_t index) {
    const float p = x + startX + static_cast<float>(index) * width;
    std::optional<float> target;
    if (p < startX) target = -static_cast<float>(index) * width;
    // The second rule replaces the first when both hold.
    if (p > panelWidth * 0.5f && width > 0) target = -(width * (static_cast<float>(index) + 1 - panelWidth / width));
    return target;
}

void ActiveTabWnd::setUp() {
    // The first of start and initData does the work; a second run would add the button handlers
    // again and make one click step twice.
    if (_start) return;
    _start = true;
    engine::Transform* root = transform().find("Panel/DragRoot");
    if (root) _dragRoot = root->gameObject();
    if (engine::Transform* tab = transform().find("Panel/DragRoot/Tab")) {
        _itemTemplate = tab->gameObject();
        if (auto* box = _itemTemplate->getComponent<engine::BoxCollider>()) mIconWidth = box->size().x;
    }
    if (engine::Transform* panel = transform().find("Panel"))
        if (auto* p = panel->gameObject()->getComponent<gui::UIPanel>()) mPanelWidth = p->finalClipRegion().z;
    engine::Ref<ActiveTabWnd> self(this);
    auto bindStep = [self](const char* path, int32_t step) {
        if (!self) return;
        engine::Transform* at = self->transform().find(path);
        auto* button = at ? at->gameObject()->getComponent<gui::UIButton>() : nullptr;
        if (button)
            button->onClicked.add([self, step] {
                if (self) self->selectItem(step);
            });
    };
    bindStep("BtnLeft", -1);
    bindStep("BtnRight", 1);
}

void ActiveTabWnd::start() {
    setUp();
}

void ActiveTabWnd::initData(const std::vector<UIIconChangeData>& list) {
    setUp();
    // Tabs are built only while there are none, so a later call with a longer list just refills
    // those that exist.
    if (_itemTemplate && _dragRoot && _itemArray.empty()) {
        mIconStartPositionX = _itemTemplate->transform().localPosition().x;
        _itemTemplate->setActive(true);
        engine::Ref<ActiveTabWnd> self(this);
        for (size_t i = 0; i < list.size(); ++i) {
            engine::GameObject* go = engine::instantiate(*_itemTemplate, _dragRoot.get());
            if (!go) continue;
            go->setName("Tab" + std::to_string(i));
            go->transform().setLocalScale({1, 1, 1});
            go->transform().setLocalPosition({mIconStartPositionX + static_cast<float>(i) * mIconWidth, 0, 0});
            auto* tab = go->getComponent<ActiveTabItem>();
            if (!tab) continue;
            // The tab reports its entry's own index, which changeTab takes as a position in
            // _itemArray, so entries must be numbered from 0 in list order.
            tab->callback = [self](const UIIconChangeData& data) {
                if (self) self->changeTab(data.index);
            };
            _itemArray.emplace_back(tab);
        }
        _itemTemplate->setActive(false);
    }
    // Filling comes first because changeTab reads enable from the tab's data; if the first entry
    // is disabled, the selection stays as it was.
    refreshData(list);
    changeTab(0);
}

void ActiveTabWnd::refreshData(const std::vector<UIIconChangeData>& list) {
    for (size_t i = 0; i < list.size() && i < _itemArray.size(); ++i)
        if (_itemArray[i]) _itemArray[i]->setData(list[i]);
}

void ActiveTabWnd::changeTab(int32_t index) {
    // Choosing the current tab again does nothing, so changeCallback runs only on a real change.
    if (index < 0 || index >= static_cast<int32_t>(_itemArray.size()) || index == curIndex) return;
    ActiveTabItem* tab = _itemArray[static_cast<size_t>(index)].get();
    if (!tab || (tab->data() && !tab->data()->enable)) return;
    if (curIndex >= 0 && _itemArray[static_cast<size_t>(curIndex)]) _itemArray[static_cast<size_t>(curIndex)]->Select(false);
    tab->Select(true);
    // Set before the callback, so an owner that calls Index() from it gets the new tab.
    curIndex = index;
    if (changeCallback) changeCallback(index);
    if (!_dragRoot) return;
    if (const auto x = scrollTarget(_dragRoot->transform().localPosition().x, mIconStartPositionX, mIconWidth, mPanelWidth, index))
        script::TweenerPositionX::To(*_dragRoot, 1.f, *x);
}

// With five tabs and curIndex 4, a step of 1 asks for 5, which changeTab refuses, so the selection
// does not wrap. A disabled neighbour is not skipped; the step has no effect.
void ActiveTabWnd::selectItem(int32_t next) {
    const int32_t n = static_cast<int32_t>(_itemArray.size());
    if (curIndex < n) {
        changeTab(curIndex < 0 ? 0 : curIndex + next);
    } else {
        changeTab(n - 1);
    }
}

void registerActiveTabWnd() {
    engine::ComponentTypes::add<ActiveTabWnd>("ActiveTabWnd");
    engine::ComponentTypes::add<ActiveTabItem>("ActiveTabItem");
}

}  // namespace features::activities
