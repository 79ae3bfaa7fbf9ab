/*
 * Takes the session messages from the network manager, writes them into PlayerData and AppState,
 * and passes the news on through local messages and slots. One shared SessionReceive serves the
 * registered handlers. The role base reply ends the login wait first and then fills the player in
 * an order its steps rely on: hero package, teams, power, then the messages that make listeners
 * read the result. Later notices change parts of that state. The static objects at the end file
 * the slot struct for reset and declare its slots.
 */
#include "app/session_handlers.h"

#include <string>
#include <utility>

#include "app/app_state.h"
#include "app/fashion_data/fashion_manager.h"
#include "app/game_status.h"
#include "app/hero_data/layer_services.h"
#include "app/player_data.h"
#include "core/bundle.h"
#include "core/call_if_set.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "core/qm_time.h"
#include "core/slots.h"
#include "core/time_util.h"
#include "engine/log.h"
#include "net/event_steps.h"
#include "net/net_game_receive.h"
#include "net/net_manager.h"
#include "net/net_services.h"
#include "platform/local_notification_manager.h"
#include "platform/plat_form_interface.h"
#include "protocol/module_define.pb.h"

namespace app {

namespace {

constexpr int STARTCLIENT_STEP_CREATEROLE_COMPLETE = 24;
constexpr int STARTCLIENT_STEP_LOGINGAME_FINISH = 15;

// Tutorial triggers sent at login and on a level rise (values of the guide's trigger kinds).
constexpr int ENTER_GAME = 0;
// All of these go out in this order on a level rise, whatever the new level is. A jump from 10 to
// 12 sends the list once, not once for each level.
constexpr int kLevelTriggers[] = {
    1,    // REACH_LEVEL
    100,  // hero_to_team_index
    47,   // qingpu_avalible
    50,   // hero_support_avilabe
    31,   // diamond_chouka_available
    51,   // XINGWU_JINGLIAN
};

// A function-local static is built at the first call, so code that runs during static
// initialisation can reach the slots whatever the order of the source files.
RoleBaseServices& storage() {
    static RoleBaseServices services;
    return services;
}

// Calling an empty std::function throws, so the test is what makes an unfilled slot do nothing. It
// drops the result; slots that need a fallback or return a value are tested where they are used.
template <typename F, typename... Args>
void callSlot(const F& slot, Args&&... args) {
    if (slot) slot(std::forward<Args>(args)...);
}

void send(int32_t id, core::BundlePtr bundle = nullptr) {
    core::MsgManager::Instance().SendMsg(id, bundle);
}

// What the guide's trigger sender does: the trigger under "trigger", sent at once.
void sendTrigger(int trigger) {
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("trigger", trigger);
    send(core::MsgID::GUIDE_TRIGGER, bundle);
}

}  // namespace

RoleBaseServices& roleBaseServices() {
    return storage();
}

void resetRoleBaseServices() {
    // Assigning a fresh struct empties the slots in place: references from roleBaseServices() stay
    // valid, but the owners have to fill their slots again.
    storage() = RoleBaseServices{};
}

void installSessionHandlers() {
    net::NetGameReceive::installHandlers(net::ReplyOwner::App, [](net::NetManager& manager) {
        // The handlers live as long as the manager's table; they need nothing but the manager.
        auto receive = std::make_shared<SessionReceive>(manager);
        // Each lambda holds its own copy of the shared pointer, so the receiver goes away with the
        // last handler. The receiver itself keeps only a reference to the manager.
        manager.Register<module_core::PBMsgPlayerSessionIDNotify>(
            module_core::ID_PLAYER_SESSION_NOTIFY,
            [receive](protocol::MessageId id, auto m) { receive->OnSessionNotify(id, m); });
        manager.Register<module_core::PBMsgRoleBaseInfoRes>(
            module_core::ID_ROLE_BASE_RES,
            [receive](protocol::MessageId id, auto m) { receive->OnReceiveRoleBase(id, m); });
        manager.Register<module_core::PBMsgRoleNumericalValueNotify>(
            module_core::ID_PLAYER_NUMERICAL_NOTIFY, [receive](protocol::MessageId id, auto m) {
                receive->OnReceiveRoleNumericalNotify(id, m);
            });
        manager.Register<module_core::PBMsgNumericalRefreshNotify>(
            module_core::ID_S2C_NUMERICAL_REFRESH_NOTIFY,
            [receive](protocol::MessageId id, auto m) {
                receive->OnNumericalRefreshNotify(id, m);
            });
        manager.Register<module_core::PBMsgRoleLevelUpNotify>(
            module_core::ID_ROLE_LEVEL_UP_NOTIFY,
            [receive](protocol::MessageId id, auto m) { receive->OnLevelUpMotify(id, m); });
    });
}

// The session id and the message sequence come from the same notice and are stored together; a
// message that fails the null check changes neither.
void SessionReceive::OnSessionNotify(
    protocol::MessageId, std::shared_ptr<module_core::PBMsgPlayerSessionIDNotify> notify) {
    if (!net::NetGameReceive::DataNullChecker(notify)) return;
    m_manager.sessionId = notify->session_id();
    m_manager.setSequence(notify->msg_sequence());
}

void SessionReceive::OnReceiveRoleBase(protocol::MessageId,
                                       std::shared_ptr<module_core::PBMsgRoleBaseInfoRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    platform::PlatFormInterface& bridge = platform::PlatFormInterface::Instance();
    platform::LocalNotificationManager::Instance().ClearAllNotification();
    GameStatus::IsAppStoreShielding = bridge.isAppStoreShielding();
    // The login is over before any data is applied: handlers of the local messages below see
    // a logged-in state.
    appState().g_isLogin = EMLoginStatus::LoginOn;
    m_manager.DisableLoadingNet(net::NetManager::kLoginWaiter);
    // The answer has arrived, so the login timer is dropped by its name; left registered, it could
    // still run out on a player who is already in the game.
    core::QMTime::Unregister("LoginTimeOut");
    OnReceiveRoleBaseImp(*res);
    // Step 24 is reported only while roleInited is false, and it goes out before step 15, which is
    // reported for each role base. The step numbers therefore do not give the order of sending.
    if (!bridge.roleInited) {
        bridge.createRoleStatistic();
        bridge.actionStatistic(net::event_steps::EVENT_STARTCLIENT, 0,
                               STARTCLIENT_STEP_CREATEROLE_COMPLETE,
                               "Script_NetGameReceive_CREATEROLECOMPLETE");
    }
    bridge.enterGameStatistic();
    bridge.actionStatistic(net::event_steps::EVENT_STARTCLIENT, 0,
                           STARTCLIENT_STEP_LOGINGAME_FINISH,
                           "Script_NetGameReceive_ReceiveRoleBase");
    bridge.initGCM();
}

// Expects empty hero, soul and jewel packages, because it adds to them without clearing. Optional
// parts of the reply are tested with has_ calls; what happens to the old value when a part is
// absent differs from field to field.
void SessionReceive::OnReceiveRoleBaseImp(const module_core::PBMsgRoleBaseInfoRes& res) {
    const RoleBaseServices& slots = storage();
    AppState& state = appState();
    PlayerData& player = PlayerData::Instance();
    platform::PlatFormInterface& bridge = platform::PlatFormInterface::Instance();

    state.last_username = res.user_name();
    state.last_userId = res.user_id();
    player.roleName = res.rolename();
    player.roleId = res.roleid();
    player.createRoleTime = res.create_time();
    player.FriendNum = res.friend_num();
    player.Face_Version = res.face_version();
    player.heroPackageLimit = res.all_hero_info().hero_list().pack_limit();
    player.mUnreadMail = static_cast<unsigned int>(res.mail_count());
    // The clock is set before the slots below run, so those that work with times, such as the
    // seven-day event and the fashion countdown, start from the server's time.
    core::TimeUtil::init(res.server_time());
    // The team is not known yet, so a fashion id of 0 leaves the fashion at 0 here.
    player.setNumericalValue(res.numerical());
    engine::Log::info("receive role base !!!!!");

    player.maxHeroNum = 10;
    for (const module_hero::PBHero& hero : res.all_hero_info().hero_list().hero()) {
        // emplace leaves an existing entry alone and reports that through second. If heroes A and
        // B both claim position 3, A stays and B is only logged.
        if (!player.heroPackage.emplace(hero.pack_pos(), hero).second) {
            engine::Log::warningf("role base: hero pack position {} given twice; the first is kept",
                                  hero.pack_pos());
        }
    }

    // Cleared outside the test, so a reply without chat expressions leaves an empty list, not the
    // previous one.
    player.chatFaces.clear();
    if (res.has_chat_expression()) {
        for (int faceId : res.chat_expression().expression_list()) {
            // Without the slot each id counts as unknown. Unknown ids are logged and skipped while
            // the rest keep their order: ids 5, 6, 7 with no name for 6 give the names of 5 and 7.
            std::optional<std::string> name =
                slots.chatFaceName ? slots.chatFaceName(faceId) : std::nullopt;
            if (!name) {
                engine::Log::error("can not find this chat_face_id : " + std::to_string(faceId));
                continue;
            }
            player.chatFaces.push_back(*name);
        }
    }

    // Both teams are given the address of heroPackage, not a copy, so the loop above has to fill
    // it first. heroAtTeamIndex and the power calculation further down come after the teams for
    // the same reason.
    player.heroTeam = std::make_unique<app::hero_data::HeroTeam>(
        res.all_hero_info().hero_team_list(), &player.heroPackage);
    player.heroSupportTeam = std::make_unique<app::hero_data::HeroSupportTeam>(
        res.all_hero_info().support_team_list(), &player.heroPackage);
    // The equipment team's construction recomputes the power.
    if (slots.makeEquipTeam) {
        slots.makeEquipTeam(res.all_hero_info().hero_team_list());
    } else {
        player.calcRolePower();
    }

    // An absent advert id leaves AdvertData as it was.
    if (res.has_advert_id()) player.AdvertData = res.advert_id();
    // The limit is stored before fillBag runs, so a bag builder that reads it from the player sees
    // the new value.
    player.bagLimit = res.props_pack().player_pack_limit();
    callSlot(slots.fillBag, res);

    for (const module_props::PBPropsGrid2& grid : res.all_hero_info().soul_list().soul()) {
        player.soulPackage.emplace(grid.pos(), grid);
    }
    callSlot(slots.setGuqinData, res);
    for (const module_props::PBPropsGrid2& grid : res.all_hero_info().jewel_list().jewel()) {
        player.jewelPackage.emplace(grid.pos(), grid);
    }

    // Compares the status kept from before this reply with the new one, so it must stay above the
    // assignment that overwrites it. Old status in battle and new status 0 means the fight ended
    // in the meantime, and the player is told; 0 followed by 0 shows nothing.
    if (player.multiPveRoomStatus == module_define::E_ROOM_STATUS_IN_BATTE &&
        res.bitch_room_status() == 0) {
        net::AlertRequest alert;
        alert.content = core::LanguageUtil::Get("Pve_Pass_All_FightEnd");
        core::callIfSet(net::netServices().showAlert, std::move(alert));
    }
    player.multiPveRoomStatus = res.bitch_room_status();

    if (res.has_fashion()) {
        // assign replaces the whole list, then the default dress of the hero at team index 0 is
        // added at its end with a valid_time of 0. Two fashions in the reply become three entries.
        // With no such hero, or a default id of 0, nothing is added.
        player.fashionList.assign(res.fashion().fashion_info().begin(),
                                  res.fashion().fashion_info().end());
        if (const module_hero::PBHero* lead = player.heroAtTeamIndex(0)) {
            const int dress = app::fashion_data::FashionManager::GetPlayerDefaultFashionId(
                lead->base_info().hero_id());
            if (dress != 0) {
                module_fashion::PBFashionInfo info;
                info.set_fashion_id(dress);
                info.set_valid_time(0);
                player.fashionList.push_back(info);
            }
        }
    }

    platform::PlatformUser& user = bridge.getUser();
    user.uname = res.user_name();
    user.uid = std::to_string(res.user_id());
    // An absent client_data becomes an empty message, so clientData is never null after this and
    // can be dereferenced for the two record slots.
    player.clientData = res.has_client_data()
                            ? std::make_shared<module_core::PBRoleClientData>(res.client_data())
                            : std::make_shared<module_core::PBRoleClientData>();
    callSlot(slots.initStoryRecord, *player.clientData);
    callSlot(slots.initGuideRecord, *player.clientData);
    bridge.setServerId(res.erating_id());
    user.uname = res.user_name();

    // Sent only after the heroes, teams, bag and user data are in place, since listeners may read
    // them at once. The seven-day data, task list, pets and fallback fashion id are set further
    // down, so listeners of these messages cannot count on them.
    for (int32_t id : {core::MsgID::MAIL_REFRESH_TAG, core::MsgID::UPDATE_ROLE_BASE_INFO,
                       core::MsgID::UPDATE_HERO_LIST, core::MsgID::UPDATE_HERO_TEAM,
                       core::MsgID::LOCALPHOTO_CHANGE, core::MsgID::EQUIP_TEAM_REFRESH,
                       core::MsgID::SGLY_RED_DOT}) {
        send(id);
    }

    callSlot(slots.setSevenDay, res.login_day(), res.seven_remain_time(), res.seven_begin_time(),
             res.seven_end_time());
    if (res.has_task_list()) callSlot(slots.refreshTaskList, res);
    // Goes out even when the reply has no task list; when it has one, the list is refreshed first.
    send(core::MsgID::TASK_ICON_REFRESH);
    callSlot(slots.makePets, res);
    // The guide record was handed over above, so the guide can judge this trigger against the
    // player's stored progress.
    sendTrigger(ENTER_GAME);
    callSlot(slots.refreshLoginDots);
    callSlot(slots.updateResonance);
    bridge.loginHasRespond = true;
    callSlot(slots.showChatMini, std::string("chat_init"));
    // Only the value 1 turns a switch on; any other number counts as off.
    callSlot(slots.setSwitchData, res.is_show_vip_lvl() == 1, res.is_show_title() == 1);

    // Replaces the 0 that setNumericalValue may have left, now that the team is known. With no
    // hero at team index 0 the id stays 0, and the countdown slot is called all the same.
    if (player.fashionId == 0) {
        const module_hero::PBHero* lead = player.heroAtTeamIndex(0);
        if (lead) {
            player.fashionId = app::fashion_data::FashionManager::GetPlayerDefaultFashionId(
                lead->base_info().hero_id());
        }
    }
    callSlot(slots.createFashionTime);
}

void SessionReceive::OnReceiveRoleNumericalNotify(
    protocol::MessageId, std::shared_ptr<module_core::PBMsgRoleNumericalValueNotify> notify) {
    if (!net::NetGameReceive::DataNullChecker(notify)) return;
    PlayerData& player = PlayerData::Instance();
    const int newLevel = notify->numerical().level();
    // Must be read before setNumericalValue stores the new level, or the comparison below would
    // find no rise. Going from 9 to 10 sends the triggers; 10 to 10 or a lower level only
    // refreshes the values and dots.
    const int oldLevel = player.level;
    player.setNumericalValue(notify->numerical());
    player.calcRolePower();
    send(core::MsgID::UPDATE_ROLE_BASE_INFO);
    send(core::MsgID::SGLY_RED_DOT);
    if (oldLevel < newLevel) {
        for (int trigger : kLevelTriggers) sendTrigger(trigger);
        send(core::MsgID::NEW_HAND_GIFT_REFRESH);
        platform::PlatFormInterface::Instance().UpdateLevelStaticstic();
    }
    // Tells guild listeners only when this notice actually carries guild data.
    if (notify->numerical().has_guild()) send(core::MsgID::GUILD_BASE_NOTIFY);
    callSlot(storage().refreshNumericalDots);
}

// The content of the notice is not read: its arrival alone prompts the request for the stamina
// times.
void SessionReceive::OnNumericalRefreshNotify(
    protocol::MessageId, std::shared_ptr<module_core::PBMsgNumericalRefreshNotify> notify) {
    if (!net::NetGameReceive::DataNullChecker(notify)) return;
    PlayerEnergyRefreshTime();
}

// Stores a copy of the notice before sending, so listeners can read levelUpData. The player's
// level is not changed here; the numerical notice does that and sends the level triggers.
void SessionReceive::OnLevelUpMotify(protocol::MessageId,
                                     std::shared_ptr<module_core::PBMsgRoleLevelUpNotify> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    PlayerData& player = PlayerData::Instance();
    player.isLevelUp = true;
    player.levelUpData = *res;
    send(core::MsgID::ROLE_LEVELUP_UPDATE);
    send(core::MsgID::ACTIVE_WELFARE);
}

bool PlayerEnergyRefreshTime() {
    return net::NetManager::Instance().SendPbNetMessage(
        module_core::ID_PLAYER_REFRESH_TIME_REQ, module_core::PBMsgPlayerEnergyRefreshTimeReq{});
}

namespace {
// The static is only a reference bound at the first call. The number itself is held by
// app::services() under this key, which ties it to the layer's other state.
int& askedRoleInfo() {
    static int& role = app::services().own<int>("app::askedRoleInfo");
    return role;
}
}  // namespace

// Reads and clears in one step, so one request can be taken once: after asking for role 77 the
// first call gives 77 and the next gives 0.
int takeAskedRoleInfo() {
    const int role = askedRoleInfo();
    askedRoleInfo() = 0;
    return role;
}

// The id is noted before the request goes out, so it is in place when the answer comes. Only the
// latest request is remembered: asking for 5 and then 8 leaves 8.
bool onRoleInfo(int /*type*/, int roleId) {
    askedRoleInfo() = roleId;
    module_core::PBMsgHeroDetailInfoReq request;
    request.set_role_id(roleId);
    return net::NetManager::Instance().SendPbNetMessage(module_core::ID_C2S_HERO_DETIAL_INFO_REQ,
                                                        request);
}

}  // namespace app

