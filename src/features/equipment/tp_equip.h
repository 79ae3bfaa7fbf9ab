// The equipment view of the hero team popup: the four equipment slot widgets and two keepsake
// widgets of a team position with their dots, and the wear-all, upgrade-all, resonance, fashion
// and bonds buttons. Upgrade-all goes through the shared pending-request guard; its result popup
// opens on the reply's local message for the view's whole life, also while another tab shows.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/mono_base.h"
#include "core/msg_id.h"
#include "engine/fields.h"
#include "engine/object.h"
#include "engine/subscription.h"
#include "features/equipment/equip_tab_rules.h"
#include "features/jewels/token_panels.h"
#include "features/team/team_tab_views.h"
#include "features/team/team_view.h"
#include "features/team/user_views.h"
#include "net/pending_request.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace gui {
class UILabel;
class UISprite;
}  // namespace gui
namespace ui {
class UISprites;
}

namespace features::items {
class ItemCard;
}  // namespace features::items
namespace features::equipment {

// One slot widget: a wear position (1 to 4) of a team position, or a keepsake slot (1 or 2).
// Locked below the slot's open level (read once); empty with or without a free piece; worn
// with the piece's card and level.
class EquiPLevelShow : public core::MonoBase {  // the component's template name
public:
    enum class Kind : int { Equip = 1, Token = 2 };
    using SlotState = EquipTabRules::SlotState;
    using OnHasItemClick = std::function<void(EquiPLevelShow&)>;
    // The card's widgets start above the slot's frame, under its markers and labels.
    static constexpr int kCardDepth = 23;

    Kind mKind = Kind::Equip;
    // The level label (`labelLevel`), the lock (`mLock`) and the free-piece marker (`mGoHave`)
    // keep the field keys the shared team templates already use.
    engine::Ref<gui::UILabel> mLabelLevel;
    engine::Ref<gui::UILabel> mLabelLock;
    engine::Ref<engine::GameObject> mGoLock;
    engine::Ref<engine::GameObject> mGoPlus;
    engine::Ref<engine::GameObject> mGoCard;  // the card's parent
    // Optional parts of a slot template: each is tested before use.
    engine::Ref<gui::UISprite> spriteBg, canEvo;
    engine::Ref<ui::UISprites> mSpriteStar;
    engine::Ref<gui::UILabel> mLabelName;
    engine::Ref<engine::GameObject> mGoNone;  // nothing to wear

    // Shows slot `index` of team position `teamPos`.
    void onInitEquip(int teamPos, int index);
    // The same with the action a click on a worn piece runs instead of the detail popup.
    void onInitEquip(int teamPos, int index, OnHasItemClick itemClick);
    void onRefresh();
    // The refine stars and the evolution mark a worn piece shows.
    static std::vector<std::string> starSprites(int refineLevel);
    // Hidden below status 1; else the mark's saturation is status - 1 (grey while a material
    // is short, full once all are held).
    static std::optional<float> evoSaturation(int status);

    SlotState state() const { return mState; }
    int teamPos() const { return mTeamPos; }
    int index() const { return mIndex; }
    int Index() const { return mIndex; }
    int packPos() const { return mPackPos; }
    int itemId() const { return mItemId; }
    int limitLevel() const { return mLimitLevel; }
    // The id the card shows: the piece's, or the empty kind -(index + 1) when locked or empty.
    int cardId() const { return m_cardId; }

    void start() override;
    void onClick() override;
    static void describe(engine::Fields& f);

private:
    int mTeamPos = -1;
    int mIndex = 0;
    int mPackPos = 0;
    int mItemId = 0;
    int m_cardId = 0;
    int mLimitLevel = -1;
    SlotState mState = SlotState::Locked;
    OnHasItemClick mHasItemClick;
    engine::Ref<items::ItemCard> mCard;
    engine::Subscriptions m_subs;
};

class TpEquip : public team::HeroTeamBase {  // the component's template name
public:
    static constexpr const char* kResultPath = "panels/EquipsUpPopup";
    static constexpr double kUpAllTimeout = 10.0;
    // The stay of the wear-all refusals.
    static constexpr float kToastSeconds = 0.8f;

    TpEquip() { mType = tpType::tPequip; }

    std::vector<engine::Ref<EquiPLevelShow>> mEquips;  // wear positions 1 to 4
    std::vector<engine::Ref<jewels::TpTokenShow>> mTokens;    // keepsake slots 1 and 2
    std::vector<engine::Ref<engine::GameObject>> mGoRedDots;  // equipment 1 to 4, keepsakes 1, 2
    engine::Ref<engine::GameObject> mBtnUpAll, mBtnResonate, mBtnWearAll, mBtnFashion, mBtnBonds;
    engine::Ref<gui::UILabel> mLabelResonate;

