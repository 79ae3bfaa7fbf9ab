/*
 * Fills two tables that map an activity type to the work its record calls for when it is
 * registered or withdrawn. Register entries turn the record's seconds into milliseconds, compare
 * them with the current time where a deadline may have passed, and start or cancel a named timer.
 * Most unregister entries cancel by that same name, so a timer's name must be spelled alike in
 * both tables. The entries hold no state between calls and work from the record, the clock and the
 * names. The daily refresh goes further: its callback strips the registry and then tells the
 * screens.
 */
#include "features/activities/active_operations.h"

#include "features/activities/gift_info.h"

#include <algorithm>
#include <vector>

#include "core/bundle.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "core/qm_time.h"
#include "core/time_util.h"
#include "features/activities/active_data.h"
#include "net/net_manager.h"
#include "platform/local_notification_manager.h"
#include "protocol/module_active.pb.h"

namespace features::activities {

namespace {

using Open = module_core::PBActiveOpen;

// Bid reminders fire this long before the deadline.
constexpr int64_t kRemindBeforeMs = 900000;
// The exam's refresh comes five minutes before its start.
constexpr int64_t kExamLeadMs = 300000;
// The guild match's close-all names the ordinary tournament (GuildMatchType 1).
constexpr int kGuildMatchNormal = 1;

// The result is subtracted from values made by ms(), so it has to stay in milliseconds.
int64_t now() {
    return core::TimeUtil::getUTCTimeNow();
}
// The cast comes before the multiplication because a present-day time of about 1.7 billion seconds
// leaves the 32-bit range once scaled to milliseconds.
int64_t ms(int32_t seconds) {
    return static_cast<int64_t>(seconds) * ActiveData::MSToS;
}
ActiveData& registry() {
    return ActiveData::Instance();
}

// A plain named timer that posts a local message without a bundle: no refresh delay, no
// request.
void remind(const std::string& name, int64_t at, int32_t msgId) {
    // The message id is captured by value, since the callback runs after this function has
    // returned.
    core::QMTime::RegisterEndTime(
        name, at, [msgId] { core::MsgManager::Instance().SendMsg(msgId); }, nullptr);
}

// The guild matches: the stage timer at p[1], and the bid reminder fifteen minutes before it
// while bidding (p[0] = 1).
void guildMatch(const Open& open, int type, const char* timer, const char* reminder,
                int32_t remindMsg) {
    // With fewer than two numbers there is no stage end to work from, and both timers stay as they
    // were.
    if (open.param_size() < 2) return;
    registry().RegisterRefreshActiveDataTimerByEndTime(timer, ms(open.param(1)), type);
    // A stage ending at 2,000,000 ms gives a reminder at 1,100,000 ms. Once the clock reaches that
    // moment the difference is no longer positive and the reminder is dropped instead of being
    // registered late.
    const int64_t at = ms(open.param(1)) - kRemindBeforeMs;
    if (open.param(0) == 1 && at - now() > 0) {
        remind(reminder, at, remindMsg);
    } else {
        // This also runs when an update moves the stage on from bidding, so a reminder set by an
        // earlier record does not fire in a later stage.
        core::QMTime::Unregister(reminder);
    }
}

// The stored function outlives this call and keeps just the pointer, so `timer` must be a string
// literal or something else that lives as long as the table.
void cancelOnly(ActiveOperationTable& table, int type, const char* timer) {
    table[type] = [timer](int, const Open&) { core::QMTime::Unregister(timer); };
}

}  // namespace

// Each entry is assigned by key, so filling the same table again replaces the functions and does
// not double them.
void ActiveRegisterOperationManager::RegisterOperation(ActiveOperationTable& table) {
    table[ACTIVE_EMPEROR_KITCHEN] = [](int type, const Open& open) {
        registry().RegisterRefreshActiveDataTimerByEndTime("Kitchen", ms(open.param(0)), type);
        platform::LocalNotificationManager::Instance().setKitchenNotification();
    };
    table[ACTIVE_COMMON_CARD_FREE_TIME] = [](int type, const Open& open) {
        // The number is a remaining time, not a point in time, hence the ByDelay form; passing it
        // to the ByEndTime form would name a moment long past.
        registry().RegisterRefreshActiveDataTimerByDelay("CommonDrawCard", ms(open.param(0)), type);
    };
    table[ACTIVE_DIAMOND_CARD_FREE_TIME] = [](int type, const Open& open) {
        registry().RegisterRefreshActiveDataTimerByDelay("DiamondDrawCard", ms(open.param(0)),
                                                         type);
    };
    table[ACTIVE_ARENA] = [](int type, const Open& open) {
        // A record without a second number has no next time, so a timer left from an earlier
        // record is cancelled.
        if (open.param_size() < 2) {
            core::QMTime::Unregister("ArenaNextTime");
            return;
        }
        registry().RegisterRefreshActiveDataTimerByEndTime("ArenaNextTime", ms(open.param(1)),
                                                           type);
    };
    table[ACTIVE_PALACE] = [](int type, const Open& open) {
        // The numbers are separate waiting times and the shortest decides: 300, 120 and 600 give a
        // refresh after 120 seconds. The next record then supplies the new minimum.
        const int32_t smallest = *std::min_element(open.param().begin(), open.param().end());
        registry().RegisterRefreshActiveDataTimerByDelay("Palace", ms(smallest), type);
        platform::LocalNotificationManager::Instance().setPalaceNotification();
    };
    table[ACTIVE_MONTH_CARD] = [](int type, const Open& open) {
        // A negative, zero or already passed deadline cancels the timer, so an expired card does
        // not trigger a refresh on arrival.
        if (open.param(0) >= 0 && ms(open.param(0)) - now() > 0) {
            registry().RegisterRefreshActiveDataTimerByEndTime("MonthCardDeadTime",
                                                               ms(open.param(0)), type);
        } else {
            core::QMTime::Unregister("MonthCardDeadTime");
        }
    };
    table[ACTIVE_GUILD_MATCH] = [](int type, const Open& open) {
        guildMatch(open, type, "GuildMatchTime", "GuildMatchBidRemind",
                   core::MsgID::GUILD_MATCH_BID_REMIND);
    };
    table[ACTIVE_WORLD_BOSS] = [](int type, const Open& open) {
        registry().RegisterRefreshActiveDataTimerByEndTime("WorldBossTime", ms(open.param(0)), type);
    };
    table[ACTIVE_ARTS_EXAM] = [](int type, const Open& open) {
        // The exam's time comes from the record's start time and not from its numbers. A start ten
        // minutes away sets the timer five minutes from now; at exactly five minutes or less the
        // lead has gone and the timer is cancelled.
        const int64_t start = ms(open.start_time());
        if (start - now() <= kExamLeadMs) {
            core::QMTime::Unregister("QuestionExamRefreshTime");
        } else {
            registry().RegisterRefreshActiveDataTimerByEndTime("QuestionExamRefreshTime",
                                                               start - kExamLeadMs, type);
        }
    };
    table[ACTIVE_ALL_REFRESH_TIME] = [](int, const Open& open) {
        fullRefresh("TenClock", ms(open.param(0)));
        platform::LocalNotificationManager::Instance().setRefreshNotification();
        // The second time is optional. The two refreshes run under different names, so one does
        // not displace the other.
        if (open.param_size() >= 2) fullRefresh("NewDay", ms(open.param(1)));
    };
    table[ACITVE_GLOBAL_GUILD_MATCH] = [](int type, const Open& open) {
        guildMatch(open, type, "GuildGlobalMatchTime", "GuildGlobalMatchBidRemind",
                   core::MsgID::GUILD_GLOBAL_MATCH_BID_REMIND);
    };
    table[ACTIVE_GLOBAL_SINGLE_ARENA] = [](int, const Open& open) {
        if (open.param_size() < 2) return;
        // Here the first number is the deadline, unlike the guild matches, which use the second.
        // For whole milliseconds "less than 1" means the moment is now or past.
        const int64_t at = ms(open.param(0)) - kRemindBeforeMs;
        if (at - now() < 1) {
            core::QMTime::Unregister("SingleGlobalArenaRemind");
        } else {
            remind("SingleGlobalArenaRemind", at, core::MsgID::SINGLE_GLOBAL_ARENA_REMIND);
        }
    };
}

void ActiveRegisterOperationManager::fullRefresh(const std::string& name, int64_t targetTime) {
    // The target is a point in time, so the current time is taken off to get the delay. Type 0
    // stands in place of a single activity's type because the refresh concerns the whole list.
    registry().RegisterRefreshActiveDataTimerByDelay(name, targetTime - now(), 0, [] {
        // Every cell but the sign-in and the level award goes without withdrawal steps; the
        // screens hear which ones, so none keeps showing an activity that is gone.
        ActiveData& data = registry();
        // The ids are gathered first so that cells are not removed while the list is being walked.
        std::vector<int> removed;
        for (const ActiveData::ActiveCell& cell : data.GetAllActive()) {
            if (cell.ActiveId == ACTIVE_SIGNIN_AWARD || cell.ActiveId == ACTIVE_LEVEL_AWARD) continue;
            removed.push_back(cell.ActiveId);
        }
        for (int id : removed) data.RemoveActive(id);
        // The gifts' pages ask the server again after the daily refresh.
        GiftInfo::clearInstance();
        // This comes last: the screens should find the registry already stripped, and the move
        // leaves `removed` unusable for the loop above.
        ActiveData::postRefresh(std::move(removed));
    });
}

// The timer names repeat the literals of RegisterOperation; renaming one there without changing it
// here would leave its timer running after the withdrawal.
void ActiveUnregisterOperationManager::UnregisterOperation(ActiveOperationTable& table) {
    cancelOnly(table, ACTIVE_EMPEROR_KITCHEN, "Kitchen");
    cancelOnly(table, ACTIVE_COMMON_CARD_FREE_TIME, "CommonDrawCard");
    cancelOnly(table, ACTIVE_DIAMOND_CARD_FREE_TIME, "DiamondDrawCard");
    cancelOnly(table, ACTIVE_ARENA, "ArenaNextTime");
    cancelOnly(table, ACTIVE_PALACE, "Palace");
    cancelOnly(table, ACTIVE_MONTH_CARD, "MonthCardDeadTime");
    table[ACTIVE_GUILD_MATCH] = [](int, const Open&) {
        core::QMTime::Unregister("GuildMatchTime");
        // The guild-match screens sit above the registry: they close on this message.
        auto bundle = core::Bundle::create();
        bundle->setValue("GuildMatchType", kGuildMatchNormal);
        core::MsgManager::Instance().SendMsg(core::MsgID::GUILD_MATCH_CLOSE_ALL, bundle);
    };
    cancelOnly(table, ACTIVE_WORLD_BOSS, "WorldBossTime");
    cancelOnly(table, ACTIVE_ARTS_EXAM, "QuestionExamRefreshTime");
    // The sign-in and login awards have no register entry and no timer here; their withdrawal
    // sends a request instead.
    table[ACTIVE_SIGNIN_AWARD] = [](int, const Open&) { active_request::ReqSignInInfo(); };
    table[ACTIVE_LOGIN_AWARD] = [](int, const Open&) { active_request::GetNewHandGiftInfo(); };
}

namespace active_request {

// The request carries no fields, and the result is whatever the network manager reports for the
// send.
bool ReqSignInInfo() {
    return net::NetManager::Instance().SendPbNetMessage(module_active::ID_C2S_SIGNIN_AWARD_LIST_REQ,
                                                        module_active::PBMsgSigninAwardListReq{});
}

bool GetNewHandGiftInfo() {
    return net::NetManager::Instance().SendPbNetMessage(module_active::ID_C2S_LOGIN_AWARD_LIST_REQ,
                                                        module_active::PBMsgLoginAwardListReq{});
}

}  // namespace active_request

}  // namespace features::activities
