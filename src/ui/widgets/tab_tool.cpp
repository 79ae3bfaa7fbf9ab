#include "ui/widgets/tab_tool.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "gui/label.h"

namespace ui {

// ---- TabTool ----

TabTool* TabTool::instantiateBar(engine::GameObject* parent) {
    // The engine keeps the parsed template, so later bars do not read it again.
    engine::GameObject* go = engine::Templates::instantiate(kTemplatePath, parent);
    if (!go) return nullptr;
    auto* bar = go->getComponent<TabTool>();
    if (!bar) {
        engine::Log::errorf("template {} has no TabTool", kTemplatePath);
        engine::destroyNow(go);
        return nullptr;
    }
    go->transform().setLocalPosition({0, 0, 0});
    go->transform().setLocalScale({1, 1, 1});
    return bar;
}

void TabTool::setDatas(std::vector<std::shared_ptr<TabDataBase>> datas) {
    // 1.
    mDatas = std::move(datas);
    const engine::BoxCollider* collider =
        _item ? _item->getComponent<engine::BoxCollider>() : nullptr;
    mSize = collider ? collider->size() : engine::Vec3{0, 0, 0};
    if (!_item) {
        engine::Log::errorf("TabTool without a tab template");
        return;
    }
    engine::GameObject* root = _itemRoot ? _itemRoot->gameObject() : gameObject();
    // 2. One row centred on the bar.
    const float n = static_cast<float>(mDatas.size());
    engine::Ref<TabTool> self(this);
    for (size_t i = 0; i < mDatas.size(); ++i) {
        // 3.
        engine::GameObject* copy = engine::instantiate(*_item, root);
        copy->setActive(true);
        copy->transform().setLocalPosition({mSize.x * (static_cast<float>(i) - (n - 1) / 2), 0, 0});
        copy->transform().setLocalScale({1, 1, 1});
        auto* tab = copy->getComponent<TabItem>();
        if (!tab) continue;
        tab->setData(mDatas[i], [self](TabItem& clicked) {
            if (self) self->onTabClick(clicked);
        });
        mItems.emplace_back(tab);
    }
    // 4.
    _item->setActive(false);
}

void TabTool::onTabClick(TabItem& tab) {
    if (!tab.Data() || !tab.Data()->onClick()) return;
    for (TabItem* item : items()) item->Select(item == &tab);
}

void TabTool::selectWhere(const std::function<bool(const TabDataBase&)>& selected) {
    for (TabItem* item : items()) item->Select(item->Data() && selected(*item->Data()));
}

std::vector<TabItem*> TabTool::items() const {
    std::vector<TabItem*> out;
    for (const auto& item : mItems)
        if (item) out.push_back(item.get());
    return out;
}

void TabTool::describe(engine::Fields& f) {
    f.ref("_item", &TabTool::_item).ref("_itemRoot", &TabTool::_itemRoot);
}

// ---- TabItem ----

void TabItem::setData(std::shared_ptr<TabTool::TabDataBase> data, OnTabClick click) {
    mOnTabClick = std::move(click);
    setData(std::move(data));
}

void TabItem::setData(std::shared_ptr<TabTool::TabDataBase> data) {
    mData = std::move(data);
    const std::string name = mData ? mData->TabName : std::string();
    if (_nameOn) _nameOn->setText(name);
    if (_nameOff) _nameOff->setText(name);
}

void TabItem::Select(bool selected) {
    mSelected = selected;
    if (_rootOn) _rootOn->setActive(selected);
    if (_rootOff) _rootOff->setActive(!selected);
}

void TabItem::onClick() {
    if (mOnTabClick) mOnTabClick(*this);
}

void TabItem::describe(engine::Fields& f) {
    f.ref("_nameOn", &TabItem::_nameOn)
        .ref("_nameOff", &TabItem::_nameOff)
        .ref("_rootOn", &TabItem::_rootOn)
        .ref("_rootOff", &TabItem::_rootOff);
}

}  // namespace ui
