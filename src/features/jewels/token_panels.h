// The parts of the keepsake screen and the keepsake slot of the team panel: the information tab,
// the slot navigation items, the upgrade tab with its material slots and experience bar, the
// press forwarder of dragged lists, and the team panel's keepsake slot widget.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/mono_base.h"
#include "engine/fields.h"
#include "engine/object.h"
#include "engine/subscription.h"
#include "features/items/pack_popup.h"
#include "ui/widgets/ui_rich_label.h"

namespace db_configs {
class token_config;
}
namespace gui {
class UILabel;
class UISprite;
}  // namespace gui
namespace ui {
class CardBase;
class ExperienceBar;
}  // namespace ui

namespace features::jewels {

// The icons of a refine degree: one sun per five degrees, then one star per remaining degree;
// none below 1.
std::vector<std::string> tokenDegreeIcons(int degree);
// Shows the icons on the sprites in order and hides the sprites left over.
void showDegreeStars(const std::vector<engine::Ref<gui::UISprite>>& stars, int degree);

// Opens the change screen for a keepsake slot of a team position.
void openTokenChange(int teamPos, int tokenIndex);

// The information tab: the attribute line, the description, the level and the degree stars;
// its change button opens the change screen for the shown slot.
class TokenInfoPanel : public core::MonoBase {  // the component's template name
public:
    engine::Ref<gui::UILabel> mLabelAttr, mLabelDesc, mLabelLevel;
    engine::Ref<engine::GameObject> mBtnChange;
    std::vector<engine::Ref<gui::UISprite>> mStars;

    void Init();
    void SetData(int teamPos, int tokenIndex, int level, int degree, const std::string& attrText,
                 const std::string& description);
    void onClickChange();
    void start() override;
    static void describe(engine::Fields& f);

private:
    int mLevel = 0;
    int mTokenIndex = 0;
    int mTeamPos = 0;
    engine::Subscriptions m_subs;
};

// One keepsake slot of the screen's navigation: the keepsake's card and stars, or the add mark.
class TokenNavigationItem : public core::MonoBase {  // the component's template name
public:
    enum class Status { None = 0, Empty = 1 };

    engine::Ref<engine::GameObject> mAdd, mSelect, mCardRoot;
    std::vector<engine::Ref<gui::UISprite>> _degree;
    std::function<void(TokenNavigationItem&)> mCallback;

    void SetData(int tokenIndex, int tokenId, int degree, Status status);
    void SetSelected(bool selected);
    void onClick() override;

    Status status() const { return mStatus; }
    int tokenIndex() const { return mTokenIndex; }
    int tokenId() const { return mTokenId; }
    static void describe(engine::Fields& f);

private:
    engine::Ref<ui::CardBase> mCard;
    int mTokenIndex = 0;
    int mTokenId = 0;
    Status mStatus = Status::Empty;
};

// A part of a dragged list that passes its presses and drags to the object four parents up
// (found on first use and kept), so that the list scrolls from it.
class TokenAddItem : public core::MonoBase {  // the component's template name
public:
    static constexpr int kParentsUp = 4;

    void onPress(bool pressed) override;
    void onDrag(engine::Vec2 delta) override;
    engine::GameObject* target();
    static void describe(engine::Fields&) {}

private:
    engine::Ref<engine::GameObject> mTarget;
};

// One material slot of the upgrade tab: the plus mark when empty, the fed keepsake's card when
// filled. `TokenPos` -1 is empty.
class TokenUpgradeItem : public core::MonoBase {  // the component's template name
public:
    engine::Ref<engine::GameObject> mPlus, mFilled, mBtnCancel, mBtnPlus, mListObj, mCardRoot;
    std::function<void(TokenUpgradeItem&)> mOnCancel, mOnPlus;

    void setIndex(int index) { mIndex = index; }
    int index() const { return mIndex; }
    void setTokenPos(int pos);
    int TokenPos() const { return mTokenPos; }
    int tokenId() const { return mTokenId; }
    int exp() const { return mExp; }
    void start() override;
    static void describe(engine::Fields& f);

private:
    engine::Ref<ui::CardBase> mCard;
    int mIndex = 0;
    int mTokenId = 0;
    int mExp = 0;
    int mTokenPos = -1;
    engine::Subscriptions m_subs;
};

// The upgrade tab: the current and next level with their attributes, the material slots, the
// price by currency, the experience bar with the preview of the fed experience, automatic
// adding and the upgrade button. Its own guard keeps plus and automatic adding shut while the
// bar plays the levels an upgrade gained.
class TokenUpgradePanel : public core::MonoBase {  // the component's template name
public:
    using UpgradeCallback = std::function<void(const std::vector<int>& poses)>;
    static constexpr int kUpgradeEffectId = 9000003;
    static constexpr int kEffectDepth = -3;
    static constexpr int kMaxSelect = 9;
    static constexpr int kCollectItemId = 405;

    engine::Ref<gui::UILabel> mLabelCurLevel, mLabelCurAttr, mLabelNextLevel, mLabelNextAttr, mLabelExp;
    engine::Ref<ui::UIRichLabel> mLabelCost;  // the price, its currency drawn as an icon
    engine::Ref<ui::ExperienceBar> mExpBar;
    engine::Ref<engine::GameObject> mBtnAuto, mBtnUpgrade, mEffectRoot;
    std::vector<engine::Ref<TokenUpgradeItem>> _items;

