// The frame of the hero team popup: the base of its tab views, the view manager that makes each
// view once from its template and shows one at a time (hidden views stay active at scale zero and
// keep their message registrations), the strip of team heroes with the support slot, the panel
// adapter for tall screens and the empty bond button that hands its drags to a scroll area.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "core/mono_base.h"
#include "engine/fields.h"
#include "engine/math.h"
#include "engine/object.h"
#include "features/team/team_services.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace gui {
class UILabel;
class UIPanel;
}  // namespace gui

namespace features::heroes {
class HeroCard;
}  // namespace features::heroes
namespace features::team {

// The base of the team popup's tab views.
class HeroTeamBase : public core::MonoBase {  // the component's template name
public:
    // The view kinds, in the numbering of the view templates (the tabs number them otherwise).
    enum class tpType : int {  // as the templates' tab types spell them
        tPheroInfos = 0,
        tPadvance = 1,
        tPequip = 2,
        tPxinji = 3,
        tPJewel = 4,
        tPXiLian = 5,
    };

    tpType mType = tpType::tPheroInfos;

    // Places the view's panels relative to the popup's main panel depth.
    virtual void setDepth(int mainDepth) { (void)mainDepth; }
    // Shows the hero of a team position.
    virtual void InitInfos(int teamPos) { (void)teamPos; }
    // Refreshes without a position change.
    virtual void onRefreshInfos() {}
    // Shows the dots of a position.
    virtual void onRefreshStatus(const TeamPosStatus& status) { (void)status; }

    static void describe(engine::Fields& f);
};

// Makes each view type once per popup from its template and shows one at a time.
class TpManager : public core::MonoBase {  // the component's template name
public:
    using tpType = HeroTeamBase::tpType;

    engine::Ref<gui::UIPanel> mPanelMain;
    engine::Ref<engine::Transform> mTransRoot;
    // The view templates; the first is the default view.
    std::vector<engine::Ref<HeroTeamBase>> mHeroBases;

    // Shows the view of a type for a position; the view already shown is left as it is.
    void onInitBasePart(tpType type, int teamPos);
    // Hands a position to the shown view: unforced, only a new position, creating the default
    // view when none is shown yet; forced, the shown view again (nothing without one).
    void onInitPackPos(int teamPos, bool force);
    // A live copy of the type's first template under the view root, or null without one (more
    // templates of the type are logged and left out).
    HeroTeamBase* getTemplebyType(tpType type);
    // Hands a dot status to the shown view.
    void onRefreshStatus(const TeamPosStatus& status);

    HeroTeamBase* current() const { return mCurBase.get(); }
    int curTeamPos() const { return mCurTeamPos; }
    const std::map<tpType, engine::Ref<HeroTeamBase>>& views() const { return mDicTypeBase; }

    static void describe(engine::Fields& f);

private:
    // The view of a type, made on first use; null when the type has no template.
    HeroTeamBase* viewOf(tpType type);
    int mainDepth() const;

    engine::Ref<HeroTeamBase> mCurBase;
    int mCurTeamPos = -1;
    std::map<tpType, engine::Ref<HeroTeamBase>> mDicTypeBase;
};

// One entry of the hero strip: a team position (the role, positions 1 to 5) or the support slot.
class TpHeroItem : public core::MonoBase {  // the component's template name
public:
    // The strip's selection handler: team position and whether to tell the strip's listener.
    std::function<void(int, bool)> OnClickState;  // the name other code uses

    engine::Ref<engine::GameObject> mGoEmptyPos, mGoOnTeamIcon, mGoLockIcon, mGoLockSupport,
        mGoUnlockSupport, mGoSelectIcon, mGoRedDot, mGoDragObject;
    engine::Ref<gui::UILabel> mLabelLevel, mLabelUnlockLevel, mLabelSupportLevel;

    // Shows team position `teamPos` (6 and above: the support slot).
    void onRefreshData(int teamPos);
    void setStateSelect(bool value);
    bool StateSelect() const { return mStateSelect; }
    void setDot(bool value);
    void onChangeState();

    int teamPos() const { return mTeamPos; }
    bool posEmpty() const { return mPosEmpty; }
    bool posLock() const { return mPosLock; }
    bool support() const { return mSupport; }
    heroes::HeroCard* card() const { return mHeroCard.get(); }

    void onClick() override;
    // Presses and drags scroll the row, except on the role's entry.
    void onPress(bool pressed) override;
    void onDrag(engine::Vec2 delta) override;

    static void describe(engine::Fields& f);

private:
    int mTeamPos = -1;
    bool mPosEmpty = false;
    bool mPosLock = true;
    bool mSupport = false;
    bool mStateSelect = false;
    engine::Ref<heroes::HeroCard> mHeroCard;
};

// The strip of team heroes: the role's fixed entry, a scrolling row of positions 1 to 5 and the
// support slot.
class TpTeamTopHeros : public core::MonoBase {  // the component's template name
public:
    static constexpr int MAX_SLOT = 7;
    static constexpr float mDistance = 95;
    static constexpr float mStarPos = -116;
    static constexpr double mDuration = 0.3;

    // Told when the player selects an entry.
    std::function<void(int)> SelectItem;  // the name other code uses

    engine::Ref<engine::Transform> mTransRoleRoot;
    engine::Ref<engine::Transform> mTransRoot;
    engine::Ref<TpHeroItem> mGoHeroItem;

    void onInitInfo();
    void onRefreshData();
    void onSetRedDot(int team, bool state);
    void OnChangeIndex(int teamPos) { onSelectIndex(teamPos, false); }
    void onSelectIndex(int teamPos, bool callBack);
    // Scrolls the row so that position p (1 and above) is in view.
    void onSetTransPosition(int p);
    // Moves the row to the selected entry over mDuration (unused by the screens).
    void ReArrangePosition();
    void setBtnState(bool value) { mBtnState = value; }

    int curIndex() const { return mCurIndex; }
    TpHeroItem* item(int index);
    const std::vector<engine::Ref<TpHeroItem>>& items() {
        onInitInfo();
        return mHeroItems;
    }

    static void describe(engine::Fields& f);

private:
    std::vector<engine::Ref<TpHeroItem>> mHeroItems;
    int mCurIndex = 0;
    bool mBtnState = true;
    bool init = false;
    engine::Ref<engine::GameObject> mTopRootGo;
    float mRootOffsetY = 0;
};

// Places the popup's "tpTop", "tpCenter" and "tpBottom" groups on screens taller than the design
// canvas, with margins between those wanted at 960 and at 1136 canvas units.
class tpPanelAdapt : public engine::Behaviour {  // the component's template name
public:
    static constexpr float screen_min = 960;
    static constexpr float screen_max = 1136;

    float paddingTop960 = 0;
    float paddingTop1136 = 40;
    float paddingBottom960 = 0;
    float paddingBottom1136 = 40;

    void start() override { init(); }
    void init();

    static void describe(engine::Fields& f);
};

// An empty card whose presses and drags go to a scroll area.
class TpJoinBtn : public engine::Behaviour {  // the component's template name
public:
    engine::Ref<engine::GameObject> _dragPanel;
    engine::Ref<engine::Transform> _transRoot;

    void start() override { InitCard(); }
    void InitCard();
    void onPress(bool pressed) override;
    void onDrag(engine::Vec2 delta) override;
    heroes::HeroCard* card() const { return mHeroCard.get(); }

    static void describe(engine::Fields& f);

private:
    engine::Ref<heroes::HeroCard> mHeroCard;
};

}  // namespace features::team
