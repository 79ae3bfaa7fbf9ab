/*
 * Turns the server's activity messages into client state, bus messages and panels.
 * installActiveHandlers ties each message id to a handler, which stops at once when
 * DataNullChecker rejects the message. The list and switch handlers write to the shared
 * ActiveData, GameStatus and PlayerData before they notify anyone, so listeners can read the new
 * state. The activity-battle handlers store nothing here: they pack the reply into a bundle and
 * pass it to a panel or the message bus. The dot hooks are the way back up to a module this one
 * doesn't call directly, and they run last.
 */
#include "features/activities/active_handlers.h"

#include <memory>
#include <optional>
#include <vector>

#include "app/app_state.h"
#include "app/game_status.h"
#include "app/player_data.h"
#include "core/bundle.h"
#include "core/call_if_set.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "core/qm_time.h"
#include "core/slots.h"
#include "features/activities/active_data.h"
#include "features/activities/sign_in_info.h"
#include "features/base/layer_services.h"
#include "battle/logic/report_provider.h"
#include "net/net_game_receive.h"
#include "net/net_manager.h"
#include "protocol/module_active_battle.pb.h"
#include "protocol/module_battle.pb.h"
#include "protocol/module_core.pb.h"
#include "ui/framework/panel_manager.h"

namespace features::activities {

namespace {

// The module switches this client acts on (the server's module types).
constexpr int E_MODULE_TYPE_VIP_BUTTON = 12;
constexpr int E_MODULE_TYPE_CHARGE = 14;
constexpr int E_MODULE_TYPE_CUSTOM_FACE = 17;
constexpr int E_MODULE_TYPE_DEBUG = 18;

// 1066: the login list, then the sign-in awards it carries, then the dots.
void onActiveLogin(protocol::MessageId,
                   std::shared_ptr<module_core::PBMsgActiveListNotifyOnLogin> res) {
    // A rejected message leaves the stored list, the awards and the dots as they were.
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    ActiveData::Instance().setLoginList(res->active_list());
    // An empty award list counts as no sign-in part: SignInInfo keeps what it holds and
    // PANELENTER_AWARD isn't sent.
    if (res->has_sign_in() && res->sign_in().signin_awards_size() > 0) {
        const auto& awards = res->sign_in().signin_awards();
        SignInInfo::ReflashSignInGiftData({awards.begin(), awards.end()});
        core::MsgManager::Instance().SendMsg(core::MsgID::PANELENTER_AWARD);
    }
    // Outside the branch above, so the dots are recomputed after a login list with or without
    // awards, and after the awards are stored.
    core::callIfSet(activityDotHooks().afterActiveListOnLogin);
}

// 1064: a later list, then the dots.
void onActiveNotify(protocol::MessageId, std::shared_ptr<module_core::PBMsgActiveListNotify> notify) {
    if (!net::NetGameReceive::DataNullChecker(notify)) return;
    // Takes the whole notice, while the login handler passes only its list. It must come before
    // the hook, which would otherwise work from the previous activities.
    ActiveData::Instance().RefreshData(*notify);
    core::callIfSet(activityDotHooks().afterActiveListNotify);
}

// 1063: the module switches. Every status is stored; the debug switch opens the testers'
// console only in a debug build, so no server message can open it in a release build.
void onActiveSwitch(protocol::MessageId,
                    std::shared_ptr<module_core::PBMsgModuleStatusNotify> notify) {
    if (!net::NetGameReceive::DataNullChecker(notify)) return;
    // Stored before ACTIVE_REFRESH goes out, so a listener that reads GameStatus finds the new
    // statuses. The PlayerData flags are written only in the loop below; the message that follows
    // them is VIP_CONTROL.
    app::GameStatus::Instance().PBMsgModuleStatusNotify(notify);
    core::MsgManager& bus = core::MsgManager::Instance();
    bus.SendMsg(core::MsgID::ACTIVE_REFRESH);
    app::PlayerData& player = app::PlayerData::Instance();
    for (const module_core::PBModuleStatus& status : notify->module_status()) {
        // Any non-zero status means on, so 2 switches a module on just as 1 does. If a module type
        // occurs twice in one notice, the later entry wins.
        const bool on = status.status() != 0;
        switch (status.module_type()) {
            case E_MODULE_TYPE_VIP_BUTTON:
                player.isVipOpen = on;
                break;
            case E_MODULE_TYPE_CHARGE:
                player.isChargeOpen = on;
                break;
            case E_MODULE_TYPE_DEBUG:
#ifdef VERMILION_DEBUG_TOOLS
                player.isDebugOpen = on;
#endif
                break;
            case E_MODULE_TYPE_CUSTOM_FACE:
                player.isPhotoDataOpen = on;
                // Sent from inside the loop, after the flag is set, and only when the notice
                // carries this module type.
                bus.SendMsg(core::MsgID::PHOTOCHANGE_NOTIFY);
                break;
            default:
                break;  // other features read the stored statuses
        }
    }
    // Sent once after the loop, whatever types the notice held, so listeners see all the flags of
    // this notice together.
    bus.SendMsg(core::MsgID::VIP_CONTROL);
}

// 13058: the activity-battle list opens the activity-battle panel with it.
void onGetActiveInfo(protocol::MessageId,
                     std::shared_ptr<module_active_battle::PBMsgActiveBattleListRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    auto bundle = core::Bundle::create();
    // Converted to a pointer to const before it goes into the bundle: the panel gets the reply
    // itself, without write access to it.
    bundle->setValue("Res", std::shared_ptr<const module_active_battle::PBMsgActiveBattleListRes>(res));
    ui::PanelManager::Instance().ChangePanel("panels/ActiveBattlePanel", bundle);
}

// 13063: the activity battles changed.
void onActiveRefresh(protocol::MessageId,
                     std::shared_ptr<module_active_battle::PBMsgActiveBattleNotify> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    auto bundle = core::Bundle::create();
    // Copies the repeated field into a plain vector, so receivers hold their own activities and
    // don't depend on the lifetime of the network message.
    bundle->setValue("Res", std::vector<module_active_battle::PBActive>(res->active_list().begin(),
                                                                        res->active_list().end()));
    core::MsgManager::Instance().SendMsg(core::MsgID::ACTIVE_BATTLE_REFRESH, bundle);
}

// The battle types of the activity battles (the battle presentation's numbering).
constexpr int kFightActive = 4;
constexpr int kFightActiveQingliang = 9;

// Both the enter and the pass handler branch on this, so a battle is treated alike at its start
// and its end. A type added here would also take the damage branch of onActivePass, which assumes
// that whatever isn't ACTIVE_QING_LIANG_TAI carries a damage result.
bool coolPlatform(int activeType) {
    return activeType == ACTIVE_QING_LIANG_TAI || activeType == ACTIVE_TIAO_ZHAN_ORVEL;
}

// 13060: the battle starts from the report; the cool-platform battles have no box drops.
void onActiveEnter(protocol::MessageId,
                   std::shared_ptr<module_active_battle::PBMsgActiveBattleEnterRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    auto bundle = core::Bundle::create();
    bundle->setValue("battle_id", res->active_battle_id());
    // Stays without a value for the cool-platform battles. Other battles get a vector even when
    // the reply lists no drops, so "no boxes in this kind of battle" and "zero boxes" remain
    // distinct for the report provider.
    std::optional<std::vector<module_drop::PBDropList>> boxes;
    if (coolPlatform(res->active_type())) {
        // The key says id, but the value is the activity type; the id itself is under "battle_id".
        // onActivePass uses the same type under "ActiveBattleId", with a capital A.
        bundle->setValue("activeBattleId", res->active_type());
        bundle->setValue("fightType", kFightActiveQingliang);
    } else {
        const auto& drops = res->common_enter_res().box_drop();
        boxes = std::vector<module_drop::PBDropList>(drops.begin(), drops.end());
        bundle->setValue("fightType", kFightActive);
    }
    // Cast to the interface pointer, so the bundle holds the provider under its interface type and
    // not its concrete class. The boxes are moved out here and mustn't be read afterwards.
    bundle->setValue("report", std::shared_ptr<::battle::IFightReportProvider>(
                                   std::make_shared<::battle::FightReportProvider>(
                                       res->fight_report(), std::move(boxes))));
    core::MsgManager::Instance().SendMsg(core::MsgID::FIGHT_START, bundle);
}

// 13062: the win popup with the drops (and the cool platform's rounds or damage).
void onActivePass(protocol::MessageId,
                  std::shared_ptr<module_active_battle::PBMsgActiveBattlePassRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    auto bundle = core::Bundle::create();
    auto drop = std::make_shared<module_battle::PBMsgPassBattleDrop>();
    drop->set_battle_id(res->active_battle_id());
    // A cool-platform win copies only the drop list into the popup's message; other wins copy the
    // whole battle drop with its remaining fields.
    if (coolPlatform(res->active_type())) {
        *drop->mutable_battle_drop()->mutable_drop_list() = res->active_battle_drop().drop_list();
        bundle->setValue("ActiveBattleId", res->active_type());
        // One key carries two meanings, rounds survived or damage done, so a reader has to look at
        // "ActiveBattleId" first. The damage is converted to int64_t, while the rounds keep their
        // field's own type.
        if (res->active_type() == ACTIVE_QING_LIANG_TAI) {
            bundle->setValue("ActiveRoundOrDamage", res->qing_liang_tai_fight_res().survive_round());
        } else {
            bundle->setValue("ActiveRoundOrDamage",
                             static_cast<int64_t>(res->tiao_zhan_moge_fight_res().damage()));
        }
    } else {
        *drop->mutable_battle_drop() = res->active_battle_drop();
    }
    bundle->setValue("drop", std::shared_ptr<const module_battle::PBMsgPassBattleDrop>(drop));
    ui::PanelManager::Instance().ShowPopup("panels/BattleWinPopup", bundle);
}

}  // namespace

// Built on the first call, so the static initialisers below and in other source files can use it
// in any order. The reference stays valid for the whole run; a reset empties the hooks in place.
ActivityDotHooks& activityDotHooks() {
    static ActivityDotHooks hooks;
    return hooks;
}

void installActiveHandlers() {
    // The message type in each Register call must be the one its handler takes and the one the
    // server sends under that id.
    net::NetGameReceive::installHandlers(net::ReplyOwner::Activities, [](net::NetManager& manager) {
        manager.Register<module_core::PBMsgActiveListNotifyOnLogin>(
            module_core::ID_S2C_ACTIVE_LIST_NOTIFY_ONLOGIN, &onActiveLogin);
        manager.Register<module_core::PBMsgActiveListNotify>(module_core::ID_S2C_ACTIVE_LIST_NOTIFY,
                                                             &onActiveNotify);
        manager.Register<module_core::PBMsgModuleStatusNotify>(
            module_core::ID_S2C_MODULE_STATUS_NOTIFY, &onActiveSwitch);
        manager.Register<module_active_battle::PBMsgActiveBattleListRes>(
            module_active_battle::ID_S2C_ACTIVEBATTLE_LIST_RES, &onGetActiveInfo);
        manager.Register<module_active_battle::PBMsgActiveBattleNotify>(
            module_active_battle::ID_S2C_ACTIVEBATTLE_NOTIFY, &onActiveRefresh);
        manager.Register<module_active_battle::PBMsgActiveBattleEnterRes>(
            module_active_battle::ID_S2C_ACTIVEBATTLE_ENTER_RES, &onActiveEnter);
        manager.Register<module_active_battle::PBMsgActiveBattlePassRes>(
            module_active_battle::ID_S2C_ACTIVEBATTLE_PASS_RES, &onActivePass);
    });
    // A second account starts with no activities (and no level-award cell) of the first.
    app::addLogoutHook("ActiveData", app::LogoutStage::Caches, [] { ActiveData::clearInstance(); });
}

}  // namespace features::activities

// Back to its defaults with the rest of the layer (features::base::services().reset()).
namespace {
// The constant exists only so that its initialiser files the reset at program start. Assigning an
// empty struct drops both hooks, so they have to be filled again after a reset.
[[maybe_unused]] const bool kFiledActivityDotHooks = features::base::services().onReset(
    "features::ActivityDotHooks", [] { features::activities::activityDotHooks() = {}; });
}  // namespace

// The slots of this file's struct, each with the module that installs it.
namespace {
// A hook added to ActivityDotHooks needs its own slot entry here, or the table won't list it.
[[maybe_unused]] const bool kSlotsDeclared = core::declareAtFirstUse([] {
    core::SlotTable<features::activities::ActivityDotHooks>("features::ActivityDotHooks",
                                                            &features::activities::activityDotHooks)
        .slot("afterActiveListOnLogin", "features/home",
              &features::activities::ActivityDotHooks::afterActiveListOnLogin)
        .slot("afterActiveListNotify", "features/home",
              &features::activities::ActivityDotHooks::afterActiveListNotify)
        .declare();
});
}  // namespace
