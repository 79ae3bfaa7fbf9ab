// The hero change popup: every owned hero that could go into one main-team or support slot, as
// rows with card, name, figures and the number of team members whose bonds it would complete
// there, best candidates first. A tap on a row asks the server for the change; the popup closes
// when the server's new team arrives and stays open after a refusal.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "engine/fields.h"
#include "engine/object.h"
#include "features/heroes/hero_join_calc.h"
#include "net/pending_request.h"
#include "protocol/module_hero.pb.h"
#include "ui/framework/panel_base.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace gui {
class UILabel;
class UISprite;
}  // namespace gui

namespace ui {
class RectFrame;
}

namespace features::heroes {

class HeroCard;
class HeroOrientation;

class PartnerChangeItem : public engine::Behaviour {  // the component's template name
public:
    std::function<void(PartnerChangeItem&)> ClickPartnerChangeItem;  // the name other code uses

    engine::Ref<engine::Transform> m_itemParent;
    engine::Ref<gui::UILabel> m_nameLabel, m_powerLabel, m_aptituteLabel, m_hpLabel, m_atkLabel,
        m_atkTypeLabel, m_wDefLabel, m_fDefLabel, m_levelLabel, m_joinLabel;
    engine::Ref<gui::UISprite> m_tagSprite;
    engine::Ref<HeroOrientation> mHeroOrientation;

    void SetHero(const module_hero::PBHero& hero, int JoinCount);
    void SetTag(HeroStatus state);
    // The row's pack position; -1 without a hero.
    int HeroPos() const { return mHasHero ? mHero.pack_pos() : -1; }
    HeroCard* card() const { return mHeroCard.get(); }

    void onClick() override;
    // Drags and presses go to the scrolling list two levels up.
    void onPress(bool pressed) override;
    void onDrag(engine::Vec2 delta) override;

    static void describe(engine::Fields& f);

private:
    engine::Ref<HeroCard> mHeroCard;
    module_hero::PBHero mHero;
    bool mHasHero = false;
};

class PartnerChangePopup : public ui::PanelBase {  // the component's template name
public:
    static constexpr const char* kPath = "panels/partner/PartnerChangePopup";
    static constexpr float m_distance = -150;

    engine::Ref<engine::Transform> m_itemParent;
    engine::Ref<PartnerChangeItem> m_itemProto;
    engine::Ref<engine::Transform> m_rectRoot;
    engine::Ref<engine::GameObject> _topClick, _bottomClick;

    // Bundle: "hero" (the HeroStatus of the slot) and "teamIndex".
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;

    void InitJoins();
    void CreateItems(const std::vector<module_hero::PBHero>& heroes);
    void OnClickItem(PartnerChangeItem& item);

    // The candidates' order: more bonds completed, higher aptitude, higher level, higher
    // evolution, obtained earlier, then the pack position (a hero without a record counts as
    // the lowest aptitude and evolution).
    bool heroBefore(const module_hero::PBHero& a, const module_hero::PBHero& b) const;

    HeroStatus heroState() const { return mHeroState; }
    int teamIndex() const { return mTeamIndex; }
    const std::map<int, int>& joins() const { return mDicHeroIdAndJoins; }
    const std::vector<engine::Ref<PartnerChangeItem>>& items() const { return mItems; }
    bool changePending() const { return mGuard.pending(); }

    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;
    // The candidates of the package, in their order, with their bonds.
    void refresh() override;

private:
    void HandleMessage(int msgID);
    int joinsOf(const module_hero::PBHero& hero) const;

    HeroStatus mHeroState = HeroStatus::Idle;
    int mTeamIndex = -1;
    std::map<int, int> mDicHeroIdAndJoins;
    std::vector<engine::Ref<PartnerChangeItem>> mItems;
    net::PendingRequest mGuard;
    bool mClosing = false;
    engine::Ref<ui::RectFrame> m_frame;

public:
    PartnerChangePopup();
};

}  // namespace features::heroes
