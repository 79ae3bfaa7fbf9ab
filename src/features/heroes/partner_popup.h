// The roster popup: the player's hero collection on four tabs. The hero page lists the heroes of
// the main team, of the support team and the idle ones as rows in three groups; the other tabs
// are the soul fragments page, the bond page and a page that only shows its template. A row's
// body leads to the team panel (or the support popup), its card to the hero's details. After a
// soul combine the roster plays the new hero's obtain animation and comes back on the fragments
// tab through the home screen.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/bundle.h"
#include "core/callback.h"
#include "engine/fields.h"
#include "engine/object.h"
#include "features/heroes/hero_join_calc.h"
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
class UIRadioButton;
}

namespace features::heroes {

class HeroCard;
class HeroOrientation;
class PartnerFragmentPage;
class PartnerHeroJoin;

// What the roster needs of the card draw and the smithy, which sit above the heroes feature:
// start-up fills the slots. Without the obtain animation the roster goes straight to its
// return; without the smithy's mode the melt button only changes the scene.
struct PartnerPopupServices {
    std::function<void(int heroId, core::FCallBack call, int heroPos, bool isPet)> showObtainCardAnim;
    std::function<void()> setSmithMeltHero;
};
PartnerPopupServices& partnerPopupServices();
void resetPartnerPopupServices();

class PartnerItem : public engine::Behaviour {  // the component's template name
public:
    std::function<void(PartnerItem&)> ClickPartnerItem;  // the name its users call
    std::function<void(PartnerItem&)> ClickHeroItem;

    engine::Ref<engine::Transform> m_cardParent;
    engine::Ref<engine::GameObject> m_dragGo;
    engine::Ref<engine::GameObject> m_filledGo, m_emptyGo, m_emptybg;
    engine::Ref<gui::UILabel> m_levelLabel, m_nameLabel, m_powerLabel, m_aptitudeLabel;
    engine::Ref<HeroOrientation> m_heroOrt;
    engine::Ref<engine::GameObject> m_onTeamGo;
    engine::Ref<gui::UISprite> m_emptyIcon;
    engine::Ref<gui::UILabel> m_descLabel;

    // Records the row's place and decides its lock from the slot's unlock level (idle rows
    // never lock).
    void SetTeamIndex(int i, HeroStatus state);
    // Fills the row from the hero, or shows the empty slot (locked or open) for null.
    void SetHero(const module_hero::PBHero* hero);
    void CreateHeroCard();

    int HeroPos() const { return mHeroPos; }
    int TeamIndex() const { return mTeamIndex; }
    HeroStatus GetHeroState() const { return mHeroState; }
    bool locked() const { return mLocked; }
    int unlockLevel() const { return mUnlockLv; }
    HeroCard* card() const { return mHeroCard.get(); }

    void start() override;
    void onClick() override;
    // Drags and presses go to the scrolling list.
    void onPress(bool pressed) override;
    void onDrag(engine::Vec2 delta) override;

    static void describe(engine::Fields& f);

private:
    // A locked row toasts its unlock level; an open one calls the callback.
    void clicked(const std::function<void(PartnerItem&)>& callback);

    engine::Ref<HeroCard> mHeroCard;
    int mHeroPos = -1;
    int mTeamIndex = -1;
    HeroStatus mHeroState = HeroStatus::Idle;
    bool mLocked = false;
    int mUnlockLv = -1;
    engine::Subscriptions m_subs;
};

class PartnerGroup : public engine::Behaviour {  // the component's template name
public:
    static constexpr float mSpace = 5, mHeight = 150, mWidht = 285;  // the layout's names

    engine::Ref<engine::GameObject> m_titleGo;
    engine::Ref<gui::UILabel> m_numLabel, m_num;
    engine::Ref<engine::Transform> m_itemRoot;
    engine::Ref<gui::UISprite> m_frame;

    engine::Transform* cachedTransform() { return &transform(); }
    float GroupHeight() const { return mGroupHeight; }
    void NumLabel(const std::string& text);
    void NumString(const std::string& text);
    // Takes the rows in, two to a line, and fits the frame around them.
    void SetPartnerItemList(const std::vector<engine::Ref<PartnerItem>>& items);

