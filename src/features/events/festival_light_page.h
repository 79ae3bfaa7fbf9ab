// The award hub's lantern page ("panels/award/AwardTemplateFestivalLight"): a grid of lanterns
// to open for a word or an item (each opening confirmed with its cost and followed by a poem),
// and word-collection tasks exchanged for rewards once all their words are held. The held words
// are kept for the class (a second page sees the same list) and cleared at logout.
#pragma once

#include <array>
#include <map>
#include <vector>

#include <google/protobuf/repeated_ptr_field.h>

#include "core/msg_id.h"
#include "engine/object.h"
#include "features/activities/award_popup.h"
#include "features/items/pack_popup.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UILabel;
class UISprite;
class UIPanel;
}  // namespace gui
namespace module_active {
class PBLantern;
class PBWordCollectTask;
}  // namespace module_active

namespace features::events {

class AwardlanternItem : public items::PackItemBase {
public:
    using OnChoose = std::function<void(engine::GameObject&)>;
    engine::Ref<gui::UISprite> lightSprite;
    engine::Ref<engine::GameObject> CardNumRoot, _dragObject;
    int AwardSerialId = 0;
    bool isOpen = false;

    void start() override;
    void Setdata(const module_active::PBLantern* data, OnChoose callback, int index);
    void Open();
    // The depth the item card's widgets start at, for the card shown now and any shown later.
    void setCardDepth(int depth);
    int cardDepth() const { return mCardDepth; }
    // Presses and drags on a lantern go on to `_dragObject` (the object behind the grid).
    void OnPressHandle(bool pressed);
    void OnDragHandle(engine::Vec2 delta);
    void onPress(bool pressed) override { OnPressHandle(pressed); }
    void onDrag(engine::Vec2 delta) override { OnDragHandle(delta); }
    // "sl_" + the tens digit (above 9), then "sl_" + the units digit.
    static std::vector<std::string> getSpriteName(int n);
    static void describe(engine::Fields& f);

private:
    OnChoose mOnChoose;
    int mCardDepth = kCardDepth;
    engine::Subscriptions m_subs;
};

class AwardLantrenTaskItem : public core::MonoBase {
public:
    engine::Ref<engine::GameObject> _exchangeButton, _wordProto, _wordRoot, _bottomxian;
    int taskid = 0;
    std::vector<int> wordIds;
    std::vector<engine::Ref<gui::UISprite>> wordSpts;
    float xOffset = 88, yOffset = 88;
    std::function<void(AwardLantrenTaskItem&)> onExchange;

    void setData(const module_active::PBWordCollectTask& task);
    void refreshTask();
    void ClearAllWord();
    bool exchangeEnabled() const;
    const module_active::PBWordCollectTask& task() const;
    static void describe(engine::Fields& f);

private:
    std::shared_ptr<module_active::PBWordCollectTask> mTask;
    engine::Subscriptions m_subs;
};

class AwardTemplateFestivalLight : public activities::AwardTemplateBase {
public:
    static constexpr const char* kPath = "panels/award/AwardTemplateFestivalLight";
    static constexpr const char* kPoemPath = "panels/award/AwardTemplateLightPoetryPopup";
    static constexpr size_t kShakers = 16;
    // Lantern cards draw above the lantern picture.
    static constexpr int kLanternCardDepth = 5;
    enum class tabindex { None = 0, Light = 1, Exchange = 2 };

    engine::Ref<engine::GameObject> _item, _itemRoot, _exchangeItem, _exchangeRoot, _tabLight, _tabExchange, m_btnHelp;
    engine::Ref<gui::UILabel> _startTimeLabel, _endTimeLabel;
    engine::Ref<gui::UIPanel> converPanel;

    void setData(const activities::AwardPopup::AwardClass& info) override;
    void start() override;
    void onDestroy() override;
    void setPanelDepth(int mainDepth) override;
    void HandleMessage(int32_t msgID, const core::BundlePtr& bundle);
    void SetTabIndex(tabindex index);
    void OnChooseItem(engine::GameObject& go);
    void OnExchange(AwardLantrenTaskItem& row);

    tabindex tab() const { return _tabindex; }
    const std::vector<engine::Ref<AwardlanternItem>>& lanterns() const { return lanternitems; }
    const std::vector<engine::Ref<AwardLantrenTaskItem>>& tasks() const { return taskItems; }
    bool shaking(size_t index) const;
    // The words the player holds, one entry per opened, unused word lantern.
    static std::vector<int>& myHasWorlds();
    static bool holds(int wordId);
    static void clearHeldWords() { myHasWorlds().clear(); }
    static void describe(engine::Fields& f);

private:
    void activeTime();
    void buildLanterns();
    void buildTasks();
    void onControlAnimation();
    void stopShakes();
    void registerDayTimer();

    int activeId = 0;
    int ClickboxId = 0;
    std::shared_ptr<const google::protobuf::RepeatedPtrField<module_active::PBLantern>> lightList;
    std::shared_ptr<const google::protobuf::RepeatedPtrField<module_active::PBWordCollectTask>> taskList;
    std::vector<engine::Ref<AwardlanternItem>> lanternitems;
    std::vector<engine::Ref<AwardLantrenTaskItem>> taskItems;
    std::map<int, engine::Ref<AwardLantrenTaskItem>> taskItemDics;
    float yOffsetlittle = 130, yOffsetmore = 260, positiony = 0;
    int _release = 0;
    bool isOpenPopup = false, isOpenOne = false;
    tabindex _tabindex = tabindex::None;
    std::array<bool, kShakers> players{};
};

// The poem of an opened lantern in vertical columns, right to left.
class AwardTemplateLightPoetryPopup : public ui::PanelBase {
public:
    engine::Ref<engine::GameObject> _item, _itemleftRoot, _itemrightRoot, _maskClick;
    int poetryId = 0;
    float yoffset = 70;
    // The character columns as laid out: column 0 the right one.
    const std::vector<std::vector<engine::Ref<engine::GameObject>>>& columns() const { return mColumns; }
    void initialize(const core::BundlePtr& bundle) override;
    // The back key closes the popup as a tap on it does, and counts as handled.
    bool onBackKey() override;
    static void describe(engine::Fields& f);

protected:
    void bindEvents() override;
    void refresh() override {}

private:
    std::vector<std::vector<engine::Ref<engine::GameObject>>> mColumns;
};

void registerFestivalLightPage();

}  // namespace features::events
