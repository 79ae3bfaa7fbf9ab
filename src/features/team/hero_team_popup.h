// The hero team popup: one team position at a time with the hero's large picture over its
// background, name, level, aptitude, orientation, power and (for the role) title; the strip of
// team heroes above, six tabs of views below, stepping by buttons and slides, and notification
// dots on the tabs and the strip. It changes nothing on the server itself: the screens it opens
// do, and it refreshes on the local messages their changes post.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/fields.h"
#include "engine/object.h"
#include "features/team/team_view.h"
#include "features/team/picture_cross_fade.h"
#include "ui/framework/panel_base.h"

namespace engine {
class GameObject;
class Texture2D;
class Transform;
}  // namespace engine
namespace module_hero {
class PBHero;
}
namespace gui {
class UILabel;
class UISprite;
class UITexture;
}  // namespace gui
namespace ui {
class UIRadioButton;
}

namespace features::heroes {
class HeroOrientation;
}  // namespace features::heroes
namespace features::team {

class HeroTeamPopup : public ui::PanelBase {  // the component's template name
public:
    static constexpr const char* kPath = "panels/HeroTeamPopup";

    // The tabs, in tab order.
    enum class HeroTeamType : int {
        Infos = 1,
        Equip = 2,
        Jewel = 3,
        Token = 4,
        Advance = 5,
        XiLian = 6
    };

    // The view type a tab shows; none for a value outside 1 to 6.
    static std::optional<HeroTeamBase::tpType> viewTypeOf(int tabType);

    // Bundle: "teamPos" and "type" (a HeroTeamType; a running guide names its own).
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void onEnable() override;
    void onDestroy() override;

    // Shows mCurTeamPos; a forced refresh re-initialises the view and plays no voice line.
    void onRefershHero(bool force = false);         // the name other code uses
    void onReFreshHeroCard(int heroId, int level);  // the name other code uses
    void onSelect(int teamPos);
    void onNext();
    void onPreview();
    void onCardsRootSlide(int direction);
    void onClickCardInfo();
    // Runs the handler of a tab (nothing for a type outside 1 to 6).
    void onClickTab(int tabType);
    void onPressBottom(bool isPress);
    void onDragBottom(engine::Vec2 delta);
    void onRefreshRedDot();
    void onSetTabDot();
    void onSetTabDot(const TeamPosStatus& status);
    void onBackPop();
    void HandleMessage(int msgID, const core::BundlePtr& bundle);

    int curTeamPos() const { return mCurTeamPos; }
    int teamCount() const { return mTeamCount; }
    int packPos() const { return mPackPos; }
    int resId() const { return mResId; }
    HeroTeamType teamType() const { return mTeamType; }
    const std::string& heroPath() const { return mHeroPath; }
    const std::string& texName() const { return mTexName; }
    bool roleUp() const { return isRoleUp; }

    // Bound widgets (inspection).
    engine::Ref<gui::UITexture> mTexRoleCard, mTexBg;
    engine::Ref<gui::UILabel> mLabelName, mLabelPower, mLabelZiZhi;
    engine::Ref<heroes::HeroOrientation> mHeroType;
    engine::Ref<gui::UISprite> mSpriteCh;
    engine::Ref<engine::Transform> mTransNamePart, mTransRoot;
    std::vector<engine::Ref<engine::GameObject>> mRedDots;
    engine::Ref<TpTeamTopHeros> mTopHeros;
    engine::Ref<TpManager> mTpmanager;
    engine::Ref<engine::GameObject> _BottomDrag;
    std::vector<engine::Ref<ui::UIRadioButton>> mTabs;
    engine::Ref<engine::GameObject> mBtnBack, mBtnPrev, mBtnNext;

    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;
    // The hero at mCurTeamPos from the caches (its voice line only when the hero changed); the
    // first one also opens the requested tab.
    void refresh() override;

private:
    // Shows another position of the team; its hero greets the player.
    void showTeamPos(int teamPos);
    void refreshTeamCount();
    // The name label of a hero record with a level (step 2 of the name and picture refresh).
    void setNameLabel(int heroId, int level);
    void loadPicture(bool heroPicture, const std::string& name);
    void onResLoaded(bool heroPicture, std::shared_ptr<engine::Texture2D> texture);
    void refreshTitleAndPower(const module_hero::PBHero* hero);
    // Moves the name group across to x (aside for the title sprite, or centred).
    void placeNamePart(float x);

    int mCurTeamPos = 0;
    int mTeamCount = 6;
    int mPackPos = 1;
    int mResId = -1;
    HeroTeamType mTeamType = HeroTeamType::Infos;
    std::string mHeroPath, mTexName;
    bool isRoleUp = false;
    bool m_initialized = false;
    bool m_greet = false;
    // The battle picture and the background, cross-faded as they load.
    PictureCrossFade m_heroFade, m_bgFade;
};

// A row of page dots made from a dot template, 40 units apart.
class HeroTeamPositionPoint : public engine::Behaviour {  // the component's template name
public:
    static constexpr float mDis = 40;

    engine::Ref<engine::GameObject> mGoPosPoint;

    void setPointPos(int count);
    void setTeamPoint(int count, int index);
    // The name other code uses.
    void UpgrateTeamPoint(int count, int index) { setTeamPoint(count, index); }
    const std::vector<engine::Ref<engine::GameObject>>& points() const { return mTeamPoses; }

    static void describe(engine::Fields& f);

private:
    std::vector<engine::Ref<engine::GameObject>> mTeamPoses;
};

}  // namespace features::team
