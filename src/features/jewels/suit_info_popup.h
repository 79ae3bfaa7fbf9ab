// The suit screen ("panels/SuitInfoPopup", {"TeamPos"}): one row per stone prefix the team
// position's pieces carry, in the order first seen from weapon to shoes, with the hero's name,
// the count of pieces, the two- and four-piece bonuses and the cards of the four positions (the
// empty slot's picture for each position outside the suit). Built once when opened.
#pragma once

#include <string>
#include <vector>

#include "engine/fields.h"
#include "engine/object.h"
#include "features/jewels/xi_lian_rules.h"
#include "ui/framework/dialogs/frame_tpl.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UILabel;
}

namespace features::items {
class ItemCard;
}  // namespace features::items
namespace features::jewels {

// The name the suit screen gives a team position's hero: the role name for the lead (bag
// position 1), else the hero's name; empty without a hero or its row.
std::string suitHeroName(int teamPos);

class SuitItem : public engine::Behaviour {  // the component's template name
public:
    static constexpr int kCardDepth = 10;

    engine::Ref<gui::UILabel> mTitle, mProperty2, mProperty4;
    std::vector<engine::Ref<engine::GameObject>> mCards;  // the card anchors, weapon to shoes

    // Fills the row; a prefix or hero without a table row leaves it as the template shows it.
    void setData(int teamPos, int suitId, const SuitGroup& info);
    // The item ids the four cards show (an empty slot's id is negative), empty before a fill.
    std::vector<int> cardItemIds() const;
    static void describe(engine::Fields& f);

private:
    std::vector<engine::Ref<items::ItemCard>> mItemCards;
};

class SuitInfoPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/SuitInfoPopup";
    static constexpr float kDefaultPitch = 170.f;

    engine::Ref<engine::GameObject> mFrameRoot;
    engine::Ref<SuitItem> mItemProto;
    engine::Ref<engine::GameObject> mItemRoot;

    const std::vector<engine::Ref<SuitItem>>& items() const { return mItems; }
    float pitch() const { return mPitch; }
    ui::ScrollFrame* frame() const { return m_frame.get(); }
    bool onBackKey() override;
    static void describe(engine::Fields& f);

protected:
    void bindEvents() override;
    void initialize(const core::BundlePtr& bundle) override;
    void refresh() override;

private:
    int mTeamPos = 0;
    float mPitch = kDefaultPitch;
    bool mBuilt = false;
    std::vector<engine::Ref<SuitItem>> mItems;
    engine::Ref<ui::ScrollFrame> m_frame;
};

}  // namespace features::jewels
