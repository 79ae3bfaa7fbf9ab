// The small item widgets that reward lists, mails, result screens and the battle HUD place in
// their templates: the item control (one reward as a small card with name, count and press
// tip), its tips node, the props icons and the reward strip that steps through more than four
// rewards.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/fields.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/subscription.h"
#include "gui/label.h"
#include "gui/widget.h"
#include "protocol/module_props.pb.h"
#include "ui/widgets/card_base.h"

namespace gui {
class UIButton;
}

namespace features::items {

class ItemCtrlBaseTips;

class ItemCtrlBase : public engine::Behaviour {
public:
    static constexpr int kHeroType = module_props::DROP_TYPE_HERO;
    static constexpr int kSoulType = module_props::DROP_TYPE_HERO_SOUL;
    static constexpr int kCardBaseDepth = 11;
    static constexpr const char* kTipsTemplate = "panels/ItemTipsNode";

    engine::Ref<gui::UILabel> _labelName;
    engine::Ref<gui::UILabel> _laberNumber;  // the template's field key
    engine::Ref<engine::GameObject> _number;
    engine::Ref<engine::GameObject> _objItem;
    engine::Ref<engine::GameObject> _soul;
    bool _isShowBundle = false;

    int itemId() const { return _itemId; }
    void setItemId(int value);
    int type() const { return _type; }
    void setType(int value);
    int itemNum() const { return _itemNum; }
    void setItemNum(int value);
    bool isUseItemColor() const { return _isUseItemColor; }
    void setIsUseItemColor(bool value);
    void setIsGray(bool value);
    engine::Vec3 itemScale() const { return _scale; }
    void setItemScale(engine::Vec3 scale);
    ui::CardBase* baseCard() const { return _baseCard.get(); }
    void setDragRoot(engine::GameObject* root) { _dragRoot = root; }
    ItemCtrlBaseTips* bubble() const;
    void setBundlePanel(ItemCtrlBaseTips* npcBubble);
    void setBundleTipsMinMaxXPos(int minLeft, int maxRight);

    std::string getItemName() const;
    engine::Color getItemColor() const;
    std::string getItemDescription() const;
    bool isHero() const { return _type == kHeroType; }
    // The soul's hero, the hero, or the item's detail popup.
    void showDetialPopup();  // the name other code uses
    void CreateItem();

    void onPress(bool pressed) override;
    void onDrag(engine::Vec2 delta) override;
    void onDestroy() override;
    static void describe(engine::Fields& f);

protected:
    void showCard();

    bool _isUseItemColor = false;
    int _itemId = -1;
    int _type = -1;
    int _itemNum = 1;
    engine::Ref<ui::CardBase> _baseCard;
    bool _isGray = false;
    bool _isInit = false;
    engine::Ref<engine::GameObject> _dragRoot;
    engine::Ref<ItemCtrlBaseTips> _bubble;
    engine::Vec3 _scale = engine::Vec3::one();
};

// The tips node: an item control that also fits a description box around the item's text.
class ItemCtrlBaseTips : public ItemCtrlBase {
public:
    engine::Ref<gui::UIWidget> _background;
    engine::Ref<gui::UIWidget> _line;
    engine::Ref<engine::GameObject> _tops;
    engine::Ref<engine::GameObject> _bottoms;
    engine::Ref<gui::UILabel> _textLevel;
    engine::Ref<gui::UILabel> _textDesc;
    int _minLeft = -960;
    int _maxRight = 960;

    void setItemID(int id, int itemType);
    static void describe(engine::Fields& f);

private:
    float _CachedDescHeight = 0;
    int _CachedBackgroundHeight = 0;
    engine::Vec3 _defaultScale{0.52f, 0.52f, 0.52f};
};

// One server props record as a card with its count.
class ItemIcon : public engine::Behaviour {
public:
    engine::Ref<gui::UILabel> _label;
    engine::Ref<gui::UILabel> _labelNum;

    void SetPropsInfo(const module_props::PBPropsInfo& prop);
    int getItemId() const { return id; }
    ui::CardBase* card() const { return m_card.get(); }
    static void describe(engine::Fields& f);

private:
    int id = 0;
    engine::Ref<ui::CardBase> m_card;
};

// A dropped record on the battle HUD; reports the items and silver it adds.
class DropItemIcon : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> num;
    engine::Ref<gui::UILabel> _label;

    void SetPropsInfo(const module_props::PBPropsInfo& prop, int& items, int& silvers);
    static void describe(engine::Fields& f);
};

enum class ItemListSortType : int32_t { Left = 0, Center = 1, Right = 2, Top = 3, Bottom = 4 };

// A row of item controls 130 apart that steps one reward at a time past the first four.
class RewardCtrl : public engine::Behaviour {
public:
    static constexpr int _itemPerfabWith = 130;  // the name other code uses
    static constexpr double kStepSeconds = 0.3;

    engine::Ref<engine::GameObject> _itemPerfab;  // the template's field key
    engine::Ref<ItemCtrlBaseTips> _itemTipPerfab;
    engine::Ref<gui::UIButton> _buttonPre;
    engine::Ref<gui::UIButton> _buttonNext;
    engine::Ref<engine::GameObject> _dragRoot;
    engine::Ref<engine::GameObject> _panel;

    ItemListSortType SortType() const { return _sortType; }
    void setSortType(ItemListSortType type) { _sortType = type; }
    void createItemList(const std::vector<module_props::PBPropsInfo>& propsList);
    int getStartX(int num) const;
    void setMoveState(int num);
    void onMoveItem(engine::GameObject* go);

    int cursor() const { return m_cursor; }
    int maxStep() const { return m_maxStep; }
    bool isCanClick() const { return m_isCanClick; }
    const std::vector<engine::Ref<ItemCtrlBase>>& items() const { return m_items; }

    void start() override;
    static void describe(engine::Fields& f);

private:
    int m_cursor = 0;
    int m_maxStep = 0;
    bool m_isCanClick = true;
    ItemListSortType _sortType = ItemListSortType::Left;
    std::vector<engine::Ref<ItemCtrlBase>> m_items;
    engine::Subscriptions m_subs;
};

}  // namespace features::items
