// The jewel resonance screen ("panels/JewelResonatePopup", {"teamPos"}): the resonance level the
// lowest inlaid jewel reaches with its bonuses, and the next level with the jewel level it needs
// and its bonuses. Built when opened; it does not follow later changes.
#pragma once

#include <string>
#include <vector>

#include "engine/fields.h"
#include "engine/object.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UIButton;
class UILabel;
}  // namespace gui

namespace features {

class JewelResonateConfig;

// The levels the screen shows for the lowest jewel level: the current resonance level and its
// jewel level (0 and 0 without a row), the next level and the jewel level it needs (the next
// stays the current one at the last level).
struct JewelResonateLevels {
    int current = 0;
    int threshold = 0;
    int next = 0;
    int nextThreshold = 0;
};
JewelResonateLevels jewelResonateLevels(JewelResonateConfig& table, int lowest);

// The bonus lines of a resonance level: every bonus with a property id above 0, whatever its
// value, as "name +value".
std::vector<std::string> jewelResonateBonusLines(JewelResonateConfig& table, int level);

class JewelResonatePopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/JewelResonatePopup";

    engine::Ref<gui::UILabel> mTitle, mCurrent, mNext, mProgress, mCurrentBonus, mNextBonus;
    engine::Ref<gui::UIButton> mBtnClose;

    // The smallest level of the team position's inlaid jewels, however many; -1 with none.
    void InitDatas();
    int centerLevel() const { return mCenterLevel; }
    const JewelResonateLevels& levels() const { return mLevels; }
    bool onBackKey() override;
    static void describe(engine::Fields& f);

protected:
    void bindEvents() override;
    void initialize(const core::BundlePtr& bundle) override;
    void refresh() override;

private:
    int mTeamPos = 0;
    int mCenterLevel = -1;
    JewelResonateLevels mLevels;
};

}  // namespace features
