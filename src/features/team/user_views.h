// The read-only views of another player's hero, each filled from one hero detail record of the
// other player's team: the common base of the five tab views, the information view (attributes,
// talents, bonds, two skills) and the awakening view (stars, slots and rows of the awakening
// pieces with their gains).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/mono_base.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {
class Fields;
class GameObject;
class Transform;
}  // namespace engine
namespace gui {
class UILabel;
class UIPanel;
class UITexture;
class UIWidget;
}  // namespace gui
namespace ui {
class CardBase;
}
namespace module_hero {
class PBHeroDetailInfo;
}

namespace features::heroes {
class TpTeamTalent;
class UserJoins;
}  // namespace features::heroes
namespace features::team {

class UserBase : public core::MonoBase {  // the component's template name
public:
    // The view kinds, in tab order (spelled as the templates spell them).
    enum class userType : int {
        UserDetailInfos = 0,
        UserDetailEquips = 1,
        UserDetailJewels = 2,
        UserDetailXinjis = 3,
        USerDetailAdvance = 4,
    };

    userType mType = userType::UserDetailInfos;

    // Places the view's panels relative to the popup's main panel depth.
    virtual void setDepth(int mainDepth) { (void)mainDepth; }
    // Stores the record and fills the view from it.
    virtual void InitInfos(const module_hero::PBHeroDetailInfo& Info) { (void)Info; }

    static void describe(engine::Fields& f);
};

class UserInfos : public UserBase {  // the component's template name
public:
    UserInfos() { mType = userType::UserDetailInfos; }

    engine::Vec3 mStartPos{-220, 410, 0};

    engine::Ref<gui::UIPanel> mTpPanel;
    engine::Ref<gui::UIPanel> mTpDragPanel;
    engine::Ref<engine::Transform> mTransDragRoot;
    engine::Ref<gui::UILabel> mLabelBlood;
    engine::Ref<gui::UILabel> mLabelAtcType;
    engine::Ref<gui::UILabel> mLabelAtc;
    engine::Ref<gui::UILabel> mLabelwDef;
    engine::Ref<gui::UILabel> mLabelfDef;
    engine::Ref<gui::UILabel> mLabelCommonTitle;
    engine::Ref<gui::UILabel> mLabelCommonDes;
    engine::Ref<gui::UILabel> mLabelSpeTitle;
    engine::Ref<gui::UILabel> mLabelSpeDes;
    engine::Ref<gui::UITexture> mTexCommon;
    engine::Ref<gui::UITexture> mTexSpecil;
    engine::Ref<engine::Transform> mTransTalent;
    engine::Ref<heroes::TpTeamTalent> mTeamTalent;
    engine::Ref<heroes::UserJoins> mUserJoins;
    std::string mIconPath1;
    std::string mIconPath2;

    void setDepth(int mainDepth) override;
    void InitInfos(const module_hero::PBHeroDetailInfo& Info) override;
    void onDestroy() override;

    int heroId() const { return mHeroId; }

    static void describe(engine::Fields& f);

private:
    int mHeroId = -1;
};

// An awakening slot (a card) or an awakening row (a card with the piece's name and gains).
class UserAdvanceItem : public core::MonoBase {  // the component's template name
public:
    enum class AdvanceItemType : int { Card = 1, Bar = 2 };

    AdvanceItemType _AdvanceType = AdvanceItemType::Card;
    engine::Ref<engine::GameObject> _goLock;
    engine::Ref<engine::Transform> _transRoot;
    engine::Ref<gui::UILabel> _labelHaveNone;
    engine::Ref<gui::UILabel> _labelPropety1;  // the template's field keys
    engine::Ref<gui::UILabel> _labelValue1;
    engine::Ref<gui::UILabel> _labelPropety2;
    engine::Ref<gui::UILabel> _labelValue2;
    engine::Ref<gui::UILabel> _labelItemName;
    // Where presses and drags on a row go (the view's scrolling panel); none: kept.
    engine::Ref<engine::GameObject> mGoDragObject;

    void setItemInfo(bool locked, int itemId, bool have);
    // "+" and the value as the awakening rows write it: percentages in hundredths followed by
    // "%", others as the integer.
    static std::string valueText(int value, bool percentage);

    bool locked() const { return mLocked; }
    int itemId() const { return mItemId; }
    ui::CardBase* card() const { return mCard.get(); }

    void onPress(bool pressed) override;
    void onDrag(engine::Vec2 delta) override;

    static void describe(engine::Fields& f);

private:
    void clearLabels();
    void writeProperty(int propertyId, int value, const engine::Ref<gui::UILabel>& name,
                       const engine::Ref<gui::UILabel>& amount);

    bool mLocked = false;
    int mItemId = -1;
    engine::Ref<ui::CardBase> mCard;
};

class UserAdvances : public UserBase {  // the component's template name
public:
    static constexpr float mStarWidth = 40;
    static constexpr float mDisHeight = -105;

    UserAdvances() { mType = userType::USerDetailAdvance; }

    engine::Ref<gui::UIPanel> mTpPanel;
    engine::Ref<gui::UIPanel> mTpDragPanel;
    engine::Ref<UserAdvanceItem> mEquipProto;
    engine::Ref<engine::Transform> mTransRoot;
    engine::Ref<gui::UIWidget> _spriteFrame;
    engine::Ref<gui::UIWidget> _spriteFill;
    std::vector<engine::Ref<UserAdvanceItem>> _UserItems;
    std::vector<engine::Ref<UserAdvanceItem>> mDragItems;
    int mMaxStar = -1;

    void setDepth(int mainDepth) override;
    void InitInfos(const module_hero::PBHeroDetailInfo& Info) override;

    static void describe(engine::Fields& f);

private:
    void buildRows();
    void fill(const module_hero::PBHeroDetailInfo& info);
    void lockAll();

    bool isFirst = true;
};

}  // namespace features::team
