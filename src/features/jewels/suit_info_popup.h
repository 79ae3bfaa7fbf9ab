// The suit screen ("panels/SuitInfoPopup", {"TeamPos"}): one row per stone prefix the team
// position's pieces carry, in the order first seen from weapon to shoes, with the pieces of the
// suit (an empty place for each position without one) and the two- and four-piece bonuses.
// Built once when opened.
#pragma once

#include <string>
#include <vector>

#include "engine/fields.h"
#include "engine/object.h"
#include "features/jewels/xi_lian_rules.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UILabel;
}

namespace features {

// The name the suit screen gives a team position's hero: the role name for the lead (bag
// position 1), else the hero's name.
std::string suitHeroName(int teamPos);

class SuitItem : public engine::Behaviour {  // the component's template name
public:
    engine::Ref<gui::UILabel> mTitle, mProperty2, mProperty4;
    std::vector<engine::Ref<gui::UILabel>> mCards;  // the four places, weapon to shoes

    void setData(int teamPos, int suitId, const SuitGroup& info);
    const std::vector<int>& cardIds() const { return mCardIds; }
    static void describe(engine::Fields& f);

private:
    std::vector<int> mCardIds;
};

class SuitInfoPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/SuitInfoPopup";
    static constexpr float kDefaultPitch = 170.f;

    engine::Ref<SuitItem> mItemProto;
    engine::Ref<engine::GameObject> mItemRoot;
    engine::Ref<gui::UILabel> mTitle, mHeroName;
    engine::Ref<gui::UIButton> mBtnClose;

    const std::vector<engine::Ref<SuitItem>>& items() const { return mItems; }
    bool onBackKey() override;
    static void describe(engine::Fields& f);

protected:
    void bindEvents() override;
    void initialize(const core::BundlePtr& bundle) override;
    void refresh() override;

private:
    int mTeamPos = 0;
    bool mBuilt = false;
    std::vector<engine::Ref<SuitItem>> mItems;
};

}  // namespace features
