// The jewel resonance popup ("panels/JewelResonatePopup", {"teamPos"}): the resonance level the
// lowest inlaid jewel reaches with the jewel level it took, each jewel against the level the
// next resonance needs (against the current one at the highest level), and the bonuses now and
// at the next level. Built when its bundle arrives; it does not follow later changes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/fields.h"
#include "engine/object.h"
#include "features/jewels/resonate_rows.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UILabel;
}  // namespace gui

namespace features::jewels {

class JewelResonateConfig;

// What the popup shows of a team position's jewels and the resonance rows.
struct JewelResonateState {
    // A slot entry's jewel as its package record holds it.
    struct Jewel {
        int itemId = 0;
        int level = 0;
    };
    // One bonus row: the attribute, its value now and at the next level (0 where that level has
    // no such bonus).
    struct Bonus {
        int propetyId = 0;
        int value1 = 0;
        int value2 = 0;
        bool operator==(const Bonus&) const = default;
    };

    std::vector<ResoItemData> mListDatas;  // the jewels found, index = place in the list + 1
    int mCenterLevel = 0;                  // the lowest of their levels
    int mResoLevel = 0;
    int mNextResoLevel = -1;
    bool hasCurrent = false;  // the current level has a row
    int threshold = 0;        // the current row's jewel level, 0 without one
    bool mIsMax = false;      // no next row
    int nextThreshold = 0;    // the next row's jewel level, 0 at the highest level
    std::vector<Bonus> bonuses;

    // The level every jewel row is shown against.
    int rowThreshold() const { return mIsMax ? threshold : nextThreshold; }

    // `entries` are the slot entries in list order, none where the package has no record.
    static JewelResonateState build(const std::vector<std::optional<Jewel>>& entries, int heroPos,
                                    JewelResonateConfig& table);
};

class JewelResonatePopup : public ui::PanelBase {  // the component's template name
public:
    static constexpr const char* kPath = "panels/JewelResonatePopup";
    static constexpr int kFrameHeight = 760;

    engine::Ref<engine::GameObject> mGoValues, mTransRoot;
    engine::Ref<gui::UILabel> mLabelTitle1, mLabelTitleValue1, mLabelTitle2, mLabelTitleValue2;
    // The jewel rows: objects carrying the equipment's worn-item row.
    std::vector<engine::Ref<engine::GameObject>> mResonateItems;

    // Reads the team position's jewels from the equipment team's slots and the jewel package.
    void InitDatas();
    int heroPos() const { return mHeroPos; }
    const JewelResonateState& state() const { return m_state; }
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
    bool m_hasData = false;
    JewelResonateState m_state;
    std::vector<engine::Ref<engine::GameObject>> mValues;
};

}  // namespace features::jewels
