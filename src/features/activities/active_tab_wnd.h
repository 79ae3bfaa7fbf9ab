// A horizontal strip of icon tabs with a red dot or a done mark each, previous and next buttons
// and a scroll to the chosen tab. Its owner fills it with one `UIIconChangeData` per tab; a tab
// whose data is not enabled cannot be chosen.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/mono_base.h"
#include "engine/fields.h"
#include "engine/math.h"
#include "engine/object.h"
#include "features/activities/ui_icon_change_data.h"

namespace features::activities {

class ActiveTabItem : public core::MonoBase {
public:
    using OnClickCallback = std::function<void(const UIIconChangeData&)>;
    OnClickCallback callback;
    void setData(const UIIconChangeData& data);
    const UIIconChangeData* data() const { return mHasData ? &_uiData : nullptr; }
    int32_t Index() const { return mHasData ? _uiData.index : 0; }
    void Select(bool on);
    void onClick() override;
    static void describe(engine::Fields& f) {}

private:
    engine::GameObject* part(const char* path);
    UIIconChangeData _uiData;
    bool mHasData = false;
};

// Parts (by path): "Panel" (the clipping panel), "Panel/DragRoot" with the tab template
// "Panel/DragRoot/Tab", "BtnLeft", "BtnRight".
class ActiveTabWnd : public core::MonoBase {
public:
    std::function<void(int32_t index)> changeCallback;
    // Builds the tabs once and selects the first.
    void initData(const std::vector<UIIconChangeData>& list);
    void refreshData(const std::vector<UIIconChangeData>& list);
    void changeTab(int32_t index);
    // -1 or +1; from no selection the first tab, past the tabs the last.
    void selectItem(int32_t next);
    int32_t Index() const { return curIndex; }
    size_t count() const { return _itemArray.size(); }
    // The strip's x for showing tab `index`, or none when it is in view.
    static std::optional<float> scrollTarget(float x, float startX, float width, float panelWidth, int32_t index);
    void start() override;
    static void describe(engine::Fields& f) {}

private:
    void setUp();
    std::vector<engine::Ref<ActiveTabItem>> _itemArray;
    engine::Ref<engine::GameObject> _itemTemplate, _dragRoot;
    float mIconStartPositionX = 0;
    float mPanelWidth = 0;
    float mIconWidth = 0;
    int32_t curIndex = -1;
    bool _start = false;
};

void registerActiveTabWnd();

}  // namespace features::activities
