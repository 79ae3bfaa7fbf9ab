// The bond list and talent list of the hero detail popup, which the team panel, another
// player's team and the pet detail use too. The bond list draws the hero's bonds (its series'
// table bonds, or the player's own bonds) as bars 144 apart with a button to the screen that
// makes the player's own bonds; the talent list draws the series' talents, locked above the
// shown evolution, in reused bars 70 apart and answers the height they take.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/fields.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/subscription.h"
#include "features/heroes/hero_join_lists.h"
#include "features/wardrobe/pet_talent_view.h"

namespace module_card_luck {
class PBCardLuckInfo;
}
namespace gui {
class UILabel;
class UIWidget;
}  // namespace gui

namespace features::heroes {

class TpDetailJoins : public JoinListBase {  // the component's template name
public:
    static constexpr const char* kDefineJoinPanel = "panels/DefineJoinPanel";

    engine::Ref<engine::GameObject> mBtnJoin;
    engine::Ref<engine::GameObject> mGoTips;
    float mDistance = 144;
    bool mSpecilJoin = false;  // the rows are the player's own bonds
    int mHeroPos = -1;

    void start() override;
    // The table bonds of the hero, active as the own main team has them for `heroPos`.
    void SetContent(int hId, int heroPos);
    // The player's own bonds of the hero at `heroPos`.
    void SetContent(const module_card_luck::PBCardLuckInfo& info, int heroPos);
    void onSetDetails();
    void onClickJoin();

    static void describe(engine::Fields& f);

private:
    engine::Subscriptions m_subs;
};

class TpTeamTalentBar : public engine::Behaviour {  // the component's template name
public:
    engine::Ref<gui::UILabel> mLabelTitle;
    engine::Ref<gui::UILabel> mLabelDes;
    engine::Ref<gui::UILabel> mLabelUnlockEvo;
    engine::Color mColorGreen{0, 120 / 255.0f, 0, 1};
    engine::Color mColorGray{86 / 255.0f, 86 / 255.0f, 86 / 255.0f, 1};

    // `evo` below 1: unlocked. Answers the text label's height.
    int InitInfoBar(const std::string& title, const std::string& des, int evo);

    static void describe(engine::Fields& f);
};

// Also the talent list of the pet detail screen's talent tab.
class TpTeamTalent : public engine::Behaviour,
                     public wardrobe::IPetTalentView {  // the component's template name
public:
    struct ItemDataCom {
        std::string name;
        std::string desc;
        int evolution = -1;  // the evolution that unlocks the talent; -1 when unlocked
    };
    static constexpr float kBarStep = 70;

    engine::Ref<gui::UIWidget> mFramWidget;  // the template's field key
    engine::Ref<TpTeamTalentBar> mTpTalentBar;

    // The series' talents shown for a hero form of evolution `evo`; answers the list's height
    // (45 + 70 x rows, 70 without rows, 0 with nothing changed for an unknown series).
    float SetTalentDetails(int seriesId, int evo) override;
    float SetContent(const std::vector<ItemDataCom>& datas);

    const std::vector<ItemDataCom>& talents() const { return m_talents; }
    const std::vector<engine::Ref<TpTeamTalentBar>>& bars() const { return mListTalents; }

    static void describe(engine::Fields& f);

private:
    std::vector<ItemDataCom> m_talents;
    std::vector<engine::Ref<TpTeamTalentBar>> mListTalents;
};

}  // namespace features::heroes
