// The other entries of the paged card grids and the drag parts beside them: the hero entry (a
// small hero card with name, level, evolution digits and team, lock and new marks), the gift
// row (item controls with a title, a number and a claim button), the draggable item card and
// the drop target for it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "features/items/item_list.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "ui/widgets/card_base.h"
#include "ui/widgets/collision_detection.h"
#include "ui/widgets/drag_component.h"

namespace gui {
class UIButton;
}

namespace features::items {

class ItemCard;
class ItemCtrlBase;
class ItemCtrlBaseTips;
class ItemListHero;

struct ItemListHeroData {
    int heroId = 0;
    int heroPos = 0;
    int heroLevel = 0;
    int soulValue = 0;
    bool isEnabled = true;
    bool isLock = false;
    bool isFight = false;
    bool isNew = false;
    bool inSupportTeam = false;
    std::function<void(ItemListHero&, engine::Vec2)> onStarted;
    std::function<void(ItemListHero&, engine::Vec2)> onDrag;
    std::function<void(ItemListHero&, engine::Vec2)> onDragOver;
    std::function<void(ItemListHero&, engine::Vec2)> onSlide;
    std::function<void(ItemListHero&, engine::Vec2)> onClick;
};

class ItemListHero : public ItemListItemBase<ItemListHero, ItemListHeroData> {
public:
    using ItemData = ItemListHeroData;

    engine::Ref<engine::GameObject> heroName;   // holds a child label "Label"
    engine::Ref<engine::GameObject> heroLevel;  // holds a child label "Label"
    engine::Ref<engine::GameObject> isLock;
    engine::Ref<engine::GameObject> isFight;
    engine::Ref<engine::GameObject> isNew;
    engine::Ref<engine::GameObject> evolution;  // a row of sprites

    void setData(const ItemData& data) override;
    int heroId() const;
    int heroPos() const { return mHeroPos; }
    int soulValue() const { return mSoulValue; }
    void initCardRoot();
    // A name of 4 or more characters with an evolution (5 or more without) is cut to its first
    // three and "..".
    static std::string CheckNameLength(const std::string& name, bool isEvo);
    ui::CardBase* card() const { return mCard.get(); }

    HeroGridItemDelegate mOnDrag() const override { return OnDrag; }
    HeroGridItemDelegate mOnDragOver() const override { return OnDragOver; }
    HeroGridItemDelegate mOnSlide() const override { return OnSlide; }
    HeroGridItemDelegate mOnClick() const override { return OnClick; }
    ItemListHero& mType() override { return *this; }
    static void describe(engine::Fields& f);

private:
    void makeCard(int heroId);
    void showEvolution(int evolution, gui::UILabel* nameLabel, const std::string& name);

    engine::Ref<ui::CardBase> mCard;
    int mHeroId = -1;
    int mHeroPos = 0;
    int mSoulValue = 0;
    HeroGridItemDelegate OnDrag;
    HeroGridItemDelegate OnDragOver;
    HeroGridItemDelegate OnSlide;
    HeroGridItemDelegate OnClick;
};

// The gift row; it bears the generic entry's name in the screens that use it.
class ItemListGiftItem : public engine::Behaviour {
public:
    enum class GiftStatus : int32_t { NotTake = 1, CanTake = 2, Take = 3 };

    engine::Ref<engine::GameObject> _dragRoot;
    engine::Ref<gui::UIButton> _buttonObtain;
    engine::Ref<engine::GameObject> _spriteObtainFlag;
    engine::Ref<ItemCtrlBase> _itemTemplate;
    engine::Ref<gui::UISprite> _spriteTitleBK;
    engine::Ref<gui::UILabel> _labelTitle;
    engine::Ref<gui::UILabel> _labelNumber;
    engine::Vec3 _scale{0.88f, 0.88f, 0.88f};

    void start() override;
    void setClickObtain(std::function<void(engine::GameObject*)> fn) { _clickObtain = std::move(fn); }
    void setClickItem(std::function<void(engine::GameObject*)> fn) { _clickItem = std::move(fn); }
    int index() const { return _index; }
    void setIndex(int value) { _index = value; }
    void setTitleText(const std::string& text);
    void setNumberText(const std::string& text);
    void setStatus(GiftStatus status);
    GiftStatus status() const { return _status; }
    ItemCtrlBase* AddItem(int index, int itemId, int itemNum, int type, int dayIndex,
                          ItemCtrlBaseTips* tips);
    const std::vector<engine::Ref<ItemCtrlBase>>& items() const { return _itemList; }
    static void describe(engine::Fields& f);

private:
    GiftStatus _status = GiftStatus::NotTake;
    int _index = 0;
    std::vector<engine::Ref<ItemCtrlBase>> _itemList;
    std::vector<engine::Subscription> m_clicks;
    std::function<void(engine::GameObject*)> _clickObtain;
    std::function<void(engine::GameObject*)> _clickItem;
    engine::Subscription m_obtain;
};

// A small item card that can be dragged onto a drop target.
class ItemDragComponent : public ui::DragComponent {
public:
    int itemPos = 0;

    int itemId() const;
    void setItemId(int value);
    void initCard();
    ItemCard* card() const { return mCard.get(); }
    static void describe(engine::Fields& f);

private:
    engine::Ref<ItemCard> mCard;
};

// The drop target of the draggable items.
class ItemCollision : public ui::CollisionDetection<ItemDragComponent> {
public:
    void start() override;
    void setEnable(bool value);
    static void describe(engine::Fields& f);

private:
    engine::Ref<engine::BoxCollider> mCollider;
};

}  // namespace features::items
