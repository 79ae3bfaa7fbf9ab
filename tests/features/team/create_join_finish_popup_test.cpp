// The bond result popup from its shipped template: the master's quality frame and name, the
// bond's name drawn as plain text, back refused during the opening animation and accepted after
// it, and a bundle without a hero closing the popup at once.
#include <memory>

#include "features/team/create_join_finish_popup.h"
#include "gui/label.h"
#include "gui/panel.h"
#include "gui/texture_widget.h"
#include "gui/markup_escape.h"
#include "gui/sprite.h"
#include "protocol/module_card_luck.pb.h"
#include "protocol/module_hero.pb.h"

#include "team_popup_fixture.h"

namespace {

using features::team::CreateJoinFinishPopup;

// Opens the popup through the real popup manager and steps frames by hand, so the opening
// animation can be checked at chosen moments.
class CreateJoinFinishTest : public teamtest::TeamPopupTest {
protected:
    CreateJoinFinishPopup* show(std::shared_ptr<const module_hero::PBHero> hero, int seriesId) {
        auto bundle = core::Bundle::create();
        // Without a hero the key is left out altogether, so the popup meets a missing value and
        // not a stored null.
        if (hero) bundle->setValue("hero", hero);
        bundle->setValue("seriesId", seriesId);
        manager().ShowPopup(CreateJoinFinishPopup::kPath, bundle);
        // Two frames make 0.04 s, enough for the popup to start but well inside its opening.
        world.runFrames(2, 0.02);
        return found();
    }
    CreateJoinFinishPopup* found() {
        engine::GameObject* go = manager().currentPopup();
        // Null when no popup is open and also when the top one is of another type, so a null
        // result serves as the check for "closed".
        return go ? go->getComponent<CreateJoinFinishPopup>() : nullptr;
    }
};

TEST_F(CreateJoinFinishTest, ShowsTheSidesAndClosesOnlyAfterItsOpening) {
    auto hero = std::make_shared<module_hero::PBHero>();
    hero->set_pack_pos(1);
    hero->mutable_base_info()->set_hero_id(300101);  // quality 5
    // A bond of another series stands first, so a popup that simply took the first bond would show
    // "other" instead of the bond of series 12.
    auto* other = hero->mutable_luck_info()->add_card_luck();
    other->set_hero_series_id(13);
    other->set_luck_name("other");
    auto* luck = hero->mutable_luck_info()->add_card_luck();
    luck->set_hero_series_id(12);
    luck->set_luck_name("[ff0000]Twin");
    CreateJoinFinishPopup* p = show(hero, 12);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->_spriteMasterFrame->spriteName(), "card_frame_orange");
    EXPECT_EQ(p->_labelMasterName->text(), "hero300101");
    EXPECT_EQ(p->_labelLuckName->text(), gui::escapeMarkup("[ff0000]Twin"));
    EXPECT_STREQ(CreateJoinFinishPopup::frameOf(6), "card_frame_red");
    EXPECT_STREQ(CreateJoinFinishPopup::frameOf(4), "");
    EXPECT_FALSE(p->mCanBack);
    EXPECT_TRUE(p->onBackKey()) << "handled, though nothing closes yet";
    // At 0.08 s the earlier back key must not have closed the popup late either, hence the same
    // pointer.
    world.runFrames(2, 0.02);
    ASSERT_EQ(found(), p);
    // Now 0.48 s have passed: the title is fully open and back is allowed, while the info panel is
    // still unrolling.
    world.runFrames(20, 0.02);
    EXPECT_TRUE(p->mCanBack);
    EXPECT_EQ(p->_panelTitle->baseClipRegion(), CreateJoinFinishPopup::kTitleClip);
    EXPECT_NE(p->_panelInfo->baseClipRegion(), CreateJoinFinishPopup::kInfoClip) << "opens after the title";
    // Another 0.5 s, 0.98 s in all, completes the info panel too.
    world.runFrames(25, 0.02);
    EXPECT_EQ(p->_panelInfo->baseClipRegion(), CreateJoinFinishPopup::kInfoClip);
    ASSERT_NE(p->masterTexture(), nullptr) << "the master's battle picture";
    EXPECT_EQ(p->_texMasterCard->mainTexture(), p->masterTexture());
    p->onBackKey();
    // The close gets a few frames to take effect. From here on p is no longer read, only found().
    world.runFrames(3, 0.02);
    EXPECT_EQ(found(), nullptr);
}

TEST_F(CreateJoinFinishTest, WithoutAHeroItClosesAtOnce) {
    // The return value is ignored because the popup may already be gone, or still closing, after
    // these two frames.
    show(nullptr, 12);
    world.runFrames(3, 0.02);
    EXPECT_EQ(found(), nullptr);
}

TEST_F(CreateJoinFinishTest, AQualityWithoutFrameStillShowsNameAndPicture) {
    auto hero = std::make_shared<module_hero::PBHero>();
    hero->mutable_base_info()->set_hero_id(1002);  // quality 4
    // The only bond is of series 99 while 12 is asked for, so the popup must also cope with
    // finding no matching bond.
    hero->mutable_luck_info()->add_card_luck()->set_hero_series_id(99);
    CreateJoinFinishPopup* p = show(hero, 12);
    ASSERT_NE(p, nullptr);
    world.runFrames(3, 0.02);
    EXPECT_EQ(p->_spriteMasterFrame->spriteName(), "");
    EXPECT_EQ(p->_labelMasterName->text(), "hero1002");
    EXPECT_NE(p->masterTexture(), nullptr);
    EXPECT_EQ(p->joinTexture(), nullptr) << "no partner of series 12 in these tables";
}

}  // namespace

