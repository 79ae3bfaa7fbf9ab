/*
 * Connects the home screens to the rest of the program in separate steps: component types by name,
 * the session's slots and reply handlers, and the callbacks that battle and the panel manager use
 * to reach the HUD and the advice. The functions keep no state of their own; they store callables
 * in other modules' services. Those callables look up the player data, the HUD or the advice
 * checker when they run, so they follow whatever exists at that moment.
 */
#include "features/activities/online_gift.h"
#include "features/home/home_install.h"

#include "features/activities/matrix_list.h"

#include "app/battle_hand_over.h"
#include "app/player_data.h"
#include "assets/scenes/menu_3d.h"
#include "engine/component_types.h"
#include "features/battle/result_screens.h"
#include "features/equipment/equip_team.h"
#include "features/home/advice_checker.h"
#include "features/home/base_ui_panel.h"
#include "features/home/campaign_money_bar_install.h"
#include "features/home/dot_calls.h"
#include "features/home/home_least_forms.h"
#include "features/home/main_menu_panel.h"
#include "features/home/menu_top_icons.h"
#include "features/home/money_cells.h"
#include "features/home/red_dot_manager.h"
#include "features/home/scene_cards_install.h"
#include "features/tasks/task_icon.h"
#include "ui/framework/panel_manager.h"

namespace features::home {

void registerHomeComponents() {
    engine::ComponentTypes::add<BaseUIPanel>("BaseUIPanel");
    engine::ComponentTypes::add<BaseUIBottomButton>("BaseUIBottomButton");
    engine::ComponentTypes::add<BaseTopPopup>("BaseTopPopup");
    engine::ComponentTypes::add<RedDotButtonBase>("RedDotButtonBase");
    engine::ComponentTypes::add<MainMenuPanel>("MainMenuPanel");
    engine::ComponentTypes::add<MoneyCell>("MoneyCell");
    engine::ComponentTypes::add<NewMoneyBar>("NewMoneyBar");
    engine::ComponentTypes::add<NumericalValueBar>("NumericalValueBar");
    engine::ComponentTypes::add<MenuTopIcons>("MenuTopIcons");
    engine::ComponentTypes::add<features::activities::SevenDayMainIcon>("SevenDayMainIcon");
    engine::ComponentTypes::add<MenuBottomIcons>("MenuBottomIcons");
    features::tasks::registerTaskComponents();
    // The top icons carry the online gift's countdown.
    features::activities::registerOnlineGiftComponents();
}

void installHome(HomeInstallOptions options) {
    assets::Menu3D::Sources& menu = assets::Menu3D::sources();
    menu.hasUnreadMail = [] { return app::PlayerData::Instance().mUnreadMail > 0; };
    // The first call fetches the slot and the second runs the function in it, so an answer
    // assigned after this line is still used.
    menu.isGuiding = [] { return isGuiding()(); };
    dots::installSessionDotSlots();
    features::equipment::installEquipTeam();
    installSceneCards();
    if (options.worldInfoLeastForm) installWorldInfoLeastForm();
    installCampaignMoneyBar();
    if (options.wearEquipReplyLeastForm) installWearEquipReplyLeastForm();
    if (options.wearKeepsakeReplyLeastForm) installWearKeepsakeReplyLeastForm();
}

}  // namespace features::home

namespace features::home {

namespace {
void setHudState(bool shown) {
    // With no HUD alive the request is dropped and not remembered for a HUD created later.
    if (BaseUIPanel* hud = BaseUIPanel::Instance()) hud->SetAllState(shown);
}
}  // namespace

void installHomeBattleServices() {
    app::battleServices().setBaseUiState = setHudState;
    ui::PanelManager& panels = ui::PanelManager::Instance();
    // The current hooks are read, one is changed and the set is written back; starting from an
    // empty set would wipe hooks that others had installed.
    ui::PanelManagerHooks hooks = panels.hooks();
    hooks.hudSetAllState = setHudState;
    panels.setHooks(std::move(hooks));
    // The advice values are handed over as plain integers in the checker's order, so this
    // interface does not expose the checker's own type.
    battle::resultServices().advices = [] {
        std::vector<int32_t> kinds;
        for (auto advice : AdviceChecker::Instance().GetAdvices()) {
            kinds.push_back(static_cast<int32_t>(advice));
        }
        return kinds;
    };
}

}  // namespace features::home
