// The player's holiday camp events: the snowman and the dumpling event. Both are two-camp
// events with one design, so one cache class serves both; the two server modules' records are
// read into it through the twin handlers (holiday_camp_net.h). Their page definitions are
// activities::active::proto::ActiveConfigs (features/activities/active_proto.h).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace features::events {

struct HolidayCampBuff {
    int32_t buff_id = 0;
    int32_t num = 0;
};

// One camp of the shared object: its id (1 or 2), progress and the progress that ends the loop.
struct HolidayCamp {
    int32_t id = 0;
    int32_t progress = 0;
    int32_t max_progress = 0;
    std::vector<HolidayCampBuff> buff_list;
};

struct HolidayActiveInfo {
    std::vector<HolidayCamp> camps;
    // Seconds left in the loop when the server sent the record; 0: no count-down.
    int32_t end_time = 0;
    int32_t loop = 0;
};

struct HolidaySelfInfo {
    int32_t campId = 0;  // 0: no camp chosen yet
    int32_t contribution = 0;
    int32_t decontribution = 0;
    int32_t contribution_rank = 0;
    int32_t decontribution_rank = 0;
};

struct HolidayRankItem {
    std::string name;  // another player's name: drawn through the markup escape
    int32_t value = 0;
};

class HolidayActiveData {
public:
    // Rank types of both events.
    static constexpr int32_t kRankContribution = 1;
    static constexpr int32_t kRankDecontribution = 2;

    // The open window of the event (Unix seconds), copied from the activity registry by the
    // home's dot check and by the holiday screen when it opens.
    int StartTime = 0;
    int EndTime = 0;
    // Seconds of prop cooldown from the last use-props reply.
    int PropUseCD = 0;

    const HolidaySelfInfo& SelfInfo() const { return m_self; }
    const HolidayActiveInfo& ActiveInfo() const { return m_active; }
    const std::map<std::string, std::vector<HolidayRankItem>>& RankDict() const { return m_ranks; }
    int32_t SuggestCamp() const { return m_suggest; }
    // When the server sent the activity info last (server Unix ms): the count-down runs from it.
    int64_t ActiveInfoReceivedMs() const { return m_activeReceivedMs; }
    // Counts every change of the activity info, so screens can restart their count-down.
    int ActiveInfoVersion() const { return m_activeVersion; }

    static std::string GetRankItemKey(int32_t campId, int32_t rankType);

    // A missing record is logged and changes nothing ("self info is null!").
    void InitSelfInfo(const std::optional<HolidaySelfInfo>& info);
    // A missing record or one without camps is logged and changes nothing ("active info is
    // null!"), so the earlier camps, loop and count-down stay.
    void InitActiveInfo(const std::optional<HolidayActiveInfo>& info);
    // Applies the info reply's suggestion: none once the player has a camp.
    void SetSuggest(int32_t suggested);
    // Replaces the list under its key.
    void StoreRankList(int32_t campId, int32_t rankType, std::vector<HolidayRankItem> items);
    void SetOwnRanks(int32_t contributionRank, int32_t decontributionRank);

    // The camp with the id (1 or 2; the last match of the list); none otherwise.
    const HolidayCamp* GetCampById(int32_t id) const;
    const std::vector<HolidayCampBuff>* GetBuffListById(int32_t id) const;
    // A camp reached its maximum progress, or the open window has ended. A window not known
    // yet (EndTime 0) counts as ended.
    bool IsThisLoopFinished() const;
    bool IsFinish() const { return IsThisLoopFinished(); }

    void clear() { *this = HolidayActiveData{}; }

private:
    HolidaySelfInfo m_self;
    HolidayActiveInfo m_active;
    std::map<std::string, std::vector<HolidayRankItem>> m_ranks;
    int32_t m_suggest = 0;
    int64_t m_activeReceivedMs = 0;
    int m_activeVersion = 0;
};
using SnowManActiveData = HolidayActiveData;
using DumplingActiveData = HolidayActiveData;

// The current player's event data; emptied at logout.
SnowManActiveData& snowManActiveData();
DumplingActiveData& dumplingActiveData();
void resetHolidayData();

}  // namespace features::events
