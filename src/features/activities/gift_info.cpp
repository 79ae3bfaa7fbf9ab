/*
 * Holds the login days and a time-limited sign-in event in one shared GiftInfo, and turns server
 * replies into updated state, refresh messages and popups. The active_request functions send the
 * requests; the handlers set up by installGiftInfoHandlers receive the replies, update GiftInfo
 * first and notify afterwards. Login-day replies replace the whole list and have recount derive
 * the flags from it, while time-limit replies store or patch timelimitGift.
 */
#include "features/activities/gift_info.h"

#include <memory>

#include "app/app_state.h"
#include "app/player_data.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "core/text.h"
#include "features/items/gain_prop_popup.h"
#include "net/net_game_receive.h"
#include "net/net_manager.h"
#include "ui/framework/panel_manager.h"

namespace features::activities {

namespace {
constexpr const char* kAwardHeroPopup = "panels/partner/AwardHeroPopup";
}

// Derives the flags from newHandGift, so it has to run after each change to that list. An empty
// list lowers both flags and posts no refresh.
void GiftInfo::recount() {
    isHaveNewhandGift = false;
    isCanObtainNewHandGift = false;
    if (newHandGift.empty()) return;
    canObtainNumber = 0;
    std::size_t taken = 0;
    for (const module_active::PBLoginAward2Client& day : newHandGift) {
        if (day.obtain_flag() == kCanTake) {
            isCanObtainNewHandGift = true;
            ++canObtainNumber;
        }
        if (day.obtain_flag() == kTake) ++taken;
    }
    // True while at least one day is not taken: with 7 days of which 2 are taken it holds, and
    // with all 7 taken it turns false. A day that cannot be claimed yet still counts as remaining.
    isHaveNewhandGift = taken < newHandGift.size();
    // Sent last, so a listener that reads the flags or the count finds them matching the list in
    // the bundle.
    auto bundle = core::Bundle::create();
    bundle->setValue("gift", newHandGift);
    core::MsgManager::Instance().SendMsg(core::MsgID::NEW_HAND_GIFT_REFRESH, bundle);
}

void GiftInfo::ReflashNewHandGiftData(const std::vector<module_active::PBLoginAward2Client>& info) {
    newHandGift = info;
    recount();
}

void GiftInfo::ReflashNewHandGiftData(const module_active::PBMsgLoginAwardObtainRes& res) {
    // The reply's list replaces the old one entirely; nothing is merged by day.
    newHandGift.assign(res.login_awards().begin(), res.login_awards().end());
    recount();
    // The refresh has already been posted by recount at this point. A reply without a drop list
    // therefore updates the days but opens no popup.
    if (newHandGift.empty() || !res.has_drop_list()) return;
    auto bundle = core::Bundle::create();
    bundle->setValue("list", res.drop_list());
    bundle->setValue("reallist", res.real_drop_list());
    ui::PanelManager::Instance().ShowPopup(kAwardHeroPopup, bundle);
}

// The pointer leads into newHandGift itself, so use it at once and do not keep it: the next
// login-day reply replaces the list's contents. An index outside the list gives null.
const module_active::PBLoginAward2Client* GiftInfo::GetOneNewHandGift(int index) const {
    if (index < 0 || index >= static_cast<int>(newHandGift.size())) return nullptr;
    return &newHandGift[static_cast<std::size_t>(index)];
}

// The stored flag alone is not enough: the player must be at least level 5, so at level 4 this is
// false even with days left.
bool GiftInfo::isHaveNewHandGift() const { return isHaveNewhandGift && app::PlayerData::Instance().level > 4; }

// Sets the flags directly, without a list to derive them from. They last until the next recount,
// which overwrites both. Mind the order of the arguments: claimable first, then remaining.
void GiftInfo::initCanObtainFlag(bool isActice, bool isOpen) {
    isCanObtainNewHandGift = isActice;
    isHaveNewhandGift = isOpen;
}

void GiftInfo::RefreshTimeLimitGiftData(const module_active::PBMsgConSigninEnterRes& data) {
    // The first reply is stored whole. Later ones overwrite just the begin, the end and the
    // sign-in list, so any other field keeps its value from the first.
    if (!timelimitGift) {
        timelimitGift = data;
        return;
    }
    timelimitGift->set_begin(data.begin());
    timelimitGift->set_end(data.end());
    *timelimitGift->mutable_signin_list() = data.signin_list();
}

void GiftInfo::RefreshTimeLimitGiftData(const module_active::PBMsgConSigninGetAwardRes& data) {
    // A claim can only patch an event entered earlier. Checking has_signin_list first also matters
    // because mutable_signin_list would otherwise create an empty list.
    if (!data.has_signin_item() || !timelimitGift || !timelimitGift->has_signin_list()) return;
    for (module_active::PBConSigninItem& day : *timelimitGift->mutable_signin_list()->mutable_signin_item())
        if (day.item_id() == data.signin_item().item_id()) day.set_status(data.signin_item().status());
}

std::vector<module_active::PBLoginAward2Client> GiftInfo::newHandRows(
    const std::vector<module_active::PBLoginAward2Client>& days) {
    std::vector<module_active::PBLoginAward2Client> rows;
    for (const module_active::PBLoginAward2Client& day : days) {
        // Keeps days that are claimable or not yet claimable, in the order given, and drops those
        // already taken. The cap below counts kept rows, so skipped days do not use up places.
        if (day.obtain_flag() != kCanTake && day.obtain_flag() != kNotTake) continue;
        rows.push_back(day);
        if (rows.size() >= kMaxNewHandRows) break;
    }
    return rows;
}

std::vector<module_active::PBConSigninItem> GiftInfo::timeLimitRows(const module_active::PBMsgConSigninEnterRes& data) {
    std::vector<module_active::PBConSigninItem> rows;
    // Unlike newHandRows, this has no cap: every day not yet taken becomes a row.
    for (const module_active::PBConSigninItem& day : data.signin_list().signin_item())
        if (day.status() != kLimitTaked) rows.push_back(day);
    return rows;
}

// The index counts from 1, while the split words count from 0. If Gift_Day held "a,b,c", index 2
// would pick "b" and put it between the Gift_Di and Gift_Tian texts; index 0 or 4 would give no
// label.
std::optional<std::string> GiftInfo::dayLabel(int32_t index) {
    if (index < 1) return std::nullopt;
    const std::vector<std::string> words = core::text::split(core::LanguageUtil::Get("Gift_Day"), ',');
    if (static_cast<int32_t>(words.size()) < index) return std::nullopt;
    return core::LanguageUtil::Get("Gift_Di") + words[static_cast<std::size_t>(index - 1)] +
           core::LanguageUtil::Get("Gift_Tian");
}

namespace active_request {

// The index goes out unchecked, and the result only tells how the send went. The local days change
// when OnTakeNewHandGift handles the reply.
bool TakeNewHandGift(int32_t dropIndex) {
    module_active::PBMsgLoginAwardObtainReq message;
    message.set_drop_index(dropIndex);
    return net::NetManager::Instance().SendPbNetMessage(module_active::ID_C2S_LOGIN_AWARD_OBTAIN_REQ, message);
}

bool EnterTimeLimitGiftReq() {
    return net::NetManager::Instance().SendPbNetMessage(module_active::ID_C2S_CONTINUOUS_SIGNIN_ENTER_REQ,
                                                        module_active::PBMsgConSigninEnterReq{});
}

// The reply carries the day back, and GiftInfo finds the stored entry by this same item id.
bool GetTimeLimitGiftReq(int32_t itemId) {
    module_active::PBMsgConSigninGetAwardReq message;
    message.set_item_id(itemId);
    return net::NetManager::Instance().SendPbNetMessage(module_active::ID_C2S_CONTINUOUS_GET_AWARD_REQ, message);
}

}  // namespace active_request

namespace {

// 11266: the login days.
void OnNewHandGiftInfo(protocol::MessageId, std::shared_ptr<module_active::PBMsgLoginAwardListRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    // An empty list is ignored, so the days and flags already held stay as they are.
    if (res->login_awards_size() == 0) return;
    GiftInfo::Instance().ReflashNewHandGiftData({res->login_awards().begin(), res->login_awards().end()});
}

// 11268: a day claimed; the open page shows its gain popup on the refresh this posts.
void OnTakeNewHandGift(protocol::MessageId, std::shared_ptr<module_active::PBMsgLoginAwardObtainRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    // Returning here skips the award popup as well as the list update, even if the reply carries
    // drops.
    if (res->login_awards_size() == 0) return;
    GiftInfo::Instance().ReflashNewHandGiftData(*res);
}

// 11422: the time-limited event.
void EnterTimeLimitGiftRes(protocol::MessageId, std::shared_ptr<module_active::PBMsgConSigninEnterRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    GiftInfo::Instance().RefreshTimeLimitGiftData(*res);
    // Posted after the store, so a listener reading GiftInfo sees the new event data.
    core::MsgManager::Instance().SendMsg(core::MsgID::TIME_LIMIT_GIFT_REFRESH);
}

// 11424: a time-limited day claimed, then its items.
void GetTimeLimitGiftRes(protocol::MessageId, std::shared_ptr<module_active::PBMsgConSigninGetAwardRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    GiftInfo::Instance().RefreshTimeLimitGiftData(*res);
    core::MsgManager::Instance().SendMsg(core::MsgID::TIME_LIMIT_GIFT_REFRESH);
    const module_active::PBConSigninItem& day = res->signin_item();
    // If the reply has no sign-in item, protobuf hands back a default one without a drop list, and
    // the handler stops here. The refresh above is posted either way.
    if (day.status() != GiftInfo::kLimitTaked || !day.has_drop_list()) return;
    auto bundle = core::Bundle::create();
    // The repeated field is copied into a vector, so the bundle does not depend on the reply
    // staying alive.
    bundle->setValue("props", std::vector<module_props::PBPropsInfo>(day.drop_list().props_list().begin(),
                                                                     day.drop_list().props_list().end()));
    ui::PanelManager::Instance().ShowPopup(items::GainPropPopup::kPath, bundle);
}

}  // namespace

void installGiftInfoHandlers() {
    net::NetGameReceive::installHandlers(net::ReplyOwner::Activities, [](net::NetManager& manager) {
        manager.Register<module_active::PBMsgLoginAwardListRes>(module_active::ID_S2C_LOGIN_AWARD_LIST_RES,
                                                                &OnNewHandGiftInfo);
        manager.Register<module_active::PBMsgLoginAwardObtainRes>(module_active::ID_S2C_LOGIN_AWARD_OBTAIN_RES,
                                                                  &OnTakeNewHandGift);
        manager.Register<module_active::PBMsgConSigninEnterRes>(module_active::ID_S2C_CONTINUOUS_SIGNIN_ENTER_RES,
                                                                &EnterTimeLimitGiftRes);
        manager.Register<module_active::PBMsgConSigninGetAwardRes>(module_active::ID_S2C_CONTINUOUS_GET_AWARD_RES,
                                                                   &GetTimeLimitGiftRes);
    });
    // Drops the shared instance at logout, so one player's days and flags do not carry over to the
    // next login. Pointers from GetOneNewHandGift must not outlive this.
    app::addLogoutHook("GiftInfo", app::LogoutStage::Caches, [] { GiftInfo::clearInstance(); });
}

}  // namespace features::activities
