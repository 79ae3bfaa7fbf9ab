// The new-player gift's login days and the time-limited gift's event as the server last sent
// them, the day whose claim is under way, the requests of both gifts and their replies. Dropped
// at logout and at the activity registry's full refresh, after which the pages ask again.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/singleton.h"
#include "features/base/layer_services.h"
#include "protocol/module_active.pb.h"

namespace features::activities {

class GiftInfo : public core::Singleton<GiftInfo> {
public:
    // A login day's claim status (obtain_flag).
    static constexpr uint32_t kNotTake = 1;
    static constexpr uint32_t kCanTake = 2;
    static constexpr uint32_t kTake = 3;
    // A time-limited day's status.
    static constexpr int32_t kLimitNotTake = 0;
    static constexpr int32_t kLimitCanTake = 1;
    static constexpr int32_t kLimitTaked = 2;
    static constexpr std::size_t kMaxNewHandRows = 7;

    std::vector<module_active::PBLoginAward2Client> newHandGift;
    std::optional<module_active::PBMsgConSigninEnterRes> timelimitGift;
    bool isHaveNewhandGift = false;
    bool isCanObtainNewHandGift = false;
    // The day (award_index) whose claim is under way; -1 when none.
    int32_t curObtainDayIndex = -1;
    int32_t canObtainNumber = 0;

    // Stores the days, recounts and posts NEW_HAND_GIFT_REFRESH with "gift"; a claim reply then
    // opens the hero popup when it carries a drop list.
    void ReflashNewHandGiftData(const std::vector<module_active::PBLoginAward2Client>& info);
    void ReflashNewHandGiftData(const module_active::PBMsgLoginAwardObtainRes& res);
    const std::vector<module_active::PBLoginAward2Client>& GetNewHandGiftInfo() const { return newHandGift; }
    // The day at list position `index`, or null.
    const module_active::PBLoginAward2Client* GetOneNewHandGift(int index) const;
    // Some day is left to claim, from level 5.
    bool isHaveNewHandGift() const;
    bool isCanObtainNewHadGift() const { return isCanObtainNewHandGift; }
    int32_t GetCanObtainNumber() const { return canObtainNumber; }
    void initCanObtainFlag(bool isActice, bool isOpen);

    const module_active::PBMsgConSigninEnterRes* GetTimeLimitGift() const {
        return timelimitGift ? &*timelimitGift : nullptr;
    }
    // The event answer replaces the cached times and days (or is cached).
    void RefreshTimeLimitGiftData(const module_active::PBMsgConSigninEnterRes& data);
    // A claim: every cached day with that item id takes its status.
    void RefreshTimeLimitGiftData(const module_active::PBMsgConSigninGetAwardRes& data);

    // The rows of the new-player page: days not yet claimed, in server order, at most seven.
    static std::vector<module_active::PBLoginAward2Client> newHandRows(
        const std::vector<module_active::PBLoginAward2Client>& days);
    // The rows of the time-limited page: the days not yet claimed, in server order.
    static std::vector<module_active::PBConSigninItem> timeLimitRows(const module_active::PBMsgConSigninEnterRes& data);
    // "Gift_Di" + word `index` (from 1) of "Gift_Day" + "Gift_Tian"; none for a day the words
    // do not reach.
    static std::optional<std::string> dayLabel(int32_t index);

private:
    friend class core::Singleton<GiftInfo>;
    GiftInfo() = default;
    void recount();
};

namespace active_request {
// Request 11267: claim today's login gift with the chosen package (0 without a choice).
bool TakeNewHandGift(int32_t dropIndex);
// Request 11421: the time-limited event.
bool EnterTimeLimitGiftReq();
// Request 11423: claim a time-limited day.
bool GetTimeLimitGiftReq(int32_t itemId);
}  // namespace active_request

// Registers 11266, 11268, 11422 and 11424, and the cache's clearing at logout.
void installGiftInfoHandlers();

}  // namespace features::activities
