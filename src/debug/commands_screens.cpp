// Commands that open screens with chosen parameters, show alerts, toasts and banners, or feed
// screens with fabricated server records.
#include <fmt/format.h>

#include <functional>
#include <memory>

#include "app/hero_data/hero_sort_type.h"
#include "app/hero_data/hero_team.h"
#include "app/login/login_panel.h"
#include "app/main_component.h"
#include "app/player_data.h"
#include "config/proto_manager.h"
#include "core/language_util.h"
#include "debug/command_helpers.h"
#include "debug/fabricated.h"
#include "engine/log.h"
#include "features/activities/active_display.h"
#include "features/battle/fight_data.h"
#include "features/campaign/pve_screens.h"
#include "features/charge/vip_buy_info_popup.h"
#include "features/chat/broadcast_config.h"
#include "features/chat/broadcast_lanes.h"
#include "features/equipment/equip_change_popup.h"
#include "features/guide/story_config.h"
#include "features/heroes/hero_sort_popup.h"
#include "features/home/jump_to_module.h"
#include "features/pvp/gsa/gsa_manager.h"
#include "features/tasks/task_popup.h"
#include "config/db_configs.pb.h"
#include "ui/framework/dialogs/alert_data.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/platform_ui/wp8_user_login_popup.h"
#include "ui/widgets/game_string_enricher.h"

