/*
 * Receives the server's friend replies and notices, checks them, and passes them on as local
 * messages with the reply under "res". Replies that need nothing more go through the two
 * templates, while those that change the friend count or show a toast have their own functions.
 * FriendNum in the player data is the shared state: a full list sets it, an agreed application
 * raises it and a deletion lowers it. Some handlers also ask the server for an activity again
 * after posting. The list order and the last-seen text are independent helpers.
 */
#include "features/social/friend_handlers.h"

#include <memory>
#include <tuple>

#include "app/player_data.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "features/activities/active_data.h"
#include "net/net_game_receive.h"
#include "net/net_manager.h"
#include "protocol/module_friend.pb.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"

namespace features::social {

namespace mf = module_friend;

// Tuples compare field by field, and negating a field turns its order to descending. With equal
// status and online, levels 30 and 25 compare as -30 < -25, so level 30 comes first. The role id
// is widened before negation because the lowest 32-bit value has no positive counterpart.
bool FriendOrder::operator<(const FriendOrder& o) const {
    return std::make_tuple(status, -online, -level, -power, -static_cast<int64_t>(roleId)) <
           std::make_tuple(o.status, -o.online, -o.level, -o.power, -static_cast<int64_t>(o.roleId));
}

// Each unit is the whole span and not a remainder, which works because the largest unit is tested
// first. For logoutSeconds 1000 and nowMs 692000000 the span is 691000 seconds, which gives 7 days
// and the text for 1 week.
std::string GetLogOutTime(int64_t logoutSeconds, int64_t nowMs) {
    using core::LanguageUtil;
    // Zero is a marker and not a time, so it is handled before the subtraction; with a current
    // clock it would otherwise land in the branch from 21 days.
    if (logoutSeconds == 0) return LanguageUtil::Get("Guild_Online");
    // A logout time ahead of nowMs is clamped to 0 and so reads as online instead of giving a
    // negative count.
    const int64_t span = std::max<int64_t>(0, nowMs - logoutSeconds * 1000) / 1000;
    const int64_t days = span / 86400, hours = span / 3600, minutes = span / 60;
    if (days >= 21) return LanguageUtil::Get("Guild_TwoWeeksAgo");
    if (days >= 7) return std::to_string(days / 7) + " " + LanguageUtil::Get("Guild_WeeksAgo");
    if (days >= 1) return std::to_string(days) + " " + LanguageUtil::Get("Guild_DaysAgo");
    if (hours >= 1) return std::to_string(hours) + " " + LanguageUtil::Get("Guild_HoursAgo");
    if (minutes >= 1) return std::to_string(minutes) + " " + LanguageUtil::Get("Guild_Minute");
    return LanguageUtil::Get("Guild_Online");
}

namespace {

// Listeners have to ask the bundle for a shared_ptr to const T, the exact type stored here. The
// pointer is taken by value, so a caller that moves its reply in must not read it afterwards.
template <typename T>
void post(int32_t msgId, std::shared_ptr<T> res) {
    auto bundle = core::Bundle::create();
    bundle->setValue("res", std::shared_ptr<const T>(std::move(res)));
    core::MsgManager::Instance().SendMsg(msgId, bundle);
}

void toast(const char* key) {
    ui::PanelManager::Instance().ShowToast(ui::ToastData(core::LanguageUtil::Get(key), 0.8f), 0);
}

// A handler that checks the reply and posts it under "res".
template <typename T, int32_t Msg>
void poster(protocol::MessageId, std::shared_ptr<T> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    post(Msg, std::move(res));
}

// The activities that carry the home screen's friend dots: the applications and the energy to
// collect. The server is asked again after each change so that the dots follow.
constexpr int32_t kActiveApplyList = 34;
constexpr int32_t kActiveObtainEnergy = 35;

// As `poster`, then asks the server again for the activity.
template <typename T, int32_t Msg, int32_t Activity>
void posterRefreshing(protocol::MessageId id, std::shared_ptr<T> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    post(Msg, std::move(res));
    // The refresh uses only the template constant, since res has been moved away by the post
    // above.
    activities::active_request::RefreshActive(Activity);
}

void onFriends(protocol::MessageId, std::shared_ptr<mf::PBMsgS2CQueryListRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    // Read before the move below, which leaves res empty. The list size replaces the count, so any
    // drift from single additions and deletions ends here.
    app::PlayerData::Instance().FriendNum = res->friend_list_size();
    post(core::MsgID::FRIEND_REFRESH, std::move(res));
}

void onGive(protocol::MessageId, std::shared_ptr<mf::PBMsgS2CSendPropsRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    post(core::MsgID::FRIEND_GIVE, std::move(res));
    toast("Friend_Send_Enery");
}

// Leaves FriendNum alone, because this confirms a request that was sent; the count rises in
// onAgree.
void onAdd(protocol::MessageId, std::shared_ptr<mf::PBMsgS2CAddPeopleRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    post(core::MsgID::FRIEND_ONADD_REFRESH, std::move(res));
    toast("Friend_Req_Toast");
}

void onDel(protocol::MessageId, std::shared_ptr<mf::PBMsgS2CDelPeopleRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    int& count = app::PlayerData::Instance().FriendNum;
    // A negative role id leaves the count unchanged, and the count stops at 0: from 1, a first
    // deletion gives 0 and a second keeps 0.
    if (res->role_id() >= 0 && count > 0) --count;
    post(core::MsgID::FRIEND_DEL, std::move(res));
}

// Counts the new friend at once, without waiting for a full list. The applications activity is
// then asked for again because one application has been dealt with.
void onAgree(protocol::MessageId, std::shared_ptr<mf::PBMsgS2CAgreeFriendRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    ++app::PlayerData::Instance().FriendNum;
    post(core::MsgID::FRIEND_AGREE, std::move(res));
    activities::active_request::RefreshActive(kActiveApplyList);
}

// These two notices have a registered handler that posts nothing and changes no state.
void ignored(protocol::MessageId, std::shared_ptr<mf::PBMsgS2CRefuseFriendNotify>) {}
void ignoredProps(protocol::MessageId, std::shared_ptr<mf::PBMsgS2CRecvPropsNotify>) {}

}  // namespace

// Must run before friend messages are expected. The message and activity ids are template
// arguments, so each poster instance is a plain function that needs no captured state.
void installFriendHandlers() {
    net::NetGameReceive::installHandlers(net::ReplyOwner::Social, [](net::NetManager& m) {
        using M = core::MsgID;
        m.Register<mf::PBMsgS2CQueryListRes>(mf::ID_S2C_FRIENDS_QUERY_LIST_RES, onFriends);
        // Collecting energy refreshes the energy activity, whereas the refusal and the incoming
        // application below refresh the applications one.
        m.Register<mf::PBMsgS2CAcceptPropsRes>(mf::ID_S2C_FRIENDS_ACCEPT_PROPS_RES,
                                               posterRefreshing<mf::PBMsgS2CAcceptPropsRes, M::FRIEND_GET, kActiveObtainEnergy>);
        m.Register<mf::PBMsgS2CSendPropsRes>(mf::ID_S2C_FRIENDS_SEND_PROPS_RES, onGive);
        m.Register<mf::PBMsgS2CAddPeopleRes>(mf::ID_S2C_FRIENDS_ADD_RES, onAdd);
        m.Register<mf::PBMsgS2CDelPeopleRes>(mf::ID_S2C_FRIENDS_DEL_RES, onDel);
        m.Register<mf::PBMsgS2CAgreeFriendRes>(mf::ID_S2C_FRIENDS_AGREE_ADD_RES, onAgree);
        m.Register<mf::PBMsgS2CRefuseFriendRes>(mf::ID_S2C_FRIENDS_REFUSE_ADD_RES,
                                                posterRefreshing<mf::PBMsgS2CRefuseFriendRes, M::FRIEND_REFUSE, kActiveApplyList>);
        m.Register<mf::PBMsgS2CRefreshListRes>(
            mf::ID_S2C_FRIENDS_REFRESH_LIST_RES,
            poster<mf::PBMsgS2CRefreshListRes, M::FRIEND_REFRESH_ROCOMME>);
        m.Register<mf::PBMsgS2CQinganRefreshNotify>(
            mf::ID_S2C_QINGAN_REFRESH_NOTIFY,
            poster<mf::PBMsgS2CQinganRefreshNotify, M::FRIEND_REFRESH_AFTER_PALACE>);
        m.Register<mf::PBMsgS2CAddPeopleNotify>(
            mf::ID_S2C_FRIENDS_ADD_PEOPLE_NOTIFY, posterRefreshing<mf::PBMsgS2CAddPeopleNotify, M::FRIEND_ADD_NOTIFY, kActiveApplyList>);
        m.Register<mf::PBMsgS2CAgreeFriendNotify>(
            mf::ID_S2C_FRIENDS_AGREE_ADD_NOTIFY,
            poster<mf::PBMsgS2CAgreeFriendNotify, M::FRIEND_AGREE_NOTIFY>);
        m.Register<mf::PBMsgS2CRefuseFriendNotify>(mf::ID_S2C_FRIENDS_REFUSE_ADD_NOTIFY, ignored);
        m.Register<mf::PBMsgS2CDelPeopleNotify>(
            mf::ID_S2C_FRIENDS_DEL_PEOPLE_NOTIFY, poster<mf::PBMsgS2CDelPeopleNotify, M::FRIEND_DEL_NOTIFY>);
        m.Register<mf::PBMsgS2CRecvPropsNotify>(mf::ID_S2C_FRIENDS_RECV_PROPS_NOTIFY, ignoredProps);
    });
}

}  // namespace features::social
