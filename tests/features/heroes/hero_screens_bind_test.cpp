// Every hero screen opened from its shipped template finds each node it binds: a node renamed
// in a template shows up as a recorded miss of the screen base.
#include "app/player_data.h"
#include "core/bundle.h"
#include "features/heroes/hero_detail_info_popup.h"
#include "features/heroes/hero_select_popup.h"
#include "features/heroes/hero_sort_popup.h"
#include "features/heroes/partner_change_popup.h"
#include "features/heroes/partner_popup.h"
#include "features/shop/draw_card_one_panel.h"
#include "protocol/module_hero.pb.h"
#include "ui/framework/panel_manager.h"

#include "popup_fixture.h"

namespace {

// Puts one hero in the player's package, so that screens which need a hero have one to show.
class HeroScreensBindTest : public herowidgetstest::PopupTest {
protected:
    HeroScreensBindTest() {
        features::shop::registerDrawCardOnePanel();
        module_hero::PBHero hero;
        hero.set_pack_pos(1);
        hero.mutable_base_info()->set_hero_id(300101);
        hero.mutable_base_info()->set_hero_level(10);
        app::PlayerData::Instance().heroPackage[1] = hero;
        app::PlayerData::Instance().level = 100;
    }
};

TEST_F(HeroScreensBindTest, EveryShippedHeroScreenBindsItsTemplateWithoutAMiss) {
    // The position must match the package key set in the fixture, and heroId below names that same
    // hero.
    auto detail = core::Bundle::create();
    detail->setValue("packpos", 1);
    auto obtained = core::Bundle::create();
    obtained->setValue("heroId", 300101);
    struct Case {
        const char* path;
        bool scene;
        core::BundlePtr bundle;
    };
    // A null bundle opens the screen without arguments. The scene comes last because, unlike the
    // popups, it is not closed at the end of its turn.
    const Case cases[] = {
        {features::heroes::HeroDetailInfoPopup::kPath, false, detail},
        {features::heroes::HeroSelectPopup::kPath, false, nullptr},
        {features::heroes::HeroSortPopup::kPath, false, nullptr},
        {features::heroes::PartnerChangePopup::kPath, false, nullptr},
        {features::heroes::PartnerPopup::kPath, false, nullptr},
        {features::shop::DrawCardOnePanel::kPath, true, obtained},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        if (c.scene) manager().ChangePanel(c.path, c.bundle);
        else manager().ShowPopup(c.path, c.bundle);
        // A few frames let the screen open before it is looked up.
        frames(4);
        ui::PanelBase* screen = manager().CheckPanelBase(c.path);
        ASSERT_NE(screen, nullptr);
        // Comparing with an empty list, instead of testing for emptiness, makes a failure print
        // the missing nodes. The check does not stop the loop, so the other screens are still
        // examined.
        EXPECT_EQ(screen->bindMisses(), std::vector<std::string>{});
        if (!c.scene) manager().ClosePopup(screen->gameObject());
        // These frames let a closed popup go before the next screen opens.
        frames(4);
    }
}

}  // namespace