    // Empties the slots and the labels (before every refill of the screen).
    void Init();
    void SetData(int tokenId, int currentExp, int currentLevel, int baseType, int refineType,
                 const db_configs::token_config* config, int value1, int value2, UpgradeCallback onBtnUpClick,
                 bool upgrade);
    // The price and the preview of the slots as they are.
    void CalcUpgradeExp();
    // After an upgrade reply: empties the slots, plays the gained levels on the bar and the effect.
    void Upgrade();
    void onItemPlus(TokenUpgradeItem& item);
    void onItemCancel(TokenUpgradeItem& item);
    void onAutoAdd();
    void onUpgradeClick();
    // The select screen's answer: `poses` chosen for the pressed slot `index` (-1: automatic).
    void onSelectedCallback(const std::vector<int>& poses, int index);

    std::vector<int> slotPoses() const;
    int previewLevels() const { return mPreviewLevel; }
    bool btnStatus() const { return mBtnStatus; }
    const std::map<int, std::int64_t>& cost() const { return mCost; }
    int nextLevelExp() const { return mNextLevelExp; }
    std::size_t effectCount() const;
    void start() override;
    static void describe(engine::Fields& f);

private:
    bool atLastLevel() const { return mNextLevelExp < 0; }
    void showCollect();
    void showMaxLevelAlert();
    void applySlots(const std::vector<int>& slots);

    int mCurrentExp = 0;
    int mNextLevelExp = -1;
    int mCurrentLevel = 0;
    int mTokenId = 0;
    int mPreviewLevel = 0;
    UpgradeCallback mCallback;
    bool mBtnStatus = true;
    std::map<int, std::int64_t> mCost;
    std::vector<engine::Ref<engine::GameObject>> mEffects;
    engine::Subscriptions m_subs;
};

// One refine material: its card, and what the bag holds of it against the need, red when short.
// A click opens the item's source.
class TokenRefineMaterialIcon : public items::PackItemBase {  // the component's template name
public:
    engine::Ref<gui::UILabel> mLabelCount;

    void SetData(int id, int type, int num);
    int owned() const { return mOwned; }
    int needed() const { return mNeeded; }
    void onClick() override;
    static void describe(engine::Fields& f);

private:
    int mOwned = 0;
    int mNeeded = 0;
};

// The refine tab: the current and next degree with their stars and attributes, the materials,
// the price, and the confirmation when a raised copy of the keepsake would be used up.
class TokenRefinePanel : public core::MonoBase {  // the component's template name
public:
    using RefineCallback = std::function<void()>;
    static constexpr int kRefineEffectId = 9000002;
    static constexpr int kLowDegree = 3;

    engine::Ref<gui::UILabel> mLabelCur, mLabelNext, mLabelLowDegree;
    engine::Ref<ui::UIRichLabel> mLabelCost;  // the price, its currency drawn as an icon
    std::vector<engine::Ref<gui::UISprite>> mCurStars, mNextStars;
    engine::Ref<TokenRefineMaterialIcon> mMaterialProto;
    engine::Ref<engine::GameObject> mMaterialRoot, mBtnRefine, mEffectRoot;

    void Init();
    void SetData(int tokenId, int degree, int baseType, int refineType, int value1, int value2, bool isRefine,
                 RefineCallback onRefineClick);
    void onRefineClick();

    bool alert() const { return mAlert; }
    const std::vector<engine::Ref<TokenRefineMaterialIcon>>& materials() const { return mMaterials; }
    std::size_t effectCount() const;
    void start() override;
    static void describe(engine::Fields& f);

private:
    int mDegree = 0;
    bool mAlert = false;
    float mItemX = 100.f;
    RefineCallback mCallback;
    std::vector<engine::Ref<TokenRefineMaterialIcon>> mMaterials;
    std::vector<engine::Ref<engine::GameObject>> mEffects;
    engine::Subscriptions m_subs;
};

// The keepsake slot of the team panel's equipment tab: locked below the keepsake open level;
// empty with the slot's picture and a hint whether a fitting free keepsake exists; worn with the
// keepsake's card, level and stars. A click opens the change screen, the item source or the
// keepsake screen.
class TpTokenShow : public core::MonoBase {  // the component's template name
public:
    enum class State { Locked, EmptyFree, EmptyNone, Worn };
    static constexpr int kDefaultUnlockLevel = 7;

    engine::Ref<engine::GameObject> mBackground;
    engine::Ref<gui::UILabel> mLabelLevel, mLabelName, mLabelUnlock;
    engine::Ref<engine::GameObject> mGoHave, mGoNone, mGoLock;
    std::vector<engine::Ref<gui::UISprite>> mStars;

    void onInitToken(int teamPos, int index);
    void onRefresh();
    void onClick() override;

    State state() const { return mState; }
    int teamPos() const { return mTeamPos; }
    int index() const { return mIndex; }
    int cardId() const { return mCardId; }
    int unlockLevel() const { return mUnlockLevel; }
    ui::CardBase* itemCard() const { return mItemCard.get(); }
    static void describe(engine::Fields& f);

private:
    int mTeamPos = -1;
    int mIndex = -1;
    bool mIsEmpty = true;
    int mUnlockLevel = kDefaultUnlockLevel;
    bool mFirst = true;
    int mCardId = 0;
    State mState = State::Locked;
    engine::Ref<ui::CardBase> mItemCard;
};

// Registers the keepsake screen's parts and its choice screen.
void registerTokenParts();

}  // namespace features::jewels
