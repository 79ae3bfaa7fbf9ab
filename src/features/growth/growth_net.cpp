/*
 * Carries hero growth traffic both ways. The request side fills a protobuf record and sends it,
 * either directly or through a caller's PendingRequest guard, whose answer is then the return
 * value. The receive side drops a reply that fails the null check, copies what the screens need
 * into a bundle and posts it as a local message; the training information opens a popup instead.
 * installGrowthHandlers() ties the message ids to these receivers and to those of the glyph, music
 * score and salary classes.
 */
#include "features/growth/growth_net.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/session_handlers.h"
#include "core/bundle.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/log.h"
#include "features/growth/official_rank.h"
#include "features/growth/qinpu_data.h"
#include "features/growth/xinji_data.h"
#include "features/heroes/hero_requests.h"
#include "net/net_game_receive.h"
#include "net/net_manager.h"
#include "net/pending_request.h"
#include "net/send_request.h"
#include "protocol/module_government.pb.h"
#include "protocol/module_guqin.pb.h"
#include "protocol/module_hero.pb.h"
#include "protocol/module_xinji.pb.h"
#include "ui/framework/panel_manager.h"

namespace features::growth {

namespace {
// The bundle may be null, for news that carries no data.
void post(int32_t id, const core::BundlePtr& bundle) { core::MsgManager::Instance().SendMsg(id, bundle); }
}  // namespace

// The wait plus 4 seconds, but at least 10: a wait of 5 gives max(10, 9) = 10, a wait of 15 gives
// 19. The sum takes over once the wait passes 6 seconds.
double growthGuardTimeout() { return std::max(10.0, net::NetManager::waitTimeOut() + 4.0); }

// Sent without a guard, so repeated calls each send a request. The result is true in every case
// and says nothing about a reply.
bool GrowthRequests::HeroUpgrateInfo(int pos) {
    module_hero::PBMsgHeroUpgradeInfoReq request;
    request.set_hero_pos(pos);
    net::sendRequest(module_hero::ID_HERO_UPGRADE_INFO_REQ, request);
    return true;
}

// The record is built inside the guard's send(), so it is made only if the guard runs the lambda.
// The lambda borrows the parameters by reference and must therefore run before send() returns; it
// cannot be stored for later. The guarded requests below follow the same pattern.
bool GrowthRequests::HeroUsePill(int pos, int pillId, bool useOne, net::PendingRequest& guard) {
    return guard.send([&] {
        module_hero::PBMsgHeroUseExpPillReq request;
        request.set_hero_pack_pos(pos);
        request.set_exp_pill_id(pillId);
        // Only two amounts exist on the wire: false means ten books, not "some other number".
        request.set_use_type(useOne ? module_hero::USE_1_EXP_PILL : module_hero::USE_10_EXP_PILLS);
        net::sendRequest(module_hero::ID_HERO_USE_EXP_PILL_REQ, request);
    });
}

bool GrowthRequests::HeroProtect(int heroPos, bool isProtect) {
    module_hero::PBMsgSetHeroProtectReq request;
    request.set_pack_pos(heroPos);
    request.set_is_protect(isProtect);
    net::sendRequest(module_hero::ID_SET_HERO_PROTECT_REQ, request);
    return true;
}

// Goes through HeroRequests, the class that onEnterHeroTrain() later asks whether the reply was
// wanted. A request built here by hand would bypass that class.
bool GrowthRequests::EnterHeroTrain(int teamIndex) {
    return heroes::HeroRequests::EnterHeroTrain(teamIndex);
}

// Method and count go out as given, with no range check on this side.
bool GrowthRequests::HeroTraining(int heroPos, int trainType, int trainTimes,
                                  net::PendingRequest& guard) {
    return guard.send([&] {
        module_hero::PBMsgHeroTrainingReq request;
        request.set_hero_pos(heroPos);
        request.set_train_type(trainType);
        request.set_train_times(trainTimes);
        net::sendRequest(module_hero::ID_HERO_TRAINING_REQ, request);
    });
}

// Only the position is sent, not the rolled values, so the client does not say which numbers it is
// accepting.
bool GrowthRequests::HeroTrainRepalace(int heroPos, net::PendingRequest& guard) {
    return guard.send([&] {
        module_hero::PBMsgHeroTrainingReplaceReq request;
        request.set_hero_pos(heroPos);
        net::sendRequest(module_hero::ID_HERO_TRANING_REPLACE_REQ, request);
    });
}

// Unguarded like HeroUpgrateInfo(): it asks for information, while the evolution itself goes
// through a guard.
bool GrowthRequests::HeroEvolutionInfo(int pos) {
    module_hero::PBMsgHeroEvoInfoReq request;
    request.set_hero_pos(pos);
    net::sendRequest(module_hero::ID_HERO_EVO_INFO_REQ, request);
    return true;
}

bool GrowthRequests::HeroEvolution(int pos, net::PendingRequest& guard) {
    return guard.send([&] {
        module_hero::PBMsgHeroEvoReq request;
        request.set_hero_pos(pos);
        net::sendRequest(module_hero::ID_HERO_EVO_REQ, request);
    });
}

// The caller's guard is passed on, so HeroRequests works with the same guard object as the screen.
bool GrowthRequests::SoulCombine(int pos, int composeType, net::PendingRequest& guard) {
    return heroes::HeroRequests::SoulCombine(pos, composeType, guard);
}

void GrowthReceive::onHeroUpgrateInfo(protocol::MessageId,
                                      std::shared_ptr<module_hero::PBMsgHeroUpgradeInfoRes> res) {
    // A reply that fails this check ends here with no message posted, so a waiting screen hears
    // nothing from this handler. The other receivers begin the same way.
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("IsMax", res->is_max_level());
    bundle->setValue("HeroPos", res->hero_pos());
    // The bundle gets its own const copy of the record: listeners can hold on to it after the
    // reply is released, and none of them can change what another one reads.
    bundle->setValue("Info", std::make_shared<const module_hero::PBHeroFightInfo>(res->fight_info()));
    post(core::MsgID::HERO_UPGRATE_INFO, bundle);
}

void GrowthReceive::onHeroUsePill(protocol::MessageId,
                                  std::shared_ptr<module_hero::PBMsgHeroUseExpPillRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("HeroPos", res->hero_pack_pos());
    // The key is spelled "IsCirt" and listeners look it up by that string, so correcting the
    // spelling here alone would break them. The same holds for the other bundle keys.
    bundle->setValue("IsCirt", res->is_crit());
    bundle->setValue("change", std::make_shared<const module_hero::PBHeroAttrChange>(res->change_value()));
    post(core::MsgID::HERO_UPGRADE_POPUP_UP, bundle);
}

void GrowthReceive::onHeroEvoInfo(protocol::MessageId,
                                  std::shared_ptr<module_hero::PBMsgHeroEvoInfoRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    core::BundlePtr bundle = core::Bundle::create();
    // "nLevel" is the level the evolution asks for, not the hero's present level.
    bundle->setValue("nLevel", res->need_level());
    bundle->setValue("IsMax", res->is_max_evo());
    bundle->setValue("HeroPos", res->hero_pos());
    bundle->setValue("Info", std::make_shared<const module_hero::PBHeroFightInfo>(res->fight_info()));
    // The repeated field is copied into a vector of its own. With no materials the key is still
    // set, to an empty vector, so an empty list can be told from an absent one.
    bundle->setValue("StuffList", std::make_shared<const std::vector<module_hero::PBHeroEvoStuff>>(
                                      res->stuff_list().begin(), res->stuff_list().end()));
    // "TongQian" carries the reply's silver amount.
    bundle->setValue("TongQian", res->silver());
    post(core::MsgID::HERO_EVOLUTION_INFO, bundle);
}

// Only the attribute change is passed on. Unlike the evolution preview, this message has no hero
// position, so a listener must already know which hero it concerns.
void GrowthReceive::onHeroEvo(protocol::MessageId, std::shared_ptr<module_hero::PBMsgHeroEvoRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("heroAttrChange",
                     std::make_shared<const module_hero::PBHeroAttrChange>(res->change_value()));
    post(core::MsgID::HERO_EVOLUTION, bundle);
}

void GrowthReceive::onEnterHeroTrain(protocol::MessageId,
                                     std::shared_ptr<module_hero::PBMsgHeroTrainingInfoRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    // Nothing is cached from this reply: one the player did not ask for changes no screen.
    if (!heroes::HeroRequests::takeTrainEntry(res->client_param())) {
        engine::Log::info("training information for slot " + std::to_string(res->client_param()) +
                          " that nobody asked for: no screen opened");
        // Leaves before a bundle is built, so an unrequested reply ends with the log line.
        return;
    }
    core::BundlePtr bundle = core::Bundle::create();
    // client_param holds the team slot: the same number is checked against the player's request
    // above and tells the screen whose training it shows.
    bundle->setValue("teamIndex", res->client_param());
    bundle->setValue("method", std::make_shared<const std::vector<module_hero::PBHeroTrainMethod>>(
                                   res->train_method().begin(), res->train_method().end()));
    bundle->setValue("times", std::make_shared<const std::vector<module_hero::PBHeroTrainTimes>>(
                                  res->train_times().begin(), res->train_times().end()));
    // Opens the popup directly where the other receivers post a message; the bundle is the popup's
    // starting data, so it must be complete before this call.
    ui::PanelManager::Instance().ShowPopup(kTrainPopup, bundle);
}

bool GrowthRequests::AwakenWearEquip(int heroPos, int index, int equipId, net::PendingRequest& guard) {
    return guard.send([&] {
        module_hero::PBMsgHeroWakenWearEquipReq request;
        request.set_hero_pos(heroPos);
        request.set_index(index);
        request.set_equip_info_id(equipId);
        net::sendRequest(module_hero::ID_HERO_WAKEN_WEAR_EQUIP_REQ, request);
    });
}

// The material list is neither sorted nor stripped of duplicates: {7, 7, 9} is sent as three
// entries in that order. An empty list still sends the request, with the new id alone.
bool GrowthRequests::AwakenEquipCompose(int newId, const std::vector<int>& stuffIds, net::PendingRequest& guard) {
    return guard.send([&] {
        module_hero::PBMsgHeroWakenEquipComposeReq request;
        request.set_new_info_id(newId);
        for (int id : stuffIds) request.add_old_info_id(id);
        net::sendRequest(module_hero::ID_HERO_WAKEN_EQUIP_COMPOSE_REQ, request);
    });
}

// Only the hero's position is sent; the pieces worn are not listed.
bool GrowthRequests::HeroAwaken(int heroPos, net::PendingRequest& guard) {
    return guard.send([&] {
        module_hero::PBMsgHeroWakenReq request;
        request.set_hero_pos(heroPos);
        net::sendRequest(module_hero::ID_HERO_WAKEN_REQ, request);
    });
}

void GrowthReceive::onAwakenWear(protocol::MessageId, std::shared_ptr<module_hero::PBMsgHeroWakenWearEquipRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    // The bundle is null, so listeners to this message must not read values from it.
    post(core::MsgID::HEROAWAKEN_NOTIFY, nullptr);
}

// Posts the same message as a single wear, so a listener cannot tell one piece from a full set and
// has to refresh all slots.
void GrowthReceive::onAwakenWearAll(protocol::MessageId,
                                    std::shared_ptr<module_hero::PBMsgHeroWakenAllWearEquipRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    post(core::MsgID::HEROAWAKEN_NOTIFY, nullptr);
}

void GrowthReceive::onAwakenEquipCompose(protocol::MessageId,
                                         std::shared_ptr<module_hero::PBMsgHeroWakenEquipComposeRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    // A message of its own, apart from HEROAWAKEN_NOTIFY, so composing a piece can be handled
    // differently from wearing one. It does not say which piece was made.
    post(core::MsgID::AWKENEQUIP_COMPOSE_NOTIFY, nullptr);
}

void GrowthReceive::onHeroAwaken(protocol::MessageId, std::shared_ptr<module_hero::PBMsgHeroWakenReq> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("heroPos", res->hero_pos());
    // Differs from the HEROAWAKEN_NOTIFY of the wear replies: this one reports the awakening
    // itself and does carry a bundle.
    post(core::MsgID::HEROAWAKEN_WAKEN_NOTIFY, bundle);
}

void installGrowthHandlers() {
    // The hook takes gender first, while getGovernmentClassName() takes level first. Both are
    // plain ints here, so the compiler would not notice a swap: a call with gender 1 and level 5
    // must become (5, 1).
    app::roleBaseServices().governmentClassName = [](int gender, int level) {
        return OfficialRank::getGovernmentClassName(level, gender);
    };
    // The registrations sit in a callback that receives the manager, and the lambda captures
    // nothing, so it depends on no state from this call and can run after the function has
    // returned.
    net::NetGameReceive::installHandlers(net::ReplyOwner::Growth, [](net::NetManager& manager) {
        // Id, record type and handler belong together in each registration. The template argument
        // must be the type the handler takes and must fit the message sent under that id, so
        // change all of them at once.
        manager.Register<module_hero::PBMsgHeroUpgradeInfoRes>(module_hero::ID_HERO_UPGRADE_INFO_RES,
                                                               &GrowthReceive::onHeroUpgrateInfo);
        manager.Register<module_hero::PBMsgHeroUseExpPillRes>(module_hero::ID_HERO_USE_EXP_PILL_RES,
                                                              &GrowthReceive::onHeroUsePill);
        manager.Register<module_hero::PBMsgHeroEvoInfoRes>(module_hero::ID_HERO_EVO_INFO_RES,
                                                           &GrowthReceive::onHeroEvoInfo);
        manager.Register<module_hero::PBMsgHeroEvoRes>(module_hero::ID_HERO_EVO_RES,
                                                       &GrowthReceive::onHeroEvo);
        manager.Register<module_hero::PBMsgHeroTrainingInfoRes>(
            module_hero::ID_HERO_TRAINING_INFO_RES, &GrowthReceive::onEnterHeroTrain);
        // The schemes and the glyph replies, only forwarded.
        manager.Register<module_hero::PBMsgUpgradeGlyphRes>(module_hero::ID_UPGRADE_GLYPH_RES,
                                                            &XinjiReceive::OnUpgradeGlyphRes);
        manager.Register<module_hero::PBMsgChangeGlyphRes>(module_hero::ID_CHANGE_GLYPH_RES,
                                                           &XinjiReceive::OnChangeGlyphRes);
        manager.Register<module_xinji::PBMsgXinjiXilianRes>(module_xinji::ID_S2C_XINJI_XILIAN_RES,
                                                            &XinjiReceive::onXinjiChange);
        manager.Register<module_xinji::PBMsgXinjiXilianReplaceRes>(
            module_xinji::ID_S2C_XINJI_XILIAN_REPLACE_RES, &XinjiReceive::onXinjiReplace);
        // The music scores.
        manager.Register<module_guqin::PBMsgGuqinInfoRes>(module_guqin::ID_S2C_GUQIN_INFO_RES,
                                                          &QinpuReceive::OnGuqinInfoRes);
        manager.Register<module_guqin::PBMsgGuqinUpgradeRes>(module_guqin::ID_S2C_GUQIN_UPGRADE_RES,
                                                             &QinpuReceive::OnGuqinUpgradeRes);
        manager.Register<module_guqin::PBMsgOpenNotify>(module_guqin::ID_S2C_GUQIN_POEM_OPENED_NOTIFY,
                                                        &QinpuReceive::OnGuqinOpenNotify);
        manager.Register<module_guqin::PBMsgGuqinOpenPoemRes>(module_guqin::ID_S2C_GUQIN_OPEN_POEM_RES,
                                                              &QinpuReceive::OnGuqinOpenPoemRes);
        // The official rank's salary.
        manager.Register<module_government::PBMsgGetGovermentClassSalaryRes>(
            module_government::ID_MODULE_GOVERNMENT_CLASS_SALARY_GET_RES, &OfficialRank::onGetGovernmentSalary);
        manager.Register<module_hero::PBMsgHeroWakenWearEquipRes>(module_hero::ID_HERO_WAKEN_WEAR_EQUIP_RES,
                                                                  &GrowthReceive::onAwakenWear);
        manager.Register<module_hero::PBMsgHeroWakenAllWearEquipRes>(
            module_hero::ID_HERO_WAKEN_ALL_WEAR_EQUIP_RES, &GrowthReceive::onAwakenWearAll);
        manager.Register<module_hero::PBMsgHeroWakenEquipComposeRes>(
            module_hero::ID_HERO_WAKEN_EQUIP_COMPOSE_RES, &GrowthReceive::onAwakenEquipCompose);
        // The one registration that pairs a reply id with a request record; the handler's
        // parameter has the same type, and the two must stay in step.
        manager.Register<module_hero::PBMsgHeroWakenReq>(module_hero::ID_HERO_WAKEN_RES, &GrowthReceive::onHeroAwaken);
    });
}

}  // namespace features::growth
