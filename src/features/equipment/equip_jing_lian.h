// The detail popup's refining view (`EquipJingLian`): the bag's refining materials as tiles
// (`EquipJLItem`, picked by a click or by holding), the experience bar filling toward the next
// star, the coin cost, the attributes at this star and the next, and the refine request with
// the picked materials.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/msg_id.h"
#include "engine/fields.h"
#include "engine/object.h"
#include "engine/subscription.h"
#include "features/equipment/equip_base.h"
#include "net/pending_request.h"

namespace gui {
class UILabel;
class UISprite;
class UIPanel;
}  // namespace gui
namespace ui {
class ExperienceBar;
}

namespace features::items {
class ItemCard;
}  // namespace features::items
namespace features::equipment {

// The picks of one refining round: the piece's experience plus the picked materials', the coin
// cost, and the counts per item in the order first picked (entries stay at count 0).
class JingLianPicks {
public:
    static constexpr int mCoinPerExp = 150;

    void reset(int curExp, int maxExp);
    // One unit of a tile with `available` units and `jexp` each; refused when capped, when no
    // unit is left, or when the experience is already full (so the last pick may overshoot).
    bool pick(int itemId, int jexp, int available, bool capped);
    // One unit back; refused without an entry for the item, at count 0, or below 1 experience.
    bool giveBack(int itemId, int jexp);
    int count(int itemId) const;
    int curExp() const { return mCurExp; }
    int maxExp() const { return mMaxExp; }
    int coin() const { return mCurCoin; }
    // The bar's value: the experience, at most full.
    int shownExp() const { return std::min(mCurExp, mMaxExp); }
    const std::vector<std::pair<int, int>>& picks() const { return mDicIdProps; }

private:
    int mCurExp = 0;
    int mMaxExp = 0;
    int mCurCoin = 0;
    std::vector<std::pair<int, int>> mDicIdProps;
};

class EquipJLItem : public core::MonoBase {  // the component's template name
public:
    using ItemFn = std::function<void(EquipJLItem&)>;
    static constexpr double mCdPressTime = 1.0;
    static constexpr int kEmptyId = -21;

    engine::Ref<engine::GameObject> mGoParent, mBtnMunis, mTransRoot;
    engine::Ref<gui::UILabel> mLabelNum;
    engine::Ref<gui::UISprite> mSpriteBg;
    ItemFn onClickHero, onClickMunis, onSlideHero;

    void SetMaterial(int id, int num);
    // The bag's count of the item, worn pieces included; below 1 clears the tile.
    void SetMaterial(int id);
    void ClearItemSlot();
    void SetMaterialNum();
    int ItemNum() const { return mNum; }
    void setItemNum(int value);
    int Jexp() const { return mJexp; }
    int ItemId() const { return mItemId; }
    bool ItemSelect() const { return isSelect; }
    void setItemSelect(bool value);
    // The count badge's width for a count text of `chars` characters: 13 each, 20 to 80.
    static int badgeWidth(int chars);

    void onClick() override;
    void onPress(bool pressed) override;
    void onDrag(engine::Vec2 delta) override;
    void update() override;
    // A tile hidden while held stops repeating.
    void onDisable() override { mIsPress = false; }
    static void describe(engine::Fields& f);

private:
    void bindOnce();

    engine::Ref<items::ItemCard> _itemCard;
    engine::Subscriptions m_subs;
    int mItemId = 0;
    int mNum = 0;
    int mJexp = 0;
    bool isSelect = false;
    bool mIsPress = false;
    double mPressStartTime = 0;
};

class EquipJingLian : public EquipBase {  // the component's template name
public:
    static constexpr float mDistance = 92;
    static constexpr float mLine = 92;
    static constexpr int mPerLineNum = 4;
    static constexpr int kEffectId = 9000001;
    static constexpr double kRefineTimeout = 10.0;

    engine::Ref<gui::UIPanel> mPanelDrag;
    engine::Ref<engine::GameObject> mGoTip, mBtnJingl;
    engine::Ref<gui::UILabel> mLabelTip;
    engine::Ref<gui::UISprite> mSpriteStar1, mSpriteStar2;
    engine::Ref<ui::ExperienceBar> mExpBar;
    engine::Ref<gui::UILabel> mLabelExp, mLabelCoin;
    engine::Ref<gui::UILabel> mLabelFirst1, mLabelFirstValue1, mLabelSecond1, mLabelSecondValue1;
    engine::Ref<gui::UILabel> mLabelFirst2, mLabelFirstValue2, mLabelSecond2, mLabelSecondValue2;
    engine::Ref<engine::GameObject> mTransRoot, mGoItems, mEffectRoot;

    // The tile position of index `num`: four a row, 92 apart, rows going down.
    static engine::Vec3 getPositionByNum(int num);

    void RefreshInfos(int teamPos, int index, const items::GridPtr& props) override;
    void onChangeTab(mEquipSelectCallBack callBack) override;
    void onClickJingLian();

    const JingLianPicks& picks() const { return mPicks; }
    const std::vector<engine::Ref<EquipJLItem>>& tiles() const { return mStuffs; }
    bool capped() const { return isMax; }
    const net::PendingRequest& guard() const { return m_guard; }

    void start() override;
    static void describe(engine::Fields& f);

private:
    void fillPiece();
    void InitStuffs();
    void showExp();
    void setCapped(bool capped);
    void compare(int id, int level, int stars, int cap);
    void onPick(EquipJLItem& tile);
    void onGiveBack(EquipJLItem& tile);
    void showCoin();
    void onRefineReply();

    items::GridPtr mGrids;
    int mIndex = 0;
    JingLianPicks mPicks;
    bool isMax = false;
    bool mEffectLoaded = false;
    std::string mEffectUrl;
    std::vector<engine::Ref<EquipJLItem>> mStuffs;
    engine::Subscriptions m_subs;
    net::PendingRequest m_guard{{core::MsgID::EQUIP_JINGLIAN_ADDEXP}, kRefineTimeout, "equipment refining"};
};

}  // namespace features::equipment
