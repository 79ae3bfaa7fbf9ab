// The one-line row of a gained thing (prefix, coloured name, amount, with a small icon or a
// card) that the gained-items displays queue, with an optional lifetime; and the information
// bubble of an item, whose background grows with the item's description.
#pragma once

#include <functional>
#include <string>

#include "engine/component.h"
#include "engine/fields.h"
#include "engine/math.h"
#include "engine/object.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "protocol/module_props.pb.h"
#include "ui/widgets/card_base.h"

namespace features::items {

class ItemCard;

struct ItemToastData {
    std::string title;
    std::string textPre;
    module_props::PBPropsInfo propsInfo;
    double lifeTime = 2.0;
};

class ItemToast : public engine::Behaviour {
public:
    static constexpr int kFashionType = 21;
    static constexpr int kPreciousSound = 8089;

    engine::Ref<gui::UISprite> m_iconSmall;
    engine::Ref<engine::GameObject> m_iconCardParent;
    engine::Ref<engine::GameObject> m_itemInfo;
    engine::Ref<gui::UILabel> m_content;
    engine::Ref<gui::UILabel> m_textFirst;
    engine::Ref<gui::UILabel> m_textTitle;

    void SetItemToastData(const ItemToastData& data);
    void SetPropsInfo(const module_props::PBPropsInfo& prop);
    void SetPreText(const std::string& str);
    void SetTitleText(const std::string& str);
    // Tells `onlifeTimeEnd` once, when the lifetime has run out.
    void StartTimer(std::function<void(ItemToast&)> onlifeTimeEnd);

    ui::CardBase* card() const { return m_card.get(); }
    double lifeTime() const { return mLifeTime; }

    void update() override;
    static void describe(engine::Fields& f);

private:
    bool mStartTimer = false;
    double mLifeTime = 2.0;
    std::function<void(ItemToast&)> mLifeTimeEnd;
    engine::Ref<ui::CardBase> m_card;
};

// The bubble shown while an item is pressed: card, coloured name and description.
// The bubble's widgets and the layout that grows its background with the description.
class ChooseBattleInfoBase : public engine::Behaviour {
public:
    engine::Ref<gui::UIWidget> _background;
    engine::Ref<gui::UIWidget> _line;
    engine::Ref<engine::GameObject> _tops;
    engine::Ref<engine::GameObject> _cardRoot;
    engine::Ref<gui::UILabel> _textName;
    engine::Ref<gui::UILabel> _textDesc;

    static void describe(engine::Fields& f);

protected:
    // Caches the template's background height, line position and description height once.
    void cacheLayout();
    // The card's coloured name and the description (`des`, else the card's detail), the
    // background grown by the description's extra printed height.
    void show(const ui::CardBase& card, const std::string& des);

    engine::Ref<ui::CardBase> mCard;

private:
    bool mCached = false;
    int mCachedBackgroundHeight = 0;
    engine::Vec3 mCachedLinePosition;
    float mCachedDescHeight = 0;
};

class ChooseBattleItemInfo : public ChooseBattleInfoBase {
public:
    // False, texts unchanged, when the item has no record.
    bool setItem(int itemId, bool isFrag = false, const std::string& des = {});
    ItemCard* card() const;
};

// The same bubble for a non-player hero, with a small hero card.
class ChooseBattleNpcInfo : public ChooseBattleInfoBase {
public:
    // False, texts unchanged, when the id has no non-player record.
    bool setNpc(int npcId, const std::string& des = {});
    ui::CardBase* card() const { return mCard.get(); }
};

}  // namespace features::items