    void start() override;
    void InitInfos(int teamPos) override;
    void onRefreshInfos() override { onRefresh(); }
    void onRefreshStatus(const team::TeamPosStatus& status) override;

    void onClickWearAll();
    void onClickUpAll();
    void onClickResonate();
    void onClickFashion();
    void onClickBonds();

    // The six detail rows: equipment parts 1 to 4, then keepsake slots 1 and 2, 105 apart.
    static constexpr int kRows = 6;
    static constexpr float kRowHeight = -105;
    engine::Ref<team::TpEquipDragItem> mProtoRow;
    engine::Ref<engine::GameObject> mTransRows;
    const std::vector<engine::Ref<team::TpEquipDragItem>>& rows() const { return mDragItems; }

    int teamPos() const { return mTeamPos; }
    const net::PendingRequest& upAllGuard() const { return m_upAllGuard; }
    static void describe(engine::Fields& f);

    // The unworn pieces of a wear position in the current bag.
    static std::vector<EquipPiece> freePieces(int part);

private:
    void onRefresh();
    void onInitProto();

    int mTeamPos = -1;
    bool isFirst = true;
    std::vector<engine::Ref<team::TpEquipDragItem>> mDragItems;
    engine::Subscriptions m_subs;
    net::PendingRequest m_upAllGuard{{core::MsgID::EQUIP_UPGRATE_All}, kUpAllTimeout, "equipment upgrade all"};
    net::PendingRequest m_wearGuard{{core::MsgID::EQUIP_CHANGE_REFRESH}, kUpAllTimeout, "equipment wear all"};
};

// One piece of another player's hero as the read-only views show it.
struct UserEquipEntry {
    int itemId = 0;
    int level = 0;
    int stars = 0;  // keepsakes: from the record's extension, 0 without one
};

// A read-only slot widget of another player's views: a piece's name, level ("+" before a jewel's
// level) and stars, or the kind's "none" tip when the slot is empty.
class UserEquipsShow : public core::MonoBase {  // the component's template name
public:
    enum class Kind : int { None = 0, Equip = 1, Token = 2, Jewel = 3 };

    Kind mKind = Kind::Equip;
    engine::Ref<gui::UILabel> mLabelName, mLabelLevel, mLabelStars, mLabelTip;

    // None: the empty slot.
    void setData(const std::optional<UserEquipEntry>& entry);
    const std::optional<UserEquipEntry>& entry() const { return mEntry; }
    static void describe(engine::Fields& f);

private:
    std::optional<UserEquipEntry> mEntry;
};

// A read-only row of another player's views: the piece's card, name and first two attributes,
// or the kind's "none" tip. Presses and drags pass on to the list's drag area.
class UserEquipDragItem : public core::MonoBase {  // the component's template name
public:
    using EquipType = UserEquipsShow::Kind;

    EquipType mType = EquipType::Equip;
    engine::Ref<engine::GameObject> mTranItem, mGoDrag;
    engine::Ref<gui::UILabel> mLabelName, mLabelProty1, mLabelValue1, mLabelProty2, mLabelValue2, mLabelTip;

    void setData(EquipType type, int index, const std::optional<UserEquipEntry>& entry);
    void onRefresh();
    const std::optional<UserEquipEntry>& entry() const { return mProps; }

    void onPress(bool pressed) override;
    void onDrag(engine::Vec2 delta) override;
    static void describe(engine::Fields& f);

private:
    std::optional<UserEquipEntry> mProps;
    int mIndex = -1;
    engine::Ref<items::ItemCard> mItemCard;
};

// Another player's equipment view: the hero detail record's four pieces of equipment and two
// keepsakes, as slot widgets and as six rows; it never reads the local bag or team.
class UserEquips : public team::UserBase {  // the component's template name
public:
    UserEquips() { mType = userType::UserDetailEquips; }

    std::vector<engine::Ref<UserEquipsShow>> mShows;  // keys 1 to 4 equipment, 5 and 6 keepsakes
    engine::Ref<UserEquipDragItem> mEquipProto;
    engine::Ref<engine::GameObject> mTransRoot;
    const std::vector<engine::Ref<UserEquipDragItem>>& rows() const { return mDragItems; }

    // Keys 1 to 4 for equipment of those wear positions, type + 4 for keepsakes of slots 1 and 2
    // (other types are left out, so a keepsake can never land on an equipment key); a later
    // entry replaces an earlier one.
    static std::map<int, UserEquipEntry> fileEntries(const module_hero::PBHeroDetailInfo& info);

    void InitInfos(const module_hero::PBHeroDetailInfo& Info) override;
    static void describe(engine::Fields& f);

private:
    void buildRows();

    bool isFirst = true;
    std::vector<engine::Ref<UserEquipDragItem>> mDragItems;
};

// Registers the equipment feature's team views, slot widgets and screens as template component
// types.
void registerEquipmentTeamViews();

}  // namespace features::equipment
