// The refining-stone view's parts: one row per worn position (weapon, hat, clothes, shoes) with
// the piece, its stone's picture and attributes, and the stone tip shown while a stone picture
// is pressed. The tip is shared by every stone picture and held weakly: when the team panel it
// lives under is destroyed, the next press makes a new one.
#pragma once

#include "engine/fields.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/subscription.h"
#include "features/items/item_tips.h"

namespace gui {
class UILabel;
}

namespace features::jewels {

// What a row of the refining-stone view shows.
enum class XiLianRowState {
    NoHero,       // nothing at the team position: the row stays as it was
    Locked,       // the player is below "EQUIP_UNLOCK"
    NoPieceHave,  // nothing worn, a free piece of the position is in the bag
    NoPieceNone,  // nothing worn and none to wear
    NoStone,      // a piece without a stone
    StoneShort,   // a stone with fewer than 3 attributes
    StoneLong,    // a stone with 3 or more
};
XiLianRowState xiLianRowState(bool hero, bool unlocked, bool piece, bool freePiece, bool stone, int attrCount);

// The item source of each equipment position's pieces, 0 for another position.
int xiLianItemSource(int equipPos);

// The stone tip ("tips/StoneTipsNode"): the stone's name, attributes and suit.
class XiLianStoneTipPanel : public items::TipBase {  // the component's template name
public:
    static constexpr const char* kTemplate = "tips/StoneTipsNode";
    static constexpr int kDepth = 900;
    static constexpr float kFadeSeconds = 0.3f;

    engine::Ref<gui::UILabel> mName, mAttrs, mSuit;

    // The shared tip, made under `parent` (else the scene object "TipsParent") when none lives.
    static XiLianStoneTipPanel* Get(engine::GameObject* parent);
    // The live shared tip, or null.
    static XiLianStoneTipPanel* current();

    // Fills and shows the tip of the stone of a team position's piece; stops a fade.
    void SetTeamEquip(int teamPos, int equipIndex, engine::Vec2 touchPos);
    // Fades the tip out and hides it.
    void HideTips();
    bool fading() const { return mFadeLeft >= 0; }

    void update() override;
    static void describe(engine::Fields& f);

private:
    float mFadeLeft = -1;
};

// A row's stone picture: a press shows the shared tip when the piece holds a stone.
class TpXiLianFixskyStone : public engine::Behaviour {  // the component's template name
public:
    engine::Ref<gui::UILabel> mName;
    engine::Ref<engine::GameObject> mTipsParent;  // set by the view

    void setStatus(int teamPos, int equipIndex, bool click);
    void onPress(bool pressed) override;
    int stoneId() const { return mStoneId; }

    void start() override;
    static void describe(engine::Fields& f);

private:
    int mTeamPos = -1;
    int mEquipIndex = -1;
    int mStoneId = 0;
    bool mClick = false;
    engine::Subscriptions m_subs;
};

// One row of the refining-stone view.
class TpXiLianMysticalEquipItem : public engine::Behaviour {  // the component's template name
public:
    engine::Ref<gui::UILabel> mName, mState, mAttr, mBtnText;
    engine::Ref<engine::GameObject> mAttrShort, mAttrLong;  // where the attribute block goes
    engine::Ref<TpXiLianFixskyStone> mStone;
    engine::Ref<engine::GameObject> mLock, mDot, mBtn;

    void setData(int teamPos, int equipPos);
    // With a piece: the stone screen (reroll with a stone, else inlay); without: the change
    // screen when a free piece exists, else the item source.
    void onClick() override;
    XiLianRowState state() const { return mRowState; }

    void start() override;
    static void describe(engine::Fields& f);

private:
    int mTeamPos = -1;
    int mEquipPos = -1;
    XiLianRowState mRowState = XiLianRowState::NoHero;
    engine::Subscriptions m_subs;
};

}  // namespace features::jewels
