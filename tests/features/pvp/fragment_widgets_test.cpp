// The main plunder screen's treasure widgets: the fragments' places on the ellipse, the
// carousel's slides and their ends, the compound flight's single callback, the grey fragment
// the player lacks and the strip entries.
#include <gtest/gtest.h>

#include "ui/widgets/ui_effect_config.h"
#include "gui/ui_camera.h"
#include "engine/input.h"
#include "engine/render/camera.h"

#include "features/items/pack_data.h"
#include "gui/button.h"
#include "features/pvp/plunder/fragment_widgets.h"
#include "features/pvp/plunder/plunder_net.h"
#include "features/pvp/plunder/plunder_screens.h"
#include "net_fixture.h"
#include "protocol/module_plunder.pb.h"
#include "testing/server/world/player_state.h"
#include "ui/widgets/ui_gesture.h"

namespace pvptest {
namespace {

namespace mp = module_plunder;
using features::pvp::PlunderFragmentContainer;
using features::pvp::PlunderFragmentRootScript;

// Four fragments take fixed corner angles whatever the start. Other counts divide the full circle
// evenly from it: three from 90 step by 120, giving 90, 210 and 330.
TEST(FragmentLayout, FourAtTheCornersOthersEvenlyFromTheStart) {
    for (float start : {0.0f, 90.0f, 17.0f})
        EXPECT_EQ(PlunderFragmentContainer::angles(4, start), (std::vector<float>{30, 150, 210, 330}));
    EXPECT_EQ(PlunderFragmentContainer::angles(3, 90), (std::vector<float>{90, 210, 330}));
    EXPECT_TRUE(PlunderFragmentContainer::angles(0, 90).empty());
    // The pair is the ellipse's half width and half height: at 90 degrees x is 200 * cos 90 = 0
    // and y is 100 * sin 90 = 100. The tolerance is needed because the cosine does not come out as
    // exactly 0 in floating point.
    const engine::Vec3 p = PlunderFragmentContainer::point({200, 100}, 90);
    EXPECT_NEAR(p.x, 0, 1e-3);
    EXPECT_NEAR(p.y, 100, 1e-3);
}

class FragmentWidgets : public NetPvpTest {
protected:
    void SetUp() override {
        start();
        config::ProtoManager::Instance().setProto(std::make_shared<ui::UIEffectConfig>(), true);
        stubScreen("panels/GainPropPopup");
        // The test adds one fragment, 50101, to the pack, and the grey fragments and the glow
        // checked below depend on it. base is a named local because the pack is initialised
        // through a pointer into it.
        testserver::PlayerState account = testserver::sampleAccount("net", "Net", kRoleId);
        account.addItem(50101, 1);
        const auto base = account.roleBase(0);
        features::items::PackData::Instance().InitPackData(
            &base.props_pack().player_pack_().grid_list());
    }
    // Treasures of 60101 with 2, 0 and 6 fragments (the first two held by nobody but 50101).
    features::pvp::PlunderPopup* enter(std::vector<int> fragmentCounts) {
        // Treasure ids count up from 60101, but fragment ids restart at 50101 in each treasure. So
        // {2, 0, 6} gives 60101 with 50101 and 50102, 60102 with none, and 60103 with 50101 to
        // 50106.
        mp::PBPlunderEnterRes res;
        res.set_props_id(60101);
        int id = 60101;
        for (int n : fragmentCounts) {
            mp::PBPlunderFragListInfo* t = res.mutable_props_list()->add_props_list();
            t->set_props_id(id++);
            for (int i = 0; i < n; ++i) t->add_frag_list()->set_plunder_frag_id(50101 + i);
        }
        features::pvp::PlunderRequest::PlunderEnter(0);
        push(mp::ID_PLUNDER_ENTER_RES, res);
        // The cast gives null when the popup is not open, so callers assert on the result before
        // using it.
        return dynamic_cast<features::pvp::PlunderPopup*>(
            ui::PanelManager::Instance().CheckPanelBase(features::pvp::kPlunderPopup));
    }
};

TEST_F(FragmentWidgets, SlidesStopAtEitherEndAndBlockInputWhileRunning) {
    features::pvp::PlunderPopup* screen = enter({2, 0, 6});
    ASSERT_NE(screen, nullptr);
    PlunderFragmentRootScript* carousel = screen->carousel();
    ASSERT_NE(carousel, nullptr);
    ASSERT_NE(carousel->current(), nullptr);
    EXPECT_EQ(carousel->current()->items().size(), 2u);
    // The held fragment in colour, the missing one grey.
    EXPECT_FALSE(carousel->current()->items()[0]->grey());
    EXPECT_TRUE(carousel->current()->items()[1]->grey());
    int scrolls = 0;
    // A counter takes the place of the strip's scroll callback, so a slide that should do nothing
    // can be seen not to reach the strip.
    carousel->panel.fixMaterialContainerPos = [&](int, bool) { ++scrolls; };

    carousel->onFragmentSlide(PlunderFragmentRootScript::Right);  // the first: nothing at all
    EXPECT_EQ(carousel->index(), 0);
    EXPECT_EQ(scrolls, 0);
    // A slide on the picture moves the carousel.
    engine::GameObject* picture = find("UIRoot/PopupCanvas/PlunderPopup(Clone)/Offset/Fragments/CircleCenter");
    ASSERT_NE(picture, nullptr);
    auto* gesture = picture->getComponent<ui::UIGesture>();
    ASSERT_NE(gesture, nullptr);
    ASSERT_TRUE(gesture->onSlide);
    gesture->onSlide(*picture, ui::UIGesture::Directions::Left, {-40, 0});
    // Index and selection change as soon as the slide starts, while the picture is still moving;
    // the mask stays up until the animation ends.
    EXPECT_EQ(carousel->index(), 1);
    EXPECT_EQ(screen->selectedId(), 60102);
    EXPECT_TRUE(carousel->masked());
    // A strip tap while the slide runs changes nothing.
    screen->SelectTreasure(60103);
    // 60103 is in the reply, so it is the running slide that keeps the selection where it is.
    EXPECT_EQ(screen->selectedId(), 60102);
    ASSERT_TRUE(runScript("waitidle UIRoot\n"));
    EXPECT_FALSE(carousel->masked());
    EXPECT_EQ(carousel->current()->materialId(), 60102);
    EXPECT_TRUE(carousel->current()->items().empty());
    carousel->onFragmentSlide(PlunderFragmentRootScript::Left);
    ASSERT_TRUE(runScript("waitidle UIRoot\n"));
    EXPECT_EQ(carousel->current()->items().size(), 6u);
    // The slides in between may have scrolled the strip, so the count is taken here and the
    // refused slide must add nothing to it.
    const int before = scrolls;
    carousel->onFragmentSlide(PlunderFragmentRootScript::Left);  // the last: nothing at all
    EXPECT_EQ(carousel->index(), 2);
    EXPECT_EQ(scrolls, before);
}

TEST_F(FragmentWidgets, MovingOnScrollsTheStripAStepWithinItsEnds) {
    features::pvp::PlunderPopup* screen = enter({1, 1, 1, 1, 1, 1, 1, 1});
    ASSERT_NE(screen, nullptr);
    engine::GameObject* strip = find("UIRoot/PopupCanvas/PlunderPopup(Clone)/Offset/StripView/Strip");
    ASSERT_NE(strip, nullptr);
    // Three slides move the strip 90 each, to -270. The fourth and fifth leave it there although
    // treasures remain to the right, because the strip has reached its end before the carousel
    // has.
    for (float x : {-90.0f, -180.0f, -270.0f, -270.0f, -270.0f}) {
        screen->carousel()->onFragmentSlide(PlunderFragmentRootScript::Left);
        ASSERT_TRUE(runScript("waitidle UIRoot\n"));
        EXPECT_NEAR(strip->transform().localPosition().x, x, 0.5f);
    }
}

TEST_F(FragmentWidgets, TheStripScrollsUnderTheFingerAndTheCarouselTakesItsOwnSwipes) {
    features::pvp::PlunderPopup* screen = enter({1, 1, 1, 1, 1, 1, 1, 1});
    ASSERT_NE(screen, nullptr);
    const std::string root = "UIRoot/PopupCanvas/PlunderPopup(Clone)/Offset/";
    engine::GameObject* view = find(root + "StripView");
    ASSERT_NE(view, nullptr);
    // A drag that starts on an entry moves the strip's panel, and selects nothing.
    ASSERT_TRUE(runScript("drag " + root + "StripView/Strip/Item3 -200 0 0.3\nwait 1\n"));
    // The drag shifts StripView, not the Strip inside it. The bound is loose, as the exact travel
    // of the 200 drag is not the point. Had the touch counted as a tap, Item3 would have selected
    // 60104.
    EXPECT_LT(view->transform().localPosition().x, -50);
    EXPECT_EQ(screen->selectedId(), 60101);
    // Outside the picture and the buttons a touch lands on the carousel's own area, whose
    // slides move between treasures.
    engine::GameObject* offset = find("UIRoot/PopupCanvas/PlunderPopup(Clone)/Offset");
    engine::Vec2 point;
    ASSERT_NE(gui::UICamera::mainCamera(), nullptr);
    {
        // The title's world position is projected by the camera that draws its layer, which gives
        // the screen point for the raycast. The title takes no touch itself, so the hit falls
        // through to Offset.
        const engine::Vec3 at = engine::cameraForLayer(find(root + "Title")->layer())->worldToScreenPoint(
            find(root + "Title")->transform().position());
        point = {at.x, at.y};
    }
    gui::UICamera::Hit hit;
    ASSERT_TRUE(gui::UICamera::raycast(point, hit));
    EXPECT_EQ(hit.object, offset);
    auto* gesture = offset->getComponent<ui::UIGesture>();
    ASSERT_NE(gesture, nullptr);
    ASSERT_TRUE(gesture->onSlide);
    // The slide is given no distance: the direction alone moves the carousel on.
    gesture->onSlide(*offset, ui::UIGesture::Directions::Left, {});
    ASSERT_TRUE(runScript("waitidle UIRoot\n"));
    EXPECT_EQ(screen->carousel()->index(), 1);
}

TEST_F(FragmentWidgets, TheCompoundFlightCallsBackOnceWhateverTheFragments) {
    features::pvp::PlunderPopup* screen = enter({0, 1, 6});
    ASSERT_NE(screen, nullptr);
    PlunderFragmentRootScript* carousel = screen->carousel();
    ASSERT_NE(carousel, nullptr);
    for (int index : {0, 1, 2}) {
        SCOPED_TRACE(index);
        carousel->ChangeFragmentAtIndex(index, true);
        ASSERT_NE(carousel->current(), nullptr);
        int calls = 0;
        // The fragments leave the list before the flight is over, so the callback must still be at
        // 0 when the list empties and reach 1 once the screen is idle. The treasure at index 0 has
        // no fragments and must call back all the same. Waiting for idle also keeps calls alive
        // for as long as the lambda may use it.
        carousel->current()->compoundAnim([&calls] { ++calls; });
        ASSERT_TRUE(frameUntil([&] { return carousel->current()->items().empty(); })) << "the fragments arrived";
        EXPECT_EQ(calls, 0);
        ASSERT_TRUE(runScript("waitidle UIRoot\n"));
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(FragmentWidgets, TheStripSelectsOneEntryAndATreasureWithoutFragmentsMayCompound) {
    features::pvp::PlunderPopup* screen = enter({2, 0});
    ASSERT_NE(screen, nullptr);
    const std::string strip = "UIRoot/PopupCanvas/PlunderPopup(Clone)/Offset/StripView/Strip/";
    auto* first = find(strip + "Item0")->getComponent<features::pvp::PlunderMaterial>();
    auto* second = find(strip + "Item1")->getComponent<features::pvp::PlunderMaterial>();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(first->selected());
    EXPECT_FALSE(second->selected());
    auto* compound = find("UIRoot/PopupCanvas/PlunderPopup(Clone)/Offset/BtnCompound")->getComponent<gui::UIButton>();
    ASSERT_NE(compound, nullptr);
    // The button takes presses whatever is missing; the glow is the hint.
    EXPECT_TRUE(compound->isEnabled());
    // The first treasure needs 50101 and 50102, and the second of these is not in the pack.
    EXPECT_FALSE(screen->glowShown()) << "a fragment is missing";
    second->OnClick();
    ASSERT_TRUE(runScript("waitidle UIRoot\n"));
    EXPECT_EQ(screen->selectedId(), 60102);
    EXPECT_TRUE(compound->isEnabled());
    EXPECT_TRUE(screen->glowShown()) << "nothing missing without fragments";
    // The picture opens the treasure's detail.
    screen->carousel()->current()->OnClick();
    frames(3);
    EXPECT_TRUE(popupOpen(features::pvp::kPlunderDetailPopup));
}

}  // namespace
}  // namespace pvptest
