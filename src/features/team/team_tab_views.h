// The team popup's own tab views. The information view shows the shown position's hero: power
// and attributes, its two skills, its talents followed by its bonds, the position's pet slot
// and, for the role, the fashion entry, with buttons to the growth screens, the formation, the
// hero change and the whole-position equipment upgrade. The training and awakening view shows
// the hero's awakening stars and slots and decides which awakening action each button takes.
#pragma once

#include <string>
#include <vector>

#include "core/msg_id.h"
#include "engine/math.h"
#include "engine/subscription.h"
#include "features/team/team_services.h"
#include "features/team/team_view.h"
#include "net/pending_request.h"

namespace gui {
class UILabel;
class UIPanel;
class UITexture;
class UIWidget;
}  // namespace gui
namespace ui {
class CardBase;
}
namespace module_pet {
class PBPet;
}

namespace features::heroes {
class TpTeamTalent;
class TpTeamJoins;
class HeroCard;
}  // namespace features::heroes
namespace features::items {
class ItemCard;
}  // namespace features::items
namespace features::team {

// The pet slot of a team position: the carried pet, a grey placeholder with its unlock level,
// or the add sign once pets are open.
class TpInfoPet : public core::MonoBase {  // the component's template name
public:
    static constexpr int kPlaceholderHero = 640101;
    static constexpr double kLoadDelay = 0.1;

    int mTeamPos = 0;
    int unLockLevel = 0;
    bool mCanSelectPet = false;
    engine::Ref<heroes::HeroCard> mPetCard;
    engine::Ref<engine::Transform> mTransLevelBg;
    engine::Ref<gui::UILabel> mLabelLevel;
    engine::Ref<gui::UILabel> mLabelUnLockLevel;
    engine::Ref<engine::GameObject> mAdd;
    engine::Ref<engine::Transform> mTransform;

    void start() override;
    void onRefreshPetInfo(int teamPos);
    void onDelayForLoadTex();
    void onClickPet();
    const module_pet::PBPet* pet() const { return mPet; }

    static void describe(engine::Fields& f);

private:
    const module_pet::PBPet* mPet = nullptr;
    engine::Subscriptions m_subs;
};

// The skill part of an information view: the skill's name with its type's suffix, its text and
// its icon from the icon atlas (the icon path held before is released; `heldIcon` keeps the new
// one). Nothing without a skill record.
void showSkillPart(int skillId, bool second, const engine::Ref<gui::UILabel>& title,
                   const engine::Ref<gui::UILabel>& desc, const engine::Ref<gui::UITexture>& icon,
                   std::string& heldIcon);

class TpInfos : public HeroTeamBase {  // the component's template name
public:
    static constexpr int kFashionCardItem = 19000;
    static constexpr int kResonateMinWorn = 4;  // more than three worn pieces

    TpInfos() { mType = tpType::tPheroInfos; }

    int mTeamPos = -1;
    int mPackPos = -1;
    int mTrainLevel = 1;
    engine::Vec3 mStartPos{-220, 410, 0};

    engine::Ref<gui::UIPanel> mTpPanel;
    engine::Ref<gui::UIPanel> mTpDragPanel;
    engine::Ref<engine::Transform> mTransDragRoot;
    engine::Ref<gui::UILabel> mLabelBattle;
    engine::Ref<gui::UILabel> mLabelBlood;
    engine::Ref<gui::UILabel> mLabelAtcType;
    engine::Ref<gui::UILabel> mLabelAtc;
    engine::Ref<gui::UILabel> mLabelwDef;
    engine::Ref<gui::UILabel> mLabelfDef;
    engine::Ref<gui::UILabel> mLabelZz;
    engine::Ref<gui::UILabel> mLabelCommonTitle;
    engine::Ref<gui::UILabel> mLabelCommonDes;
    engine::Ref<gui::UILabel> mLabelSpeTitle;
    engine::Ref<gui::UILabel> mLabelSpeDes;
    engine::Ref<gui::UITexture> mTexCommon;
    engine::Ref<gui::UITexture> mTexSpecil;
    std::string mIconPath1;
    std::string mIconPath2;
    engine::Ref<engine::Transform> mTransTalent;
    engine::Ref<heroes::TpTeamTalent> mTeamTalent;
    engine::Ref<heroes::TpTeamJoins> mTeamJoins;
    std::vector<engine::Ref<engine::GameObject>> mGoRedDots;
    engine::Ref<TpInfoPet> mPetInfo;
    engine::Ref<engine::GameObject> mFashionRoot;
    engine::Ref<ui::CardBase> fashionCard;
    engine::Ref<engine::GameObject> mBtnUp;
    engine::Ref<engine::GameObject> mBtnEvo;
    engine::Ref<engine::GameObject> mBtnChange;
    engine::Ref<engine::GameObject> mBtnBuZhen;
    engine::Ref<engine::GameObject> mBtnTrain;
    // The template's controls for the whole-position operations.
    engine::Ref<engine::GameObject> mBtnEquipUp;
    engine::Ref<engine::GameObject> mBtnResonate;
    engine::Ref<engine::GameObject> mBtnHeros;

