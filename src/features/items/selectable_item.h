// The smithy list's entry (a hero, an item or a soul as a small card with its name in its
// quality colour, a count or level, an aptitude line and a tick that pops in and out when the
// entry is selected; a click tells the owner which smithy operation it belongs to) and the
// item-list entry that shows one item card or an empty slot.
#pragma once

#include <functional>

#include "engine/object.h"
#include "features/items/item_list.h"
#include "gui/label.h"
#include "protocol/module_hero.pb.h"
#include "protocol/module_props.pb.h"
#include "ui/widgets/card_base.h"

namespace features::items {

class ItemCard;

// CacheSmithData::SmithType: the smithy operation of an entry.
enum class SmithType : int32_t {
    None = 0,
    MeltSoul = 1,
    MeltHero = 2,
    Rebirth = 3,
    MeltGem = 4,
    MeltPet = 5,
    MeltPetSoul = 6,
};

class SelectableItem : public engine::Behaviour {
public:
    static constexpr float kTickDuration = 0.1f;
    static constexpr int kCardDepth = 10;
    // The tip kinds of registerTipEvent.
    static constexpr int kItemTip = 0;
    static constexpr int kHeroTip = 1;
    static constexpr int kPetTip = 2;

    engine::Ref<gui::UILabel> _equipName;
    engine::Ref<engine::GameObject> _statValue;
    engine::Ref<engine::GameObject> _selectIcon;
    engine::Ref<engine::GameObject> _dragObject;
    engine::Ref<gui::UILabel> _Num;
    engine::Ref<gui::UILabel> _aptitude;
    engine::Ref<engine::GameObject> _parentRoot;

    void SetHeroData(const module_hero::PBHero& hero, int type);
    void InitEquipData(const module_props::PBPropsGrid2* grid, int type);
    void InitSoulData(const module_props::PBPropsGrid2* grid, int type);
    void InitState(bool selected);
    bool Selected() const { return mSelected; }
    void setSelected(bool value);
    void SetClickCallback(std::function<void(SmithType, SelectableItem&)> callback) {
        mClick = std::move(callback);
    }
    int getItemId() const { return cardID; }
    int getPropPos() const { return mPropPos; }
    SmithType packType() const { return mPackType; }
    ui::CardBase* card() const { return mCard.get(); }
    // The tip kind registered on the card's parent, -1 for none.
    int tipKind() const { return mTipKind; }

    void onClick() override;
    void onPress(bool pressed) override;
    void onDrag(engine::Vec2 delta) override;
    static void describe(engine::Fields& f);

private:
    void ChangeState();
    void AddIconTransform(ui::CardBase& card);
    void showName(const ui::CardBase& card);
    void showAptitude(int heroId);
    void registerTip(int kind);
    ItemCard* itemCardOf(const module_props::PBPropsGrid2& grid, bool soul);

    engine::Ref<ui::CardBase> mCard;
    std::function<void(SmithType, SelectableItem&)> mClick;
    SmithType mPackType = SmithType::None;
    int mPropPos = -1;
    int cardID = -1;
    bool mSelected = false;
    int mTipKind = -1;
};

class ItemResolve;

struct ItemResolveData {
    int itemId = 0;
    int itemPos = 0;
    int equipEvo = 0;
    int equipLevel = 0;
    std::function<void(ItemResolve&, engine::Vec2)> onDrag;
    std::function<void(ItemResolve&, engine::Vec2)> onDragOver;
};

class ItemResolve : public ItemListItemBase<ItemResolve, ItemResolveData> {
public:
    using ItemData = ItemResolveData;

    engine::Ref<engine::GameObject> _background;
    engine::Ref<engine::GameObject> _frame;

    void setData(const ItemData& data) override;
    void ClearItem();
    void ShowItem(bool visible);
    int ItemId() const { return mItemId; }
    int ItemPos() const { return mItemPos; }
    int ItemColor() const;
    bool HasItem() const { return mItemId != 0 && mItemPos != 0; }
    ItemCard* card() const { return mCard.get(); }

    HeroGridItemDelegate mOnDrag() const override { return OnDrag; }
    HeroGridItemDelegate mOnDragOver() const override { return OnDragOver; }
    ItemResolve& mType() override { return *this; }
    float action_delay() const override { return 0.1f; }
    float slide_min_px() const override { return 10; }
    static void describe(engine::Fields& f);

private:
    engine::Ref<ItemCard> mCard;
    int mItemId = 0;
    int mItemPos = 0;
    HeroGridItemDelegate OnDrag;
    HeroGridItemDelegate OnDragOver;
};

}  // namespace features::items
