// The detail popup's strip of a team slot's four equipment positions (`EquipTopList`) with its
// items (`TpEquipItem`): the piece worn at each position with its level and dot, the selected
// position, and the upgrade, evolution and refining tab dots of the selected one.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "core/mono_base.h"
#include "engine/fields.h"
#include "engine/object.h"
#include "features/team/team_services.h"

namespace gui {
class UILabel;
}

namespace features::items {
class ItemCard;
}  // namespace features::items
namespace features::equipment {

class TpEquipItem : public core::MonoBase {  // the component's template name
public:
    using OnClickItemState = std::function<void(int index)>;
    OnClickItemState OnClickState;
    engine::Ref<engine::GameObject> mGoEmptyPos, mGoSelectIcon, mGoRedDot;
    engine::Ref<gui::UILabel> mLabelLevel;

    void onRefreshData(int teamPos, int index, const std::optional<team::EquipPartDots>& data);
    void setStateSelect(bool value);
    bool StateSelect() const { return mStateSelect; }
    void onChangeState();
    bool posEmpty() const { return mPosEmpty; }
    int itemId() const { return mItemId; }
    // The dot: can be worn, upgraded or evolved (refining does not count).
    static bool showsDot(const std::optional<team::EquipPartDots>& data);

    void onClick() override;
    static void describe(engine::Fields& f);

private:
    engine::Ref<items::ItemCard> mItemCard;
    bool mStateSelect = false;
    bool mPosEmpty = true;
    int mTeamPos = -1;
    int mIndex = -1;
    int mItemId = 0;
};

class EquipTopList : public core::MonoBase {  // the component's template name
public:
    using onSelectItem = std::function<void(int index)>;
    static constexpr float mDistance = 130;

    onSelectItem SelectItem;
    engine::Ref<engine::GameObject> mTransRoot, mGoEquipItem, mGoRedDotUp, mGoRedDotEvo, mGoRedDotJl;

    using Datas = std::optional<std::map<int, team::EquipPartDots>>;
    void onRefreshData(int teamPos, int index, Datas datas);
    void onSelectIndex(int index);
    void onRefreshIndex(int index) { onSelectIndex(index); }
    int currentIndex() const { return mCurIndex; }
    const std::vector<engine::Ref<TpEquipItem>>& items() const { return mEquipItems; }

    static void describe(engine::Fields& f);

private:
    void build();
    std::optional<team::EquipPartDots> dataOf(int index) const;
    void setTabDots(const std::optional<team::EquipPartDots>& data);

    bool init = false;
    int mCurIndex = 1;
    int mTeamPos = -1;
    std::vector<engine::Ref<TpEquipItem>> mEquipItems;
    Datas mDicDatas;
};

}  // namespace features::equipment
