#include "main/install/client_install.h"

#include <mutex>

#ifdef VERMILION_DEBUG_TOOLS
#include "debug/debug_install.h"
#endif

#include "app/app_services.h"
#include "app/app_state.h"
#include "app/loading_tip_source.h"
#include "app/login/login_panel.h"
#include "app/login/server_list.h"
#include "app/main_component.h"
#include "app/platform_slots_install.h"
#include "app/role_base_install.h"
#include "assets/audio_manager.h"
#include "assets/effects/scene_effects.h"
#include "assets/loading/pools.h"
#include "config_loaders.h"
#include "core/register_components.h"
#include "engine/game_object.h"
#include "engine/input_script.h"
#include "net/net_busy.h"
#include "features/activities/welfare_gifts_install.h"
#include "features/activities/active_handlers.h"
#include "features/activities/gift_code_page.h"
#include "features/activities/activity_item_services.h"
#include "features/activities/activity_platform_install.h"
#include "features/activities/seven_day_info.h"
#include "features/battle/battle_presentation.h"
#include "features/battle/battle_view.h"
#include "features/battle/card_tables_install.h"
#include "features/battle/result_install.h"
#include "features/battle/result_screens.h"
#include "features/campaign/campaign_battle_services.h"
#include "features/campaign/campaign_item_entries.h"
#include "features/campaign/campaign_net.h"
#include "features/campaign/campaign_screens.h"
#include "features/campaign/campaign_services.h"
#include "features/campaign/pve_player_data.h"
#include "features/charge/player_energy_install.h"
#include "features/charge/register_charge.h"
#include "features/chat/broadcast_lanes.h"
#include "features/chat/chat_assets_hooks.h"
#include "features/chat/chat_handlers.h"
#include "features/activities/active_battle_popup.h"
#include "features/activities/award_popup.h"
#include "features/activities/active_battle_end.h"
#include "features/activities/notice_board_popup.h"
#include "features/activities/active_battle_panel.h"
#include "features/activities/award_gain_popups.h"
#include "features/activities/active_template_list.h"
#include "features/activities/cool_platform.h"
#include "features/activities/active_icon_checker.h"
#include "features/activities/active_tab_wnd.h"
#include "features/challenges/challenges_install.h"
#include "features/chat/chat_role_base.h"
#include "features/equipment/equip_resonate_popup.h"
#include "features/equipment/equipment_item_services.h"
#include "features/events/event_handlers.h"
#include "features/events/lucky_wheel_page.h"
#include "features/events/lucky_cat_panel.h"
#include "features/events/christmas_panel.h"
#include "features/events/kitchen_page.h"
#include "features/events/exchange_shop_page.h"
#include "features/events/rank_active_page.h"
#include "features/events/cornucopia_page.h"
#include "features/events/consume_page.h"
#include "features/events/festival_light_page.h"
#include "features/events/lantern_widgets.h"
#include "features/equipment/equipment_net.h"
#include "features/equipment/tp_equip.h"
#include "features/growth/growth_net.h"
#include "features/growth/growth_screens.h"
#include "features/growth/level_up_result.h"
#include "features/growth/qinpu_data.h"
#include "features/growth/tp_xinji.h"
#include "features/guide/guide_records.h"
#include "features/guide/guide_view.h"
#include "features/guide/story_screens.h"
#include "main/install/guide_slots.h"
#include "features/guild/guild_services.h"
#include "features/guildmatch/match_handlers.h"
#include "features/heroes/hero_handlers.h"
#include "features/heroes/hero_join_widgets.h"
#include "features/heroes/hero_widgets_install.h"
#include "features/heroes/partner_hero_join.h"
#include "features/home/dot_calls.h"
#include "features/home/feature_dot_hooks.h"
#include "features/home/home_install.h"
#include "features/home/home_item_services.h"
#include "features/home/home_least_forms.h"
#include "features/home/module_entries_install.h"
#include "features/home/red_dot_manager.h"
#include "features/items/combined_card_maker.h"
#include "features/items/item_handlers.h"
#include "features/items/item_tips.h"
#include "features/items/register_items.h"
#include "features/items/scene_item_cards.h"
#include "features/jewels/tp_jewel.h"
#include "features/palace/palace_handlers.h"
#include "features/palace/palace_services.h"
#include "features/palace/register_palace.h"
#include "features/pvp/arena/pvp_services.h"
#include "features/pvp/register_pvp.h"
#include "features/jewels/jewel_compose_popup.h"
#include "features/jewels/jewel_net.h"
#include "features/shop/draw_card_one_panel.h"
#include "features/shop/shop_install.h"
#include "features/social/social_install.h"
#include "features/tasks/task_list.h"
#include "features/tasks/award_list_pages.h"
#include "features/events/event_requests.h"
#include "features/team/register_team.h"
#include "features/team/team_handlers.h"
#include "features/wardrobe/pet_detail_popup.h"
#include "features/wardrobe/wardrobe_install.h"
#include "features/wardrobe/pets.h"
#include "gui/ui_root.h"
#include "platform/desktop_android_side.h"
#include "platform/plat_form_interface.h"
#include "platform/platform_services.h"
#include "script/register.h"
#include "ui/framework/net_install.h"
#include "ui/framework/panel_busy.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/ui_config.h"
#include "ui/framework/ui_root_factory.h"
#include "ui/widgets/ui_effect_config.h"
#include "ui/widgets/widget_tweens.h"