// Back to its defaults with the rest of the layer (app::services().reset()).
namespace {
// Runs during static initialisation; the bool exists only so that the call has a place to run.
[[maybe_unused]] const bool kFiledSessionHandlers0 =
    app::services().onReset("app::RoleBaseServices", [] { app::resetRoleBaseServices(); });
}  // namespace

// The slots of this file's struct, each with the module that installs it.
namespace {
// Each row ties a slot's name and owning module to its struct member, so a new field in
// RoleBaseServices needs a row here too. The two rows marked "app" are the ones installAppSlots
// fills.
[[maybe_unused]] const bool kSlotsDeclared = core::declareAtFirstUse([] {
    core::SlotTable<app::RoleBaseServices>("app::RoleBaseServices", &app::roleBaseServices)
        .slot("fillBag", "features/items", &app::RoleBaseServices::fillBag)
        .slot("setGuqinData", "features/growth", &app::RoleBaseServices::setGuqinData)
        .slot("setSevenDay", "features/activities", &app::RoleBaseServices::setSevenDay)
        .slot("refreshTaskList", "features/tasks", &app::RoleBaseServices::refreshTaskList)
        .slot("makePets", "features/wardrobe", &app::RoleBaseServices::makePets)
        .slot("makeEquipTeam", "features/equipment", &app::RoleBaseServices::makeEquipTeam)
        .slot("chatFaceName", "features/chat", &app::RoleBaseServices::chatFaceName)
        .slot("initStoryRecord", "features/guide", &app::RoleBaseServices::initStoryRecord)
        .slot("initGuideRecord", "features/guide", &app::RoleBaseServices::initGuideRecord)
        .slot("refreshLoginDots", "features/home", &app::RoleBaseServices::refreshLoginDots)
        .slot("updateResonance", "features/equipment", &app::RoleBaseServices::updateResonance)
        .slot("showChatMini", "features/chat", &app::RoleBaseServices::showChatMini)
        .slot("setSwitchData", "app", &app::RoleBaseServices::setSwitchData)
        .slot("createFashionTime", "app", &app::RoleBaseServices::createFashionTime)
        .slot("refreshNumericalDots", "features/home", &app::RoleBaseServices::refreshNumericalDots)
        .slot("governmentClassName", "features/growth", &app::RoleBaseServices::governmentClassName)
        .declare();
});
}  // namespace