    void start() override;
    void onDestroy() override;
    void setDepth(int mainDepth) override;
    void InitInfos(int teamPos) override;
    void onRefreshStatus(const TeamPosStatus& status) override;

    void onHeroUpgrade();
    void onHeroEvolution();
    void onClickBuZhen();
    void onClickChange();
    void onClickTrain();
    void onClickFashion();
    void onClickUp();
    void onClickResonate();
    void onClickHeros();
    // -1 without worn equipment, 1 when some worn piece is below the player's level, else 0.
    int onCheckCanUp() const;

    // The guard of the whole-position upgrade, released by the equipment's upgrade notice.
    net::PendingRequest& upgradeGuard() { return m_upGuard; }

    static void describe(engine::Fields& f);

private:
    void onDetailInfos();
    void SetSkillContent(int skillId, int index);

    net::PendingRequest m_upGuard{{core::MsgID::EQUIP_UPGRATE_All}, 0, "TpInfos.EquipUpAll"};
    engine::Subscriptions m_subs;
};

// One awakening slot of the training view and of the awakening screen: the slot's piece on a
// small card (coloured when worn, grey otherwise), a plus mark when the bag holds the piece, a
// compose mark when it can be composed down its recipe from what the bag holds, and a lock with
// its level. A click opens the piece's popup.
class TpTrainEquip : public core::MonoBase {  // the component's template name
public:
    static constexpr const char* kPiecePopup = "panels/AwakeEquipPopup";
    // The pictures of locked slots 1 to 4.
    static constexpr int mDefineIds[4] = {18001, 18002, 18003, 18017};
    // The base depth of the slot's card: above the screen's own backdrop, so that a tap on the
    // slot reaches the slot.
    static constexpr int kCardDepth = 7;

    engine::Ref<gui::UILabel> mLabelLock;
    engine::Ref<engine::GameObject> mGoLock, mGoPlus, mGoCompose;

    virtual void onInitInfos(int index, int itemId, int isWear, int packPos, int lockLevel);
    virtual void onInitLock(int index);
    int Equiped() const { return mEquiped; }
    int EquipId() const { return mItemId; }
    int EquipIndex() const { return mIndex; }
    int index() const { return mIndex; }
    int itemId() const { return mItemId; }
    int lockLevel() const { return mLockLevel; }
    bool locked() const { return mLocked; }
    bool plusShown() const { return mGoPlus && mGoPlus->activeSelf(); }
    bool composeShown() const { return mGoCompose && mGoCompose->activeSelf(); }
    // The item the card shows (the locked picture while locked), -1 before the first draw.
    int cardItemId() const;
    // The slot's item card, null before the first draw.
    items::ItemCard* card() const { return mItemCard.get(); }
    void onClick() override;

    void start() override;
    static void describe(engine::Fields& f);

protected:
    void refresh();
    void setCardSaturation(float saturation);

    int mIndex = 0;
    int mItemId = -1;
    int mEquiped = 1;
    int mPackPos = -1;
    int mLockLevel = -1;
    bool mLocked = false;
    engine::Ref<items::ItemCard> mItemCard;
    engine::Subscriptions m_subs;
};

// A detail row of the team panel's slot lists: the thing worn at one place of the team slot
// (equipment part, keepsake slot, jewel position, awakening equipment) with its card, name and
// first two attributes, or the lock, tip and call to action of an empty or locked place. A click
// opens the screen that fits; presses and drags pass on to the list's drag area.
class TpEquipDragItem : public core::MonoBase {  // the component's template name
public:
    enum class EquipType : int { None = 0, Equip = 1, Token = 2, Jewel = 3, Advance = 4 };

    EquipType mType = EquipType::Equip;
    engine::Ref<engine::GameObject> mGoLock;
    engine::Ref<engine::GameObject> mTranItem;
    engine::Ref<gui::UILabel> mLabelName, mLabelProty1, mLabelValue1, mLabelProty2, mLabelValue2;
    engine::Ref<gui::UILabel> mLabelTip, mLabelClick;
    engine::Ref<engine::GameObject> mGoDrag, mGoUpTip, mGoCanEquip;

