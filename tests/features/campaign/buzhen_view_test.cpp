// The formation preview: the battle information popup builds it from its shipped template under
// its root and keeps it as a fixed picture when the team changes; a tap on it opens the
// formation popup (after the guide's next step during a guide); the battle introduction's slot
// builds the same view; a template without the view's component gives a clear error and leaves
// nothing behind.
#include <gtest/gtest.h>

#include "campaign_fixture.h"
#include "engine/input_script.h"
#include "features/battle/battle_intro.h"
#include "features/campaign/buzhen_view.h"
#include "features/campaign/campaign_battle_services.h"
#include "gui/dump.h"

namespace campaigntest {
namespace {

// The tap test aims at the parent, BuZhenRoot, so this full path only serves to look up the built
// view.
constexpr const char* kView =
    "UIRoot/PopupCanvas/GateInfoPopup(Clone)/Center/BuZhenRoot/BuZhenView(Clone)";

// The formation popup is a stub here with nothing but UIPanel and PanelBase, so these tests can
// tell that it opened but nothing about its content.
class FormationView : public CampaignTest {
protected:
    FormationView() {
        buildUi();
        stubScreen("panels/BuZhenPopup");
    }
    // Opens the information popup for battle 10101 as a Normal battle and steps three frames, so
    // that the popup and its view exist before a test looks them up.
    void openInfo() {
        auto b = core::Bundle::create();
        b->setValue("BattleId", 10101);
        b->setValue("BattleType", features::campaign::BattleType::Normal);
        ui::PanelManager::Instance().ShowPopup("panels/GateInfoPopup", b);
        frames(3);
    }
    bool run(const std::string& text) { return runScript(text); }
};

TEST_F(FormationView, TheInfoPopupShowsAFixedPictureThatATapOpensAsTheFormationPopup) {
    openInfo();
    engine::GameObject* view = find(kView);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->getComponent<features::campaign::BuZhenView>(), nullptr);
    EXPECT_EQ(view->transform().localPosition(), (engine::Vec3{0, 0, 0}));
    for (int square = 0; square < 6; ++square)
        EXPECT_NE(view->transform().find("Square" + std::to_string(square)), nullptr) << square;
    // The raw pointer cannot tell whether its object was destroyed. This handle is checked after
    // the team message, before the pointer is used again.
    const engine::Ref<engine::GameObject> kept(view);
    // The dump taken before the message is compared with one taken two frames after it, so any
    // redraw that changes the tree shows up as a text difference.
    const std::string picture = gui::dumpTree(*view);
    core::MsgManager::Instance().SendMsg(core::MsgID::UPDATE_HERO_TEAM);
    frames(2);
    ASSERT_TRUE(kept) << "the same view, not a new one";
    EXPECT_EQ(gui::dumpTree(*view), picture);
    // A count of one also rules out a second view added beside the old one.
    EXPECT_EQ(find(kGateInfoPopup)->transform().find("Center/BuZhenRoot")->childCount(), 1);

    int guideSteps = 0;
    m_subs += core::MsgManager::Instance().subscribe(
        core::MsgID::GUIDE_NEXT, [&guideSteps](int32_t, const core::BundlePtr&) { ++guideSteps; });
    // With a guide reported as running, the tap must send GUIDE_NEXT exactly once as well as open
    // the popup.
    features::campaign::campaignServices().guideRunning = [] { return true; };
    ASSERT_TRUE(run(std::string("waitidle UIRoot\ntap ") + kGateInfoPopup +
                    "/Center/BuZhenRoot\nwaitfor UIRoot/PopupCanvas/BuZhenPopup(Clone) 5\n"
                    "waitidle UIRoot\n"));
    EXPECT_NE(find("UIRoot/PopupCanvas/BuZhenPopup(Clone)"), nullptr);
    EXPECT_EQ(guideSteps, 1);
}

TEST_F(FormationView, TheIntroductionsSlotBuildsTheViewUnderItsRoot) {
    features::campaign::installCampaignBattleServices();
    // The slot is checked first because the next step calls it directly.
    ASSERT_TRUE(features::battle::introServices().makeFormationView);
    engine::GameObject* root = engine::GameObject::create("buzhenRoot", find("UIRoot/PopupCanvas"));
    features::battle::introServices().makeFormationView(*root);
    ASSERT_EQ(root->transform().childCount(), 1);
    EXPECT_NE(root->transform()
                  .find("BuZhenView(Clone)")
                  ->gameObject()
                  ->getComponent<features::campaign::BuZhenView>(),
              nullptr);
}

TEST_F(FormationView, ATemplateWithoutTheViewGivesAnErrorAndLeavesNothing) {
    // This entry has no "components" list, unlike the one stubScreen registers, so the object
    // built from it lacks the BuZhenView component that create looks for.
    engine::Templates::registerTemplate(features::campaign::BuZhenView::kPath,
                                        {{"name", "BuZhenView"}, {"layer", 5}});
    engine::GameObject* root = engine::GameObject::create("Root", find("UIRoot/PopupCanvas"));
    EXPECT_EQ(features::campaign::BuZhenView::create(root), nullptr);
    // One frame passes before the children are counted, which leaves room for a destruction put
    // off to the end of the frame.
    frames(1);
    EXPECT_EQ(root->transform().childCount(), 0);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error,
                             "panels/BuZhenView: the template's root carries no BuZhenView"));
}

}  // namespace
}  // namespace campaigntest
