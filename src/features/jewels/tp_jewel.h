// The jewel view and the refining-stone view of the hero team popup. The jewel view shows the
// four jewel slots of a team position (lock, level, "can be filled" hints and dots; a slot opens
// the inlay screen) and leads to the compose screen and to the general shop's jewel tab; the
// refining-stone view shows the stone of each worn piece and leads to the stone and suit screens.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/subscription.h"
#include "features/jewels/jewel_resonance.h"
#include "features/team/team_tab_views.h"
#include "features/team/team_view.h"
#include "features/team/user_views.h"
#include "protocol/module_hero.pb.h"

namespace gui {
class UILabel;
}

namespace features::jewels {

class TpJewelShow;

class TpJewel : public team::HeroTeamBase {  // the component's template name
public:
    TpJewel() { mType = tpType::tPJewel; }

    engine::Ref<engine::GameObject> mBtnCombine;  // the compose button
    engine::Ref<engine::GameObject> mBtnShop;
    engine::Ref<engine::GameObject> mBtnTransform, mBtnResonate;
    std::vector<engine::Ref<TpJewelShow>> mJewels;           // the slot icons, in slot order
    std::vector<engine::Ref<engine::GameObject>> mGoRedDots;  // one dot per slot
    engine::Ref<gui::UILabel> mLabelResonateTip;             // the resonance summary
    engine::Ref<team::TpEquipDragItem> mEquipProto;          // the slot row template
    engine::Ref<engine::GameObject> mTransRoot;              // the slot rows' parent
    static constexpr float kRowPitch = -105.f;

    // Stores the team position and redraws the slots.
    void InitInfos(int teamPos) override;
    void onRefreshInfos() override {}
    // Dot k shows when the record's jewel entry k (slot k + 1) is set.
    void onRefreshStatus(const team::TeamPosStatus& status) override;
    int teamPos() const { return mTeamPos; }
    void start() override;
    // Opens the compose screen.
    static void onClickCombine();
    // Asks for the general shop's jewel tab.
    static void onClickShop();
    // Under the store-review shielding the transform button is hidden and the resonance button
    // takes its parent's origin.
    void applyReviewShielding();
    // The transform screen, unless the text entry "Jewel_Transform_Open_Status" is exactly
    // "close" (then a toast).
    static void onClickTransform();
    static bool transformOpens(const std::string& status, bool hasEntry);
    // The resonance screen with all four slots filled, else a toast.
    void onClickResonate();
    const JewelResonanceGlow& glow() const { return mGlow; }
    const std::vector<engine::Ref<team::TpEquipDragItem>>& rows() const { return mDragItems; }
    static void describe(engine::Fields& f);

private:
    void onRefresh();
    void makeRows();

    int mTeamPos = -1;
    bool isFirst = true;
    std::vector<engine::Ref<team::TpEquipDragItem>> mDragItems;
    JewelResonanceGlow mGlow;
    engine::Subscriptions m_subs;
};

class TpXiLianMysticalEquipItem;

// The refining-stone view: a row per worn position and the suit button.
class TpXiLian : public team::HeroTeamBase {  // the component's template name
public:
    TpXiLian() { mType = tpType::tPXiLian; }

    engine::Ref<TpXiLianMysticalEquipItem> mRowProto;
    engine::Ref<engine::GameObject> mRowRoot;
    engine::Ref<engine::GameObject> mBtnSuit;
    engine::Ref<engine::GameObject> mBtnBag;      // opens the bag
    engine::Ref<engine::GameObject> mTipsParent;  // where the stone tip is made

    void InitInfos(int teamPos) override;
    void onRefreshInfos() override { onRefresh(); }
    // Row k's dot shows when the record's equipment entry k is set.
    void onRefreshStatus(const team::TeamPosStatus& status) override;
    // The suit screen when any position holds a stone, else a toast.
    void onClickSuit();
    const std::vector<engine::Ref<TpXiLianMysticalEquipItem>>& rows() const { return mRows; }
    void start() override;
    static void describe(engine::Fields& f);

private:
    void onRefresh();

    int mTeamPos = -1;
    std::vector<engine::Ref<TpXiLianMysticalEquipItem>> mRows;
    engine::Subscriptions m_subs;
};

// Another player's jewel view, read-only: the jewels by slot kind (a later entry of a kind
// replaces an earlier one) and the resonance summary of their lowest level.
class UserJewels : public team::UserBase {  // the component's template name
public:
    UserJewels() { mType = userType::UserDetailJewels; }

    std::vector<engine::Ref<gui::UILabel>> mShows;  // one per slot, in slot order
    engine::Ref<gui::UILabel> mLabelResonateTip;

    void InitInfos(const module_hero::PBHeroDetailInfo& Info) override;
    // The lowest level of the entries; an entry still locked makes it 0; none gives -1.
    static int onCalJewels(const std::map<int, module_hero::PBHeroPropsInfo>& jewels);
    const std::map<int, module_hero::PBHeroPropsInfo>& jewels() const { return mJewels; }
    const JewelResonanceGlow& glow() const { return mGlow; }
    static void describe(engine::Fields& f);

private:
    std::map<int, module_hero::PBHeroPropsInfo> mJewels;  // slot kind -> entry
    JewelResonanceGlow mGlow;
};

// Registers the jewel feature's team views and their slot icons as template component types.
void registerJewelTeamViews();

}  // namespace features::jewels