namespace debug::commands {

namespace {

// Gives the enumerator's name for the log line of the "sorttest" callback. The switch has no
// default, which lets a compiler with switch warnings point at an enumerator added later without a
// name.
const char* sortTypeName(app::hero_data::HeroSortType type) {
    using T = app::hero_data::HeroSortType;
    switch (type) {
        case T::None: return "None";
        case T::Default: return "Default";
        case T::Cost: return "Cost";
        case T::Protect: return "Protect";
        case T::Level: return "Level";
        case T::Attack: return "Attack";
        case T::Defence: return "Defence";
        case T::HP: return "HP";
        case T::Upgrade: return "Upgrade";
        case T::TimeGot: return "TimeGot";
        case T::Aptitude: return "Aptitude";
    }
    // Reached by a value that matches no enumerator, which a cast from a plain number can produce.
    return "?";
}

// Built like sortTypeName: every listed order returns from the switch, and "?" is left for values
// outside the list.
const char* sortOrderName(app::hero_data::HeroSortOrder order) {
    switch (order) {
        case app::hero_data::HeroSortOrder::None:
            return "None";
        case app::hero_data::HeroSortOrder::Increase:
            return "Increase";
        case app::hero_data::HeroSortOrder::Decrease:
            return "Decrease";
    }
    return "?";
}

int teamHeroes() {
    // A player without a team counts as 0 heroes, so drops can be fabricated before a team exists.
    const app::PlayerData& player = app::PlayerData::Instance();
    return player.heroTeam ? player.heroTeam->heros() : 0;
}

// A pass-battle drop as a won battle without own losses leaves it.
std::shared_ptr<module_battle::PBMsgPassBattleDrop> passBattleDrop() {
    auto drop = makePassBattleDrop(teamHeroes(), defaultDraw());
    // A side effect on the shared FightData: each call writes the result again, so a "battlesweep"
    // of 3 sets it three times with the same values. It stays set after the command ends.
    features::battle::FightData::Instance().SetStar(true, 0, 0);
    return drop;
}

// Fails the command when the template loader is missing, so bannerTemplates can use the result
// unchecked.
std::shared_ptr<features::chat::BroadcastConfig> broadcastTable() {
    auto table = config::ProtoManager::Instance().getProto<features::chat::BroadcastConfig>();
    if (!table) throw CommandError("no banner template table");
    return table;
}

// Shows the text without a delay argument. The two-argument "broadcast" calls the panel manager
// itself because it passes a delay.
void showBanner(const std::string& text) { ui::PanelManager::Instance().ShowBroadcast(text); }

// Shows one template, or all of them for the id "0". The id is compared as text, so only exactly
// "0" selects the whole table; anything else is parsed as a key and must have a record.
void bannerTemplates(const std::string& id) {
    // Built once and used for every template, so all banners of one run are filled from the same
    // sample data.
    const ui::GameStringEnricher::CommonData sample = bannerSample();
    auto table = broadcastTable();
    if (id == "0") {
        // Through the loader's cached whole read, so the game's own lookups keep working.
        for (const auto& record : table->getAllRecords()) {
            const std::string text = ui::GameStringEnricher::EnrichString(record->content(), sample);
            // The id is logged beside the text because many banners follow each other here; the
            // branch for a single id logs the text alone.
            engine::Log::info(fmt::format("{}---{}", record->id(), text));
            showBanner(text);
        }
        // Without this return, "0" would go on to be parsed and looked up as an ordinary key.
        return;
    }
    const int32_t key = DebugCommands::parseInt(id);
    auto record = table->getRecord(key);
    if (!record) throw CommandError(fmt::format("no banner template {}", key));
    const std::string text = ui::GameStringEnricher::EnrichString(record->content(), sample);
    engine::Log::info(text);
    showBanner(text);
}

// Only raises the alert. The logout itself sits in the OK handler, so nothing is cleared until
// that handler runs.
void relogin() {
    auto alert = std::make_shared<ui::AlertData>("111", "1111", false);
    alert->alertMode = ui::AlertData::AlertMode::none;
    alert->setOKHandler<int>(
        [](int) {
            // The player's data is cleared before the login panel is requested, so the change of
            // panel starts from the logged-out state.
            app::Main::ClearDataByLogout();
            app::LoginPanel::ChangeLoginPanel(app::LoginPanel::EMLoginFrom::Common);
        },
        0);
    ui::PanelManager::Instance().ShowAlert(alert);
}

// The argument is a language key, not the text to show: LanguageUtil::Get turns it into the
// alert's message.
void alertWithRandomLabel(const std::string& key) {
    auto alert = std::make_shared<ui::AlertData>("", core::LanguageUtil::Get(key), true);
    const bool common = defaultDraw()(0, 2) == 1;  // even odds between the two labels
    // Both labels are language keys as well and go through the same lookup. A draw of 1 picks
    // Common_OK, any other value the second key.
    alert->labelOK = core::LanguageUtil::Get(common ? "Common_OK" : "BattleInfo_EnemyLabel");
    ui::PanelManager::Instance().ShowAlert(alert);
}

}  // namespace

// Adds the screen rows to out. Most handlers fill a Bundle with named values and then open a panel
// by its path. Names and paths are plain strings, so the compiler does not notice when one no
// longer matches what the panel reads; change both sides together.
void appendScreenCommands(std::vector<Command>& out) {
    const std::vector<Command> rows = {
        plain("gsa", 0, [] { features::pvp::GSAUICommon::EnterGsa(); }),
        {"stest", 1,
         [](const Args& a) {
             const int32_t id = DebugCommands::parseInt(a[0]);
             auto table = config::ProtoManager::Instance().getProto<features::guide::StoryConfig>();
             // A missing story table and an unknown id both end as a null story, and so as the
             // same log line. That case is logged and returns normally, it does not fail the
             // command.
             auto story = table ? table->GetTalkById(id) : nullptr;
             if (!story) {
                 engine::Log::error(fmt::format("Can not find the TalkId : {}", id));
                 return;
             }
             core::BundlePtr bundle = core::Bundle::create();
             bundle->setValue("story", story);
             open("panels/NpcTalkPopup", bundle);
         }},
        {"tasks", 1,
         [](const Args& a) {
             // Only the exact text "d" selects the daily tab; any other argument, including a
             // mistyped one, opens the main tasks.
             const features::tasks::TaskLists::TabIndex tab =
                 a[0] == "d" ? features::tasks::TaskLists::DailyTask
                             : features::tasks::TaskLists::MainTask;
             features::tasks::TaskPopup::ShowPanel(intBundle("tabIndex", tab));
         }},
        {"sorttest", 1,
         [](const Args& a) {
             const int32_t cmd = DebugCommands::parseInt(a[0]);
             core::BundlePtr bundle = core::Bundle::create();
             // The delegate is stored through a shared_ptr and captures nothing, so the popup can
             // call it long after this handler has returned. It logs the chosen type and order.
             bundle->setValue(
                 "on_sort",
                 std::make_shared<features::heroes::HeroSortPopup::HeroSortDelegate>(
                     [](app::hero_data::HeroSortType type, app::hero_data::HeroSortOrder order) {
                         engine::Log::error(std::string(sortTypeName(type)) + ", " +
                                            sortOrderName(order));
                     }));
             // The typed number becomes the sort type the popup starts with, with no range check
             // here. The starting order is fixed to Decrease.
             bundle->setValue("sort_by", static_cast<app::hero_data::HeroSortType>(cmd));
             bundle->setValue("sort_order", app::hero_data::HeroSortOrder::Decrease);
             open("panels/HeroSortPopup", bundle);
         }},
        screen("pack", "panels/PackPopup"),
        {"gainProp", 1,
         [](const Args& a) {
             core::BundlePtr bundle = core::Bundle::create();
             bundle->setValue("props", makeGainProps(DebugCommands::parseInt(a[0]), defaultDraw()));
             open("panels/GainPropPopup", bundle);
         }},
        {"itemcollect", 2,
         [](const Args& a) {
             // intBundle creates the bundle with its first value and further values are added to
             // it; the two equipment commands below work the same way.
             core::BundlePtr bundle = intBundle("item_id", DebugCommands::parseInt(a[0]));
             bundle->setValue("max", DebugCommands::parseInt(a[1]));
             open("panels/ItemCollectPopup", bundle);
         }},
        screenWithInt("resonate", "panels/EquipResonatePopup", "heroPos", false),
        {"wearequip", 2,
         [](const Args& a) {
             // The hero's position is passed as "teamPos" here but as "heroPos" in "weartoken",
             // although both open the same popup. The two names are not interchangeable by typing.
             core::BundlePtr bundle = intBundle("teamPos", DebugCommands::parseInt(a[0]));
             bundle->setValue("index", DebugCommands::parseInt(a[1]));
             open("panels/EquipChangePopup", bundle);
         }},
        {"weartoken", 2,
         [](const Args& a) {
             core::BundlePtr bundle = intBundle("heroPos", DebugCommands::parseInt(a[0]));
             bundle->setValue("index", DebugCommands::parseInt(a[1]));
             // The enumerator is cast so that the bundle holds a plain int; without the cast the
             // stored value would have the enum's type.
             bundle->setValue("type", static_cast<int>(features::equipment::HeroBagType::Token));
             open("panels/EquipChangePopup", bundle);
         }},
        screen("jewel", "panels/JewelComposePopup"),
        plain("onJewel", 0, [] { open("panels/JewelResonatePopup", intBundle("teamPos", 1)); }),
        screen("xinji", "panels/XinjiPopup"),
        screen("face", "panels/FaceChangePopup"),
        screen("petdetail", "panels/PetDetailPopup"),
        screen("government", "panels/GovernmentPopup"),
        screen("gu", "panels/GovernmentUpPopup"),
        screen("plunder", "panels/PlunderPopup"),
        screen("plundertarget", "panels/PlunderTargetSelectPopup"),
        plain("guild", 0,
              [] {
                  // A guild member goes to the guild panel through changeTo, anyone else gets the
                  // search popup through open. "guildpanel" and "guildseek" reach the same two
                  // screens without this test.
                  if (features::campaign::InGuild())
                      changeTo("panels/guild/GuildPanel");
                  else
                      open("panels/guild/GuildSeekPopup");
              }),
        screen("guildseek", "panels/guild/GuildSeekPopup"),
        plain("guildpanel", 0, [] { changeTo("panels/guild/GuildPanel"); }),
        screen("guildmn", "panels/guild/GuildModifyNoticePopup"),
        screen("guildlog", "panels/guild/GuildLogPopup"),
        screen("mail", "panels/MailPopup"),
        screen("onmail", "panels/MailPopup"),
        screen("service", "panels/EServicePopup"),
        plain("newstage", 0,
              [] {
                  core::BundlePtr bundle = core::Bundle::create();
                  bundle->setValue("star_award", false);
                  // An empty function stands in for the back action, so the popup receives
                  // something callable that does nothing.
                  bundle->setValue("on_back", std::make_shared<std::function<void()>>([] {}));
                  open("panels/StageUnlockPopup", bundle);
              }),
        plain("battlewin", 0,
              [] {
                  core::BundlePtr bundle = core::Bundle::create();
                  bundle->setValue("drop", passBattleDrop());
                  open("panels/BattleWinPopup", bundle);
              }),
        {"battlesweep", 1,
         [](const Args& a) {
             const int32_t s = DebugCommands::parseInt(a[0]);
             std::vector<std::shared_ptr<module_battle::PBBattleDrop>> drops;
             // A count of 0 or less adds no drops, and the popup still opens with an empty list.
             for (int32_t i = 0; i < s; ++i) {
                 auto pass = passBattleDrop();
                 // This pointer addresses the battle_drop nested in pass but shares ownership of
                 // the whole message. A plain pointer to the nested part would dangle once pass
                 // goes out of scope at the end of the iteration; this way the message lives as
                 // long as its entry in drops.
                 drops.push_back(std::shared_ptr<module_battle::PBBattleDrop>(pass, pass->mutable_battle_drop()));
             }
             // The battle id is the same for every call; the argument only sets how many drops are
             // shown.
             core::BundlePtr bundle = intBundle("battle_id", 2011);
             bundle->setValue("drops", drops);
             open("panels/BattleSweepResultPopup", bundle);
         }},
        {"vipbuy", 1,
         [](const Args& a) {
             // The number typed goes into the fabricated record, and Show receives that record in
             // place of one from the server.
             features::charge::VipBuyInfoPopup::Show(
                 makeVipBuyInfo(DebugCommands::parseInt(a[0]), defaultDraw()));
         }},
        plain("wp8login", 0,
              [] {
                  core::BundlePtr bundle = core::Bundle::create();
                  // The type is spelled out because a lambda has a type of its own: deduced, the
                  // value would be stored as that closure and not as LoginFinish.
                  bundle->setValue<ui::WP8UserLoginPopup::LoginFinish>(
                      "on_finish", [](const std::string& userId, const std::string&) {
                          engine::Log::info("login wp8 finished   " + userId);
                      });
                  open(ui::WP8UserLoginPopup::kPath, bundle);
              }),
        {"jump", 1,
         [](const Args& a) {
             // The module name is passed on as typed, with an empty bundle, so a target that needs
             // parameters gets none from here.
             features::home::JumpToModuleClass::JumpTo(a[0], core::Bundle::create());
         }},
        plain("relogin", 0, relogin),
        {"alert", 1, [](const Args& a) { alertWithRandomLabel(a[0]); }},
        {"toast", 1,
         [](const Args& a) {
             ui::PanelManager::Instance().ShowToast(ui::ToastData::ToastShort(a[0]));
         }},
        {"broadcast", 1, [](const Args& a) { showBanner(a[0]); }},
        {"broadcast", 2,
         [](const Args& a) {
             // The delay is parsed first, so a bad number fails the command before a banner is
             // shown.
             const float delay = DebugCommands::parseFloat(a[1]);
             ui::PanelManager::Instance().ShowBroadcast(a[0], delay);
         }},
        {"gm_notice", 1,
         [](const Args& a) { features::chat::GMBroadcastManager::Instance().ShowBroadcast(a[0]); }},
        {"nm_notice", 1,
         [](const Args& a) { features::chat::BroadcastManager::Instance().ShowBroadcast(a[0]); }},
        {"broadcastid", 1, [](const Args& a) { bannerTemplates(a[0]); }},
        // The board's own load, then the board with the loaded cards.
        plain("activedisplay", 0,
              [] {
                  // The popup is opened inside the callback because its cards exist only once Load
                  // delivers them; the handler itself opens nothing.
                  features::activities::ActiveDisplayLoader::Load(
                      [](features::activities::ActiveDisplayDataPtr data) {
                          core::BundlePtr bundle = core::Bundle::create();
                          bundle->setValue("activeDisplayData", data);
                          open(features::activities::ActiveDisplayPopup::kPath, bundle);
                      });
              }),
    };
    // Appending keeps earlier rows in place. "broadcast" stands in the table twice, with 1 and
    // with 2 arguments, so the key alone does not identify a row.
    out.insert(out.end(), rows.begin(), rows.end());
}

}  // namespace debug::commands
