// A tab bar made at run time from the "TabTool" template: one tab per name, each carrying a
// typed flag and asking one callback whether a click may select it.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/fields.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace gui {
class UILabel;
}

namespace ui {

class TabItem;

class TabTool : public engine::Behaviour {
public:
    static constexpr const char* kTemplatePath = "TabTool";

    // Named as its users name it: answers whether the tab with this flag may be selected.
    template <typename T>
    using OnTabClick = std::function<bool(const T&)>;

    class TabDataBase {
    public:
        virtual ~TabDataBase() = default;
        int32_t Index = 0;  // the tab's position
        std::string TabName;
        // Whether a click selects the tab.
        virtual bool onClick() { return false; }
        // Whether the tab stands for the flag (Select).
        virtual bool CheckFlag(const std::any& /*flag*/) const { return false; }
    };

    template <typename T>
    class TabData : public TabDataBase {
    public:
        T Flag{};
        OnTabClick<T> onTabClick;
        bool onClick() override { return onTabClick ? onTabClick(Flag) : false; }
        // A tab stands for a flag of its own type that equals its own.
        bool CheckFlag(const std::any& flag) const override {
            if constexpr (std::equality_comparable<T>) {
                const T* given = std::any_cast<T>(&flag);
                return given && *given == Flag;
            } else {
                return false;
            }
        }
    };

    engine::Ref<engine::GameObject> _item;     // the tab template inside the bar
    engine::Ref<engine::Transform> _itemRoot;  // where the tabs are made

    // A new bar under `parent` with one tab per name; none when the lists differ in length or
    // the template is missing. No tab is selected until the first accepted click.
    template <typename T>
    static TabTool* CreateTab(engine::GameObject* parent, const std::vector<std::string>& names,
                              const std::vector<T>& flags, OnTabClick<T> callback);

    const std::vector<std::shared_ptr<TabDataBase>>& Datas() const { return mDatas; }
    // Makes one tab per data in a centred row spaced by the template tab's collider size.
    void setDatas(std::vector<std::shared_ptr<TabDataBase>> datas);
    // Selects the tab when its data accepts the click; otherwise nothing changes.
    void onTabClick(TabItem& tab);
    // Selects the tabs that stand for the flag and deselects the others.
    template <typename T>
    void Select(const T& flag) {
        selectWhere([&flag](const TabDataBase& d) { return d.CheckFlag(std::any(flag)); });
    }
    std::vector<TabItem*> items() const;

    static void describe(engine::Fields& f);

private:
    static TabTool* instantiateBar(engine::GameObject* parent);
    void selectWhere(const std::function<bool(const TabDataBase&)>& selected);

    std::vector<engine::Ref<TabItem>> mItems;
    engine::Vec3 mSize;
    std::vector<std::shared_ptr<TabDataBase>> mDatas;
};

class TabItem : public engine::Behaviour {
public:
    using OnTabClick = std::function<void(TabItem&)>;  // the name other code uses

    engine::Ref<gui::UILabel> _nameOn;
    engine::Ref<gui::UILabel> _nameOff;
    engine::Ref<engine::GameObject> _rootOn;
    engine::Ref<engine::GameObject> _rootOff;

    void setData(std::shared_ptr<TabTool::TabDataBase> data, OnTabClick click);
    const std::shared_ptr<TabTool::TabDataBase>& Data() const { return mData; }
    // Stores the data and shows its name on both looks.
    void setData(std::shared_ptr<TabTool::TabDataBase> data);
    void Select(bool selected);
    bool selected() const { return mSelected; }

    void onClick() override;
    static void describe(engine::Fields& f);

private:
    OnTabClick mOnTabClick;
    std::shared_ptr<TabTool::TabDataBase> mData;
    bool mSelected = false;
};

template <typename T>
TabTool* TabTool::CreateTab(engine::GameObject* parent, const std::vector<std::string>& names,
                            const std::vector<T>& flags, OnTabClick<T> callback) {
    if (names.size() != flags.size()) return nullptr;
    TabTool* bar = instantiateBar(parent);
    if (!bar) return nullptr;
    std::vector<std::shared_ptr<TabDataBase>> datas;
    for (size_t i = 0; i < names.size(); ++i) {
        auto d = std::make_shared<TabData<T>>();
        d->Index = static_cast<int32_t>(i);
        d->TabName = names[i];
        d->Flag = flags[i];
        d->onTabClick = callback;
        datas.push_back(std::move(d));
    }
    bar->setDatas(std::move(datas));
    return bar;
}

}  // namespace ui