    static void describe(engine::Fields& f);

private:
    void placeText(const engine::Ref<gui::UILabel>& label, const std::string& text, float x);

    float mGroupHeight = 0;
};

class PagePartner : public ui::PageBase {  // the component's template name
public:
    static constexpr float mGroupSpace = -40;  // the name other code uses

    engine::Ref<PartnerItem> m_partnerItem;
    engine::Ref<PartnerGroup> m_parnterGroup;  // the template's field key
    engine::Ref<engine::Transform> m_groupParent;
    engine::Ref<gui::UILabel> m_heroPackSize;
    engine::Ref<engine::GameObject> m_btnMelt;

    void RefreshData();
    std::vector<engine::Ref<PartnerItem>> CreatePartnerItem(int count);
    void RearrangePosition();
    void ClickTeamItem(PartnerItem& item);
    void ClickHeroItem(PartnerItem& item);
    // The idle order: higher colour, higher level, obtained earlier, then the pack position (a
    // hero without a record counts as the lowest colour).
    static bool idleBefore(const module_hero::PBHero& a, const module_hero::PBHero& b);

    PartnerGroup* teamGroup() const { return mTeamGroup.get(); }
    PartnerGroup* supportGroup() const { return mSupportGroup.get(); }
    PartnerGroup* idleGroup() const { return mIdleGroup.get(); }
    const std::vector<engine::Ref<PartnerItem>>& teamRows() const { return mTeamList; }
    const std::vector<engine::Ref<PartnerItem>>& supportRows() const { return mSupportList; }
    const std::vector<engine::Ref<PartnerItem>>& idleRows() const { return mIdleList; }
    // How many times the page was built (first showing and refreshes).
    int builds() const { return mBuilds; }

    void start() override;
    static void describe(engine::Fields& f);

protected:
    void InitPage() override;

private:
    PartnerGroup* groupOf(engine::Ref<PartnerGroup>& group, const char* name, engine::Vec3 pos,
                          const char* titleKey);
    void fitRows(PartnerGroup& group, std::vector<engine::Ref<PartnerItem>>& rows, int count);

    engine::Ref<PartnerGroup> mTeamGroup, mSupportGroup, mIdleGroup;
    std::vector<engine::Ref<PartnerItem>> mTeamList, mSupportList, mIdleList;
    int mBuilds = 0;
    engine::Subscriptions m_subs;
};

// A page without behaviour: its template is its whole content.
class PartnerPageSet : public ui::PageBase {  // the component's template name
protected:
    void InitPage() override {}
};

class PartnerPopup : public ui::PanelBase {  // the component's template name
public:
    static constexpr const char* kPath = "panels/partner/PartnerPopup";
    enum class TabIndex : int { None = 0, Partner = 1, Fragment = 2, Lot = 3, Set = 4 };

    engine::Ref<engine::GameObject> m_closeBtn;
    engine::Ref<engine::GameObject> m_tabPartner, m_tabFragment, m_tabLot, m_tabSet;
    engine::Ref<PagePartner> m_partnerPartner;
    engine::Ref<PartnerFragmentPage> m_partnerFragment;
    engine::Ref<PartnerHeroJoin> m_partnerLot;
    engine::Ref<PartnerPageSet> m_partnerSet;

    // Bundle: "index" (the tab to open on; the heroes when absent).
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;

    void SetTabIndex(TabIndex index);
    TabIndex tabIndex() const { return mIndex; }
    engine::GameObject* redDotFragment() const { return mRedDotFragment.get(); }

    void HandleMessage(int msgID, const core::BundlePtr& bundle);
    // The return from the obtain animation: the home screen, then the roster on its fragments
    // tab.
    static void onSoulCombineCall();

    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;
    // The tabs, the page of the chosen one and the fragments tab's dot.
    void refresh() override;

private:
    void refreshHeroPage();
    void refreshFragmentsIfBuilt();
    void onSoulCombined(const core::BundlePtr& bundle);

    engine::Ref<engine::GameObject> mRedDotFragment;
    TabIndex mIndex = TabIndex::None;
    bool m_fragmentDot = false;
    bool mClosing = false;
};

}  // namespace features::heroes
