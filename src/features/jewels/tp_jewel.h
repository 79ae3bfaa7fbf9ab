// The jewel view and the refining-stone view of the hero team popup. The jewel view so far
// leads to the compose screen and to the general shop's jewel tab; the refining-stone view is
// the team view interface with nothing shown yet.
#pragma once

#include "engine/subscription.h"
#include "features/team/team_view.h"
#include "features/team/user_views.h"

namespace features {

class TpJewel : public HeroTeamBase {  // the component's template name
public:
    TpJewel() { mType = tpType::tPJewel; }

    engine::Ref<engine::GameObject> mBtnCombine;  // the compose button
    engine::Ref<engine::GameObject> mBtnShop;

    void InitInfos(int teamPos) override { mTeamPos = teamPos; }
    int teamPos() const { return mTeamPos; }
    void start() override;
    // Opens the compose screen.
    static void onClickCombine();
    // Asks for the general shop's jewel tab.
    static void onClickShop();
    static void describe(engine::Fields& f);

private:
    int mTeamPos = -1;
    engine::Subscriptions m_subs;
};

class TpXiLian : public HeroTeamBase {  // the component's template name
public:
    TpXiLian() { mType = tpType::tPXiLian; }
};

// Another player's jewel view, in its least form: the view interface with nothing shown yet.
class UserJewels : public UserBase {  // the component's template name
public:
    UserJewels() { mType = userType::UserDetailJewels; }
};

// Registers the jewel feature's team views as template component types.
void registerJewelTeamViews();

}  // namespace features
