// The refining-stone screen ("panels/XiLianPopup", {"TeamPos", "XiLianIndex" 1 to 4,
// "TabIndex" 1 reroll (default) or 2 inlay}): the four worn positions of the hero pick the piece
// (an empty position takes no click); the reroll tab shows the stone's attributes and the
// rerolled ones waiting with their up marks, rerolls for silver or gold with the attribute lock
// and accepts the reroll; the inlay tab lists the bag's stones, shows the inlaid stone with its
// suit and inlays the one picked. The prices come with the cost query's answer. Both tabs redraw
// after each result and equipment change, and each guards its requests until the answer.
#pragma once

#include <functional>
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
#include "ui/framework/dialogs/frame_tpl.h"
#include "ui/framework/panel_base.h"
#include "ui/widgets/ui_rich_label.h"

namespace gui {
class UIButton;
class UILabel;
class UIToggle;
}  // namespace gui
namespace module_hero {
class PBMsgEnterEquipXiLianRes;
}
namespace ui {
class UITextureSpecify;
}

namespace features::items {
class ItemCard;
class PackItem;
}  // namespace features::items
namespace features::jewels {

// How long a stone request may stay unanswered before its buttons open again.
inline constexpr double kStoneRequestTimeout = 10.0;

// The attribute lines of a stone's list: "name +value", with the range when `ranges`; a line of
// an attribute without a row stays as an empty line.
std::string xiLianAttrLines(const module_props::PBInlayStoneAttrList& list, bool ranges);

// One attribute line of the reroll tab: "XiLianPopup_XiLianedPropertys" for a rerolled line,
// else "XiLianPopup_Propertys", with [name, the value when up, the value when down, the range
// "min~max" when `ranges`, else the highest value]; empty without an attribute row.
std::string xiLianAttrLine(const module_props::PBInlayStoneAttr& attr, bool reroll, bool up,
                           bool ranges);
// The rerolled lines, each with its up mark against the current list, joined by line breaks.
std::string xiLianPendingLines(const module_props::PBInlayStoneAttrList& current,
                               const module_props::PBInlayStoneAttrList& pending);

// The scrolling frame of the stone screens under `anchor`, titled by the text key; its close
// button runs `onClose`. It takes no touches of its own, so what lies under it works.
ui::ScrollFrame* makeStoneScreenFrame(engine::GameObject& anchor, const char* titleKey,
                                      std::function<void()> onClose);

// Marks the "On" child of a tab or radio object exactly when it is the selected one.
void setRadioSelected(const engine::Ref<engine::GameObject>& radio, bool selected);

// The reroll tab.
class XiLianXiLianPanel : public core::MonoBase {  // the component's template name
public:
    engine::Ref<engine::GameObject> mGoHave, mGoNone;  // shown with and without a waiting reroll
    engine::Ref<gui::UILabel> mLabelCurrent, mLabelCurrentRange, mLabelXiLian;
    engine::Ref<gui::UIToggle> _lockPropertyType;            // the template's field key
    engine::Ref<engine::GameObject> mTabSilver, mTabGold;    // radio: child "On" marks the kind
    engine::Ref<engine::GameObject> mBtnChange, mBtnXiLian;  // accept, reroll
    // Rich labels: a cost draws its currency's icon.
    engine::Ref<ui::UIRichLabel> mLabelSilver, mLabelGold, mLabelLock;

    void SetData(int teamPos, int pos, const module_props::PBInlayStoneInfo& info);
    void setConsume(const module_hero::PBMsgEnterEquipXiLianRes& info);
    // Rerolls in the chosen currency with the lock's state; nothing while a request is out.
    void onXiLianClick();
    // Accepts the reroll (the server answers also when nothing waits); nothing while a request is
    // out.
    void onChangeClick();
    void setType(XiLianType type);

    bool locked() const;
    bool pending() const { return mPending; }
    XiLianType type() const { return mType; }
    net::PendingRequest& guard() { return mBtnStatus; }
    void start() override;
    static void describe(engine::Fields& f);

private:
    int mTeamPos = -1;
    int mIndex = -1;
    bool mPending = false;
    XiLianType mType = XiLianType::Silver;
    net::PendingRequest mBtnStatus{{core::MsgID::EQUIP_INLAY_STONE, core::MsgID::EQUIP_XI_LIAN,
                                    core::MsgID::EQUIP_REPLACE_XI_LIAN_ATTR},
                                   kStoneRequestTimeout,
                                   "stone reroll"};
    engine::Subscriptions m_subs;
};

// The inlay tab.
class XiLianChangePanel : public core::MonoBase {  // the component's template name
public:
    static constexpr float kDefaultSpacing = 100.f;
    static constexpr float kItemScale = 0.85f;
    static constexpr int kItemDepth = 11;

