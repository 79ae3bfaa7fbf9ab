// Every component class the client registers, as the executable registers them, so that the
// content tests can make any shipped template.
#pragma once

#include "app/login/login_panel.h"
#include "assets/audio_manager.h"
#include "core/register_components.h"
#include "features/battle/result_screens.h"
#include "features/campaign/campaign_screens.h"
#include "features/equipment/tp_equip.h"
#include "features/growth/tp_xinji.h"
#include "features/heroes/hero_join_widgets.h"
#include "features/heroes/hero_widgets_install.h"
#include "features/heroes/partner_hero_join.h"
#include "features/home/home_install.h"
#include "features/items/register_items.h"
#include "features/jewels/tp_jewel.h"
#include "features/shop/draw_card_one_panel.h"
#include "features/social/player_info_popup.h"
#include "features/team/register_team.h"
#include "gui/ui_root.h"
#include "script/register.h"
#include "ui/framework/ui_config.h"
#include "ui/widgets/widget_tweens.h"

namespace contenttest {

// Runs the registration function of each module in turn, from the gui, script and core ones
// through to the single features, and keeps no state or result of its own. It is inline because it
// is defined in a header: two test sources including it would otherwise clash at link time. A
// module with a new registration function gets its classes registered here only once a call to it
// is added.
inline void registerShippedComponents() {
    gui::registerComponents();
    script::registerScriptComponents();
    core::registerComponents();
    assets::registerAssetsComponents();
    ui::registerFrameworkComponents();
    ui::registerWidgetTweenComponents();
    app::registerLoginComponents();
    features::registerHeroesComponents();
    features::registerHeroJoinComponents();
    features::registerPartnerHeroJoin();
    features::registerCampaignComponents();
    ui::home::registerHomeComponents();
    features::registerItemsComponents();
    battle::registerResultComponents();
    // The team screens are spread over four calls: the growth, equipment and jewel views each have
    // their own function, called separately from the team's.
    features::registerTeamComponents();
    features::registerGrowthTeamViews();
    features::registerEquipmentTeamViews();
    features::registerJewelTeamViews();
    shop::registerDrawCardOnePanel();
    features::registerProfileComponents();
}

}  // namespace contenttest
