// The refining-stone screen ("panels/XiLianPopup", {"TeamPos", "XiLianIndex" 1 to 4,
// "TabIndex" 1 reroll (default) or 2 inlay}): four navigation buttons pick the worn piece; the
// reroll tab shows the stone's attributes, the rerolled ones waiting with their up marks and
// the suit, rerolls for silver or gold (the first attribute kept under a lock) and accepts the
// reroll; the inlay tab lists the bag's stones and inlays the one picked. The prices come with
// the cost query's answer. Both tabs redraw after each result and bag change, wherever the
// screen is opened.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/mono_base.h"
#include "core/msg_id.h"
#include "engine/fields.h"
#include "engine/object.h"
#include "engine/subscription.h"
#include "features/jewels/xi_lian_net.h"
#include "net/pending_request.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UIButton;
class UILabel;
}  // namespace gui
namespace module_hero {
class PBMsgEnterEquipXiLianRes;
}

namespace features {

// How long a stone request may stay unanswered before its buttons open again.
inline constexpr double kStoneRequestTimeout = 10.0;

// The attribute lines of a stone's list: "name +value", with the range when `ranges`; a line of
// an attribute without a row stays as an empty line.
std::string xiLianAttrLines(const module_props::PBInlayStoneAttrList& list, bool ranges);
// The rerolled lines with their up marks against the current list.
std::string xiLianPendingLines(const module_props::PBInlayStoneAttrList& current,
                               const module_props::PBInlayStoneAttrList& pending);

// The reroll tab.
class XiLianXiLianPanel : public core::MonoBase {  // the component's template name
public:
    engine::Ref<gui::UILabel> mCurrent, mPending, mCost, mSuit;
    engine::Ref<engine::GameObject> mBtnSilver, mBtnGold, mBtnAccept;
    engine::Ref<engine::GameObject> mBtnLock;  // its child "Check" shows the lock

    void SetData(int teamPos, int index);
    void SetPrices(const module_hero::PBMsgEnterEquipXiLianRes& prices);
    // Rerolls in the currency; nothing while a stone request is on its way.
    void onClickXiLian(XiLianType type);
    // Accepts the reroll; with nothing rerolled a toast and nothing sent.
    void onClickAccept();
    void onClickLock();

    bool locked() const { return mLocked; }
    XiLianType type() const { return mType; }
    const net::PendingRequest& guard() const { return mBtnStatus; }
    void start() override;
    static void describe(engine::Fields& f);

private:
    void showCost();

    int mTeamPos = -1;
    int mIndex = -1;
    XiLianType mType = XiLianType::Silver;
    bool mLocked = false;
    std::shared_ptr<const module_hero::PBMsgEnterEquipXiLianRes> mPrices;
    net::PendingRequest mBtnStatus{{core::MsgID::EQUIP_INLAY_STONE, core::MsgID::EQUIP_XI_LIAN,
                                    core::MsgID::EQUIP_REPLACE_XI_LIAN_ATTR},
                                   kStoneRequestTimeout,
                                   "stone reroll"};
    engine::Subscriptions m_subs;
};

// The inlay tab.
class XiLianChangePanel : public core::MonoBase {  // the component's template name
public:
    engine::Ref<engine::GameObject> mStoneProto;  // a stone cell: touch box and child label "Name"
    engine::Ref<engine::GameObject> mStoneRoot;
    engine::Ref<engine::GameObject> mMarker;      // sits on the chosen stone
    engine::Ref<gui::UILabel> mCost, mCurrent;
    engine::Ref<engine::GameObject> mBtnInlay;

    // Rebuilds the stone list from the bag in bag order and drops the selection.
    void SetData(int teamPos, int index);
    void SetPrices(const module_hero::PBMsgEnterEquipXiLianRes& prices);
    void onSelect(int k);
    // Inlays the chosen stone; without one a toast and nothing sent.
    void onClickInlay();

    int selectedPos() const { return mSelectedPos; }
    const std::vector<engine::Ref<engine::GameObject>>& stones() const { return mStones; }
    const net::PendingRequest& guard() const { return mBtnStatus; }
    void start() override;
    static void describe(engine::Fields& f);

private:
    int mTeamPos = -1;
    int mIndex = -1;
    int mSelectedPos = -1;
    std::vector<int> mStonePoses;
    std::vector<engine::Ref<engine::GameObject>> mStones;
    net::PendingRequest mBtnStatus{{core::MsgID::EQUIP_INLAY_STONE, core::MsgID::EQUIP_XI_LIAN,
                                    core::MsgID::EQUIP_REPLACE_XI_LIAN_ATTR},
                                   kStoneRequestTimeout,
                                   "stone inlay"};
    engine::Subscriptions m_subs;
};

class XiLianPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/XiLianPopup";
    enum class TabIndex { XiLian = 1, Change = 2 };

    engine::Ref<XiLianXiLianPanel> mXiLianPanel;
    engine::Ref<XiLianChangePanel> mChangePanel;
    engine::Ref<gui::UIButton> mTabXiLian, mTabChange, mBtnClose;  // tabs: child "On" marks the current
    std::vector<engine::Ref<engine::GameObject>> mNavs;             // positions 1 to 4, child label "Name"
    engine::Ref<engine::GameObject> mNavMarker;
    engine::Ref<gui::UILabel> mTitle;
    engine::Ref<engine::GameObject> mEffectRoot;  // where the refining effect plays

    static constexpr int kRefineEffectId = 9000001;
    // Seconds a refining effect copy stays before it is removed.
    static constexpr double kRefineEffectLife = 2.0;

    // Shows a tab; the reroll tab of a piece without a stone toasts and shows the inlay tab.
    void SwitchTab(TabIndex tab);
    void SelectIndex(int index);
    TabIndex tab() const { return mTab; }
    int index() const { return mIndex; }
    bool onBackKey() override;
    static void describe(engine::Fields& f);

protected:
    void bindEvents() override;
    void initialize(const core::BundlePtr& bundle) override;
    void refresh() override;

private:
    void redraw();

    int mTeamPos = 0;
    int mIndex = 1;
    TabIndex mTab = TabIndex::XiLian;
};

}  // namespace features
