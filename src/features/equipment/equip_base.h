// The base of the equipment detail popup's four views (information, upgrade, evolution,
// refining): the slot and piece a view shows, whether it is playing an animation the popup
// must not interrupt, and the two-line attribute text every view draws.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/mono_base.h"
#include "engine/fields.h"
#include "engine/object.h"
#include "features/base/attr_pair.h"
#include "features/items/pack_data.h"

namespace gui {
class UILabel;
}

namespace features::items {
class ItemCard;
}  // namespace features::items
namespace features::equipment {

// The two display lines of an attribute list: name and value of each.
struct InfoData {
    std::string mPropety1, mValue1;
    std::string mPropety2, mValue2;
    bool operator==(const InfoData&) const = default;
};

// An item card of `size` made under `parent` at position 0 and `scale`; null when the card
// template is missing.
items::ItemCard* makeEquipCard(engine::GameObject& parent, int size, float scale);

class EquipBase : public core::MonoBase {
public:
    using mEquipSelectCallBack = std::function<void()>;
    // The vertical rest position of the card holder.
    static constexpr float mFloatHeight = 30;

    engine::Ref<engine::Transform> mTransItemCard;
    int mHeroPos = -1;
    int mTeamPos = -1;
    // Set while the view plays an animation; the popup then refuses the upgrade and refining tabs.
    bool isAnimation = false;

    // Shows the piece at equipment position `index` of slot `teamPos`; the base does nothing.
    virtual void RefreshInfos(int teamPos, int index, const items::GridPtr& props);
    // Called before the view is left; the view calls `callBack` once it may be left.
    virtual void onChangeTab(mEquipSelectCallBack callBack);

    // The first two attribute pairs as lines: a pair with value 0 is skipped unless
    // `containZero`, and the second moves up when the first was skipped.
    static InfoData setEquipProperity(const std::vector<base::AttrPair>& l1,
                                      bool containZero = true);
    // The attribute's name followed by ":", empty without a property record.
    static std::string nameText(int type);
    // A percentage value inside "EquipProps_PropsValue0", otherwise the integer.
    static std::string valueText(const base::AttrPair& pair);
    static std::string getProperity(float h, int value);
    // The pairs in the attribute table's line order: for each attribute id of that order every
    // pair of that type, in input order; pairs of types the table does not list are dropped.
    static std::vector<base::AttrPair> setSort(const std::vector<base::AttrPair>& datas);

    static void describe(engine::Fields& f);

protected:
    // Tweens the card holder back to (0, mFloatHeight) when it stands more than 20 off centre.
    void floatCardHolder();
};

}  // namespace features::equipment
