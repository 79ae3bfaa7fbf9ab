// The card widgets of the own-bond screen: the master hero's large card (frame, name and battle
// picture), the bond slots' and change group's small hero cards, the soul and cost item cards
// with their owned/needed counts, and the tips shown while a bond slot is held.
#pragma once

#include <memory>
#include <string>

#include "core/mono_base.h"
#include "engine/object.h"

namespace engine {
class Fields;
class GameObject;
class Texture2D;
class Transform;
}  // namespace engine
namespace gui {
class UILabel;
class UISprite;
class UITexture;
}  // namespace gui
namespace ui {
class CardBase;
}

namespace features::heroes {
class HeroCard;
}  // namespace features::heroes
namespace features::team {

class DefineJoinMasterCard : public core::MonoBase {  // the component's template name
public:
    engine::Ref<engine::GameObject> mDefault;
    engine::Ref<engine::GameObject> mCardGroup;
    engine::Ref<gui::UITexture> mTexture;
    engine::Ref<gui::UISprite> mFrame;
    engine::Ref<gui::UILabel> mLabelName;

    // Shows the hero at a pack position, or the default look when the player has none there.
    void setHeroInfo(int heroPos);
    int HeroId() const { return mHeroId; }
    void HeroId(int heroId);
    int HeroPos() const { return mHeroPos; }
    // The soul of the first hero of the master's series.
    int SoulId() const { return mSoulId; }
    const std::shared_ptr<engine::Texture2D>& texture() const { return m_texture; }

    void onDestroy() override;
    static void describe(engine::Fields& f);

private:
    void refresh();
    void onTexture(std::shared_ptr<engine::Texture2D> texture);

    int mHeroId = -1;
    int mHeroPos = -1;
    int mSoulId = 0;
    bool mDestroy = false;
    std::shared_ptr<engine::Texture2D> m_texture;
};

class DefineJoinCards : public core::MonoBase {  // the component's template name
public:
    static constexpr int kCardDepth = 13;

    engine::Ref<engine::GameObject> mDefault;
    engine::Ref<engine::Transform> mRoot;
    engine::Ref<gui::UILabel> mLabelName;  // absent on some cards

    // A negative hero id shows the default look; the index is always kept.
    void setHeroInfo(int heroId, int index);
    int HeroId() const { return mHeroId; }
    int JoinIndex() const { return mIndex; }
    heroes::HeroCard* card() const { return mCard.get(); }

    static void describe(engine::Fields& f);

private:
    int mHeroId = -1;
    int mIndex = -1;
    engine::Ref<heroes::HeroCard> mCard;
};

class DefineItemCards : public core::MonoBase {  // the component's template name
public:
    static constexpr int kCardDepth = 13;

    engine::Ref<engine::GameObject> mDefault;
    engine::Ref<engine::Transform> mRoot;
    engine::Ref<gui::UILabel> mLabelCount;

    // A negative item id shows the default look. The count shows owned/needed (red while fewer
    // are owned) when needCount is at least 1.
    void setItemInfo(int itemId, bool isSoul, int needCount);
    int ItemId() const { return mItemId; }
    bool isSoul() const { return mIssoul; }
    ui::CardBase* card() const { return mCard.get(); }

    static void describe(engine::Fields& f);

private:
    int mItemId = -1;
    bool mIssoul = false;
    engine::Ref<ui::CardBase> mCard;
};

class DefineJoinTips : public core::MonoBase {  // the component's template name
public:
    engine::Ref<engine::Transform> mRoot;
    engine::Ref<gui::UILabel> mLabelName;
    engine::Ref<gui::UILabel> mLabelDesc;

    void setHeroJoinInfo(int heroId, const std::string& title, const std::string& desc);
    heroes::HeroCard* card() const { return mCard.get(); }

    static void describe(engine::Fields& f);

private:
    engine::Ref<heroes::HeroCard> mCard;
};

// A bond value as the join screens write it: the number, or with `percentage` the hundredths
// with up to two decimals in the "EquipProps_PropsValue0" pattern.
std::string joinValueText(int value, bool percentage);

}  // namespace features::team