namespace client {

void registerClientComponents() {
    gui::registerComponents();
#ifdef VERMILION_DEBUG_TOOLS
    debug::registerDebugComponents();
#endif
    script::registerScriptComponents();
    core::registerComponents();
    assets::registerAssetsComponents();
    ui::registerFrameworkComponents();
    ui::registerWidgetTweenComponents();
    app::registerLoginComponents();
    features::heroes::registerHeroesComponents();
    features::heroes::registerHeroJoinComponents();
    features::heroes::registerPartnerHeroJoin();
    features::social::registerSocialComponents();
    features::heroes::installHeroCardServices();
    features::shop::registerShopComponents();
    features::items::registerItemsComponents();
    features::campaign::registerCampaignComponents();
    features::guide::registerGuideComponents();
    features::guide::registerStoryComponents();
    features::battle::registerResultComponents();
    features::home::registerHomeComponents();
    features::team::registerTeamComponents();
    features::growth::registerGrowthTeamViews();
    features::growth::registerGrowthScreens();
    features::equipment::registerEquipmentTeamViews();
    features::equipment::registerResonateRows();
    features::jewels::registerJewelTeamViews();
    features::jewels::registerJewelScreens();
    features::guild::registerGuildComponents();
    features::guildmatch::registerGuildMatchComponents();
    features::palace::registerPalaceComponents();
    features::chat::registerChatComponents();
    features::wardrobe::registerWardrobeComponents();
    features::pvp::registerPvpComponents();
    features::challenges::registerChallengesComponents();
    features::activities::registerActiveBattleHub();
    features::activities::registerAwardHub();
    features::activities::registerGiftCodePage();
    features::events::registerLuckyWheelPage();
    features::events::registerLuckyCatPanel();
    features::events::registerChristmasPanel();
    features::events::registerKitchenPage();
    features::events::registerExchangeShopPage();
    features::events::registerRankActivePage();
    features::events::registerCornucopiaPage();
    features::events::registerConsumePage();
    features::events::registerFestivalLightPage();
    features::events::registerLanternWidgets();
    features::activities::registerNoticeBoardPopup();
    features::activities::registerActiveBattlePanel();
    features::activities::registerAwardGainPopups();
    features::activities::registerActiveTemplateList();
    features::activities::registerCoolPlatformComponents();
    features::activities::installActiveIconChecker();
    features::activities::registerWelfareGiftComponents();
    features::activities::registerActiveTabWnd();
    features::charge::registerChargeComponents();
}

namespace {

// The award list page's activities and their requests: the open box (its award index), the
// time-limited consume, the recruit reward (by its currency kind) and the lucky cat's list.
void installAwardListRequests() {
    namespace er = features::events::event_request;
    features::tasks::AwardListServices& s = features::tasks::awardListServices();
    s.enter = [](int32_t awardId) {
        switch (awardId) {
            case 7: return er::OpenBoxEnter();
            case 13: return er::LucklyCatActiveInfoReq();
            case 15: return er::LimitConsumeEnter();
            case 16: return er::RecruitRewardEnter();
            default: return false;
        }
    };
    s.take = [](int32_t awardId, const module_active::PBAwardItem& award) {
        switch (awardId) {
            case 7: return er::OpenBoxGetAward(award.award_id());
            case 13: return er::LucklyCatActiveTake(award.award_id());
            case 15: return er::LimitConsumeGetAward(award.award_id());
            case 16: return er::RecruitRewardTake(award.award_id(), award.condition_type());
            default: return false;
        }
    };
    s.halfSoulEnter = [] { return er::HalfSoulExchangeEnter(); };
    s.halfSoulExchange = [](int32_t goodsId) { return er::HalfSoulExchange(goodsId); };
}

}  // namespace

void installClient(engine::World& world, ClientObservers observers) {
    (void)world;
#ifdef VERMILION_DEBUG_TOOLS
    // The testers' console, opened when the server switches debugging on.
    debug::installDebugTools();
#endif
    // The shared helpers' look-ups: UI effects from the widgets' table, voice lines and talk
    // sounds from the audio manager.
    ui::installUIEffectUrl();
    assets::AudioManager::installGameCommonServices();
    // Heroes: replies, and the bond rows' small card and equipment bond texts.
    features::heroes::installHeroHandlers();
    features::heroes::installHeroJoinServices();
    features::team::installTeamJoinTexts();
    // Team: the bond notice.
    features::team::installTeamHandlers();
    // Guild: its cache, replies and shop entry; the tournaments after it, which fill its entries.
    features::guild::installGuild();
    features::guildmatch::installGuildMatch();
    // Palace: its replies, its battle end and the model's release at logout.
    features::palace::installPalace();
    features::palace::palaceServices().calcPalaceShiqinDotStatus = [] {
        features::home::dots::afterShiqinAward();
    };
    // Challenge modes: the exam's replies and entry, and the modes' battle ends.
    features::challenges::installChallenges();
    // PvP: the arena's replies and battle end, and the hub's counts and the own row's month
    // card from the home.
    features::pvp::installPvp();
    // Charge and VIP: the charge page and its payment, the VIP page and its notices, the item
    // screens' entries and the HUD's month-card mark.
    features::charge::installCharge();
    features::home::monthCardUsed() = [] { return features::charge::monthCardUsed(); };
    // The award hub's list and half-soul pages ask through the events' requests.
    installAwardListRequests();
    features::pvp::pvpServices().monthCardActive = [] {
        const auto& used = features::home::monthCardUsed();
        return used && used();
    };
    features::pvp::pvpServices().pvpDotStatus = [](int type) {
        return features::home::RedDotManager::Instance().pvpDotStatus(type);
    };
    // The roster's obtain animation after a soul combine, and the smithy's hero melting.
    features::shop::installPartnerPopupServices();
    // Shop and card draw: the goods and draw replies, the draw state's logout clearing, the
    // item screens' and the battle end's goods request, and the home menu's free-draw tag.
    features::shop::installShop();
    // Items: the bag's replies; one card maker makes hero and item cards.
    features::items::installItemHandlers();
    features::items::installCombinedCardMaker();
    features::items::installItemTips();
    // Equipment: its replies (the wear reply moves the equipment team).
    features::equipment::installEquipmentHandlers();
    // Jewels and keepsakes: their replies (the keepsake wear reply moves the equipment team) and
    // the jewel shop entry.
    features::jewels::installJewels();
    // Growth: the level-up, training and evolution replies.
    features::growth::installGrowthHandlers();
    // The gained-items popup's and the result screens' level-up result.
    features::growth::installLevelUpCheck();
    // The pet evolution's result popup, which the growth screens own.
    features::growth::installPetEvolutionResult();
    features::growth::installGrowthTeamServices();
    features::chat::installBroadcastLanes();
    // Chat: its store, replies, red packets and broadcasts.
    features::chat::installChat();
    app::installLoadingTipSource();
    // Campaign: its replies (the world information among them) and services.
    features::campaign::installCampaignHandlers();
    features::campaign::installPveHandlers();
    features::campaign::installCampaignServices();
    // The battle engine's inputs, the presentation, and the result screens' ways into the
    // campaign and the home.
    features::battle::installBattleEnvironment();
    features::battle::installBattlePresentation();
    features::battle::installBattleAudio();
    features::campaign::installCampaignResultServices();
    features::campaign::installCampaignBattleEnd(std::move(observers.campaignBattleEnd));
    // The home: dots and bag counts from the features; the campaign answers the world
    // information itself; the HUD hidden for a battle.
    features::home::installFeatureDotHooks();
    features::home::installHome({.worldInfoLeastForm = false,
                                 .wearEquipReplyLeastForm = false,
                                 .wearKeepsakeReplyLeastForm = false});
    features::home::installHomeBattleServices();
    // The item screens' ways into the campaign (a battle's information, which battles are
    // open) and the home's currency cells on the bag screen.
    features::campaign::installCampaignItemEntries();
    features::home::installHomeItemServices();
    // The caches the role base fills at login, each in its owner, and the stamina offer's ways
    // into the bag and the VIP purchase.
    app::installAppSlots();
    features::growth::installQinpuData();
    features::activities::installSevenDayInfo();
    // Activities: the lists, the module switches and the activity-battle replies; tasks after.
    features::activities::installActiveHandlers();
    // Holiday and operation events: their replies, entries and the lucky cat's offer.
    features::events::installEventHandlers();
    features::activities::installActiveBattleEndRoutes();
    features::activities::installWelfareGiftHandlers();
    features::tasks::installTaskList();
    features::wardrobe::installWardrobe();
    // The battle's adviser bars follow the pets' unlock level.
    features::battle::BattleView::Instance().hooks.petUnlocked = [] {
        return features::wardrobe::petUnlocked();
    };
    features::chat::installChatRoleBase();
    features::guide::installGuideRecords();
    installGuideSlots();
    features::charge::installPlayerEnergySlots();
    // Built parts the player reaches through their owners: the alert and toast layers, the
    // platform's role records, switches and notification times, the assets layer's settings,
    // the battle's card tables, result sounds and campaign follow-ups, the home's module entries
    // and the scene's item cards.
    ui::installFrameworkNetServices();
    app::installPlatformSlots();
    features::activities::installActivityPlatformSlots();
    features::activities::installActivityItemServices();
    features::equipment::installEquipmentItemServices();
    features::chat::installFeatureAssetsHooks();
    // Social: the mail, friend and title replies, and the player-settings reply.
    features::social::installSocial();
    features::battle::installCardTables();
    features::battle::installResultServices();
    features::campaign::installCampaignBattleServices();
    features::home::installModuleEntries();
    features::items::installSceneItemCards();
    // The start-up component's ways to the UI framework and to every module's table loaders.
    app::installLoginPanelSlot();
    app::AppServices& services = app::appServices();
    services.makeUiRoot = [] { return ui::makeUiRoot(); };
    services.registerConfigLoaders = provideAllConfigLoaders;
    services.updatePanels = [](double delta) { ui::PanelManager::Instance().Update(delta); };
}

app::Main* startClient() {
    std::shared_ptr<platform::DesktopAndroidSide> side = platform::DesktopAndroidSide::install();
    // A script's "account" line chooses the user the SDK stand-in logs in as; it answers the
    // login with it, so the line must come before the login.
    std::weak_ptr<platform::DesktopAndroidSide> weak = side;
    engine::InputScriptRunner::setAccountFunction([weak](const std::string& name) {
        if (auto standIn = weak.lock()) standIn->set("sdk.login.userId", name);
    });
    platform::installPlatformBridge();
    // A script's "waitidle" also waits for the game server's answers, for the panel manager's
    // timed actions and scene changes, for rows still made a few a frame, for a login under way
    // and for the server list's load.
    static std::once_flag probes;
    std::call_once(probes, [] {
        net::addNetBusyProbe().release();
        ui::addPanelBusyProbe().release();
        assets::addAsyncInstantiateBusyProbe().release();
        engine::InputScriptRunner::addBusyProbe([](engine::GameObject&) -> std::string {
            if (app::appState().g_isLogin == app::EMLoginStatus::Logining) return "the login is under way";
            // The login screen's server button opens the list only once it has loaded, and the
            // list loads once the platform login answers: a tap before that opens nothing.
            platform::PlatFormInterface* facade = platform::PlatFormInterface::existing();
            if (facade && facade->getUser()._pfstatus == platform::PlatformUser::pf_connecting) {
                return "the platform login is under way";
            }
            if (app::ServerListLoader::status == app::ServerListLoader::em_loading) {
                return "the server list is loading";
            }
            return {};
        }).release();
    });
    // The scene set-up's effect manager, on an object of its own that outlives every scene: the
    // battle, the result popups and the campaign screens show their scene effects through it.
    engine::GameObject* effects = engine::GameObject::create("EffectManager");
    engine::dontDestroyOnLoad(effects);
    effects->addComponent<assets::EffectManager>();
    engine::GameObject* first = engine::GameObject::create("Main");
    return first->addComponent<app::Main>();
}

}  // namespace client
