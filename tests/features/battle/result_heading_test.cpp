// The parts the fight-result popups share: the portrait found on its holder, the win glow that
// turns behind the title even when it starts hidden, and the star title's sprite.
#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/world.h"
#include "features/battle/result_heading.h"
#include "features/battle/result_role_view.h"
#include "gui/tweens.h"
#include "protocol/module_define.pb.h"

namespace {

// Implements the portrait interface, so showResultRole can reach it without knowing this class.
// Calls are appended rather than overwritten, which lets a test count them as well as check their
// values.
class RecordedRole : public engine::Behaviour, public features::battle::IResultRoleView {
public:
    void SetData(const module_define::PBRoleDisplay& role, bool winer) override {
        shown.emplace_back(role.role_name(), winer);
    }
    std::vector<std::pair<std::string, bool>> shown;
};

TEST(ResultHeading, StarTitles) {
    // Stars 1 to 3 have a sprite each; 0 and 4 lie just outside that range and fall back to the
    // two-star sprite.
    for (auto [star, sprite] : std::vector<std::pair<int, std::string>>{
             {1, "txt_xiansheng"}, {2, "txt_shengli"}, {3, "txt_wansheng"}, {0, "txt_shengli"}, {4, "txt_shengli"}})
        EXPECT_EQ(features::battle::winStarSprite(star), sprite) << star;
}

TEST(ResultHeading, APortraitGoesToTheHoldersViewAndNowhereElse) {
    engine::World world;
    module_define::PBRoleDisplay role;
    role.set_role_name("Lan Ruo");
    engine::GameObject* holder = engine::GameObject::create("RoleInfo1");
    auto* view = holder->addComponent<RecordedRole>();
    features::battle::showResultRole(holder, role, false);
    // Must be fatal: reading shown[0] from an empty vector is undefined.
    ASSERT_EQ(view->shown.size(), 1u);
    EXPECT_EQ(view->shown[0], std::make_pair(std::string("Lan Ruo"), false));
    // A holder without a portrait, or none at all, is passed over.
    features::battle::showResultRole(engine::GameObject::create("Bare"), role, true);
    features::battle::showResultRole(nullptr, role, true);
    // Still 1: had either call searched beyond its own holder, this view would have recorded a
    // second entry.
    EXPECT_EQ(view->shown.size(), 1u);
}

TEST(ResultHeading, TheGlowTurnsOnceEveryTenSecondsEvenWhenItStartsHidden) {
    engine::World world;
    engine::GameObject* title = engine::GameObject::create("WinTitle");
    engine::GameObject* holder = engine::GameObject::create("Art", title);
    // Two levels below the title, so a search of direct children alone would miss it.
    engine::GameObject* glow = engine::GameObject::create("Glow", holder);
    // Hidden before the call, so a lookup that skips inactive objects would return null here.
    glow->setActive(false);
    gui::TweenRotation* spin = features::battle::spinWinGlow(title);
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->gameObject(), glow);
    EXPECT_EQ(spin->style(), gui::TweenStyle::Loop);
    EXPECT_DOUBLE_EQ(spin->duration(), 10.0);
    // From an angle of 0, 360 degrees in 10 seconds is 36 degrees a second, and the loop restarts
    // without a visible jump.
    EXPECT_EQ(spin->to().z, 360.0f);
    // A title without a glow gives null, so a caller has to check the result before using the
    // tween.
    EXPECT_EQ(features::battle::spinWinGlow(engine::GameObject::create("NoGlow")), nullptr);
    EXPECT_EQ(features::battle::spinWinGlow(nullptr), nullptr);
}

}  // namespace