    void onInitEquip(EquipType type, int teamPos, int index);
    void onInitEquip(int teamPos, int index) { onInitEquip(EquipType::Equip, teamPos, index); }
    virtual void onInitAdvance(int itemId, int isWear, int index, int teamPos, int lockLevel);
    void onRefresh();
    void onRefershAdvance();
    int getLimitLevel() const;
    void onSetNullInfo(bool unLock, bool canWear);
    // "+"-less value text: a percentage in hundredths with no, one or two decimals and "%".
    static std::string calcValue(bool isPercent, int value);
    // An attribute's property name and its "+" value text; no name without a property record.
    static std::pair<std::string, std::string> attrText(const base::AttrPair& pair);
    // The where-to-get item of an empty equipment part (0 for any other).
    static int onGetItemIdByIndex(int index);

    int itemId() const { return mItemId; }
    int index() const { return mIndex; }
    int lockLevel() const { return limitLevel; }
    bool locked() const { return currentLevel < limitLevel; }
    // The door a click opens now, with its bundle; empty when a click does nothing.
    std::pair<std::string, core::BundlePtr> clickTarget() const;

    void onClick() override;
    void onPress(bool pressed) override;
    void onDrag(engine::Vec2 delta) override;
    static void describe(engine::Fields& f);

protected:
    void showAttrs(const std::vector<base::AttrPair>& attrs, bool keepFirstWhenMissing);
    void showCard(int itemId);
    void hideCard();

    std::shared_ptr<const module_props::PBPropsGrid2> props;
    int mTeamPos = -1;
    int mIndex = -1;
    int limitLevel = 0;
    int currentLevel = 0;
    bool mCanWear = false;
    engine::Ref<items::ItemCard> mItemCard;
    int mItemId = -1;  // the worn item, or the awakening equipment's id
    int mIsWear = 0;   // mEquiped of an awakening row
};

// The training and awakening view: the awakening stars, the four awakening slots with their
// draggable entries, and the awaken, wear-all, gem shop and details buttons.
class TpTrain : public HeroTeamBase {  // the component's template name
public:
    static constexpr float mIconWidth = 39;
    static constexpr float mDisHeight = -105;
    static constexpr int kEntries = 4;

    TpTrain() { mType = tpType::tPadvance; }

    int mTeamPos = -1;
    int mPackPos = -1;
    int mSeriesId = 0;
    int curHeroLevel = 1;
    bool canWaken = true;
    int mUnlockLevel = -1;
    int mMaxStar = 5;
    bool hasWakenInfo = false;
    int wakenStar = 0;
    int wakenLevel = 0;
    std::vector<engine::Ref<TpTrainEquip>> _trainEquips;
    std::vector<engine::Ref<TpEquipDragItem>> mDragItems;
    engine::Ref<TpEquipDragItem> _protoEquip;
    engine::Ref<engine::Transform> _transStarRoot;
    engine::Ref<gui::UIWidget> _spriteFrame;
    engine::Ref<gui::UIWidget> _spriteFill;
    engine::Ref<engine::GameObject> _redDotAwake;
    engine::Ref<gui::UIPanel> _tpPanel;
    engine::Ref<gui::UIPanel> _tpDragPanel;
    engine::Ref<engine::Transform> _transRoot;
    engine::Ref<engine::GameObject> _btnAwake;
    engine::Ref<engine::GameObject> _btnEquips;
    engine::Ref<engine::GameObject> _btnShop;
    engine::Ref<engine::GameObject> _btnCheck;

    void start() override;
    void setDepth(int mainDepth) override;
    void InitInfos(int teamPos) override;
    void onRefreshStatus(const TeamPosStatus& status) override;
    void InitEquips();
    // Every slot locked and the star row hidden: a hero that cannot awaken.
    void showLockedSlots();

    void onClickAwake();
    void onClickEquips();
    void onClickShop();
    void onClickCheck();

    net::PendingRequest& wearGuard() { return m_wearGuard; }

    static void describe(engine::Fields& f);

private:
    void onInitProto();
    // The hero-level checks the awaken, wear-all and details buttons share.
    bool heroMayAwaken();

    bool Init = false;
    net::PendingRequest m_wearGuard{{core::MsgID::HEROAWAKEN_NOTIFY}, 0, "TpTrain.AwakenWearAll"};
    engine::Subscriptions m_subs;
};

}  // namespace features::team
