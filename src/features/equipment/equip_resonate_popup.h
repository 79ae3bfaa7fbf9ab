// The set resonance popup ("panels/EquipResonatePopup": "teamPos"): the slot's resonance level
// with the equipment level it took, its four pieces (by wear position) against the level the
// next resonance needs, and the bonus attributes now and at the next level, paired by place.
// At the highest level only the current part is drawn. The popup is filled once, when its
// bundle arrives, and does not follow changes while open.
//
// It also holds the two row components that the jewel resonance popup fills with jewels:
// `ResonateItem`, one worn item, and `ResonateValues`, one bonus attribute.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/fields.h"
#include "engine/object.h"
#include "features/base/attr_pair.h"
#include "features/jewels/resonate_rows.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UILabel;
class UIProgressBar;
}  // namespace gui
namespace module_hero {
class PBHeroPropsPosList;
}

namespace features::items {
class ItemCard;
}  // namespace features::items
namespace features::equipment {

class EquipResonateConfig;

// One worn item of a resonance popup: its small card, its level against the level the
// resonance needs on a bar and as "level/needed", and its name in its quality colour. A click
// on an equipment row opens the piece's upgrade view; a jewel row shows the jewel's tip while
// pressed.
class ResonateItem : public core::MonoBase,
                     public jewels::IResonateItem {  // the component's template name
public:
    using ResoItemData = features::jewels::ResoItemData;
    using resonateType = features::jewels::resonateType;
    static constexpr int kCardDepth = 10;
    static constexpr double kCloseDelay = 0.2;

    engine::Ref<engine::GameObject> mTransCardRoot;
    engine::Ref<gui::UIProgressBar> mLevelBar;
    engine::Ref<gui::UILabel> mLabelName, mLabelLevel, mLabelBarLevel;
    resonateType reType = resonateType::None;
    engine::Ref<items::ItemCard> mItemCard;
    int mHeroPos = -1;
    int mIndex = 1;

    void onInitEquip(const ResoItemData& d, int nextLevel, resonateType type) override;
    void onClick() override;
    int equipId() const { return m_equipId; }
    static void describe(engine::Fields& f);

private:
    int m_equipId = 0;
};

// One bonus attribute of a resonance popup: "name:" and its value at the current level, and the
// same at the next level, which stays empty for a value below 1.
class ResonateValues : public core::MonoBase,
                       public jewels::IResonateValues {  // the component's template name
public:
    engine::Ref<gui::UILabel> mLabelPropety1, mLabelValue1, mLabelPropety2, mLabelValue2;

    void onInitValue(int propetyId, int value1, int value2) override;
    // A value as the attribute shows it: a percentage (hundredths) inside
    // "EquipProps_PropsValue0" with no, one or two decimals, else the plain integer.
    static std::string valueText(bool percentage, int value);
    static void describe(engine::Fields& f);
};

// What the popup reads of a slot: its pieces found in the bag, sorted by wear position, the
// lowest of their levels, the resonance level that reaches and the records of that level and
// the next one.
struct EquipResonance {
    // A resonance level's record: the equipment level it takes and its bonus attributes.
    struct Record {
        int equipLevel = 0;
        std::vector<base::AttrPair> attrPairs;
    };
    struct Piece {
        int itemId = 0;
        int level = 0;
    };
    // One value row: the next level's attribute, the current level's value at the same place
    // (0 past its attributes) and the next level's value.
    struct Value {
        int propetyId = 0;
        int value1 = 0;
        int value2 = 0;
        bool operator==(const Value&) const = default;
    };

    std::vector<jewels::ResoItemData> mListDatas;
    int mCenterLevel = 0;
    int mResoLevel = 0;
    int mNextResoLevel = -1;
    // None where the table has no row. Below the first row the slot has no resonance yet: its
    // current record is an empty one at equipment level 0, so the popup still shows the first
    // level as the next one.
    std::optional<Record> current, next;

    std::vector<Value> values() const;
    static EquipResonance build(const module_hero::PBHeroPropsPosList& list, int heroPos,
                                const std::function<std::optional<Piece>(int packPos)>& pieceAt,
                                EquipResonateConfig& table);
};

class EquipResonatePopup : public ui::PanelBase {  // the component's template name
public:
    static constexpr const char* kPath = "panels/EquipResonatePopup";
    static constexpr int kFrameHeight = 860;

    engine::Ref<engine::GameObject> mGoValues, mTransRoot;
    engine::Ref<gui::UILabel> mLabelTitle1, mLabelTitleValue1, mLabelTitle2, mLabelTitleValue2;
    std::vector<engine::Ref<ResonateItem>> mResonateItems;

    int heroPos() const { return mHeroPos; }
    int teamPos() const { return mTeamPos; }
    const EquipResonance& resonance() const { return m_data; }
    const std::vector<engine::Ref<engine::GameObject>>& valueRows() const { return mValues; }
    bool onBackKey() override;
    static void describe(engine::Fields& f);

protected:
    void bindEvents() override;
    void initialize(const core::BundlePtr& bundle) override;
    void refresh() override;

private:
    void close();

    int mHeroPos = -1;
    int mTeamPos = -1;
    EquipResonance m_data;
    std::vector<engine::Ref<engine::GameObject>> mValues;
};

// Registers the value row component (the popup and its item row register with the other
// equipment screens).
void registerResonateRows();

}  // namespace features::equipment