    engine::Ref<engine::GameObject> mCardRoot;  // the inlaid stone's card
    engine::Ref<gui::UILabel> mLabelSuitName, mLabelSuit2, mLabelSuit4;
    engine::Ref<ui::UIRichLabel> mLabelCost;
    engine::Ref<engine::GameObject> mBtnInlay;
    engine::Ref<engine::GameObject> mItemRoot;
    engine::Ref<items::PackItem> mItemProto;  // a bag stone
    engine::Ref<engine::GameObject> mMarker;  // sits on the chosen stone

    void SetData(int teamPos, int pos, const module_props::PBInlayStoneInfo& info);
    void setConsume(const module_hero::PBMsgEnterEquipXiLianRes& info);
    // Rebuilds the stone list from the bag in bag order and drops the selection.
    void refreshItems();
    void onItemClick(items::PackItem& item);
    // Inlays the chosen stone; without one a toast and nothing sent.
    void onChnageClick();

    int selectedPos() const { return mSelectedPos; }
    const std::vector<engine::Ref<items::PackItem>>& stones() const { return mItems; }
    items::ItemCard* stoneCard() const;
    net::PendingRequest& guard() { return mBtnStatus; }
    void start() override;
    static void describe(engine::Fields& f);

private:
    int mTeamPos = -1;
    int mIndex = -1;
    int mSelectedPos = -1;
    engine::Ref<items::ItemCard> mCard;
    std::vector<engine::Ref<items::PackItem>> mItems;
    net::PendingRequest mBtnStatus{{core::MsgID::EQUIP_INLAY_STONE, core::MsgID::EQUIP_XI_LIAN,
                                    core::MsgID::EQUIP_REPLACE_XI_LIAN_ATTR},
                                   kStoneRequestTimeout,
                                   "stone inlay"};
    engine::Subscriptions m_subs;
};

class XiLianPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/XiLianPopup";
    enum class TabIndex { None = 0, XiLian = 1, Change = 2 };
    static constexpr int kBackgroundId = 101;
    static constexpr int kRefineEffectId = 9000001;
    // Seconds a refining effect copy stays before it is removed.
    static constexpr double kRefineEffectLife = 2.0;

    engine::Ref<XiLianXiLianPanel> mXiLianPanel;
    engine::Ref<XiLianChangePanel> mChangePanel;
    engine::Ref<engine::GameObject> mTabXiLian, mTabChange;  // radio: child "On" marks the current
    engine::Ref<ui::UITextureSpecify> mBgTexture, mEquipTexture;
    engine::Ref<engine::GameObject> mFrameRoot;
    // Positions 1 to 4: a touch box with the child "Card", where the piece's card goes.
    std::vector<engine::Ref<engine::GameObject>> mNavs;
    engine::Ref<engine::GameObject> mNavMarker;
    engine::Ref<gui::UILabel> mLabelName;
    engine::Ref<engine::GameObject> mEffectRoot;  // where the refining effect plays

    // Shows a tab and refills it; nothing when it is the current one.
    void SetIndex(TabIndex tab);
    // A click on a position's widget: with a piece worn there it becomes the current position.
    void onNavClick(int pos);
    TabIndex tab() const { return mTab; }
    int index() const { return mIndex; }
    ui::ScrollFrame* frame() const { return m_frame.get(); }
    const std::string& picturePath() const { return mHeldPath; }
    items::ItemCard* navCard(int pos) const;
    bool onBackKey() override;
    void onDestroy() override;
    static void describe(engine::Fields& f);

protected:
    void bindEvents() override;
    void initialize(const core::BundlePtr& bundle) override;
    void refresh() override;

private:
    void makeFrame();
    void setNavigation();
    void setData();
    void setRadios();
    void showPicture(const std::string& path);

    int mTeamPos = 0;
    int mIndex = 1;
    TabIndex mTab = TabIndex::None;
    TabIndex mFirstTab = TabIndex::XiLian;
    bool mDestroyed = false;
    std::string mHeldPath;
    std::string mSeparator;
    bool mSeparatorRead = false;
    std::vector<engine::Ref<items::ItemCard>> mNavCards;
    engine::Ref<ui::ScrollFrame> m_frame;
};

}  // namespace features::jewels
