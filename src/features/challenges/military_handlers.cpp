/*
 * Turns the exam's replies into cache updates, local messages, popups and battle starts.
 * registerMilitaryHandlers ties each reply id to a static handler; a handler checks its reply,
 * writes what it keeps into MilitaryInfo and only then posts, so listeners that read the cache
 * find the new counters. Records, reports and drop lists taken out of a reply are passed as shared
 * pointers that keep the whole reply alive. The reset and fight-result handlers post a new record
 * without storing it in the cache themselves.
 */
#include "features/challenges/military_handlers.h"

#include <string>

#include "battle/logic/report_provider.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/log.h"
#include "features/battle/battle_presentation.h"
#include "features/battle/fight_data.h"
#include "features/challenges/military_entry.h"
#include "features/challenges/military_info.h"
#include "features/heroes/hero_card_tables.h"
#include "net/net_game_receive.h"
#include "net/net_manager.h"
#include "protocol/module_kungfuexam.pb.h"
#include "ui/framework/dialogs/alert_data.h"
#include "ui/framework/panel_manager.h"

namespace features::challenges {

namespace {

namespace mk = module_kungfuexam;
using InfoPtr = std::shared_ptr<mk::PBKungfuInfo>;


// The reply's record as the cache keeps it: the same object the bundle hands on; null when the
// reply holds none.
template <typename Reply>
InfoPtr recordOf(const std::shared_ptr<Reply>& res) {
    if (!res->has_kungfu_info()) return nullptr;
    // The aliasing constructor shares ownership with the reply but points at the record inside it.
    // Nothing is copied, and the reply lives as long as anyone holds the record.
    return InfoPtr(res, res->mutable_kungfu_info());
}

// The value is stored under the exact pointer type passed in, so a change of type at a call site
// must be matched where the bundle is read.
template <typename Reply>
void post(int32_t id, const char* key, const std::shared_ptr<Reply>& value) {
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue(key, value);
    core::MsgManager::Instance().SendMsg(id, bundle);
}

}  // namespace

void MilitaryReceive::onEnterKungFu(Id, std::shared_ptr<mk::PBMsgEnterKungfuRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    engine::Log::info(std::string("onEnterKungFu:") + (res->pop_alert() ? "True" : "False"));
    MilitaryInfo& cache = MilitaryInfo::Instance();
    MilitaryBaseDesc& base = cache.BaseInfo;
    // A reply without a price passes null, which leaves the last known price in place instead of
    // setting it to 0.
    base.takeResetCost(res->has_buy_reset_consume() ? &res->buy_reset_consume() : nullptr);
    base.next_cure_cost = res->next_cure_cost();
    base.remain_cure_num = res->remain_cure_num();
    base.vip_lvl = res->vip_lvl();
    cache.dropList.assign(res->drop_list().begin(), res->drop_list().end());
    // A reply without a record clears the cached one, so users of KungfuInfo must allow for null
    // after an entry as well.
    cache.KungfuInfo = recordOf(res);
    base.left_buy_reset_num = res->remain_buy_reset_num();
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("alert", res->pop_alert());
    bundle->setValue("info", cache.KungfuInfo);
    // The list is a copy of its own, while "info" is the cached object itself: a change made
    // through the bundle's record shows in the cache too.
    bundle->setValue("list", std::make_shared<mk::PBKungfuSquareList>(res->square()));
    core::MsgManager::Instance().SendMsg(core::MsgID::PANELENTER_MILITARY, bundle);
}

void MilitaryReceive::onResetKungFu(Id, std::shared_ptr<mk::PBMsgKungfuResetRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    engine::Log::info("onResetKungFu !!!");
    MilitaryBaseDesc& base = MilitaryInfo::Instance().BaseInfo;
    base.next_cure_cost = res->next_cure_cost();
    base.remain_cure_num = res->remain_cure_num();
    // The panel adopts the new record when it hears of it; the cache keeps the old one until.
    InfoPtr info = recordOf(res);
    // The counters above are stored whatever the player answers. The record, however, is posted at
    // once only when no question is wanted; otherwise OK posts it and cancel leaves for the PvP
    // panel without posting.
    if (!res->pop_alert()) {
        post(core::MsgID::MILITARY_RESET, "info", info);
        return;
    }
    auto data = std::make_shared<ui::AlertData>("", core::LanguageUtil::Get("Military_EnterAlert"),
                                                true);
    // The record is handed over as the handler's argument, which keeps the reply alive while the
    // question is open.
    data->setOKHandler<InfoPtr>(
        [](InfoPtr record) { post(core::MsgID::MILITARY_RESET, "info", record); }, info);
    data->setCancelHandler<int>(
        [](int) { ui::PanelManager::Instance().ChangePanel(MilitaryPanel::kPvpPath); }, 0);
    ui::PanelManager::Instance().ShowAlert(data);
}

void MilitaryReceive::onStartKungFuFight(Id, std::shared_ptr<mk::PBMsgKungfuFightInfoRes> res) {
    if (!res || !res->has_fight_report()) {
        engine::Log::error("onStartKungFuFight - the reply holds no fight report; no battle "
                           "starts");
        return;
    }
    const InfoPtr& cached = MilitaryInfo::Instance().KungfuInfo;
    // Without a cached record the fight number counts as 0, which gives map 17 like the first lap.
    // Fight 7 gives map 15 and fight 12 map 16.
    const int32_t mapId = military_rules::battleMapId(cached ? cached->cur_battle_num() : 0);
    // Shares ownership of the reply, so the report stays valid for as long as the provider holds
    // it, well after this handler returns.
    std::shared_ptr<const module_fight::PBFightReport> report(res, &res->fight_report());
    auto provider = std::make_shared<::battle::FightReportProvider>(
        report, std::vector<module_drop::PBDropList>{}, battle::liveEngine());
    // The lap decides the battle scene, not the report's own map.
    provider->setMapId(mapId);
    core::BundlePtr bundle = core::Bundle::create();
    // Cast to the interface pointer first, so the bundle holds the interface type and not the
    // concrete provider's.
    bundle->setValue("report", std::static_pointer_cast<::battle::IFightReportProvider>(provider));
    bundle->setValue("fightType", static_cast<int>(battle::FightData::Military));
    // Both messages carry the same bundle, and the notification goes first. The exam panel's fight
    // guard waits for FIGHT_START_NOTIFY, not for FIGHT_START.
    core::MsgManager::Instance().SendMsg(core::MsgID::FIGHT_START_NOTIFY, bundle);
    core::MsgManager::Instance().SendMsg(core::MsgID::FIGHT_START, bundle);
}

void MilitaryReceive::onKungFuFightResult(Id, std::shared_ptr<mk::PBMsgKungfuFightResultRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    engine::Log::info("onKungFuFightResult");
    ui::PanelManager& panels = ui::PanelManager::Instance();
    // Only the value 1 is a win; every other result opens the lose popup.
    if (res->fight_result() == 1) {
        // The popup shows the fight just fought: the record before the reply's new one.
        InfoPtr fought = MilitaryInfo::Instance().KungfuInfo;
        // Written through the shared pointer, so the drops land in the cached record itself, not
        // in a copy. With no cached record the result popup still opens, with a null "info".
        if (fought) *fought->mutable_drop_list() = res->kungfu_drop();
        core::BundlePtr bundle = core::Bundle::create();
        bundle->setValue("result", true);
        bundle->setValue("info", fought);
        panels.ShowPopup(kResultPopup, bundle);
    } else {
        panels.ShowPopup(kLosePopup);
    }
    // Sent after a win and a loss alike, once the popup has been asked for. The record may be null
    // when the reply holds none.
    post(core::MsgID::MILITARY_REFELASH, "info", recordOf(res));
}

void MilitaryReceive::onKungFuSquareInfo(Id, std::shared_ptr<mk::PBMsgKungfuSquareRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    post(core::MsgID::MILITARY_SQUARE_INFO, "info", res);
}

void MilitaryReceive::onKungFuCureHeroInfo(Id,
                                           std::shared_ptr<mk::PBMsgKungfuCureHeroInfoRes> res) {
    if (!res) return;
    // Stored before the message goes out, so a listener that reads the cache sees the same count
    // as in the reply.
    MilitaryInfo::Instance().BaseInfo.remain_cure_num = res->remain_cure_num();
    post(core::MsgID::MILITARY_CUREINFO, "info", res);
}

void MilitaryReceive::onKungFuCureHero(Id, std::shared_ptr<mk::PBMsgKungfuCureHeroRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    MilitaryBaseDesc& base = MilitaryInfo::Instance().BaseInfo;
    // Both values change before MILITARY_CURE, the message that the exam panel's cure guard waits
    // for.
    base.remain_cure_num = res->remain_cure_num();
    base.next_cure_cost = res->next_cure_cost();
    post(core::MsgID::MILITARY_CURE, "info", res);
}

void MilitaryReceive::onKungFuBuyCureInfo(Id, std::shared_ptr<mk::PBMsgKungfuBuyCureInfoRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    // Type 3 buys cure counts rather than a cure, so hero index and hero id are passed as 0.
    showMilitaryBuyCure(res->had_cure_num(), res->can_buy_num(), res->need_gold(), 3, 0, 0);
}

void MilitaryReceive::onKungFuBuyCure(Id, std::shared_ptr<mk::PBMsgKungfuBuyCureRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    MilitaryInfo::Instance().BaseInfo.remain_cure_num = res->remain_cure_num();
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("lefttimes", static_cast<int>(res->remain_cure_num()));
    core::MsgManager::Instance().SendMsg(core::MsgID::MILITARY_REFELASH_CURE_TIMES, bundle);
}

void MilitaryReceive::onKungFuObtainBoxAward(Id,
                                             std::shared_ptr<mk::PBMsgKungfuGetBoxAwardRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    // Updates the chest states inside the cached record, so every holder of that record sees them.
    // Without a record this step is skipped, but the drops are still posted.
    if (const InfoPtr& info = MilitaryInfo::Instance().KungfuInfo)
        *info->mutable_box_state() = res->box_state();
    // The list points into the reply and shares its ownership, so the receiver may keep it without
    // copying.
    post(core::MsgID::MILITARY_OBTAIN_BOX_AWARD, "droplist",
         std::shared_ptr<module_drop::PBDropList>(res, res->mutable_drop_list()));
}

void MilitaryReceive::onKungBuyResetNum(Id, std::shared_ptr<mk::PBMsgBuyResetNumRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    MilitaryBaseDesc& base = MilitaryInfo::Instance().BaseInfo;
    base.remain_reset_num2 = res->remain_reset_num();
    base.left_buy_reset_num = res->remain_buy_reset_num();
    base.takeResetCost(res->has_buy_reset_consume() ? &res->buy_reset_consume() : nullptr);
    // This message carries no bundle: listeners have to take the new counts and price from the
    // cache, which is why the writes come first.
    core::MsgManager::Instance().SendMsg(core::MsgID::MILITARY_BUY_RESET_NUM);
}

void MilitaryReceive::onSetKungFuSqare(Id, std::shared_ptr<mk::PBMsgKungfuSetSquareRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    // Nothing is cached here; the whole reply goes to the listeners.
    post(core::MsgID::MILITARY_RESET_SQUARE, "info", res);
}

// The message type in each line must be the one its handler takes. A new reply needs its own line
// here to reach a handler.
void registerMilitaryHandlers(net::NetManager& m) {
    using R = MilitaryReceive;
    m.Register<mk::PBMsgEnterKungfuRes>(mk::ID_ENTER_KUNGFU_RES, &R::onEnterKungFu);
    m.Register<mk::PBMsgKungfuResetRes>(mk::ID_KUNGFU_RESET_RES, &R::onResetKungFu);
    m.Register<mk::PBMsgKungfuFightInfoRes>(mk::ID_KUNGFU_FIGHT_INFO_RES, &R::onStartKungFuFight);
    m.Register<mk::PBMsgKungfuFightResultRes>(mk::ID_KUNGFU_FIGHT_RESULT_RES,
                                              &R::onKungFuFightResult);
    // 13396 also names the cure-price request; as a reply it is the formation information.
    m.Register<mk::PBMsgKungfuSquareRes>(mk::ID_KUNGFU_SQUARE_RES, &R::onKungFuSquareInfo);
    m.Register<mk::PBMsgKungfuCureHeroInfoRes>(mk::ID_KUNGFU_CURE_HERO_INFO_RES,
                                               &R::onKungFuCureHeroInfo);
    m.Register<mk::PBMsgKungfuCureHeroRes>(mk::ID_KUNGFU_CURE_HERO_RES, &R::onKungFuCureHero);
    m.Register<mk::PBMsgKungfuBuyCureInfoRes>(mk::ID_KUNGFU_BUY_CURE_INFO_RES,
                                              &R::onKungFuBuyCureInfo);
    m.Register<mk::PBMsgKungfuBuyCureRes>(mk::ID_KUNGFU_BUY_CURE_RES, &R::onKungFuBuyCure);
    m.Register<mk::PBMsgKungfuGetBoxAwardRes>(mk::ID_KUNGFU_GET_BOX_AWARD_RES,
                                              &R::onKungFuObtainBoxAward);
    m.Register<mk::PBMsgBuyResetNumRes>(mk::ID_BUY_RESET_NUM_RES, &R::onKungBuyResetNum);
    m.Register<mk::PBMsgKungfuSetSquareRes>(mk::ID_KUNGFU_SET_SQUARE_RES, &R::onSetKungFuSqare);
}

// The numbers go into the popup unchecked: it opens even when canBuy is 0. An id the hero table
// lacks is no error and only selects the line-up's text.
void showMilitaryBuyCure(int32_t used, int32_t canBuy, int32_t cost, int32_t type,
                         int32_t heroIndex, int32_t heroId) {
    // The popup names what is bought: the hero cured, else the whole line-up.
    auto hero = heroes::herotables::hero(heroId);
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("usedtimes", static_cast<int>(used));
    bundle->setValue("canbuytimes", static_cast<int>(canBuy));
    bundle->setValue("cost", static_cast<int>(cost));
    bundle->setValue("type", static_cast<int>(type));
    bundle->setValue("heroindex", static_cast<int>(heroIndex));
    bundle->setValue("buyitem",
                     hero ? hero->name : core::LanguageUtil::Get("Military_ALLTeam"));
    ui::PanelManager::Instance().ShowPopup(MilitaryReceive::kBuyPopup, bundle);
}

}  // namespace features::challenges
