// Choosing the fielded members and setting their fighting order, in both tournaments: the
// member rows (a tick-box and a draggable variant over one base), the popup that ticks up to the
// fielding limit and sends the chosen members, and the popup whose rows are swapped by dragging
// on the shared swap board and which sends the new order when it differs from the opening one.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/mono_base.h"
#include "engine/routine.h"
#include "features/campaign/buzhen_swap_board.h"
#include "features/guildmatch/match_manager.h"
#include "protocol/module_define.pb.h"
#include "ui/framework/panel_base.h"
#include "ui/widgets/ui_rich_label.h"

namespace gui {
class UILabel;
}
namespace ui {
class ScrollFrame;
}
namespace module_drop {
class PBConsume;
}

namespace features::heroes {
class HeroCard;
}  // namespace features::heroes
namespace features::guildmatch {

class GuildMemberRules {
public:
    // The fielding limit of the text table; none (logged) when it is not an integer.
    static std::optional<int> fieldingLimit();
    // The limit the order popup can lay out: at most one row per slot object (a mismatch is
    // logged).
    static int orderLimit(int limit, int slots);
    // Power descending, then level descending, then name in code unit order.
    static bool SortByPower(const module_define::PBRoleDisplay& a, const module_define::PBRoleDisplay& b);
    // The confirmation of a choice of `selected` among `members` under `limit`.
    static std::string submitKey(int selected, int members, int limit);
};

class MemberItemBase : public core::MonoBase {
public:
    engine::Ref<gui::UILabel> _name, _power, _level;
    engine::Ref<engine::Transform> _cardRoot;

    int ID() const { return mID; }
    void setID(int id);
    const module_define::PBRoleDisplay& Role() const { return mRole; }
    void SetDate(const module_define::PBRoleDisplay& role, int id);
    void OnClickFace();
    static void describe(engine::Fields& f);

protected:
    virtual void ProcessAfterSetID() {}
    int mID = -1;
    module_define::PBRoleDisplay mRole;
    engine::Ref<heroes::HeroCard> mHeroCard;
};

class GuildMemberSelectItem : public MemberItemBase {
public:
    using SelectedCallback = std::function<void(GuildMemberSelectItem&)>;
    engine::Ref<engine::GameObject> mSelected;
    engine::Ref<engine::GameObject> mSelectRoot;
    SelectedCallback callback;

    bool IsSelected() const { return mIsSelected; }
    void setIsSelected(bool selected);
    void start() override;
    static void describe(engine::Fields& f);

private:
    bool mIsSelected = false;
};

class GuildMemberOrderItem : public MemberItemBase, public campaign::SwapBoardHolder {
public:
    using GuildMemberItemBoolDelegate = std::function<bool(GuildMemberOrderItem&, bool)>;
    using GuildMemberItemDelegate = std::function<void(GuildMemberOrderItem&)>;
    engine::Ref<gui::UILabel> _order;
    GuildMemberItemBoolDelegate onPress;
    GuildMemberItemDelegate onDrag;

    bool IsChanged() const { return misChanged; }
    void setIsChanged(bool changed) { misChanged = changed; }
    void cardMoveTo(engine::Vec3 position, double duration);
    engine::Vec3 cardWorldPosition() const;

    engine::Transform& holderTransform() override { return transform(); }
    engine::Transform* cardRoot() override { return &transform(); }
    bool draggable() const override { return true; }

    void awake() override;
    static void describe(engine::Fields& f);

protected:
    void ProcessAfterSetID() override;

private:
    bool misChanged = false;
};

class GuildBattleArrayChangePopup : public ui::PanelBase {
public:
    static constexpr float kRowStep = 153;
    engine::Ref<engine::GameObject> _btnOk;
    engine::Ref<gui::UILabel> _num;
    engine::Ref<engine::GameObject> _itemTemplate;
    engine::Ref<engine::Transform> _itemRoot;

    std::vector<module_define::PBRoleDisplay> mRoleList;
    std::vector<engine::Ref<GuildMemberSelectItem>> mMemberList;
    // Row ID to role id; ordered by row, which is the order the members are sent in.
    std::map<int, int32_t> mSelectedList;
    int mSelectedNum = 0;
    int MaxNum = 0;
    int mGuildMatchType = Normal;

    void initialize(const core::BundlePtr& bundle) override;
    void RefreshNum();
    void SelectCallback(GuildMemberSelectItem& row);
    void onSubmit();
    void HandelSubmit(const std::string& = {});
    void Close();
    bool onBackKey() override;
    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;

private:
    engine::Routine CreateMemberList();
    ui::ScrollFrame* m_frame = nullptr;
};

class GuildBattleOrderChangePopup : public ui::PanelBase {
public:
    engine::Ref<engine::GameObject> _btnOk;
    engine::Ref<engine::GameObject> _itemTemplate;
    engine::Ref<ui::UIRichLabel> _cost;
    std::vector<engine::Ref<engine::Transform>> points;

    std::vector<module_define::PBRoleDisplay> mRoleList;
    std::vector<engine::Ref<GuildMemberOrderItem>> mItemList;
    int mMaxNum = 0;
    std::string itemName;
    std::string mMaterialIconName;
    int currentNum = 0;
    int needNum = 0;
    int mGuildMatchType = Normal;

    void initialize(const core::BundlePtr& bundle) override;
    void CreateMemberList();
    bool onHeroPress(GuildMemberOrderItem& row, bool pressed);
    void onHeroDrag(GuildMemberOrderItem& row);
    void onSubmit();
    void HandelSubmit(const std::string& = {});
    void onBack();
    bool onBackKey() override;
    // The role ids in slot order.
    std::vector<int32_t> order() const;
    campaign::SwapBoard& board() { return mBoard; }
    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;

private:
    campaign::SwapBoard mBoard;
    std::vector<int32_t> m_opening;
    ui::ScrollFrame* m_frame = nullptr;
    bool m_okBound = false;
};

void registerMatchMemberComponents();

}  // namespace features::guildmatch
