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

namespace features {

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
class ChooseBattleItemInfo : public engine::Behaviour {
public:
    engine::Ref<gui::UIWidget> _background;
    engine::Ref<gui::UIWidget> _line;
    engine::Ref<engine::GameObject> _tops;
    engine::Ref<engine::GameObject> _cardRoot;
    engine::Ref<gui::UILabel> _textName;
    engine::Ref<gui::UILabel> _textDesc;

    // False, texts unchanged, when the item has no record.
    bool setItem(int itemId, bool isFrag = false, const std::string& des = {});
    ItemCard* card() const;
    static void describe(engine::Fields& f);

private:
    bool mCached = false;
    int mCachedBackgroundHeight = 0;
    engine::Vec3 mCachedLinePosition;
    float mCachedDescHeight = 0;
    engine::Ref<ui::CardBase> mCard;
};

}  // namespace features
