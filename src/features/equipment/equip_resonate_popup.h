// The set resonance popup ("panels/EquipResonatePopup": "teamPos"): the slot's current
// resonance level, its four pieces (by wear position) against the threshold they work toward,
// and the bonus attributes now and at the next level, paired by position. At the highest level
// the pieces are shown against the current threshold and only the next-level part is hidden.
// The popup does not follow changes while open.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/fields.h"
#include "engine/object.h"
#include "features/base/attr_pair.h"
#include "protocol/module_hero.pb.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UILabel;
}

namespace features {

// One piece row of a resonance popup (the jewel resonance popup shares it).
struct ResoItemData {
    enum class resonateType : int { None = 0, Equip = 1, Jewel = 2 };
    resonateType type = resonateType::None;
    int mIndex = 0;  // wear position or jewel slot
    int packPos = 0;
    int itemId = 0;
    int level = 0;
    int threshold = 0;
};

// What the popup shows, from the slot's list, the bag and the resonance rows.
struct ResonateValues {
    struct Row {
        int resonateLevel = 0;
        int equipLevel = 0;
        std::vector<AttrPair> attrPairs;
    };
    int lowest = 0;        // the lowest level among the pieces found (0 without any)
    int currentLevel = 0;  // the resonance level it reaches
    bool top = false;      // no next level: the next part is hidden
    int nextLevel = 0;
    std::vector<ResoItemData> items;  // by wear position
    // Value rows paired by position: the current pair (0 when missing) and the next pair.
    std::vector<std::pair<AttrPair, AttrPair>> values;

    struct Piece {
        int itemId = 0;
        int level = 0;
    };
    static ResonateValues build(const module_hero::PBHeroPropsPosList* list,
                                const std::function<std::optional<Piece>(int packPos)>& pieceAt,
                                const std::vector<Row>& rows);
    // "name+value" of a value row's half; empty for a value below 1.
    static std::string half(const AttrPair& pair);
};

class ResonateItem : public core::MonoBase {  // the component's template name
public:
    engine::Ref<gui::UILabel> mLabelName, mLabelLevel;
    void setData(const ResoItemData& data);
    const ResoItemData& data() const { return mData; }
    void onClick() override;
    std::function<void(const ResoItemData&)> mCallback;
    static void describe(engine::Fields& f);

private:
    ResoItemData mData;
};

class EquipResonatePopup : public ui::PanelBase {  // the component's template name
public:
    static constexpr const char* kPath = "panels/EquipResonatePopup";
    static constexpr double kCloseDelay = 0.2;

    engine::Ref<gui::UILabel> mLabelTitle1, mLabelTitle2;
    std::vector<engine::Ref<ResonateItem>> mItems;
    std::vector<engine::Ref<gui::UILabel>> mLabelValues, mLabelNextValues;
    engine::Ref<engine::GameObject> mGoNext, mBtnClose;

    void initialize(const core::BundlePtr& bundle) override;
    const ResonateValues& values() const { return mValues; }
    static void describe(engine::Fields& f);

protected:
    void bindEvents() override;
    void refresh() override;

private:
    void onClickItem(const ResoItemData& data);

    int mTeamPos = -1;
    int mHeroPos = -1;
    ResonateValues mValues;
};

}  // namespace features
